#include "platform/Registro.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "platform/Errore.h"
#include "platform/FileSicuro.h"

namespace platform {

namespace {

Errore NonSalvate(const QString& file)
{
    return Errore(Errore::ErroreAccessoFile,
                  QStringLiteral("Impossibile salvare le impostazioni dell'utente in %1.").arg(file));
}

} // namespace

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

void Registro::Proteggi(bool perScrivere) const
{
#ifdef Q_OS_WIN
    // The native store is the user's own part of the registry.
    if (m_impostazioni->format() == QSettings::NativeFormat) {
        return;
    }
#endif
    // The store holds the user's e-mail address and the folders of the user's files: its owner's
    // only. One an older version left readable by others is narrowed.
    const QString file = m_impostazioni->fileName();
    const QFileInfo info(file);
    const bool regolare = info.isFile() && !info.isSymLink();
    if (regolare) {
        FileSicuro::RestringiAlProprietario(file);
    }
    if (!perScrivere) {
        return;
    }
    // The store rewrites its file through a temporary file put in its place, with the mode of the
    // file it replaces; but it follows a link and rewrites the link's target, keeping the target's
    // mode. So before the store writes, anything but a file of the owner's only (a link, a file whose
    // mode cannot be narrowed, no file at all) is replaced by a new one of the owner's only, written
    // as the program writes its files, with what the user saw there: the store then rewrites that
    // file, and a link's target is left as it was.
    constexpr QFileDevice::Permissions altri = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (regolare && (QFile::permissions(file) & altri) == QFileDevice::Permissions()) {
        return;
    }
    try {
        if (!FileSicuro::CreaCartella(info.absolutePath())) {
            throw NonSalvate(file);
        }
        if (info.isFile()) {
            FileSicuro::Copia(file, file);
        } else {
            FileSicuro::Scrivi(file, QByteArray());
        }
    } catch (const Errore&) {
        throw NonSalvate(file);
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
        throw NonSalvate(m_impostazioni->fileName());
    }
}

void Registro::Elimina(const QString& sezione, const QString& chiave)
{
    Proteggi(true);
    m_impostazioni->remove(Gruppo(sezione) + QLatin1Char('/') + chiave);
    m_impostazioni->sync();
    if (m_impostazioni->status() != QSettings::NoError) {
        throw NonSalvate(m_impostazioni->fileName());
    }
}

} // namespace platform
