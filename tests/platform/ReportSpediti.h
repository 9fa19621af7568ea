#pragma once

#include <QString>

#include "platform/Report.h"

namespace prova {

// A report the program ships, to be printed from the demo in a test: the parameters its query needs that
// the window opening it would give (the income statement's period, for the others none).
inline void PreparaReportSpedito(platform::Report& report, const QString& percorso)
{
    report.nomeFileReport = percorso;
    if (percorso.endsWith(QLatin1String("RPT_CONTO_ECONOMICO.rpt"))) {
        report.parametriQuery = {{QStringLiteral("FINE_PERIODO"), QStringLiteral("2024-12-31")},
                                 {QStringLiteral("CODICE_PERIODO"), QStringLiteral("20242")},
                                 {QStringLiteral("ESCLUDI_60"), 0}};
    }
}

} // namespace prova
