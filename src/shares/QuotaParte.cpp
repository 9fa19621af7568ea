/*
 * Builds, compares and displays the period codes of shares, and recognises flat-rate documents by
 * their description.
 */
#include "shares/QuotaParte.h"

#include "rules/GiustificativiCIF.h"

namespace shares {

QString CodicePeriodo(const QString& annoSolare, const QString& periodo)
{
    return annoSolare + periodo;
}

bool PeriodoBloccato(const QString& periodoStampato)
{
    return !periodoStampato.isEmpty() && periodoStampato != PeriodoLibero;
}

int ConfrontaPeriodi(const QString& a, const QString& b)
{
    // Plain code-unit order: digits sort before letters, so "VUOTO" follows every code.
    return QString::compare(a, b, Qt::CaseSensitive);
}

// Takes the last character and the first four, so it relies on the five-character form that
// CodicePeriodo gives for a four-digit year.
QString PeriodoVideo(const QString& codice)
{
    return codice.right(1) + QLatin1Char('/') + codice.left(4);
}

bool DocumentoForfetario(const QString& descrizione)
{
    return descrizione.contains(rules::DescrizioneCIF, Qt::CaseSensitive);
}

} // namespace shares
