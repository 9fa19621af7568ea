#pragma once

#include <memory>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/Database.h"
#include "support/ModelliDiProva.h"

namespace supporto {

// Writes at percorso a database with the given content encrypted with chiave and returns it open.
// Building the schema costs more than the rest of most tests: the file is a copy of one the build
// wrote once (see CreaModelliDiProva), and is built here only for a key the build did not use.
std::unique_ptr<platform::Database> CreaBaseDati(const QString& percorso, const QString& chiave,
                                                 Contenuto contenuto);
// The same, the file left closed: with SchemaERighe, what schema::CreaModello writes.
void ScriviBaseDati(const QString& percorso, const QString& chiave, Contenuto contenuto);

// An encrypted database file in a temporary folder, created empty (or with the content asked) and open.
class DatabaseDiProva
{
public:
    static inline const QString Chiave = ChiaveDiProva;

    explicit DatabaseDiProva(const QString& nomeFile = QStringLiteral("prova.db"));
    explicit DatabaseDiProva(Contenuto contenuto, const QString& nomeFile = QStringLiteral("prova.db"));

    platform::Database& db() { return *m_database; }
    platform::Database* operator->() { return m_database.get(); }
    QString Percorso() const { return m_percorso; }
    QString Cartella() const { return m_cartella.path(); }
    // Hands the open database over (to a Contesto's DatabaseAperto).
    std::unique_ptr<platform::Database> Cedi() { return std::move(m_database); }

private:
    QTemporaryDir m_cartella;
    QString m_percorso;
    std::unique_ptr<platform::Database> m_database;
};

// The rows of a query, each as its values joined by "|", a null as "<NULL>".
QStringList RigheQuery(platform::Database& database, const QString& sql);

// A table filled last takes the file's final pages: damage there leaves the header and the
// schema whole, however large the schema grows.
void AggiungiZavorra(platform::Database& database);

// Damages a page of the ballast near the end of the closed file (see AggiungiZavorra); returns the
// bytes written.
QByteArray Danneggia(const QString& percorso);

} // namespace supporto
