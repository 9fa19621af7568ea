#pragma once

#include "platform/Stampanti.h"

namespace platform {

// The installed printers as Qt lists them, and the queues through CUPS.
Stampanti StampantiDiSistema();

} // namespace platform
