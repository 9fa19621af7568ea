#pragma once

#include <QString>

#include "platform/Contesto.h"

// The print dialog's older totals work tables: for one quarter of a year, one row per project key
// (call, year, objective, axis, sub-axis, project, decree number and date) of the current operator
// with the total of the shares charged in that quarter. Rows are only appended and retotalled,
// never deleted; each run is one transaction. No window runs them.
namespace transmission {

// Every share of the quarter counts.
void CaricaRptTotaliSpese(platform::Contesto& ctx, const QString& annoSolare, const QString& codTrimestre);
// Only the shares whose document (ElencoGiustif) has Stato 1.
void CaricaRptTotaliSpeseQuietanzate(platform::Contesto& ctx, const QString& annoSolare,
                                     const QString& codTrimestre);

} // namespace transmission
