#pragma once

#include <cstdint>

#include <QString>

#include "platform/Contesto.h"
#include "platform/Database.h"

// What the final-report hub reads of the current project: its workflow text, the date on which an
// auditor was requested, and two lookups on its shares that no command reaches.
namespace finalreport {

// The workflow text of a state code of the final report (10 to 60); lines are joined by CR LF.
QString TestoStatoRendiconto(std::uint8_t stato);

// The date an auditor was requested for the project as "dd/mm/yyyy" (a stored text that is not a
// date as it is); empty when the project has no Rendiconti row or no request.
QString LeggiDataRichiestaRevisore(platform::Contesto& ctx);

// True when every share of the project has its document paid; a database error is told and gives
// false.
bool VerificaQuietanze(platform::Contesto& ctx);

// The shares of the current activity as Qry_RiepilogoQuoteParte gives them, ready to be stepped.
platform::Istruzione ApriRiepilogoQuoteParte(platform::Contesto& ctx);

} // namespace finalreport
