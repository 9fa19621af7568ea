#pragma once

#include "platform/Contesto.h"

// The completeness checks before the definitive print of the final report. They look at the
// project's report header and at the activity the hub works on (ctx.IdAttivita), read the
// database only and show the message of the first check that fails.
namespace transmission {

// True when every check passes; false after the failing check's message.
bool SezioniCompilate(platform::Contesto& ctx);

// The final statement of the activity is compiled and recognised (states 40 and 60).
bool Dati_40_60_Gestiti(platform::Contesto& ctx);
// The auditor's recognised total per macro cost item, to the cent, above the validated shares'.
bool RiconosciutoSuperaValidato(platform::Contesto& ctx);
// The activity's operation has no check-list item / an item without outcome that is pertinent.
bool CheckListAssenti(platform::Contesto& ctx);
bool CheckListIncomplete(platform::Contesto& ctx);
// The flat-rate share and, for call 71-2016, the private share of the recognised amounts; shows
// its own message when they do not hold.
bool VerificaRiconosciutoCIF(platform::Contesto& ctx);

double RiconosciutoQuoteParteCIF(platform::Contesto& ctx);
double RiconosciutoMacroVoce62(platform::Contesto& ctx);
double RiconosciutoMacroVoce17(platform::Contesto& ctx);
double TotaleRiconosciutoMacroVoci(platform::Contesto& ctx);

} // namespace transmission
