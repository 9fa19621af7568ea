/*
 * Reads and writes the check-list rows of the local database: headers in OperazioneNumCheckList
 * and items in OperazioneCheckList, both tied to a project through the activities in Corsi. One
 * group of queries tells which operations still lack a number or items, which is what the download
 * works through; another feeds the operation list and the item grid. On the write side an item's
 * answers are stored first and the sheet flag of its operation is then recomputed from the count
 * of open items. Nothing is cached between calls, so each result reflects the tables at that
 * moment.
 */
#include "checklists/DatiCheckList.h"

#include "platform/Database.h"
#include "rules/RicerchePratica.h"

namespace checklists {

namespace {

platform::Database& Db(platform::Contesto& ctx)
{
    return ctx.BaseDatiAperta();
}

// Runs a count(*) query, which yields one row even when nothing matches, so "none" arrives as 0
// and callers simply compare with 0.
qlonglong Conta(platform::Contesto& ctx, const QString& sql, const QVariantList& parametri)
{
    return Db(ctx).ValoreScalare(sql, parametri).toLongLong();
}

// Turns a database value into grid text. NULL becomes an empty cell, and a date with a time loses
// the time: 5 March 2016, 10:30 is shown as "05/03/2016".
QString TestoCella(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull()) {
        return {};
    }
    if (valore.typeId() == QMetaType::QDate) {
        return valore.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    if (valore.typeId() == QMetaType::QDateTime) {
        return valore.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    }
    return valore.toString();
}

// The project's operations whose id is not among those the subquery (one of this file's) lists.
std::vector<long> OperazioniFuori(platform::Contesto& ctx, const QString& sottoquery)
{
    // The subquery must have exactly one placeholder, the period, and must not yield a NULL id:
    // NOT IN would then be true for no row and the result would come back empty.
    platform::Istruzione s(Db(ctx), QStringLiteral("SELECT DISTINCT IdOperazione FROM Corsi WHERE NumPratica = ? AND "
                                                   "IdOperazione IS NOT NULL AND IdOperazione NOT IN (") +
                                        sottoquery + QStringLiteral(") ORDER BY IdOperazione"));
    // Binding is by position: the project's placeholder comes first in the text, the subquery's
    // period second.
    s.Lega(1, ctx.NumPratica).Lega(2, PeriodoFinale);
    std::vector<long> operazioni;
    // The ids are copied out before returning, so the caller can write to these same tables while
    // walking the list.
    while (s.Avanza()) {
        operazioni.push_back(static_cast<long>(s.Intero(0)));
    }
    return operazioni;
}

} // namespace

// A header counts only with a number other than 0. With operation 10 numbered 5, operation 11
// numbered 0 and operation 12 without a header, the result is 11 and 12. A NULL number fails the
// "<> 0" test too, so its operation is listed.
std::vector<long> OperazioniSenzaNumero(platform::Contesto& ctx)
{
    return OperazioniFuori(ctx, QStringLiteral("SELECT IdOperazione FROM OperazioneNumCheckList WHERE Periodo = ? "
                                               "AND NumCheckList <> 0"));
}

// One stored item is enough to drop an operation from this list. That is why a download has to
// store a list whole or not at all.
std::vector<long> OperazioniSenzaVoci(platform::Contesto& ctx)
{
    return OperazioniFuori(ctx, QStringLiteral("SELECT IdOperazione FROM OperazioneCheckList WHERE Periodo = ?"));
}

// Unlike OperazioniSenzaNumero, this takes the project from its parameter and leaves out operation
// 0. It counts activities rather than operations, which makes no difference to the yes or no
// returned.
bool OperazioniSenzaNumCheckList(platform::Contesto& ctx, const QString& numPratica)
{
    return Conta(ctx,
                 QStringLiteral("SELECT count(*) FROM Corsi WHERE NumPratica = ? AND IdOperazione <> 0 AND "
                                "IdOperazione NOT IN (SELECT IdOperazione FROM OperazioneNumCheckList "
                                "WHERE Periodo = ? AND NumCheckList <> 0)"),
                 {numPratica, PeriodoFinale}) > 0;
}

bool EsistonoVociOperazione(platform::Contesto& ctx, long idOperazione, const QString& periodo)
{
    return Conta(ctx,
                 QStringLiteral("SELECT count(*) FROM OperazioneCheckList WHERE IdOperazione = ? AND Periodo = ?"),
                 {static_cast<qlonglong>(idOperazione), periodo}) > 0;
}

long LeggiNumCheckList(platform::Contesto& ctx, long idOperazione, const QString& periodo)
{
    platform::Istruzione s(Db(ctx), QStringLiteral("SELECT NumCheckList FROM OperazioneNumCheckList "
                                                   "WHERE IdOperazione = ? AND Periodo = ?"));
    s.Lega(1, static_cast<qlonglong>(idOperazione)).Lega(2, periodo);
    // A missing header and a header numbered 0 both give 0; EsisteTestataOperazione tells the two
    // apart.
    if (!s.Avanza()) {
        return 0;
    }
    // A NULL is raised as an error so that it can't be mistaken for the 0 of a number still to be
    // downloaded.
    if (s.EnNullo(0)) {
        throw platform::Errore(platform::Errore::TipoNonCorrispondente,
                               QStringLiteral("Numero di check list assente per l'operazione ") +
                                   QString::number(idOperazione) + QLatin1Char('.'));
    }
    return static_cast<long>(s.Intero(0));
}

// Looks only for the row, whatever its number, so a header just created with number 0 already
// counts.
bool EsisteTestataOperazione(platform::Contesto& ctx, long idOperazione, const QString& periodo)
{
    return Conta(ctx,
                 QStringLiteral("SELECT count(*) FROM OperazioneNumCheckList WHERE IdOperazione = ? AND Periodo = ?"),
                 {static_cast<qlonglong>(idOperazione), periodo}) > 0;
}

std::vector<OperazioneElenco> ElencoOperazioni(platform::Contesto& ctx)
{
    // The join repeats an operation for each of its activities and GROUP BY folds the copies:
    // three activities on one operation give one entry.
    platform::Istruzione s(
        Db(ctx), QStringLiteral("SELECT o.IdOperazione, o.Denominazione FROM OperazioneNumCheckList o "
                                "INNER JOIN Corsi c ON c.IdOperazione = o.IdOperazione "
                                "WHERE c.NumPratica = ? AND o.Periodo = ? "
                                "GROUP BY o.IdOperazione, o.Denominazione ORDER BY o.IdOperazione"));
    s.Lega(1, ctx.NumPratica).Lega(2, PeriodoFinale);
    std::vector<OperazioneElenco> elenco;
    while (s.Avanza()) {
        elenco.push_back({static_cast<long>(s.Intero(0)), s.Testo(1)});
    }
    return elenco;
}

QList<QStringList> VociGriglia(platform::Contesto& ctx, long idOperazione)
{
    // The selected columns must stay in the order of ColonnaVoce, since the grid finds them by
    // position. CodItem settles the order of items that share a sequence number.
    platform::Istruzione s(
        Db(ctx), QStringLiteral("SELECT NumSequenzaItem, CodIndice, CodIndicatore, DescControllo, FlagBloccante, "
                                "DataCreazione, Verifica, Esito, Motivazione, Raccomandazioni, FlagStampata, "
                                "DataStampa, VoceCompleta, SchedaCompleta FROM OperazioneCheckList "
                                "WHERE IdOperazione = ? AND Periodo = ? ORDER BY NumSequenzaItem, CodItem"));
    s.Lega(1, static_cast<qlonglong>(idOperazione)).Lega(2, PeriodoFinale);
    QList<QStringList> righe;
    while (s.Avanza()) {
        // The leading empty cell stands for ColFissa and shifts the rest by one: query column 0
        // lands in ColNumSequenzaItem (1) and column 13 in ColSchedaCompleta (14), 15 cells in
        // all.
        QStringList riga{QString()};
        for (int colonna = 0; colonna < s.NumeroColonne(); ++colonna) {
            riga << TestoCella(s.Valore(colonna));
        }
        righe << riga;
    }
    return righe;
}

long ContaVociIncomplete(platform::Contesto& ctx, long idOperazione)
{
    // IFNULL makes a NULL flag count as open; a bare "<> 'S'" would be neither true nor false for
    // it and would skip the row.
    return static_cast<long>(Conta(ctx,
                                   QStringLiteral("SELECT count(*) FROM OperazioneCheckList WHERE IdOperazione = ? "
                                                  "AND Periodo = ? AND IFNULL(VoceCompleta, '') <> 'S'"),
                                   {static_cast<qlonglong>(idOperazione), PeriodoFinale}));
}

bool VerificaSchedeAcquisite(platform::Contesto& ctx)
{
    return Conta(ctx,
                 QStringLiteral("SELECT count(*) FROM OperazioneNumCheckList WHERE IdOperazione IN "
                                "(SELECT IdOperazione FROM Corsi WHERE NumPratica = ?) AND IdOperazione NOT IN "
                                "(SELECT IdOperazione FROM OperazioneCheckList WHERE Periodo = ?)"),
                 {ctx.NumPratica, PeriodoFinale}) == 0;
}

void SalvaVoce(platform::Contesto& ctx, const ChiaveVoce& chiave, const ValoriVoce& valori, const QString& flag)
{
    // The row is found first and updated by rowid, so that one row changes even if several match
    // the key; the lowest rowid wins.
    const QVariant riga = Db(ctx).ValoreScalare(
        QStringLiteral("SELECT rowid FROM OperazioneCheckList WHERE IdOperazione = ? AND Periodo = ? AND "
                       "CodIndice = ? AND CodIndicatore = ? AND NumSequenzaItem = ? ORDER BY rowid LIMIT 1"),
        {static_cast<qlonglong>(chiave.idOperazione), PeriodoFinale, chiave.codIndice, chiave.codIndicatore,
         chiave.numSequenza.toLongLong()});
    // Without this check the UPDATE would match no row and the user's answers would be lost
    // without a word.
    if (!riga.isValid()) {
        throw platform::Errore(platform::Errore::NessunRecordCorrente,
                               QStringLiteral("La voce della check list non è più presente nella base dati."));
    }
    // Only this row's SchedaCompleta is blanked. The operation's other items keep their old value
    // until AggiornaSchedaCompleta rewrites them all.
    Db(ctx).Esegui(QStringLiteral("UPDATE OperazioneCheckList SET Verifica = ?, Esito = ?, Motivazione = ?, "
                                  "Raccomandazioni = ?, FlagStampata = 'N', VoceCompleta = ?, SchedaCompleta = '' "
                                  "WHERE rowid = ?"),
                   {valori.verifica, valori.esito, valori.motivazione, valori.raccomandazione, flag, riga});
}

void AggiornaSchedaCompleta(platform::Contesto& ctx, long idOperazione)
{
    // Counts what is stored now, so it must run after the item is saved. With two items open the
    // flag is "N"; once the last one is saved as "S" the count is 0 and the flag turns "S".
    const QString scheda = ContaVociIncomplete(ctx, idOperazione) > 0 ? QStringLiteral("N") : QStringLiteral("S");
    Db(ctx).Esegui(
        QStringLiteral("UPDATE OperazioneCheckList SET SchedaCompleta = ? WHERE IdOperazione = ? AND Periodo = ?"),
        {scheda, static_cast<qlonglong>(idOperazione), PeriodoFinale});
}

void ConfermaVoce(platform::Contesto& ctx, const ChiaveVoce& chiave, const ValoriVoce& valori)
{
    // Both writes become final only at Conferma; an exception in either step leaves the function
    // before reaching it.
    platform::Transazione transazione(Db(ctx));
    SalvaVoce(ctx, chiave, valori, QStringLiteral("S"));
    AggiornaSchedaCompleta(ctx, chiave.idOperazione);
    transazione.Conferma();
}

void CompilaPositivo(platform::Contesto& ctx, long idOperazione, bool tutteLeVoci)
{
    // The shared text already holds the first placeholder, the period, so each branch binds the
    // period first and its own value second.
    const QString imposta = QStringLiteral(
        "UPDATE OperazioneCheckList SET Verifica = 'SI', Esito = 'PO', VoceCompleta = 'S', SchedaCompleta = 'S', "
        "Motivazione = '', Raccomandazioni = '' WHERE Periodo = ? ");
    // With tutteLeVoci the idOperazione argument is ignored, and items already answered are
    // overwritten too, their reasons and recommendations included.
    if (tutteLeVoci) {
        Db(ctx).Esegui(imposta + QStringLiteral("AND IdOperazione IN (SELECT IdOperazione FROM Corsi WHERE NumPratica = ?)"),
                       {PeriodoFinale, ctx.NumPratica});
    } else {
        // Items already marked "S" are not matched, so answers given by hand stay as they are.
        Db(ctx).Esegui(imposta + QStringLiteral("AND VoceCompleta = 'N' AND IdOperazione = ?"),
                       {PeriodoFinale, static_cast<qlonglong>(idOperazione)});
    }
}

} // namespace checklists
