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

// Reads every part of the package into memory. A missing file throws Errore::FileNonTrovato; a file
// that is not a whole zip throws nonValido.
PartiPacchetto LeggiPacchetto(const QString& percorso, const Errore& nonValido);

// Writes the parts, in their order, as a new package replacing the file at once (temporary file
// and rename). contenuto gives each part's bytes as saved, from its name and its bytes as read.
// Throws Errore::ErroreAccessoFile naming the file when it cannot be written. sonda: the test seam
// of the file replacement.
void SalvaPacchetto(const QString& percorso, const PartiPacchetto& parti,
                    const std::function<QByteArray(const QString& nome, const QByteArray& dati)>& contenuto,
                    const FileSicuro::Sonda& sonda = {});

} // namespace platform
