#include "platform/Registro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/Errore.h"

namespace platform {

namespace {

// How long a write waits for another copy of the program writing the store at the same time.
constexpr int AttesaAltraScrittura = 10000;

Errore NonSalvate(const QString& file)
{
    return Errore(Errore::ErroreAccessoFile,
                  QStringLiteral("Impossibile salvare le impostazioni dell'utente in %1.").arg(file));
}

// A copy of the store's file in a new folder of this process's own (its name begins with the
// prefix given), which the settings library reads or rewrites in place of the file. The library
// keeps what it read of a path for the whole process and would take a file rewritten within the
// same millisecond, with the same size, for the one it read: every copy is a new path. Removed with
// its folder when the object goes.
class CopiaPrivata
{
public:
    CopiaPrivata(const QString& file, const QString& prefissoCartella)
        : m_cartella(prefissoCartella + QStringLiteral("XXXXXX"))
    {
        if (!m_cartella.isValid()) {
            return;
        }
        m_percorso = m_cartella.filePath(QStringLiteral("impostazioni.conf"));
        // What the user sees at the path is copied, through a link too; anything but a file holds
        // no settings, and the copy starts empty.
        if (QFileInfo(file).isFile()) {
            m_riuscita = QFile::copy(file, m_percorso);
        } else {
            QFile vuota(m_percorso);
            m_riuscita = vuota.open(QIODevice::WriteOnly);
        }
    }

    // False when the folder could not be made or the file could not be read.
    bool Riuscita() const { return m_riuscita; }
    const QString& Percorso() const { return m_percorso; }

private:
    QTemporaryDir m_cartella;
    QString m_percorso;
    bool m_riuscita = false;
};

QVariantMap Valori(const QSettings& impostazioni)
{
    QVariantMap valori;
    const QStringList chiavi = impostazioni.allKeys();
    for (const QString& chiave : chiavi) {
        valori.insert(chiave, impostazioni.value(chiave));
    }
    return valori;
}

} // namespace

Registro::Registro()
{
#ifdef Q_OS_WIN
    // The native store is the user's own part of the registry.
    m_nativo = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, Applicazione,
                                           Applicazione);
#else
    m_file = QSettings(QSettings::NativeFormat, QSettings::UserScope, Applicazione, Applicazione).fileName();
    Carica();
#endif
}

Registro::Registro(const QString& percorsoFile, FileSicuro::Sonda sonda)
    : m_file(QFileInfo(percorsoFile).absoluteFilePath()), m_sonda(std::move(sonda))
{
    Carica();
}

Registro::~Registro() = default;

void Registro::Carica()
{
    // A write killed midway leaves its private copy's folder (and the new file not yet renamed)
    // beside the file: gone once the process that made them has ended.
    const QFileInfo file(m_file);
    FileSicuro::RimuoviResidui(file.absolutePath(), {file.fileName() + QLatin1Char('.')});
    // The store holds the user's e-mail address and the folders of the user's files: its owner's
    // only. One an older version left readable by others is narrowed; a link is left as it is.
    FileSicuro::RestringiAlProprietario(m_file);
    const CopiaPrivata copia(m_file, QDir(QDir::tempPath()).filePath(Applicazione + QLatin1Char('-')));
    // Without a folder for the copy the file itself is read: reading writes nothing.
    m_valori = Valori(QSettings(copia.Riuscita() ? copia.Percorso() : m_file, QSettings::IniFormat));
}

QString Registro::Chiave(const QString& sezione, const QString& chiave)
{
    // The store treats "/" and "\" as group separators; section names may hold folder paths.
    QString gruppo = sezione;
    gruppo.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    // Named as the settings library names its keys: no empty part.
    return (gruppo + QLatin1Char('/') + chiave)
        .split(QLatin1Char('/'), Qt::SkipEmptyParts)
        .join(QLatin1Char('/'));
}

QString Registro::Leggi(const QString& sezione, const QString& chiave, const QString& predefinito) const
{
    if (m_nativo) {
        return m_nativo->value(Chiave(sezione, chiave), predefinito).toString();
    }
    return m_valori.value(Chiave(sezione, chiave), predefinito).toString();
}

void Registro::Scrivi(const QString& sezione, const QString& chiave, const QString& valore)
{
    Salva([&](QSettings& impostazioni) { impostazioni.setValue(Chiave(sezione, chiave), valore); });
}

void Registro::Elimina(const QString& sezione, const QString& chiave)
{
    Salva([&](QSettings& impostazioni) { impostazioni.remove(Chiave(sezione, chiave)); });
}

void Registro::Salva(const std::function<void(QSettings&)>& modifica)
{
    if (m_nativo) {
        modifica(*m_nativo);
        m_nativo->sync();
        if (m_nativo->status() != QSettings::NoError) {
            throw NonSalvate(m_nativo->fileName());
        }
        return;
    }
    // The settings library would rewrite the path itself, and follows a link found there (put back
    // by another process at any moment) into its target. So the library rewrites a private copy of
    // the file as it is now, and the result replaces the file as the program's other files are
    // replaced: a new file of the owner's only beside it, renamed over the path, which replaces a
    // link and never follows it.
    try {
        if (!FileSicuro::CreaCartella(QFileInfo(m_file).absolutePath())) {
            throw NonSalvate(m_file);
        }
        // The lock the settings library takes for its writes: two copies of the program writing at
        // once keep each other's values.
        QLockFile blocco(m_file + QStringLiteral(".lock"));
        if (!blocco.tryLock(AttesaAltraScrittura)) {
            throw NonSalvate(m_file);
        }
        // The copy lies beside the file, where the new file is written anyway.
        const CopiaPrivata copia(m_file, FileSicuro::PrefissoTemporaneo(m_file));
        if (!copia.Riuscita()) {
            throw NonSalvate(m_file);
        }
        QVariantMap valori;
        {
            QSettings impostazioni(copia.Percorso(), QSettings::IniFormat);
            modifica(impostazioni);
            impostazioni.sync();
            if (impostazioni.status() != QSettings::NoError) {
                throw NonSalvate(m_file);
            }
            valori = Valori(impostazioni);
        }
        FileSicuro::OpzioniSostituzione opzioni;
        opzioni.sonda = m_sonda;
        FileSicuro::Sostituisci(copia.Percorso(), m_file, opzioni);
        m_valori = std::move(valori);
    } catch (const Errore&) {
        throw NonSalvate(m_file);
    }
}

} // namespace platform
