#pragma once

#include <functional>

#include <QDate>
#include <QString>

#include "platform/Contesto.h"
#include "platform/Report.h"
#include "platform/Trasferimento.h"

// The balance-release record's print from the auditor's menu: the first print refreshes the
// project's instalments, has the server record the record's date, freezes the record's data in
// VerbaleSvincoloSaldo and prints "R1_Verb_Rend"; every later print is a copy of the frozen row.
namespace auditor {

// What the print needs from the menu window.
struct ServiziStampaVerbale
{
    // The identity login on the menu's browser: the id, or "" when none was obtained.
    std::function<QString()> richiestaIdZelmo;
    // Disables (true) or enables again (false) the menu's entries while the print works.
    std::function<void(bool)> occupato;
    // Shows (true) or hides the menu's wait panel "Richiesta inoltrata. Attendere...".
    std::function<void(bool)> attesa;
    platform::OsservatoreTrasferimento osservatore;
    // The report control the record is printed with.
    platform::Report* report = nullptr;
};

// The menu entry "Stampa verbale di svincolo saldo".
void cmdStampaVerbale_Click(platform::Contesto& ctx, const ServiziStampaVerbale& servizi);

// Freezes the current project's record with its date, in one transaction; false after the error
// has been shown (nothing stored).
bool CompilaVerbaleSvincoloSaldo(platform::Contesto& ctx, const QDate& dataVerbale);

// Prints the project's frozen record ("R1_Verb_Rend").
void StampaVerbale(platform::Contesto& ctx, platform::Report& report);

// The archive of the instalment file of the project's first print: "Anticipi" of the program
// folder, "qv_PraticaRata" + the project number with "/" and "\" made "-" + ".car".
QString PercorsoArchivioRate(platform::Contesto& ctx);

} // namespace auditor
