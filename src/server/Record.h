#pragma once

#include <array>

#include <QString>
#include <QStringList>

#include "platform/Contesto.h"

namespace server {

// The fields of one delimited record line: slots 0 to 50.
using Campi = std::array<QString, 51>;

// Splits a record line ("#a#,#b#,...": every field wrapped in "#", one separator character
// between fields, never looked at) into the slots; every other slot is emptied. A field holding
// text beyond the 51st throws platform::Errore 9; a field without its closing "#" throws 6. The
// slots filled before the error keep their text. No length limit.
void DividiCampi(const QString& record, Campi& campi);
// The same into ctx.CampiRecord, where the text "null" (lower case) then stands for an empty value.
void SeparaCampi(platform::Contesto& ctx, const QString& record);
void SeparaCampi(const QString& record, Campi& campi);

// The n-th field (from 1) of a text whose fields each end with the separator. The last character
// of the text is always dropped, so a text without a final separator loses the last character of
// its last field; an n out of range gives the last field.
QString EstraiCampo(const QString& testo, const QString& separatore, int n);

// The names of the files a downloaded bundle may hold: the base-data files, the reference tables
// with their flag files, and the files of the project reload.
QStringList NomiFileScaricabili();

// The files of a bundle, read in memory: a name line opens a file, record lines (beginning with
// "#") go into the open file, an empty or "EOF" line closes it, and so does the next name line
// or the end of the bundle. Record lines while no file is open are dropped.
struct FileBundle
{
    QString nome;
    QStringList righe;
};
struct ContenutoBundle
{
    std::vector<FileBundle> file;
    QString nomeRifiutato; // the first name that is not a bare, expected file name
};
ContenutoBundle LeggiBundle(const QString& bundle, const QStringList& nomiAmmessi);

// Unpacks a bundle into the folder: every file is written whole (windows-1252, CR LF) or not at
// all. A bundle naming a path, or a file not among the admitted names, is refused with a message
// and writes nothing. False when refused or not written.
bool ScompattaBundle(platform::Contesto& ctx, const QString& bundle, const QString& cartella,
                     const QStringList& nomiAmmessi = NomiFileScaricabili());

// The downloaded bundle "tmpFiles.tx1" of the program folder, unpacked there. A missing bundle
// writes nothing.
bool ScompattaFileRicevuti(platform::Contesto& ctx, const QStringList& nomiAmmessi = NomiFileScaricabili());

// The bundle file of the program folder.
inline const QString FileBundleScaricato = QStringLiteral("tmpFiles.tx1");

} // namespace server
