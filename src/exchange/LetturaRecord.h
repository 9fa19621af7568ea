#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "exchange/CorsaImportazione.h"

// The reading loop that every staging of the exchange file shares: each line of one record type is
// split, checked by the stage's rules, shown in the errors face when refused and staged, one row
// per line, with the line's place in the file (every line counted). What differs from one record
// type to another comes from the stage.
namespace exchange {

// The first position of a line that fails, counted with the record type as 1, and its message.
struct Rifiuto
{
    int posizione = 0;
    QString messaggio;
};

struct LetturaRecord
{
    QString inizio;    // the trimmed line's first three characters ("#C#")
    QString procedura; // the name the error trap shows
    QString ripresa;   // the debug mode's second box before the one retry
    qint64 ContatoriImportazione::*record = nullptr;
    qint64 ContatoriImportazione::*importati = nullptr;
    qint64 ContatoriImportazione::*scartati = nullptr;
    // The field holding the document's number (the record type being 1), when the lines of section
    // 1's flat-rate document are set aside: 0 for none.
    int campoProgressivo = 0;
    // Before the first line, inside the trap: empties the table, prepares the insert.
    std::function<void()> prepara;
    // The line just split into CampiImport, inside the trap: the first refusal, if any.
    std::function<std::optional<Rifiuto>()> valuta;
    // The row's key in the errors face, for the position that failed.
    std::function<QString(int posizione)> chiave;
    // Stages the row of that line with its ERRORE ("" for none), inside the trap.
    std::function<void(qint64 numeroRiga, const QString& errore)> salva;
};

// Reads the run's file and stages every line of the record type. True when the whole file was read;
// false when the user stopped the import in the dialog (the rows before stay, the line shown is not
// staged) or after the error trap. Counts the lines staged in the record counter and adds them to
// NumRigheElaborate. A line of section 1's flat-rate document (EGiustificativoForfait) is neither
// checked nor staged nor counted there: its place goes to the run's RigheForfait.
bool CaricaRecord(CorsaImportazione& corsa, const LetturaRecord& lettura);

// "000000", the document each installation writes for its own section 1 (the flat-rate indirect costs)
// with its shares: another installation's copy of it is no document to import.
bool EGiustificativoForfait(QStringView progressivo);

// A field compared as a number, in the file's number form; a text that is no number stops the
// stage through its error trap.
double NumeroObbligatorio(const QString& testo);

} // namespace exchange
