#pragma once

#include <cstdint>

#include <QString>
#include <QVariant>

#include "platform/Contesto.h"

// Where the current project stands on the road of its final report (compiled statement, auditor's
// recognition, balance-release record, definitive print, transmission). No state is stored: every
// answer is computed afresh from the tables. Unless said otherwise a database error reaches the
// caller.
namespace rules {

// The workflow codes of the final report.
namespace StatoPratica {
constexpr std::uint8_t NonCompilato = 10;
constexpr std::uint8_t Compilato = 20;
constexpr std::uint8_t Riconosciuto = 30;
constexpr std::uint8_t ConVerbale = 40;
constexpr std::uint8_t Stampato = 50;
constexpr std::uint8_t Trasmesso = 60;
} // namespace StatoPratica

// Creates the project's final-report row the first time; an existing row is left untouched. An
// error is shown ("description - number - PreselezioniRendiconti") and the routine returns.
void PreselezioniRendiconti(platform::Contesto& ctx);

std::uint8_t CalcolaStatoRendiconto(platform::Contesto& ctx);

// The state tests, on the current activity.
bool VerificaStato40(platform::Contesto& ctx);
bool VerificaStato59(platform::Contesto& ctx);
bool VerificaStato60(platform::Contesto& ctx);
bool VerificaRiconosciutoMV(platform::Contesto& ctx);
bool EsistonoQuoteParteMV(platform::Contesto& ctx);
// The tests on the current project's final-report row; no row answers false.
bool EsisteNumVerbale(platform::Contesto& ctx);
bool EsisteTotaleAnticipi(platform::Contesto& ctx);
bool EsisteRichiestaRevisore(platform::Contesto& ctx);
bool EsisteVerbaleSvincoloSaldo(platform::Contesto& ctx);

// True when the questionnaire of the current period may no longer change: the final report has
// been printed, or a declaration of a later period (year, then period, as numbers) has been
// transmitted. The reason goes to ctx.MessaggioBloccoQuestionario; false leaves it as it was.
bool VerificaQuestionarioBloccato(platform::Contesto& ctx);

// The unlock of a project whose final report has been printed or transmitted, after two
// questions; its four changes are made in one transaction, and the closing messages shown only
// after it is committed. An error reaches the caller with nothing changed.
void SbloccaR1(platform::Contesto& ctx);

// The empty text, whatever the argument.
QVariant RestituisciVuoto(const QVariant& valore);

} // namespace rules
