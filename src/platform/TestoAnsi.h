#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>

namespace platform {

// Text files in the windows-1252 code page with CR LF line ends: the settings file, the
// downloaded data, the exchange file, the attachments and the logs.
namespace TestoAnsi {

// The windows-1252 code of a character, or -1 when the code page has none.
int CodiceAnsi(QChar carattere);
// The character of a windows-1252 code (0 to 255); the five unassigned codes map to U+FFFD.
QChar CarattereAnsi(int codice);

QString Decodifica(const QByteArray& byte);
// The same into testo, which keeps its room when nothing else shares it (a reader of many lines);
// no bytes give the null text.
void Decodifica(QByteArrayView byte, QString& testo);
// Characters outside the code page become "?".
QByteArray Codifica(const QString& testo);

// Reads the lines of a file: a line ends at CR LF, at CR alone or at LF alone; the final
// line end is optional. Throws platform::Errore when the file cannot be read.
QStringList LeggiRighe(const QString& percorso);
// Writes the lines, each followed by CR LF, through a temporary file renamed over the
// destination, so that a failed write leaves the old file as it was. The file is its owner's only
// (FileSicuro::Scrivi): these files hold personal data or the service's credential.
void ScriviRighe(const QString& percorso, const QStringList& righe);
// Appends lines, each followed by CR LF, creating the file when missing (logs), its owner's only.
void AggiungiRighe(const QString& percorso, const QStringList& righe);

} // namespace TestoAnsi
} // namespace platform
