#pragma once

#include <QString>
#include <QStringList>

#include "platform/Impostazioni.h"

namespace supporto {

// The key of the tests' own database files.
inline const QString ChiaveDiProva = QStringLiteral("chiave-di-prova");

// What a new test database holds.
enum class Contenuto
{
    Vuoto,
    // Every table and stored query, as schema::CostruisciSchema builds them.
    Schema,
    // The schema and the template's rows, as schema::ScriviRigheModello writes them.
    SchemaERighe,
};

// The keys the build writes the test templates with: the tests' own and the program's default.
inline QStringList ChiaviModelliDiProva()
{
    return {ChiaveDiProva, QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito)};
}

// The file name of the build's template holding contenuto for chiave; "" when there is none.
inline QString NomeModelloDiProva(Contenuto contenuto, const QString& chiave)
{
    const qsizetype indice = ChiaviModelliDiProva().indexOf(chiave);
    if (contenuto == Contenuto::Vuoto || indice < 0) {
        return QString();
    }
    return QStringLiteral("%1-%2.db")
        .arg(contenuto == Contenuto::Schema ? QStringLiteral("schema") : QStringLiteral("schema-righe"))
        .arg(indice);
}

} // namespace supporto
