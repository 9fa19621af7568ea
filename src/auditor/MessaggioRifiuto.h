#pragma once

#include <QString>

#include "platform/Messaggi.h"

namespace auditor {

// A refusal as the auditor's windows show it: text, title and icon of its message box.
struct MessaggioRifiuto
{
    QString testo;
    QString titolo;
    platform::Icona icona = platform::Icona::Nessuna;

    void Mostra(platform::Messaggi& messaggi) const { messaggi.Mostra(testo, titolo, icona); }
};

} // namespace auditor
