#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// File replacement that never leaves a half-written destination: the content goes to a
// temporary file in the destination folder, which is renamed over the destination only when
// complete. Failures throw platform::Errore and leave the destination as it was.
namespace FileSicuro {

void Scrivi(const QString& destinazione, const QByteArray& contenuto);
void Copia(const QString& origine, const QString& destinazione);

} // namespace FileSicuro
} // namespace platform
