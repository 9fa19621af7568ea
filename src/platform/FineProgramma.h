#pragma once

#include <QString>

namespace platform {

// Thrown where the program ends at once ("the program ends"); main catches it and exits.
// Library code never ends the process itself.
struct FineProgramma
{
    int codice = 0;
    QString motivo;
};

} // namespace platform
