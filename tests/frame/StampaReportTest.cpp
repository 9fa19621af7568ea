/*
 * Prints the expense-document report from a small database and checks the text that reaches the
 * preview, the printer or a PDF. The fixture builds the tables, inserts known rows and then hands
 * the database to the context that the print functions use. StampaEseguita in that context links
 * the pages of one print: a failed page normally sets it to false, and the pages after it are then
 * skipped silently. The last test is separate and replaces placeholders in a small Word document
 * that it writes itself.
 */
#include "frame/StampaReport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QTemporaryDir>
#include <QTextDocument>

#include "schema/Definizioni.h"
#include "schema/Schema.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"
#include "support/FileDiProva.h"
#include "support/LocaleTemporaneo.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

using platform::Icona;
using platform::Pulsanti;

// The report control of a printing window, whose preview and printer keep the text they got.
class ReportRegistrato : public platform::Report
{
public:
    using Report::Report;
    QStringList anteprime;
    QStringList stampe;

protected:
    // The document is owned by this call and destroyed on return, so its plain text is copied out
    // here.
    void MostraAnteprima(std::unique_ptr<QTextDocument> documento, bool) override
    {
        anteprime << documento->toPlainText();
    }
    void Stampa(QTextDocument& documento, bool) override { stampe << documento.toPlainText(); }
};

const QString Elenco = QStringLiteral("ElencoGiustificativi");

// The program's own report of expense documents, on the program's tables.
class StampaReportTest : public ::testing::Test
{
protected:
    // The order matters: the rows go in while db still owns the database, and the path is taken
    // before Cedi() hands the database to the context.
    StampaReportTest()
    {
        for (const char* tabella : {"Giustificativi", "TipoGiustif"}) {
            schema::CostruisciTabella(db.db(), *schema::TrovaTabella(QString::fromLatin1(tabella)));
        }
        db->Esegui("INSERT INTO TipoGiustif (CodTipo, Descr) VALUES (1, 'Fattura'), (2, 'Ricevuta')");
        // Operator 7 has two invoices, 1000,10 + 99,95 = 1.100,05, and a receipt of 12,00, in all
        // 1.112,05. The row of operator 8 reuses number 000001 and must appear only when it is
        // selected.
        Inserisci("A", 7, "000001", 1, "F-10", "2026-02-01", 1000.10);
        Inserisci("A", 7, "000002", 1, "F-11", "2026-02-03", 99.95);
        Inserisci("A", 7, "000003", 2, "R-1", "2026-01-15", 12.00);
        Inserisci("A", 8, "000001", 1, "F-99", "2026-02-01", 555.55);
        c->PercorsoDatabase = db.Percorso();
        c->DatabaseAperto = db.Cedi();
        c->CartellaDati = QDir::toNativeSeparators(c.cartella.Percorso()) + QDir::separator();
        QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report/ElencoGiustificativi.rpt"),
                    c.cartella.File("ElencoGiustificativi.rpt"));
    }

    // Works both before and after the database is handed over: it uses the context's database once
    // there is one, and db until then. The constructor relies on the first state, the tests on the
    // second.
    void Inserisci(const char* grupOpe, int operatore, const char* progr, int tipo, const char* numero,
                   const char* data, double importo)
    {
        platform::Database& database = c->DatabaseAperto ? *c->DatabaseAperto : db.db();
        database.Esegui(
            "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, NumFattura, "
            "Data, Descrizione, ImportoTotaleEuro) VALUES (?, ?, ?, ?, ?, ?, 'Spesa', ?)",
            {grupOpe, operatore, progr, tipo, numero, data, importo});
    }

    QString PercorsoReport(const QString& nome) const
    {
        return QDir::toNativeSeparators(c.cartella.File(nome + ".rpt"));
    }

    // Checks the error for a missing report file and, with conPercorsi, the second message that
    // lists the report and database paths. A failed ASSERT leaves only this helper, not the test
    // that called it, but it does protect the indexes below.
    void VerificaMessaggi(const QString& percorsoReport, bool conPercorsi)
    {
        const auto& mostrati = c.messaggi.Mostrati();
        ASSERT_EQ(mostrati.size(), conPercorsi ? 2U : 1U);
        EXPECT_EQ(mostrati[0].testo, "53   File non trovato: " + percorsoReport + "  53");
        EXPECT_EQ(mostrati[0].titolo, "TORVEXIN");
        EXPECT_EQ(mostrati[0].icona, Icona::Nessuna);
        EXPECT_EQ(mostrati[0].pulsanti, Pulsanti::Ok);
        if (conPercorsi) {
            EXPECT_EQ(mostrati[1].testo,
                      "Il percorso del file .rpt relativo alla stampa è il seguente:\n" + percorsoReport +
                          "\nIl percorso della base dati è il seguente:\n" + db.Percorso());
            EXPECT_EQ(mostrati[1].titolo, "Verifica del percorsi .rpt e .mdb ");
            EXPECT_EQ(mostrati[1].icona, Icona::Informazione);
        }
    }

    // Declared first so that the Italian format is in force before the other members are built and
    // is restored after they are gone. In the same way crpt must come after c, whose context it is
    // given.
    supporto::LocaleTemporaneo locale{supporto::LocaleTemporaneo::Italia()};
    supporto::DatabaseDiProva db;
    supporto::ContestoDiProva c;
    ReportRegistrato crpt{*c};
    const platform::SelezioneReport operatore7{{"GrupOpe", QStringLiteral("A")}, {"Operatore", 7}};
    // The position in the list is the parameter's index: the operator is at 1 and the period at 2,
    // and the empty entries leave their places unset.
    const QStringList formule{
        "", "OPERATORE;Ente Alfa;True", "PERIODO;1° trimestre 2026;True", "", "", "", "", ""};
};

TEST_F(StampaReportTest, LAnteprimaMostraLaSelezioneConIParametriPoiLiCancella)
{
    // Starts from false, so that the true found below can only have been set by this print.
    c->StampaEseguita = false;
    frame::StampaReport(*c, Elenco, operatore7, crpt, formule);
    ASSERT_EQ(crpt.anteprime.size(), 1);
    const QString testo = crpt.anteprime.first();
    EXPECT_TRUE(c->StampaEseguita);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    for (const char* atteso : {"Ente Alfa", "1° trimestre 2026", "14/03/2026", "Tipo 1 - Fattura", "F-11",
                               "01/02/2026", "Totale tipo 1 (2 giustificativi)", "1.100,05",
                               "Tipo 2 - Ricevuta", "12,00", "Totale generale al netto delle note di accredito: 1.112,05"}) {
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso;
    }
    EXPECT_FALSE(testo.contains("F-99"));
    // After a successful print every parameter passed in has been blanked. A failed one keeps
    // them, as the test on the missing report shows.
    for (int indice = 0; indice < formule.size(); ++indice) {
        EXPECT_EQ(crpt.Parametro(indice), "") << indice;
    }
    // The next print of the control starts without parameters.
    frame::StampaReport(*c, Elenco, {{"Operatore", 8}}, crpt, {});
    ASSERT_EQ(crpt.anteprime.size(), 2);
    EXPECT_FALSE(crpt.anteprime.last().contains("Ente Alfa"));
    EXPECT_TRUE(crpt.anteprime.last().contains("Totale generale al netto delle note di accredito: 555,55"));
}

TEST_F(StampaReportTest, IlReportDelProgrammaDiventaUnPdfConLePagineNumerate)
{
    // Adds 120 receipts of 0,01, numbered 000010 to 000129 so that they don't clash with the first
    // three. They bring the receipts to 12,00 + 1,20 = 13,20 and the grand total to 1.113,25, and
    // they are enough to fill more than one page.
    for (int riga = 10; riga < 130; ++riga) {
        Inserisci("A", 7, QByteArray::number(riga).rightJustified(6, '0').constData(), 2, "R", "2026-03-01",
                  0.01);
    }
    // Uses the report control directly, without frame::StampaReport, so the destination, the files
    // and the selection are set by hand.
    platform::Report report(*c);
    report.destinazione = platform::Report::Destinazione::FilePdf;
    report.nomeFileReport = c.cartella.File("ElencoGiustificativi.rpt");
    report.filePdf = c.cartella.File("Elenco.pdf");
    report.selezione = operatore7;
    report.Esegui();

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(report.filePdf), QPdfDocument::Error::None);
    ASSERT_GE(pdf.pageCount(), 2);
    QString tutto;
    for (int pagina = 0; pagina < pdf.pageCount(); ++pagina) {
        const QString testo = pdf.getAllText(pagina).text();
        // Pages are counted from 0 here but printed from 1, so the first of three must read
        // "Pagina 1 di 3".
        EXPECT_TRUE(testo.contains(QStringLiteral("Pagina %1 di %2").arg(pagina + 1).arg(pdf.pageCount())));
        tutto += testo;
    }
    EXPECT_TRUE(tutto.contains("Elenco dei giustificativi di spesa"));
    EXPECT_TRUE(tutto.contains("13,20"));
    EXPECT_TRUE(tutto.contains("Totale generale al netto delle note di accredito: 1.113,25"));
}

// A credit note reduces the invoice it refers to: its type's subtotal lists it as it is stored, the
// grand total takes it off.
TEST_F(StampaReportTest, IlTotaleGeneraleToglieLeNoteDiAccredito)
{
    c->DatabaseAperto->Esegui("INSERT INTO TipoGiustif (CodTipo, Descr) VALUES (4, 'Nota di accredito')");
    // Stored as a positive amount. The subtotal shows it as 100,05, and the grand total becomes
    // 1.100,05 + 12,00 - 100,05 = 1.012,00.
    Inserisci("A", 7, "000004", 4, "NC-1", "2026-02-05", 100.05);
    frame::StampaReport(*c, Elenco, operatore7, crpt, {});
    ASSERT_EQ(crpt.anteprime.size(), 1);
    const QString testo = crpt.anteprime.first();
    for (const char* atteso : {"Totale tipo 1 (2 giustificativi)\n1.100,05", "Totale tipo 2 (1 giustificativi)\n12,00",
                               "Totale tipo 4 (1 giustificativi)\n100,05",
                               "Totale generale al netto delle note di accredito: 1.012,00"}) {
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso << "\n" << testo.toStdString();
    }
}

TEST_F(StampaReportTest, UnReportMancanteFermaLaStampaEMostraIPercorsi)
{
    // Set to true beforehand, so that the false found afterwards is the work of the failed print.
    c->StampaEseguita = true;
    frame::StampaReport(*c, "Manca", operatore7, crpt, formule);
    VerificaMessaggi(PercorsoReport("Manca"), true);
    EXPECT_FALSE(c->StampaEseguita);
    EXPECT_EQ(crpt.Parametro(1), "OPERATORE;Ente Alfa;True");

    // The further pages of the run are skipped without a word.
    c.messaggi.Azzera();
    // Elenco does exist, so these two calls could print. Their silence comes from the flag that
    // the failed first page left at false.
    frame::StampaReportSelezione(*c, Elenco, operatore7, crpt);
    frame::StampaReportStampante(*c, Elenco, operatore7, crpt);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_TRUE(crpt.anteprime.empty());
    EXPECT_TRUE(crpt.stampe.empty());
}

// In debug mode a first page that fails shows the error without the paths, leaves StampaEseguita
// true and still clears the parameters. A further page that fails also shows only the error, but
// does set the flag to false.
TEST_F(StampaReportTest, InModalitaDebugSoloLErroreEPoiSiProsegue)
{
    supporto::ContestoDiProva debug({"DEBUG"});
    debug->PercorsoDatabase = db.Percorso();
    debug->CartellaDati = c->CartellaDati;
    ReportRegistrato report(*debug);
    debug->StampaEseguita = true;
    frame::StampaReport(*debug, "Manca", operatore7, report, formule);
    ASSERT_EQ(debug.messaggi.Mostrati().size(), 1U);
    EXPECT_EQ(debug.messaggi.Ultimo().testo,
              "53   File non trovato: " + debug->PercorsoInCartellaProgramma("Manca.rpt") + "  53");
    EXPECT_TRUE(debug->StampaEseguita);
    EXPECT_EQ(report.Parametro(1), "");

    frame::StampaReportSelezione(*debug, "Manca", operatore7, report);
    // The messages were not reset, so 2 means one more than before: the error, with no path
    // message after it.
    EXPECT_EQ(debug.messaggi.Mostrati().size(), 2U);
    EXPECT_FALSE(debug->StampaEseguita);
}

TEST_F(StampaReportTest, LePagineSeguentiVengonoDallaCartellaDatiCheTieneIlSeparatore)
{
    QTemporaryDir dati;
    QFile::copy(c.cartella.File("ElencoGiustificativi.rpt"), dati.filePath("ElencoGiustificativi.rpt"));
    // Removed from the program folder, so that the report can only be found in the data folder.
    QFile::remove(c.cartella.File("ElencoGiustificativi.rpt"));
    const QString cartella = QDir::toNativeSeparators(dati.path());
    c->StampaEseguita = true;
    c->CartellaDati = cartella;
    frame::StampaReportSelezione(*c, Elenco, operatore7, crpt);
    EXPECT_EQ(c->CartellaDati, cartella + QDir::separator());
    EXPECT_EQ(crpt.nomeFileReport, cartella + QDir::separator() + "ElencoGiustificativi.rpt");
    ASSERT_EQ(crpt.anteprime.size(), 1);
    EXPECT_TRUE(crpt.anteprime.first().contains("1.112,05"));

    // The previous call stored the folder with its final separator. It is taken off again, so that
    // the printer call has to add it too.
    c->CartellaDati = cartella;
    frame::StampaReportStampante(*c, Elenco, {{"Operatore", 8}}, crpt);
    ASSERT_EQ(crpt.stampe.size(), 1);
    EXPECT_TRUE(crpt.stampe.first().contains("555,55"));
    EXPECT_EQ(c->CartellaDati, cartella + QDir::separator());
    EXPECT_TRUE(c->StampaEseguita);

    // A failed page: the path message names the data folder; the printer shows only the error.
    frame::StampaReportSelezione(*c, "Manca", operatore7, crpt);
    VerificaMessaggi(cartella + QDir::separator() + "Manca.rpt", true);
    EXPECT_FALSE(c->StampaEseguita);
    c.messaggi.Azzera();
    // The failed preview left the flag at false, which would make the next call return in silence.
    // It is set again so that the printer's own error can be seen.
    c->StampaEseguita = true;
    frame::StampaReportStampante(*c, "Manca", operatore7, crpt);
    VerificaMessaggi(cartella + QDir::separator() + "Manca.rpt", false);
    EXPECT_FALSE(c->StampaEseguita);
}

// A data folder away from the program folder holds no report files: every further page of every
// print is taken from the program folder, where they ship.
TEST_F(StampaReportTest, UnReportAssenteDallaCartellaDatiVieneDallaCartellaDelProgramma)
{
    QTemporaryDir dati;
    c->StampaEseguita = true;
    // This folder is empty, while the fixture's copy of the report is still in the program folder.
    // The path in nomeFileReport shows which of the two was used.
    c->CartellaDati = QDir::toNativeSeparators(dati.path());
    frame::StampaReportSelezione(*c, Elenco, operatore7, crpt);
    EXPECT_EQ(crpt.nomeFileReport, c->PercorsoInCartellaProgramma("ElencoGiustificativi.rpt"));
    ASSERT_EQ(crpt.anteprime.size(), 1);
    EXPECT_TRUE(crpt.anteprime.first().contains("1.112,05"));
    EXPECT_TRUE(c->StampaEseguita);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

TEST_F(StampaReportTest, UnaQueryCheFallisceMostraIlNumeroDelMotore)
{
    // The report file is in place and its query needs this table, so the failure comes from the
    // database engine. Its number, 1, stands at both ends of the message, as 53 does for a missing
    // file.
    c->DatabaseAperto->Esegui("DROP TABLE TipoGiustif");
    c->StampaEseguita = true;
    frame::StampaReport(*c, Elenco, operatore7, crpt, formule);
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2U);
    EXPECT_EQ(c.messaggi.Mostrati()[0].testo, "1   no such table: TipoGiustif  1");
    EXPECT_FALSE(c->StampaEseguita);
}

// Replaces placeholders one at a time and checks the character settings written to the XML. The
// row indent is read before any replacement and again after the one inside the table, so the order
// of the calls is part of the test.
TEST(SegnapostoWord, ImpostazioniDelCarattereERientroDelleRighe)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath("Modello.docx");
    {
        QuaZip archivio(percorso);
        ASSERT_TRUE(archivio.open(QuaZip::mdCreate));
        QuaZipFile parte(&archivio);
        ASSERT_TRUE(parte.open(QIODevice::WriteOnly, QuaZipNewInfo("word/document.xml")));
        parte.write(
            R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)"
            R"(<w:p><w:r><w:rPr><w:sz w:val="18"/></w:rPr><w:t>#A# #A#</w:t></w:r></w:p>)"
            R"(<w:tbl><w:tblPr><w:tblInd w:w="300" w:type="dxa"/></w:tblPr><w:tr><w:tc>)"
            R"(<w:p><w:r><w:t>#B#</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:body></w:document>)");
    }
    platform::DocumentoWord documento(percorso);
    // Outside a table Word gives no indent.
    EXPECT_EQ(frame::LeggiRientroRighe(documento), 12.5);
    // A call replaces one occurrence, the first still there: "uno" takes the first #A# and "due"
    // the second. A size of -3 keeps the run's own size, 18 in the XML.
    frame::SostituisciSegnapostoWord(documento, "uno", "#A#", "", -3, 0, 0);
    frame::SostituisciSegnapostoWord(documento, "due", "#A#", "Courier New", 14, 5, 1);
    frame::SostituisciSegnapostoWord(documento, "tre", "#B#", "", 0, 0, 0);
    EXPECT_EQ(documento.Testo(), "uno due\ntre");
    const QByteArray xml = documento.XmlDocumento();
    EXPECT_TRUE(xml.contains(
        R"(<w:b w:val="0"/><w:bCs w:val="0"/><w:sz w:val="18"/></w:rPr><w:t xml:space="preserve">uno</w:t>)"));
    // Word stores sizes in half points, so 14 becomes 28. The final arguments 5 and 1 give bold
    // and a border, whereas 0 and 0 wrote bold explicitly switched off for "uno".
    EXPECT_TRUE(xml.contains(R"(<w:b/><w:bCs/><w:sz w:val="28"/><w:szCs w:val="28"/><w:bdr )"));
    // The last replacement was in the table, whose indent of 300 is in twentieths of a point: 300
    // / 20 = 15. The 12.5 read at first was the value used where there is no indent.
    EXPECT_EQ(frame::LeggiRientroRighe(documento), 15.0);
}

} // namespace
