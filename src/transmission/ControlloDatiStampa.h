#pragma once

#include <QString>
#include <QVariant>

#include "platform/Contesto.h"

// The print dialog's full validation of the final report, over tables the schema keeps for it (the
// report's own seats, bank data, advances and section 2 text, students and teachers). The
// dialog's definitive print uses the shorter SezioniCompilate; no window opens this one.
namespace transmission {

// True when the print may go ahead; false after the message of the first check that fails, or
// after a Cancel at one of the three questions (asked only while the report is not printed in
// definitive form). Writes nothing but the empty text into the Null experience fields of the
// project's teachers, kept even when a later check fails.
bool ControlloDatiStampa(platform::Contesto& ctx);

// A field's value as text: the empty text for Null.
QString TestoCampo(const QVariant& valore);

// The auditor's recognised total per macro cost item of the current activity above the total of
// its recognised services (state 60), each rounded to two decimals half to even, compared in cents.
bool RiconosciutoSuperaParametri(platform::Contesto& ctx);

} // namespace transmission
