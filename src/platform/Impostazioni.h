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

} // namespace Impostazioni

// Reads a declared setting; an empty or missing value gives its default. The section of the
// settings file object is left as it was.
QString LeggiImpostazione(cFileINI& fileIni, const Impostazione& impostazione);

} // namespace platform
