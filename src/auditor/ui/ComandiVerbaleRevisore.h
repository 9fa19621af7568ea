#pragma once

#include <functional>

#include "platform/Contesto.h"
#include "platform/Trasferimento.h"

class QWidget;

// The auditor menu's entries for the balance-release record's print and the certification
// document, as the menu window calls them.
namespace auditor {

// What the menu lends to the entries while they work.
struct MenuRevisore
{
    // Disables (true) or enables again (false) the entries the work locks.
    std::function<void(bool)> occupato;
    // Shows (true) or hides the menu's wait panel "Richiesta inoltrata. Attendere...".
    std::function<void(bool)> attesa;
    // The wait panel's progress captions.
    platform::OsservatoreTrasferimento osservatore;
};

// "Stampa verbale di svincolo saldo" (cmdStampaVerbale_Click): the identity login on a hidden
// browser of the menu, the record printed into a preview of the menu.
void StampaVerbaleSvincoloSaldo(platform::Contesto& ctx, QWidget* menu, const MenuRevisore& stato);

// "Certificazione del Revisore" (cmdCertifRev_Click): the new name asked with an input box.
void ScaricaCertificazioneRevisore(platform::Contesto& ctx, QWidget* menu, const MenuRevisore& stato);

} // namespace auditor
