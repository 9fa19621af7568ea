#pragma once

#include <QString>

#include "exchange/CorsaImportazione.h"

// The safety copy of the database file during an import: the file copied beside itself as
// "<database path>_IMPORT", and put back when the import is stopped or fails. Both routines work on
// the closed file and leave the database open again.
namespace exchange {

// The copy's path for the database path.
QString PercorsoCopiaImport(const QString& percorsoDatabase);

// Closes the database, removes an older copy, copies the file (complete or absent, owner-only) and
// opens the database again. True with the copy made (StatoImportazione::CopiaCompleta); on a
// failure "Crea_DB_Backup - number - description", the database open again, false.
bool Crea_DB_Backup(CorsaImportazione& corsa, const QString& percorso);

// Puts the copy made by this run back in place of the database file, as one safe replacement, and
// removes it; the database is open again. Without a complete copy of this run nothing is touched
// and the answer is false. On a failure "Ripristina_DB_Backup - number - description", the
// database file as it was and open again, false.
bool Ripristina_DB_Backup(CorsaImportazione& corsa, const QString& percorso);

} // namespace exchange
