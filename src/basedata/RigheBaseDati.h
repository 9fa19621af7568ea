#pragma once

#include <QString>

#include "basedata/Caricamento.h"

namespace basedata {

// Splits one delimited line into campi (positions 0 to 49 cleared first) and turns every field
// that is exactly "null" into the empty text. A 52nd field throws platform::Errore 9; a field
// never closed throws platform::Errore 6.
void SeparaCampiRiga(const QString& riga, CampiRecord& campi);
// The same split, keeping every field exactly as written.
void SeparaCampiGrezzi(const QString& riga, CampiRecord& campi);

} // namespace basedata
