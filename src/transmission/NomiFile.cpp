/*
 * Replaces characters one for one, so the length stays the same: "2016/45" becomes "2016-45", and
 * a CR LF pair becomes two blanks.
 */
#include "transmission/NomiFile.h"

namespace transmission {

QString SostituisciBarre(const QString& testo)
{
    QString risultato = testo;
    risultato.replace(QLatin1Char('\\'), QLatin1Char('-')).replace(QLatin1Char('/'), QLatin1Char('-'));
    return risultato;
}

QString SostituisciACapo(const QString& testo)
{
    QString risultato = testo;
    risultato.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return risultato;
}

} // namespace transmission
