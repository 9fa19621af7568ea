#pragma once

#include <QString>

#include "platform/Contesto.h"

// The auditors' workbook template and the plain-text export of the current activity's shares.
namespace rules {

// The auditors' workbook template in the program folder. The workbook moved from the older xls
// format to xlsx; the name keeps its stem.
inline const QString NomeModelloRevisori = QStringLiteral("RiservatoAiRevisoriQV.xlsx");

// True when the template is in the program folder and opens as a workbook. A missing file is
// told to the user; a file that does not open gives false without a message.
bool VerificaFileRevisori(platform::Contesto& ctx);

// Writes "Export" + project number + ".txt" in the program folder: one "#"-separated line per share
// of the current activity (the operator's own flat-rate document "000000" left out), in
// windows-1252 with CR LF. The file is written under a temporary name and renamed when complete.
// Returns the bare file name, "annulla" when the user keeps an earlier export, "" after a failure
// (shown to the user).
QString EsportaQuoteParte(platform::Contesto& ctx);

} // namespace rules
