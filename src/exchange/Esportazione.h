#pragma once

#include <functional>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "platform/Contesto.h"
#include "platform/Database.h"

// The export of a project's expense data into an exchange file, which another installation of the
// same operator imports. The file's name and lines are read by every other installation, so its
// form is fixed: "#"-delimited records joined by "#,#", no escaping, windows-1252, CR LF after every
// line; dates "dd/mm/yyyy", amounts "-1234.50" whatever the locale (an empty amount "0.00", the only
// form the import reads).
namespace exchange {

// The current selection an export works on, the call and the operator as plain numbers.
struct SelezioneExport
{
    QString grupOpe;
    qlonglong operatore = 0;
    qlonglong codDiret = 0;
    QString annGest;
    QString numPratica;
};

// The context's current selection. Throws transmission::AllegatoNonCreato when the call or the
// operator is not a number.
SelezioneExport SelezioneCorrenteExport(const platform::Contesto& ctx);

// "TORVEXIN_<call>_<year>_<project, "/" and "\" made "-">_<installation>.<group><operator>";
// sets ctx.NumInstall from the first row of Installazione. Throws platform::Errore when there is
// no installation number, transmission::AllegatoNonCreato when the name would not be a bare name.
QString NomeAllegato(platform::Contesto& ctx, const SelezioneExport& selezione);

// The work tables ExportTipoA (the documents with a share on the project's activities),
// ExportTipoB (their credit notes) and ExportTipoC (those shares), TEMP tables of the open
// database, so that they never reach the file and vanish with the connection. Each holds the
// rowids (column Id) of its rows in Giustificativi or QuoteParte, not copies of them.
void CreaTabelleExport(platform::Database& db, const QString& numPratica);
// Leaves one copy of each row in the three work tables.
void EliminaDoppioni(platform::Database& db);
// Drops the work tables that exist.
void EliminaTabelleExport(platform::Database& db);
// "ExportTipoA - numero record = n" and the same for B and C, each followed by CR LF.
QString ContaRecordExport(platform::Database& db);

// The file's bytes from the work tables: header, documents, credit notes, shares, trailer.
// Throws transmission::AllegatoNonCreato naming the record and the field when a value holds "#", a
// line end or a character outside windows-1252, or cannot be read as its field's form.
QByteArray TestoFileExport(platform::Database& db, const SelezioneExport& selezione,
                           const QString& numInstall);
// The same bytes handed to scarica a part at a time (whole lines, in order), so that the file is
// never held whole; a refusal throws after the parts before it.
void ScriviFileExport(platform::Database& db, const SelezioneExport& selezione, const QString& numInstall,
                      const std::function<void(QByteArray&)>& scarica);

// Builds the exchange file of the selection in the data folder (ctx.CartellaDati) and returns its
// name, or "" after telling the user why none was written (a refused overwrite tells nothing more).
// The file appears whole or not at all. fineAttesa is called before each message, so that the
// window's hourglass does not cover it.
QString CreaFileExport(platform::Contesto& ctx, const SelezioneExport& selezione,
                       const std::function<void()>& fineAttesa = {});

// The chosen folder as the message shows it, ending with one separator.
QString CartellaConSeparatore(const QString& cartella);

// The export window's run, once the user has chosen the folder: the file built in the data folder
// (ctx.FileTrasmissione gets its name, "" when none), copied into the folder, the outcome told, and
// the data folder's copy removed unless the folder is the data folder. True when the file reached
// the folder.
bool EsportaInCartella(platform::Contesto& ctx, const QString& cartella,
                       const std::function<void()>& fineAttesa = {});

} // namespace exchange
