#pragma once

#include <QString>

namespace transmission {

// Makes a practice number usable in a file name: every "\" and "/" becomes "-".
QString SostituisciBarre(const QString& testo);

} // namespace transmission
