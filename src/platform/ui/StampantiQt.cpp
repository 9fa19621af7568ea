/*
 * Builds a Stampanti from two callables, so Qt's printer list is queried at each Conta call, not
 * here.
 */
#include "platform/ui/StampantiQt.h"

#include <QPrinterInfo>

namespace platform {

Stampanti StampantiDiSistema()
{
    Stampanti stampanti;
    stampanti.Conta = [] { return static_cast<int>(QPrinterInfo::availablePrinters().size()); };
    stampanti.TitoliLavori = [](const QString& stampante) { return TitoliLavoriCups(stampante); };
    return stampanti;
}

} // namespace platform
