/*
 * Packs a flat list of files into a zip archive and unpacks one again, leaving the format itself
 * to QuaZip. Zip and UnZip are thin shells: each clears the reason, runs its private worker and
 * turns a thrown Errore into false plus a text, while Voci lets the error reach its caller. Both
 * workers check names and inputs first, and what they write goes under a temporary name before it
 * takes its final one. Extraction goes over the archive twice, first through the entry list and
 * then with the archive's own cursor, and needs the two in the same order.
 */
#include "platform/Archivio.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/Percorsi.h"

namespace platform {

namespace {

// Files are copied in pieces of 1,048,576 bytes, so memory use does not grow with the size of a
// file.
constexpr qint64 Blocco = 1 << 20;
// DOS attribute of a folder entry.
constexpr quint32 AttributoCartella = 0x10;
// Unix file type bits in the upper half of the external attributes.
constexpr quint32 TipoFileUnix = 0170000;
constexpr quint32 FileRegolareUnix = 0100000;

[[noreturn]] void Fallisci(const QString& motivo)
{
    throw Errore(Errore::ErroreAccessoFile, motivo);
}

// A failed write: the system's own reason when it gave one (a full disk above all), in the
// program's words; the component's text otherwise.
[[noreturn]] void FallisciScrittura(int numeroSistema, const QString& percorso, const QString& motivo)
{
    // Zero means the system left no reason, since the caller clears errno just before the write.
    if (numeroSistema != 0) {
        throw Errore::DaSistema(numeroSistema, percorso, QStringLiteral("scrivere il file"), motivo);
    }
    Fallisci(QStringLiteral("Impossibile scrivere il file %1: %2").arg(PercorsoNativo(percorso), motivo));
}

// Accepts an entry only when neither its DOS nor its Unix attributes mark it as something else.
// Mode 0100644 masked with 0170000 leaves 0100000 and passes; a folder's 0040755 leaves 0040000
// and is refused. A type of zero passes too, as an entry may carry no Unix mode.
bool FilePiano(const QuaZipFileInfo64& voce)
{
    if (voce.isSymbolicLink() || (voce.externalAttr & AttributoCartella) != 0) {
        return false;
    }
    const quint32 tipoUnix = (voce.externalAttr >> 16) & TipoFileUnix;
    return tipoUnix == 0 || tipoUnix == FileRegolareUnix;
}

} // namespace

bool Archivio::NomeSemplice(const QString& nome)
{
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..")) {
        return false;
    }
    // Both separators and the colon are refused on every system, so an archive is judged the same
    // way wherever it is opened.
    for (const QChar c : nome) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20) {
            return false;
        }
    }
    return true;
}

bool Archivio::Zip()
{
    m_motivo.clear();
    // Only Errore becomes a false result; an exception of another type passes through to the
    // caller.
    try {
        ScriviArchivio();
        return true;
    } catch (const Errore& errore) {
        m_motivo = errore.Descrizione();
        return false;
    }
}

bool Archivio::UnZip(int)
{
    m_motivo.clear();
    try {
        Estrai();
        return true;
    } catch (const Errore& errore) {
        m_motivo = errore.Descrizione();
        return false;
    }
}

void Archivio::ScriviArchivio()
{
    if (GrandezzaZip > 0) {
        Fallisci(QStringLiteral("Gli archivi divisi in più volumi non sono disponibili."));
    }
    if (!NomeSemplice(NomeDelloZIP)) {
        Fallisci(QStringLiteral("Nome dell'archivio non valido: %1").arg(NomeDelloZIP));
    }
    // Unlike extraction, zipping does not create a missing folder.
    const QString cartella = PercorsoInterno(PercorsoDiDestinazione);
    if (cartella.isEmpty() || !QFileInfo(cartella).isDir()) {
        Fallisci(QStringLiteral("La cartella %1 non esiste.").arg(PercorsoNativo(PercorsoDiDestinazione)));
    }
    std::set<QString> nomi;
    for (const QString& file : ElencoDeiFile) {
        const QFileInfo info(PercorsoInterno(file));
        if (!info.isFile()) {
            Fallisci(QStringLiteral("Il file %1 non esiste.").arg(PercorsoNativo(file)));
        }
        // Names differing only in letter case would overwrite each other on Windows.
        if (!nomi.insert(info.fileName().toLower()).second) {
            Fallisci(QStringLiteral("Il file %1 compare due volte.").arg(info.fileName()));
        }
    }

    const QString destinazione = QDir(cartella).filePath(NomeDelloZIP);
    // The temporary name reserves a file of its own, readable by the user only.
    QTemporaryFile riserva(FileSicuro::PrefissoTemporaneo(destinazione) + QStringLiteral("XXXXXX") +
                           FileSicuro::SuffissoTemporaneo);
    if (!riserva.open()) {
        Fallisci(QStringLiteral("Impossibile scrivere nella cartella %1: %2")
                     .arg(PercorsoNativo(cartella), riserva.errorString()));
    }
    // The real name is known only after open has filled in the XXXXXX. From here riserva still
    // owns the file and deletes it if an error leaves this method.
    const QString temporaneo = riserva.fileName();
    riserva.close();
    {
        // The inner block ends the zip object before the finished file is renamed.
        QuaZip zip(temporaneo);
        // Entry names are stored as UTF-8, so accented letters in file names survive.
        zip.setUtf8Enabled(true);
        if (!zip.open(QuaZip::mdCreate)) {
            Fallisci(QStringLiteral("Impossibile creare l'archivio %1 (errore %2).")
                         .arg(PercorsoNativo(destinazione))
                         .arg(zip.getZipError()));
        }
        for (const QString& file : ElencoDeiFile) {
            const QString percorso = PercorsoInterno(file);
            QFile ingresso(percorso);
            if (!ingresso.open(QIODevice::ReadOnly)) {
                Fallisci(QStringLiteral("Impossibile leggere il file %1: %2")
                             .arg(PercorsoNativo(percorso), ingresso.errorString()));
            }
            QuaZipFile uscita(&zip);
            // The entry takes its name from the first argument and its modification time from the
            // file given as the second.
            if (!uscita.open(QIODevice::WriteOnly, QuaZipNewInfo(QFileInfo(percorso).fileName(), percorso))) {
                Fallisci(QStringLiteral("Impossibile aggiungere %1 all'archivio (errore %2).")
                             .arg(PercorsoNativo(percorso))
                             .arg(uscita.getZipError()));
            }
            while (!ingresso.atEnd()) {
                const QByteArray dati = ingresso.read(Blocco);
                // An empty read alone is no failure; it counts as one only when the file reports
                // an error with it.
                if (dati.isEmpty() && ingresso.error() != QFileDevice::NoError) {
                    Fallisci(QStringLiteral("Impossibile leggere il file %1: %2")
                                 .arg(PercorsoNativo(percorso), ingresso.errorString()));
                }
                // Cleared so that a value left by an earlier call is not reported as the reason of
                // this write.
                errno = 0;
                if (uscita.write(dati) != dati.size()) {
                    FallisciScrittura(errno, destinazione, QStringLiteral("archivio non completato"));
                }
            }
            // Closing the entry finishes its compressed data, so an error can still appear after
            // the last successful write.
            uscita.close();
            if (uscita.getZipError() != UNZ_OK) {
                Fallisci(QStringLiteral("Impossibile scrivere l'archivio %1 (errore %2).")
                             .arg(PercorsoNativo(destinazione))
                             .arg(uscita.getZipError()));
            }
        }
        // Closing writes the central directory, without which the archive cannot be read; its
        // outcome is checked before any older archive is replaced.
        zip.close();
        if (zip.getZipError() != UNZ_OK) {
            Fallisci(QStringLiteral("Impossibile completare l'archivio %1 (errore %2).")
                         .arg(PercorsoNativo(destinazione))
                         .arg(zip.getZipError()));
        }
    }
    // Flushed and renamed over an archive of the same name in one step, the folder flushed; the
    // temporary file is removed otherwise.
    FileSicuro::OpzioniSostituzione opzioni;
    opzioni.sposta = true;
    opzioni.sonda = SondaFile;
    FileSicuro::Sostituisci(temporaneo, destinazione, opzioni);
    // Reached only when the replacement did not throw; the file now has its final name and riserva
    // must no longer delete anything.
    riserva.setAutoRemove(false);
}

QStringList Archivio::Voci(const QString& percorsoArchivio)
{
    const QString percorso = PercorsoInterno(percorsoArchivio);
    if (!QFileInfo(percorso).isFile()) {
        throw Errore(Errore::FileNonTrovato,
                     QStringLiteral("L'archivio %1 non esiste.").arg(PercorsoNativo(percorsoArchivio)));
    }
    QuaZip zip(percorso);
    if (!zip.open(QuaZip::mdUnzip)) {
        Fallisci(QStringLiteral("L'archivio %1 è danneggiato o non è un archivio zip.")
                     .arg(PercorsoNativo(percorso)));
    }
    QStringList nomi;
    for (const QuaZipFileInfo64& voce : zip.getFileInfoList64()) {
        nomi << voce.name;
    }
    // The list itself does not show that reading it failed, so the error code is asked before the
    // names are returned.
    if (zip.getZipError() != UNZ_OK) {
        Fallisci(QStringLiteral("L'archivio %1 è danneggiato.").arg(PercorsoNativo(percorso)));
    }
    return nomi;
}

// Works in three stages: check every entry, check the disk, then write. Errors in the first two
// leave no file written; an error in the third removes the files already completed.
void Archivio::Estrai()
{
    const QString archivio = QDir(PercorsoInterno(PercorsoDelloZIP)).filePath(NomeDelloZIP);
    // The name is tested first, so a path built from a refused name is never looked up on disk.
    if (!NomeSemplice(NomeDelloZIP) || !QFileInfo(archivio).isFile()) {
        Fallisci(QStringLiteral("L'archivio %1 non esiste.").arg(PercorsoNativo(archivio)));
    }
    QuaZip zip(archivio);
    if (!zip.open(QuaZip::mdUnzip)) {
        Fallisci(QStringLiteral("L'archivio %1 è danneggiato o non è un archivio zip.")
                     .arg(PercorsoNativo(archivio)));
    }

    // Every entry is checked before anything is written.
    const QList<QuaZipFileInfo64> voci = zip.getFileInfoList64();
    if (zip.getZipError() != UNZ_OK) {
        Fallisci(QStringLiteral("L'archivio %1 è danneggiato.").arg(PercorsoNativo(archivio)));
    }
    // Shared by the check and the writing loop, so both select the same entries. The match is
    // exact, letter case included.
    const auto presa = [this](const QuaZipFileInfo64& voce) {
        return VociDaEstrarre.isEmpty() || VociDaEstrarre.contains(voce.name);
    };
    std::set<QString> nomi;
    quint64 totale = 0;
    for (const QuaZipFileInfo64& voce : voci) {
        // A crafted entry refuses the whole archive, even one that would not be unpacked.
        if (!NomeSemplice(voce.name) || !FilePiano(voce)) {
            Fallisci(QStringLiteral("L'archivio contiene una voce non ammessa: %1").arg(voce.name));
        }
        // Compared in lower case, since Dati.db and dati.db would land on one file on Windows.
        if (!nomi.insert(voce.name.toLower()).second) {
            Fallisci(QStringLiteral("L'archivio contiene due volte il file %1.").arg(voce.name));
        }
        // Entries left out have passed the name and type checks above but do not count towards the
        // size.
        if (!presa(voce)) {
            continue;
        }
        totale += voce.uncompressedSize;
        if (totale > static_cast<quint64>(DimensioneMassima)) {
            Fallisci(QStringLiteral("L'archivio è più grande del consentito."));
        }
    }

    const QString cartella = PercorsoInterno(PercorsoDiDestinazione);
    // The folder is made before the space check, which measures the disk through it.
    if (cartella.isEmpty() || !FileSicuro::CreaCartella(cartella)) {
        Fallisci(
            QStringLiteral("Impossibile creare la cartella %1.").arg(PercorsoNativo(PercorsoDiDestinazione)));
    }
    // The declared sizes are checked against the disk before anything is written; the bytes
    // really written are held to those sizes below.
    const qint64 libero = SpazioLibero ? SpazioLibero(cartella) : QStorageInfo(cartella).bytesAvailable();
    // With 100 MiB free and the default margin of 64 MiB, 36 MiB may be used; a disk already below
    // the margin gives 0.
    const qint64 disponibile = std::max<qint64>(0, libero - MargineLibero);
    // A negative figure means the free space is unknown, as QStorageInfo answers for an invalid
    // volume, and the check is then skipped.
    if (libero >= 0 && totale > static_cast<quint64>(disponibile)) {
        // The need is rounded up and the free space down, so the two figures differ: 36 MiB and
        // one byte to unpack, with 100 MiB free, reads as 101 needed and 100 free.
        throw Errore(
            Errore::DiscoPieno,
            QStringLiteral("Spazio su disco insufficiente nella cartella %1 per estrarre l'archivio %2: "
                           "servono %3 MB, ne sono liberi %4 MB.")
                .arg(PercorsoNativo(cartella), PercorsoNativo(archivio))
                .arg((totale + MargineLibero + (1 << 20) - 1) >> 20)
                .arg(std::max<qint64>(0, libero) >> 20));
    }
    std::vector<QString> scritti;
    try {
        int indice = 0;
        // The index advances in the loop header, so it keeps step with the cursor even when an
        // entry is skipped.
        for (bool altra = zip.goToFirstFile(); altra; altra = zip.goToNextFile(), ++indice) {
            const QuaZipFileInfo64& voce = voci.at(indice);
            if (!presa(voce)) {
                continue;
            }
            QuaZipFile ingresso(&zip);
            if (!ingresso.open(QIODevice::ReadOnly)) {
                Fallisci(QStringLiteral("Impossibile leggere %1 dall'archivio (errore %2).")
                             .arg(voce.name)
                             .arg(ingresso.getZipError()));
            }
            const QString destinazione = QDir(cartella).filePath(voce.name);
            // The archives carry the database and the settings: each file unpacked is its owner's
            // only before its first byte, whatever the mode of a file it replaces, and takes that
            // file's place whole or not at all (dropped unfinished, it leaves nothing).
            FileSicuro::ScritturaGraduale uscita(destinazione, SondaFile);
            quint64 letti = 0;
            while (true) {
                // An empty block may be the end or a failure; the checks after closing tell them
                // apart.
                const QByteArray dati = ingresso.read(Blocco);
                if (dati.isEmpty()) {
                    break;
                }
                letti += static_cast<quint64>(dati.size());
                // An entry longer than it says is a crafted one.
                if (letti > voce.uncompressedSize) {
                    Fallisci(QStringLiteral("L'archivio è danneggiato (%1).").arg(voce.name));
                }
                uscita.Aggiungi(dati);
            }
            ingresso.close();
            // A wrong checksum or a short entry is reported when the entry is closed.
            if (ingresso.getZipError() != UNZ_OK || letti != voce.uncompressedSize) {
                Fallisci(QStringLiteral("L'archivio è danneggiato (%1).").arg(voce.name));
            }
            // Recorded only once complete: an unfinished file is dropped by uscita itself, so the
            // clean-up below has just the finished ones to remove.
            uscita.Completa();
            scritti.push_back(destinazione);
        }
        // goToNextFile returns false at the end and on an error alike, so the error code and the
        // number of entries walked decide which it was.
        if (zip.getZipError() != UNZ_OK || indice != voci.size()) {
            Fallisci(QStringLiteral("L'archivio %1 è danneggiato.").arg(PercorsoNativo(archivio)));
        }
    } catch (const Errore&) {
        for (const QString& file : scritti) {
            QFile::remove(file);
        }
        throw;
    }
}

} // namespace platform
