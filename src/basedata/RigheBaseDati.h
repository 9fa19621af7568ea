#pragma once

#include <vector>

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

// The longest base-data line read: far beyond any real line (fifty fields, the longest a monitoring
// report's notes), so that no file, downloaded or left in the data folder, fills the memory with one
// line. The exchange import reads its file with it too.
inline constexpr qsizetype LunghezzaMassimaRiga = qsizetype(1) << 20;
// The most characters a text column holds where the tables fix no size: no text field of the
// tables the downloads fill is wider (their long texts are kept in Memo columns).
inline constexpr int LarghezzaMassimaTesto = 255;

// The most characters a field read for the table may hold: LarghezzaMassimaTesto, or 0 (no limit
// but the line's) for a table with a Memo column or a name the schema does not know.
int LarghezzaCampiTabella(const QString& tabella);
// The most characters a column may take: its size, LarghezzaMassimaTesto for a text column without
// one, 0 (no limit) for a Memo column, any other type or a column the schema does not know.
int LarghezzaColonna(const QString& tabella, const QString& colonna);

// The refusal of a field wider than its column: platform::Errore 6 naming the field ("il campo 3",
// or the column) with its length and the column's.
platform::Errore CampoTroppoLungo(const QString& campo, qsizetype caratteri, int massimo);
// The characters of a field without the blanks around it, which the loaders do not write.
qsizetype LunghezzaSenzaSpazi(QStringView campo);

// Reads a base-data file line by line (windows-1252, memory independent of the file's size):
// each line trimmed and split into campi. Throws platform::Errore 53 for a missing file, 75
// for an unreadable one, and the splitter's errors, or 13 for bytes that are not windows-1252
// text, on a line that does not follow the format; a line longer than LunghezzaMassimaRiga is not
// read but counted and refused with platform::Errore 6. With campiMinimi, a line with fewer fields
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

    // From the next line on, one of the first campiMinimi fields (those the loader reads) holding
    // more characters than larghezza (blanks around them aside) throws platform::Errore 6, but for
    // the fields tagliati, which the loader cuts itself; 0: no limit but the line's.
    void ImpostaLarghezzaCampi(int larghezza, std::vector<int> tagliati = {});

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
    int m_larghezzaCampi = 0;
    std::vector<int> m_tagliati;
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
