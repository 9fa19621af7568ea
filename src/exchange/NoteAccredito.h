#pragma once

#include "exchange/CorsaImportazione.h"

// The credit notes of an import, after their staging: linked to the local number of the invoice
// they reduce (an invoice that came in with the same file), checked against the database and
// merged as new or over the stored note of the same number, date and issuer. Each invoice a note
// moves onto or away from gets its free part recomputed.
namespace exchange {

// Every staged credit note (refused ones too): its invoice reference becomes the local number of
// the staged invoice it names, or the row is refused with "Fattura di rif. mancante o non
// importabile.". False once the user stopped the import.
bool CollegaNoteAccredito(CorsaImportazione& corsa);

// Three passes over the notes without error: their own data and the invoice's existence, the
// amount against what the invoice has left, and the holder. False once the user stopped the import.
bool ControllaNoteAccredito(CorsaImportazione& corsa);

// Merges the notes still without error. False after an error, already shown in a box titled
// "Errore durante l'importazione."; the pipeline then undoes the import.
bool ImportaNoteAccredito(CorsaImportazione& corsa);

} // namespace exchange
