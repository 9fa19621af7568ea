#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include "platform/Contesto.h"

// The flat-rate indirect-cost documents of calls 55-2017, 55-2018 and 34-2019, and the operator's
// flat-rate choice.
namespace rules {

// The text that marks a flat-rate document, inside its description.
inline const QString DescrizioneCIF =
    QStringLiteral("GESTIONE FORFETARIA DEI COSTI INDIRETTI PER IL PROGETTO");

// Creates the missing flat-rate documents (one per activity of the three calls and holder: each
// partner of the activity and the operator) and sets the amounts of every one to the sum of its
// shares. Nothing happens when the operator has no front-page row. One transaction: a second run
// changes nothing; an error reaches the caller with the database as it was.
void CreaGiustificativiCIF(platform::Contesto& ctx);

// The activity's start date; today when it has none.
QDate LeggiDataInizioAttivita(platform::Contesto& ctx, long idAttivita);

// The operator's flat-rate choice as text (empty when NULL).
QString LeggiForfaitCIFOperatore(platform::Contesto& ctx);
// "N" gives "Con Forfetizzazione CIF", "S" and "X" "Senza Forfetizzazione CIF", anything else "".
QString DescriviSceltaCIF(const QVariant& scelta);
// The flat-rate rows of the older document link for calls with flat-rate indirect costs: with "N"
// those of a year (AnnualitaCIF other than "0000"), with "S" the others.
long ContaQuoteParteCIF(platform::Contesto& ctx, const QString& scelta);
// The projects of flat-rate calls whose final report is printed, then those whose final statement
// is compiled or whose auditor was requested, each list under its heading; empty when none.
QString ElencaPraticheCIF(platform::Contesto& ctx);
// True when no project blocks a change of the flat-rate choice.
bool VerificaSceltaCIFModificabile(platform::Contesto& ctx);
// The name other windows know it by.
inline bool EsistonoPraticheCIF(platform::Contesto& ctx)
{
    return VerificaSceltaCIFModificabile(ctx);
}

} // namespace rules
