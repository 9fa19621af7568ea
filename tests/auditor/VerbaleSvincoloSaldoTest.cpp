/*
 * Drives the print of the balance release record from the menu click to the previewed text,
 * against a test server and a test database. A successful first print refreshes the instalments,
 * has the server write the date, reads it back, stores one row and prints it. The failure tests
 * break that chain at different points and check that no row is stored. Answers to the message
 * boxes must be queued before the click, because the click consumes them while it runs.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTextDocument>

#include "PraticaVerbale.h"
#include "auditor/VerbaleSvincoloSaldo.h"
#include "support/GuastiDiProva.h"

namespace {

using platform::Risposta;
using strumenti::Comportamento;

// The menu's report control with its preview replaced by the page's text.
class ReportTesto : public platform::Report
{
public:
    explicit ReportTesto(platform::Contesto& ctx) : Report(ctx) {}
    // One entry per preview, so its size tells how many times something was printed.
    QStringList pagine;

protected:
    // Takes ownership of the document, which is destroyed on return; the text has to be copied out
    // here.
    void MostraAnteprima(std::unique_ptr<QTextDocument> documento, bool) override
    {
        pagine << documento->toPlainText();
    }
};

// Prepares a file ready to print: template in place, number already assigned, three instalments on
// the server. The tests change just the part they are about.
class StampaVerbaleTest : public prova::PraticaVerbale
{
protected:
    // The arguments and the file number go to the base fixture, so that a derived fixture can run
    // the same setup with other values.
    explicit StampaVerbaleTest(const QStringList& argomenti = {}, const QString& numPratica = "DEMO-55-2018-001")
        : PraticaVerbale(argomenti, numPratica), report(ctx())
    {
        // Puts the report's template in the program folder of this test, which holds the files the
        // print works with.
        QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report/R1_Verb_Rend.rpt"),
                    ctx().PercorsoInCartellaProgramma("R1_Verb_Rend.rpt"));
        // The number is set here because the print takes it from the database: 4321 must appear on
        // the page.
        Esegui("UPDATE Rendiconti SET NumVerbale = 4321");
        servizi.richiestaIdZelmo = Accesso();
        // Records each change of the busy state in order, so a test can tell "busy then free" from
        // "never busy".
        servizi.occupato = [this](bool occupato) { stati.push_back(occupato); };
        servizi.report = &report;
        // The date the server will give back: it ends up as 2024-03-20 in the stored row and
        // 20/03/2024 on the page.
        s.servizi.Verbale.ImpostaDataServer("20/03/2024");
        // Out of order on purpose: the record lists them by type, then number.
        s.servizi.Verbale.ImpostaRigheRate({"#" + pratica + "#,#S#,#1#,#10/01/2019#,#250.25#,#501#",
                                            "#" + pratica + "#,#A#,#2#,#01/12/2018#,#1000#,#501#",
                                            "#" + pratica + "#,#A#,#1#,#15/11/2018#,#4000.50#,#501#"});
    }
    // The confirmation and the notice of a first print accepted.
    void Conferma()
    {
        // The order matters: the first answer goes to the question, the second to the notice. A
        // test that expects further messages queues their answers after these two.
        messaggi().Rispondi(Risposta::Si);
        messaggi().Rispondi(Risposta::Ok);
    }
    QStringList Verbale()
    {
        // The expected strings depend on this column order. Each row becomes one string with its
        // values joined by a bar and a null shown as <NULL>.
        return Righe("SELECT NumPratica, AnnoGestione, GrupOpe, Operatore, DataStampa, Denominazione, IndirSL, "
                     "CAPSL, DenComuneSL, CodComSL, ProvComSL, DenCorso, DDsigla, DDnum, DDdel, Rata1sigla, Rata1del, "
                     "Rata1euro, Rata2sigla, Rata2euro, Rata3sigla, Rata3euro, Rata4sigla, TotPreventivo, "
                     "TotaleAnticipi FROM VerbaleSvincoloSaldo");
    }

    ReportTesto report;
    auditor::ServiziStampaVerbale servizi;
    std::vector<bool> stati;
};

TEST_F(StampaVerbaleTest, PrimaStampa)
{
    Conferma();
    auditor::cmdStampaVerbale_Click(ctx(), servizi);
    // The order is part of the check: the instalments come first, and the date is read back only
    // after it was written.
    EXPECT_EQ(Servizi(), (std::vector<std::string>{"ratepratica", "scrividataverbale", "leggidataverbale"}));
    const std::string corpo = "gruppo=Z&codice=9001&anno=2018&pratica=DEMO-55-2018-001&zelmo_id=1234567890123456789";
    // Writing and reading the date send the same body, so both calls address the same file and
    // year.
    EXPECT_EQ(s.servizi.Verbale.Corpi("scrividataverbale"), std::vector<std::string>{corpo});
    EXPECT_EQ(s.servizi.Verbale.Corpi("leggidataverbale"), std::vector<std::string>{corpo});
    // The first activity's columns, the current activity's budget, the instalments in order.
    EXPECT_EQ(Verbale(), QStringList({"DEMO-55-2018-001|2018|Z|9001|2024-03-20|ENTE DI PROVA|VIA LEGALE 1|00100|"
                                      "COMUNE DI PROVA UNO|ZZ0001|ZZ|CORSO UNO|D.D.|0123|2018-05-20|A1|2018-11-15|"
                                      "4000.5|A2|1000|S1|250.25|<NULL>|7500.5|5250.75"}));
    // Stops here if nothing was printed, since the lines below index the first page.
    ASSERT_EQ(report.pagine.size(), 1);
    EXPECT_TRUE(report.pagine[0].contains("Verbale n. 4321 del 20/03/2024"));
    EXPECT_TRUE(report.pagine[0].contains("4.000,50"));
    EXPECT_TRUE(report.pagine[0].contains("5.250,75"));
    // The instalment file archived whole, the menu busy then free again.
    QFile archivio(ctx().PercorsoInCartellaProgramma("Anticipi/qv_PraticaRataDEMO-55-2018-001.car"));
    ASSERT_TRUE(archivio.open(QIODevice::ReadOnly));
    // The file keeps the server's order, with the balance instalment first, although the stored
    // record lists A1, A2 and then S1.
    EXPECT_TRUE(archivio.readAll().startsWith("#DEMO-55-2018-001#,#S#,#1#,#10/01/2019#,#250.25#,#501#\r\n"));
    EXPECT_EQ(stati, (std::vector<bool>{true, false}));
    EXPECT_EQ(Righe("SELECT count(*) FROM PraticaRata WHERE NumPratica = ?", {pratica}), QStringList{"3"});
    EXPECT_TRUE(messaggi().RisposteEsaurite());

    // A second click only offers a copy: nothing is sent.
    messaggi().Rispondi(Risposta::Si);
    auditor::cmdStampaVerbale_Click(ctx(), servizi);
    EXPECT_EQ(messaggi().Ultimo().testo,
              "Il Verbale di Svincolo Saldo risulta già essere stato stampato, effettuarne una copia?");
    // Still the three requests of the first print: the copy comes from the stored row.
    EXPECT_EQ(Servizi().size(), 3U);
    EXPECT_EQ(report.pagine.size(), 2);
}

// Whatever fault the service of the record's date has, the print says it once after its two
// questions, freezes no record and prints nothing.
TEST_F(StampaVerbaleTest, OgniGuastoDelServizioDellaDataUnSoloMessaggio)
{
    using strumenti::Guasto;
    // The instalments' refresh before the date is a download of its own, done whatever follows: a
    // first attempt brings them, so that each case starts from the same data.
    s.servizi.ImpostaGuasto(strumenti::VerbaleRevisoreProva::PercorsoLeggiData, Guasto::Rifiuto);
    // Two answers for the two questions; the fault is met after them.
    Conferma();
    auditor::cmdStampaVerbale_Click(ctx(), servizi);
    // The cases below compare against this starting data, so going on without the three
    // instalments would make them meaningless.
    ASSERT_EQ(Righe("SELECT count(*) FROM PraticaRata WHERE NumPratica = ?", {pratica}), QStringList{"3"});

    // Each fault maps to the title and a piece of the text expected. An empty reply is not a
    // transmission error: it carries the print's own title and message.
    const supporto::AttesiPerGuasto attesi = {
        {Guasto::Rifiuto, {"Errore restituito dal Server", strumenti::GuastiProva::TestoRifiuto}},
        {Guasto::PaginaHtml,
         {"ERRORE", "(servizio: vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_LeggiDataVerbale.jsp)"}},
        {Guasto::Interruzione, {"Errore di trasmissione", "Connessione con il server interrotta"}},
        {Guasto::Silenzio, {"Errore di trasmissione", "Tempo di attesa scaduto (1 secondi)"}},
        {Guasto::Vuota, {"Stampa verbale di svincolo saldo", "non è possibile effettuare la stampa."}},
        {Guasto::Enorme,
         {"Errore di trasmissione", "supera la dimensione massima prevista per questo servizio"}},
    };
    // The lambda is one full attempt and runs again for each fault, so it queues its own answers.
    // The final 2 is the number of messages that precede the fault's own.
    supporto::ProvaOgniGuasto(
        s.servizi, strumenti::VerbaleRevisoreProva::PercorsoLeggiData, ctx(), messaggi(), db(),
        s.c->cartella.Percorso(), attesi,
        [&] {
            Conferma();
            auditor::cmdStampaVerbale_Click(ctx(), servizi);
        },
        2);
    EXPECT_TRUE(Verbale().isEmpty());
    EXPECT_TRUE(report.pagine.isEmpty());
}

TEST_F(StampaVerbaleTest, DataRifiutataNessunaRiga)
{
    // The server answers the write without recording it: the date read back is no date.
    s.servizi.Verbale.Imposta("scrividataverbale", Comportamento::Rifiutato);
    Conferma();
    auditor::cmdStampaVerbale_Click(ctx(), servizi);
    EXPECT_EQ(messaggi().Ultimo().testo,
              "Si è verificato un errore nello sarico dei dati non è possibile effettuare la stampa.\r\nSi consiglia "
              "di riprovare e, nel caso il problema non si risolvesse, di contattare l'assistenza tecnica riportando "
              "questo messaggio.");
    // The row is stored after the date has been read back, so a missing date leaves the table
    // empty.
    EXPECT_TRUE(Verbale().isEmpty());
    EXPECT_TRUE(report.pagine.isEmpty());
    // The menu is freed on failure too; otherwise it would stay blocked after the message.
    EXPECT_EQ(stati, (std::vector<bool>{true, false}));
}

TEST_F(StampaVerbaleTest, ErroreDelServerNessunaRiga)
{
    // Two kinds of failure: plain text counts as an error from the server, an HTML page gets its
    // own title. Both end the print before the date is read back.
    for (const char* risposta : {"Errore nella scrittura", "<html><body>Pagina</body></html>"}) {
        s.servizi.Verbale.ImpostaRisposta("scrividataverbale", risposta);
        Conferma();
        // Answers the error message, the third one of each round.
        messaggi().Rispondi(Risposta::Ok);
        auditor::cmdStampaVerbale_Click(ctx(), servizi);
        EXPECT_TRUE(Verbale().isEmpty());
        EXPECT_TRUE(s.servizi.Verbale.Corpi("leggidataverbale").empty());
    }
    // Messages 0 and 1 are the two questions of the first round, so 2 is its error; the last
    // message belongs to the second round.
    EXPECT_EQ(messaggi().Mostrati().at(2).titolo, "Errore restituito dal Server");
    EXPECT_EQ(messaggi().Ultimo().titolo, "ERRORE");
}

TEST_F(StampaVerbaleTest, UnaDecimaRataNonSiSalva)
{
    QStringList righe;
    // Ten instalments of the same type, one more than the nine the record has room for.
    for (int n = 1; n <= 10; ++n) {
        righe << QStringLiteral("#%1#,#A#,#%2#,#15/11/2018#,#1#,#501#").arg(pratica).arg(n);
    }
    s.servizi.Verbale.ImpostaRigheRate(righe);
    Conferma();
    // Two messages follow the questions: the reason for the refusal, then the general notice that
    // saving failed.
    messaggi().Rispondi(Risposta::Ok);
    messaggi().Rispondi(Risposta::Ok);
    auditor::cmdStampaVerbale_Click(ctx(), servizi);
    EXPECT_EQ(messaggi().Mostrati().at(2).testo, "9 - Il verbale contiene al massimo 9 rate: la pratica ne ha di più.");
    EXPECT_TRUE(messaggi().Ultimo().testo.startsWith("Si è verificato un errore nel salvataggio dei dati"));
    EXPECT_TRUE(Verbale().isEmpty());
}

TEST_F(StampaVerbaleTest, UnNoLasciaTutto)
{
    messaggi().Rispondi(Risposta::No);
    auditor::cmdStampaVerbale_Click(ctx(), servizi);
    // The question comes before any work: a No prevents even the refresh of the instalments and
    // the busy state.
    EXPECT_TRUE(Servizi().empty());
    EXPECT_TRUE(stati.empty());
}

// Runs with the DEBUG argument and a file number holding a slash, which has to be treated
// differently in a request and in a file name.
class StampaVerbaleDebugTest : public StampaVerbaleTest
{
protected:
    StampaVerbaleDebugTest() : StampaVerbaleTest({QStringLiteral("DEBUG")}, QStringLiteral("P/7")) {}
};

TEST_F(StampaVerbaleDebugTest, DataDiOggiSenzaRichiesteDellaData)
{
    Conferma();
    messaggi().Rispondi(Risposta::Ok);
    auditor::cmdStampaVerbale_Click(ctx(), servizi);
    // The refresh still asks the server; the date is today's.
    EXPECT_EQ(Servizi(), std::vector<std::string>{"ratepratica"});
    // The slash is percent-encoded in the body. This request carries no year, unlike those for the
    // date.
    EXPECT_EQ(s.servizi.Verbale.Corpi("ratepratica").at(0),
              "gruppo=Z&codice=9001&pratica=P%2F7&zelmo_id=1234567890123456789");
    // Compared with the context's clock in ISO form, the way the column stores it.
    EXPECT_EQ(Righe("SELECT DataStampa FROM VerbaleSvincoloSaldo"),
              QStringList{ctx().Adesso().date().toString(Qt::ISODate)});
    // In the file name the slash becomes a dash, because as a path separator it would point to
    // another folder.
    EXPECT_TRUE(QFile::exists(ctx().PercorsoInCartellaProgramma("Anticipi/qv_PraticaRataP-7.car")));
}

} // namespace
