#pragma once

#include <QString>

#include "platform/Contesto.h"

// The checks the declaration menu makes on the current period of the current project before it
// lets the user print, and those that decide whether the half-year questionnaire may be filled in.
namespace declaration {

// May the period be printed: asks the user when the project has no share, when the period was
// already transmitted (OK gives Yes at once) or printed; refuses when a later period is printed.
// A database failure shows its message and gives No (in debug mode the step is tried once more).
bool VerificaPeriodoStampabile(platform::Contesto& ctx);

// The number of the last period of a year for the call's period-type label, 0 for any other label.
int UltimoPeriodoAnno(const QString& etichettaPeriodo);

// True when the period (anno, periodo) is the one right after the reference period. A label
// without a known period type leaves the command as it is (true).
bool PeriodoSegue(const QString& etichettaPeriodo, const QString& annoRiferimento,
                  const QString& periodoRiferimento, const QString& anno, const QString& periodo);

// Whether the questionnaire command stays enabled: the call's compilation period (the earliest
// row listed for the call) is the current period of a trimester call.
bool QuestionarioAbilitato(platform::Contesto& ctx);

// Whether the questionnaire command stays enabled by the project's transmissions: the current
// period must follow the transmitted one before it (or the latest, when it was not transmitted).
bool VerificaTrasmissioniPeriodo(platform::Contesto& ctx);

// True when every activity of the project has its declaration confirmed for the period; a
// project without activities is not complete. Failures reach the caller.
bool AttivitaTutteConfermate(platform::Contesto& ctx);

// AttivitaTutteConfermate, with a message when they are not (or on a failure).
bool VerificaDichiarazTuttiProgetti(platform::Contesto& ctx);

} // namespace declaration
