#pragma once

#include <map>

#include <QString>
#include <QStringList>

#include "platform/Database.h"
#include "schema/Definizioni.h"
#include "support/DatabaseDiProva.h"

namespace supporto {

// Every row of every table, as text, to tell whether a database changed.
inline std::map<QString, QStringList> ContenutoDatabase(platform::Database& database)
{
    const QStringList tabelle =
        RigheQuery(database, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    std::map<QString, QStringList> contenuto;
    for (const QString& tabella : tabelle) {
        contenuto[tabella] = RigheQuery(
            database, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(schema::Identificatore(tabella)));
    }
    return contenuto;
}

} // namespace supporto
