#pragma once

#include <QString>

#include "platform/Contesto.h"

namespace rules {

// Empties and refills the work tables of the final-report print for the current project and
// activity: the print row (type, program version, date), the activity parameters at states 18, 40
// and 60, the amounts per macro cost item of the call window (approved, paid net of credit notes,
// recognised), the declaration totals; the services table is left empty. All in one transaction:
// an error rolls everything back and reaches the caller, so no print carries a wrong amount.
void PreparaStampaR1(platform::Contesto& ctx, const QString& tipoStampa, const QString& dataStampa);

} // namespace rules
