#include "platform/FileSicuro.h"

#include <cerrno>
#include <filesystem>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <QRegularExpression>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/Errore.h"
#include "platform/Percorsi.h"

namespace platform::FileSicuro {

namespace {

constexpr qint64 kBlocco = 1 << 20;

const QString kScrivere = QStringLiteral("scrivere il file");
const QString kLeggere = QStringLiteral("leggere il file");

void Sonda_(const Sonda& sonda, const char* passo, const QString& percorso, const QString& azione)
{
    if (!sonda) {
        return;
    }
    const int numero = sonda(QString::fromLatin1(passo), percorso);
    if (numero != 0) {
        throw Errore::DaSistema(numero, percorso, azione);
    }
}

// The system's error number of the last failed call, or EIO when the system gave none.
int UltimoErrore()
{
    return errno != 0 ? errno : EIO;
}

bool ScriviSuDisco(QFile& file)
{
    if (!file.flush()) {
        return false;
    }
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

constexpr QFileDevice::Permissions Altri = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::WriteOther | QFileDevice::ExeOther;

// A file system that keeps no modes of its own (a FAT or NTFS memory stick) shows every file with
// the mode its mounting gives and refuses a change even to the file's owner, who may always change
// the mode on any other.
bool ModoDecisoDalDisco(const QString& percorso, int numero)
{
#ifdef Q_OS_WIN
    Q_UNUSED(percorso);
    Q_UNUSED(numero);
    return false;
#else
    return numero == EPERM && QFileInfo(percorso).ownerId() == ::geteuid();
#endif
}

// Gives the file that is about to replace destinazione its mode: owner-only when asked, otherwise
// the mode of the file it replaces (a new file: readable by all, writable by its owner).
void ImpostaPermessi(const QString& percorso, const QString& destinazione, bool soloProprietario)
{
    QFileDevice::Permissions permessi =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (soloProprietario) {
        permessi = SoloProprietario;
    } else if (QFileInfo::exists(destinazione)) {
        permessi = QFile::permissions(destinazione);
    }
    errno = 0;
    if (!QFile::setPermissions(percorso, permessi) && soloProprietario) {
        const int numero = UltimoErrore();
        // Personal data must never land readable by others where the disk keeps modes.
        if ((QFile::permissions(percorso) & Altri) != QFileDevice::Permissions() &&
            !ModoDecisoDalDisco(percorso, numero)) {
            throw Errore::DaSistema(numero, percorso, QStringLiteral("proteggere il file"));
        }
    }
}

// A temporary file beside the destination, removed unless it was renamed into place.
class Temporaneo
{
public:
    Temporaneo(const QString& destinazione, bool soloProprietario) : m_destinazione(destinazione)
    {
        QTemporaryFile riserva(PrefissoTemporaneo(destinazione) + QStringLiteral("XXXXXX") +
                               SuffissoTemporaneo);
        riserva.setAutoRemove(false);
        errno = 0;
        if (!riserva.open()) {
            const int numero = UltimoErrore();
            throw Errore::DaSistema(numero, destinazione, kScrivere, riserva.errorString());
        }
        m_percorso = riserva.fileName();
        riserva.close();
        // Set before any byte is written, so that the content is never readable by more users.
        try {
            ImpostaPermessi(m_percorso, destinazione, soloProprietario);
        } catch (const Errore&) {
            QFile::remove(m_percorso);
            throw;
        }
        m_file.setFileName(m_percorso);
        errno = 0;
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            const int numero = UltimoErrore();
            QFile::remove(m_percorso);
            throw Errore::DaSistema(numero, destinazione, kScrivere, m_file.errorString());
        }
    }
    ~Temporaneo()
    {
        m_file.close();
        if (!m_percorso.isEmpty()) {
            QFile::remove(m_percorso);
        }
    }
    Temporaneo(const Temporaneo&) = delete;
    Temporaneo& operator=(const Temporaneo&) = delete;

    void Scrivi(const QByteArray& dati, const Sonda& sonda)
    {
        Sonda_(sonda, "scrittura", m_destinazione, kScrivere);
        errno = 0;
        if (m_file.write(dati) != dati.size()) {
            const int numero = UltimoErrore();
            throw Errore::DaSistema(numero, m_destinazione, kScrivere, m_file.errorString());
        }
    }
    // Flushes the content to the disk and closes the file.
    void Completa()
    {
        errno = 0;
        if (!ScriviSuDisco(m_file)) {
            const int numero = UltimoErrore();
            throw Errore::DaSistema(numero, m_destinazione, kScrivere, m_file.errorString());
        }
        m_file.close();
    }
    const QString& Percorso() const { return m_percorso; }
    // Renamed into place: nothing left to remove.
    void Lascia() { m_percorso.clear(); }

private:
    QString m_destinazione;
    QString m_percorso;
    QFile m_file;
};

void Rinomina(const QString& da, const QString& a)
{
    std::error_code errore;
    std::filesystem::rename(std::filesystem::path(da.toStdU16String()),
                            std::filesystem::path(a.toStdU16String()), errore);
    if (errore) {
        throw Errore::DaSistema(errore.value(), a, QStringLiteral("sostituire il file"),
                                QString::fromLocal8Bit(errore.message()));
    }
}

// Flushes a complete file written by other means to the disk before it is renamed into place.
void SincronizzaFile(const QString& percorso)
{
    QFile file(percorso);
    errno = 0;
    if (!file.open(QIODevice::ReadWrite) || !ScriviSuDisco(file)) {
        const int numero = UltimoErrore();
        throw Errore::DaSistema(numero, percorso, kScrivere, file.errorString());
    }
}

// Renames the complete temporary file over the destination and makes the rename durable.
void MettiAlPosto(Temporaneo& temporaneo, const QString& destinazione, const OpzioniSostituzione& opzioni)
{
    temporaneo.Completa();
    if (opzioni.verifica) {
        opzioni.verifica(temporaneo.Percorso());
    }
    Sonda_(opzioni.sonda, "copiato", destinazione, kScrivere);
    Rinomina(temporaneo.Percorso(), destinazione);
    temporaneo.Lascia();
    Sonda_(opzioni.sonda, "rinominato", destinazione, kScrivere);
    SincronizzaCartella(QFileInfo(destinazione).absolutePath());
}

QString CartellaCanonica(const QString& percorso)
{
    const QFileInfo info(QFileInfo(percorso).absolutePath());
    const QString canonica = info.canonicalFilePath();
    return canonica.isEmpty() ? info.absoluteFilePath() : canonica;
}

#ifndef Q_OS_WIN
bool RimuoviSenzaSeguire(int cartella, const QByteArray& nome, const QByteArray& inizio, bool ancheFile);

// Removes the entries of the folder open as descrittore whose names begin with inizio (all when it
// is empty), through the descriptor alone. True when none is left.
bool SvuotaCartella(int descrittore, const QByteArray& inizio)
{
    // fdopendir takes the descriptor it is given: a copy, which closedir closes.
    const int copia = ::dup(descrittore);
    if (copia < 0) {
        return false;
    }
    DIR* elenco = ::fdopendir(copia);
    if (elenco == nullptr) {
        ::close(copia);
        return false;
    }
    std::vector<QByteArray> nomi;
    while (const dirent* voce = ::readdir(elenco)) {
        const QByteArray nome(voce->d_name);
        if (nome != "." && nome != "..") {
            nomi.push_back(nome);
        }
    }
    ::closedir(elenco);
    bool vuota = true;
    for (const QByteArray& nome : nomi) {
        if ((!inizio.isEmpty() && !nome.startsWith(inizio)) ||
            !RimuoviSenzaSeguire(descrittore, nome, {}, true)) {
            vuota = false;
        }
    }
    return vuota;
}

// Opens the folder at nome in the folder open as cartella as it is there, never through a link
// (O_NOFOLLOW), and only when it is this user's; -1 otherwise.
int ApriCartellaPropria(int cartella, const QByteArray& nome)
{
    const int descrittore =
        ::openat(cartella, nome.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descrittore < 0) {
        return -1;
    }
    struct stat info = {};
    if (::fstat(descrittore, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(descrittore);
        return -1;
    }
    return descrittore;
}

// The kind of the entry nome itself (a link is not followed); 0 when it is not there.
mode_t Tipo(int cartella, const QByteArray& nome)
{
    struct stat info = {};
    return ::fstatat(cartella, nome.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 ? (info.st_mode & S_IFMT)
                                                                                  : 0;
}

// Removes the entry nome of the folder open as cartella without following any link: a folder of
// this user's is opened as it is there, emptied through its descriptor of the entries whose names
// begin with inizio (all when it is empty) and removed; a link is removed itself, and so is any other
// entry but a folder when ancheFile is true (unlinkat never removes a folder put there meanwhile).
bool RimuoviSenzaSeguire(int cartella, const QByteArray& nome, const QByteArray& inizio, bool ancheFile)
{
    const int interna = ApriCartellaPropria(cartella, nome);
    if (interna < 0) {
        const mode_t tipo = Tipo(cartella, nome);
        return (tipo == S_IFLNK || (ancheFile && tipo != 0 && tipo != S_IFDIR)) &&
               ::unlinkat(cartella, nome.constData(), 0) == 0;
    }
    const bool vuota = SvuotaCartella(interna, inizio);
    ::close(interna);
    return vuota && ::unlinkat(cartella, nome.constData(), AT_REMOVEDIR) == 0;
}
#endif

} // namespace

QString PrefissoTemporaneo(const QString& destinazione)
{
    return destinazione + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid()) +
           QLatin1Char('-');
}

bool CreaCartella(const QString& percorso, Livelli livelli)
{
    if (percorso.isEmpty()) {
        return false;
    }
    const QString assoluto = QFileInfo(PercorsoInterno(percorso)).absoluteFilePath();
    // The folders to make, from the first missing one down to the folder asked for.
    QStringList mancanti;
    for (QString cartella = QDir::cleanPath(assoluto); !QFileInfo::exists(cartella);) {
        mancanti.prepend(cartella);
        const QString sopra = QFileInfo(cartella).absolutePath();
        if (sopra == cartella || livelli == Livelli::SoloUltimo) {
            break;
        }
        cartella = sopra;
    }
    for (const QString& cartella : mancanti) {
        // Made with its mode, so that nobody else can enter it at any moment; a folder made by
        // someone else meanwhile is taken as it is.
        if (!QDir().mkdir(cartella, SoloProprietario | QFileDevice::ExeOwner) &&
            !QFileInfo(cartella).isDir()) {
            return false;
        }
    }
    return QFileInfo(assoluto).isDir();
}

void CreaVuotoSoloProprietario(const QString& percorso)
{
    QFile nuovo(percorso);
    if (nuovo.open(QIODevice::WriteOnly | QIODevice::NewOnly, SoloProprietario)) {
        nuovo.close();
    }
}

bool RestringiAlProprietario(const QString& percorso)
{
    const QFileInfo info(percorso);
    // A link could point at a file that is not the program's.
    if (!info.isFile() || info.isSymLink() ||
        (QFile::permissions(percorso) & Altri) == QFileDevice::Permissions()) {
        return false;
    }
    return QFile::setPermissions(percorso, SoloProprietario);
}

void SincronizzaCartella(const QString& cartella)
{
#ifndef Q_OS_WIN
    // Best effort: a folder that cannot be opened for this is flushed by the system in its time.
    const int descrittore =
        ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descrittore >= 0) {
        ::fsync(descrittore);
        ::close(descrittore);
    }
#else
    Q_UNUSED(cartella);
#endif
}

void Sostituisci(const QString& origine, const QString& destinazione, const OpzioniSostituzione& opzioni)
{
    const QString da = PercorsoInterno(origine);
    const QString a = PercorsoInterno(destinazione);
    QFile sorgente(da);
    if (!QFileInfo(da).isFile()) {
        throw Errore(Errore::FileNonTrovato,
                     QStringLiteral("Il file %1 non esiste.").arg(QDir::toNativeSeparators(da)));
    }
    if (opzioni.sposta && CartellaCanonica(da) == CartellaCanonica(a)) {
        // Already beside the destination: its own rename is the atomic step, once its content,
        // written by other means (the engine, an archive's writer), is on the disk.
        SincronizzaFile(da);
        ImpostaPermessi(da, a, opzioni.soloProprietario);
        if (opzioni.verifica) {
            opzioni.verifica(da);
        }
        Sonda_(opzioni.sonda, "copiato", a, kScrivere);
        Rinomina(da, a);
        Sonda_(opzioni.sonda, "rinominato", a, kScrivere);
        SincronizzaCartella(QFileInfo(a).absolutePath());
        return;
    }
    errno = 0;
    if (!sorgente.open(QIODevice::ReadOnly)) {
        const int numero = UltimoErrore();
        throw Errore::DaSistema(numero, da, kLeggere, sorgente.errorString());
    }
    Temporaneo temporaneo(a, opzioni.soloProprietario);
    // Databases can be large: copy in blocks rather than reading the whole file.
    while (!sorgente.atEnd()) {
        errno = 0;
        const QByteArray blocco = sorgente.read(kBlocco);
        if (blocco.isEmpty() && sorgente.error() != QFileDevice::NoError) {
            const int numero = UltimoErrore();
            throw Errore::DaSistema(numero, da, kLeggere, sorgente.errorString());
        }
        temporaneo.Scrivi(blocco, opzioni.sonda);
    }
    sorgente.close();
    MettiAlPosto(temporaneo, a, opzioni);
    if (opzioni.sposta) {
        QFile::remove(da);
        SincronizzaCartella(QFileInfo(da).absolutePath());
    }
}

void Scrivi(const QString& destinazione, const QByteArray& contenuto, const Sonda& sonda, bool soloProprietario)
{
    ScritturaGraduale scrittura(destinazione, sonda, soloProprietario);
    scrittura.Aggiungi(contenuto);
    scrittura.Completa();
}

struct ScritturaGraduale::File
{
    File(const QString& destinazione, bool soloProprietario) : temporaneo(destinazione, soloProprietario) {}
    Temporaneo temporaneo;
};

ScritturaGraduale::ScritturaGraduale(const QString& destinazione, Sonda sonda, bool soloProprietario)
    : m_destinazione(PercorsoInterno(destinazione)), m_sonda(std::move(sonda)), m_soloProprietario(soloProprietario)
{}

ScritturaGraduale::~ScritturaGraduale() = default;

void ScritturaGraduale::Aggiungi(const QByteArray& dati)
{
    // The blocks fall where Scrivi's would: every kBlocco bytes from the start of the file.
    qsizetype inizio = 0;
    if (!m_attesa.isEmpty()) {
        inizio = std::min<qsizetype>(kBlocco - m_attesa.size(), dati.size());
        m_attesa += dati.left(inizio);
        if (m_attesa.size() < kBlocco) {
            return;
        }
        ScriviBlocco(m_attesa);
        m_attesa.clear();
    }
    for (; dati.size() - inizio >= kBlocco; inizio += kBlocco) {
        ScriviBlocco(dati.mid(inizio, kBlocco));
    }
    m_attesa = dati.mid(inizio);
}

void ScritturaGraduale::ScriviBlocco(const QByteArray& blocco)
{
    if (!m_file) {
        m_file = std::make_unique<File>(m_destinazione, m_soloProprietario);
    }
    m_file->temporaneo.Scrivi(blocco, m_sonda);
}

void ScritturaGraduale::Completa()
{
    if (!m_attesa.isEmpty()) {
        ScriviBlocco(m_attesa);
        m_attesa.clear();
    }
    if (!m_file) {
        m_file = std::make_unique<File>(m_destinazione, m_soloProprietario);
    }
    OpzioniSostituzione opzioni;
    opzioni.sonda = m_sonda;
    MettiAlPosto(m_file->temporaneo, m_destinazione, opzioni);
}

void Copia(const QString& origine, const QString& destinazione, const Sonda& sonda, bool soloProprietario)
{
    OpzioniSostituzione opzioni;
    opzioni.sonda = sonda;
    opzioni.soloProprietario = soloProprietario;
    Sostituisci(origine, destinazione, opzioni);
}

bool SpostaRinominando(const QString& origine, const QString& destinazione, const Sonda& sonda)
{
    const QString da = PercorsoInterno(origine);
    const QString a = PercorsoInterno(destinazione);
    Sonda_(sonda, "copiato", a, kScrivere);
    std::error_code errore;
    std::filesystem::rename(std::filesystem::path(da.toStdU16String()), std::filesystem::path(a.toStdU16String()),
                            errore);
    if (errore) {
        return false;
    }
    Sonda_(sonda, "rinominato", a, kScrivere);
    return true;
}

bool ProcessoAttivo(qint64 pid)
{
    if (pid <= 0) {
        return false;
    }
    if (pid == QCoreApplication::applicationPid()) {
        return true;
    }
#ifdef Q_OS_WIN
    HANDLE processo = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (processo == nullptr) {
        return GetLastError() == ERROR_ACCESS_DENIED;
    }
    DWORD uscita = 0;
    const bool attivo = GetExitCodeProcess(processo, &uscita) && uscita == STILL_ACTIVE;
    CloseHandle(processo);
    return attivo;
#else
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

QStringList RimuoviResidui(const QString& cartella, const QStringList& prefissiCartelle,
                           const OpzioniResidui& opzioni)
{
    QStringList rimossi;
    const QDir dir(PercorsoInterno(cartella));
    if (cartella.isEmpty() || !dir.exists()) {
        return rimossi;
    }
    static const QRegularExpression temporaneo(QStringLiteral("^.+\\.([0-9]+)-[A-Za-z0-9]{6}\\.tmp$"));
    for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch trovato = temporaneo.match(nome);
        if (trovato.hasMatch() && !ProcessoAttivo(trovato.captured(1).toLongLong())) {
            if (QFile::remove(dir.filePath(nome))) {
                rimossi << dir.filePath(nome);
            }
        }
    }
    if (prefissiCartelle.isEmpty()) {
        if (!rimossi.isEmpty()) {
            SincronizzaCartella(dir.absolutePath());
        }
        return rimossi;
    }
#ifndef Q_OS_WIN
    const int descrittore =
        ::open(QFile::encodeName(dir.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descrittore < 0) {
        return rimossi;
    }
#endif
    for (const QString& prefisso : prefissiCartelle) {
        const QRegularExpression cartellaLavoro(QStringLiteral("^") + QRegularExpression::escape(prefisso) +
                                                QStringLiteral("([0-9]+)-[A-Za-z0-9]{6}$"));
        // Links too, even to nothing: one at a leftover's name is removed as a link.
        for (const QString& nome :
             dir.entryList(QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QRegularExpressionMatch trovato = cartellaLavoro.match(nome);
            if (!trovato.hasMatch() || ProcessoAttivo(trovato.captured(1).toLongLong())) {
                continue;
            }
            if (opzioni.sonda) {
                opzioni.sonda(QStringLiteral("residuo"), dir.filePath(nome));
            }
#ifndef Q_OS_WIN
            if (RimuoviSenzaSeguire(descrittore, QFile::encodeName(nome),
                                    QFile::encodeName(opzioni.inizioContenuto), false)) {
                rimossi << dir.filePath(nome);
            }
#else
            if (!QFileInfo(dir.filePath(nome)).isSymLink() && QDir(dir.filePath(nome)).removeRecursively()) {
                rimossi << dir.filePath(nome);
            }
#endif
        }
    }
#ifndef Q_OS_WIN
    ::close(descrittore);
#endif
    if (!rimossi.isEmpty()) {
        SincronizzaCartella(dir.absolutePath());
    }
    return rimossi;
}

} // namespace platform::FileSicuro
