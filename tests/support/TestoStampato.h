#pragma once

#include <QString>
#include <QStringList>

namespace support {

// The text of a PDF file, its pages one after the other, as a reader extracts it.
QString TestoPdf(const QString& percorso);

// The words of a document's text (its plain text, as QTextDocument gives it) that the printed text
// does not hold whole: a word the page broke over two lines ("Blo" "cca" "nte"), a date cut after a
// slash. Words are what blanks and line ends separate. Empty when every word prints whole.
QStringList ParoleSpezzate(const QString& testoDocumento, const QString& testoStampato);

} // namespace support

namespace supporto {
using support::ParoleSpezzate;
using support::TestoPdf;
} // namespace supporto
