#pragma once

#include <functional>

#include <QString>

#include "frame/PuliziaAvvio.h"
#include "platform/Contesto.h"

// The auditor's certification document: a ".doc" downloaded from the address of the settings
// file (section CERTIFICAZIONE REVISORE, SCARICO followed by NOMEDOC) into the folder
// "CertificazioniRevisore" of the program folder, then opened with the desktop's program.
namespace auditor {

inline const QString SezioneCertificazione = QStringLiteral("CERTIFICAZIONE REVISORE");
inline const QString& CartellaCertificazioni = frame::CartellaCertificazioni;

struct ServiziCertificazione
{
    // Disables (true) or enables again (false) the menu's entries while the download works.
    std::function<void(bool)> occupato;
    // The input box "Indicare un nuovo nome per il file" proposing a name: what the user typed,
    // "" for an empty answer or Cancel.
    std::function<QString(const QString& proposta)> chiediNome;
};

// The menu entry "Certificazione del Revisore".
void cmdCertifRev_Click(platform::Contesto& ctx, const ServiziCertificazione& servizi);

} // namespace auditor
