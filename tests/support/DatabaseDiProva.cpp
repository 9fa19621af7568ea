#include "support/DatabaseDiProva.h"

#include <stdexcept>

#include "support/FileDiProva.h"

namespace supporto {

DatabaseDiProva::DatabaseDiProva(const QString& nomeFile)
    : m_percorso(m_cartella.filePath(nomeFile)), m_database(std::make_unique<platform::Database>())
{
    if (!m_cartella.isValid()) {
        throw std::runtime_error("cartella temporanea non creata");
    }
    m_database->Crea(m_percorso, Chiave);
}

void AggiungiZavorra(platform::Database& database)
{
    database.Esegui(QStringLiteral("CREATE TABLE Zavorra (Dati BLOB)"));
    for (int i = 0; i < 64; ++i) {
        database.Esegui(QStringLiteral("INSERT INTO Zavorra VALUES (randomblob(1000))"));
    }
}

QByteArray Danneggia(const QString& percorso)
{
    QByteArray contenuto = LeggiByte(percorso);
    const qsizetype meta = contenuto.size() - 8192;
    for (qsizetype i = meta; i < meta + 512; ++i) {
        contenuto[i] = static_cast<char>(contenuto[i] ^ 0x5A);
    }
    ScriviByte(percorso, contenuto);
    return contenuto;
}

} // namespace supporto
