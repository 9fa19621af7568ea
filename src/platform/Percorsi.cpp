/*
 * Swaps path separators as plain text, without consulting the disk.
 */
#include "platform/Percorsi.h"

#include <QDir>

namespace platform {

QString PercorsoInterno(const QString& percorso)
{
    QString risultato = percorso;
    return risultato.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString PercorsoNativo(const QString& percorso)
{
    // Outside Windows the path comes back unchanged, backslashes included.
    return QDir::toNativeSeparators(percorso);
}

} // namespace platform
