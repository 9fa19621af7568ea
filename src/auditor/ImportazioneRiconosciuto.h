#pragma once

#include <vector>

#include <QString>
#include <QVariant>

#include "platform/Contesto.h"

namespace platform {
class FoglioCalcolo;
}

// The auditor's bulk import of recognised amounts and vidimated counts from the project workbook
// the final-report hub exported ("Export_<project>.xlsx"): the workbook is read into rows in
// memory, then the current activity's shares are updated in one transaction.
namespace auditor {

// One workbook row as the import uses it: the share's row id (column D) and the two auditor's
// values (V, W), NULL when the cell is empty.
struct RigaRiconosciuto
{
    int riga = 0;
    qint64 contatoreQP = 0;
    QVariant importoRiconosciuto;
    QVariant numDocVidimati;
};

// The rows of the first sheet, from row 2 down to the first row whose column A is empty. Every
// column A to W must hold what its field holds: number and date columns a number or date cell, or
// a text holding a plain number or a "dd/mm/yyyy" date. Otherwise errore names the row, the
// column and the cell's text, and no row is given.
struct LetturaRiconosciuto
{
    std::vector<RigaRiconosciuto> righe;
    QString errore;
};
LetturaRiconosciuto LeggiFoglioRiconosciuto(const platform::FoglioCalcolo& foglio);

// The workbook's name for the current project.
QString NomeFoglioRiconosciuto(platform::Contesto& ctx);

// The button "Importa quota Riconosciuta": the reminder, the three locks, then the import. False
// when a lock refused it.
bool CmdImportaRiconosciutoExcel(platform::Contesto& ctx);
// The import itself: confirmation, the dated copy of the database file, the workbook read, the
// count check, then one transaction that touches only the current activity's shares outside
// "000000" and never a recognised amount above the stored share amount. The rows left out are
// listed after the closing message. A failure is shown and changes nothing.
void ImportaDatiPraticaExcel(platform::Contesto& ctx);

} // namespace auditor
