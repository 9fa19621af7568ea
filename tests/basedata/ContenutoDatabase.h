/*
 * Reads a whole database into a map from table name to row texts, so that a test can take it
 * before and after an operation and compare the two with ==.
 */
#pragma once

#include <map>

#include <QString>
#include <QStringList>

#include "platform/Database.h"
#include "schema/Definizioni.h"

namespace supporto {

// Every row of every table, as text, to tell whether a database changed.
inline std::map<QString, QStringList> ContenutoDatabase(platform::Database& database)
{
    // The names are collected first, and the inner block ends that statement before any table is
    // read.
    QStringList tabelle;
    {
        platform::Istruzione elenco(
            database, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (elenco.Avanza()) {
            tabelle << elenco.Testo(0);
        }
    }
    std::map<QString, QStringList> contenuto;
    for (const QString& tabella : tabelle) {
        platform::Istruzione righe(
            database, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(schema::Identificatore(tabella)));
        // This creates the entry even for a table without rows, so an emptied table still differs
        // from a dropped one.
        QStringList& testo = contenuto[tabella];
        while (righe.Avanza()) {
            QStringList valori;
            for (int i = 0; i < righe.NumeroColonne(); ++i) {
                valori << (righe.EnNullo(i) ? QStringLiteral("<NULL>") : righe.Testo(i));
            }
            testo << valori.join(QLatin1Char('|'));
        }
    }
    return contenuto;
}

} // namespace supporto
