#pragma once

#include <vector>

#include <QString>

#include "platform/Contesto.h"

namespace checklists {

// One monitoring report of the project, as the browser shows it.
struct VerbaleMonitoraggio
{
    QString numVerbale;
    QString dataVerbale;
    QString tipoVerbaleDesc;
    QString note;
    QString osservazioni;
    QString esito;
};

// The current project's monitoring reports, in order of number; other projects' never appear.
std::vector<VerbaleMonitoraggio> LeggiVerbaliMonitoraggio(platform::Contesto& ctx);

} // namespace checklists
