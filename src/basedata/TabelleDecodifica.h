#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "basedata/Caricamento.h"
#include "platform/Contesto.h"

namespace basedata {

// One reference-table file: its table, how many of the table's leading columns a line fills
// (by position), and the look-up prefixes of the update mode, in field order ("CodAsse='" a
// text key, "CodDiret=" a numeric one).
struct TabellaDecodifica
{
    QString file;
    QString tabella;
    int colonne = 0;
    QStringList chiavi;
};

// The reference tables in the order they are loaded.
const std::vector<TabellaDecodifica>& ElencoTabelleDecodifica();

// The start-up's reference-table run, driven by the flag file "installa.tab" (empty each table
// and refill it) or "aggiorna.tab" (update rows by key, add the others) in the data folder.
// The whole run is one transaction; the flag file is removed only after it commits, and the
// processed files then move to "TabDecodCar" in the program folder. A failure, or a No to the
// empty-file question, leaves every table and file as it was and ends the program
// (platform::FineProgramma).
void AggiornaTabelleDecodifica(platform::Contesto& ctx, AvanzamentoCaricamento& avanzamento);

// Loads one reference-table file into its table (nothing when the file is missing). Must run
// inside the caller's transaction. Shows the error and ends the program on failure.
void AggTabellaDecodifica(platform::Contesto& ctx, AvanzamentoCaricamento& avanzamento,
                          const QString& percorso, const TabellaDecodifica& tabella, bool installa);

} // namespace basedata
