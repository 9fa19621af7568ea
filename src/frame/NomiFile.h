#pragma once

#include <QString>
#include <QVariant>

// The small text helpers of the transmission attachments and of the file names that hold a
// project number.
namespace frame {

// Makes a practice number usable in a file name: every "\" and "/" becomes "-".
QString SostituisciBarre(const QString& testo);

// Keeps a text on one line of a record-per-line file: every carriage return and every line feed
// becomes a blank.
QString SostituisciACapo(const QString& testo);

// Every "," becomes ".", wherever it stands (frame::SostituisciVirgola changes only the first).
QString SostituisciVirgole(const QString& testo);

// A field value as the attachments write it where a number may stand: NULL gives "", a text
// comes back unchanged (blanks kept), any other value its number with "." as decimal separator
// and no blanks, whatever the machine's format.
QString FormattaCampoTesto(const QVariant& valore);

} // namespace frame
