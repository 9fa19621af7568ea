/*
 * Records, checks and withdraws the confirmation of a period's declaration, with all parameters
 * taken from the context. VerificaPeriodoAnnullabile reads and asks, while AnnullaDichiarazione
 * deletes without repeating those checks, so a caller runs the first and goes on to the second
 * when it gives true. Confirmations are looked up by activity, year and period; prints and
 * transmissions by the whole project key plus a period condition.
 */
#include "declaration/AnnullamentoDichiarazione.h"

#include "declaration/ChiavePratica.h"
#include "platform/Database.h"
#include "platform/Errore.h"

namespace declaration {

namespace {

const QString FineRiga = QStringLiteral("\r\n");

// Periods are compared as text, as they are stored.
const QString PeriodoSuccessivo = QStringLiteral(" AND (AnnoSolare > ? OR (AnnoSolare = ? AND Periodo > ?))");
// These fragments follow CondizionePratica, so their values come after the five of the key: year
// and period here, year, year and period for the two that reach later periods.
const QString QuestoPeriodo = QStringLiteral(" AND AnnoSolare = ? AND Periodo = ?");
const QString QuestoOSuccessivo =
    QStringLiteral(" AND (AnnoSolare > ? OR (AnnoSolare = ? AND Periodo >= ?))");

// The query gives a 1 or no row at all, and a valid result means that a row was found. Table name
// and period condition become part of the SQL text, so pass fixed strings there and leave data to
// valori.
bool Esistono(platform::Contesto& ctx, const QString& tabella, const QString& periodo,
              const QVariantList& valori)
{
    return ctx.DatabaseAperto
        ->ValoreScalare(QStringLiteral("SELECT 1 FROM ") + tabella + CondizionePratica + periodo +
                            QStringLiteral(" LIMIT 1"),
                        ChiavePratica(ctx) + valori)
        .isValid();
}

// Every answer other than Ok counts as a refusal.
bool Ok(platform::Contesto& ctx, const QString& testo, const QString& titolo)
{
    return ctx.messaggi.Mostra(testo, titolo, platform::Icona::Nessuna, platform::Pulsanti::OkAnnulla) ==
           platform::Risposta::Ok;
}

} // namespace

bool DichiarazioneConfermata(platform::Contesto& ctx)
{
    if (ctx.IdAttivitaRiepilogo == 0) {
        return false;
    }
    // The values follow this query's marks, period first; the insert and the delete on the same
    // table put the activity first.
    return ctx.DatabaseAperto
        ->ValoreScalare(
            QStringLiteral("SELECT 1 FROM Conferma_Dichiarazioni WHERE Periodo = ? AND AnnoSolare = ? "
                           "AND IdAttivita = ? LIMIT 1"),
            {ctx.Periodo, ctx.AnnoSolare, static_cast<qlonglong>(ctx.IdAttivitaRiepilogo)})
        .isValid();
}

// Failures end here, and the function returns nothing: a caller that must know the outcome can ask
// DichiarazioneConfermata afterwards.
void RegistraConferma(platform::Contesto& ctx)
{
    try {
        ctx.DatabaseAperto->Esegui(
            QStringLiteral("INSERT OR IGNORE INTO Conferma_Dichiarazioni (IdAttivita, AnnoSolare, Periodo) "
                           "VALUES (?, ?, ?)"),
            {static_cast<qlonglong>(ctx.IdAttivitaRiepilogo), ctx.AnnoSolare, ctx.Periodo});
    } catch (const platform::Errore&) {
        ctx.messaggi.Mostra(QStringLiteral("errore in RegistraConferma_ERR"));
    }
}

// Goes from the strongest obstacle to the weakest. A transmission refuses outright, a later one
// being tested before this period's; a print only changes the question put to the user. The first
// case that applies decides the answer.
bool VerificaPeriodoAnnullabile(platform::Contesto& ctx)
{
    try {
        const QVariantList successivo{ctx.AnnoSolare, ctx.AnnoSolare, ctx.Periodo};
        const QVariantList questo{ctx.AnnoSolare, ctx.Periodo};
        const QString nonEffettuabile = QStringLiteral("Annullamento non effettuabile.");
        if (Esistono(ctx, QStringLiteral("Dichiarazioni_Trasmesse"), PeriodoSuccessivo, successivo)) {
            ctx.messaggi.Mostra(
                QStringLiteral(
                    "Risulta essere già stata effettuata la trasmissione per un periodo successivo.") +
                    FineRiga + QStringLiteral("Impossibile annullare la dichiarazione."),
                nonEffettuabile, platform::Icona::Informazione);
            return false;
        }
        if (Esistono(ctx, QStringLiteral("Dichiarazioni_Trasmesse"), QuestoPeriodo, questo)) {
            ctx.messaggi.Mostra(
                QStringLiteral(
                    "Per i parametri selezionati risulta essere già stata effettuata una trasmissione.") +
                    FineRiga +
                    QStringLiteral("Non è possibile annullare la dichiarazione di questo periodo."),
                nonEffettuabile, platform::Icona::Informazione);
            return false;
        }
        // Read before the later periods are examined, because it chooses the wording there and is
        // used again when no later print exists.
        const bool stampatoQuesto =
            Esistono(ctx, QStringLiteral("Dichiarazioni_Stampate"), QuestoPeriodo, questo);
        if (Esistono(ctx, QStringLiteral("Dichiarazioni_Stampate"), PeriodoSuccessivo, successivo)) {
            if (stampatoQuesto) {
                return Ok(
                    ctx,
                    QStringLiteral(
                        "Risultano già effettuate le stampe per il periodo selezionato e per almeno "
                        "un periodo successivo.") +
                        FineRiga +
                        QStringLiteral("Proseguendo nell'annullamento tali stampe verranno invalidate.") +
                        FineRiga +
                        QStringLiteral(
                            "Sarà necessario effettuare nuove stampe dei periodi per poter trasmettere.") +
                        FineRiga + QStringLiteral("Procedere comunque?"),
                    QStringLiteral("Informazioni"));
            }
            return Ok(ctx,
                      QStringLiteral(
                          "Risulta essere già stata prodotta la stampa per almeno un periodo successivo") +
                          FineRiga +
                          QStringLiteral("a quello selzionato. Questo potrebbe rappresentare un'anomalia.") +
                          FineRiga +
                          QStringLiteral("Proseguendo nell'annullamento le stampe relative a tali periodi "
                                         "verranno invalidate.") +
                          FineRiga + QStringLiteral("Si desidera procedere comunque?"),
                      QStringLiteral("Conferma annullamento."));
        }
        // Reached when no later period was printed, so the question speaks of this period's print
        // alone.
        if (stampatoQuesto) {
            return Ok(
                ctx,
                QStringLiteral("Per il periodo selezionato risulta essere già stata prodotta una stampa.") +
                    FineRiga +
                    QStringLiteral("Proseguendo nell'annullamento la stampa relativa al presente periodo "
                                   "verrà invalidata.") +
                    FineRiga +
                    QStringLiteral(
                        "Sarà di conseguenza necessario effettuare una nuova stampa per il periodo ") +
                    ctx.Periodo + QLatin1Char('/') + ctx.AnnoSolare + FineRiga +
                    QStringLiteral("Per poter trasmettere. Procedere comunque?"),
                QStringLiteral("Informazioni"));
        }
        // Nothing was printed or transmitted, yet the user still has to agree before the
        // confirmation goes.
        return Ok(ctx, QStringLiteral("Si intende cancellare la precedente dichiarazione?"),
                  QStringLiteral("Annullamento Dichiarazione."));
    } catch (const platform::Errore&) {
        // Checks that could not be completed count as a refusal, so no cancellation starts from
        // them.
        ctx.messaggi.Mostra(QStringLiteral("Errore durante la verifica dei periodi stampati e trasmessi"),
                            QStringLiteral("VerificaPeriodoAnnullabile"));
        return false;
    }
}

// Deleting when no confirmation exists is not an error: the statement simply removes no row.
void CancellaConferma(platform::Contesto& ctx)
{
    ctx.DatabaseAperto->Esegui(
        QStringLiteral(
            "DELETE FROM Conferma_Dichiarazioni WHERE IdAttivita = ? AND AnnoSolare = ? AND Periodo = ?"),
        {static_cast<qlonglong>(ctx.IdAttivitaRiepilogo), ctx.AnnoSolare, ctx.Periodo});
}

// Removes this period's prints and all later ones. Cancelling period 2 of 2012 takes 2012/2,
// 2012/3 and 2013/1, and leaves 2012/1.
void CancellaEventualiStampe(platform::Contesto& ctx)
{
    ctx.DatabaseAperto->Esegui(
        QStringLiteral("DELETE FROM Dichiarazioni_Stampate") + CondizionePratica + QuestoOSuccessivo,
        ChiavePratica(ctx) + QVariantList{ctx.AnnoSolare, ctx.AnnoSolare, ctx.Periodo});
}

bool AnnullaDichiarazione(platform::Contesto& ctx)
{
    // Holds the message for the step under way, so it must change before the next step starts. A
    // failing commit is reported with the second step's text.
    QString passo = QStringLiteral("errore in CancellaConferma_ERR");
    try {
        // Declared inside the try, so on an exception the transaction object is destroyed before
        // the handler shows its message, and no transaction stays open while the user reads it.
        platform::Transazione transazione(*ctx.DatabaseAperto);
        CancellaConferma(ctx);
        passo = QStringLiteral("errore in CancellaEventualiStampe");
        CancellaEventualiStampe(ctx);
        transazione.Conferma();
    } catch (const platform::Errore&) {
        ctx.messaggi.Mostra(passo);
        return false;
    }
    ctx.messaggi.Mostra(QStringLiteral("Cancellazione effettuata."), QStringLiteral("Dichiarazioni Costi"));
    return true;
}

} // namespace declaration
