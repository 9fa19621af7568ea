#pragma once

#include <QString>

#include "platform/cFileINI.h"

namespace platform {

// A setting of the settings file, declared once: section, key and the value used when the
// file leaves it empty or missing.
struct Impostazione
{
    const char* sezione;
    const char* chiave;
    const char* predefinito;
};

namespace Impostazioni {

// The key of the database file. Every installation shares it unless its settings file names another.
inline constexpr Impostazione ChiaveBaseDati{"BaseDati", "ChiaveBaseDati", "Hq5tRw2z"};
// The folder of the dated copies of the database; empty means a "BasiDati" folder in the
// user's data location.
inline constexpr Impostazione CartellaCopieBaseDati{"BaseDati", "CartellaCopie", ""};
// The base address of the region's services; a service key without it gets it put in front.
// Pointing it (and the full addresses) at the local stand-in moves the whole program there.
inline constexpr Impostazione BasePathServizi{"CONNESSIONE", "BasePathServizi",
                                              "https://servizi.regione-ostrevia.example/vev/rorovaruz-ar/"};
// The longest wait, in seconds, for a service's answer or the identity login page.
inline constexpr Impostazione AttesaServizi{"CONNESSIONE", "AttesaServizi", "120"};

} // namespace Impostazioni

// Reads a declared setting; an empty or missing value gives its default. The section of the
// settings file object is left as it was.
QString LeggiImpostazione(cFileINI& fileIni, const Impostazione& impostazione);

} // namespace platform
