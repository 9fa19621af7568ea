#pragma once

#include "auditor/ui/Riconosciuto.h"
#include "declaration/ui/Main_DichiarazionePeriodica.h"
#include "documents/ui/Main_Giustificativi.h"
#include "finalreport/ui/FrmRendiconti.h"
#include "home/ui/Main.h"
#include "platform/CicloProgramma.h"
#include "platform/Contesto.h"
#include "section1/ui/Sez1_Consuntivo.h"

// How the program's windows open one another: the openers each window is given, set once here for
// the executable and for the tests that walk the program as a user does.
namespace app {

// Opens the project download window and moves what it downloaded to where the start-up load looks.
void ScaricaProgetti(platform::Contesto& ctx);
// The windows the declaration menu opens.
declaration::ApritoriDichiarazione ApritoriDichiarazione(platform::Contesto& ctx);
// The windows the expense-documents menu and its lists open.
documents::ApritoriGiustificativi ApritoriGiustificativi(platform::Contesto& ctx);
// The windows section 1 opens.
section1::ApritoriSezione1 ApritoriSezione1(platform::Contesto& ctx);
// The windows of the auditor's reserved section.
auditor::ApritoriRiconosciuto ApritoriRiconosciuto(platform::Contesto& ctx);
// The windows the final-report hub opens.
finalreport::ApritoriRendiconti ApritoriRendiconti(platform::Contesto& ctx);
// The windows the home window opens; ciclo ends the program when the home window asks.
home::ApritoriMain ApritoriHome(platform::Contesto& ctx, platform::CicloProgramma& ciclo);

} // namespace app
