/*
 * Works out how far the final report of the current project has got and whether its data may still
 * be changed. The state is found by climbing a ladder of checks, from the progress rows of the
 * activity to the record number and the transmission row of the project, stopping at the first
 * step not reached. Other functions create the report row that these checks read, or clear the
 * record and print data so that the ladder stops lower again. The lock check hands its explanation
 * back through the context, while creating the row and unlocking talk to the user directly.
 */
#include "rules/StatoRendiconto.h"

#include "platform/Messaggi.h"
#include "rules/Comune.h"
#include "frame/RegolePratica.h"
#include "rules/RicerchePratica.h"

namespace rules {

using namespace interno;

namespace {

QVariant Attivita(const platform::Contesto& ctx)
{
    return static_cast<qlonglong>(ctx.IdAttivita);
}

// A field of the project's first final-report row; an invalid value when there is no row.
QVariant CampoRendiconto(platform::Contesto& ctx, const QString& campo)
{
    platform::Istruzione query(
        Db(ctx),
        QStringLiteral("SELECT %1 FROM Rendiconti WHERE NumPratica = ? ORDER BY rowid LIMIT 1").arg(campo));
    query.Lega(1, ctx.NumPratica);
    return query.Avanza() ? query.Valore(0) : QVariant();
}

// Lock text for a report already printed in its final form; VerificaQuestionarioBloccato puts it
// in the context.
const QString TestoBloccoStampato =
    QStringLiteral("Per l'attività selezionata è già stato stampato il mod. R/1 in definitivo.\r\n"
                   "Non sarà pertanto possibile apportare alcuna modifica alla situazione di rendiconto già "
                   "dichiarata/certificata");
const QString TestoBloccoTrasmesso =
    QStringLiteral("Per l'attività selezionata è già stato trasmesso il questionario semestrale per periodi "
                   "successivi a quello attuale.\r\n"
                   "Non sarà pertanto possibile apportare alcuna modifica alla situazione già "
                   "dichiarata/certificata");

} // namespace

// Makes sure the report row exists, and repeated calls add no second one. An error is shown to the
// user and not passed on, so a normal return does not prove that the row is there.
void PreselezioniRendiconti(platform::Contesto& ctx)
{
    try {
        platform::Database& db = Db(ctx);
        // The same list serves the search and the INSERT, so both must name the four columns in
        // this order.
        const QVariantList chiave = {ctx.GrupOpe, Numero(ctx.Operatore), ctx.AnnGest, ctx.NumPratica};
        if (!HaRighe(
                db,
                QStringLiteral("SELECT 1 FROM Rendiconti WHERE GrupOpe = ? AND Operatore = ? AND AnnGest = ? "
                               "AND NumPratica = ?"),
                chiave)) {
            db.Esegui(QStringLiteral("INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica) "
                                     "VALUES (?, ?, ?, ?)"),
                      chiave);
        }
    } catch (const platform::Errore& errore) {
        ctx.messaggi.Mostra(
            QStringLiteral("%1 - %2 - PreselezioniRendiconti").arg(errore.Descrizione()).arg(errore.Numero()),
            QStringLiteral("ERRORE"), platform::Icona::Critico, platform::Pulsanti::Ok);
    }
}

bool VerificaStato40(platform::Contesto& ctx)
{
    // Two or more compiled statements are not a compiled statement.
    return Conta(Db(ctx),
                 QStringLiteral(
                     "SELECT count(*) FROM SpeseIter WHERE StatoAvanzamento = 40 AND IdAttivita = ?"),
                 {Attivita(ctx)}) == 1;
}

// Needs a progress row at state 59 and exactly four service rows at that state: three or five give
// false.
bool VerificaStato59(platform::Contesto& ctx)
{
    platform::Database& db = Db(ctx);
    if (!HaRighe(db, QStringLiteral("SELECT 1 FROM SpeseIter WHERE StatoAvanzamento = 59 AND IdAttivita = ?"),
                 {Attivita(ctx)})) {
        return false;
    }
    return Conta(db,
                 QStringLiteral("SELECT count(*) FROM ServiziProgetto WHERE StatoAvanzamento = 59 "
                                "AND IdAttivita = ?"),
                 {Attivita(ctx)}) == 4;
}

// Needs a progress row at state 60 and an auditor's row for each approved macro cost item. The
// amount on that row may still be NULL; VerificaRiconosciutoMV is the stricter check on amounts.
bool VerificaStato60(platform::Contesto& ctx)
{
    platform::Database& db = Db(ctx);
    if (!HaRighe(db, QStringLiteral("SELECT 1 FROM SpeseIter WHERE StatoAvanzamento = 60 AND IdAttivita = ?"),
                 {Attivita(ctx)})) {
        return false;
    }
    // Looks for an approved item that has no auditor's row. The IS NOT NULL filter is essential:
    // one NULL in the list would make NOT IN unknown for the missing items, and they would pass
    // unnoticed. With no approved items the answer is true.
    return !HaRighe(
        db,
        QStringLiteral("SELECT 1 FROM Corsi_Spese_Approvate WHERE IdAttivita = ? AND Cod_MacroVoce "
                       "NOT IN (SELECT Cod_MacroVoce FROM QuoteParteMV WHERE IdAttivita = ? "
                       "AND Cod_MacroVoce IS NOT NULL)"),
        {Attivita(ctx), Attivita(ctx)});
}

// Checks coverage first, then amounts, without looking at the progress state. If item 21 is
// approved and its auditor's row has a NULL amount, the item is covered but the result is false;
// an amount of 0 counts as entered.
bool VerificaRiconosciutoMV(platform::Contesto& ctx)
{
    platform::Database& db = Db(ctx);
    if (HaRighe(db,
                QStringLiteral(
                    "SELECT 1 FROM Corsi_Spese_Approvate WHERE IdAttivita = ? AND Cod_MacroVoce NOT IN "
                    "(SELECT Cod_MacroVoce FROM QuoteParteMV WHERE IdAttivita = ? "
                    "AND Cod_MacroVoce IS NOT NULL)"),
                {Attivita(ctx), Attivita(ctx)})) {
        return false;
    }
    return !HaRighe(
        db,
        QStringLiteral("SELECT 1 FROM QuoteParteMV WHERE ImportoRiconosciutoMV IS NULL AND IdAttivita = ?"),
        {Attivita(ctx)});
}

// Rows count whether or not their amount is filled in.
bool EsistonoQuoteParteMV(platform::Contesto& ctx)
{
    return Conta(Db(ctx), QStringLiteral("SELECT count(*) FROM QuoteParteMV WHERE IdAttivita = ?"),
                 {Attivita(ctx)}) > 0;
}

bool EsisteNumVerbale(platform::Contesto& ctx)
{
    // Number 0 is excluded here, whereas CalcolaStatoRendiconto takes it as present.
    platform::Istruzione query(Db(ctx),
                               QStringLiteral("SELECT NumVerbale FROM Rendiconti WHERE NumVerbale > 0 "
                                              "AND NumPratica = ? ORDER BY rowid LIMIT 1"));
    query.Lega(1, ctx.NumPratica);
    return query.Avanza() && !Vuoto(query.Valore(0));
}

bool EsisteTotaleAnticipi(platform::Contesto& ctx)
{
    return !Vuoto(CampoRendiconto(ctx, QStringLiteral("TotaleAnticipiEuro")));
}

bool EsisteRichiestaRevisore(platform::Contesto& ctx)
{
    return frame::EsisteRichiestaRevisorePratica(Db(ctx), ctx.NumPratica);
}

bool EsisteVerbaleSvincoloSaldo(platform::Contesto& ctx)
{
    return HaRighe(Db(ctx), QStringLiteral("SELECT 1 FROM VerbaleSvincoloSaldo WHERE NumPratica = ?"),
                   {ctx.NumPratica});
}

// Each check assumes that the ones before it passed, so the order of the tests is the order of the
// states. A report with a record number but without state 60, for example, is still Compilato.
std::uint8_t CalcolaStatoRendiconto(platform::Contesto& ctx)
{
    if (!VerificaStato40(ctx)) {
        return StatoPratica::NonCompilato;
    }
    if (!VerificaStato60(ctx)) {
        return StatoPratica::Compilato;
    }
    // Only NULL counts as missing here: a record number 0 goes on.
    const QVariant numVerbale = CampoRendiconto(ctx, QStringLiteral("NumVerbale"));
    // A project with no report row gives an invalid value and stops here too.
    if (!numVerbale.isValid() || numVerbale.isNull()) {
        return StatoPratica::Riconosciuto;
    }
    // The flag alone means printed in final form, as the lock text chosen for it says;
    // transmission is proved by the row looked up below.
    if (!ctx.RendicontoTrasmesso) {
        return StatoPratica::ConVerbale;
    }
    return HaRighe(Db(ctx), QStringLiteral("SELECT 1 FROM Rendiconti_Trasmessi WHERE NumPratica = ?"),
                   {ctx.NumPratica})
               ? StatoPratica::Trasmesso
               : StatoPratica::Stampato;
}

// Read the message in the context only after a true result: when the answer is false it is left as
// it was.
bool VerificaQuestionarioBloccato(platform::Contesto& ctx)
{
    // The printed report locks everything, whatever the period, so it is tested first and its
    // message wins.
    if (ctx.RendicontoTrasmesso) {
        ctx.MessaggioBloccoQuestionario = TestoBloccoStampato;
        return true;
    }
    // Periods are compared as numbers (year, then period), so that a period transmitted again,
    // or periods transmitted out of order, lock exactly the earlier ones.
    bool annoOk = false;
    bool periodoOk = false;
    const qlonglong anno = ctx.AnnoSolare.trimmed().toLongLong(&annoOk);
    const qlonglong periodo = ctx.Periodo.trimmed().toLongLong(&periodoOk);
    // With no readable year and period there is nothing to compare, and the questionnaire counts
    // as not locked.
    if (!annoOk || !periodoOk) {
        return false;
    }
    // With period 2 of 2021 selected, a transmitted 3 of 2021 or 1 of 2022 locks it, while 2 of
    // 2021 does not. The casts matter because as text "10" would sort before "9". The year is
    // bound twice, once for each branch of the OR.
    const bool successivo =
        HaRighe(Db(ctx),
                QStringLiteral("SELECT 1 FROM Dichiarazioni_Trasmesse WHERE GrupOpe = ? AND Operatore = ? "
                               "AND AnnGest = ? AND NumPratica = ? AND (CAST(AnnoSolare AS INTEGER) > ? OR "
                               "(CAST(AnnoSolare AS INTEGER) = ? AND CAST(Periodo AS INTEGER) > ?))"),
                {ctx.GrupOpe, Numero(ctx.Operatore), ctx.AnnGest, ctx.NumPratica, anno, anno, periodo});
    if (successivo) {
        ctx.MessaggioBloccoQuestionario = TestoBloccoTrasmesso;
    }
    return successivo;
}

// Takes a printed report back after two confirmations; any answer other than yes leaves before the
// database is touched. The writes succeed or fail together, and an error reaches the caller
// without the closing messages.
void SbloccaR1(platform::Contesto& ctx)
{
    if (ctx.messaggi.Mostra(QStringLiteral("Procedere allo sblocco dell'R1 per la pratica") + ctx.NumPratica +
                                QStringLiteral(" ?"),
                            QStringLiteral("Conferma sblocco stato 60"), platform::Icona::Nessuna,
                            platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return;
    }
    if (ctx.messaggi.Mostra(
            QStringLiteral("Hai già verificato la situazione delle rate di anticipo e cancellato il "
                           "campo DB_VERB_REND su DB_CONVENZIONE?"),
            QStringLiteral("Verifiche su Centrale effettuate?"), platform::Icona::Nessuna,
            platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return;
    }
    platform::Database& db = Db(ctx);
    {
        platform::Transazione transazione(db);
        // Only the "no current record" error is turned into id 0; others are thrown again and stop
        // the unlock before its first write. The literal is 0L because both returns of the lambda
        // must have the same type, long.
        const long idOperazione = [&ctx] {
            try {
                return LeggiIdOperazione(ctx);
            } catch (const platform::Errore& errore) {
                // A project without activities has no operation: its check lists are none.
                if (errore.Numero() == platform::Errore::NessunRecordCorrente) {
                    return 0L;
                }
                throw;
            }
        }();
        db.Esegui(QStringLiteral("DELETE FROM VerbaleSvincoloSaldo WHERE NumPratica = ?"), {ctx.NumPratica});
        // The flag is cleared on all activities of the project, not just the current one.
        db.Esegui(QStringLiteral("UPDATE Corsi SET RendicontoTrasmesso = 0 WHERE NumPratica = ?"),
                  {ctx.NumPratica});
        // NumVerbale must become NULL and not 0: CalcolaStatoRendiconto lets 0 go on to the later
        // states, while NULL brings the project back to Riconosciuto at most.
        db.Esegui(
            QStringLiteral("UPDATE Rendiconti SET NumVerbale = NULL, DataVerbale = NULL, NoteVerbale = '', "
                           "Esito = NULL WHERE NumPratica = ?"),
            {ctx.NumPratica});
        db.Esegui(QStringLiteral("UPDATE OperazioneCheckList SET FlagStampata = 'N', DataStampa = NULL, "
                                 "DataStampaTX = '' WHERE IdOperazione = ?"),
                  {static_cast<qlonglong>(idOperazione)});
        transazione.Conferma();
    }
    // Shown after the inner block has closed, so the user is told of success only once the changes
    // are confirmed, and no transaction stays open while a message waits.
    ctx.messaggi.Mostra(QStringLiteral("Sblocco del Rendiconto eseguito."));
    ctx.messaggi.Mostra(QStringLiteral("Verifica/Aggiorna le rate di acconto."));
}

QVariant RestituisciVuoto(const QVariant& valore)
{
    Q_UNUSED(valore);
    return QVariant(QString(QLatin1String("")));
}

} // namespace rules
