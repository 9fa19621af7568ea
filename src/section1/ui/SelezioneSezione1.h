#pragma once

#include <functional>

#include "platform/Contesto.h"
#include "section1/ui/Sez1_Consuntivo.h"

class QWidget;

namespace section1 {

// What "Avanti" of the activity selection (finalreport::Sez1_SelCorso) opens: this section's window
// on the activity the selection has just made current, in the mode ModalitaSezione1 holds at that
// moment (the operator's or the auditor's), above the window that is modal then. A mode the
// selection does not know opens nothing.
std::function<void()> AperturaSezione1DaSelezione(platform::Contesto& ctx, ApritoriSezione1 apritori);

// Shows the activity selection modally with that opener. No command of the program opens it.
void ApriSelezioneSezione1(platform::Contesto& ctx, const ApritoriSezione1& apritori,
                           QWidget* parent = nullptr);

} // namespace section1
