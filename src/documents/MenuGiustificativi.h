#pragma once

#include <QString>

#include "platform/Stampanti.h"

// The checks of the expense-documents menu that do not need its window.
namespace documents {

// "" when a printer is installed, otherwise the text that tells the problem.
QString VerificaStampante(const platform::Stampanti& stampanti);

// Whether the printer's queue holds a job whose document name is exactly documento; false when
// the printer cannot be opened.
bool ContaLavoriStampante(const platform::Stampanti& stampanti, const QString& stampante,
                          const QString& documento);

// The objective of the project as the menu shows it: axis, measure, action and sub-action
// joined by points.
QString TestoObiettivo(const QString& asse, const QString& misura, const QString& azione,
                       const QString& subAzione);

} // namespace documents
