/*
 * Reads a declared setting by moving the settings object to its section and back, with the
 * declared default standing in for an empty value.
 */
#include "platform/Impostazioni.h"

namespace platform {

QString LeggiImpostazione(cFileINI& fileIni, const Impostazione& impostazione)
{
    const QString sezionePrecedente = fileIni.Sezione();
    fileIni.SetSezione(QString::fromUtf8(impostazione.sezione));
    QString valore = fileIni.Leggi(QString::fromUtf8(impostazione.chiave), QString());
    fileIni.SetSezione(sezionePrecedente);
    return valore.isEmpty() ? QString::fromUtf8(impostazione.predefinito) : valore;
}

} // namespace platform
