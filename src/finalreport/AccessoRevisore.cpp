/*
 * Controls two ways to the auditor's functions. For the reserved section, the prompt leaves the
 * typed password in the shared context, the expected one is downloaded, and the section opens only
 * if they match. For an auditor request, a chain of checks on the current case can each stop it
 * with a message; if none does, a copy of the database is saved before the request window opens.
 * Windows are reached through callbacks, and an empty callback just skips its step.
 */
#include "finalreport/AccessoRevisore.h"

#include "frame/Manutenzione.h"
#include "platform/RichiestaServizio.h"
#include "rules/Comune.h"
#include "rules/RicerchePratica.h"
#include "rules/StatoRendiconto.h"

namespace finalreport {

QString IndirizzoPasswordRevisore(platform::Contesto& ctx)
{
    // A configured address is used whole, without adding the fixed path to it.
    const QString indirizzo = platform::LeggiIndirizzoServizio(ctx, QStringLiteral("PWDREVISORE"));
    if (!indirizzo.isEmpty()) {
        return indirizzo;
    }
    // The services' host of the settings, so that a stand-in named there serves this request too.
    return platform::NomeServerDi(platform::BasePathServizi(ctx)) + PercorsoPasswordRevisore;
}

PasswordScaricata ScaricaPasswordRevisore(platform::Contesto& ctx)
{
    // The address is settled first, because both the service name and ctx.NomeServer are derived
    // from it. ctx.NomeServer is not put back afterwards.
    platform::RichiestaServizio richiesta;
    richiesta.indirizzo = IndirizzoPasswordRevisore(ctx);
    richiesta.nomeServizio = platform::NomeServizioDi(richiesta.indirizzo);
    // The operator's code is turned into a number and back, so it is sent in plain decimal form.
    richiesta.corpo =
        platform::CorpoModulo()
            .Aggiungi(QStringLiteral("gruppo"), ctx.GrupOpe)
            .Aggiungi(QStringLiteral("codice"), QString::number(rules::interno::Numero(ctx.Operatore)))
            .Testo();
    richiesta.paroleErrore = platform::ParoleErrore::ErroreDuePunti;
    // A password is a short text; an answer with nothing at all in it brought none ("#" alone does:
    // an empty one).
    richiesta.limiteRisposta = platform::LimiteRispostaBreve;
    richiesta.rispostaVuotaFallita = true;
    // The messages name the password service's own server.
    ctx.NomeServer = platform::NomeServerDi(richiesta.indirizzo);
    const platform::EsitoServizio esito = platform::EseguiRichiesta(ctx, richiesta);
    PasswordScaricata scaricata;
    // On failure the password stays empty, but so it does when the server gives an empty one;
    // riuscita is what tells the two cases apart.
    if (esito.riuscita) {
        scaricata.riuscita = true;
        scaricata.password = esito.carico;
    }
    return scaricata;
}

bool PasswordCorrisponde(const QString& scaricata, const QString& digitata)
{
    // Two empty passwords do not match. The equal length also keeps the index valid for both
    // strings in the loop below.
    if (scaricata.isEmpty() || digitata.isEmpty() || scaricata.size() != digitata.size()) {
        return false;
    }
    char16_t differenza = 0;
    for (qsizetype i = 0; i < scaricata.size(); ++i) {
        // XOR gives zero only for equal characters, and OR keeps every difference found. For "Ab"
        // against "ab", 0x41 ^ 0x61 leaves 0x20; the equal "b" adds nothing and the result stays
        // different from zero.
        differenza |= static_cast<char16_t>(scaricata.at(i).unicode() ^ digitata.at(i).unicode());
    }
    return differenza == 0;
}

void AccediSezioneRiservata(platform::Contesto& ctx, const ApritoriAccesso& apritori)
{
    // Removes an earlier value, which would pass for typed text if the prompt wrote nothing.
    ctx.PasswordRevisore.clear();
    if (apritori.ChiediPassword) {
        apritori.ChiediPassword();
    }
    // The typed text moves to a local variable, so the shared context no longer holds it during
    // the download.
    QString digitata = ctx.PasswordRevisore;
    ctx.PasswordRevisore.clear();
    // "Annulla", or nothing typed: the server is not asked and the hub stays.
    if (digitata.isEmpty()) {
        return;
    }
    PasswordScaricata scaricata = ScaricaPasswordRevisore(ctx);
    if (apritori.ChiudiHub) {
        apritori.ChiudiHub();
    }
    // The comparison must come before the two fills: once both texts are blanks, any two of the
    // same length would match.
    const bool corrisponde = scaricata.riuscita && PasswordCorrisponde(scaricata.password, digitata);
    scaricata.password.fill(QLatin1Char(' '));
    digitata.fill(QLatin1Char(' '));
    if (!scaricata.riuscita) {
        return;
    }
    if (!corrisponde) {
        ctx.messaggi.Mostra(QStringLiteral("Password non corretta"));
        return;
    }
    if (apritori.ApriRiconosciuto) {
        apritori.ApriRiconosciuto();
    }
}

void RichiediRevisore(platform::Contesto& ctx, bool richiestaInviata,
                      const std::function<void()>& apriRichiesta)
{
    // The order of the checks decides which message appears when several hold: with the print done
    // and a request already sent, only the print's message is shown.
    if (ctx.RigaComando() == QLatin1String("FUNZIONARIO")) {
        ctx.messaggi.Mostra(
            QStringLiteral("La modalità 'FUNZIONARIO' non prevede l'accesso a questa sezione."),
            QStringLiteral("Modalità funzionario"), platform::Icona::Informazione);
        return;
    }
    if (ctx.RendicontoTrasmesso) {
        ctx.messaggi.Mostra(QStringLiteral("Per la pratica ") + ctx.NumPratica +
                            QStringLiteral(" è già avvenuta la Stampa del modello R1 in originale.\r\n"
                                           "Non è possibile nè necessario effettuare questa trasmissione."));
        return;
    }
    if (richiestaInviata) {
        ctx.messaggi.Mostra(QStringLiteral("Per la pratica ") + ctx.NumPratica +
                            QStringLiteral(" la Richiesta del Revisore è già stata inviata,\r\n"
                                           " non è possibile effettuare nuove trasmissioni.\r\n"
                                           "Eventuali variazioni dovranno essere comunicate direttamente al "
                                           "funzionario competente."));
        return;
    }
    if (!rules::VerificaStato40(ctx)) {
        ctx.messaggi.Mostra(
            QStringLiteral("Richiesta non permessa: Prima di richiedere un revisore è necessario "
                           "compilare completamente la sezione relativa ai dati di consuntivo."),
            QStringLiteral("TORVEXIN - Richiesta Revisore."), platform::Icona::Informazione);
        return;
    }
    if (!rules::EsisteTotaleAnticipi(ctx)) {
        ctx.messaggi.Mostra(QStringLiteral("Attenzione: non è stata compilata la sezione 4."));
        return;
    }
    // The question is put only when instalments are missing, as && stops at a false first operand.
    // Any answer other than Yes ends the request.
    if (rules::MancanoRatePratica(ctx, ctx.NumPratica) &&
        ctx.messaggi.Mostra(
            QStringLiteral(
                "Attenzione: si evidenzia che per la pratica selezionata non risulta essere stata "
                "erogata alcuna rata di anticipo.\r\n"
                "Se questa situazione è corretta, procedere con la richiesta del revisore.\r\n"
                "Se invece la rata di acconto è stata percepita, occorre riscaricare la pratica per "
                "aggiornare la situazione.\r\n"
                "Procedere comunque?"),
            QStringLiteral("Verifica presenza rata di anticipo"), platform::Icona::Nessuna,
            platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return;
    }
    // Taken before the window opens, so the copy holds the data as they were before the request.
    frame::SalvaCopiaBaseDati(ctx, QStringLiteral("RR"));
    if (apriRichiesta) {
        apriRichiesta();
    }
}

} // namespace finalreport
