#include "platform/Centesimi.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Errore.h"

namespace platform {

namespace {

// A number of cents as it reads with fifteen significant digits.
double QuindiciCifre(double centesimi)
{
    char testo[40];
    std::snprintf(testo, sizeof testo, "%.15g", centesimi);
    return std::strtod(testo, nullptr);
}

// Whether a number of cents is so far from a half that its fifteen significant digits round to
// the same whole cent as it does: below 10^13 those digits move it by at most half a hundredth,
// so more than a hundredth from any half it cannot cross one. The text of the digits, far slower to
// make, is then not needed.
bool LontanoDaMezzo(double centesimi)
{
    const double assoluto = std::fabs(centesimi);
    return assoluto < 1.0e13 && std::fabs(assoluto - std::floor(assoluto) - 0.5) > 0.01;
}

} // namespace

std::int64_t InCentesimi(double importo)
{
    if (!std::isfinite(importo) || std::fabs(importo) > 9.0e15) {
        throw Errore::Traboccamento();
    }
    const double centesimi = importo * 100.0;
    if (LontanoDaMezzo(centesimi)) {
        return static_cast<std::int64_t>(std::llround(centesimi));
    }
    // Fifteen significant digits give back the decimal the amount was written as, so the binary
    // noise of 1234.565 (stored as 1234.56499999...) does not decide the rounding.
    return static_cast<std::int64_t>(std::llround(QuindiciCifre(centesimi))); // halves away from zero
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
    const double centesimi = importo * 100.0;
    // nearbyint follows the default rounding mode, to nearest with halves to even.
    return DaCentesimi(static_cast<std::int64_t>(
        std::nearbyint(LontanoDaMezzo(centesimi) ? centesimi : QuindiciCifre(centesimi))));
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
