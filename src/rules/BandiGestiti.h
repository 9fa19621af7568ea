#pragma once

#include <QString>

namespace rules {

// True when the call key (two-digit call number, "-", four-digit year, as "03-2021") is one of
// the calls this version of the program handles; compared as exact text.
bool VerificaBandoGestito(const QString& bando);

} // namespace rules
