/*
 * Creates the temporary folder and writes its settings file line by line.
 */
#include "support/CartellaProgramma.h"

#include <stdexcept>

#include "platform/TestoAnsi.h"

namespace supporto {

CartellaProgramma::CartellaProgramma(const QString& contenutoIni)
{
    if (!m_cartella.isValid()) {
        throw std::runtime_error("cartella temporanea non creata");
    }
    if (!contenutoIni.isNull()) {
        ScriviIni(contenutoIni);
    }
}

void CartellaProgramma::ScriviIni(const QString& contenuto) const
{
    // "a\nb\n" splits into "a", "b" and an empty piece; dropping that piece avoids an extra blank
    // line.
    QStringList righe = contenuto.split(QLatin1Char('\n'));
    if (!righe.isEmpty() && righe.last().isEmpty()) {
        righe.removeLast();
    }
    platform::TestoAnsi::ScriviRighe(PercorsoIni(), righe);
}

} // namespace supporto
