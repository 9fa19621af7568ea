#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/Contesto.h"

namespace platform {
class FoglioCalcolo;
}

// The auditor's bulk import of recognised amounts and vidimated counts from the project workbook
// the final-report hub exported ("Export_<project>.xlsx"): the workbook is read a batch of rows at
// a time on a thread of its own while the current activity's shares are updated in one transaction.
namespace auditor {

// One workbook row as the import uses it: the share's row id (column D), its activity (F, NULL when
// empty) and the two auditor's values (V, W), NULL when the cell is empty.
struct RigaRiconosciuto
{
    int riga = 0;
    qint64 contatoreQP = 0;
    QVariant idAttivita;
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

// A workbook row the import leaves out, with its reason: "riga 5: quota parte 5 non appartenente
// all'attività".
using RigheEscluse = QStringList;

// The button "Importa quota Riconosciuta": the reminder, the three locks, then the import. Nothing
// when a lock refused it (the window then does not reload its grid); otherwise the rows of the
// workbook the import left out, which the window lists after the closing box.
std::optional<RigheEscluse> CmdImportaRiconosciutoExcel(platform::Contesto& ctx);
// The import itself: confirmation, the dated copy of the database file, the workbook read, the
// count check, then one transaction that touches only the current activity's shares outside
// "000000" and never a recognised amount above the stored share amount. A workbook none of whose
// rows can be imported (another project's, one without rows) is told as such, and nothing is
// written. The closing box counts the rows left out, which are returned for the window to list. A
// failure is shown and changes nothing.
RigheEscluse ImportaDatiPraticaExcel(platform::Contesto& ctx);

} // namespace auditor
