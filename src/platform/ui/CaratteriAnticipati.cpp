#include "platform/ui/CaratteriAnticipati.h"

#include <fontconfig/fontconfig.h>

namespace platform {

// The library loads its configuration once per process and keeps it: a later load, Qt's own
// included, takes it as it is (two loads at the same moment each build one and keep the first).
CaratteriAnticipati::CaratteriAnticipati() : m_caricamento([] { FcInit(); }) {}

CaratteriAnticipati::~CaratteriAnticipati()
{
    m_caricamento.join();
}

} // namespace platform
