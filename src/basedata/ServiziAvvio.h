#pragma once

#include "platform/Contesto.h"

namespace basedata {

// The operator's choice of flat-rate indirect costs ("S", "N" or empty) into ctx.ForfaitCIF.
// A database without an operator row leaves the value as it was.
void LeggiForfaitCIF(platform::Contesto& ctx);

} // namespace basedata
