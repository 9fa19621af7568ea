#pragma once

#include <QString>

#include "platform/Contesto.h"
#include "platform/Database.h"
#include "schema/Definizioni.h"

namespace schema {

// Builds a table with its fields, checks and key in one transaction, so that no table can exist
// without its key. With conAggiunti the fields that the upgrade appends are built too.
// Throws platform::Errore with the engine's number and description.
void CostruisciTabella(platform::Database& database, const Tabella& tabella, bool conAggiunti = false);

// The creator of a table of the database (the check-list, service, report-print and record
// tables are the ones the program builds itself). True when the table stands with its key.
// When the engine refuses (for instance because the table exists), shows "number - description"
// and returns false; the two check-list tables return false without a message; the balance-release
// record table, in debug mode, shows "resume" and tries once more before failing.
bool CreaTabella(platform::Contesto& contesto, const QString& nomeTabella);

// The field additions of the older structures, each in one transaction: the fields are appended
// after the table's own, existing rows hold NULL in them (RevisoreRegionale gets "N"). When the
// engine refuses one of them, none is added, "number - description" is shown and false returned.
bool AggiungiCampiPersoneIscrizioni(platform::Contesto& contesto);
bool AggiungiCampoUditore(platform::Contesto& contesto);
bool AggiungiCampoDataRichiestaRevisore(platform::Contesto& contesto);
bool AggiungiCampoRevisoreRegionale(platform::Contesto& contesto);
// The recognised amount and the counts of stamped documents of the shares (NULL in every row).
bool AggiungiCampiQuoteParte(platform::Contesto& contesto);

// Brings a SpeseIter without progress state to one row per activity and state: the table is
// rebuilt with its key, every earlier row at state 18, all in one transaction. When an activity
// occurs twice the key refuses it: "number - description" is shown, false returned, and the table
// stays exactly as it was.
bool ModificaChiaveSpeseIter(platform::Contesto& contesto);

// Whether a table, or a stored query (view), of that name exists, names compared without regard
// to case. An error shows "Errore in EsisteTabella - number - description" (or EsisteQuery) and
// gives false.
bool EsisteTabella(platform::Contesto& contesto, const QString& nome);
bool EsisteQuery(platform::Contesto& contesto, const QString& nome);

// Deletes the table when it exists; an error reaches the caller.
void EliminaTabella(platform::Contesto& contesto, const QString& nome);

// Drops and recreates the view in one transaction, checking that the new text compiles; throws
// platform::Errore and leaves the old view in place when the engine refuses.
void RiscriviVista(platform::Database& database, const QString& nome, const QString& sql);

// Replaces the SQL of the stored query of that name: drops and recreates the view in one
// transaction, so a refused text leaves the old view in place. On failure returns false and sets
// erroreAggiornaQry to "Errore in AggiornaQry - number - description"; it shows no message.
bool AggiornaQry(platform::Contesto& contesto, const QString& nome, const QString& sql,
                 QString& erroreAggiornaQry);

// Appends, in one transaction, every field of the schema's tables that a database of an earlier
// build lacks (new rows hold NULL or the field's default), and the plain (not unique) indexes it
// lacks. Tables the database does not have are
// left to their creators, and key fields, which a table cannot gain later, are not touched.
// Throws platform::Errore when the engine refuses; nothing is added then.
void CreaCampiMancanti(platform::Database& database);

// The open database of the context; an error when none is open.
platform::Database& DatabaseAperto(platform::Contesto& contesto);

} // namespace schema
