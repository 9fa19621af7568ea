/*
 * Supplies tests with encrypted databases, copying a ready template when there is one and
 * otherwise building the content step by step. DatabaseDiProva wraps this with a temporary folder
 * and keeps the connection open. The remaining helpers read rows as text and damage a file:
 * AggiungiZavorra has to run, and the database be closed, before Danneggia alters the file.
 */
#include "support/DatabaseDiProva.h"

#include <stdexcept>

#include <QDir>
#include <QFile>

#include "schema/Modello.h"
#include "support/FileDiProva.h"

namespace supporto {

namespace {

// Copies the build's template holding contenuto for chiave to percorso; false when there is none.
bool CopiaModello(const QString& percorso, const QString& chiave, Contenuto contenuto)
{
    const QString nome = NomeModelloDiProva(contenuto, chiave);
    const QString modello = QDir(QStringLiteral(ORVALDA_MODELLI_PROVA)).filePath(nome);
    // QFile::copy does not overwrite, so a file already at percorso also gives false and sends the
    // caller to the building path.
    return !nome.isEmpty() && QFile::exists(modello) && QFile::copy(modello, percorso);
}

} // namespace

std::unique_ptr<platform::Database> CreaBaseDati(const QString& percorso, const QString& chiave,
                                                 Contenuto contenuto)
{
    auto database = std::make_unique<platform::Database>();
    if (CopiaModello(percorso, chiave, contenuto)) {
        database->Apri(percorso, chiave);
        return database;
    }
    database->Crea(percorso, chiave);
    // The contents build on each other: Vuoto stops here, Schema adds the tables, and SchemaERighe
    // then fills them.
    if (contenuto != Contenuto::Vuoto) {
        schema::CostruisciSchema(*database);
    }
    if (contenuto == Contenuto::SchemaERighe) {
        schema::ScriviRigheModello(*database);
    }
    return database;
}

void ScriviBaseDati(const QString& percorso, const QString& chiave, Contenuto contenuto)
{
    if (!CopiaModello(percorso, chiave, contenuto)) {
        CreaBaseDati(percorso, chiave, contenuto)->Chiudi();
    }
}

DatabaseDiProva::DatabaseDiProva(const QString& nomeFile) : DatabaseDiProva(Contenuto::Vuoto, nomeFile) {}

// The path is computed from m_cartella, which must therefore stay declared before m_percorso.
DatabaseDiProva::DatabaseDiProva(Contenuto contenuto, const QString& nomeFile)
    : m_percorso(m_cartella.filePath(nomeFile))
{
    if (!m_cartella.isValid()) {
        throw std::runtime_error("cartella temporanea non creata");
    }
    m_database = CreaBaseDati(m_percorso, Chiave, contenuto);
}

void AggiungiZavorra(platform::Database& database)
{
    database.Esegui(QStringLiteral("CREATE TABLE Zavorra (Dati BLOB)"));
    // About 64,000 bytes of random data, well over the 8192 that Danneggia counts back from the
    // end.
    for (int i = 0; i < 64; ++i) {
        database.Esegui(QStringLiteral("INSERT INTO Zavorra VALUES (randomblob(1000))"));
    }
}

QByteArray Danneggia(const QString& percorso)
{
    QByteArray contenuto = LeggiByte(percorso);
    // The file must hold at least 8192 bytes. With 102400, bytes 94208 to 94719 are changed.
    const qsizetype meta = contenuto.size() - 8192;
    for (qsizetype i = meta; i < meta + 512; ++i) {
        // XOR with a nonzero value changes every byte it touches, whatever was there.
        contenuto[i] = static_cast<char>(contenuto[i] ^ 0x5A);
    }
    ScriviByte(percorso, contenuto);
    return contenuto;
}

QStringList RigheQuery(platform::Database& database, const QString& sql)
{
    QStringList righe;
    platform::Istruzione query(database, sql);
    while (query.Avanza()) {
        QStringList valori;
        for (int i = 0; i < query.NumeroColonne(); ++i) {
            // Nulls are tested first to keep them distinct from empty text: 1, null and a give
            // "1|<NULL>|a".
            valori << (query.EnNullo(i) ? QStringLiteral("<NULL>") : query.Testo(i));
        }
        righe << valori.join(QLatin1Char('|'));
    }
    return righe;
}

} // namespace supporto
