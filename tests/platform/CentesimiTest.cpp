#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/Centesimi.h"
#include "platform/Errore.h"

using platform::InCentesimi;

TEST(Centesimi, ArrotondaComeSullaCarta)
{
    struct Caso
    {
        double importo;
        std::int64_t centesimi;
    };
    const Caso casi[] = {
        {1234.565, 123457},
        {-1234.565, -123457},
        {1.005, 101},
        {-1.005, -101},
        {0.125, 13},
        {-0.125, -13},
        {0.124999, 12},
        {2.675, 268},
        {0.0, 0},
        {-0.004, 0},
        {1e12, 100000000000000LL},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(InCentesimi(caso.importo), caso.centesimi) << caso.importo;
    }
}

TEST(Centesimi, SommeEConfronti)
{
    platform::SommaImporti somma;
    somma.Aggiungi(0.10);
    somma.Aggiungi(0.20);
    EXPECT_EQ(somma.Centesimi(), 30);
    EXPECT_EQ(somma.Valore(), 0.30);
    EXPECT_TRUE(platform::ImportiUguali(0.1 + 0.2, 0.3));
    EXPECT_EQ(platform::ConfrontaImporti(-0.01, 0.0), -1);
    EXPECT_EQ(platform::ConfrontaImporti(100.35, 100.10 + 0.25), 0);
    somma.Sottrai(45.50);
    EXPECT_EQ(somma.Valore(), -45.20);
    EXPECT_EQ(platform::ArrotondaCentesimi(-2.345), -2.35);
}

TEST(Centesimi, ValoriDiCampo)
{
    EXPECT_EQ(InCentesimi(QVariant()), 0);
    EXPECT_EQ(InCentesimi(QVariant(QString())), 0);
    EXPECT_EQ(InCentesimi(QVariant(QStringLiteral("12.5"))), 1250);
    EXPECT_EQ(InCentesimi(QVariant(7)), 700);
    EXPECT_THROW(InCentesimi(QVariant(QStringLiteral("dodici"))), platform::Errore);
    EXPECT_THROW(InCentesimi(std::numeric_limits<double>::infinity()), platform::Errore);
}

// Explicit rounding to two decimals sends a half to the even digit, reading the amount as written.
TEST(Centesimi, ArrotondaPari2MandaLaMetaAllaCifraPari)
{
    const std::pair<double, double> casi[] = {
        {0.125, 0.12}, {0.135, 0.14}, {20.006, 20.01}, {2.675, 2.68}, {-0.125, -0.12},
        {1234.565, 1234.56}, {10000.004, 10000.0}, {9000, 9000}, {0.0049, 0.0},
    };
    for (const auto& [importo, atteso] : casi) {
        EXPECT_DOUBLE_EQ(platform::ArrotondaPari2(importo), atteso) << importo;
    }
}

// The rounding skips the fifteen-digit text away from a half cent: on amounts written with up to
// three decimals (every half cent among them), on their neighbours one step of the double away and
// on large and odd values it must give what the text gives.
TEST(Centesimi, LaViaBreveDaLoStessoRisultatoDelTesto)
{
    const auto testo = [](double importo) {
        char cifre[40];
        std::snprintf(cifre, sizeof cifre, "%.15g", importo * 100.0);
        return std::strtod(cifre, nullptr);
    };
    int diversi = 0;
    const auto prova = [&](double importo) {
        const double cifre = testo(importo);
        const bool uguali =
            InCentesimi(importo) == static_cast<std::int64_t>(std::llround(cifre)) &&
            platform::ArrotondaPari2(importo) == platform::DaCentesimi(static_cast<std::int64_t>(std::nearbyint(cifre)));
        if (!uguali && ++diversi <= 5) {
            ADD_FAILURE() << std::fixed << importo;
        }
    };
    const auto intorno = [&](double importo) {
        prova(importo);
        prova(std::nextafter(importo, 1e300));
        prova(std::nextafter(importo, -1e300));
    };
    // Every amount to the thousandth up to 30, then a sample up to a billion.
    for (std::int64_t millesimi = -30000; millesimi <= 30000; ++millesimi) {
        intorno(static_cast<double>(millesimi) / 1000.0);
    }
    for (std::int64_t millesimi = 30000; millesimi <= 1000000000000; millesimi = millesimi * 21 / 20 + 7) {
        intorno(static_cast<double>(millesimi) / 1000.0);
        intorno(-static_cast<double>(millesimi) / 1000.0);
    }
    for (double grande : {99999999999.995, 99999999999.985, 1e11 + 0.125, 123456789012.345, 9.0e12, 8.9e13 + 0.5,
                          4503599627370495.5 / 100, 1e15 / 3}) {
        intorno(grande);
        intorno(-grande);
    }
    EXPECT_EQ(diversi, 0);
}
