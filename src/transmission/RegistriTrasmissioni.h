#pragma once

#include <QString>

#include "platform/Contesto.h"

// The registers of the transmissions of the current project: the final report's counter
// (Rendiconti_Trasmessi) and the periodic declarations' rows (Dichiarazioni_Trasmesse), both found
// by the project's whole key (operator, call, management year, project), as the attachments' names
// and the diaries read them.
namespace transmission {

// The final report: true when the project has at least one activity and every one of them was
// printed in definitive form.
bool VerificaStampaRendiconto(platform::Contesto& ctx);
// True when the project's final report has a registered transmission.
bool RendicontoGiaTrasmesso(platform::Contesto& ctx);
// Counts one more transmission of the final report (1 for the first).
void RegistraTrasmissioneRendiconto(platform::Contesto& ctx);

// The periodic declaration of the current period.
inline const QString TipoDichiarazioneSpese = QStringLiteral("DSP");
inline const QString DescrizioneInvio = QStringLiteral("Trasmissione via internet");
inline const QString DescrizioneCopia = QStringLiteral("Copia di backup");

bool DichiarazioneStampata(platform::Contesto& ctx);
// True when some activity of the project has no half-year questionnaire while the period
// requires one.
bool QuestionarioMancante(platform::Contesto& ctx);
bool PeriodoGiaRegistrato(platform::Contesto& ctx);
// Adds the next row of the period (the highest number plus 1, or 1), dated today.
void RegistraTrasmissioneDichiarazione(platform::Contesto& ctx, const QString& tipo,
                                       const QString& descrizione);

// What the central archive says of the current period, through the bridge.
enum class StatoPeriodo
{
    NonTrasmesso,
    GiaPresente,
    // The question could not be answered; the user has been told why.
    NonVerificato
};
StatoPeriodo VerificaPeriodoTrasmesso(platform::Contesto& ctx);

} // namespace transmission
