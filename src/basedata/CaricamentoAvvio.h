#pragma once

#include <functional>

#include <QString>

#include "platform/Contesto.h"

namespace basedata {

// The windows the start-up's load decision opens; src/app fills them.
struct FinestreCaricamento
{
    std::function<void()> ApriModalitaAvvio;                  // the start-mode window, modal
    std::function<void()> ApriScaricoProgetti;                // the project download window, modal
    std::function<void(const QString& titolo)> MostraAttesa; // the start-up form as a wait window
};

// The start-up's base-data decision: on a database with an operator and no export mark it loads
// newly downloaded files; otherwise it asks how this start goes on (start-mode window) and, for
// a first installation, has a project downloaded and loaded. Returns with the operator's data in
// place, or with ModalitaAvvio "Avvio_Importa" or "Forzatura"; otherwise it ends the program.
//
// The loaders of downloaded files come with their own work: until then a new installation ends
// with the message for missing files, and an installed database loads nothing at start-up.
void CaricaBaseDati(platform::Contesto& ctx, const FinestreCaricamento& finestre);

} // namespace basedata
