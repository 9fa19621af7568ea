/*
 * Swaps separators one character for one, on a copy, so length never changes, and turns field
 * values into text.
 */
#include "frame/NomiFile.h"

#include "frame/Formattazione.h"

namespace frame {

QString SostituisciBarre(const QString& testo)
{
    QString risultato = testo;
    // "12/2024" and "12-2024" both give "12-2024", so distinct inputs can collide.
    risultato.replace(QLatin1Char('\\'), QLatin1Char('-')).replace(QLatin1Char('/'), QLatin1Char('-'));
    return risultato;
}

QString SostituisciACapo(const QString& testo)
{
    QString risultato = testo;
    // A "\r\n" pair becomes two blanks, not one.
    risultato.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return risultato;
}

QString SostituisciVirgole(const QString& testo)
{
    QString risultato = testo;
    risultato.replace(QLatin1Char(','), QLatin1Char('.'));
    return risultato;
}

QString FormattaCampoTesto(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull()) {
        return QString();
    }
    // Text skips the number formatting, so "007" stays "007".
    if (valore.typeId() == QMetaType::QString) {
        return valore.toString();
    }
    return frame::TestoNumeroInvariante(valore);
}

} // namespace frame
