#include "platform/Centesimi.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Errore.h"

namespace platform {

std::int64_t InCentesimi(double importo)
{
    if (!std::isfinite(importo) || std::fabs(importo) > 9.0e15) {
        throw Errore::Traboccamento();
    }
    // Fifteen significant digits give back the decimal the amount was written as, so the binary
    // noise of 1234.565 (stored as 1234.56499999...) does not decide the rounding.
    char testo[40];
    std::snprintf(testo, sizeof testo, "%.15g", importo * 100.0);
    const double cents = std::strtod(testo, nullptr);
    return static_cast<std::int64_t>(std::llround(cents)); // llround rounds half away from zero
}

std::int64_t InCentesimi(const QVariant& importo)
{
    if (!importo.isValid() || importo.isNull()) {
        return 0;
    }
    if (importo.typeId() == QMetaType::QString && importo.toString().trimmed().isEmpty()) {
        return 0;
    }
    bool ok = false;
    const double valore = importo.toDouble(&ok);
    if (!ok) {
        throw Errore::Conversione(importo.toString());
    }
    return InCentesimi(valore);
}

double DaCentesimi(std::int64_t centesimi)
{
    return static_cast<double>(centesimi) / 100.0;
}

double ArrotondaPari2(double importo)
{
    if (!std::isfinite(importo) || std::fabs(importo) > 9.0e15) {
        throw Errore::Traboccamento();
    }
    char testo[40];
    std::snprintf(testo, sizeof testo, "%.15g", importo * 100.0);
    // nearbyint follows the default rounding mode, to nearest with halves to even.
    return DaCentesimi(static_cast<std::int64_t>(std::nearbyint(std::strtod(testo, nullptr))));
}

double ArrotondaCentesimi(double importo)
{
    return DaCentesimi(InCentesimi(importo));
}

int ConfrontaImporti(double a, double b)
{
    const std::int64_t ca = InCentesimi(a);
    const std::int64_t cb = InCentesimi(b);
    return ca < cb ? -1 : (ca > cb ? 1 : 0);
}

} // namespace platform
