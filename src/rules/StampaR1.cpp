/*
 * Rebuilds the work tables that the R/1 print reads, emptying each one before writing the rows of
 * the current project. The amounts come from the sums by cost item, one row per macro cost item,
 * and the declaration total is then added up from those same rows. The order therefore matters:
 * the call window is loaded before the macro cost items are selected, and their rows are written
 * before the declaration.
 */
#include "rules/StampaR1.h"

#include <vector>

#include "frame/SequenzaAvvio.h"
#include "platform/Centesimi.h"
#include "rules/Comune.h"
#include "rules/RegoleBando.h"
#include "rules/SommeVoci.h"

namespace rules {

using namespace interno;

namespace {

// The first three parameters of phase 1 at a progress state; NULL when the state has no row.
QVariantList ParametriFase1(platform::Database& db, long idAttivita, int stato)
{
    platform::Istruzione query(db, QStringLiteral("SELECT F1_num, F1_numDonne, F1_Ore FROM SpeseIter "
                                                  "WHERE IdAttivita = ? AND StatoAvanzamento = ?"));
    query.Lega(1, static_cast<qlonglong>(idAttivita)).Lega(2, stato);
    if (!query.Avanza()) {
        // Three NULLs and not an empty list: the caller appends the result to a row with a fixed
        // number of placeholders.
        return {QVariant(), QVariant(), QVariant()};
    }
    return {query.Valore(0), query.Valore(1), query.Valore(2)};
}

} // namespace

void PreparaStampaR1(platform::Contesto& ctx, const QString& tipoStampa, const QString& dataStampa)
{
    platform::Database& db = Db(ctx);
    platform::Transazione transazione(db);
    const QVariant idAttivita = static_cast<qlonglong>(ctx.IdAttivita);

    db.Esegui(QStringLiteral("DELETE FROM R1_TipoStampa"));
    // "Ver. 3.2.15" of the start-up is "ver. 3.2.15" on the print.
    const QString versione = QStringLiteral("ver. ") + frame::VersioneProgramma().mid(5);
    db.Esegui(QStringLiteral("INSERT INTO R1_TipoStampa (NumPratica, TipoStampa, Versione, DataDiStampa) "
                             "VALUES (?, ?, ?, ?)"),
              {ctx.NumPratica, tipoStampa, versione, dataStampa});

    db.Esegui(QStringLiteral("DELETE FROM R1_2_SpeseIter"));
    QVariantList riga = {ctx.NumPratica, idAttivita};
    // The order of the states must match the column list below. Two keys plus three values for
    // each of three states make the 11 parameters of the INSERT.
    for (const int stato : {18, 40, 60}) {
        riga += ParametriFase1(db, ctx.IdAttivita, stato);
    }
    db.Esegui(QStringLiteral("INSERT INTO R1_2_SpeseIter (NumPratica, IdAttivita, F1_num_18, F1_numDonne_18, "
                             "F1_Ore_18, F1_num_40, F1_numDonne_40, F1_Ore_40, F1_num_60, F1_numDonne_60, "
                             "F1_Ore_60) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              riga);

    db.Esegui(QStringLiteral("DELETE FROM R1_2_184060"));
    // Sets ctx.Sportello, which the query below binds. The transaction covers the database only,
    // so this change to the context stays even when a later step fails.
    CaricaSportello(ctx);
    struct MacroVoce
    {
        qlonglong codice;
        QString descrizione;
    };
    // The list is read to its end before any row is written, so the SELECT is closed when the loop
    // below runs its own queries and inserts.
    std::vector<MacroVoce> macroVoci;
    {
        // The row with cost item 0 supplies the description of the macro cost item. DISTINCT is
        // needed because the call window can list the same macro cost item on several rows, and
        // each would otherwise become a printed row.
        platform::Istruzione query(
            db, QStringLiteral(
                    "SELECT DISTINCT Voci_Costo_QuoteParte.Cod_MacroVoce, Voci_Costo_QuoteParte.Descrizione "
                    "FROM Voci_Costo_QuoteParte INNER JOIN VociCostoDirettivaSportello "
                    "ON Voci_Costo_QuoteParte.Cod_MacroVoce = VociCostoDirettivaSportello.Cod_MacroVoce "
                    "WHERE Voci_Costo_QuoteParte.Cod_VoceCosto = 0 "
                    "AND VociCostoDirettivaSportello.CodDiret = ? "
                    "AND VociCostoDirettivaSportello.AnnGest = ? "
                    "AND VociCostoDirettivaSportello.CodSportello = ? "
                    "ORDER BY Voci_Costo_QuoteParte.Cod_MacroVoce"));
        query.LegaTutti({Numero(ctx.CodDiret), ctx.AnnGest, Numero(ctx.Sportello)});
        while (query.Avanza()) {
            macroVoci.push_back({query.Intero(0), query.Testo(1)});
        }
    }
    // Call 71 of 2016 declares no expenditure on macro cost item 62.
    const bool senza62 = CodiceBando(ctx) == QLatin1String("71-2016");
    for (const MacroVoce& voce : macroVoci) {
        const int codice = static_cast<int>(voce.codice);
        // Only the declared amount is forced to 0 for item 62; its approved and recognised amounts
        // are still written.
        const double dichiarato = (senza62 && codice == 62) ? 0.0 : SommaQuoteParteMacroVoce(ctx, codice);
        // Negative means no auditor's amount and is stored as 0.0 below; without that, the -1
        // marker would be printed as an amount.
        const double riconosciuto = LeggiImportoRiconosciutoMV(ctx, codice);
        db.Esegui(
            QStringLiteral("INSERT INTO R1_2_184060 (NumPratica, Cod_MacroVoce, Descrizione, Tot_Euro18, "
                           "Tot_Euro40, Tot_Euro60) VALUES (?, ?, ?, ?, ?, ?)"),
            {ctx.NumPratica, voce.codice, voce.descrizione, LeggiTotEuroMacroVoce(ctx, codice), dichiarato,
             riconosciuto < 0 ? 0.0 : riconosciuto});
    }

    db.Esegui(QStringLiteral("DELETE FROM R1_2_ServiziProgetto"));
    db.Esegui(QStringLiteral("DELETE FROM R1_4_Dichiarazione"));
    // SommaTotEuro40 reads the rows just inserted, so the total agrees with the printed lines:
    // 100.00 and 50.25 give 150.25, and an item forced to 0 adds nothing.
    db.Esegui(
        QStringLiteral("INSERT INTO R1_4_Dichiarazione (NumPratica, TotaleSpeseDimostrabili, TotaleAnticipi) "
                       "VALUES (?, ?, ?)"),
        {ctx.NumPratica, SommaTotEuro40(ctx), LeggiTotaleAnticipi(ctx)});
    transazione.Conferma();
}

} // namespace rules
