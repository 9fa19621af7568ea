#pragma once

#include <QString>
#include <QStringList>

#include "platform/Contesto.h"

namespace frame {

// Registry value (section "TORVEXIN") of the folder that last received a backup or a transfer
// package, where a killed run may have left its partial archive.
inline const QString ChiaveCartellaUltimoArchivio = QStringLiteral("CartellaUltimoArchivio");

// Records the folder an archive is about to be written into, for RimuoviResiduiAvvio.
void RegistraCartellaArchivio(platform::Contesto& ctx, const QString& cartella);

// The archive folders the loads and the reload write into, in the program and the data folders.
inline const QStringList CartelleArchivioCaricamenti = {QStringLiteral("BAD"), QStringLiteral("CAR"),
                                                        QStringLiteral("CARICATI")};

// What killed runs leave behind, removed at start by their known names only: the work copy of
// a structure upgrade ("TORVEXIN.tmp") and the compaction file ("C_TORVEXIN.mdb") of the program
// folder, and in the program, data and database folders, their archive folders of the loads and
// the folder of the last archive the temporary files of replacements and archives and the
// "DBUnzip-" folders of processes that no longer run. Returns the paths removed.
QStringList RimuoviResiduiAvvio(platform::Contesto& ctx);

} // namespace frame
