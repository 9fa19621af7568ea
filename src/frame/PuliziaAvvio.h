#pragma once

#include <QString>
#include <QStringList>

#include "platform/Contesto.h"

namespace frame {

// Registry value (section "TORVEXIN") of the folder outside the program's own that last received a
// file (a backup, a transfer package, an export, a copy of a transmitted file, a certification),
// where a killed run may have left its temporary file. A kill ends the run, so the last folder is
// the only one that can hold one.
inline const QString ChiaveCartellaUltimoArchivio = QStringLiteral("CartellaUltimoArchivio");

// Records the folder a file is about to be written into, for RimuoviResiduiAvvio.
void RegistraCartellaArchivio(platform::Contesto& ctx, const QString& cartella);

// The archive folders the loads and the reload write into, in the program and the data folders.
inline const QStringList CartelleArchivioCaricamenti = {QStringLiteral("BAD"), QStringLiteral("CAR"),
                                                        QStringLiteral("CARICATI")};

// The other folders the program makes in the program folder: the reference tables loaded, the
// instalment files, the auditor's certifications, the copies of the transmitted files. Their
// writers take the names from here.
inline const QString CartellaTabelleCaricate = QStringLiteral("TabDecodCar");
inline const QString CartellaAnticipi = QStringLiteral("Anticipi");
inline const QString CartellaCertificazioni = QStringLiteral("CertificazioniRevisore");
inline const QString CartellaCopieTrasmissioni = QStringLiteral("TrasmissioniR1");

// What killed runs leave behind, removed at start by their known names only: the work copy of
// a structure upgrade ("TORVEXIN.tmp") and the compaction file ("C_TORVEXIN.mdb") of the program
// folder, and the temporary files of replacements and archives and the "DBUnzip-" folders of
// processes that no longer run in every folder the program writes: the program, data and
// database folders, their archive folders of the loads, the program folder's own folders above,
// the restore's "BackupDB", the folder of the dated copies and the folder recorded by
// RegistraCartellaArchivio. Returns the paths removed.
QStringList RimuoviResiduiAvvio(platform::Contesto& ctx);

// Makes every copy of the database that is there (CopieBaseDati) readable and writable by its
// owner only, one left readable by others by an older version of the program included.
// A file whose mode cannot be changed is left as it is. Returns the paths narrowed.
QStringList ProteggiCopieBaseDati(platform::Contesto& ctx);

} // namespace frame
