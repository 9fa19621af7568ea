#include "platform/Registro.h"

#include <cerrno>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/Convenzioni.h"
#include "platform/Errore.h"

namespace platform {

namespace {

// How long a write waits for another copy of the program writing the store at the same time.
constexpr int AttesaAltraScrittura = 10000;

// The file of a private copy; what the settings library adds beside it (its lock, its temporary
// file) begins with the same name, and a killed run's leftover folder is emptied of those only.
const QString NomeCopia = QStringLiteral("impostazioni.conf");

Errore NonSalvate(const QString& file)
{
    return Errore(Errore::ErroreAccessoFile,
                  QStringLiteral("Impossibile salvare le impostazioni dell'utente in %1.").arg(file));
}

// What is found at the store's path.
struct Contenuto
{
    enum class Esito
    {
        Letto,
        Assente,
        // Something else than a plain file, or a file too large to be settings: never read.
        Rifiutato,
        Illeggibile
    };
    Esito esito = Esito::Assente;
    QByteArray dati;
    // Why it was refused, after the path: "è una cartella, non un file".
    QString motivo;
};

#ifndef Q_OS_WIN
QString MotivoNonFile(mode_t tipo)
{
    if (S_ISDIR(tipo)) {
        return QStringLiteral("è una cartella, non un file");
    }
    return S_ISFIFO(tipo) ? QStringLiteral("è una pipe (FIFO), non un file")
                          : QStringLiteral("non è un file ordinario");
}
#endif

QString MotivoTroppoGrande(qint64 byte)
{
    return QStringLiteral("è un file di %1, oltre il massimo di %2 previsto per le impostazioni")
        .arg(TestoDimensione(static_cast<quint64>(byte)), TestoDimensione(Registro::MassimoFile));
}

// Reads what the user sees at the path (through a link too), if it is a plain file of a settings
// file's size. A fifo would hold the reading, and the start with it, until something wrote to it; a
// huge file would take the memory of the machine.
Contenuto LeggiContenuto(const QString& file)
{
    Contenuto letto;
    QFile lettura;
#ifdef Q_OS_WIN
    const QFileInfo info(file);
    if (!info.exists()) {
        return letto;
    }
    if (!info.isFile()) {
        letto.esito = Contenuto::Esito::Rifiutato;
        letto.motivo = info.isDir() ? QStringLiteral("è una cartella, non un file")
                                    : QStringLiteral("non è un file ordinario");
        return letto;
    }
    lettura.setFileName(file);
    if (!lettura.open(QIODevice::ReadOnly)) {
        letto.esito = Contenuto::Esito::Illeggibile;
        return letto;
    }
#else
    const QByteArray percorso = QFile::encodeName(file);
    // Opened without waiting for a writer, then looked at through the descriptor, so that nothing
    // put at the path meanwhile is read in its place.
    const int descrittore = ::open(percorso.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info = {};
    if (descrittore < 0) {
        if (errno == ENOENT) {
            return letto;
        }
        // A socket is never opened: told apart from a file that may not be read.
        letto.esito = ::stat(percorso.constData(), &info) == 0 && !S_ISREG(info.st_mode)
                          ? Contenuto::Esito::Rifiutato
                          : Contenuto::Esito::Illeggibile;
        letto.motivo = MotivoNonFile(info.st_mode);
        return letto;
    }
    if (::fstat(descrittore, &info) != 0) {
        letto.esito = Contenuto::Esito::Illeggibile;
    } else if (!S_ISREG(info.st_mode)) {
        letto.esito = Contenuto::Esito::Rifiutato;
        letto.motivo = MotivoNonFile(info.st_mode);
    } else if (info.st_size > Registro::MassimoFile) {
        letto.esito = Contenuto::Esito::Rifiutato;
        letto.motivo = MotivoTroppoGrande(info.st_size);
    } else if (!lettura.open(descrittore, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        letto.esito = Contenuto::Esito::Illeggibile;
    }
    if (!lettura.isOpen()) {
        ::close(descrittore);
        return letto;
    }
#endif
    // A file that grew since it was looked at is read no further than the ceiling.
    letto.dati = lettura.read(Registro::MassimoFile + 1);
    if (letto.dati.size() > Registro::MassimoFile) {
        letto.dati.clear();
        letto.esito = Contenuto::Esito::Rifiutato;
        letto.motivo = MotivoTroppoGrande(lettura.size());
    } else if (lettura.error() != QFileDevice::NoError) {
        letto.dati.clear();
        letto.esito = Contenuto::Esito::Illeggibile;
    } else {
        letto.esito = Contenuto::Esito::Letto;
    }
    return letto;
}

// A copy of the store's file in a new folder of this process's own (its name begins with the
// prefix given), which the settings library reads or rewrites in place of the file. The library
// keeps what it read of a path for the whole process and would take a file rewritten within the
// same millisecond, with the same size, for the one it read: every copy is a new path. Removed with
// its folder when the object goes.
class CopiaPrivata
{
public:
    CopiaPrivata(const QByteArray& contenuto, const QString& prefissoCartella)
        : m_cartella(prefissoCartella + QStringLiteral("XXXXXX"))
    {
        if (!m_cartella.isValid()) {
            return;
        }
        m_percorso = m_cartella.filePath(NomeCopia);
        QFile copia(m_percorso);
        m_riuscita = copia.open(QIODevice::WriteOnly | QIODevice::NewOnly, FileSicuro::SoloProprietario) &&
                     copia.write(contenuto) == contenuto.size() && copia.flush();
    }

    // False when the folder or the file could not be made.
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
    // Where the settings library keeps the user's native store, "<config>/FP/FP.conf": named here,
    // since a settings object made to learn the name would read the file already.
    m_file =
        QFileInfo(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                      .filePath(Applicazione + QLatin1Char('/') + Applicazione + QStringLiteral(".conf")))
            .absoluteFilePath();
    Carica();
#endif
}

Registro::Registro(const QString& percorsoFile, FileSicuro::Sonda sonda)
    : m_file(QFileInfo(percorsoFile).absoluteFilePath()), m_sonda(std::move(sonda))
{
    Carica();
}

Registro::~Registro() = default;

void Registro::ImpostaAvvisi(std::function<void(const QString& testo)> avvisi)
{
    m_avvisi = std::move(avvisi);
    if (m_avvisi) {
        for (const QString& testo : std::exchange(m_avvisiInAttesa, {})) {
            m_avvisi(testo);
        }
    }
}

void Registro::Avvisa(const QString& testo)
{
    if (m_avvisi) {
        m_avvisi(testo);
    } else {
        m_avvisiInAttesa << testo;
    }
}

void Registro::Carica()
{
    // A write killed midway leaves its private copy's folder (and the new file not yet renamed)
    // beside the file: gone once the process that made them has ended.
    const QFileInfo file(m_file);
    FileSicuro::OpzioniResidui residui;
    residui.inizioContenuto = NomeCopia;
    residui.sonda = m_sonda;
    FileSicuro::RimuoviResidui(file.absolutePath(), {file.fileName() + QLatin1Char('.')}, residui);
    // The store holds the user's e-mail address and the folders of the user's files: its owner's
    // only. One an older version left readable by others is narrowed; a link is left as it is.
    FileSicuro::RestringiAlProprietario(m_file);
    m_valori.clear();
    const Contenuto letto = LeggiContenuto(m_file);
    if (letto.esito == Contenuto::Esito::Rifiutato) {
        Avvisa(QStringLiteral("Le impostazioni dell'utente non sono state lette: %1 %2.\n"
                              "Il programma prosegue con le impostazioni predefinite. Perché possano essere "
                              "salvate, rimuovere o rinominare %1.")
                   .arg(m_file, letto.motivo));
        return;
    }
    if (letto.esito != Contenuto::Esito::Letto) {
        return;
    }
    // The copy goes to the folder of temporary files, or beside the file when there is none.
    for (const QString& prefisso : {QDir(QDir::tempPath()).filePath(Applicazione + QLatin1Char('-')),
                                    FileSicuro::PrefissoTemporaneo(m_file)}) {
        const CopiaPrivata copia(letto.dati, prefisso);
        if (copia.Riuscita()) {
            m_valori = Valori(QSettings(copia.Percorso(), QSettings::IniFormat));
            return;
        }
    }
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
    if (!FileSicuro::CreaCartella(QFileInfo(m_file).absolutePath())) {
        throw NonSalvate(m_file);
    }
    // The lock the settings library takes for its writes: two copies of the program writing at
    // once keep each other's values.
    QLockFile blocco(m_file + QStringLiteral(".lock"));
    if (!blocco.tryLock(AttesaAltraScrittura)) {
        throw NonSalvate(m_file);
    }
    const Contenuto letto = LeggiContenuto(m_file);
    if (letto.esito == Contenuto::Esito::Rifiutato) {
        // What could not be read is not replaced: the user says what becomes of it.
        throw Errore(Errore::ErroreAccessoFile,
                     QStringLiteral("Impossibile salvare le impostazioni dell'utente in %1: il percorso %2.\n"
                                    "Rimuovere o rinominare %1.")
                         .arg(m_file, letto.motivo));
    }
    if (letto.esito == Contenuto::Esito::Illeggibile) {
        throw NonSalvate(m_file);
    }
    // The copy lies beside the file, where the new file is written anyway.
    const QString prefisso = FileSicuro::PrefissoTemporaneo(m_file);
    const CopiaPrivata copia(letto.dati, prefisso);
    if (!copia.Riuscita()) {
        throw NonSalvate(m_file);
    }
    auto applica = [&](QSettings& impostazioni) {
        modifica(impostazioni);
        impostazioni.sync();
        if (impostazioni.status() != QSettings::NoError) {
            throw NonSalvate(m_file);
        }
        return Valori(impostazioni);
    };
    QVariantMap valori;
    QString scritto = copia.Percorso();
    std::unique_ptr<CopiaPrivata> riscritta;
    {
        QSettings impostazioni(copia.Percorso(), QSettings::IniFormat);
        const QVariantMap letti = Valori(impostazioni);
        if (impostazioni.status() == QSettings::FormatError) {
            // A line the library cannot read (a byte-order mark, a "#" line, a line without "=", a
            // section left open) keeps its error on the copy for good, and no write of it would ever
            // be told apart from a failed one: the values it read go to a new file of its format.
            riscritta = std::make_unique<CopiaPrivata>(QByteArray(), prefisso);
            if (!riscritta->Riuscita()) {
                throw NonSalvate(m_file);
            }
            QSettings nuove(riscritta->Percorso(), QSettings::IniFormat);
            for (auto valore = letti.cbegin(); valore != letti.cend(); ++valore) {
                nuove.setValue(valore.key(), valore.value());
            }
            valori = applica(nuove);
            scritto = riscritta->Percorso();
        } else {
            valori = applica(impostazioni);
        }
    }
    try {
        FileSicuro::OpzioniSostituzione opzioni;
        opzioni.sonda = m_sonda;
        FileSicuro::Sostituisci(scritto, m_file, opzioni);
    } catch (const Errore&) {
        throw NonSalvate(m_file);
    }
    m_valori = std::move(valori);
    if (riscritta) {
        Avvisa(QStringLiteral(
                   "Il file delle impostazioni dell'utente %1 conteneva righe che non è stato possibile "
                   "leggere: è stato riscritto con le sole impostazioni leggibili e quelle righe sono "
                   "state scartate.")
                   .arg(m_file));
    }
}

} // namespace platform
