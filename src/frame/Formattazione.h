#pragma once

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

// Conversions between field values and their texts: display and SQL texts, amounts in the
// Italian and the SQL writing, typed or downloaded texts into typed values, and the small text
// helpers every subsystem shares. They keep no state and show no message: a value that cannot
// be converted throws platform::Errore to the caller.
//
// Two writings of a number are used throughout:
// - invariant number text: "-", digits, "." as decimal separator, no grouping (SQL and files);
// - the program's number text: the same with the decimal comma of platform::LocaleProgramma
//   (screens, prints), whatever the machine's locale.
// Field values are QVariant: NULL is an invalid QVariant, dates are QDate / QDateTime.
namespace frame {

// The "unset" value (neither NULL nor anything else) that ConvertiValore gives for an unknown
// type code.
struct NonImpostato
{
    friend bool operator==(NonImpostato, NonImpostato) { return true; }
};

bool EnNonImpostato(const QVariant& valore);

// Reads a number typed in a box or shown by the program, in the Italian writing the boxes show
// ("1.234,56"): "," is the decimal separator, a "." may only stand between groups of three digits
// before it (so "12.50" is not a number rather than 1250), an optional sign and surrounding blanks
// are allowed. Gives 0 and sets *ok to false when the text is not a number.
double LeggiNumeroDigitato(const QString& testo, bool* ok = nullptr);
// Reads a number in the Italian writing only ("1.234,56"), whatever the machine: the stated
// format of downloaded data.
double LeggiNumeroItaliano(const QString& testo, bool* ok = nullptr);
// Reads a day-first date ("d/m/yyyy", also with "-" or "."; two-digit years 1930 to 2029)
// or an ISO date ("yyyy-mm-dd"), each with an optional time "hh:mm[:ss]". Gives a QDate, a
// QDateTime when a time is given, or an invalid QVariant when the text is not a date.
QVariant LeggiData(const QString& testo);

// The invariant and the program's number text of a number, a boolean (-1 / 0), a date (its
// serial number: days since 30/12/1899, the time as fraction) or a text read with
// LeggiNumeroDigitato. Throws the conversion error for anything else.
QString TestoNumeroInvariante(const QVariant& valore);
QString TestoNumeroMacchina(const QVariant& valore);

QString FormattaCampo(const QVariant& valore, const QString& tipo);
QString FormattaCampoPerTipo(const QVariant& valore, const QString& tipo);
QString FormattaNumero(const QVariant& valore);
// An amount in a display pattern ("###,##0.00", "###,##.00", "#,###,##0", "0.00"): as many
// decimals as the pattern has after its ".", grouping when it holds a ",", at least as many
// integer digits as it has "0" before the "." (so "###,##.00" shows 0.5 as ",50"), the program's
// separators ("1.234,56"), half away from zero. NULL and the empty text give the empty text.
QString FormattaImporto(const QVariant& valore, const QString& modello);
QString SostituisciVuotoConZero(const QVariant& valore);
double ConvertiDouble(const QVariant& valore);
// Type codes "S", "I", "L", "DBL", "B", "D". Numbers are read in the Italian writing; "I", "L"
// and "B" give an int rounded half to even and checked against the type's range.
QVariant ConvertiValore(const QVariant& valore, const QString& codice);
bool ConvertiBooleano(int n);

QString SostituisciVirgola(const QString& testo);
QString SostituisciPunto(const QVariant& valore);
QString ConvertiImportoSql(const QString& testo);
QString ConvertiImportoItaliano(const QString& testo);

// Leading and trailing blanks only, as the run time's Trim did: tabs and line ends stay.
QString TogliSpazi(const QString& testo);
// The same as a view of testo, without a copy.
QStringView SenzaSpaziEsterni(QStringView testo);
QString RaddoppiaApici(const QString& testo);
// Throws platform::Errore::IndiceNonValido when there is no element at the index.
QString EstraiElemento(const QString& testo, const QString& separatore, int indice);
QString RiempiASinistra(const QString& testo, int lunghezza, const QString& riempimento);
QString RiempiSpaziASinistra(const QString& testo, int lunghezza);
QString EstraiAnnoGestione(const QString& testo);
QString CalcolaQuadrimestre(const QDate& data);
QString SostituisciBackslash(const QString& testo);

// Makes a typed text plain 7-bit for the check lists. Changes the caller's text (accented
// vowels become vowel and apostrophe) and returns the plain text.
QString NormalizzaTestoTrasmissione(QString& testo);

// The program's date format, "dd/MM/yyyy" (platform::FormatoData), whatever the machine's.
QString FormatoDataLocale();
// Puts a "dd/mm/yyyy" date text into the program's date order (day first, so the text comes back
// as it is unless it is today's date with day and month swapped); oggi is today's date.
QString ConvertiDataLocale(const QString& testo, const QDate& oggi);

} // namespace frame

Q_DECLARE_METATYPE(frame::NonImpostato)
