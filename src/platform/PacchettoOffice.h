#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>

#include "platform/Errore.h"
#include "platform/FileSicuro.h"

namespace platform {

// The parts of a docx or xlsx file (a zip of XML parts), in the order they stand in it.
using PartiPacchetto = std::vector<std::pair<QString, QByteArray>>;

// What a part of a package may unpack to, and all of them together: far above any workbook or
// template the program reads (the auditors' workbook of a large project holds a sheet of tens of
// megabytes), far below what would take the machine's memory.
inline constexpr qint64 MassimoParteOffice = qint64(256) << 20;
inline constexpr qint64 MassimoPacchettoOffice = qint64(512) << 20;
// How many times its packed size a part, whatever its size, may unpack to: a real sheet or document
// packs about ten to one (the program's templates and exports at most about twenty-five); a part packed
// a thousand to one is built to fill the memory.
inline constexpr qint64 RapportoMassimoOffice = 200;
// How many times the file's size all its parts together may unpack to: a real package, its headers
// counted, stays under fifteen; many parts each packed close to the limit above are one bomb.
inline constexpr qint64 RapportoMassimoPacchettoOffice = 50;

// Reads every part of the package into memory. A missing file throws Errore::FileNonTrovato; a file
// that is not a whole zip throws nonValido. A package whose parts say they unpack beyond the limits
// above, or pack implausibly tight, is refused before any part is read, and a part that brings more
// than it said is refused as soon as it does: the error has the number of nonValido and the text
// nonLeggibile (which names the file; nonValido's own when empty), ": " and the reason.
PartiPacchetto LeggiPacchetto(const QString& percorso, const Errore& nonValido,
                              const QString& nonLeggibile = QString());

// Writes the parts, in their order, as a new package replacing the file at once (temporary file
// and rename). contenuto gives each part's bytes as saved, from its name and its bytes as read.
// Throws Errore::ErroreAccessoFile naming the file when it cannot be written. sonda: the test seam
// of the file replacement.
void SalvaPacchetto(const QString& percorso, const PartiPacchetto& parti,
                    const std::function<QByteArray(const QString& nome, const QByteArray& dati)>& contenuto,
                    const FileSicuro::Sonda& sonda = {});

} // namespace platform
