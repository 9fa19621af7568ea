#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// The program's one writing of numbers and dates. Its users, its printed declarations and its files
// are Italian, so amounts are shown, typed, stored as text and printed as "1.234,56" and dates as
// "15/03/2023", whatever the machine's locale. Values read from files and server answers keep their
// own stated formats and never go through this.
namespace platform {

// The locale of every number and date the program shows, prints or writes as text: Italian. The
// program's code asks for it by name rather than reading the process's default, so no machine
// setting can slip in.
QLocale LocaleProgramma();

// Makes the program's locale the process's default, so that Qt's own dialogs and pickers agree
// with the program's windows. Every executable calls it once at start, after its application
// object exists: the program, the build tools and the test harness.
void ImpostaLocaleProgramma();

// The date as the program shows, types and prints it.
inline const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// A date in that format; the empty text for an invalid date.
QString TestoData(const QDate& data);

// A file's size as the messages say it: megabytes ("3.072 MB"), rounded up; below a megabyte,
// kilobytes ("4 KB").
QString TestoDimensione(quint64 byte);

} // namespace platform
