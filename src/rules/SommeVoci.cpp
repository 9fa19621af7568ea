/*
 * Computes the amounts of the current activity by running a SELECT and adding its rows one at a
 * time in a cent-based accumulator. Shared SQL fragments hold the FROM and WHERE parts for paid
 * shares, and the callers put the column in front, fill in the document type filter and pass the
 * parameters in placeholder order. Net totals come from two such sums, ordinary documents minus
 * credit notes (type 4). The auditor's amount and the advances are single-row reads that do not go
 * through the common sum.
 */
#include "rules/SommeVoci.h"

#include "platform/Centesimi.h"
#include "rules/Comune.h"

namespace rules {

using namespace interno;

namespace {

// QVariant has no constructor for long, so the id is cast to a type it accepts.
QVariant Attivita(const platform::Contesto& ctx)
{
    return static_cast<qlonglong>(ctx.IdAttivita);
}

// The paid shares of a macro cost item, matched to their document by number alone.
const QString QuotePagateMacroVoce =
    QStringLiteral(" FROM Giustificativi, QuoteParte WHERE Giustificativi.ProgrGiustificativo = "
                   "QuoteParte.ProgrGiustificativo AND Giustificativi.DataQuietanza IS NOT NULL AND %1 "
                   "AND QuoteParte.IdAttivita = ? AND QuoteParte.Cod_MacroVoce = ?");

// The same paid-share filter on the summary query, for the whole activity. Callers may append
// conditions after it, so the activity is the first parameter to bind.
const QString QuotePagateRiepilogo =
    QStringLiteral(" FROM Qry_RiepilogoQuoteParte WHERE DataQuietanza IS NOT NULL AND %1 AND IdAttivita = ?");

// Macro cost item 21 is fixed in the text, and only the cost item varies. The column name goes
// into the SQL as it is, so pass literals only.
double SommaVoce21(platform::Contesto& ctx, const char* colonna, int voce)
{
    // Each %1 is filled before the pieces are joined: on the joined text, a single arg would put
    // the column name in both places.
    return Somma(ctx,
                 QStringLiteral("SELECT %1").arg(QLatin1String(colonna)) +
                     QuotePagateRiepilogo.arg(QStringLiteral("TipoGiustif <> 4")) +
                     QStringLiteral(" AND Cod_MacroVoce = 21 AND Cod_VoceCosto = ?"),
                 {Attivita(ctx), voce});
}

} // namespace

// The rows are added here and not by SQL sum(), which on floating-point columns would carry binary
// fractions into the total. Only column 0 is read, so the statement must select the amount first.
double Somma(platform::Contesto& ctx, const QString& sql, const QVariantList& parametri)
{
    platform::Istruzione query(Db(ctx), sql);
    query.LegaTutti(parametri);
    platform::SommaImporti somma;
    while (query.Avanza()) {
        somma.Aggiungi(query.Valore(0));
    }
    return somma.Valore();
}

double SommaQuoteParteMacroVoce(platform::Contesto& ctx, int codMacroVoce)
{
    const QVariantList parametri = {Attivita(ctx), codMacroVoce};
    // A document whose TipoGiustif is NULL falls in neither sum, since both comparisons are then
    // unknown.
    const double spese =
        Somma(ctx,
              QStringLiteral("SELECT QuoteParte.QuotaParteEuro") +
                  QuotePagateMacroVoce.arg(QStringLiteral("Giustificativi.TipoGiustif <> 4")),
              parametri);
    const double note = Somma(ctx,
                              QStringLiteral("SELECT QuoteParte.QuotaParteEuro") +
                                  QuotePagateMacroVoce.arg(QStringLiteral("Giustificativi.TipoGiustif = 4")),
                              parametri);
    // The subtraction is done on cents: 150.00 of documents and 30.50 of credit notes give 15000 -
    // 3050 = 11950, that is 119.50.
    return platform::DaCentesimi(platform::InCentesimi(spese) - platform::InCentesimi(note));
}

double SommaRiconosciutoMacroVoce(platform::Contesto& ctx, int codMacroVoce)
{
    return Somma(ctx,
                 QStringLiteral("SELECT QuoteParte.ImportoRiconosciuto") +
                     QuotePagateMacroVoce.arg(QStringLiteral("Giustificativi.TipoGiustif <> 4")),
                 {Attivita(ctx), codMacroVoce});
}

double LeggiImportoRiconosciutoMV(platform::Contesto& ctx, int codMacroVoce)
{
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT ImportoRiconosciutoMV FROM QuoteParteMV "
                                                       "WHERE IdAttivita = ? AND Cod_MacroVoce = ? "
                                                       "ORDER BY rowid LIMIT 1"));
    query.Lega(1, Attivita(ctx)).Lega(2, codMacroVoce);
    // An amount of 0 is a valid decision by the auditor, so a missing one needs a value of its
    // own. Callers must test for a negative result before adding or printing it.
    if (!query.Avanza() || Vuoto(query.Valore(0))) {
        return -1;
    }
    return platform::ArrotondaCentesimi(query.Reale(0));
}

double SommaQuoteParteQuietanzate(platform::Contesto& ctx)
{
    const double spese = Somma(ctx,
                               QStringLiteral("SELECT QuotaParteEuro") +
                                   QuotePagateRiepilogo.arg(QStringLiteral("TipoGiustif <> 4")),
                               {Attivita(ctx)});
    const double note = Somma(ctx,
                              QStringLiteral("SELECT QuotaParteEuro") +
                                  QuotePagateRiepilogo.arg(QStringLiteral("TipoGiustif = 4")),
                              {Attivita(ctx)});
    return platform::DaCentesimi(platform::InCentesimi(spese) - platform::InCentesimi(note));
}

double SommaQuoteParte21_42(platform::Contesto& ctx)
{
    return SommaVoce21(ctx, "QuotaParteEuro", 42);
}

double SommaRiconosciuto21_42(platform::Contesto& ctx)
{
    return SommaVoce21(ctx, "ImportoRiconosciuto", 42);
}

double SommaQuoteParte21_41(platform::Contesto& ctx)
{
    return SommaVoce21(ctx, "QuotaParteEuro", 41);
}

double SommaRiconosciuto21_41(platform::Contesto& ctx)
{
    return SommaVoce21(ctx, "ImportoRiconosciuto", 41);
}

double CalcolaTotalePreventivo(platform::Contesto& ctx)
{
    return Somma(ctx, QStringLiteral("SELECT Tot_Euro FROM Corsi_Spese_Approvate WHERE IdAttivita = ?"),
                 {Attivita(ctx)});
}

// Delegates to the other total, so the two names give the same figure.
double CalcolaTotaleApprovato(platform::Contesto& ctx)
{
    return CalcolaTotalePreventivo(ctx);
}

double LeggiTotEuroMacroVoce(platform::Contesto& ctx, int codMacroVoce)
{
    // An approved budget has one line per cost item: the macro cost item is all of them, as the
    // approved total counts them.
    return Somma(ctx,
                 QStringLiteral("SELECT Tot_Euro FROM Corsi_Spese_Approvate "
                                "WHERE IdAttivita = ? AND Cod_MacroVoce = ?"),
                 {Attivita(ctx), codMacroVoce});
}

// There is no filter on project or activity: the result is right only while the work table holds
// the rows of a single print, as PreparaStampaR1 leaves it.
double SommaTotEuro40(platform::Contesto& ctx)
{
    return Somma(ctx, QStringLiteral("SELECT Tot_Euro40 FROM R1_2_184060"), {});
}

double LeggiTotaleAnticipi(platform::Contesto& ctx)
{
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT TotaleAnticipiEuro FROM Rendiconti "
                                                       "WHERE NumPratica = ? ORDER BY rowid LIMIT 1"));
    query.Lega(1, ctx.NumPratica);
    // A project without a report row is treated like one with no advances, not as an error.
    if (!query.Avanza()) {
        return 0;
    }
    return platform::DaCentesimi(platform::InCentesimi(query.Valore(0)));
}

} // namespace rules
