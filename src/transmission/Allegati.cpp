/*
 * Builds the two transmission attachments, DPS and R1, in memory and writes each to the program
 * folder under a name made from the current selection. A shared build object carries the numbers,
 * the encoded keys and the record writer through the steps. The order matters: database check,
 * transmission and installation numbers, file name, keys, records, and the file last. Both public
 * entry points run their builder inside one wrapper, which turns a refusal or a platform error
 * into a reason for the caller and a stop into the end of the program.
 */
#include "transmission/Allegati.h"

#include <functional>

#include <QFile>

#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/FineProgramma.h"
#include "rules/StampaR1.h"
#include "transmission/CodificheAllegato.h"
#include "transmission/CostruzioneAllegato.h"
#include "frame/NomiFile.h"

namespace transmission {

using interno::ArrestoAllegato;
using interno::Costruzione;

namespace {

const QString PrefissoDebug = QStringLiteral("DEBUG_");

// The next transmission number: the highest registered one plus 1, or 1.
QString ProssimaTrasmissione(platform::Database& db, const QString& sql, const QVariantList& parametri)
{
    // Choosing the row is left to the SQL; this adds 1 to what it returns, so 7 gives "8". No row
    // and a NULL both give "1".
    const QVariant ultimo = db.ValoreScalare(sql, parametri);
    return QString::number(ultimo.isValid() && !ultimo.isNull() ? ultimo.toLongLong() + 1 : 1);
}

QString LeggiNumInstall(platform::Database& db)
{
    platform::Istruzione query(db,
                               QStringLiteral("SELECT NumInstall FROM Installazione ORDER BY rowid LIMIT 1"));
    // A missing row and a blank value end up as the same empty text and are refused alike, because
    // the number becomes part of the file name and of the keys.
    const QString numero = query.Avanza() ? query.Testo(0).trimmed() : QString();
    if (numero.isEmpty()) {
        throw AllegatoNonCreato{QStringLiteral("Manca il numero d'installazione (tabella Installazione).")};
    }
    return numero;
}

// The debug name and its message, the removal of an older file of the same name.
void PreparaFile(Costruzione& c)
{
    // The prefix goes into the shared name itself, so the removal below, the later write and the
    // name returned to the caller all use it, and a file with the plain name stays untouched.
    if (c.ctx.ModalitaDebug()) {
        c.nomeAllegato = PrefissoDebug + c.nomeAllegato;
        c.ctx.messaggi.Mostra(
            QStringLiteral("Il nome dell'allegato è stato modificato ( ") + c.nomeAllegato +
                QStringLiteral(" ) in modo che possa essere inviato ma che non venga acquisito."),
            QStringLiteral("Modalità DEBUG"), platform::Icona::Informazione);
    }
    // The name is built from stored values: it must stay a bare name in the program folder.
    if (c.nomeAllegato.contains(QLatin1Char('/')) || c.nomeAllegato.contains(QLatin1Char('\\'))) {
        throw AllegatoNonCreato{
            QStringLiteral("Il nome dell'allegato (%1) non è un nome di file valido.").arg(c.nomeAllegato)};
    }
    const QString percorso = c.ctx.PercorsoInCartellaProgramma(c.nomeAllegato);
    // The old file goes before any record is built, so a build that fails later leaves no earlier
    // attachment that could be taken for the new one.
    if (QFile::exists(percorso) && !QFile::remove(percorso)) {
        throw AllegatoNonCreato{
            QStringLiteral("Il file %1 di una creazione precedente non può essere eliminato.").arg(percorso)};
    }
}

// Writes the complete attachment under a temporary name and renames it into place.
void ScriviFile(Costruzione& c, const QByteArray& testo)
{
    platform::FileSicuro::Scrivi(c.ctx.PercorsoInCartellaProgramma(c.nomeAllegato), testo, c.ctx.SondaFile);
}

QString MotivoErrore(const platform::Errore& errore)
{
    return QStringLiteral("Errore durante la creazione dell'allegato: ") +
           platform::NumeroEDescrizione(errore);
}

// Runs a builder and fills one half of the result: the file name with an empty reason on success,
// an empty name with the reason on failure. A refusal keeps its own text, while a platform error
// gets an introduction. Exceptions of other types pass through to the caller.
EsitoAllegato Esegui(platform::Contesto& ctx, const std::function<QString()>& costruisci)
{
    try {
        return {costruisci(), QString()};
    } catch (const AllegatoNonCreato& rifiuto) {
        return {QString(), rifiuto.motivo};
    } catch (const platform::Errore& errore) {
        return {QString(), MotivoErrore(errore)};
    } catch (const ArrestoAllegato& arresto) {
        // By now the build's transaction is rolled back and no file was written.
        ctx.messaggi.Mostra(arresto.testo, arresto.titolo, platform::Icona::Critico, platform::Pulsanti::Ok);
        // Thrown from inside a handler, so the neighbouring handlers do not catch it and it
        // reaches the caller of the public function.
        throw platform::FineProgramma{1, arresto.titolo};
    }
}

// Has to run before a Costruzione is made, because that constructor dereferences DatabaseAperto
// without testing it.
void VerificaBaseDati(platform::Contesto& ctx)
{
    if (!ctx.DatabaseAperto || !ctx.DatabaseAperto->Aperto()) {
        throw AllegatoNonCreato{QStringLiteral("La base dati non è aperta.")};
    }
}

QString CostruisciDPS(platform::Contesto& ctx)
{
    VerificaBaseDati(ctx);
    // Declared before the build object, which writes the records into it by reference; it must
    // therefore outlive that object.
    QByteArray testo;
    Costruzione c(ctx, testo);
    // The number of declaration periods in the year only serves to pick the letter in the file
    // name: 4 rows give "T".
    const qlonglong periodi =
        c.db.ValoreScalare(QStringLiteral("SELECT count(*) FROM Periodi_Dichiarazione WHERE CodDiret = ? AND "
                                          "AnnGest = ?"),
                           {c.codDiret, ctx.AnnGest})
            .toLongLong();
    // Counted separately for each period of the pratica. Until the table gains a row for this
    // selection, a repeat gets the same number.
    c.numTrasm = ProssimaTrasmissione(
        c.db,
        QStringLiteral("SELECT NumTrasm FROM Dichiarazioni_Trasmesse WHERE CodDiret = ? AND AnnGest = ? AND "
                       "GrupOpe = ? AND Operatore = ? AND AnnoSolare = ? AND Periodo = ? AND NumPratica = ? "
                       "ORDER BY NumTrasm DESC LIMIT 1"),
        {c.codDiret, ctx.AnnGest, ctx.GrupOpe, c.operatore, ctx.AnnoSolare, ctx.Periodo, ctx.NumPratica});
    c.numInstall = LeggiNumInstall(c.db);
    // Also published in the context, where it stays even if a later step fails.
    ctx.NumInstall = c.numInstall;
    c.nomeAllegato = NomeAllegatoDPS(ctx, LetteraPeriodo(periodi), c.numInstall, c.numTrasm);
    PreparaFile(c);
    // Needs both numbers set above, since they are encoded into the keys, and must come before the
    // first record.
    c.PreparaChiavi();

    interno::ScriviTestata_spese(c);
    interno::ScriviTipoA_spese(c);
    interno::ScriviTipoB_spese(c);
    interno::ScriviTipoD_spese(c);
    interno::ScriviTipoE_spese(c);
    interno::ScriviChiusura_spese(c);
    ScriviFile(c, testo);
    return c.nomeAllegato;
}

QString CostruisciR1(platform::Contesto& ctx)
{
    VerificaBaseDati(ctx);
    QByteArray testo;
    Costruzione c(ctx, testo);
    c.numTrasm = ProssimaTrasmissione(
        c.db,
        QStringLiteral("SELECT NumTrasm FROM Rendiconti_Trasmessi WHERE CodDiret = ? AND AnnGest = ? AND "
                       "GrupOpe = ? AND Operatore = ? AND NumPratica = ? ORDER BY rowid LIMIT 1"),
        {c.codDiret, ctx.AnnGest, ctx.GrupOpe, c.operatore, ctx.NumPratica});
    c.numInstall = LeggiNumInstall(c.db);
    ctx.NumInstall = c.numInstall;
    c.nomeAllegato = NomeAllegatoR1(ctx, c.numInstall, c.numTrasm);
    PreparaFile(c);
    c.PreparaChiavi();
    // The print tables are refilled for the current activity.
    if (!c.db.ValoreScalare(QStringLiteral("SELECT 1 FROM Corsi WHERE IdAttivita = ? AND NumPratica = ?"),
                            {static_cast<qlonglong>(ctx.IdAttivita), ctx.NumPratica})
             .isValid()) {
        throw AllegatoNonCreato{QStringLiteral("Manca l'attività %1 della pratica %2 (tabella Corsi).")
                                    .arg(ctx.IdAttivita)
                                    .arg(ctx.NumPratica)};
    }

    // The print tables and the check-list marks change together, and only with a complete file.
    platform::Transazione transazione(c.db);
    // Uses the date taken when the build began, so the print tables and the records agree even if
    // midnight passes meanwhile.
    rules::PreparaStampaR1(ctx, QStringLiteral("Originale"), c.dataOggi);
    interno::ScriviTestata_R1(c);
    interno::ScriviTipoA_R1(c);
    interno::ScriviTipoB_R1(c);
    interno::ScriviTipoC_R1(c);
    interno::ScriviTipoD_R1(c);
    interno::ScriviTipoE_R1(c);
    interno::ScriviTipoI_R1(c);
    interno::ScriviTipoL_R1(c);
    interno::ScriviTipoX_R1(c);
    interno::ScriviChiusura_R1(c);
    // Written before the commit: if writing fails, the exception leaves the transaction
    // unconfirmed and the table changes are rolled back.
    ScriviFile(c, testo);
    try {
        transazione.Conferma();
    } catch (...) {
        // The file is already in place when the commit fails, so it is removed to avoid an
        // attachment whose table changes were undone. The error then goes on to the wrapper.
        QFile::remove(ctx.PercorsoInCartellaProgramma(c.nomeAllegato));
        throw;
    }
    return c.nomeAllegato;
}

} // namespace

namespace interno {

// Reads the clock once for the whole build. dataOggi is computed from oggi, and C++ initialises
// members in the order the class declares them, so oggi must stay declared before dataOggi.
Costruzione::Costruzione(platform::Contesto& contesto, QByteArray& testo)
    : ctx(contesto), db(*contesto.DatabaseAperto), record(testo), oggi(contesto.Adesso().date()),
      dataOggi(DataCompatta(oggi)),
      codDiret(NumeroSelezione(contesto.CodDiret, QStringLiteral("Il numero del bando"))),
      operatore(NumeroSelezione(contesto.Operatore, QStringLiteral("Il codice dell'operatore")))
{}

// Encodes once the field groups that the records repeat. The counts passed with them to Campi
// match the values listed here: 5 for chiavePratica, 2 for periodo and for the installation and
// transmission pair, 1 for data. Adding a value to a group means changing those counts too.
void Costruzione::PreparaChiavi()
{
    const QString oggetto = OggettoPratica(*this);
    chiavePratica = RecordAllegato::Codifica(
        {QString::number(codDiret), ctx.AnnGest, ctx.GrupOpe, QString::number(operatore), ctx.NumPratica},
        {QStringLiteral("CodDiret"), QStringLiteral("AnnGest"), QStringLiteral("GrupOpe"),
         QStringLiteral("Operatore"), QStringLiteral("NumPratica")},
        'Z', oggetto, 2);
    periodo =
        RecordAllegato::Codifica({ctx.AnnoSolare, ctx.Periodo},
                                 {QStringLiteral("AnnoSolare"), QStringLiteral("Periodo")}, 'Z', oggetto, 7);
    installazioneTrasmissione = RecordAllegato::Codifica(
        {numInstall, numTrasm}, {QStringLiteral("NumInstall"), QStringLiteral("NumTrasm")}, 'Z', oggetto, 7);
    // The same two numbers as above in reverse order and with a different format letter, so the
    // two groups are not interchangeable.
    trasmissioneInstallazione = RecordAllegato::Codifica(
        {numTrasm, numInstall}, {QStringLiteral("NumTrasm"), QStringLiteral("NumInstall")}, 'X', oggetto, 7);
    data = RecordAllegato::Codifica({dataOggi}, {QStringLiteral("data")}, 'Z', oggetto, 1);
}

// Starts a DPS record and leaves it open: the caller adds its own fields, then the tail, then
// closes it. The installation and transmission numbers belong to the tail here, whereas R1 records
// carry them in the prefix.
void Costruzione::PrefissoDPS(char tipo, const QString& oggetto)
{
    record.Inizia(tipo, oggetto);
    record.Campi(chiavePratica, 5);
    record.Campi(periodo, 2);
}

void Costruzione::CodaDPS()
{
    record.Campi(installazioneTrasmissione, 2);
    record.Campi(data, 1);
}

void Costruzione::PrefissoR1(char tipo, const QString& oggetto)
{
    record.Inizia(tipo, oggetto);
    record.Campi(chiavePratica, 5);
    record.Campi(installazioneTrasmissione, 2);
}

void Costruzione::CodaR1()
{
    record.Campi(data, 1);
}

QString OggettoPratica(const Costruzione& c)
{
    return QStringLiteral("pratica ") + c.ctx.NumPratica;
}

// Header: "Z", the format's name, the project and who sends it.
void ScriviTestata_spese(Costruzione& c)
{
    // Does not use the common prefix, because the format's name has to come before the pratica
    // key.
    c.record.Inizia('Z', OggettoPratica(c));
    c.record.Campo(QStringLiteral("KMV_ALLEGATO_TORVEXIN_DSP"), "testata");
    c.record.Campi(c.chiavePratica, 5);
    c.record.Campi(c.periodo, 2);
    c.record.Campo(c.ctx.DenominazioneOperatore, "DenominazioneOperatore");
    c.record.Campo(c.ctx.IndirizzoEMail, "IndirizzoEMail");
    c.CodaDPS();
    c.record.Chiudi();
}

void ScriviChiusura_spese(Costruzione& c)
{
    // Begins with "Z" like the header; the "EOF" in the next field tells the two apart.
    c.record.Inizia('Z', OggettoPratica(c));
    c.record.Campo(QStringLiteral("EOF"), "chiusura");
    c.record.Campi(c.data, 1);
    c.record.Chiudi();
}

void ScriviTestata_R1(Costruzione& c)
{
    c.record.Inizia('Z', OggettoPratica(c));
    c.record.Campo(QStringLiteral("KMV_ALLEGATO_TORVEXIN_R1"), "testata");
    c.record.Campi(c.chiavePratica, 5);
    c.record.Campo(c.ctx.DenominazioneOperatore, "DenominazioneOperatore");
    c.record.Campo(c.ctx.IndirizzoEMail, "IndirizzoEMail");
    c.record.Campi(c.installazioneTrasmissione, 2);
    c.CodaR1();
    c.record.Chiudi();
}

void ScriviChiusura_R1(Costruzione& c)
{
    // Both formats end with the same record, so a change to the DPS closing also changes R1.
    ScriviChiusura_spese(c);
}

} // namespace interno

// Any count other than 2, 3, 4 or 6, including 0, gives an empty string, and the file name then
// goes straight from its fixed start to the year.
QString LetteraPeriodo(qlonglong numeroPeriodi)
{
    switch (numeroPeriodi) {
    case 2:
        return QStringLiteral("S");
    case 3:
        return QStringLiteral("Q");
    case 4:
        return QStringLiteral("T");
    case 6:
        return QStringLiteral("B");
    default:
        return QString();
    }
}

QString NomeAllegatoDPS(const platform::Contesto& ctx, const QString& lettera, const QString& numInstall,
                        const QString& numTrasm)
{
    // With letter "T", year "2023", period "1", pratica "45", installation "7", transmission "3",
    // group "B" and operator "12" this gives TORVEXIN_DPS_T20231_45_73.B12. Slashes in the pratica
    // number are replaced first, as a name containing one is refused later.
    return QStringLiteral("TORVEXIN_DPS_") + lettera + ctx.AnnoSolare + ctx.Periodo + QLatin1Char('_') +
           frame::SostituisciBarre(ctx.NumPratica) + QLatin1Char('_') + numInstall + numTrasm + QLatin1Char('.') +
           ctx.GrupOpe + ctx.Operatore;
}

QString NomeAllegatoR1(const platform::Contesto& ctx, const QString& numInstall, const QString& numTrasm)
{
    // The same pattern without letter, year and period: the values of the DPS example give
    // TORVEXIN_R1_45_73.B12.
    return QStringLiteral("TORVEXIN_R1_") + frame::SostituisciBarre(ctx.NumPratica) + QLatin1Char('_') + numInstall +
           numTrasm + QLatin1Char('.') + ctx.GrupOpe + ctx.Operatore;
}

EsitoAllegato CreaAllegatoDPS(platform::Contesto& ctx)
{
    return Esegui(ctx, [&] { return CostruisciDPS(ctx); });
}

EsitoAllegato CreaAllegatoR1(platform::Contesto& ctx)
{
    return Esegui(ctx, [&] { return CostruisciR1(ctx); });
}

} // namespace transmission
