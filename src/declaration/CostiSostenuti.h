#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <QString>
#include <QVariant>

#include "platform/Contesto.h"

// Costs incurred against approved costs, for one activity of the current project and the current
// declaration period. Nothing here changes data; read failures reach the caller.
namespace declaration {

// One row of the comparison: a macro-voce of the activity that has an approved line or shares.
struct RigaCostiSostenuti
{
    int codMacroVoce = 0;
    // NULL when the macro-voce has no row in MacroVoci_Costo.
    QVariant descrizione;
    // In cents; none when the activity has no approved amount for the macro-voce.
    std::optional<std::int64_t> approvato;
    // The shares of the period, in cents.
    std::int64_t costi = 0;

    QString TestoCodice() const;
    // "0" for an unknown macro-voce, as for any empty value.
    QString TestoDescrizione() const;
    // "###,##0.00" ("2.500,50"), as its total and the costs beside it; "0,00" without an approved
    // amount, so that no cell of the column reads "0" beside "800,00".
    QString TestoApprovato() const;
    // "###,##0.00"; "0,00" when not above 0 (the program writes every amount its one way, zero too).
    QString TestoCosti() const;
};

// The rows in ascending order of description (unknown macro-voci first), with their approved
// amounts (several approved lines of one macro-voce add up); costs still 0.
std::vector<RigaCostiSostenuti> CaricaCostiIstruttoria(platform::Contesto& ctx, long idAttivita);

// Fills the costs of the rows from the period's shares of the activity.
void CaricaCostiSostenuti(platform::Contesto& ctx, long idAttivita, std::vector<RigaCostiSostenuti>& righe);

// The period's shares of the activity summed per macro-voce, in cents, read in one query: once
// the period's declaration is registered, the shares frozen in it or in an earlier period;
// until then, the shares of documents paid by the period's last day, frozen or not.
std::map<int, std::int64_t> SommeQuoteParteVoci(platform::Contesto& ctx, long idAttivita);
// The same sum for one macro-voce; 0 without shares.
double SommaQuoteParteVoce(platform::Contesto& ctx, long idAttivita, int codMacroVoce);

// "Totale Spese Approvate": the approved amounts of the rows in "###,##.00" (",50" for half a
// euro); "0" without rows.
QString TotaleSpeseApprovate(const std::vector<RigaCostiSostenuti>& righe);
// "Totale Costi Sostenuti": the costs above 0 in "###,##0.00"; empty without rows.
QString TotaleCostiSostenuti(const std::vector<RigaCostiSostenuti>& righe);

// The title of the activity with a leading blank; empty without the activity or its title.
QString DenominazioneProgetto(platform::Contesto& ctx, long idAttivita);

} // namespace declaration
