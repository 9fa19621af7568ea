#pragma once

#include <QString>

#include "basedata/Caricamento.h"
#include "platform/Errore.h"
#include "platform/LettoreRighe.h"

namespace basedata {

// Splits one delimited line into campi (positions 0 to 49 cleared first) and turns every field
// that is exactly "null" into the empty text; returns the number of fields found. A 52nd field
// throws platform::Errore 9; a field never closed throws platform::Errore 6. A line may be of
// any length.
int SeparaCampiRiga(const QString& riga, CampiRecord& campi);
// The same split, keeping every field exactly as written.
int SeparaCampiGrezzi(const QString& riga, CampiRecord& campi);

// An amount read from a base-data field: blanks are skipped, the point is the decimal
// separator, reading stops at the first character that cannot continue the number, and a
// field holding no number gives 0 ("12,50" reads as 12).
double LeggiImporto(const QString& campo);

// A numeric key read from a base-data field, parsed strictly (surrounding blanks allowed):
// anything else throws platform::Errore 13 naming the value.
qint64 LeggiChiaveNumerica(const QString& campo);

// Reads a base-data file line by line (windows-1252, memory independent of the file's size):
// each line trimmed and split into campi. Throws platform::Errore 53 for a missing file, 75
// for an unreadable one, and the splitter's errors, or 13 for bytes that are not windows-1252
// text, on a line that does not follow the format. With campiMinimi, a line with fewer fields
// (an empty line included) throws platform::Errore 9; more fields are allowed, as the layouts
// leave the fields after their last one unread.
class LettoreBaseDati
{
public:
    enum class Divisione
    {
        ConNull,
        Grezzi
    };

    explicit LettoreBaseDati(const QString& percorso, Divisione divisione = Divisione::ConNull,
                             int campiMinimi = 0);

    // The next line into campi; false at the end of the file.
    bool Leggi(CampiRecord& campi);
    // The trimmed text of the last line read.
    const QString& Riga() const { return m_riga; }
    // Number of the last line read, from 1; 0 before the first.
    qint64 NumeroRiga() const { return m_lettore.NumeroRiga(); }
    const QString& Percorso() const { return m_percorso; }

private:
    QString m_percorso;
    Divisione m_divisione;
    int m_campiMinimi;
    platform::LettoreRighe m_lettore;
    QString m_riga;
};

// The reason a loader leaves in ErroreCaricamento: "<loader> - <number> - <description>",
// followed by " (file <name>, riga <n>)" when the reader had read a line.
QString MotivoErrore(const QString& caricatore, const platform::Errore& errore,
                     const LettoreBaseDati* lettore);

// The number of lines of a file, 0 when it does not exist (read as a stream).
qint64 ContaRighe(const QString& percorso);
// True when the file does not exist or holds no line.
bool FileVuoto(const QString& percorso);

} // namespace basedata
