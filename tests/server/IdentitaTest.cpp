/*
 * Checks how Zelmo2 obtains an access id from a login page and what it does when the page cannot
 * give one. The page is either the test service's own or PaginaFissa, which returns a prepared
 * result, so each outcome can be forced without a network. When the page cannot be shown, the
 * complete form displays its messages and runs the caller's callback, then returns the id left in
 * IdZelmoAlternativo. AccettaRispostaAlternativa is what fills that field from a pasted answer, so
 * the tests set an old value first to see whether it is replaced, cleared or kept.
 */
#include <gtest/gtest.h>

#include "support/ServiziDiProva.h"
#include "server/Identita.h"
#include "support/FinestreDiProva.h"

using strumenti::Comportamento;
using supporto::ContestoDiProva;

namespace {

// A browser that shows a fixed page.
class PaginaFissa : public platform::PaginaWeb
{
public:
    explicit PaginaFissa(const QString& testo, bool caricata = true, const QString& errore = QString())
        : m_pagina{caricata, testo, errore}
    {
    }
    // Address and number are ignored, so the outcome depends only on the text, loaded flag and
    // error given to the constructor.
    platform::TestoPagina Apri(const QUrl&, int) override { return m_pagina; }

private:
    platform::TestoPagina m_pagina;
};

} // namespace

TEST(Zelmo2, LIdDellaRispostaDellaPaginaDiAccesso)
{
    supporto::ServiziDiProva s;
    EXPECT_EQ(server::Zelmo2(s.ctx(), s.pagina, server::FormaZelmo::Completa,
                             server::PrefissoZelmoListaPratiche, {}),
              strumenti::ServiziRegioneProva::IdAccesso);
    // The same call is repeated with the service now refusing access, so the empty id can only
    // come from the changed behaviour.
    s.servizi.ImpostaComportamento("accesso", Comportamento::Rifiutato);
    EXPECT_EQ(server::Zelmo2(s.ctx(), s.pagina, server::FormaZelmo::Completa,
                             server::PrefissoZelmoListaPratiche, {}),
              "");
    // A refusal is the caller's to report.
    EXPECT_TRUE(s.c->messaggi.Mostrati().empty());
}

TEST(Zelmo2, RisposteDellaPagina)
{
    // The id is the second field between semicolons, trimmed, and the OK prefix is matched in any
    // case: "risposta: ok; 123 ;x" gives 123. An OK with no semicolon has no second field and ends
    // in the index error, while a text without OK is a plain refusal and stays silent.
    const struct
    {
        const char* nome;
        const char* testo;
        const char* id;
        bool errore;
    } casi[] = {
        {"minuscole e spazi", "risposta: ok; 123 ;x", "123", false},
        {"senza punto e virgola", "RISPOSTA: OK", "", true},
        {"rifiuto", "Accesso negato", "", false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        ContestoDiProva c;
        PaginaFissa pagina(caso.testo);
        bool alternativa = false;
        EXPECT_EQ(server::Zelmo2(*c, pagina, server::FormaZelmo::Completa, server::PrefissoZelmoListaPratiche,
                                 [&] { alternativa = true; }),
                  caso.id);
        // A page that did load, even with a refusal or a malformed answer, must not send the user
        // to the alternative access.
        EXPECT_FALSE(alternativa);
        if (caso.errore) {
            supporto::ExpectMessaggio(
                c.messaggi, "Errore in Form.ListaDetermine::Zelmo2 :9 - Indice non compreso nell'intervallo",
                "ERRORE", platform::Icona::Critico);
        } else {
            EXPECT_TRUE(c.messaggi.Mostrati().empty());
        }
    }
}

TEST(Zelmo2, PaginaNonVisualizzabileOffreLAccessoAlternativoSoloNellaFormaCompleta)
{
    // Two failures count as the same: a page that did not load, and one that loaded but holds the
    // browser's own "Impossibile visualizzare" text.
    for (const bool caricata : {false, true}) {
        SCOPED_TRACE(caricata);
        ContestoDiProva c;
        PaginaFissa pagina(caricata ? "Impossibile visualizzare la pagina" : "", caricata);
        c->IdZelmoAlternativo = "vecchio";
        // The button pressed makes no difference.
        c.messaggi.Rispondi(platform::Risposta::Ok);
        c.messaggi.Rispondi(platform::Risposta::Riprova);
        // The callback stores 777 in the context while Zelmo2 is still running, and Zelmo2 reads
        // the field afterwards, so the new id is returned instead of "vecchio".
        const QString id =
            server::Zelmo2(*c, pagina, server::FormaZelmo::Completa, server::PrefissoZelmoListaPratiche,
                           [&] { server::AccettaRispostaAlternativa(*c, "Risposta: OK;777;1;A"); });
        EXPECT_EQ(id, "777");
        ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
        EXPECT_EQ(c.messaggi.Mostrati()[0].titolo, "TORVEXIN");
        EXPECT_TRUE(c.messaggi.Mostrati()[0].testo.startsWith("Connessione non effettuata \n"));
        // Our own advice and the line that follows it are two sentences, not run together.
        EXPECT_EQ(c.messaggi.Mostrati()[0].testo.split('\n').value(1),
                  QString::fromUtf8("Controllare la connessione di rete e le impostazioni del proxy del sistema "
                                    "(impostazioni di rete del desktop, variabili http_proxy e https_proxy). Le "
                                    "impostazioni devono corrispondere a quelle fornite dall'amministratore "
                                    "della rete locale (LAN)"));
        EXPECT_EQ(c.messaggi.Mostrati()[1].titolo,
                  QString::fromUtf8("Modalità di autenticazione alternativa."));
        EXPECT_EQ(c.messaggi.Mostrati()[1].pulsanti, platform::Pulsanti::AnnullaRiprovaContinua);
        EXPECT_EQ(
            c.messaggi.Mostrati()[1].testo,
            QString::fromUtf8(" - Aprire Google Chrome (o Mozilla Firefox se su questo  è correttametne "
                              "installato il certificato digitale),\n  - Connettersi all' URL che verrà "
                              "indicato\n  - Copiare il codice temporaneo di abilitazione e proseguire."));

        // With the short form the same unreachable page yields an empty id and no message, and the
        // empty callback is never needed.
        ContestoDiProva breve;
        EXPECT_EQ(
            server::Zelmo2(*breve, pagina, server::FormaZelmo::Breve, server::PrefissoZelmoListaPratiche, {}),
            "");
        EXPECT_TRUE(breve.messaggi.Mostrati().empty());
    }
}

TEST(AccessoAlternativo, UnaRispostaSenzaSuccessoCancellaLIdPrecedente)
{
    ContestoDiProva c;
    // The second of the four fields is the id. It is kept as text, so its 19 digits survive
    // exactly.
    server::AccettaRispostaAlternativa(*c, "Risposta: OK;1234567890123456789;1234567890123;AB12");
    EXPECT_EQ(c->IdZelmoAlternativo, "1234567890123456789");
    // An answer without OK must empty the field; otherwise Zelmo2 could hand back an id from an
    // earlier access.
    server::AccettaRispostaAlternativa(*c, "pagina di errore");
    EXPECT_EQ(c->IdZelmoAlternativo, "");
    EXPECT_EQ(server::IndirizzoAccessoAlternativo(*c),
              "https://identita.regione-ostrevia.example/anfp_autzelmo/autenticazione/login.aht?a=a");
}

TEST(Zelmo2, SenzaIlBrowserLoDiceEOffreSoloLAccessoAlternativo)
{
    const QString mancante = QStringLiteral("Il browser integrato non è disponibile: ...");
    for (const auto forma : {server::FormaZelmo::Completa, server::FormaZelmo::Breve, server::FormaZelmo::SoloAiuto}) {
        SCOPED_TRACE(static_cast<int>(forma));
        ContestoDiProva c;
        // The third argument is what sets this case apart from a failed connection: the page did
        // not load and also carries an error text, which must be shown unchanged.
        PaginaFissa pagina("", false, mancante);
        c->IdZelmoAlternativo = "vecchio";
        // Replies are queued for the two messages of the complete form; the other forms show just
        // one.
        c.messaggi.Rispondi(platform::Risposta::Ok);
        c.messaggi.Rispondi(platform::Risposta::Riprova);
        bool alternativa = false;
        const QString id = server::Zelmo2(*c, pagina, forma, server::PrefissoZelmoListaPratiche,
                                          [&] { alternativa = true; });
        ASSERT_FALSE(c.messaggi.Mostrati().empty());
        EXPECT_EQ(c.messaggi.Mostrati()[0].testo, mancante);
        EXPECT_EQ(c.messaggi.Mostrati()[0].titolo, "TORVEXIN");
        EXPECT_EQ(c.messaggi.Mostrati()[0].icona, platform::Icona::Critico);
        if (forma == server::FormaZelmo::Completa) {
            // The connection is not what failed: no help about it, straight to the other browser.
            ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
            EXPECT_EQ(c.messaggi.Mostrati()[1].titolo, QString::fromUtf8("Modalità di autenticazione alternativa."));
            EXPECT_TRUE(alternativa);
            // This callback only sets a flag and leaves the context alone, so the id already
            // stored there comes back as the result.
            EXPECT_EQ(id, "vecchio");
        } else {
            // The other two forms report the missing browser but offer no alternative, and the
            // stored id is not returned.
            EXPECT_EQ(c.messaggi.Mostrati().size(), 1u);
            EXPECT_FALSE(alternativa);
            EXPECT_EQ(id, "");
        }
    }
}
