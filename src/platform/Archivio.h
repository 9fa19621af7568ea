#pragma once

#include <QString>
#include <QStringList>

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

    // Writes the archive under a temporary name in its folder and renames it over any archive of
    // the same name only when complete, so a failure leaves the folder as it was. True when the
    // archive is complete.
    bool Zip();

    // Puts every stored file, under its own name, directly into PercorsoDiDestinazione (created
    // when missing). The whole archive is refused, with nothing written, when an entry is not a
    // plain file with a bare name (folders, absolute paths, "..", links, the same name twice) or
    // the archive would unpack beyond DimensioneMassima. A damaged or truncated archive is a
    // failure, and the files already written are removed. The argument is accepted for the
    // callers and has no meaning.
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
