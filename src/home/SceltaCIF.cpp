/*
 * Carries a change of the cost mode from the chosen text to the archive and then to the local
 * copies. CambiaSceltaGestioneCIF drives it: it reads the archive's flag, translates the text to a
 * code, looks for shares held under the opposite mode and branches on the pair of old flag and new
 * code. The archive is reached through the ServiziSceltaCIF interface, whose regional version
 * sends its requests through one common method. Local copies are touched only when the archive
 * holds the same choice, either just recorded or found there already.
 */
#include "home/SceltaCIF.h"

#include "frame/RoutineComuni.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "platform/RichiestaServizio.h"
#include "platform/TestoAnsi.h"
#include "platform/Trasferimento.h"
#include "rules/GiustificativiCIF.h"
#include "server/Identita.h"

namespace home {

namespace {

const QString kViaLibera = QStringLiteral("Via libera");
// Stands for a failed read. The two reading requests return it and the callers compare with it, so
// the text must stay the same on both sides.
const QString kNessunaRisposta = QStringLiteral("Errore");

bool ViaLibera(const QString& elenco)
{
    // The 10 is the length of "Via libera"; the two must change together. Whatever follows in the
    // answer is ignored, while a failed read, "Errore", does not pass and therefore counts as a
    // block.
    return elenco.left(10) == kViaLibera;
}

// Takes the title before the text, the reverse of the order Mostra expects.
void Informa(platform::Contesto& ctx, const QString& titolo, const QString& testo)
{
    ctx.messaggi.Mostra(testo, titolo, platform::Icona::Informazione);
}

QString TestoQuotePresenti(const QString& scelta)
{
    // Ends with a line break because the callers append their own question or explanation to it.
    return QStringLiteral("Sono presenti quote parte CIF gestite nella modalità ") +
           rules::DescriviSceltaCIF(scelta) + QStringLiteral("\r\n");
}

// The flat-rate shares of the other mode are not removed by this program: the question only
// asks whether to go on.
void AllineaQQPPcif(platform::Contesto& ctx, const QString&)
{
    frame::MostraMessaggioDebug(
        ctx, QStringLiteral("Non eseguo alcuna query perchè la gestione è completamente diversa in TROSKA"));
}

void Alt(platform::Contesto& ctx)
{
    // Shows a debug text and returns. It does not stop the caller, so a branch that must end here
    // needs its own return.
    frame::MostraMessaggioDebug(ctx, QStringLiteral("Alt"));
}

void SceltaNonRegistrata(platform::Contesto& ctx)
{
    Informa(
        ctx, QStringLiteral("Scelta NON registrata."),
        QStringLiteral("La registrazione presso gli archivi centrali della scelta della modalità di gestone "
                       "dei Costi Indiretti di Funzionamento NON è andata a buon fine.\r\n"
                       "Sarà necessario ripetere l'operazione. Se l'anomalia persisite contattare "
                       "l'assistenza tecnica riportando questo messaggio."));
}

void ScriviLocale(platform::Contesto& ctx, const QString& scelta)
{
    // The operator row and the copy in the context are set together, so that code reading either
    // one finds the same choice.
    ScriviSceltaForfaitCIFlocale(ctx, scelta);
    ctx.ForfaitCIF = scelta;
}

// The archive first: the operator row follows only a recorded choice.
bool Registra(platform::Contesto& ctx, ServiziSceltaCIF& servizi, const QString& scelta)
{
    // A false result covers both a request that failed and a flag that reads back different, so in
    // both cases the local copies keep their old value.
    if (!servizi.ScriviFlagSceltaCIF(scelta)) {
        SceltaNonRegistrata(ctx);
        return false;
    }
    ScriviLocale(ctx, scelta);
    return true;
}

// A change between the two modes: allowed only when no final statement of an affected project
// is already on the archive.
void ControllaERegistra(platform::Contesto& ctx, ServiziSceltaCIF& servizi, const QString& scelta)
{
    const QString elenco = servizi.LeggiElencoPraticheSceltaCIFstato40();
    // This test must come before the one on "Via libera": "Errore" fails that one too, and would
    // be shown to the user as if it were the list of blocking projects.
    if (elenco == kNessunaRisposta) {
        ctx.messaggi.Mostra(QStringLiteral(
            "A causa di una anomalia non è stato possibile effettuare un controllo fondamentale "
            "sugli archivi centrali.\r\nE' possibile riprovare in un secondo momento, se "
            "l'errore dovesse ripresentarsi sarà necessario contattare\r\nl'assitenza tecnica "
            "riportando quelst messaggio"));
        return;
    }
    // The archive's answer is itself the list of projects in the way, so it is appended to the
    // refusal as received.
    if (!ViaLibera(elenco)) {
        Informa(
            ctx, QStringLiteral("Consuntivi già trasmessi con precedente gestione CIF."),
            QStringLiteral("Non è possibile variare la modalità di gestione dei costi Indiretti di "
                           "Funzionamento in quanto sugli archivi centrali sono già presenti Consuntivi di "
                           "pratiche interessate dalla scelta.\r\nPer poter opeare la variazione occorre "
                           "contattare i referenti provinciali e concordare la rimozione dei consuntivi "
                           "già acquisiti collegati a queste pratiche.\r\n") +
                elenco);
        return;
    }
    if (!servizi.ScriviFlagSceltaCIF(scelta)) {
        SceltaNonRegistrata(ctx);
        return;
    }
    Informa(
        ctx, QStringLiteral("Modalità gestione CIF - Scelta registrata."),
        QStringLiteral("La registrazione presso gli archivi centrali della scelta della modalità di gestione "
                       "dei Costi Indiretti di Funzionamento\r\nè stata effettuata con successo.\r\n"
                       "Il criterio appena impostato verrà applicato a tutte le pratiche che prevedono la "
                       "scelta della modalità di gestione CIF\r\n(parte delle direttive appartenenti alla "
                       "nuova programmazione)."));
    // Reached only after the archive has confirmed the choice; every earlier exit leaves the row
    // and the context as they were.
    ScriviLocale(ctx, scelta);
}

} // namespace

QString CodiceSceltaCIF(const QString& testo)
{
    // The texts are compared whole, final full stop included where there is one: the item-by-item
    // text has none, unlike the other two. An empty result means an unknown text, which is
    // different from "X".
    if (testo.isEmpty() || testo == SceltaNonOperata) {
        return QStringLiteral("X");
    }
    if (testo == SceltaForfetizzati) {
        return QStringLiteral("S");
    }
    if (testo == SceltaPuntuali) {
        return QStringLiteral("N");
    }
    return QString();
}

// Common path of the three requests: get the identity, address the bridge named by ponte, and put
// the address of the real target with its query in the body. A null scelta means there is no
// choice to send, and a null result means failure.
QString ServiziSceltaCIFRegione::Richiedi(const QString& ponte, const QString& obiettivo,
                                          const QString& scelta, bool segnalaAccesso)
{
    // No request goes out without the identity of the user behind it.
    const QString id =
        server::Zelmo2(m_ctx, m_pagina, server::FormaZelmo::Breve, server::PrefissoZelmoModulo, {});
    if (id.isEmpty()) {
        // Only the write asks for this message; the two reads stay silent here and let their
        // callers report the "Errore" they return.
        if (segnalaAccesso) {
            m_ctx.messaggi.Mostra(QStringLiteral("Autenticazione non riuscita"),
                                  QStringLiteral("Lista pratiche"), platform::Icona::Critico);
        }
        return QString();
    }
    platform::RichiestaServizio richiesta;
    richiesta.indirizzo = platform::LeggiIndirizzoServizio(m_ctx, ponte);
    richiesta.nomeServizio = platform::NomeServizioDi(richiesta.indirizzo);
    platform::CorpoModulo query;
    query.Aggiungi(QStringLiteral("gruppo"), m_ctx.GrupOpe)
        .Aggiungi(QStringLiteral("codice"), m_ctx.Operatore.trimmed())
        .Aggiungi(QStringLiteral("anno"), m_ctx.AnnGest)
        .Aggiungi(QStringLiteral("pratica"), m_ctx.NumPratica);
    // The test is for null, not for empty: the reads pass a null text and send no flagScelta,
    // while a write sends its code.
    if (!scelta.isNull()) {
        query.Aggiungi(QStringLiteral("flagScelta"), scelta);
    }
    query.Aggiungi(QStringLiteral("zelmo_id"), id);
    richiesta.corpo = platform::TestoAnsi::Codifica(platform::LeggiIndirizzoServizio(m_ctx, obiettivo)) +
                      '?' + query.Testo();
    richiesta.paroleErrore = platform::ParoleErrore::ErroreMaiuscolo;
    const platform::EsitoServizio esito = platform::EseguiRichiesta(m_ctx, richiesta);
    return esito.riuscita ? esito.risposta : QString();
}

QString ServiziSceltaCIFRegione::LeggiFlagSceltaCIF()
{
    const QString risposta =
        Richiedi(QStringLiteral("PONTE"), QStringLiteral("LEGGIFLAGSCELTACIF"), QString(), false);
    // Only the first character counts, so an answer such as "S" followed by a line break is still
    // read as "S". An empty or null answer matches none of the three codes and becomes "Errore".
    const QString flag = risposta.left(1);
    if (flag == QLatin1String("S") || flag == QLatin1String("N") || flag == QLatin1String("X")) {
        return flag;
    }
    return kNessunaRisposta;
}

QString ServiziSceltaCIFRegione::LeggiElencoPraticheSceltaCIFstato40()
{
    frame::MostraMessaggioDebug(m_ctx, QStringLiteral("Ripristinare: and r.OBBLIGO_SCELTA_FORFAIT_CIF='S'"));
    const QString risposta =
        Richiedi(QStringLiteral("SERVIZIOPONTE"), QStringLiteral("ELENCOPRATICHECIF40"), QString(), false);
    // Null is turned into "Errore" so that callers have one text to test, and an answer that did
    // arrive is passed on unchanged.
    return risposta.isNull() ? kNessunaRisposta : risposta;
}

bool ServiziSceltaCIFRegione::ScriviFlagSceltaCIF(const QString& scelta)
{
    // A null answer ends the write at once. Any other answer is not taken as proof, whatever it
    // says.
    if (Richiedi(QStringLiteral("SERVIZIOPONTE"), QStringLiteral("SCRIVIFLAGSCELTACIF"), scelta, true)
            .isNull()) {
        return false;
    }
    // Recorded only when the archive now holds the choice.
    return LeggiFlagSceltaCIF() == scelta;
}

void ScriviSceltaForfaitCIFlocale(platform::Contesto& ctx, const QString& scelta)
{
    // The statement has no WHERE, so each row of Operatore takes the choice. The database must
    // already be open in the context.
    ctx.DatabaseAperto->Esegui(QStringLiteral("UPDATE Operatore SET ForfaitCIF = ?"), {scelta});
}

void CambiaSceltaGestioneCIF(platform::Contesto& ctx, ServiziSceltaCIF& servizi, const QString& testoScelta,
                             const QString& sceltaAttivazione)
{
    // Used only to word the message below: an empty local choice warns that functions stay
    // blocked, a filled one says that it is kept.
    const QString locale = rules::LeggiForfaitCIFOperatore(ctx);
    if (testoScelta == SceltaNonOperata) {
        ctx.messaggi.Mostra(
            QStringLiteral("Non è stata indicata la scelta della modalità di gestione dei Costi Indiretti di "
                           "Funzionamento.\r\n") +
            (locale.isEmpty()
                 ? QStringLiteral("Fino a quando la scelta non verrà effettuata la maggior parte delle "
                                  "funzionalità dell'applicativo non saranno operative.")
                 : QStringLiteral("Verrà mantenuta la scelta precedentemente indicata.")));
        return;
    }
    // The text is the one already shown at opening, so the call ends before any request is sent.
    if (testoScelta == sceltaAttivazione) {
        return;
    }
    const QString flag = servizi.LeggiFlagSceltaCIF();
    if (flag == kNessunaRisposta) {
        Informa(ctx, QStringLiteral("Anomalia accesso archivio centrale."),
                QStringLiteral("Operazione di verifica sugli archivi centrali non riuscita. Ritentare "
                               "l'operazione.\r\nSe l'anomalia persiste contattare l'assistenza tecnica "
                               "riportando questo messaggio."));
        return;
    }
    // The text for no choice has already left above, so "X" can come only from an empty text here,
    // and the later branches on "X" serve that case alone.
    const QString nuova = CodiceSceltaCIF(testoScelta);
    if (nuova.isEmpty()) {
        frame::MostraMessaggioDebug(ctx, QStringLiteral("ERRORE"));
        return;
    }
    // Shares are in the way when they belong to the mode opposite to the new one: choosing "S"
    // with two shares counted under "N" gives true. For "X" neither side holds and the result is
    // false.
    const bool daRimuovere =
        (nuova == QLatin1String("S") && rules::ContaQuoteParteCIF(ctx, QStringLiteral("N")) > 0) ||
        (nuova == QLatin1String("N") && rules::ContaQuoteParteCIF(ctx, QStringLiteral("S")) > 0);
    // Only an explicit yes lets the change go on; any other answer counts as a refusal.
    const auto rimuovere = [&](const QString& scelta) {
        return ctx.messaggi.Mostra(
                   TestoQuotePresenti(scelta) +
                       QStringLiteral("Confermando l'operazione tali quote verranno rimosse in "
                                      "automatico.\r\nProseguire con la rimozione?"),
                   QString(), platform::Icona::Nessuna, platform::Pulsanti::SiNo) == platform::Risposta::Si;
    };
    const QString variazione = QStringLiteral("Variazione non consentita");

    // No choice is on the archive yet, so this is a first recording rather than a change of mode.
    if (flag == QLatin1String("X")) {
        if (nuova == QLatin1String("S")) {
            // Only the flat rate needs the archive's consent at this point; a first choice of "N"
            // goes on without asking for the list.
            const QString elenco = servizi.LeggiElencoPraticheSceltaCIFstato40();
            if (!ViaLibera(elenco)) {
                Informa(ctx, QStringLiteral("Scelta non consentita"),
                        QStringLiteral(
                            "Sugli archivi centrali è stata rilevata la presenza di pratiche stato 40 o "
                            "successivo.\r\n") +
                            elenco +
                            QStringLiteral("\r\nPer poter attivare la modalità di Forfetizzazione è prima "
                                           "necessario chiederne lo sblocco."));
                return;
            }
        }
        if (nuova == QLatin1String("X")) {
            return;
        }
        // With no opposite shares the choice is recorded straight away. Otherwise
        // EsistonoPraticheCIF decides between asking the user and refusing, and the recording
        // follows only a yes.
        if (!daRimuovere) {
            Registra(ctx, servizi, nuova);
        } else if (rules::EsistonoPraticheCIF(ctx)) {
            if (!rimuovere(flag)) {
                Alt(ctx);
                return;
            }
            AllineaQQPPcif(ctx, nuova);
            Registra(ctx, servizi, nuova);
        } else {
            Informa(
                ctx, variazione,
                TestoQuotePresenti(flag) +
                    QStringLiteral("Tali quote parte sono collegate a pratiche non modificabili in quanto è "
                                   "stato trasmesso lo stato 40 o lo stato 60"));
        }
        return;
    }
    // The archive already holds the wanted mode, so nothing is sent and only the local copies may
    // need to catch up, for example when the archive says "N" and the operator row is still empty.
    // "X" cannot arrive here, as that flag has returned above.
    if (flag == nuova) {
        if (!daRimuovere) {
            ScriviLocale(ctx, nuova);
        } else if (rules::EsistonoPraticheCIF(ctx)) {
            if (rimuovere(flag)) {
                AllineaQQPPcif(ctx, nuova);
            }
            Alt(ctx);
        } else {
            Informa(
                ctx, variazione,
                TestoQuotePresenti(flag) +
                    QStringLiteral("Tali quote parte sono collegate a pratiche non modificabili in quanto è "
                                   "stato trasmesso lo stato 40.\r\nNon è possibile impostare la modalità di "
                                   "gestione selezionata."));
            Alt(ctx);
        }
        return;
    }
    // From here on the archive holds "S" or "N", and an empty text does not cancel it.
    if (nuova == QLatin1String("X")) {
        return;
    }
    // "N-S" and "S-N": a change between the two modes.
    if (daRimuovere) {
        if (!rules::EsistonoPraticheCIF(ctx)) {
            Informa(ctx, variazione,
                    TestoQuotePresenti(nuova) +
                        QStringLiteral(
                            "Tali quote parte sono collegate a pratiche non modificabili in quanto sono "
                            "stati trasmessi \r\nlo stato 40 o lo stato 60.\r\nPer poter operare la "
                            "variazione è necessario richiedere lo sblocco di queste pratiche."));
            Alt(ctx);
            return;
        }
        if (!rimuovere(nuova)) {
            Alt(ctx);
            return;
        }
        AllineaQQPPcif(ctx, nuova);
        Alt(ctx);
    }
    // A change between recorded modes goes through this stricter route, not through Registra: the
    // archive is first asked about final statements, whichever the new mode is.
    ControllaERegistra(ctx, servizi, nuova);
}

} // namespace home
