#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include "platform/Database.h"

// The field tests of the import: small functions that answer true or false and show nothing; the
// caller writes its own message into the staged row. Texts are taken as given (the callers trim
// them). Numbers and dates are read only in the exchange file's fixed forms ("-1234.50",
// "15/03/2023"), whatever the machine's locale.
namespace exchange {

// The e-mail address of a seat: "Mail" and the empty text pass; any other text needs at most 80
// characters, no ",", blank, "/" or "..", one "@" that is not first, no leading ".", and a "." two
// or more characters after the "@" that is not the last character.
bool ControllaIndirizzoImport(const QString& indirizzo);

// A value as a number of the named type ("long", "integer", "single", "double", "byte"): a NULL
// (invalid) value fails; "double" and "single" take an optional "-", digits and an optional "."
// with decimals; the whole types take an optional "-" and digits, "integer" up to 32767 and "byte"
// up to 255 (no lower bound). Any other type name, "Long" included, passes untested.
bool ControllaTipoNumerico(const QVariant& valore, const QString& tipo);
// The same test on a text, by the type itself rather than its name: what the above answers for a
// QString of that text and that type's name.
enum class TipoNumerico
{
    Long,
    Integer,
    Single,
    Double,
    Byte
};
bool ControllaTipoNumerico(QStringView testo, TipoNumerico tipo);

// The value of a text in the file's number form (the one ControllaTipoNumerico takes for "double");
// 0 and *ok false when the text is not one.
double LeggiNumeroFile(const QString& testo, bool* ok);
double LeggiNumeroFile(QStringView testo, bool* ok);

// What QString::toInt gives a text that passes ControllaTipoNumerico as a whole number ("-" and
// digits): its value, or 0 beyond the range of an int.
int ValoreIntero(QStringView testo);

// Every character a digit (so the empty text passes).
bool SoloCifre(const QString& testo);
// Every character a digit or one of "/", "\", "." and the blank (the empty text passes).
bool SoloCifreTelefono(const QString& testo);

// A pay statement's month "mm/yyyy": 7 characters, "/" third, a month not above 12 ("00" passes)
// and a year within ten years of today's.
bool formatoMeseCedolino(const QString& meseAnno, const QDate& oggi);

// A tax code of 16 characters in the pattern of letters and digits; an 11-character text with no
// capital letter; any other length fails.
bool FormatoCodiceFiscale(const QString& codice);

// A date strictly "dd/mm/yyyy" that exists.
bool FormatoData(const QString& data);
// The date of such a text; an invalid date when the text fails FormatoData.
QDate LeggiDataFile(const QString& data);

// The counts of the field-count test: every line, and the A, B and C record lines.
struct ConteggioCampi
{
    bool corretto = true;
    qint64 righe = 0;
    qint64 record = 0;
    // The first record line with another number of "#" than its type needs (0: none).
    qint64 rigaErrata = 0;
    // The record lines of each type.
    qint64 recordA = 0;
    qint64 recordB = 0;
    qint64 recordC = 0;
};

// The number of "#" a record line must hold for its type ("#A#" 62, "#B#" 64, "#C#" 22); 0 for a
// line of another kind, which no count is asked of.
int CancellettiAttesi(const QString& rigaRifilata);

// Reads the file line by line: counts every line and every A, B and C record line, and answers
// false when any of them holds another number of "#" than its type needs. Throws platform::Errore
// when the file cannot be read.
ConteggioCampi NumeroCampiRecord(const QString& percorso);

// One trimmed line: first and last character the delimiter, and every delimiter in between the
// start of delimiter, separator, delimiter. An empty field ("##") passes; a field holding the
// delimiter does not.
bool SeparatoriRiga(const QString& rigaRifilata, QChar separatore, QChar delimitatore);

// A line of the file by its number (the first being 1) and its bytes, trimmed of blanks.
struct RigaFile
{
    qint64 numero = 0;
    QByteArray testo;
};

// What one reading of an exchange file tells of its layout: the lines that are not the empty text
// (a line of blanks counts), whether every non-blank trimmed line passes SeparatoriRiga with "," and
// "#", and the field count of NumeroCampiRecord. The intake checks read the file once for the
// three; the routines of each answer read it through this too. Read as bytes (the separator and
// the delimiter ASCII), it also tells what the intake checks need to refuse a file that is not what
// the export writes: its encoding, control characters inside its lines, and its first and last
// lines, which must be the header and the closing record. A line is read up to the ceiling of the
// downloads' loaders, so that no file fills the memory with one line.
struct EsameFile
{
    qint64 righeNonVuote = 0;
    bool separatoriCorretti = true;
    // The first line that fails SeparatoriRiga (0: none).
    qint64 rigaSeparatori = 0;
    ConteggioCampi campi;

    // The file is in UTF-16 (what a text editor calls "Unicode", either byte order, with or without
    // its byte-order mark): its lines are counted and laid out as that encoding reads them, and none
    // of the byte checks below is made.
    bool utf16 = false;
    // The file begins with the byte-order mark of UTF-8.
    bool bomUtf8 = false;
    // The first line holding a byte sequence of UTF-8 beyond ASCII (0: none), and whether some byte
    // beyond ASCII belongs to no such sequence, which no UTF-8 file has.
    qint64 rigaUtf8 = 0;
    bool byteNonUtf8 = false;

    // The first control character (a byte below 32 or 127) of a line: its line (0: none), the
    // field it stands in (the record type being 1) and its code.
    qint64 rigaControllo = 0;
    int campoControllo = 0;
    int codiceControllo = 0;

    // The first line longer than basedata::LunghezzaMassimaRiga (0: none): counted among the lines
    // that are not empty, neither kept nor examined.
    qint64 rigaTroppoLunga = 0;

    // The first and the last non-blank line (the last one's bytes only when it begins "#Z#"), and
    // the first "#Z#" line after the first line (0: none).
    RigaFile prima;
    RigaFile ultima;
    qint64 rigaZSeguente = 0;

    // The file is UTF-8 throughout: a byte-order mark, or bytes beyond ASCII that all form UTF-8
    // sequences. A windows-1252 file rarely holds a pair that reads as one, and then not every
    // other letter of it does too.
    bool Utf8() const { return bomUtf8 || (rigaUtf8 > 0 && !byteNonUtf8); }
};
EsameFile EsaminaFileImport(const QString& percorso, QChar separatore = QLatin1Char(','),
                            QChar delimitatore = QLatin1Char('#'));

// The older test nothing calls: every line counted, every non-blank line counted as a record, and
// every non-blank line of any kind must hold exactly twice numCampi "#".
ConteggioCampi NumeroCampiRecordOLD(const QString& percorso, int numCampi);

// Whether the commune code stands in the communes' table (nothing calls it).
bool ControllaComune(platform::Database& database, const QString& codice);
// Whether the database holds no expense document (nothing calls it).
bool NessunGiustificativo(platform::Database& database);
// Characters 4-5, "/", 1-2, "/", 7-10 of the text: day/month/year into month/day/year (nothing
// calls it).
QString InvertiGiornoMese(const QString& data);

// The error text of a rejected line of the older import of quarterly monitoring data (nothing
// calls them): "RIGA: #B#," (or "#C#,"), the line, CR LF, "Err. ", the code, ": ", the code's
// message, then LF CR CR LF.
QString MessaggioErroreRigaB(const QString& riga, int codice);
QString MessaggioErroreRigaC(const QString& riga, int codice);

} // namespace exchange

// The tests the staging of the documents runs on every field of every line, on a view of the
// trimmed field rather than a text of its own: each answers as the test of the same name above
// does for the same characters.
namespace exchange::vista {

bool ControllaIndirizzoImport(QStringView indirizzo);
bool SoloCifre(QStringView testo);
// The text passes ControllaTipoNumerico as a "long": an optional "-" and digits.
bool InteroFile(QStringView testo);
// The value of such a text of at most 18 digits, as QString::toLongLong reads it.
std::int64_t ValoreIntero(QStringView testo);
bool formatoMeseCedolino(QStringView meseAnno, const QDate& oggi);
bool FormatoData(QStringView data);

} // namespace exchange::vista
