#pragma once

#include <QString>
#include <QStringList>

#include "platform/Database.h"

namespace schema {

// The engine changes a column's type, size or checks, or a table's key, only by building the table
// again. These helpers read a table's CREATE statement as a list of column definitions and table
// constraints, and build the table again from an edited list, keeping its rows, its indexes, its
// triggers and its counter.

// The column definitions and table constraints of a table, in their order, as the file holds them.
struct DefinizioneTabella
{
    QString nome;     // the table's name as the file spells it
    QStringList voci; // one column definition or table constraint each
    QString coda;     // what follows the closing parenthesis (table options)
};

// Error number of a table, field or index that is not there ("Elemento non trovato nell'insieme.").
constexpr long ErroreElementoNonTrovato = 3265;
platform::Errore ElementoNonTrovato(const QString& nome);

// Reads the table's definition, name compared without regard to case; throws
// ErroreElementoNonTrovato when there is no such table.
DefinizioneTabella LeggiDefinizione(platform::Database& database, const QString& tabella);

// The column a definition names, unquoted; empty for a table constraint.
QString NomeColonna(const QString& voce);
// The name of a named table constraint ("CONSTRAINT name ..."); empty otherwise.
QString NomeVincolo(const QString& voce);
// Index of the column definition of that name in voci, without regard to case; -1 when missing.
int IndiceVoceColonna(const QStringList& voci, const QString& colonna);

// Builds the table again from voci in one transaction: new table under a work name, rows copied
// by column name (columns missing from the old table get their default), old table dropped, new
// one renamed, then the old indexes, triggers and counter put back. Throws platform::Errore and
// leaves the table as it was when the engine refuses any step.
void RicostruisciTabella(platform::Database& database, const DefinizioneTabella& definizione);

} // namespace schema
