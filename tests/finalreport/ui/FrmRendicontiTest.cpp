/*
 * Checks the hub window of the final report: what it shows for a project, which controls it hides,
 * and what its buttons do. The fixture prepares a project with no final-report row, and the tests
 * change the database or the context and then look at the hub's labels and the recorded messages.
 * Form_Activate reads the workflow state again, so a change made in SQL while the hub is open
 * appears only after that call or after a button that refreshes it. The windows the hub would open
 * are replaced by callbacks, which a test sets before building the hub.
 */
#include <optional>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "../PraticaRendiconto.h"
#include "finalreport/DatiRendiconti.h"
#include "finalreport/ui/FrmRendiconti.h"
#include "home/ui/Main.h"
#include "rules/StatoRendiconto.h"
#include "server/ui/PannelloAttesa.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

namespace {

using finalreport::FrmRendiconti;
using platform::Icona;

class HubTest : public prova::PraticaRendiconto
{
protected:
    // An empty flag makes the hub report an anomaly while it opens, so it is set here to keep the
    // other tests free of that message. Removing the final-report rows lets each test begin before
    // the first activation, which creates the project's row.
    HubTest()
    {
        c->DirettivaPresente = "S";
        Esegui("DELETE FROM Rendiconti");
    }
    // The hub's ways to other windows. One left empty makes the hub answer that the function is
    // not available yet, as the opening test expects.
    finalreport::ApritoriRendiconti apritori;
};

TEST_F(HubTest, AperturaMostraPraticaStatoEVociNascoste)
{
    // The province logo is looked up as a file named after the project's province. Without it
    // there would be no image to show.
    QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/province/ZZ.gif"), c.cartella.File("ZZ.gif"));
    FrmRendiconti hub(*c, apritori);
    hub.show();
    EXPECT_EQ(hub.windowTitle(), " Rendiconto Finale");
    EXPECT_EQ(hub.lblNumPrat->text(), "P1");
    EXPECT_EQ(hub.lblDenProg->text(), " CORSO UNO");
    // The action label joins the four codes with dots, so it is compared with the context and not
    // with a fixed text.
    EXPECT_EQ(hub.lblAzione->text(),
              c->CodAsse + "." + c->CodMisura + "." + c->CodAzione + "." + c->CodSubAzione);
    EXPECT_EQ(hub.lblGrOpe->text(), "Z");
    EXPECT_EQ(hub.lblOpe->text(), "9001");
    EXPECT_EQ(hub.Label10->text(), finalreport::TestoStatoRendiconto(rules::StatoPratica::NonCompilato));
    EXPECT_TRUE(hub.imgProv->isVisible());
    // The project's final-report row is made at the first activation, after the date was read.
    EXPECT_EQ(Valore("SELECT count(*) FROM Rendiconti WHERE NumPratica = 'P1'").toInt(), 1);
    // The row was created without a request date, so the date field stays hidden.
    EXPECT_FALSE(hub.maskDataRichiesta->isVisible());
    for (QWidget* nascosto : std::initializer_list<QWidget*>{hub.cmdSez2, hub.cmdSez5, hub.cmdRiepCosti,
                                                             hub.CmdAggiorna, hub.PanAttesa}) {
        EXPECT_FALSE(nascosto->isVisible()) << nascosto->objectName().toStdString();
    }
    EXPECT_TRUE(hub.cmdAutocertificato->isEnabled());
    EXPECT_TRUE(c.messaggi.Mostrati().empty());

    // The workflow text follows the database at every activation.
    Esegui("INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (10, 40)");
    hub.Form_Activate();
    EXPECT_EQ(hub.Label10->text(), finalreport::TestoStatoRendiconto(rules::CalcolaStatoRendiconto(*c)));
    // The check above would also pass if the computed state had not moved, so this one makes sure
    // that the text really changed.
    EXPECT_NE(hub.Label10->text(), finalreport::TestoStatoRendiconto(rules::StatoPratica::NonCompilato));

    // A window not built yet says so, and the hub refreshes after it.
    supporto::Clicca(hub, "cmdStampaInvia");
    supporto::ExpectMessaggio(
        c.messaggi,
        "La funzione \"Stampa Mod. R/1\" non è ancora disponibile in questa versione del "
        "programma.",
        "TORVEXIN", Icona::Informazione);
    QTest::keyClick(&hub, Qt::Key_F1);
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith(
        "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova nella cartella "));
}

TEST_F(HubTest, ImpaginazioneNormaleEIngrandita)
{
    for (const bool grandi : {false, true}) {
        // Holds the larger font for the second pass only. Being declared before the hub, it is
        // destroyed after it, so the font does not change back while the window still exists.
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        FrmRendiconti hub(*c, apritori);
        hub.show();
        support::VerificaImpaginazione(hub, QStringLiteral("rendiconto"));
        // The date field and the waiting panel are both hidden at opening. Showing them together
        // checks the hub at its fullest. The row to update exists because show has already
        // activated the window.
        Esegui("UPDATE Rendiconti SET DataRichiestaRevisore = '2023-03-15'");
        hub.PanAttesa->show();
        hub.Form_Activate();
        support::VerificaImpaginazione(hub, QStringLiteral("richiesta e attesa"));
        // Clears the date so that the enlarged pass also begins with the field hidden.
        Esegui("UPDATE Rendiconti SET DataRichiestaRevisore = NULL");
    }
}

// Each step of the final report's road shows its own text under the project's data, whole, at both
// font sizes: the project as it stands after each step, reached in turn.
TEST_F(HubTest, ImpaginazioneInOgniStatoDelRendiconto)
{
    // The steps build on one another and must keep this order: each statement is added to what the
    // earlier ones left, for example the 60 beside the 40. An empty statement stands for the
    // starting state.
    const struct
    {
        std::uint8_t stato;
        const char* passo;
    } passi[] = {
        {rules::StatoPratica::NonCompilato, ""},
        {rules::StatoPratica::Compilato, "INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (10, 40)"},
        {rules::StatoPratica::Riconosciuto, "INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (10, 60)"},
        {rules::StatoPratica::ConVerbale, "UPDATE Rendiconti SET NumVerbale = 7"},
        {rules::StatoPratica::Stampato, "UPDATE Corsi SET RendicontoTrasmesso = 1 WHERE NumPratica = 'P1'"},
        {rules::StatoPratica::Trasmesso, "INSERT INTO Rendiconti_Trasmessi (NumPratica, AnnGest) VALUES ('P1', '2018')"},
    };
    for (const bool grandi : {false, true}) {
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        // Undoes what the steps of the previous pass wrote, so that the enlarged pass starts again
        // from the first state. The hub shown below then creates the final-report row that the
        // NumVerbale step updates.
        Esegui("DELETE FROM SpeseIter");
        Esegui("DELETE FROM Rendiconti_Trasmessi");
        Esegui("DELETE FROM Rendiconti");
        Esegui("UPDATE Corsi SET RendicontoTrasmesso = 0");
        FrmRendiconti hub(*c, apritori);
        hub.show();
        for (const auto& passo : passi) {
            SCOPED_TRACE(QStringLiteral("stato %1%2").arg(passo.stato).arg(grandi ? " 150%" : "").toStdString());
            if (*passo.passo != 0) {
                Esegui(passo.passo);
            }
            hub.Form_Activate();
            // Stops at the first wrong state, since each later step depends on this one.
            ASSERT_EQ(rules::CalcolaStatoRendiconto(*c), passo.stato);
            EXPECT_EQ(hub.Label10->text(), finalreport::TestoStatoRendiconto(passo.stato));
            support::VerificaImpaginazione(hub, QStringLiteral("stato %1").arg(passo.stato));
        }
    }
}

// A name of 80 characters is shown whole and has no tooltip. At 81 it is cut to its first 42
// characters plus three dots, and the tooltip carries the full name.
TEST_F(HubTest, NomeOperatoreDi80E81Caratteri)
{
    c->DenominazioneOperatore = QString(80, 'A');
    {
        FrmRendiconti hub(*c, apritori);
        EXPECT_EQ(hub.lblDenOpe->text(), QString(80, 'A'));
        EXPECT_EQ(hub.lblDenOpe->toolTip(), "");
    }
    // 42 and 39 make 81, one over the limit, and the change of letter falls exactly at the cut, so
    // a cut one place off would show.
    c->DenominazioneOperatore = QString(42, 'B') + QString(39, 'C');
    FrmRendiconti hub(*c, apritori);
    EXPECT_EQ(hub.lblDenOpe->text(), QString(42, 'B') + "...");
    EXPECT_EQ(hub.lblDenOpe->toolTip(), c->DenominazioneOperatore);
}

TEST_F(HubTest, AnomaliaDelBandoEPoiPulsanteAbilitato)
{
    c->DirettivaPresente = "";
    FrmRendiconti hub(*c, apritori);
    supporto::ExpectMessaggio(
        c.messaggi,
        "Anomalia: flag «certificazione riconosciuto (S/N)» non valido. Contattare il servizio "
        "di assistenza K.M.V. riportando questo messaggio.",
        "TORVEXIN", Icona::Critico);
    // The anomaly is only reported: the reserved section stays reachable.
    EXPECT_TRUE(hub.cmdAutocertificato->isEnabled());
    c->Prov_Pratica = "";
    FrmRendiconti senzaLogo(*c, apritori);
    // A child of a window that is not shown is never visible, so without this call the check on
    // the logo would pass in any case.
    senzaLogo.show();
    EXPECT_FALSE(senzaLogo.imgProv->isVisible());
}

// Three options act separately on a highlighted menu entry: the colour turns red instead of blue,
// the font becomes bold, and the text is underlined. The cases try none, each one alone and all
// together.
TEST_F(HubTest, EvidenziazionePerOpzione)
{
    struct Caso
    {
        bool cambia;
        int aumenta;
        int sottolinea;
    };
    const Caso casi[] = {{false, 0, 0}, {true, 0, 0}, {false, 1, 0}, {false, 0, 1}, {true, 1, 1}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2 %3").arg(caso.cambia).arg(caso.aumenta).arg(caso.sottolinea).toStdString());
        c->OptCambia = caso.cambia;
        c->OptAumenta = caso.aumenta;
        c->OptSottolinea = caso.sottolinea;
        FrmRendiconti hub(*c, apritori);
        // The colours are noted before the highlight, because two labels are expected to keep
        // them: Label10 in every case, Label5 only when the colour option is off.
        const QColor primaDelTesto = hub.Label10->palette().color(QPalette::WindowText);
        const QColor primaDelTitolo = hub.Label5->palette().color(QPalette::WindowText);
        hub.EvidenziaVoceMenu("LblSez1");
        auto* voce = hub.findChild<QLabel*>("LblSez1");
        EXPECT_EQ(voce->palette().color(QPalette::WindowText),
                  caso.cambia ? QColor(255, 0, 0) : QColor(0, 0, 255));
        EXPECT_EQ(voce->font().bold(), caso.aumenta != 0);
        EXPECT_EQ(voce->font().underline(), caso.sottolinea != 0);
        // The labels outside the menu are restyled too, except the titles and the project's data.
        EXPECT_EQ(hub.Label5->palette().color(QPalette::WindowText),
                  caso.cambia ? QColor(0, 0, 255) : primaDelTitolo);
        EXPECT_EQ(hub.Label10->palette().color(QPalette::WindowText), primaDelTesto);
        // Taking the highlight away brings the entry back to blue without underline, whichever
        // options were on.
        hub.TogliEvidenziazione();
        EXPECT_EQ(voce->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_FALSE(voce->font().underline());
    }
}

// After the request window has stored the date, the hub shows it and a second request stops there.
TEST_F(HubTest, DataDellaRichiestaDopoLaFinestraDiRichiesta)
{
    c.cartella.ScriviIni("[BaseDati]\nDatabase=\nCartellaCopie=" + c.cartella.File("copie") + "\n");
    // This row takes the project to the compiled state, as in the table of steps above.
    Esegui("INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (10, 40)");
    Esegui("INSERT INTO PraticaRata (NumPratica, TipoRata, ProgrRata, ImportoRata, IdConvenzione) "
           "VALUES ('P1', 'A', 1, 100, 1)");
    int aperture = 0;
    // Plays the request window: it counts the openings and stores the date as the real one would,
    // so the hub has something new to read when the callback returns.
    apritori.RichiestaRevisore = [&] {
        ++aperture;
        Esegui("UPDATE Rendiconti SET DataRichiestaRevisore = '2023-03-15'");
    };
    FrmRendiconti hub(*c, apritori);
    hub.show();
    // Possible only after show, which creates the row this statement updates.
    Esegui("UPDATE Rendiconti SET TotaleAnticipiEuro = 0");
    supporto::Clicca(hub, "cmdRichiediRev");
    EXPECT_EQ(aperture, 1);
    EXPECT_TRUE(hub.maskDataRichiesta->isVisible());
    // The stored date 2023-03-15 is shown day first, without a call to Form_Activate from the
    // test: the hub refreshes by itself after the request.
    EXPECT_EQ(hub.maskDataRichiesta->text(), "15/03/2023");
    supporto::Clicca(hub, "cmdRichiediRev");
    EXPECT_EQ(aperture, 1);
    EXPECT_TRUE(
        c.messaggi.Ultimo().testo.startsWith("Per la pratica P1 la Richiesta del Revisore è già stata"));
}

TEST_F(HubTest, SezioneRiservataChiudeIlRendiconto)
{
    // Plays the password prompt. Leaving the password empty is how a cancelled prompt is told to
    // the hub.
    apritori.frmPWDrevisore = [this] { c->PasswordRevisore.clear(); };
    FrmRendiconti hub(*c, apritori);
    hub.show();
    // "Annulla" in the prompt: nothing asked, the hub stays.
    QTest::mouseClick(hub.cmdAutocertificato, Qt::LeftButton);
    EXPECT_TRUE(hub.isVisible());
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    // A typed password and a dead server: the request's error, and the hub goes.
    c.cartella.ScriviIni("[CONNESSIONE]\nPWDREVISORE=http://127.0.0.1:1/pwd.jsp\nAttesaServizi=1\n");
    // Any password that is not empty takes the hub past the prompt and on to the request. It is
    // set before the second hub is built.
    apritori.frmPWDrevisore = [this] { c->PasswordRevisore = "qualcosa"; };
    FrmRendiconti secondo(*c, apritori);
    secondo.show();
    QTest::mouseClick(secondo.cmdAutocertificato, Qt::LeftButton);
    EXPECT_FALSE(secondo.isVisible());
    // Told once.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Errore di trasmissione");
}

// The hidden reload: refused after the definitive print, and asked before anything else.
TEST_F(HubTest, AggiornamentoPraticaNascosto)
{
    // The flag is looked at when the button is clicked, not when the hub is built, so the same
    // window can be tried with both values.
    c->RendicontoTrasmesso = true;
    FrmRendiconti hub(*c, apritori);
    hub.CmdAggiorna_Click();
    supporto::ExpectMessaggio(c.messaggi, "Pratica già trasmessa. Impossibile effettuare l'aggiornamento.",
                              "Aggiornamento Pratica", Icona::Critico);
    c->RendicontoTrasmesso = false;
    c.messaggi.Rispondi(platform::Risposta::No);
    hub.CmdAggiorna_Click();
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "ATTENZIONE");
    EXPECT_TRUE(c.messaggi.Ultimo().testo.endsWith("fine corso.\r\nContinuare?"));
    // Answering No stops the reload before the context is marked for the password window, so the
    // caller's name must not have been set.
    EXPECT_NE(c->ChiamantePwd, "FrmRendiconti_Aggiornamento");
}

} // namespace
