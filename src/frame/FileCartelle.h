#pragma once

#include <QString>
#include <QStringList>

#include "platform/Contesto.h"
#include "platform/FileSicuro.h"

namespace frame {

// Paths given to these routines may use "\" or "/" as separator: the program's own paths are
// built with "\" and both mean the platform's separator.

// Moves a file. A missing source does nothing. The destination folder is created when
// missing (one level: a missing parent is an error). Within one file system the source is renamed
// over the destination; otherwise it is copied to a temporary file in the destination folder,
// renamed over the destination and only then deleted, so a failed copy leaves the destination as
// it was. Moving a file onto itself does nothing. Without sincronizza a rename is left for the
// caller to make durable (platform::FileSicuro::SincronizzaCartella, once after many moves).
// Throws platform::Errore: 5 for a destination without folder, 76 for a folder that cannot
// be created, 53 or 75 for a failed copy or deletion.
void SpostaFile(const QString& origine, const QString& destinazione,
                const platform::FileSicuro::Sonda& sonda = {}, bool sincronizza = true);

// Renames a file in one step, replacing the destination. Throws platform::Errore 75 on failure.
void RinominaFile(const QString& da, const QString& a);

// The folder the user picks, or "" when the user cancels.
QString ScegliCartella(platform::Contesto& ctx, const QString& titolo);

// False when the name holds any of \ / : * ? " < > |; otherwise true exactly when the name
// ends with the extension, ignoring letter case (an empty extension always matches).
bool VerificaNomeFile(const QString& nomeFile, const QString& estensione);

// Starts a program with its arguments (no shell) and waits for it to end, letting the user
// interface keep painting meanwhile. Throws platform::Errore 53 when it cannot be started.
void EseguiEAttendi(const QString& programma, const QStringList& argomenti);

// The text of a file of the program folder for an upload: the file name, a line feed, then
// each line of the file followed by a line feed. The file is windows-1252; a line ends at a
// carriage return with an optional line feed after it, while a line feed alone stays inside
// its line. Throws platform::Errore 53 when the file is missing.
QString LeggiFileTesto(const platform::Contesto& ctx, const QString& nomeFile);

} // namespace frame
