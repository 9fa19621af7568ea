#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace platform {

// The database layer's own steps with the engine, shared with the opening done ahead
// (ChiaveAnticipata).

// The device and node of the file at that path, which tell a file replaced under the same name; false
// when it cannot be read.
bool IdentitaFile(const QString& percorso, quint64& dispositivo, quint64& nodo);
// The engine's opening of a file in the engine's open mode, with a key (none when empty), up to the
// reads that check the key: the schema's size and the page count, left in `pagine`. Returns the
// engine's result; the handle, when there is one, is the caller's to close, failed or not.
int ApriConnessioneMotore(const QString& percorso, int modo, const QByteArray& chiave, sqlite3*& db, int& pagine);
// The engine's integrity check of an open connection, the quick one or the whole one: the problems
// it lists, none for a sound file. Returns the engine's result, SQLITE_OK when the check ran to its
// end.
int ProblemiIntegritaMotore(sqlite3* db, bool rapida, QStringList& problemi);

} // namespace platform
