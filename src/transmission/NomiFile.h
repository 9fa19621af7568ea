#pragma once

#include <QString>

namespace transmission {

// Makes a practice number usable in a file name: every "\" and "/" becomes "-".
QString SostituisciBarre(const QString& testo);

// Keeps a text on one line of a record-per-line file: every carriage return and every line feed
// becomes a blank.
QString SostituisciACapo(const QString& testo);

} // namespace transmission
