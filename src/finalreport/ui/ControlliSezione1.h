#pragma once

#include <vector>

#include <QStringList>

#include "finalreport/Sezione1Corso.h"
#include "finalreport/ui/CriteriRendiconto.h"

class QGroupBox;
class QLabel;
class QTableWidget;
class QWidget;

namespace finalreport {

// The frame " Criteri Selezionati " of the section-1 windows: the R/1 print's six values, with the
// section-1 captions and layout.
using CriteriSezione1 = CriteriRendiconto;
// `didascalie` names the six captions in the order of the values; `segnaposto` fills the values
// until they are written.
CriteriSezione1 CreaCriteriSezione1(QWidget* parent, const QStringList& didascalie, bool segnaposto = false);
void MostraCriteriSezione1(const CriteriSezione1& criteri, const platform::Contesto& ctx);

// The five-column grid of the section-1 windows: a hidden first column, the code shown, "Spese",
// "Totale Preventivo" and "Totale Consuntivo".
QTableWidget* CreaGrigliaSpese(const QString& nome, QWidget* parent);
// Clears the grid down to its heading.
void SvuotaGrigliaSpese(QTableWidget* griglia);
// Adds the rows, amounts as "###,##0.00", below those it holds.
void AggiungiRigheSpese(QTableWidget* griglia, const std::vector<RigaSpeseSezione1>& righe);

} // namespace finalreport
