#pragma once

#include <QString>

#include "platform/Contesto.h"

// Totals of the current activity by cost item: approved, paid and recognised. Every sum is made
// in whole cents (0.10 + 0.20 = 0.30) and a failing query raises its error: no member returns a
// value reached before an error.
namespace rules {

// Adds up the first column of every row of the statement in whole cents; NULL counts 0.
double Somma(platform::Contesto& ctx, const QString& sql, const QVariantList& parametri);
// Paid shares of the macro cost item, net of paid credit notes (negative when only credit notes).
double SommaQuoteParteMacroVoce(platform::Contesto& ctx, int codMacroVoce);
// Recognised amounts of the paid shares of the macro cost item; credit notes left out.
double SommaRiconosciutoMacroVoce(platform::Contesto& ctx, int codMacroVoce);
// The auditor's amount for the macro cost item, -1 when there is none (no row or an empty amount).
double LeggiImportoRiconosciutoMV(platform::Contesto& ctx, int codMacroVoce);
// Paid shares of the activity, net of paid credit notes.
double SommaQuoteParteQuietanzate(platform::Contesto& ctx);
// Paid shares, and their recognised amounts, of cost items 21/42 and 21/41; credit notes left out.
double SommaQuoteParte21_42(platform::Contesto& ctx);
double SommaRiconosciuto21_42(platform::Contesto& ctx);
double SommaQuoteParte21_41(platform::Contesto& ctx);
double SommaRiconosciuto21_41(platform::Contesto& ctx);
// The activity's approved budget.
double CalcolaTotalePreventivo(platform::Contesto& ctx);
double CalcolaTotaleApprovato(platform::Contesto& ctx);
// The approved amount of the macro cost item: the sum of its approved lines, 0 when none.
double LeggiTotEuroMacroVoce(platform::Contesto& ctx, int codMacroVoce);
// The total of Tot_Euro40 over the whole R/1 work table.
double SommaTotEuro40(platform::Contesto& ctx);
// The project's advances, 0 when not entered.
double LeggiTotaleAnticipi(platform::Contesto& ctx);

} // namespace rules
