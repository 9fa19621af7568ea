#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "platform/FileSicuro.h"

namespace platform {

// The zip component of the database transfer and of the backup: standard zip archives, which any
// zip tool opens. One object per operation: set the members, call Zip or UnZip, read the outcome.
// Archives split into volumes are not built: QuaZip cannot write them.
class Archivio
{
public:
    // --- zipping ---
    // Full paths of the files to store; each is stored under its bare name, without folders.
    QStringList ElencoDeiFile;
    // The archive's file name, without folder (zipping and unzipping).
    QString NomeDelloZIP;
    // Zipping: the folder that receives the archive. Unzipping: the folder that receives the files.
    QString PercorsoDiDestinazione;
    // Volume size in bytes; 0 writes one file. Any other value makes Zip fail (no volumes here).
    qint64 GrandezzaZip = 0;

    // --- unzipping ---
    // The folder that holds the archive (a final separator is allowed).
    QString PercorsoDelloZIP;
    // The most an archive may unpack to, in bytes, so a crafted archive cannot fill the disk.
    qint64 DimensioneMassima = qint64(16) << 30;
    // The entries to unpack, by exact name; empty: every entry. The others are neither checked
    // nor written.
    QStringList VociDaEstrarre;
    // What must stay free on the target's disk after unpacking: an entry whose declared size, or
    // whose bytes written, would leave less than this is refused.
    qint64 MargineLibero = qint64(64) << 20;
    // The free bytes of the disk of a folder; tests replace it.
    std::function<qint64(const QString& cartella)> SpazioLibero;
    // Test seam of the replacements (Contesto::SondaFile): told each step of the archive's and of
    // every unpacked file's replacement, as FileSicuro tells them.
    FileSicuro::Sonda SondaFile;

    // Writes the archive under a temporary name in its folder and puts it over any archive of the
    // same name only when complete (FileSicuro::Sostituisci), so a failure leaves the folder as it
    // was. True when the archive is complete.
    bool Zip();

    // Puts every stored file taken (VociDaEstrarre), under its own name, directly into
    // PercorsoDiDestinazione (created when missing); each is written whole under a temporary name
    // and renamed over a file of its name (FileSicuro::ScritturaGraduale). The whole archive is
    // refused, with nothing written, when an entry taken is not a plain file with a bare name
    // (folders, absolute paths, "..", links, the same name twice), when the entries taken would
    // unpack beyond DimensioneMassima, or when they would leave less than MargineLibero free on the
    // target's disk; writing stops as soon as an entry passes its declared size. A damaged or
    // truncated archive is a failure, and the files already written are removed. The argument is
    // accepted for the callers and has no meaning.
    bool UnZip(int modo = 0);

    // Why the last Zip or UnZip failed; "" after a success.
    const QString& Motivo() const { return m_motivo; }

    // The names of the archive's entries, in their order. Throws platform::Errore when the file is
    // missing or is not a readable zip archive.
    static QStringList Voci(const QString& percorsoArchivio);

    // A name that stays inside the folder it is written to: not empty, not "." or "..", and
    // without separators, drive colons or control characters.
    static bool NomeSemplice(const QString& nome);

private:
    void ScriviArchivio();
    void Estrai();

    QString m_motivo;
};

} // namespace platform
