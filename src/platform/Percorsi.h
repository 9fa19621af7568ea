#pragma once

#include <QString>

namespace platform {

// The program writes its paths with "\"; Qt reads "/" on every platform.
QString PercorsoInterno(const QString& percorso);

// A path as the user is shown it, with the machine's own separator.
QString PercorsoNativo(const QString& percorso);

} // namespace platform
