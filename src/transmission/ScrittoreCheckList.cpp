// The X records of the final report's attachment: the items of the operation's check list, marked
// as printed and transmitted by the same build. The marks are written in the build's transaction,
// so they stay only with a complete file.

#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/Impostazioni.h"
#include "rules/RicerchePratica.h"
#include "transmission/Allegati.h"
#include "transmission/CodificheAllegato.h"
#include "transmission/CostruzioneAllegato.h"
#include "frame/NomiFile.h"

namespace transmission::interno {

namespace {

// The region keeps the first 200 characters of an item's check text.
constexpr qsizetype LunghezzaControllo = 200;

// Every row of the project's operations.
const QString RighePratica =
    QStringLiteral(" WHERE IdOperazione IN (SELECT IdOperazione FROM Corsi WHERE NumPratica = ?)");

// The position of a name here is its index in the SELECT, so this list and the enum below must
// change together. The same names identify the field in a refusal.
const char* const ColonneVoce[] = {"IdOperazione",  "Periodo",          "CodItem",
                                   "DescControllo", "NumSequenzaItem",  "IdIndice",
                                   "CodIndice",     "IdIndicatore",     "CodIndicatore",
                                   "NumCheckList",  "CodTipoCheckList", "FlagLuogoControllo",
                                   "DataCreazione", "Id_Convenzione",   "Verifica",
                                   "Esito",         "Motivazione",      "Raccomandazioni",
                                   "FlagStampata",  "DataStampaTX",     "DataStampa"};
// The order matters beyond the indexes: ScriviTipoX_R1 loops from vNumSequenzaItem to
// vFlagLuogoControllo and relies on the columns between them being adjacent and in sending order.
enum
{
    vIdOperazione,
    vPeriodo,
    vCodItem,
    vDescControllo,
    vNumSequenzaItem,
    vIdIndice,
    vCodIndice,
    vIdIndicatore,
    vCodIndicatore,
    vNumCheckList,
    vCodTipoCheckList,
    vFlagLuogoControllo,
    vDataCreazione,
    vId_Convenzione,
    vVerifica,
    vEsito,
    vMotivazione,
    vRaccomandazioni,
    vFlagStampata,
    vDataStampaTX,
    vDataStampa
};

// Missing, NULL and zero-length values are treated alike, because the date columns may hold either
// NULL or an empty text. A text of blanks is not empty here.
bool Vuoto(const QVariant& valore)
{
    return !valore.isValid() || valore.isNull() || valore.toString().isEmpty();
}

// Only builds the message and its window title; the caller throws it. It has a type of its own,
// distinct from the AllegatoNonCreato used for the other refusals here.
ArrestoAllegato IncoerenzaData(Costruzione& c)
{
    const QString indirizzo = platform::LeggiImpostazione(c.ctx.FileINI, MailAssistenzaCheckList);
    return {QStringLiteral("Si è verificato un errore di incoerenza nella data della checklist!\r\n"
                           "Contattare l'assistenza ") +
                indirizzo +
                QStringLiteral(" riportando questo messaggio eallegando la base dati.\r\n"
                               "L'applicativo si chiuderà automaticamente."),
            QStringLiteral("Controllo Data Stampa check List")};
}

// The operation number the X records are written for. It starts at 0 so that a lookup without a
// record and a stored 0 end in the same refusal; other database errors are passed on unchanged.
long OperazioneScritta(Costruzione& c)
{
    long operazione = 0;
    try {
        operazione = rules::LeggiIdOperazione(c.ctx);
    } catch (const platform::Errore& errore) {
        if (errore.Numero() != platform::Errore::NessunRecordCorrente) {
            throw;
        }
    }
    if (operazione == 0) {
        throw AllegatoNonCreato{QStringLiteral("La prima attività della pratica %1 non ha un'operazione: la "
                                               "check list non può essere trasmessa.")
                                    .arg(c.ctx.NumPratica)};
    }
    return operazione;
}

// Turns the "no current record" error into a refusal that names the operation and the table to
// look at. Any other error is rethrown, so a real database failure is not reported as a missing
// heading.
long Convenzione(Costruzione& c, long operazione)
{
    try {
        return rules::LeggiIdConvenzione(c.ctx, operazione);
    } catch (const platform::Errore& errore) {
        if (errore.Numero() != platform::Errore::NessunRecordCorrente) {
            throw;
        }
    }
    throw AllegatoNonCreato{
        QStringLiteral("Manca l'intestazione della check list dell'operazione %1 (tabella "
                       "OperazioneNumCheckList).")
            .arg(operazione)};
}

// Marks the project's rows: printed today unless already printed, and a transmission date where
// none is. A check list printed before the transmission date existed first gets its first row's
// print date on every row.
void SegnaStampate(Costruzione& c, long operazione)
{
    // One row, the first in item order, decides for the whole project whether the old print date
    // has to be spread. The same query shows whether the check list has any items at all.
    platform::Istruzione prima(c.db,
                               QStringLiteral("SELECT DataStampa, DataStampaTX FROM OperazioneCheckList "
                                              "WHERE IdOperazione = ? ORDER BY NumSequenzaItem, CodItem, "
                                              "Periodo LIMIT 1"));
    prima.Lega(1, static_cast<qlonglong>(operazione));
    if (!prima.Avanza()) {
        throw AllegatoNonCreato{
            QStringLiteral("La check list dell'operazione %1 non ha voci (tabella OperazioneCheckList): il "
                           "rendiconto non può essere trasmesso senza.")
                .arg(operazione)};
    }
    // The values are taken out before the statement is reset, and the reset comes before the
    // updates of the table it was reading.
    const QVariant dataStampa = prima.Valore(0);
    // True only for a first row with a print date and no transmission date. With both dates
    // present, or with no print date, the stored print dates are left as they are by the next
    // step.
    const bool allinea = !Vuoto(dataStampa) && Vuoto(prima.Valore(1));
    prima.Reimposta();

    const QVariant pratica = c.ctx.NumPratica;
    // Must run before the update below. That one puts today's date on rows not yet marked 'S', so
    // the spread date remains just on rows already marked; in the opposite order it would
    // overwrite today's date on the newly printed ones.
    if (allinea) {
        c.db.Esegui(QStringLiteral("UPDATE OperazioneCheckList SET DataStampa = ?") + RighePratica,
                    {dataStampa, pratica});
    }
    c.db.Esegui(QStringLiteral(
                    "UPDATE OperazioneCheckList SET FlagStampata = 'S', DataStampa = ?, DataStampaTX = ?") +
                    RighePratica + QStringLiteral(" AND FlagStampata <> 'S'"),
                {c.oggi, c.dataOggi, pratica});
    // Reaches the rows already marked 'S' that still lack a transmission date. A date from an
    // earlier transmission is kept, so sending again does not change it.
    c.db.Esegui(QStringLiteral("UPDATE OperazioneCheckList SET DataStampaTX = ?") + RighePratica +
                    QStringLiteral(" AND (DataStampaTX IS NULL OR DataStampaTX = '')"),
                {c.dataOggi, pratica});
}

} // namespace

// Marks first and reads afterwards, so the records carry the flags, dates and convention number
// just stored. SegnaStampate covers all the operations of the project, while the records written
// here are those of the single operation found by OperazioneScritta.
void ScriviTipoX_R1(Costruzione& c)
{
    const long operazione = OperazioneScritta(c);
    SegnaStampate(c, operazione);
    const long convenzione = Convenzione(c, operazione);
    // Id_Convenzione is one of the columns sent, so it has to be stored before the SELECT below
    // reads the items.
    c.db.Esegui(QStringLiteral("UPDATE OperazioneCheckList SET Id_Convenzione = ? WHERE IdOperazione = ?"),
                {static_cast<qlonglong>(convenzione), static_cast<qlonglong>(operazione)});

    platform::Istruzione voci(
        c.db, QStringLiteral("SELECT %1 FROM OperazioneCheckList WHERE IdOperazione = ? ORDER "
                             "BY IdOperazione, NumSequenzaItem, CodItem, Periodo")
                  .arg(ElencoColonne(ColonneVoce)));
    voci.Lega(1, static_cast<qlonglong>(operazione));
    while (voci.Avanza()) {
        const QVariant dataStampa = voci.Valore(vDataStampa);
        // Also used for the comparison with c.dataOggi. That compares texts, which follows the
        // calendar only when both have the same fixed-width form with year, month and day in that
        // sequence.
        const std::optional<QString> stampata = CampoData(dataStampa);
        if (!stampata) {
            throw AllegatoNonCreato{
                QStringLiteral("La voce %1 della check list dell'operazione %2 ha una data di "
                               "stampa che non si può leggere (\"%3\").")
                    .arg(CampoSemplice(voci.Valore(vCodItem)))
                    .arg(operazione)
                    .arg(dataStampa.toString())};
        }
        // A print date after today means the clock was put back since an earlier build.
        if (Vuoto(voci.Valore(vDataStampaTX)) || *stampata > c.dataOggi) {
            // SegnaStampate has just filled the empty transmission dates of the project's rows, so
            // one still empty here is as inconsistent as a print date in the future. Both stop the
            // build with the same message.
            throw IncoerenzaData(c);
        }
        const auto semplice = [&](int i) { c.record.Campo(CampoSemplice(voci.Valore(i)), ColonneVoce[i]); };
        // The reason, the recommendations and the check text may hold line ends: kept on one line.
        const auto testo = [&](int i) {
            // The record format ends a record with CR LF and refuses a value that holds a line
            // end, so the replacement has to come before Campo.
            c.record.Campo(frame::SostituisciACapo(CampoSemplice(voci.Valore(i))), ColonneVoce[i]);
        };

        c.record.Inizia('X', QStringLiteral("voce %1 della check list dell'operazione %2")
                                 .arg(CampoSemplice(voci.Valore(vCodItem)))
                                 .arg(operazione));
        // These bytes were encoded once for the fields that records repeat. The number passed must
        // be the count of fields they hold, here five and then two.
        c.record.Campi(c.chiavePratica, 5);
        c.record.Campi(c.trasmissioneInstallazione, 2);
        c.record.Campo(QStringLiteral("60"), "costante");
        semplice(vIdOperazione);
        semplice(vPeriodo);
        semplice(vCodItem);
        // The cut comes before the line ends are replaced, so the 200 characters are counted on
        // the text as read: one of 250 loses its last 50, one of 80 stays whole.
        c.record.Campo(frame::SostituisciACapo(CampoSemplice(voci.Valore(vDescControllo)).left(LunghezzaControllo)),
                       ColonneVoce[vDescControllo]);
        // Eight adjacent columns, indexes 4 to 11, that need no treatment of their own.
        for (int i = vNumSequenzaItem; i <= vFlagLuogoControllo; ++i) {
            semplice(i);
        }
        const QVariant creazione = voci.Valore(vDataCreazione);
        // The stored value goes along with the encoded one, so that a date that cannot be read is
        // refused with its original text.
        c.record.Campo(CampoData(creazione), ColonneVoce[vDataCreazione], creazione);
        semplice(vId_Convenzione);
        semplice(vVerifica);
        semplice(vEsito);
        testo(vMotivazione);
        testo(vRaccomandazioni);
        semplice(vFlagStampata);
        semplice(vDataStampaTX);
        c.CodaR1();
        c.record.Chiudi();
    }
}

} // namespace transmission::interno
