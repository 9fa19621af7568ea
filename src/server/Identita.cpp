/*
 * Identifies the user by opening the login page in the embedded browser and reading the id out of
 * its text answer. Zelmo2 drives this: a success goes through AccessoRiuscito and IdDaRisposta,
 * while for other outcomes the requested form decides how much help follows. The full form can
 * hand over to a dialog supplied by the caller, whose pasted answer goes to
 * AccettaRispostaAlternativa. The two paths meet in ctx.IdZelmoAlternativo, which must be filled
 * before the dialog callback returns.
 */
#include "server/Identita.h"

#include <QUrl>

#include "frame/Formattazione.h"
#include "platform/Errore.h"
#include "platform/Impostazioni.h"
#include "platform/RichiestaServizio.h"

namespace server {

namespace {

// The identity service's page for another browser; the host is the installation's.
constexpr platform::Impostazione PaginaAccessoAlternativo{
    "CONNESSIONE", "ZELMOALTERNATIVO",
    "https://identita.regione-ostrevia.example/anfp_autzelmo/autenticazione/login.aht?a=a"};

// A browser's own error page can arrive as loaded text, so the flag alone is not enough and two
// Italian error phrases are searched as well, ignoring case.
bool PaginaNonVisualizzabile(const platform::TestoPagina& pagina)
{
    const QString maiuscolo = pagina.testo.toUpper();
    return !pagina.caricata || maiuscolo.contains(QLatin1String("IMPOSSIBILE VISUALIZZARE LA PAGINA")) ||
           maiuscolo.contains(QLatin1String("NON RIESCO A VISUALIZZARE QUESTA PAGINA"));
}

void MostraAiutoConnessione(platform::Contesto& ctx)
{
    const QStringList righe = {
        QStringLiteral("Connessione non effettuata "),
        QStringLiteral(
            "Controllare la connessione di rete e le impostazioni del proxy del sistema (impostazioni di "
            "rete del desktop, variabili http_proxy e https_proxy). ") +
            QStringLiteral(
                "Le impostazioni devono corrispondere a quelle fornite dall'amministratore della rete "
                "locale (LAN)"),
        QStringLiteral("o dal provider di servizi Internet (ISP)."),
        QStringLiteral(
            "Verificare inoltre che il certificato digitale sia installato per il browser del programma "
            "e che la pagina di autenticazione risponda entro il tempo di attesa previsto."),
    };
    ctx.messaggi.Mostra(righe.join(QLatin1Char('\n')), QStringLiteral("TORVEXIN"),
                        platform::Icona::Informazione);
}

void MostraIstruzioniAlternative(platform::Contesto& ctx)
{
    // The button pressed makes no difference: the dialog follows in every case.
    ctx.messaggi.Mostra(QStringLiteral(" - Aprire Google Chrome (o Mozilla Firefox se su questo ") +
                            QStringLiteral(" è correttametne installato il certificato digitale),") +
                            QStringLiteral("\n  - Connettersi all' URL che verrà indicato") +
                            QStringLiteral("\n  - Copiare il codice temporaneo di abilitazione") +
                            QStringLiteral(" e proseguire."),
                        QStringLiteral("Modalità di autenticazione alternativa."), platform::Icona::Nessuna,
                        platform::Pulsanti::AnnullaRiprovaContinua);
}

// The prefix is joined to the error text with nothing added, so it has to bring its own separator,
// as in "Zelmo2 :".
void MostraErrore(platform::Contesto& ctx, const QString& prefisso, const platform::Errore& errore)
{
    ctx.messaggi.Mostra(prefisso + platform::NumeroEDescrizione(errore), QStringLiteral("ERRORE"),
                        platform::Icona::Critico);
}

} // namespace

bool AccessoRiuscito(const QString& testo)
{
    // The marker may stand anywhere in the text and in any case, so "Risposta: ok;15;" also counts
    // as a success.
    return testo.toUpper().contains(QLatin1String("RISPOSTA: OK"));
}

QString IdDaRisposta(const QString& testo)
{
    // Fields count from 0: in "RISPOSTA: OK;15;X" field 0 is the marker and field 1 gives "15".
    return frame::EstraiElemento(testo, QStringLiteral(";"), 1);
}

QString Zelmo2(platform::Contesto& ctx, platform::PaginaWeb& pagina, FormaZelmo forma,
               const QString& prefissoErrore, const std::function<void()>& apriAccessoAlternativo,
               const QString& chiave)
{
    // A platform::Errore from the settings, the page, the parsing or the dialog callback ends as a
    // message and an empty id; other exception types pass through to the caller.
    try {
        const QString indirizzo = platform::LeggiIndirizzoServizio(ctx, chiave);
        const platform::TestoPagina letta = pagina.Apri(QUrl(indirizzo), platform::SecondiAttesaServizi(ctx));
        // This message appears in every form; only the full form then goes on, skipping the
        // connection help.
        if (!letta.errore.isEmpty()) {
            // Without the embedded browser only the alternative login, in another browser, can
            // identify the user.
            ctx.messaggi.Mostra(letta.errore, QStringLiteral("TORVEXIN"), platform::Icona::Critico);
            if (forma != FormaZelmo::Completa) {
                return QString();
            }
        } else {
            if (letta.caricata && AccessoRiuscito(letta.testo)) {
                return IdDaRisposta(letta.testo);
            }
            // A page that loaded but answers something else, such as "RISPOSTA: KO", is not a
            // connection problem, so even the full form returns empty without help or alternative
            // login.
            if (forma == FormaZelmo::Breve || !PaginaNonVisualizzabile(letta)) {
                return QString();
            }
            MostraAiutoConnessione(ctx);
            if (forma == FormaZelmo::SoloAiuto) {
                return QString();
            }
        }
        MostraIstruzioniAlternative(ctx);
        if (apriAccessoAlternativo) {
            apriAccessoAlternativo();
        }
        // Read straight after the callback, so a dialog that returned before storing its answer
        // would have its id missed.
        return ctx.IdZelmoAlternativo;
    } catch (const platform::Errore& errore) {
        MostraErrore(ctx, prefissoErrore, errore);
        return QString();
    }
}

void AccettaRispostaAlternativa(platform::Contesto& ctx, const QString& risposta)
{
    // Cleared first so that a refused answer, or one whose parsing throws, cannot leave the id of
    // an earlier login behind.
    ctx.IdZelmoAlternativo.clear();
    if (!AccessoRiuscito(risposta)) {
        return;
    }
    try {
        // If the id field is missing, the exception comes before the assignment and the stored id
        // stays empty.
        ctx.IdZelmoAlternativo = IdDaRisposta(risposta);
    } catch (const platform::Errore& errore) {
        MostraErrore(ctx, QStringLiteral("Errore in frmMailAggZelmo2 :"), errore);
    }
}

QString IndirizzoAccessoAlternativo(platform::Contesto& ctx)
{
    return platform::LeggiImpostazione(ctx.FileINI, PaginaAccessoAlternativo);
}

} // namespace server
