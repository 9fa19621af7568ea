#pragma once

#include <QByteArray>
#include <QString>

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

} // namespace platform
