#pragma once

#include "platform/Contesto.h"

// The confirmation of a periodic declaration and its cancellation, for the activity the costs
// window shows (ctx.IdAttivitaRiepilogo) and the current period.
namespace declaration {

// Whether the declaration of the activity is confirmed for the period; false without an activity.
bool DichiarazioneConfermata(platform::Contesto& ctx);

// Records the confirmation; one already recorded stays one row. A failure is shown
// ("errore in RegistraConferma_ERR") and nothing is written.
void RegistraConferma(platform::Contesto& ctx);

// The checks and questions before a cancellation: refused when this or a later period of the
// project was transmitted; otherwise the user confirms, told which prints will be invalidated.
// Changes nothing. A failure is shown and gives false.
bool VerificaPeriodoAnnullabile(platform::Contesto& ctx);

// The two deletes of a cancellation, run inside the caller's transaction: the activity's
// confirmation of the period, and the project's registered prints of the period and every later
// one. Failures reach the caller.
void CancellaConferma(platform::Contesto& ctx);
void CancellaEventualiStampe(platform::Contesto& ctx);

// Deletes both in one transaction and says "Cancellazione effettuata." once they are committed;
// a failure says which step failed, leaves both tables as they were and gives false.
bool AnnullaDichiarazione(platform::Contesto& ctx);

} // namespace declaration
