#pragma once

#include "platform/Contesto.h"

namespace schema {

// Widens the axis, measure and action codes to 10 characters, keeping their values: in Corsi (whose
// index CorsiCodObiet goes and is not built again) and in the decode tables Asse, Misura and Azione
// (whose key PrimaryKey is built again over the codes and AnnGest). Every step that ran stays done.
// A failed widening shows its message titled "PELVAN" and throws platform::FineProgramma; any
// other error stops the routine without a message (in debug mode after "debug" and one more try).
void ModificaCodiciAsseMisuraAzione(platform::Contesto& contesto);

// The same widening of the three codes in VerbaleSvincoloSaldo, its key untouched.
void ModificaCodiciVerbaleSvincoloSaldo(platform::Contesto& contesto);

} // namespace schema
