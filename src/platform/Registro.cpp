#include "platform/Registro.h"

#include <QFileInfo>
#include <QSettings>

#include "platform/Errore.h"
#include "platform/FileSicuro.h"

namespace platform {

Registro::Registro()
    : m_impostazioni(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, Applicazione,
                                                 Applicazione))
{
    Proteggi(false);
}

Registro::Registro(const QString& percorsoFile)
    : m_impostazioni(std::make_unique<QSettings>(percorsoFile, QSettings::IniFormat))
{
    Proteggi(false);
}

void Registro::Proteggi(bool crea) const
{
#ifdef Q_OS_WIN
    // The native store is the user's own part of the registry.
    if (m_impostazioni->format() == QSettings::NativeFormat) {
        return;
    }
#endif
    // The store holds the user's e-mail address and the folders of the user's files: its owner's
    // only. The store rewrites its file keeping the file's mode, so a file made here empty and
    // owner-only stays so from its first byte; one an older version left readable by others is
    // narrowed.
    const QString file = m_impostazioni->fileName();
    if (QFileInfo::exists(file)) {
        FileSicuro::RestringiAlProprietario(file);
    } else if (crea && FileSicuro::CreaCartella(QFileInfo(file).absolutePath())) {
        FileSicuro::CreaVuotoSoloProprietario(file);
    }
}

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
    Proteggi(true);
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
    Proteggi(true);
    m_impostazioni->remove(Gruppo(sezione) + QLatin1Char('/') + chiave);
    m_impostazioni->sync();
}

} // namespace platform
