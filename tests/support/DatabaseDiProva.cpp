#include "support/DatabaseDiProva.h"

#include <stdexcept>

namespace supporto {

DatabaseDiProva::DatabaseDiProva(const QString& nomeFile)
    : m_percorso(m_cartella.filePath(nomeFile)), m_database(std::make_unique<platform::Database>())
{
    if (!m_cartella.isValid()) {
        throw std::runtime_error("cartella temporanea non creata");
    }
    m_database->Crea(m_percorso, Chiave);
}

} // namespace supporto
