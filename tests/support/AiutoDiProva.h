#pragma once

#include <QList>

#include "frame/ui/FinestraAiuto.h"
#include "support/ContestoDiProva.h"

namespace supporto {

// The program's help pages (resources/HTML) copied into the test's program folder, and the help
// window set up as the program's start sets it up.
void PreparaAiuto(ContestoDiProva& c);

// The help windows shown.
QList<frame::FinestraAiuto*> FinestreAiutoAperte();

} // namespace supporto
