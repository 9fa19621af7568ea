/*
 * Checks the window that asks for an auditor to be appointed: it downloads the server's date,
 * sends the request with that date or a later one, and records in Rendiconti the date the server
 * then holds. The test server s.servizi.Verbale is set up by each test with dates, raw replies or
 * faults, and keeps the bodies it received. ScaricaData has to come before Invia, because nothing
 * is sent without a downloaded date. Both queue the answer to their question and then call the
 * window's handler directly, so an answer that is not asked for would be left over for the next
 * question.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "../PraticaVerbale.h"
#include "auditor/ui/RichiestaRevisore.h"
#include "support/ControlloImpaginazione.h"
#include "support/GuastiDiProva.h"

namespace {

using platform::Risposta;
using strumenti::Comportamento;

// The complete wording, compared as it stands for a malformed date and used again in the table of
// faults, where transmission errors put two line breaks before it.
const QString ScaricoFallito = "Si è verificato un errore in fase di scarico dei dati.\r\nE' possibile ritentare "
                               "l'operazione.\r\nSe il problema persiste contattare l'assistenza riportando questo "
                               "messaggio.";

class RichiestaRevisoreTest : public prova::PraticaVerbale
{
protected:
    // Gives the tests a common server date, which is also the earliest date the window accepts.
    RichiestaRevisoreTest() { s.servizi.Verbale.ImpostaDataServer("15/03/2024"); }
    // The window has no parent, so the returned pointer is its owner; it closes when the test
    // drops it.
    std::unique_ptr<auditor::RichiestaRevisore> Finestra()
    {
        auto finestra = std::make_unique<auditor::RichiestaRevisore>(ctx(), nullptr, &s.pagina);
        finestra->show();
        return finestra;
    }
    void ScaricaData(auditor::RichiestaRevisore& finestra)
    {
        // Queued first, because the handler asks its question and waits for the answer before it
        // returns.
        messaggi().Rispondi(Risposta::Si);
        finestra.CmdDataSistema_Click();
    }
    // Sends the date typed: the connection prompt accepted.
    void Invia(auditor::RichiestaRevisore& finestra, const QString& data)
    {
        // Replaces whatever the download put in the box; the lower limit stays the downloaded
        // date.
        finestra.maskDataRichiesta->setText(data);
        messaggi().Rispondi(Risposta::Ok);
        finestra.cmdSend_Click();
    }
    // One entry for each row of the table, "<NULL>" where no date has been recorded.
    QStringList DataRegistrata() { return Righe("SELECT DataRichiestaRevisore FROM Rendiconti"); }
};

TEST_F(RichiestaRevisoreTest, RichiestaInviataERegistrata)
{
    // A second row with the same project number but another year, 2017, to show that the date is
    // recorded by number and not by year.
    Esegui("INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica) VALUES ('Z', 9001, '2017', ?)",
           {pratica});
    auto finestra = Finestra();
    EXPECT_EQ(finestra->lblDirettiva->text(), "55");
    EXPECT_TRUE(finestra->lblPecPPUeCantieri->isHidden());
    supporto::VerificaImpaginazione(*finestra, QStringLiteral("aperta"));
    ScaricaData(*finestra);
    EXPECT_EQ(finestra->maskDataRichiesta->text(), "15/03/2024");
    // One day before the server's date is refused, the same day is not.
    finestra->maskDataRichiesta->setText("14/03/2024");
    // Called without queuing an answer: the date is refused before the connection prompt is
    // reached.
    finestra->cmdSend_Click();
    EXPECT_EQ(messaggi().Ultimo().testo, "Non è possibile indicare una data anteriore al 15/03/2024");
    EXPECT_EQ(messaggi().Ultimo().titolo, "Controllo sulla data immessa");
    Invia(*finestra, "15/03/2024");
    EXPECT_EQ(messaggi().Ultimo().testo, "La richiesta del revisore è stata inviata ed acquisita correttamente.");
    // The typed 15/03/2024 travels as 15-mar-2024. The list holds a single body, so the refused
    // attempt with 14/03/2024 never reached the server.
    EXPECT_EQ(s.servizi.Verbale.Corpi("richiestarevisore"),
              std::vector<std::string>{"gruppo=Z&codice=9001&v_anno=2018&v_pratica=DEMO-55-2018-001&data=15-mar-2024"
                                       "&zelmo_id=1234567890123456789"});
    EXPECT_EQ(s.servizi.Verbale.Corpi("datasistema").at(0),
              "gruppo=Z&codice=9001&annoGestione=2018&v_pratica1=DEMO-55-2018-001");
    // Every final-report row of the project number gets the date.
    EXPECT_EQ(DataRegistrata(), QStringList({"2024-03-15", "2024-03-15"}));
    EXPECT_FALSE(finestra->maskDataRichiesta->isEnabled());
    finestra->cmdSend_Click();
    EXPECT_EQ(messaggi().Ultimo().titolo, "Riciesta già inviata.");
    // Shows that both questions were really asked, as each used up the answer queued for it.
    EXPECT_TRUE(messaggi().RisposteEsaurite());
}

// A typed date is not enough: the window wants a successful download first, even when the date
// itself would be acceptable.
TEST_F(RichiestaRevisoreTest, SenzaScaricoDellaDataNonSiInvia)
{
    auto finestra = Finestra();
    finestra->maskDataRichiesta->setText("20/03/2024");
    finestra->cmdSend_Click();
    EXPECT_EQ(messaggi().Ultimo().testo, "Occorre scaricare la data di sistema utilizzando il tasto 'Data Sistema' e "
                                         "quindi modificarla se necessario.");
    EXPECT_EQ(messaggi().Ultimo().titolo, "Nessuna data immessa.");
    // Nor after a download that found no adhesion act.
    s.servizi.Verbale.ImpostaAttoAdesione(false);
    ScaricaData(*finestra);
    EXPECT_EQ(messaggi().Ultimo().testo, "Per la pratica DEMO-55-2018-001 non risulta essere stato trasmesso l'atto "
                                         "di adesione.\r\nNon è quindi possibile inviare la richiesta del revisore.");
    // The failed download leaves the typed date in place, so the refusal below comes from the
    // missing download and not from an empty box.
    EXPECT_EQ(finestra->maskDataRichiesta->text(), "20/03/2024");
    finestra->cmdSend_Click();
    EXPECT_EQ(messaggi().Ultimo().titolo, "Nessuna data immessa.");
    EXPECT_TRUE(s.servizi.Verbale.Corpi("richiestarevisore").empty());
    EXPECT_EQ(DataRegistrata(), QStringList{"<NULL>"});
}

// The download alone is enough here: it finds the request dated 18/03/2024, records that date
// locally and locks the box, with nothing sent.
TEST_F(RichiestaRevisoreTest, RichiestaGiaPresenteSulServer)
{
    s.servizi.Verbale.ImpostaRichiestaCentrale("18/03/2024");
    auto finestra = Finestra();
    ScaricaData(*finestra);
    EXPECT_EQ(messaggi().Ultimo().testo,
              "La richiesta del Revisore risulta già effettuata. La data trasmessa risulta essere\r\n18/03/2024\r\nNon è "
              "necessario nè consentito ritrasmettere.\r\nNel caso in cui la data non fosse quella prevista occorre "
              "contattare direttamente il funzionario competente.");
    EXPECT_EQ(DataRegistrata(), QStringList{"2024-03-18"});
    EXPECT_FALSE(finestra->maskDataRichiesta->isEnabled());
    finestra->cmdSend_Click();
    EXPECT_EQ(messaggi().Ultimo().titolo, "Riciesta già inviata.");
}

TEST_F(RichiestaRevisoreTest, DataCentraleDiversaRegistrata)
{
    s.servizi.Verbale.ImpostaDataRegistrata("22/03/2024");
    auto finestra = Finestra();
    ScaricaData(*finestra);
    Invia(*finestra, "20/03/2024");
    // Messages 0 and 1 are the download's question and the connection prompt, so the warning about
    // the dates is number 2. The server's 22/03/2024 then replaces the 20/03/2024 that was sent,
    // in the box and in the table.
    EXPECT_EQ(messaggi().Mostrati().at(2).testo, "La data presente sul database centrale \r\n22/03/2024\r\nè diversa da "
                                                 "quella inviata\r\n20/03/2024\r\nLa data locale verrà sostituita.");
    EXPECT_EQ(finestra->maskDataRichiesta->text(), "22/03/2024");
    EXPECT_EQ(DataRegistrata(), QStringList{"2024-03-22"});
}

TEST_F(RichiestaRevisoreTest, FallimentiNonRegistranoNulla)
{
    auto finestra = Finestra();
    // An error text, an HTML page and a reply with no usable data all end under the same title.
    for (const char* risposta : {"errore: servizio sospeso", "<HTML>pagina</HTML>", "nessun dato"}) {
        s.servizi.Verbale.ImpostaRisposta("datasistema", risposta);
        ScaricaData(*finestra);
        EXPECT_EQ(messaggi().Ultimo().titolo, "Richiesta non effettuabile") << risposta;
    }
    // Refers to the last reply of the loop, the one without data.
    EXPECT_TRUE(messaggi().Ultimo().testo.contains("E' possibile uscire e ritentare l'operazione."));
    // The HTML page received in the loop must not be left behind as a file in the program folder.
    EXPECT_FALSE(QFile::exists(ctx().PercorsoInCartellaProgramma("ErrServer.html")));

    // A server date that is not "dd/mm/yyyy" is a failed download.
    s.servizi.Verbale.ImpostaRisposta("datasistema", "#P#,##,#2024-03-15#,#S#");
    ScaricaData(*finestra);
    EXPECT_EQ(messaggi().Ultimo().testo, ScaricoFallito);

    // A request the server answers without recording it: not acquired, nothing recorded.
    s.servizi.Verbale.ImpostaRisposta("datasistema", "#P#,##,#15/03/2024#,#S#");
    // A valid download is needed again, otherwise the sending tests below would stop at the
    // missing date.
    ScaricaData(*finestra);
    s.servizi.Verbale.Imposta("richiestarevisore", Comportamento::Rifiutato);
    Invia(*finestra, "15/03/2024");
    EXPECT_EQ(messaggi().Ultimo().testo,
              "Si è verificato un errore in fase di invio dei dati. La richiesta del revisore non è stata "
              "acquisita.\r\nE' possibile rieffettuare l'operazione. Se il problema persiste contattare l'assistenza "
              "riportando questo messaggio.");
    // The request refused by the server: not sent, and told once, after the connection prompt.
    s.servizi.Verbale.Imposta("richiestarevisore", Comportamento::ParolaErrore);
    const std::size_t prima = messaggi().Mostrati().size();
    Invia(*finestra, "15/03/2024");
    // Exactly two more messages: the connection prompt at index prima and one error after it.
    ASSERT_EQ(messaggi().Mostrati().size(), prima + 2);
    EXPECT_EQ(messaggi().Mostrati().at(prima).titolo, "Trasmissione dati");
    EXPECT_TRUE(messaggi().Ultimo().testo.contains("La richiesta del revisore non è stata inviata."));
    EXPECT_EQ(DataRegistrata(), QStringList{"<NULL>"});
    // Box and button stay active so that the user can try again.
    EXPECT_TRUE(finestra->maskDataRichiesta->isEnabled());
    EXPECT_TRUE(finestra->cmdSend->isEnabled());
}

// Whatever fault the date or the request service has, the window says it once, in its own words,
// after its question, and records nothing.
TEST_F(RichiestaRevisoreTest, OgniGuastoDeiServiziUnSoloMessaggioENienteRegistrato)
{
    using strumenti::Guasto;
    const QString scarico = "Si è verificato un errore in fase di scarico dei dati.";
    const QString nonInviata = "La richiesta del revisore non è stata inviata.";
    const QString limite = "supera la dimensione massima prevista per questo servizio";
    auto finestra = Finestra();
    // Each fault is paired with the title and the text expected from the window. Broken, silent
    // and oversized replies count as transmission errors, while replies that arrive but cannot be
    // used keep the window's own title.
    supporto::ProvaOgniGuasto(
        s.servizi, strumenti::VerbaleRevisoreProva::PercorsoDataSistema, ctx(), messaggi(), db(),
        s.c->cartella.Percorso(),
        {{Guasto::Rifiuto, {"Richiesta non effettuabile", ScaricoFallito}},
         {Guasto::PaginaHtml, {"Richiesta non effettuabile", ScaricoFallito}},
         {Guasto::Interruzione, {"Errore di trasmissione", "\r\n\r\n" + ScaricoFallito}},
         {Guasto::Silenzio, {"Errore di trasmissione", "\r\n\r\n" + ScaricoFallito}},
         {Guasto::Vuota, {"Richiesta non effettuabile", "E' possibile uscire e ritentare"}},
         {Guasto::Enorme, {"Errore di trasmissione", limite}}},
        [&] {
            ScaricaData(*finestra);
            // The box may still hold the mask's separators, so slashes and blanks are taken away
            // first: "  /  /    " counts as empty.
            EXPECT_TRUE(finestra->maskDataRichiesta->text().remove(QLatin1Char('/')).trimmed().isEmpty());
        },
        1);

    // The request's faults can be tried only after a good download, so the test stops if the date
    // service has not recovered from the faults above.
    ScaricaData(*finestra);
    ASSERT_EQ(finestra->maskDataRichiesta->text(), "15/03/2024");
    supporto::ProvaOgniGuasto(
        s.servizi, strumenti::VerbaleRevisoreProva::PercorsoRichiesta, ctx(), messaggi(), db(),
        s.c->cartella.Percorso(),
        {{Guasto::Rifiuto, {"TORVEXIN", nonInviata}},
         {Guasto::PaginaHtml, {"TORVEXIN", nonInviata}},
         {Guasto::Interruzione, {"Errore di trasmissione", nonInviata}},
         {Guasto::Silenzio, {"Errore di trasmissione", nonInviata}},
         // An empty acknowledgement passes, but the server then shows no request: not acquired.
         {Guasto::Vuota, {"TORVEXIN", "La richiesta del revisore non è stata acquisita."}},
         {Guasto::Enorme, {"Errore di trasmissione", nonInviata}}},
        [&] {
            Invia(*finestra, "15/03/2024");
            // A locked box would mean that the window took the failed request as sent.
            EXPECT_TRUE(finestra->maskDataRichiesta->isEnabled());
        },
        1);
    EXPECT_EQ(DataRegistrata(), QStringList{"<NULL>"});
}

TEST_F(RichiestaRevisoreTest, PromemoriaPerIBandi22)
{
    // Directive and year are set before the window is built; with directive 55 in the first test
    // the same reminder stays hidden.
    ctx().CodDiret = "22";
    ctx().AnnGest = "2019";
    auto finestra = Finestra();
    EXPECT_FALSE(finestra->lblPecPPUeCantieri->isHidden());
    EXPECT_TRUE(finestra->lblPecPPUeCantieri->text().startsWith("SI RICORDA che: "));
    supporto::VerificaImpaginazione(*finestra, QStringLiteral("promemoria"));
}

} // namespace
