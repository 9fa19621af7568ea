#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QVariant>

#include "basedata/Caricamento.h"
#include "basedata/RigheBaseDati.h"
#include "frame/Formattazione.h"
#include "platform/Database.h"
#include "platform/Errore.h"

// What every base-data table loader shares: the reading loop with its labels, counter and
// progress bar, the error trap that leaves the reason in ErroreCaricamento, and the conversions
// of field texts into column values.
namespace basedata {

// How a loader moves the progress bar for each line it writes.
enum class PassoBarra
{
    Sempre,        // one step per line, whatever the maximum
    FinoAlMassimo, // one step per line only while the bar is below its maximum
    Mai,
};

struct RegoleCaricatore
{
    QString nome = QString(); // the prefix of the trap's text: "<nome> - <number> - <description>"
    // The fields the loader reads: a line with fewer (a download cut off) is refused.
    int campi = 0;
    LettoreBaseDati::Divisione divisione = LettoreBaseDati::Divisione::ConNull;
    PassoBarra barra = PassoBarra::Sempre;
    // Debug mode: the error is shown with an OK button and the failing step is tried once more.
    bool ripresaDebug = false;
    // The text of that debug message; empty means the reason itself.
    QString testoDebug = QString();
    // After the last line the "Controllo dati in corso..." panel is shown and hidden again.
    bool attesaFinale = false;
    // The fields the loader cuts itself (the first characters of a name, the parts of a date): they
    // are taken however long they come. Every other field it reads may be no wider than the text
    // columns of its table.
    std::vector<int> tagliati = {};
};

// A refusal whose text is the whole reason left in ErroreCaricamento (no number added).
struct RifiutoCaricamento
{
    QString testo;
};

// The handler of one split line; it throws platform::Errore or RifiutoCaricamento to fail.
using GestoreRiga = std::function<void(const CampiRecord& campi)>;

// Runs one loader: prima (deletions before the file is opened, may be empty), then every line of
// the file through riga, counting them; then finale (may be empty) gets the number of lines and
// returns the empty-file reason or "" when the load is good. Any failure sets ErroreCaricamento
// and gives false; the loader shows nothing outside debug mode.
bool EseguiCaricatore(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella,
                      const RegoleCaricatore& regole, const std::function<void()>& prima,
                      const GestoreRiga& riga, const std::function<QString(std::int64_t righe)>& finale);

// The database the loaders write to (the run's open database).
platform::Database& DatabaseCaricamento(CorsaCaricamento& corsa);

// Steps a look-up whose first column is the row's rowid: the rowid of the first row found (the
// statement is then reset), or nothing.
std::optional<std::int64_t> RigaTrovata(platform::Istruzione& trova);

// The table name handed by the run, quoted for SQL; refused unless it is a plain name.
QString TabellaSql(const QString& tabella);

// The look-up of an operator's row by its key (bind GrupOpe, then Operatore) in the table t,
// already quoted by TabellaSql.
std::unique_ptr<platform::Istruzione> TrovaOperatore(platform::Database& db, const QString& t);

// Upsert keyed by the activity: the update with the row found bound as ?1, or the insert with the
// id bound as ?1. The caller binds the rest from ?2 on and runs the statement returned.
platform::Istruzione& ScritturaAttivita(platform::Istruzione& trova, platform::Istruzione& inserisci,
                                        platform::Istruzione& aggiorna, std::int64_t id);

// --- field texts ---

// Leading and trailing blanks removed (blanks only, as the file format pads with blanks).
using frame::TogliSpazi;
// The first n characters.
inline QString Primi(const QString& testo, int n)
{
    return testo.left(n);
}
// The trimmed text, or NULL when nothing is left.
QVariant TestoONull(const QString& testo);
// True when the field is empty after trimming.
inline bool Vuoto(const QString& testo)
{
    return TogliSpazi(testo).isEmpty();
}

// --- numbers ---

// A numeric key, parsed strictly (blanks at either end allowed); checked against the column's range.
std::int64_t Chiave(const QString& campo, const char* colonna, std::int64_t minimo = INT32_MIN,
                    std::int64_t massimo = INT32_MAX);
// The number at the start of the field, point as decimal separator, 0 when there is none.
double Valore(const QString& campo);
// That number rounded half to even and checked against the range (overflow otherwise).
std::int64_t InteroDaValore(const QString& campo, const char* colonna, std::int64_t minimo,
                            std::int64_t massimo);
// A number written in the field ("12", "-3", "12.5" or "12,5"), blanks allowed at either end;
// anything else, the empty field included, is a type mismatch naming the column.
double Numero(const QString& campo, const char* colonna);
// A whole number for an integer column: Numero rounded half to even, checked against the range.
std::int64_t Intero(const QString& campo, const char* colonna, std::int64_t minimo, std::int64_t massimo);
// The value a number column takes from the field's text: NULL for an empty field, else Numero
// (InteroColonna: Intero within the range).
QVariant NumeroColonna(const QString& campo, const char* colonna);
QVariant InteroColonna(const QString& campo, const char* colonna, std::int64_t minimo, std::int64_t massimo);
// The value a date column takes from the field's text: NULL for an empty field, else a date
// ("dd/mm/yyyy" or "yyyy-mm-dd", with an optional time); anything else is a type mismatch.
QVariant DataColonna(const QString& campo, const char* colonna);

constexpr std::int64_t kMinIntero = -32768;
constexpr std::int64_t kMaxIntero = 32767;
constexpr std::int64_t kMinLungo = INT32_MIN;
constexpr std::int64_t kMaxLungo = INT32_MAX;

} // namespace basedata
