#include "platform/Registro.h"

#include <QSettings>

#include "platform/Errore.h"

namespace platform {

Registro::Registro()
    : m_impostazioni(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, Applicazione,
                                                 Applicazione))
{}

Registro::Registro(const QString& percorsoFile)
    : m_impostazioni(std::make_unique<QSettings>(percorsoFile, QSettings::IniFormat))
{}

Registro::~Registro() = default;

QString Registro::Gruppo(const QString& sezione)
{
    // The store treats "/" and "\" as group separators; section names may hold folder paths.
    QString gruppo = sezione;
    gruppo.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return gruppo;
}

QString Registro::Leggi(const QString& sezione, const QString& chiave, const QString& predefinito) const
{
    return m_impostazioni->value(Gruppo(sezione) + QLatin1Char('/') + chiave, predefinito).toString();
}

void Registro::Scrivi(const QString& sezione, const QString& chiave, const QString& valore)
{
    m_impostazioni->setValue(Gruppo(sezione) + QLatin1Char('/') + chiave, valore);
    m_impostazioni->sync();
    if (m_impostazioni->status() != QSettings::NoError) {
        throw Errore(Errore::ErroreAccessoFile,
                     QStringLiteral("Impossibile salvare le impostazioni dell'utente in %1.")
                         .arg(m_impostazioni->fileName()));
    }
}

void Registro::Elimina(const QString& sezione, const QString& chiave)
{
    m_impostazioni->remove(Gruppo(sezione) + QLatin1Char('/') + chiave);
    m_impostazioni->sync();
}

} // namespace platform
