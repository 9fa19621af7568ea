#include "platform/DocumentoWord.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include "support/FileDiProva.h"
#include "support/SelettoriScriptati.h"

namespace {

using platform::CarattereWord;
using platform::DocumentoWord;

const QByteArray TipiContenuto =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(</Types>)";
const QByteArray Relazioni =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

QByteArray Documento(const QByteArray& corpo)
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)" +
           corpo + R"(<w:sectPr/></w:body></w:document>)";
}

// A docx of the three parts Word needs, the body given as WordprocessingML paragraphs.
void CreaDocx(const QString& percorso, const QByteArray& corpo)
{
    QuaZip archivio(percorso);
    ASSERT_TRUE(archivio.open(QuaZip::mdCreate));
    const std::pair<const char*, QByteArray> parti[] = {{"[Content_Types].xml", TipiContenuto},
                                                        {"_rels/.rels", Relazioni},
                                                        {"word/document.xml", Documento(corpo)}};
    for (const auto& [nome, contenuto] : parti) {
        QuaZipFile parte(&archivio);
        ASSERT_TRUE(parte.open(QIODevice::WriteOnly, QuaZipNewInfo(nome)));
        parte.write(contenuto);
        parte.close();
    }
    archivio.close();
}

QByteArray Parte(const QString& percorso, const QString& nome)
{
    QuaZip archivio(percorso);
    if (!archivio.open(QuaZip::mdUnzip) || !archivio.setCurrentFile(nome)) {
        return "<parte assente>";
    }
    QuaZipFile parte(&archivio);
    parte.open(QIODevice::ReadOnly);
    return parte.readAll();
}

// The placeholder "[NOME]" split over three runs, as Word leaves it after an edit, in Arial 10.
const QByteArray Corpo =
    R"(<w:p><w:r><w:rPr><w:rFonts w:ascii="Arial" w:hAnsi="Arial"/><w:sz w:val="20"/></w:rPr><w:t xml:space="preserve">Spett. [NO</w:t></w:r>)"
    R"(<w:proofErr w:type="spellStart"/><w:r><w:rPr><w:i/></w:rPr><w:t>M</w:t></w:r>)"
    R"(<w:r><w:t>E], sede</w:t><w:tab/><w:t>[sede]</w:t></w:r></w:p>)"
    R"(<w:p><w:r><w:t>Firma: [NOME]</w:t></w:r></w:p>)"
    R"(<w:tbl><w:tblPr><w:tblInd w:w="300" w:type="dxa"/></w:tblPr><w:tr><w:tc><w:p><w:r><w:t>[CELLA]</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)";

class DocumentoWordTest : public ::testing::Test
{
protected:
    DocumentoWordTest() { CreaDocx(modello, Corpo); }

    QTemporaryDir cartella;
    QString modello = cartella.filePath("Modello.docx");
};

TEST_F(DocumentoWordTest, SostituisceUnaPresenzaPerVoltaConLeImpostazioniDelCarattere)
{
    DocumentoWord documento(modello);
    ASSERT_TRUE(documento.SostituisciSegnaposto(
        "[nome]", "Ente <Alfa> & C.",
        {.nome = "Times New Roman", .dimensione = 12, .grassetto = true, .bordo = true}));
    EXPECT_EQ(documento.Testo(), "Spett. Ente <Alfa> & C., sede\t[sede]\nFirma: [NOME]\n[CELLA]");
    const QByteArray xml = documento.XmlDocumento();
    // One run in its schema order, from the properties of the place where the placeholder began.
    EXPECT_TRUE(xml.contains(
        R"(<w:r><w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="Times New Roman" w:cs="Times New Roman"/><w:b/><w:bCs/><w:sz w:val="24"/><w:szCs w:val="24"/><w:bdr w:val="single" w:sz="4" w:space="0" w:color="auto"/></w:rPr><w:t xml:space="preserve">Ente &lt;Alfa&gt; &amp; C.</w:t></w:r>)"))
        << xml.toStdString();
    // The text around the placeholder keeps its runs and formatting.
    EXPECT_TRUE(xml.contains(R"(<w:sz w:val="20"/></w:rPr><w:t xml:space="preserve">Spett. </w:t></w:r>)"));
    EXPECT_TRUE(xml.contains(R"(<w:t xml:space="preserve">, sede</w:t><w:tab/>)"));

    // The next call takes the following occurrence; then there is none, and nothing changes.
    ASSERT_TRUE(documento.SostituisciSegnaposto("[NOME]", "Mario Rossi", {}));
    EXPECT_TRUE(documento.Testo().contains("Firma: Mario Rossi"));
    EXPECT_FALSE(documento.SostituisciSegnaposto("[NOME]", "x", {}));
    EXPECT_EQ(documento.XmlDocumento().count("Mario Rossi"), 1);
}

TEST_F(DocumentoWordTest, SenzaNomeNeDimensioneTieneIlCarattereDelPostoELaRicercaRiprendeDallInizio)
{
    DocumentoWord documento(modello);
    ASSERT_TRUE(documento.SostituisciSegnaposto("[CELLA]", "ultima", {}));
    // The position is past the last paragraph: the search goes on from the top.
    ASSERT_TRUE(documento.SostituisciSegnaposto("[NOME]", "Primo\nriga due", CarattereWord{}));
    const QByteArray xml = documento.XmlDocumento();
    EXPECT_TRUE(xml.contains(
        R"(<w:r><w:rPr><w:rFonts w:ascii="Arial" w:hAnsi="Arial"/><w:b w:val="0"/><w:bCs w:val="0"/><w:sz w:val="20"/></w:rPr><w:t xml:space="preserve">Primo</w:t><w:br/><w:t xml:space="preserve">riga due</w:t></w:r>)"))
        << xml.toStdString();
    EXPECT_FALSE(xml.contains("w:bdr"));
    EXPECT_EQ(documento.Testo(), "Spett. Primo\nriga due, sede\t[sede]\nFirma: [NOME]\nultima");
}

TEST_F(DocumentoWordTest, SalvaUnNuovoDocxCheSiRiapre)
{
    DocumentoWord documento(modello);
    documento.SostituisciSegnaposto("[NOME]", "Ente Alfa", {.nome = "Arial", .dimensione = 11});
    const QString nuovo = cartella.filePath("Lettera.docx");
    supporto::ScriviByte(nuovo, "vecchio");
    documento.Salva(nuovo);

    EXPECT_EQ(Parte(nuovo, "[Content_Types].xml"), TipiContenuto);
    EXPECT_EQ(Parte(nuovo, "_rels/.rels"), Relazioni);
    EXPECT_TRUE(Parte(nuovo, "word/document.xml")
                    .startsWith(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"));
    EXPECT_TRUE(DocumentoWord(nuovo).Testo().startsWith("Spett. Ente Alfa, sede"));
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files).size(), 2);
    // The template is untouched.
    EXPECT_TRUE(DocumentoWord(modello).Testo().startsWith("Spett. [NOME]"));
}

TEST_F(DocumentoWordTest, RifiutaModelliMancantiONonValidi)
{
    const QString mancante = cartella.filePath("Manca.docx");
    EXPECT_EQ(supporto::NumeroErrore([&] { DocumentoWord d(mancante); }), platform::Errore::FileNonTrovato);
    const QString testo = cartella.filePath("Testo.docx");
    supporto::ScriviByte(testo, "non un archivio");
    const platform::Errore errore = supporto::ErroreDi([&] { DocumentoWord d(testo); });
    EXPECT_EQ(errore.Numero(), DocumentoWord::ErroreDocumento);
    EXPECT_EQ(errore.Descrizione(), "Documento non valido: " + QDir::toNativeSeparators(testo));
}

TEST_F(DocumentoWordTest, SenzaConvertitoreSiApreIlDocxConIlProgrammaAssociato)
{
    supporto::ApritoreUrlRegistrato apritore;
    EXPECT_TRUE(DocumentoWord::Apri(apritore, modello, QString()));
    ASSERT_EQ(apritore.Aperti().size(), 1U);
    EXPECT_EQ(apritore.Aperti().front(), QUrl::fromLocalFile(modello));

#ifdef Q_OS_UNIX
    // A converter that writes the PDF named as LibreOffice names it.
    const QString convertitore = cartella.filePath("soffice");
    supporto::ScriviByte(convertitore, "#!/bin/sh\n"
                                       "dir=\"$5\"; file=\"$6\"; base=$(basename \"$file\" .docx)\n"
                                       "printf pdf > \"$dir/$base.pdf\"\n");
    QFile::setPermissions(convertitore,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(DocumentoWord::Apri(apritore, modello, convertitore));
    EXPECT_EQ(apritore.Aperti().back(), QUrl::fromLocalFile(cartella.filePath("Modello.pdf")));

    const QString guasto = cartella.filePath("guasto");
    supporto::ScriviByte(guasto, "#!/bin/sh\nexit 1\n");
    QFile::setPermissions(guasto, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(supporto::NumeroErrore([&] { DocumentoWord::ConvertiInPdf(modello, guasto); }),
              DocumentoWord::ErroreDocumento);
#endif
}

} // namespace
