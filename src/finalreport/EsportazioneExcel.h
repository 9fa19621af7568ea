#pragma once

#include <QString>

#include "platform/Contesto.h"

// The export of the current activity's shares into the auditors' workbook, and the hub's dialogue
// around it (with the text file offered when the workbook cannot be made).
namespace finalreport {

// "Export_" + the project number with "/" and "\" made "-" + ".xlsx".
QString NomeFileEsportazioneExcel(const QString& numPratica);

// Writes the workbook in the program folder: a copy of the template whose first sheet holds, from
// row 2, the current activity's shares in the layout of rules::ColonneRevisori, each cell typed as
// its field, a Null field left empty. The file is written whole under a temporary name and only
// then replaces an earlier one. Returns the bare file name, "annulla" when the user keeps an
// earlier workbook, "" when the template is missing or the export failed (both told to the user).
// In debug mode "TempExportExcel.txt" receives the last exported row, field by field.
QString EsportaDatiPraticaExcel(platform::Contesto& ctx);

// The hub's export button: the confirmation, the workbook (or, when the template cannot be used, the
// offer of the text file of rules::EsportaQuoteParte) and the message that names the file made.
void CmdEsportaExcel(platform::Contesto& ctx);

} // namespace finalreport
