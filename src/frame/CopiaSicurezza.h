#pragma once

#include <QString>

#include "platform/Contesto.h"

namespace frame {

// The backup of the database into a zip archive and its restore. Both work on the closed
// database file ctx.PercorsoDatabase; the backup window closes and reopens it.

inline const QString FileBackupPredefinito = QStringLiteral("TORVEXIN.zip");
// Settings key (section BaseDati) of the last archive written.
inline const QString ChiaveFileBackup = QStringLiteral("FileBackup");
// Folder of the data folder that keeps the database a restore replaced, when asked.
inline const QString CartellaCopiaRipristino = QStringLiteral("BackupDB");
// Error number and text of a backup path that names no folder or no extension, as the run time
// reported the split of such a path.
constexpr long ErroreArgomentoNonValido = 5;

// The name of the folders a restore or an import unpacks into, in the data or program folder:
// "DBUnzip-<process id>-" followed by six random characters; the process id lets the start tell
// the leftovers of a dead run.
inline const QString NomeEstrazione = QStringLiteral("DBUnzip-");
QString PrefissoEstrazione();

// Makes a database file that comes from outside (a restored backup, an imported package) safe to
// open: VerificaBaseDatiProgramma (key, integrity, the program's tables, no trigger), then every
// view is dropped and the program's stored queries are created again from their own text, in one
// transaction. "" when the file is ready; otherwise the reason, for the user, and the file is as
// it was.
QString PreparaBaseDatiEsterna(platform::Contesto& ctx, const QString& percorso);

// The archive a backup path writes: its folder and its file name up to the last "." followed by
// ".zip" ("copia.bak" gives "copia.zip"). Throws platform::Errore ErroreArgomentoNonValido when
// the path has no folder or the file name no ".".
QString PercorsoArchivioBackup(const QString& testo);

struct EsitoCopia
{
    bool riuscito = false;
    QString archivio; // the archive written (backup)
    QString motivo;   // why it failed, "" when the component gave no reason
};

// Writes the database file into the archive PercorsoArchivioBackup(testo): under a temporary name,
// renamed over an older archive only when complete. Records the archive written in BaseDati /
// FileBackup, or empties that key when the backup failed. Throws platform::Errore for a path
// without folder or extension and for a settings file that cannot be written.
EsitoCopia EseguiBackup(platform::Contesto& ctx, const QString& testo);

// Puts the database back from an archive. The archive must hold exactly one database file; it is
// unpacked into a fresh folder of the data folder, made safe with PreparaBaseDatiEsterna, and only
// then put in place of ctx.PercorsoDatabase; the old file is put back on any failure. With
// conservaCopia the replaced file is first copied into "BackupDB" of the data folder.
// A refused archive is a result (riuscito false); a failed file operation throws platform::Errore,
// with the database file as it was.
EsitoCopia RipristinaBackup(platform::Contesto& ctx, const QString& testo, bool conservaCopia);

// Puts a checked database file in place of destinazione: copied beside it under a temporary name,
// flushed, opened with the key, and only then renamed over the old file in one step (through
// platform::FileSicuro::Sostituisci); on any failure the old file is untouched. Throws
// platform::Errore.
void SostituisciBaseDati(platform::Contesto& ctx, const QString& nuovo, const QString& destinazione);

} // namespace frame
