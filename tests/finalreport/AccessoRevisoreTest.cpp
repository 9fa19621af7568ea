#include "finalreport/AccessoRevisore.h"

#include <QDir>
#include <QFile>

#include "PraticaRendiconto.h"
#include "ServiziRegioneProva.h"
#include "support/ContenutoDatabase.h"
#include "support/FinestreDiProva.h"
#include "support/GuastiDiProva.h"

namespace {

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;
using Risp = strumenti::PasswordRevisoreProva::Risposta;

// The project of the final report with the stand-in of the region's services named in the settings
// file, and the dated copies going to a folder of the program folder.
class AccessoRevisoreTest : public prova::PraticaRendiconto
{
protected:
    explicit AccessoRevisoreTest(const QStringList& argomenti = {}) : PraticaRendiconto(argomenti)
    {
        servizi.Avvia();
        // The long wait is the default for every test here, so that a timeout shows up only where
        // a test asks for a shorter one.
        c.cartella.ScriviIni(QStringLiteral("[BaseDati]\nDatabase=\nCartellaCopie=") +
                             QDir::toNativeSeparators(Copie()) + QStringLiteral("\n[CONNESSIONE]\n") +
                             servizi.SezioneConnessione() + supporto::RigaAttesaServizi(supporto::AttesaLunga));
    }

    QString Copie() const { return c.cartella.File(QStringLiteral("copie")); }
    // QDir gives an empty list for a folder that does not exist, so an empty result also holds
    // before the first copy creates the folder.
    QStringList CopieFatte() const { return QDir(Copie()).entryList(QDir::Files); }

    // Runs the access with a prompt that types the text; tells what happened.
    struct Esito
    {
        bool chiesta = false;
        bool chiusa = false;
        bool aperta = false;
    };
    // The callbacks hold references to the local result and to the typed text, so they may run
    // only while AccediSezioneRiservata is running. The flags start as false: a callback that is
    // not called reads as a step that did not happen.
    Esito Accedi(const QString& digitata)
    {
        Esito esito;
        finalreport::ApritoriAccesso apritori;
        apritori.ChiediPassword = [&] {
            esito.chiesta = true;
            // The prompt returns nothing. It hands over the typed text through the context, which
            // is why the tests check that this field is empty again afterwards.
            c->PasswordRevisore = digitata;
        };
        apritori.ChiudiHub = [&] { esito.chiusa = true; };
        apritori.ApriRiconosciuto = [&] { esito.aperta = true; };
        finalreport::AccediSezioneRiservata(*c, apritori);
        return esito;
    }

    strumenti::ServiziRegioneProva servizi{ORVALDA_CARTELLA_DEMO};
};

// Calls the download directly, without prompt or comparison, to fix how each answer of the service
// maps to success, password and error title.
TEST_F(AccessoRevisoreTest, RisposteDelServizioDellaPassword)
{
    struct Caso
    {
        const char* nome;
        Risp risposta;
        bool riuscita;
        QString password;
        QString titolo; // of the failure message, empty when none
    };
    // An answer with the hash sign alone is a success with an empty password, while an empty
    // answer is a failure. The password is empty in both, so a caller has to look at riuscita to
    // tell them apart.
    const Caso casi[] = {
        {"password", Risp::Password, true,
         QString::fromLatin1(strumenti::PasswordRevisoreProva::PasswordDemo), ""},
        {"cancelletto solo", Risp::SoloCancelletto, true, "", ""},
        // Nothing at all came: no password, a failure.
        {"risposta vuota", Risp::Vuota, false, "", "Errore restituito dal Server"},
        {"ERRORE", Risp::ParolaErrore, false, "", "Errore restituito dal Server"},
        {"pagina HTML", Risp::PaginaHtml, false, "", "ERRORE"},
        {"server lento", Risp::Lenta, false, "", "Errore di trasmissione"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Only the slow answer gets the short wait, so it reaches the timeout quickly. The other
        // cases keep the long one, or a timeout could hide the outcome they are meant to show.
        const supporto::AttesaServiziImpostata attesa(
            *c, caso.risposta == Risp::Lenta ? supporto::AttesaBreve : supporto::AttesaLunga);
        // The checks below look at the first message and at an empty list, so messages of the
        // previous case would spoil both.
        c.messaggi.Azzera();
        servizi.PasswordRevisore.Imposta(caso.risposta);
        const finalreport::PasswordScaricata scaricata = finalreport::ScaricaPasswordRevisore(*c);
        EXPECT_EQ(scaricata.riuscita, caso.riuscita);
        EXPECT_EQ(scaricata.password, caso.password);
        if (caso.titolo.isEmpty()) {
            EXPECT_TRUE(c.messaggi.Mostrati().empty());
        } else {
            // Taking the front of an empty list is undefined, so this check must stop the test
            // first. It ends the whole function, and the cases after it do not run.
            ASSERT_FALSE(c.messaggi.Mostrati().empty());
            EXPECT_EQ(c.messaggi.Mostrati().front().titolo, caso.titolo);
            EXPECT_EQ(c.messaggi.Mostrati().front().icona, Icona::Critico);
        }
    }
    // The first recorded request stands for them all: group and operator code travel as form
    // fields in the body.
    EXPECT_EQ(servizi.PasswordRevisore.Corpi().front(), "gruppo=Z&codice=9001");
    // The HTML page is kept for the user, and the messages name the password service's server.
    EXPECT_TRUE(QFile::exists(c.cartella.File("ErrServer.html")));
    EXPECT_EQ(c->NomeServer, servizi.Origine());
    // The context keeps server and service apart, and the service is stored without the first
    // character of its path.
    EXPECT_EQ(c->NomeServizio, QString::fromLatin1(strumenti::PasswordRevisoreProva::Percorso).mid(1));
}

// Whatever fault the password service has, the access tells it once, in its own words (never
// "Password non corretta": no password came), opens nothing and leaves no trace.
TEST_F(AccessoRevisoreTest, OgniGuastoDelServizioUnSoloMessaggioENessunAccesso)
{
    using strumenti::Guasto;
    // Each fault is paired with a title and a text. The text for the silent server includes the
    // seconds waited, so it holds only with a wait of one second.
    const supporto::AttesiPerGuasto attesi = {
        {Guasto::Rifiuto, {"Errore restituito dal Server", strumenti::GuastiProva::TestoRifiuto}},
        {Guasto::PaginaHtml, {"ERRORE", "Si è verificato un errore sul server "}},
        {Guasto::Interruzione, {"Errore di trasmissione", "Connessione con il server interrotta"}},
        {Guasto::Silenzio, {"Errore di trasmissione", "Tempo di attesa scaduto (1 secondi)"}},
        {Guasto::Vuota, {"Errore restituito dal Server", "Il server non ha restituito alcun dato."}},
        {Guasto::Enorme,
         {"Errore di trasmissione", "supera la dimensione massima prevista per questo servizio"}},
    };
    supporto::ProvaOgniGuasto(servizi, strumenti::PasswordRevisoreProva::Percorso, *c, c.messaggi, db(),
                              c.cartella.Percorso(), attesi, [this] {
                                  // The text must not be empty: with nothing typed the access
                                  // sends no request, and the fault would never be met.
                                  const Esito esito = Accedi("qualcosa");
                                  // The hub closes as soon as something was typed, even if the
                                  // request then fails.
                                  EXPECT_TRUE(esito.chiusa);
                                  EXPECT_FALSE(esito.aperta);
                                  EXPECT_TRUE(c->PasswordRevisore.isEmpty());
                              });
}

TEST_F(AccessoRevisoreTest, ServerSpentoOOperatoreSconosciuto)
{
    c->Operatore = "9002";
    EXPECT_FALSE(finalreport::ScaricaPasswordRevisore(*c).riuscita);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Errore restituito dal Server");
    // The known operator is put back so that the next failure can come only from the stopped
    // server. The title tells the two apart: a refusal by the server against a transmission error.
    c->Operatore = "9001";
    c.messaggi.Azzera();
    servizi.Ferma();
    EXPECT_FALSE(finalreport::ScaricaPasswordRevisore(*c).riuscita);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Errore di trasmissione");
}

TEST_F(AccessoRevisoreTest, IndirizzoPredefinitoSulServerDeiServizi)
{
    // With only the base path given, the fixed folder and page name are appended to it. The base
    // already ends with a slash, and the result has no double one.
    c.cartella.ScriviIni(
        "[CONNESSIONE]\nBasePathServizi=https://servizi.esempio.invalid/vev/rorovaruz-ar/\n");
    EXPECT_EQ(finalreport::IndirizzoPasswordRevisore(*c),
              "https://servizi.esempio.invalid/vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_PWDREVISORE.jsp");
    // A complete address under PWDREVISORE is used as it stands, with nothing appended.
    c.cartella.ScriviIni("[CONNESSIONE]\nPWDREVISORE=https://altro.esempio.invalid/pwd.jsp\n");
    EXPECT_EQ(finalreport::IndirizzoPasswordRevisore(*c), "https://altro.esempio.invalid/pwd.jsp");
}

TEST_F(AccessoRevisoreTest, AccessoSoloConLaPasswordGiusta)
{
    const QString giusta = QString::fromLatin1(strumenti::PasswordRevisoreProva::PasswordDemo);
    struct Caso
    {
        const char* nome;
        QString digitata;
        Risp risposta;
        bool chiusa;
        bool aperta;
        QString messaggio; // the last message, empty when none
    };
    // The comparison is exact: a trailing space is not trimmed and case counts. The lower-case row
    // works only while the demo password contains at least one capital letter.
    const Caso casi[] = {
        {"annulla o nulla digitato", "", Risp::Password, false, false, ""},
        {"password giusta", giusta, Risp::Password, true, true, ""},
        {"con uno spazio in fondo", giusta + " ", Risp::Password, true, false, "Password non corretta"},
        {"maiuscole diverse", giusta.toLower(), Risp::Password, true, false, "Password non corretta"},
        {"password del server vuota", "qualcosa", Risp::SoloCancelletto, true, false,
         "Password non corretta"},
        {"risposta vuota", "qualcosa", Risp::Vuota, true, false, "ERRORE"},
        {"richiesta fallita", "qualcosa", Risp::ParolaErrore, true, false, "ERRORE"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        c.messaggi.Azzera();
        servizi.PasswordRevisore.Imposta(caso.risposta);
        const std::size_t richieste = servizi.PasswordRevisore.Corpi().size();
        const Esito esito = Accedi(caso.digitata);
        EXPECT_TRUE(esito.chiesta);
        // An empty text counts as cancelling: no request goes out, and the hub stays open without
        // a message.
        EXPECT_EQ(servizi.PasswordRevisore.Corpi().size(), richieste + (caso.digitata.isEmpty() ? 0 : 1));
        EXPECT_EQ(esito.chiusa, caso.chiusa);
        EXPECT_EQ(esito.aperta, caso.aperta);
        // In the table "ERRORE" is a mark, not a message text. It selects the branch that expects
        // the download's error alone, without a second message about a wrong password.
        if (caso.messaggio.isEmpty()) {
            EXPECT_TRUE(c.messaggi.Mostrati().empty());
        } else if (caso.messaggio == "ERRORE") {
            // Only the request's own error.
            ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
            EXPECT_EQ(c.messaggi.Ultimo().titolo, "Errore restituito dal Server");
        } else {
            supporto::ExpectMessaggio(c.messaggi, caso.messaggio, "TORVEXIN", Icona::Nessuna);
        }
        // The typed text is wiped after every outcome, the successful one included.
        EXPECT_TRUE(c->PasswordRevisore.isEmpty());
    }
}

// TEST_F builds the fixture without arguments, so a start option needs a derived class that passes
// it on.
class AccessoRevisoreDebug : public AccessoRevisoreTest
{
protected:
    AccessoRevisoreDebug() : AccessoRevisoreTest({"DEBUG"}) {}
};

// Debug mode asks the password as every other run does.
TEST_F(AccessoRevisoreDebug, AncheInModalitaDebugSiChiedeLaPassword)
{
    const Esito esito = Accedi("sbagliata");
    EXPECT_TRUE(esito.chiesta);
    EXPECT_FALSE(esito.aperta);
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Password non corretta");
}

TEST_F(AccessoRevisoreTest, RichiestaRevisoreIlPrimoControlloCheValeDecide)
{
    const QString stampato =
        QStringLiteral("Per la pratica P1 è già avvenuta la Stampa del modello R1 in originale.\r\n"
                       "Non è possibile nè necessario effettuare questa trasmissione.");
    const QString inviata = QStringLiteral("Per la pratica P1 la Richiesta del Revisore è già stata "
                                           "inviata,\r\n non è possibile effettuare nuove "
                                           "trasmissioni.\r\nEventuali variazioni dovranno essere comunicate "
                                           "direttamente al funzionario competente.");
    const QString consuntivo =
        QStringLiteral("Richiesta non permessa: Prima di richiedere un revisore è necessario compilare "
                       "completamente la sezione relativa ai dati di consuntivo.");
    struct Caso
    {
        const char* nome;
        std::function<void()> prepara;
        bool richiestaInviata;
        QString messaggio;
        QString titolo;
        Icona icona;
    };
    // The cases run in order on one project and build on each other. The second takes back the
    // flag set by the first, and the row inserted by the fourth satisfies the check on section 1,
    // so that section 4 becomes the first thing missing.
    const Caso casi[] = {
        {"stampato e già inviata: vince la stampa", [this] { c->RendicontoTrasmesso = true; }, true, stampato,
         "TORVEXIN", Icona::Nessuna},
        {"già inviata e sezione 1 mancante", [this] { c->RendicontoTrasmesso = false; }, true, inviata,
         "TORVEXIN", Icona::Nessuna},
        {"sezione 1 mancante", [] {}, false, consuntivo, "TORVEXIN - Richiesta Revisore.",
         Icona::Informazione},
        {"sezione 4 mancante",
         [this] { Esegui("INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (10, 40)"); }, false,
         "Attenzione: non è stata compilata la sezione 4.", "TORVEXIN", Icona::Nessuna},
    };
    // Shared by all the refused cases and checked once after the loop, so a window opened by any
    // of them is noticed.
    bool aperta = false;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        c.messaggi.Azzera();
        caso.prepara();
        finalreport::RichiediRevisore(*c, caso.richiestaInviata, [&] { aperta = true; });
        // Exactly one message: the first check that applies ends the request, and the later ones
        // stay silent.
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
        supporto::ExpectMessaggio(c.messaggi, caso.messaggio, caso.titolo, caso.icona);
    }
    EXPECT_FALSE(aperta);
    EXPECT_TRUE(CopieFatte().isEmpty());

    // No instalment: the question; No makes no copy and opens nothing.
    Esegui("UPDATE Rendiconti SET TotaleAnticipiEuro = 0");
    c.messaggi.Azzera();
    c.messaggi.Rispondi(Risposta::No);
    finalreport::RichiediRevisore(*c, false, [&] { aperta = true; });
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Verifica presenza rata di anticipo");
    EXPECT_EQ(c.messaggi.Ultimo().pulsanti, Pulsanti::SiNo);
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Nessuna);
    EXPECT_TRUE(c.messaggi.Ultimo().testo.endsWith("Procedere comunque?"));
    EXPECT_FALSE(aperta);
    EXPECT_TRUE(CopieFatte().isEmpty());

    // Yes: the dated copy "RR", then the request window.
    c.messaggi.Rispondi(Risposta::Si);
    finalreport::RichiediRevisore(*c, false, [&] { aperta = true; });
    EXPECT_TRUE(aperta);
    ASSERT_EQ(CopieFatte().size(), 1);
    // Only the start of the name is compared, because the rest changes with the date.
    EXPECT_TRUE(CopieFatte().front().startsWith("TORVEXIN-RR-P1-"));

    // With an instalment no question is asked.
    aperta = false;
    c.messaggi.Azzera();
    // The total in Rendiconti is still zero, so it is this instalment row that silences the
    // question.
    Esegui("INSERT INTO PraticaRata (NumPratica, TipoRata, ProgrRata, ImportoRata, IdConvenzione) "
           "VALUES ('P1', 'A', 1, 100, 1)");
    finalreport::RichiediRevisore(*c, false, [&] { aperta = true; });
    EXPECT_TRUE(aperta);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

class RichiestaFunzionario : public AccessoRevisoreTest
{
protected:
    RichiestaFunzionario() : AccessoRevisoreTest({"FUNZIONARIO"}) {}
};

TEST_F(RichiestaFunzionario, LaModalitaFunzionarioRifiutaSubito)
{
    // Report printed and request already sent would each give their own refusal. The mode's
    // message appears instead, so the mode is checked before both.
    c->RendicontoTrasmesso = true;
    bool aperta = false;
    finalreport::RichiediRevisore(*c, true, [&] { aperta = true; });
    supporto::ExpectMessaggio(c.messaggi, "La modalità 'FUNZIONARIO' non prevede l'accesso a questa sezione.",
                              "Modalità funzionario", Icona::Informazione);
    EXPECT_FALSE(aperta);
    // The reserved section is still reached with the password.
    EXPECT_TRUE(Accedi(QString::fromLatin1(strumenti::PasswordRevisoreProva::PasswordDemo)).aperta);
}

TEST(PasswordCorrisponde, UgualiENonVuote)
{
    EXPECT_TRUE(finalreport::PasswordCorrisponde("abc", "abc"));
    EXPECT_FALSE(finalreport::PasswordCorrisponde("abc", "abd"));
    EXPECT_FALSE(finalreport::PasswordCorrisponde("abc", "ABC"));
    EXPECT_FALSE(finalreport::PasswordCorrisponde("abc", "abc "));
    // Two empty texts are equal and still do not match. The service can succeed with an empty
    // password, and that must not let anyone in.
    EXPECT_FALSE(finalreport::PasswordCorrisponde("", ""));
}

} // namespace
