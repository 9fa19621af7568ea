#pragma once

#include <QString>
#include <QStringList>

#include "platform/Contesto.h"

namespace frame {

// The copies of the whole database that the program keeps, named here once for their writers and
// for the start, which makes any it finds readable by its owner only (ProteggiCopieBaseDati).

// The project reload's copy, in the data folder.
inline const QString NomeCopiaRicarica = QStringLiteral("TORVEXIN.ren");
// A failed load's or reload's database kept aside, in "BAD" of the data folder.
inline const QString CartellaScartati = QStringLiteral("BAD");
inline const QString NomeBaseDatiScartata = QStringLiteral("TORVEXIN.bad");
// The rotating backup at exit, "backup.001" to "backup.003" of the data folder.
inline const QString PrefissoCopiaRiserva = QStringLiteral("backup.");
inline const QStringList NumeriCopiaRiserva = {QStringLiteral("001"), QStringLiteral("002"),
                                               QStringLiteral("003")};

// The path of a file beside the database named after it with another extension ("TORVEXIN.mdb"
// gives "TORVEXIN.old"); the extension is added to a name that would not change.
QString PercorsoConEstensione(const QString& percorsoDatabase, const QString& estensione);
// The start-up load's copy beside the database ("TORVEXIN.old").
QString PercorsoCopiaCaricamento(const QString& percorsoDatabase);
// The exchange import's safety copy beside the database ("TORVEXIN.mdb_IMPORT").
QString PercorsoCopiaImportazione(const QString& percorsoDatabase);

// Where copies of the database may lie: the database file itself, the copies named above, the
// restore's copy in "BackupDB" of the data folder, and every ".mdb" file of the program, data and
// database folders and of the folder of the dated copies. Paths as the system names them; some may
// not exist.
QStringList CopieBaseDati(platform::Contesto& ctx);

} // namespace frame
