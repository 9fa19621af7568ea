#pragma once

#include "platform/Contesto.h"

namespace home {

// The rotating backup made at every orderly exit: the database file at ctx.PercorsoDatabase is
// copied into "backup.001", "backup.002" or "backup.003" of the data folder, in turn, and the
// marker "001.lst" to "003.lst" names the copy written last. A copy is complete or absent, and
// readable by its owner only from its first byte: it is written under a temporary name and renamed
// over the oldest copy; the new marker is written after it and the old marker removed last (of two
// markers left by a killed exit, the later in the rotation counts; a copy newer than the marker, left
// by an exit killed before its marker, is the newest and is kept). A failure is shown ("Errore nella
// copia di riserva") and leaves the earlier copies as they were. The database must be closed first.
// Steps are reported to ctx.SondaFile.
void CreaCopiaRiserva(platform::Contesto& ctx);

// The one line of a marker file.
inline const QByteArray ContenutoMarcatore = QByteArrayLiteral("\"ultimo backup\"\r\n");

} // namespace home
