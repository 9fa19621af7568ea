#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

#include "exchange/CorsaImportazione.h"

// The intake checks of an exchange file: whether the file may be imported into this database at
// all, before any line is staged. The file's name is read against the current selection and the
// operator, its project looked up, its layout and field counts checked, and as the last step the
// database file is copied for safety.
namespace exchange {

// The fourteen checks in order. Each refusal writes its text to the log and answers false at once;
// the database is untouched, since the copy comes last. A name that lacks a part the checks look
// for, or whose parts cannot be read as numbers, ends in the error box ("number - description")
// and false, nothing logged. Leaves NumPraticaImport, IdAttivitaImport (the project's first
// activity), NumProgrImport and, from the field count, NumRigheFile and NumRecordFile in the run's
// values.
bool ControllaFileImport(CorsaImportazione& corsa);

// The project number as the file name writes it: every "/" and "\" made "-".
QString NumPraticaPerFile(const QString& numero);

// The lines of the file that are not the empty text (a line of blanks counts). Throws
// platform::Errore when the file cannot be read.
qint64 ContaRighe(const QString& percorso);

// Every non-empty trimmed line of the file passes SeparatoriRiga. Throws platform::Errore when the
// file cannot be read.
bool ControllaSeparatori(const QString& percorso, QChar separatore, QChar delimitatore);

// Splits a record line into CampiImport (server::DividiCampi: the text "null" is kept, a line of
// more than 51 fields throws platform::Errore).
void SeparaCampiImport(StatoImportazione& stato, const QString& riga);

// The name of an existing file at the path, "" when none exists there.
QString NomeFileEsistente(const QString& percorso);

} // namespace exchange
