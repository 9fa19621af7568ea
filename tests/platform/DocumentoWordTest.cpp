/*
 * Builds small docx packages with QuaZip in a temporary folder, opens them with DocumentoWord,
 * changes them through its calls and checks the text, tables and XML that result. The changes live
 * in memory until Salva writes them, so several tests open the same template again to start afresh
 * or to show that the disk copy did not change. A document also remembers where its last
 * replacement or insertion took place, which makes the order of the calls inside a test part of
 * what is tested. Saved packages are read back both through DocumentoWord and part by part as raw
 * bytes. The last steps of the opening test run shell scripts in place of a converter and are
 * built on Unix alone.
 */
#include "platform/DocumentoWord.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include "support/FileDiProva.h"
#include "support/PacchettiGonfiati.h"
#include "support/SelettoriScriptati.h"
#include "support/SondaAllocazioni.h"

namespace {

using platform::CarattereWord;
using platform::DocumentoWord;

// The adjacent literals join into one line with no white space between the elements. The save test
// compares this part byte for byte with the saved one, so it must stay exactly what CreaDocx
// writes.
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

// The corpo goes in as raw XML and must already be well formed. The w:sectPr follows it because
// the page settings have to be the last child of w:body; the tests on fragments and sections rely
// on finding it there.
QByteArray Documento(const QByteArray& corpo)
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)" +
           corpo + R"(<w:sectPr/></w:body></w:document>)";
}

// A docx of the three files Word needs, the body given as WordprocessingML paragraphs; with a
// page header's paragraphs, a fourth file holding them.
void CreaDocx(const QString& percorso, const QByteArray& corpo, const QByteArray& intestazione = {})
{
    // The mdCreate mode starts a new archive over an existing file, which lets a test replace the
    // fixture's template by calling this again with the same path.
    QuaZip archivio(percorso);
    // A fatal assertion leaves this helper but not its caller: the test goes on and is already
    // marked as failed. It also needs a function that returns void.
    ASSERT_TRUE(archivio.open(QuaZip::mdCreate));
    std::vector<std::pair<const char*, QByteArray>> parti = {{"[Content_Types].xml", TipiContenuto},
                                                             {"_rels/.rels", Relazioni},
                                                             {"word/document.xml", Documento(corpo)}};
    // The header is a bare extra part: neither the content types nor a relationship names it. The
    // header tests therefore need DocumentoWord to find it without such a link.
    if (!intestazione.isEmpty()) {
        parti.emplace_back(
            "word/header1.xml",
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<w:hdr xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)" +
                intestazione + "</w:hdr>");
    }
    // An archive can have one entry open for writing at a time, so each part is closed before the
    // next one starts.
    for (const auto& [nome, contenuto] : parti) {
        QuaZipFile parte(&archivio);
        ASSERT_TRUE(parte.open(QIODevice::WriteOnly, QuaZipNewInfo(nome)));
        parte.write(contenuto);
        parte.close();
    }
    archivio.close();
}

// Returns the unpacked bytes of one part, without going through DocumentoWord. If the archive does
// not open or has no such part, it returns a text that matches no expected content, so the
// comparison in the test fails and shows why.
QByteArray Parte(const QString& percorso, const QString& nome)
{
    QuaZip archivio(percorso);
    // The order matters: an entry can be selected only once the archive is open, and the short
    // circuit skips the selection when opening fails.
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

// Gives each test its own folder with a fresh template in it. The template is made in the
// constructor body, when both members are ready.
class DocumentoWordTest : public ::testing::Test
{
protected:
    DocumentoWordTest() { CreaDocx(modello, Corpo); }

    // Must stay declared before modello, whose initializer asks it for a path. The folder and its
    // files go away with the fixture.
    QTemporaryDir cartella;
    QString modello = cartella.filePath("Modello.docx");
};

// The search ignores case, as "[nome]" finds "[NOME]", and it joins the text of neighbouring runs:
// here the match is "[NO" + "M" + "E]". One call replaces one occurrence, so the second paragraph
// keeps its placeholder.
TEST_F(DocumentoWordTest, SostituisceUnaPresenzaPerVoltaConLeImpostazioniDelCarattere)
{
    DocumentoWord documento(modello);
    ASSERT_TRUE(documento.SostituisciSegnaposto(
        "[nome]", "Ente <Alfa> & C.",
        {.nome = "Times New Roman", .dimensione = 12, .grassetto = true, .bordo = true}));
    // Testo gives one line for each paragraph, table cells included, and a tab character for
    // w:tab. The special characters come back as typed, though the XML below holds them escaped.
    EXPECT_EQ(documento.Testo(), "Spett. Ente <Alfa> & C., sede\t[sede]\nFirma: [NOME]\n[CELLA]");
    // WordprocessingML measures fonts in half points, so dimensione 12 is written as w:sz 24. The
    // italic of the middle run does not survive, since the new run starts from the properties of
    // the run holding "[NO".
    const QByteArray xml = documento.XmlDocumento();
    // One run in its schema order, from the properties of the place where the placeholder began.
    EXPECT_TRUE(xml.contains(
        R"(<w:r><w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="Times New Roman" w:cs="Times New Roman"/><w:b/><w:bCs/><w:sz w:val="24"/><w:szCs w:val="24"/><w:bdr w:val="single" w:sz="4" w:space="0" w:color="auto"/></w:rPr><w:t xml:space="preserve">Ente &lt;Alfa&gt; &amp; C.</w:t></w:r>)"))
        << xml.toStdString();
    // The text around the placeholder keeps its runs and formatting.
    EXPECT_TRUE(xml.contains(R"(<w:sz w:val="20"/></w:rPr><w:t xml:space="preserve">Spett. </w:t></w:r>)"));
    // What is left of the third run, "E], sede", loses its first two characters and gains
    // xml:space="preserve", without which a space at the edge of the text could be dropped. The
    // tab that followed stays in the same run.
    EXPECT_TRUE(xml.contains(R"(<w:t xml:space="preserve">, sede</w:t><w:tab/>)"));

    // The next call takes the following occurrence; then there is none, and nothing changes.
    ASSERT_TRUE(documento.SostituisciSegnaposto("[NOME]", "Mario Rossi", {}));
    EXPECT_TRUE(documento.Testo().contains("Firma: Mario Rossi"));
    EXPECT_FALSE(documento.SostituisciSegnaposto("[NOME]", "x", {}));
    EXPECT_EQ(documento.XmlDocumento().count("Mario Rossi"), 1);
}

TEST_F(DocumentoWordTest, SenzaNomeNeDimensioneTieneIlCarattereDelPostoELaRicercaRiprendeDallInizio)
{
    // The first replacement is made in the table, the last place in the body, so that the next
    // search has to wrap round to reach "[NOME]" in the first paragraph.
    DocumentoWord documento(modello);
    ASSERT_TRUE(documento.SostituisciSegnaposto("[CELLA]", "ultima", {}));
    // The position is past the last paragraph: the search goes on from the top.
    ASSERT_TRUE(documento.SostituisciSegnaposto("[NOME]", "Primo\nriga due", CarattereWord{}));
    const QByteArray xml = documento.XmlDocumento();
    // An empty name and a zero size leave the font and size of the place alone: Arial and w:sz 20,
    // that is 10 points. The bold flag has no such neutral value: false is written out as
    // w:val="0", which also switches off bold coming from a style. A newline in the text becomes a
    // w:br inside the same run.
    EXPECT_TRUE(xml.contains(
        R"(<w:r><w:rPr><w:rFonts w:ascii="Arial" w:hAnsi="Arial"/><w:b w:val="0"/><w:bCs w:val="0"/><w:sz w:val="20"/></w:rPr><w:t xml:space="preserve">Primo</w:t><w:br/><w:t xml:space="preserve">riga due</w:t></w:r>)"))
        << xml.toStdString();
    EXPECT_FALSE(xml.contains("w:bdr"));
    // A w:br reads back as a newline, so in Testo it looks the same as the end of a paragraph.
    EXPECT_EQ(documento.Testo(), "Spett. Primo\nriga due, sede\t[sede]\nFirma: [NOME]\nultima");
}

TEST_F(DocumentoWordTest, SalvaUnNuovoDocxCheSiRiapre)
{
    DocumentoWord documento(modello);
    documento.SostituisciSegnaposto("[NOME]", "Ente Alfa", {.nome = "Arial", .dimensione = 11});
    const QString nuovo = cartella.filePath("Lettera.docx");
    // The target already exists with other content, so Salva has to replace it rather than fail or
    // append to it.
    supporto::ScriviByte(nuovo, "vecchio");
    documento.Salva(nuovo);

    EXPECT_EQ(Parte(nuovo, "[Content_Types].xml"), TipiContenuto);
    EXPECT_EQ(Parte(nuovo, "_rels/.rels"), Relazioni);
    EXPECT_TRUE(Parte(nuovo, "word/document.xml")
                    .startsWith(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"));
    EXPECT_TRUE(DocumentoWord(nuovo).Testo().startsWith("Spett. Ente Alfa, sede"));
    // The two files are the template and the letter: a temporary file left behind by Salva would
    // raise the count.
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files).size(), 2);
    // The template is untouched.
    EXPECT_TRUE(DocumentoWord(modello).Testo().startsWith("Spett. [NOME]"));
}

// Two failures are kept apart: a path with no file gives the general FileNonTrovato number, while
// a file that is not an archive gives the class's own number and a message with the path in native
// form. The lambdas do nothing but construct the object, so the constructor itself has to report
// both.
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

// A template whose document part unpacks to gigabytes is refused before it is read.
TEST_F(DocumentoWordTest, UnModelloCheSiGonfiaERifiutatoPrimaDiLeggerlo)
{
    // The part holds 3072 MB of zeros, twelve times the 256 MB limit, yet takes little room once
    // compressed. It replaces word/document.xml in a copy of the valid template, so its size is
    // the reason for the refusal.
    const supporto::ParteCompressa bomba = supporto::ZeriCompressi(QStringLiteral("word/document.xml"), 3072);
    ASSERT_FALSE(bomba.compressi.isEmpty());
    const QString gonfio = cartella.filePath("Gonfio.docx");
    ASSERT_TRUE(supporto::SostituisciParti(modello, gonfio, {bomba}));
    // Created after the archive is ready and just before the document is opened, so that the bound
    // below is about the opening and not about preparing the test.
    const supporto::SondaAllocazioni sonda;
    const platform::Errore errore = supporto::ErroreDi([&] { DocumentoWord d(gonfio); });
    // The bound is 16 MiB, 16 × 1,048,576 = 16,777,216 bytes. It is far below the 256 MB limit
    // too, so unpacking up to the limit and stopping there would not pass.
    EXPECT_LT(sonda.Massima(), std::size_t(16) << 20);
    EXPECT_EQ(errore.Numero(), DocumentoWord::ErroreDocumento);
    EXPECT_EQ(errore.Descrizione(), "Il documento " + QDir::toNativeSeparators(gonfio) +
                                        " non può essere letto: la parte \"word/document.xml\" occuperebbe "
                                        "3.072 MB una volta estratta, oltre il massimo di 256 MB.");
}

TEST_F(DocumentoWordTest, SenzaConvertitoreSiApreIlDocxConIlProgrammaAssociato)
{
    // Stands in for the desktop's own opener and records the addresses it is given, so no program
    // starts during the test. An empty converter path means that the docx itself is handed over.
    supporto::ApritoreUrlRegistrato apritore;
    EXPECT_TRUE(DocumentoWord::Apri(apritore, modello, QString()));
    ASSERT_EQ(apritore.Aperti().size(), 1U);
    EXPECT_EQ(apritore.Aperti().front(), QUrl::fromLocalFile(modello));

#ifdef Q_OS_UNIX
    // A converter that writes the PDF named as LibreOffice names it.
    const QString convertitore = cartella.filePath("soffice");
    // The script relies on the order of the arguments: the fifth is the output folder and the
    // sixth the docx. Changing the command line built for the converter means changing it here
    // too. For Modello.docx it writes Modello.pdf, then notes the file's mode while still running,
    // so permissions narrowed after the converter ends would come too late.
    supporto::ScriviByte(convertitore, "#!/bin/sh\n"
                                       "dir=\"$5\"; file=\"$6\"; base=$(basename \"$file\" .docx)\n"
                                       "printf pdf > \"$dir/$base.pdf\"\n"
                                       "stat -c %a \"$dir/$base.pdf\" > \"$dir/modo\"\n");
    // Without the execute permission the script could not be started as a program.
    QFile::setPermissions(convertitore,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(DocumentoWord::Apri(apritore, modello, convertitore));
    EXPECT_EQ(apritore.Aperti().back(), QUrl::fromLocalFile(cartella.filePath("Modello.pdf")));
    // The PDF holds the document's personal data: its owner's only from the moment the converter made it.
    EXPECT_EQ(supporto::LeggiByte(cartella.filePath("modo")), "600\n");
    EXPECT_TRUE(supporto::SoloDelProprietario(cartella.filePath("Modello.pdf")));

    // A converter that exits with 1 has to end in an error. Modello.pdf from the previous run is
    // still in the folder when the call begins, and it must not be taken for a new result.
    const QString guasto = cartella.filePath("guasto");
    supporto::ScriviByte(guasto, "#!/bin/sh\nexit 1\n");
    QFile::setPermissions(guasto, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(supporto::NumeroErrore([&] { DocumentoWord::ConvertiInPdf(modello, guasto); }),
              DocumentoWord::ErroreDocumento);
#endif
}

} // namespace

namespace {

// The text goes in unescaped, so callers write "&lt;f1&gt;" to obtain a paragraph that reads
// "<f1>".
QByteArray Paragrafo(const char* testo)
{
    return QByteArray("<w:p><w:r><w:t>") + testo + "</w:t></w:r></w:p>";
}

// A table: a heading row and a row template whose first cell is in Arial with the mark.
const QByteArray TabellaConModello =
    R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Numero</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>Importo</w:t></w:r></w:p></w:tc></w:tr>)"
    R"(<w:tr><w:tc><w:p><w:pPr><w:spacing w:after="0"/></w:pPr><w:r><w:rPr><w:rFonts w:ascii="Arial" w:hAnsi="Arial"/></w:rPr><w:t>&lt;f1&gt;</w:t></w:r></w:p><w:p><w:r><w:t>seconda riga</w:t></w:r></w:p></w:tc>)"
    R"(<w:tc><w:p><w:r><w:t>&lt;..lf&gt;</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)";

} // namespace

TEST_F(DocumentoWordTest, UnaRigaModelloRipetutaPerOgniVoce)
{
    // Replaces the fixture's template on disk, and so has to come before any DocumentoWord is
    // built from it.
    CreaDocx(modello, Paragrafo("Elenco") + TabellaConModello + Paragrafo("Fine"));
    DocumentoWord documento(modello);
    EXPECT_FALSE(documento.RiempiRighe("<c1>", {{{"x"}}}));
    const QByteArray prima = documento.XmlDocumento();
    // Each inner list is a row and each item a cell: its text, then the flags for bold and right
    // alignment. The second row has one cell for two columns, so its last cell comes out empty,
    // without the "<..lf>" of the template.
    ASSERT_TRUE(documento.RiempiRighe(
        "<F1>", {{{"1"}, {"10,00", false, true}}, {{"2 & 3"}}, {{"Totale", true}, {"12,00", true, true}}}));
    ASSERT_EQ(documento.Tabelle().size(), 1U);
    // Three entries make three rows below the heading, in the order given. The first template cell
    // had a second paragraph, "seconda riga", which does not appear: a filled cell holds the given
    // text alone.
    EXPECT_EQ(documento.Tabelle()[0],
              (std::vector<QStringList>{
                  {"Numero", "Importo"}, {"1", "10,00"}, {"2 & 3", ""}, {"Totale", "12,00"}}));
    const QByteArray xml = documento.XmlDocumento();
    EXPECT_NE(xml, prima);
    // Each cell keeps the paragraph and font of its template cell; bold and right alignment as asked.
    EXPECT_EQ(
        xml.count(
            R"(<w:pPr><w:spacing w:after="0"/></w:pPr><w:r><w:rPr><w:rFonts w:ascii="Arial" w:hAnsi="Arial"/></w:rPr><w:t xml:space="preserve">1</w:t>)"),
        1)
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(
        R"(<w:rFonts w:ascii="Arial" w:hAnsi="Arial"/><w:b/><w:bCs/></w:rPr><w:t xml:space="preserve">Totale</w:t>)"));
    // The two are "10,00" and "12,00", the cells whose third value is true.
    EXPECT_EQ(xml.count(R"(<w:jc w:val="right"/>)"), 2);
    // The template row is gone: its mark leads nowhere.
    EXPECT_FALSE(documento.RiempiRighe("<f1>", {}));

    // With no entry one empty row stays, without its marks.
    DocumentoWord vuoto(modello);
    ASSERT_TRUE(vuoto.RiempiRighe("<f1>", {}));
    EXPECT_EQ(vuoto.Tabelle()[0], (std::vector<QStringList>{{"Numero", "Importo"}, {"", ""}}));
}

// InserisciPezzo puts the fragment in the place of the paragraph that holds the mark. This
// fragment ends with the same mark, so every insertion leaves one for the next, and the sections
// come out in the order of the calls. A final EliminaParagrafo takes away the last one.
TEST_F(DocumentoWordTest, PezziInseritiAlSegnoEInterruzioniDiPagina)
{
    CreaDocx(modello, Paragrafo("Testa") + Paragrafo("&lt;tag-sezione&gt;") +
                          Paragrafo("&lt;tag-pagina&gt;") + Paragrafo("Coda"));
    const QString percorsoPezzo = cartella.filePath("Pezzo.docx");
    CreaDocx(percorsoPezzo,
             Paragrafo("Sezione &lt;n8&gt;") + TabellaConModello + Paragrafo("&lt;tag-sezione&gt;"));
    // The same constant fragment serves both insertions: filling in the inserted copy must not
    // change it, or the second pass would find no "<n8>" and no "<f1>".
    const DocumentoWord pezzo(percorsoPezzo);

    DocumentoWord documento(modello);
    // Each pass fills its placeholders before the next insertion, so a single "<n8>" and a single
    // "<f1>" exist whenever they are searched for.
    for (const char* nome : {"primo", "secondo"}) {
        ASSERT_TRUE(documento.InserisciPezzo("<tag-sezione>", pezzo));
        ASSERT_TRUE(documento.SostituisciSegnaposto("<n8>", QString::fromLatin1(nome), {}));
        ASSERT_TRUE(documento.RiempiRighe("<f1>", {{{QString::fromLatin1(nome)}}}));
    }
    ASSERT_TRUE(documento.EliminaParagrafo("<tag-sezione>"));
    EXPECT_FALSE(documento.EliminaParagrafo("<tag-sezione>"));
    // The break takes the place of its mark, which is why the same call fails the second time.
    ASSERT_TRUE(documento.InserisciInterruzionePagina("<tag-pagina>"));
    EXPECT_FALSE(documento.InserisciInterruzionePagina("<tag-pagina>"));
    EXPECT_FALSE(documento.InserisciPezzo("<assente>", pezzo));
    EXPECT_EQ(documento.InterruzioniPagina(), 1);

    const QString testo = documento.Testo();
    EXPECT_LT(testo.indexOf("Testa"), testo.indexOf("Sezione primo"));
    EXPECT_LT(testo.indexOf("Sezione primo"), testo.indexOf("Sezione secondo"));
    EXPECT_LT(testo.indexOf("Sezione secondo"), testo.indexOf("Coda"));
    EXPECT_FALSE(testo.contains("<tag-"));
    const auto tabelle = documento.Tabelle();
    ASSERT_EQ(tabelle.size(), 2U);
    // Row 0 is the heading, row 1 the filled template row.
    EXPECT_EQ(tabelle[0][1].first(), "primo");
    EXPECT_EQ(tabelle[1][1].first(), "secondo");
    // The page settings stay the body's last element.
    EXPECT_TRUE(documento.XmlDocumento().endsWith("<w:sectPr/></w:body></w:document>"));
}

TEST_F(DocumentoWordTest, PezziInseritiPrimaDelSegnoCheRestaPerIlProssimo)
{
    CreaDocx(modello, Paragrafo("Testa") + Paragrafo("&lt;tag.riga&gt;") + Paragrafo("Coda"));
    const QString percorsoPezzo = cartella.filePath("Riga.docx");
    CreaDocx(percorsoPezzo, TabellaConModello + Paragrafo("Riga &lt;r&gt;"));
    const DocumentoWord pezzo(percorsoPezzo);

    DocumentoWord documento(modello);
    // Unlike InserisciPezzo, this call keeps the mark and inserts above it. The second fragment
    // therefore lands between the first one and the mark, again in the order of the calls.
    ASSERT_TRUE(documento.InserisciPezzoPrima("<tag.riga>", pezzo));
    ASSERT_TRUE(documento.InserisciPezzoPrima("<tag.riga>", pezzo));
    // The position is at the start of the newest fragment: its placeholder is the next one found.
    ASSERT_TRUE(documento.SostituisciSegnaposto("<r>", "seconda", {}));
    EXPECT_FALSE(documento.InserisciPezzoPrima("<assente>", pezzo));
    const QString testo = documento.Testo();
    EXPECT_TRUE(testo.startsWith("Testa\n"));
    // The first fragment still shows "Riga <r>" and the second "Riga seconda", which proves that
    // the search began at the newer fragment and not at the top of the body.
    EXPECT_TRUE(testo.endsWith("Riga <r>\nNumero\nImporto\n<f1>\nseconda riga\n<..lf>\nRiga seconda\n"
                               "<tag.riga>\nCoda"))
        << qPrintable(testo);
    EXPECT_EQ(documento.Tabelle().size(), 2U);
}

TEST_F(DocumentoWordTest, LIntestazioneDiPaginaSiCompilaESiSalva)
{
    // The body and the header carry the same mark, to show that the two are searched separately.
    CreaDocx(modello, Paragrafo("Corpo &lt;int&gt;"), Paragrafo("Mod. &lt;int&gt; / &lt;int&gt;"));
    DocumentoWord documento(modello);
    EXPECT_EQ(
        documento.SostituisciInIntestazioni("<INT>", "R/1 BOZZA", {.nome = QString(), .dimensione = 12, .grassetto = true}), 2);
    EXPECT_EQ(documento.SostituisciInIntestazioni("<int>", "x", {}), 0);
    EXPECT_EQ(documento.TestoIntestazioni(), "Mod. R/1 BOZZA / R/1 BOZZA");
    // The body keeps its own mark.
    EXPECT_EQ(documento.Testo(), "Corpo <int>");
    const QString nuovo = cartella.filePath("Con intestazione.docx");
    documento.Salva(nuovo);
    EXPECT_TRUE(Parte(nuovo, "word/header1.xml").contains(R"(<w:b/><w:bCs/><w:sz w:val="24"/>)"));
    EXPECT_EQ(DocumentoWord(nuovo).TestoIntestazioni(), "Mod. R/1 BOZZA / R/1 BOZZA");
}

TEST_F(DocumentoWordTest, UnaSezioneNuovaPrendeLaSuaIntestazioneEQuellePrimaTengonoLaLoro)
{
    // The template already has header1.xml, so the new header must take the next free number, 2,
    // in both its file name and its relationship id.
    CreaDocx(modello, Paragrafo("Sezione uno") + Paragrafo("&lt;sez&gt;") + Paragrafo("Sezione due"),
             Paragrafo("Testata vecchia"));
    const QString percorsoTestata = cartella.filePath("Testata.docx");
    CreaDocx(percorsoTestata, Paragrafo("Registro - sezione B"));
    DocumentoWord documento(modello);
    // The body of the second document supplies the header's content, and the last argument says
    // whether a new section begins at the mark. A mark that is not found gives false.
    EXPECT_FALSE(documento.InserisciSezioneConIntestazione("<manca>", DocumentoWord(percorsoTestata), true));
    ASSERT_TRUE(documento.InserisciSezioneConIntestazione("<sez>", DocumentoWord(percorsoTestata), true));
    // The mark's text goes but its paragraph stays, which explains the empty line: that paragraph
    // now carries the section properties of the pages before it.
    EXPECT_EQ(documento.Testo(), "Sezione uno\n\nSezione due");
    const QString nuovo = cartella.filePath("Sezioni.docx");
    documento.Salva(nuovo);
    // The pages before end with a section of their own on the old properties; the last section
    // starts on a new page with the new header.
    const QByteArray corpo = Parte(nuovo, "word/document.xml");
    EXPECT_TRUE(corpo.contains(R"(<w:pPr><w:sectPr/></w:pPr>)")) << corpo.toStdString();
    EXPECT_TRUE(corpo.contains(R"(<w:sectPr><w:headerReference w:type="default" r:id="rIdIntestazione2"/>)"
                               R"(<w:type w:val="nextPage"/></w:sectPr>)"))
        << corpo.toStdString();
    // CreaDocx writes no relationships for the document part, so this entry is there only if the
    // save creates the whole file.
    EXPECT_TRUE(Parte(nuovo, "word/_rels/document.xml.rels").contains(R"(Target="header2.xml")"));
    EXPECT_TRUE(Parte(nuovo, "[Content_Types].xml").contains(R"(PartName="/word/header2.xml")"));
    EXPECT_EQ(DocumentoWord(nuovo).TestoIntestazioni(), "Testata vecchia\nRegistro - sezione B");

    // The first section: no new section, the whole document takes the header.
    DocumentoWord primo(modello);
    // With false the header reference goes into the body's existing w:sectPr, and no paragraph
    // receives section properties.
    ASSERT_TRUE(primo.InserisciSezioneConIntestazione("<sez>", DocumentoWord(percorsoTestata), false));
    EXPECT_FALSE(primo.XmlDocumento().contains("<w:pPr><w:sectPr"));
    EXPECT_TRUE(primo.XmlDocumento().contains(R"(<w:headerReference w:type="default")"));
}
