#pragma once

#include <QString>

#include "platform/Contesto.h"
#include "platform/Report.h"

namespace checklists {

// The report of an operation's check list, the R/1 print's page too.
inline const QString ReportCheckList = QStringLiteral("R1_CheckList");

// The five parameters of the report, in order, each "name;value;True".
QStringList FormuleCheckList(platform::Contesto& ctx, const QString& periodo, const QString& tipoStampa);

// Prints the operation's stored items of the period through the report control.
void StampaCheckList(platform::Contesto& ctx, platform::Report& controllo, long idOperazione,
                     const QString& periodo, const QString& tipoStampa);

} // namespace checklists
