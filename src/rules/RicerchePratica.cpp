/*
 * Answers yes/no questions and reads single fields for the project in the context, with short
 * queries run at each call. The yes/no checks mostly compare a row count with zero, while the
 * field readers for the CUP code, the title and the operation id share one helper that looks up
 * the first activity. The operation id read here is the key that the agreement lookup expects.
 * Nothing is kept between calls, so the results follow the database and the context as they stand
 * at that moment.
 */
#include "rules/RicerchePratica.h"

#include "frame/Formattazione.h"
#include "frame/SelezioneCorrente.h"
#include "rules/Comune.h"

namespace rules {

using namespace interno;

namespace {

// A field of the project's first activity; no activity is an error.
QVariant CampoPrimaAttivita(platform::Contesto& ctx, const QString& campo)
{
    platform::Database& db = Db(ctx);
    const long id = frame::PrimaAttivitaPratica(db, ctx.NumPratica);
    // A column name cannot be bound as a parameter, so it is put into the text; the callers here
    // pass fixed literals. Keep it that way, since the name is not checked.
    platform::Istruzione corso(db, QStringLiteral("SELECT %1 FROM Corsi WHERE IdAttivita = ?").arg(campo));
    corso.Lega(1, static_cast<qlonglong>(id));
    // Id 0 stands for a project without activities and is tested first, so the query does not run
    // for it. An id whose row is not found ends in the same error.
    if (id == 0 || !corso.Avanza()) {
        throw NessunRecord();
    }
    return corso.Valore(0);
}

} // namespace

// A share with NULL in PeriodoStampato is not counted, because the comparison with 'VUOTO' is then
// unknown.
bool EsistonoQuoteStampate(platform::Contesto& ctx, const QString& progrGiustificativo)
{
    return Conta(Db(ctx),
                 QStringLiteral("SELECT count(*) FROM QuoteParte WHERE PeriodoStampato <> 'VUOTO' "
                                "AND ProgrGiustificativo = ?"),
                 {progrGiustificativo}) > 0;
}

// Works on the project passed in, which may differ from the one in the context.
bool MancanoRatePratica(platform::Contesto& ctx, const QString& numPratica)
{
    return Conta(Db(ctx), QStringLiteral("SELECT count(*) FROM PraticaRata WHERE NumPratica = ?"),
                 {numPratica}) == 0;
}

bool EsisteDichiarazioneStampata(platform::Contesto& ctx)
{
    return Conta(Db(ctx),
                 QStringLiteral("SELECT count(*) FROM Dichiarazioni_Stampate WHERE NumPratica = ? "
                                "AND Periodo = ? AND AnnoSolare = ?"),
                 {ctx.NumPratica, ctx.Periodo, ctx.AnnoSolare}) > 0;
}

QString LeggiCodiceCUP(platform::Contesto& ctx)
{
    return QStringLiteral("  ") + CampoPrimaAttivita(ctx, QStringLiteral("CodiceCUP")).toString();
}

QString LeggiDenCorso(platform::Contesto& ctx)
{
    return QStringLiteral("  ") + CampoPrimaAttivita(ctx, QStringLiteral("DenCorso")).toString();
}

long LeggiIdOperazione(platform::Contesto& ctx)
{
    return static_cast<long>(
        Numero(frame::FormattaNumero(CampoPrimaAttivita(ctx, QStringLiteral("IdOperazione")))));
}

long LeggiIdConvenzione(platform::Contesto& ctx, long idOperazione)
{
    // An operation may have several rows; ordering by rowid makes the first one the answer at each
    // call.
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT IdConvenzione FROM OperazioneNumCheckList "
                                                       "WHERE IdOperazione = ? ORDER BY rowid"));
    query.Lega(1, static_cast<qlonglong>(idOperazione));
    if (!query.Avanza()) {
        throw NessunRecord();
    }
    return static_cast<long>(Numero(frame::FormattaNumero(query.Valore(0))));
}

bool VerificaVociCheckList()
{
    return true;
}

bool VerificaCheckListCompleta(platform::Contesto& ctx, const QString& numPratica, const QString& periodo)
{
    Q_UNUSED(numPratica);
    platform::Database& db = Db(ctx);
    // An activity without operation id does not count: NOT IN is unknown for NULL.
    const qlonglong senzaScheda =
        Conta(db,
              QStringLiteral("SELECT count(*) FROM Corsi WHERE NumPratica = ? AND IdOperazione NOT IN "
                             "(SELECT IdOperazione FROM OperazioneCheckList WHERE Periodo = ? "
                             "AND IdOperazione IS NOT NULL)"),
              {ctx.NumPratica, periodo});
    // This check must come before the next one: an operation with no items has no incomplete items
    // either, and the count below would let it pass as complete.
    if (senzaScheda > 0) {
        return false;
    }
    return Conta(db,
                 QStringLiteral("SELECT count(*) FROM OperazioneCheckList WHERE IdOperazione IN "
                                "(SELECT IdOperazione FROM Corsi WHERE NumPratica = ?) "
                                "AND Periodo = ? AND VoceCompleta <> 'S'"),
                 {ctx.NumPratica, periodo}) == 0;
}

bool EsisteRevisore(platform::Contesto& ctx, const QString& numPratica)
{
    // Only the first row decides: an auditor named on a later row of the same project is not seen.
    platform::Istruzione query(
        Db(ctx), QStringLiteral("SELECT IdRevisore FROM Rendiconti WHERE NumPratica = ? ORDER BY rowid"));
    query.Lega(1, numPratica);
    if (!query.Avanza()) {
        throw NessunRecord();
    }
    return !frame::FormattaCampo(query.Valore(0), QStringLiteral("str")).isEmpty();
}

bool VerificaPeriodoFuturo(platform::Contesto& ctx)
{
    bool annoOk = false;
    bool periodoOk = false;
    const int anno = ctx.AnnoSolare.trimmed().toInt(&annoOk);
    const int periodo = ctx.Periodo.trimmed().toInt(&periodoOk);
    if (!annoOk || !periodoOk || periodo < 1) {
        return false;
    }
    int periodiAnnui = 0;
    // Without an open database or a call code the count stays 0, and the default below applies
    // instead of an error.
    if (ctx.DatabaseAperto && !ctx.CodDiret.isEmpty()) {
        periodiAnnui =
            static_cast<int>(Conta(Db(ctx),
                                   QStringLiteral("SELECT count(Periodo) FROM Periodi_Dichiarazione "
                                                  "WHERE CodDiret = ? AND AnnGest = ?"),
                                   {ctx.CodDiret.toInt(), ctx.AnnGest}));
    }
    // A call whose periods do not divide the year evenly is taken as four-monthly.
    if (periodiAnnui <= 0 || 12 % periodiAnnui != 0) {
        // Three periods a year. A count of 5 leaves remainder 2 and ends here; a count above 12
        // leaves 12, so the months per period below cannot become 0.
        periodiAnnui = 3;
    }
    const int mesi = 12 / periodiAnnui;
    const QDate inizio(anno, 1, 1);
    // With four periods a year each lasts 12 / 4 = 3 months, so period 3 starts 2 * 3 = 6 months
    // after 1 January, on 1 July. On 1 July itself the answer is already false, because the start
    // must be later than today.
    return inizio.addMonths((periodo - 1) * mesi) > ctx.Oggi();
}

} // namespace rules
