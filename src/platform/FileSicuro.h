#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

namespace platform {

// File replacement that never leaves a half-written destination: the content goes to a
// temporary file in the destination folder, flushed to the disk, which is renamed over the
// destination in one step only when complete; the folder entry is flushed after the rename, so
// that a power cut cannot show the file in two places or in none. Failures throw
// platform::Errore (Errore::DaSistema for the system's errors) and leave the destination as it
// was.
namespace FileSicuro {

// Test seam: told each named step of a replacement, with the file it concerns:
//   "scrittura"  before each block written to the temporary file,
//   "copiato"    once the temporary file is complete and flushed, before the rename,
//   "rinominato" after the rename, before the folder is flushed.
// A non-zero system error number returned makes the step fail as the system would with that
// error; an exception thrown stops the operation there, as a killed process would. The program
// leaves it empty.
using Sonda = std::function<int(const QString& passo, const QString& percorso)>;

// Read and write for the owner only (rw-------): the mode of the files that hold personal data. Not
// the program's to narrow: files other programs write (a PDF printed through the print dialog, a file
// the user picks to import), folders the user makes in a picker, the database's lock file (a process
// id), and the engine's and Qt's own locks.
inline constexpr QFileDevice::Permissions SoloProprietario = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

struct OpzioniSostituzione
{
    // Origine is gone afterwards: flushed and renamed in place when it is in the destination's
    // folder, otherwise copied and then removed.
    bool sposta = false;
    // The new file is readable and writable by its owner only, whatever the mode of the file it
    // replaces: what the program writes holds personal data. False keeps the replaced file's mode (a
    // new file: readable by all), for a file that holds none.
    bool soloProprietario = true;
    // Called with the complete temporary file before the rename; whatever it throws leaves the
    // destination as it was and the temporary file removed.
    std::function<void(const QString& temporaneo)> verifica = {};
    Sonda sonda = {};
};

// The one routine every replacement of a file goes through (database put-back, restore,
// import, compaction, upgrade copy, an archive written, and Scrivi and Copia below): destinazione
// is at every moment either its old content or origine's, whole.
void Sostituisci(const QString& origine, const QString& destinazione,
                 const OpzioniSostituzione& opzioni = {});

// soloProprietario as in OpzioniSostituzione: set on the temporary file before its first byte, so
// that no file the program writes (a copy of the database, an attachment, an export, a document) is
// readable by others at any moment, a kill included.
void Scrivi(const QString& destinazione, const QByteArray& contenuto, const Sonda& sonda = {},
            bool soloProprietario = true);
void Copia(const QString& origine, const QString& destinazione, const Sonda& sonda = {},
           bool soloProprietario = true);

// A file written a part at a time and put in place whole, as Scrivi does, without holding it all:
// the parts reach the temporary file in Scrivi's blocks (the seam hears "scrittura" before each),
// the first once a block is full; Completa writes the rest and renames the file into place.
// Destroyed before Completa, it leaves nothing.
class ScritturaGraduale
{
public:
    explicit ScritturaGraduale(const QString& destinazione, Sonda sonda = {}, bool soloProprietario = true);
    ~ScritturaGraduale();
    ScritturaGraduale(const ScritturaGraduale&) = delete;
    ScritturaGraduale& operator=(const ScritturaGraduale&) = delete;

    void Aggiungi(const QByteArray& dati);
    void Completa();

private:
    void ScriviBlocco(const QByteArray& blocco);

    struct File;
    QString m_destinazione;
    Sonda m_sonda;
    bool m_soloProprietario;
    QByteArray m_attesa;
    std::unique_ptr<File> m_file;
};

// Moves a file by renaming it over the destination, in one step and without copying it; the seam
// hears "copiato" before the rename and "rinominato" after. The caller makes the rename durable
// (SincronizzaCartella, once for many moves). False, with nothing changed, when the system cannot
// rename it there (another file system, a destination it may not replace): the caller then copies.
bool SpostaRinominando(const QString& origine, const QString& destinazione, const Sonda& sonda = {});

// Which missing folders CreaCartella makes: all those down to the folder asked for, or that folder
// only (the folder above it must be there).
enum class Livelli
{
    Tutti,
    SoloUltimo
};

// The one routine that makes the program's folders: every folder it makes is for its owner only
// (rwx------) from its creation, whatever the process's umask lets by, since each may hold personal
// files. A folder that is there already keeps its mode. False when the folder is not there
// afterwards.
bool CreaCartella(const QString& percorso, Livelli livelli = Livelli::Tutti);

// Creates the file empty and its owner's only (rw-------) from its creation, for a writer that
// keeps the mode of the file it finds. Nothing is done when something is there already or the file
// cannot be made here: the writer then says why.
void CreaVuotoSoloProprietario(const QString& percorso);

// Narrows a file that others may read or write to its owner (rw-------): a file of personal data an
// older version left so. A link, a missing file and a file whose mode cannot be changed are left as
// they are. True when narrowed.
bool RestringiAlProprietario(const QString& percorso);

// Makes the entries of a folder durable after a rename, a creation or a removal (nothing on
// systems where folders cannot be flushed).
void SincronizzaCartella(const QString& cartella);

// The prefix and suffix of the temporary files of a replacement: "<name>.<process id>-XXXXXX.tmp"
// beside the destination, so that the leftovers of a killed run can be told by name.
QString PrefissoTemporaneo(const QString& destinazione);
inline const QString SuffissoTemporaneo = QStringLiteral(".tmp");

// True while the process of that id runs (this process included).
bool ProcessoAttivo(qint64 pid);

// How RimuoviResidui treats the leftover folders.
struct OpzioniResidui
{
    // What a leftover folder holds of its writer's: the names its files begin with. Only those are
    // removed (a folder that holds anything else stays); empty, everything in it is.
    QString inizioContenuto;
    // Test seam: told "residuo" with a leftover folder's path just before it is opened.
    Sonda sonda = {};
};

// Removes from cartella what processes that no longer run left there: the temporary files of a
// replacement ("<name>.<process id>-XXXXXX.tmp") and the folders named prefissoCartelle +
// "<process id>-XXXXXX". Nothing else is touched. A leftover folder is removed without following any
// link, even one put at its name meanwhile: it is opened as it is at its name, its owner checked, and
// what it holds removed through it; a link at that name is removed itself. Returns the paths removed.
QStringList RimuoviResidui(const QString& cartella, const QStringList& prefissiCartelle = {},
                           const OpzioniResidui& opzioni = {});

} // namespace FileSicuro
} // namespace platform
