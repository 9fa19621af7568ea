#pragma once

#include <cstdint>

#include <QVariant>

namespace platform {

// Amounts are stored as doubles but added up and compared in whole cents, so that a sum of
// shares equals the sum a person makes on paper (0.10 + 0.20 = 0.30).

// An amount to whole cents, half away from zero, as it reads in decimal: 1,234.565 gives 123457
// although the double holds 1234.56499999...; -1.005 gives -101.
std::int64_t InCentesimi(double importo);
// NULL and an empty field count 0; anything else is read as a number.
std::int64_t InCentesimi(const QVariant& importo);
double DaCentesimi(std::int64_t centesimi);
// The amount rounded to cents, half away from zero.
double ArrotondaCentesimi(double importo);
// The amount rounded to two decimals with a half going to the even digit, as it reads in decimal:
// 0.125 gives 0.12, 0.135 gives 0.14, 20.006 gives 20.01.
double ArrotondaPari2(double importo);
// -1, 0 or 1 as a is less than, equal to or greater than b, compared in cents.
int ConfrontaImporti(double a, double b);
inline bool ImportiUguali(double a, double b)
{
    return ConfrontaImporti(a, b) == 0;
}

// A running total in cents.
class SommaImporti
{
public:
    void Aggiungi(double importo) { m_centesimi += InCentesimi(importo); }
    void Aggiungi(const QVariant& importo) { m_centesimi += InCentesimi(importo); }
    void Sottrai(double importo) { m_centesimi -= InCentesimi(importo); }
    std::int64_t Centesimi() const { return m_centesimi; }
    double Valore() const { return DaCentesimi(m_centesimi); }

private:
    std::int64_t m_centesimi = 0;
};

} // namespace platform
