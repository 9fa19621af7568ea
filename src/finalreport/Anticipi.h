#pragma once

#include <optional>

#include <QString>

#include "platform/Contesto.h"

// Section 4 of the final report: the advances and payments on account the operator received, kept
// in the project's Rendiconti row, beside the project's total of demonstrable expenses.
namespace finalreport {

// The sum of the section-1 declared amounts (QrySez1_Consuntivo) of the
// project's activities, added up in cents; an activity whose sum is NULL counts 0. Throws
// platform::Errore.
double SommaSpeseDimostrabili(platform::Contesto& ctx);

// The total as the advances window's routine returns it: above zero "##,###,##0.00" followed by a
// blank, otherwise "0,00" (every amount is written the Italian way, zero too).
QString TestoTotaleSpese(double totale);
// The total as its label shows it: never below zero, "###,##0.00" followed by a blank.
QString TotaleMostrato(double totale);

// TotaleAnticipiEuro of the project's row; nothing while it is NULL. Throws platform::Errore (3021)
// when the row is missing.
std::optional<double> LeggiAnticipi(platform::Contesto& ctx);
// Writes the amount into the project's row; throws platform::Errore (3021) when the row is missing.
void ScriviAnticipi(platform::Contesto& ctx, double importo);

// The typed amount, or the refusal of "Conferma": the empty box, a text that is not a number, an
// amount too large for its field.
struct ImportoDigitato
{
    double valore = 0;
    QString rifiuto;
};
ImportoDigitato LeggiAnticipiDigitati(const QString& testo);

// The name the amount box's range carries in its messages.
inline const QString NomeCampoAnticipi = QStringLiteral("Anticipi/Acconti ricevuti");

} // namespace finalreport
