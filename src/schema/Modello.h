#pragma once

#include <QString>
#include <QStringList>

#include "platform/Database.h"

namespace schema {

// Builds every table, in its current structure, and every stored query in an open database that
// holds none of them, in one transaction. Throws platform::Errore.
void CostruisciSchema(platform::Database& database);

// The descriptions of the document types the template ships with, by code from 1: the prints expect
// the pay statement to be described "CEDOLINO".
inline const QStringList DescrizioniTipiGiustificativo = {
    QStringLiteral("FATTURA"), QStringLiteral("CEDOLINO"), QStringLiteral("ALTRO DOCUMENTO"),
    QStringLiteral("NOTA DI CREDITO")};

// Writes the rows that the empty template ships with: the document types, the emptying catalogue,
// the installation row and a small, clearly fictional set for the tables whose real rows come
// from the region (communes, foreign states, cost items, multi-operator calls, questionnaire
// periods and catalogue).
void ScriviRigheModello(platform::Database& database);

// Writes the empty template database file at percorso, encrypted with chiave, replacing an
// existing file only once the new one is complete. Throws platform::Errore.
void CreaModello(const QString& percorso, const QString& chiave);

} // namespace schema
