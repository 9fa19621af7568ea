#pragma once

#include <QString>

#include "platform/Contesto.h"

// The final report of the demo's project of call 3-2021 taken to its end through the program's own
// services, as the hub's windows take it, against the local stand-in of the region's services run
// in this process on 127.0.0.1, in the order the windows ask for: the operator's section 1 (the
// approved recipients and service hours) and section 4, the request for an auditor, the auditor
// chosen, every share and macro cost item recognised, then the flat-rate indirect-cost share of the
// call and item 62 for it, the balance-release record with its number and date from the stand-in and its
// print, a check list downloaded and compiled, the definitive R/1 printed and locked, its attachment
// built and sent to the stand-in and the transmission registered.
namespace strumenti {

// cartellaReport: the ".rpt" files the prints run (into PDF files of a folder thrown away);
// cartellaDemo: the demo data set the stand-in answers from. A refusal of a service, or a message
// of an error, is a platform::Errore.
void ChiudiRendicontoDemo(platform::Contesto& ctx, const QString& cartellaReport, const QString& cartellaDemo);

} // namespace strumenti
