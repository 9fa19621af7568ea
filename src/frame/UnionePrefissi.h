#pragma once

#include <QString>

#include "platform/Contesto.h"

namespace frame {

// The longest telephone or fax number, prefix included.
constexpr int LunghezzaMassimaNumero = 20;

// When a stored prefix is joined into its number.
enum class MomentoUnione
{
    // A window fills its boxes: the prefix box keeps the prefix, which the check then drops.
    Caricamento,
    // The check before a write: the prefix box is emptied.
    Verifica,
};

// The one rule that joins a prefix kept apart into its telephone or fax number. A prefix the
// number already begins with is dropped; otherwise the number becomes prefix followed by number,
// only when the two fit LunghezzaMassimaNumero characters. False when they do not fit: both stay
// as they were, so no digit is lost to the box's length.
bool UnisciPrefisso(QString& prefisso, QString& numero, MomentoUnione momento);

// The anomaly report of the telephone merge, in the program folder.
inline const QString NomeElencoRecordAnomali = QStringLiteral("ElencoRecordAnomali.txt");

// Writes each stored prefix in front of its telephone or fax number and empties the prefix field:
// the current operator's row, the documents of every operator that hold a prefix, and the
// current operator's components and final-report front pages. Where prefix and number together
// would pass 20 characters only the prefix is emptied and the case goes into the anomaly report
// (windows-1252, CR LF), which is then shown with the desktop's opener after a message. The
// changes and the report are made together: a failure leaves the database as it was.
// Throws platform::Errore (3021 when the current operator has no row).
void BonificaPrefissi(platform::Contesto& ctx);

} // namespace frame
