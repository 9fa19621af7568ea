/*
 * Reads the amounts and counts of the activity selected in the context and feeds them to the call
 * rules of section 1. Each query binds ctx.IdAttivita, so the activity must be set before a reader
 * is called. Two functions share their name with a rule that works on plain values: they gather
 * the call key and the sums from the database, then pass them to that overload. The
 * final-statement check also loads the call window and shows messages, while the plain readers
 * only return a value.
 */
#include "finalreport/SommeSezione1.h"

#include "frame/RoutineComuni.h"
#include "platform/Centesimi.h"
#include "platform/Database.h"
#include "rules/Comune.h"
#include "rules/RegoleBando.h"
#include "rules/SommeVoci.h"

namespace finalreport {

using rules::Somma;
using rules::interno::Db;

namespace {

// Widened to qlonglong because a plain long is ambiguous among QVariant's integer constructors.
QVariant Attivita(const platform::Contesto& ctx)
{
    return static_cast<qlonglong>(ctx.IdAttivita);
}


// A column name cannot be bound as a parameter, so it is spliced into the text; pass only fixed
// column names. A stored 0 is not NULL and is not counted.
int Conta(platform::Contesto& ctx, const char* campo)
{
    return static_cast<int>(rules::interno::Conta(
        Db(ctx), QStringLiteral("SELECT COUNT(*) FROM QuoteParte WHERE %1 IS NULL AND IdAttivita = ?").arg(QLatin1String(campo)),
        {Attivita(ctx)}));
}

} // namespace

// The groups overlap, so their results must not be added together. With 100 on item 17 and 50 on
// item 21, Privato gives 100, Realizzazione 50, Pubblico also 50 and the total 150.
double LeggiImportoRiconosciutoGruppoMV(platform::Contesto& ctx, GruppoMacroVoci gruppo)
{
    QString filtro;
    switch (gruppo) {
    case GruppoMacroVoci::Pubblico:
        filtro = QStringLiteral(" AND Cod_MacroVoce <> 17");
        break;
    case GruppoMacroVoci::Privato:
        filtro = QStringLiteral(" AND Cod_MacroVoce = 17");
        break;
    case GruppoMacroVoci::Realizzazione:
        filtro = QStringLiteral(" AND Cod_MacroVoce = 21");
        break;
    case GruppoMacroVoci::Preparazione:
        filtro = QStringLiteral(" AND Cod_MacroVoce = 20");
        break;
    case GruppoMacroVoci::DiffusioneRisultati:
        filtro = QStringLiteral(" AND Cod_MacroVoce = 29");
        break;
    case GruppoMacroVoci::Direzione:
        filtro = QStringLiteral(" AND Cod_MacroVoce = 61");
        break;
    case GruppoMacroVoci::CostiIndiretti:
        filtro = QStringLiteral(" AND Cod_MacroVoce = 62");
        break;
    // The filter stays empty here, so every row of the activity is summed.
    case GruppoMacroVoci::TotaleRiconosciutoMMVV:
        break;
    }
    return Somma(ctx, QStringLiteral("SELECT ImportoRiconosciutoMV FROM QuoteParteMV WHERE IdAttivita = ?") + filtro,
                 {Attivita(ctx)});
}

double LeggiImportoRiconosciutoCostoPersonale(platform::Contesto& ctx)
{
    return Somma(ctx,
                 QStringLiteral("SELECT ImportoRiconosciuto FROM QuoteParte WHERE IdAttivita = ? AND CostoPersonale = 'S'"),
                 {Attivita(ctx)});
}

// The code only chooses between private and public: 20 and 21 give the same sum, that of all items
// other than 17.
double LeggiCorsiSpeseApprovate(platform::Contesto& ctx, int codice)
{
    return Somma(ctx,
                 QStringLiteral("SELECT Tot_Euro FROM Corsi_Spese_Approvate WHERE IdAttivita = ? AND ") +
                     (codice == 17 ? QStringLiteral("Cod_MacroVoce = 17") : QStringLiteral("Cod_MacroVoce <> 17")),
                 {Attivita(ctx)});
}

bool LeggiTotaliValidati(platform::Contesto& ctx)
{
    // Each total is added in full first, then rounded to two decimals with halves to even.
    const auto totale = [&ctx](const QString& sql) {
        platform::Istruzione query(Db(ctx), sql);
        query.LegaTutti({Attivita(ctx)});
        double somma = 0;
        while (query.Avanza()) {
            somma += query.Reale(0);
        }
        // Rounding each row first could change the outcome: 10.004 twice adds up to 20.008 and
        // gives 20.01, while two rounded rows would give 20.00.
        return platform::ArrotondaPari2(somma);
    };
    const double validato = totale(QStringLiteral("SELECT ImportoRiconosciuto FROM QuoteParte WHERE IdAttivita = ?"));
    const double revisore = totale(QStringLiteral("SELECT ImportoRiconosciutoMV FROM QuoteParteMV WHERE IdAttivita = ?"));
    // Equal totals give false, as when neither table has rows and both are 0.
    return platform::ConfrontaImporti(revisore, validato) > 0;
}

int ContaQuoteParteSenzaRiconosciuto(platform::Contesto& ctx)
{
    return Conta(ctx, "ImportoRiconosciuto");
}

int ContaQuoteParteSenzaVidimati(platform::Contesto& ctx)
{
    return Conta(ctx, "NumDocVidimati");
}

bool EsisteMacrovoce62a18(platform::Contesto& ctx)
{
    // Only the current activity's lines count: another project's line 62 says nothing about this one.
    return rules::interno::HaRighe(
        Db(ctx), QStringLiteral("SELECT 1 FROM Corsi_Spese_Approvate WHERE Cod_MacroVoce = 62 AND IdAttivita = ?"),
        {Attivita(ctx)});
}

double CalcolaImportoRiconosciutoVoceSpesa2147(platform::Contesto& ctx)
{
    return Somma(ctx, QStringLiteral("SELECT ImportoRiconosciuto FROM QuoteParte WHERE IdAttivita = ? AND "
                                     "Cod_MacroVoce = 21 AND Cod_VoceCosto = 47"),
                 {Attivita(ctx)});
}

// Text that is not a number, or is empty, becomes 0 in the key, as toInt does.
ChiaveBandoSezione1 ChiaveBandoCorrente(const platform::Contesto& ctx)
{
    return {ctx.CodDiret.trimmed().toInt(), ctx.AnnGest, ctx.Sportello.trimmed().toInt(), ctx.InternoEsterno};
}

bool ControlloParametriConsuntivo(platform::Contesto& ctx)
{
    try {
        // Must come before ChiaveBandoCorrente, which reads the loaded window from the context.
        rules::CaricaSportello(ctx);
    } catch (const rules::SportelloMancante& errore) {
        ctx.messaggi.Mostra(errore.Descrizione(), QStringLiteral("Parametri controllo non individuati"),
                            platform::Icona::Informazione);
        return false;
    }
    const double p = rules::CalcolaTotalePreventivo(ctx);
    const double i = rules::SommaQuoteParte21_42(ctx);
    // The argument list picks the rule overload, not this function again.
    const EsitoParametriConsuntivo esito = finalreport::ControlloParametriConsuntivo(ChiaveBandoCorrente(ctx), ctx.CodAzione, p, i);
    if (!esito.messaggioDebug.isEmpty()) {
        frame::MostraMessaggioDebug(ctx, esito.messaggioDebug);
    }
    if (!esito.messaggio.Vuoto()) {
        ctx.messaggi.Mostra(esito.messaggio.testo, esito.messaggio.titolo, esito.messaggio.icona);
    }
    // Independent of the message above: a warning may be shown and saving still be allowed.
    return esito.salva;
}

// Does not load the call window itself: Sportello and InternoEsterno must already be in the
// context.
CaselleRiconoscibile AggiornaCaselleImportoRcionoscibile(platform::Contesto& ctx, const QString& testoTI,
                                                         const QString& precedente)
{
    return finalreport::AggiornaCaselleImportoRcionoscibile(
        ChiaveBandoCorrente(ctx), ctx.CodAzione, rules::SommaRiconosciuto21_42(ctx),
        rules::SommaRiconosciuto21_41(ctx), rules::LeggiTotEuroMacroVoce(ctx, 21),
        rules::CalcolaTotaleApprovato(ctx), testoTI, precedente);
}

} // namespace finalreport
