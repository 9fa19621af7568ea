/*
 * Checks the size and position computed for a wide and a tall logo, including how a half is
 * rounded.
 */
#include <gtest/gtest.h>

#include "home/RegoleHome.h"

namespace {

// The declaration menu places the province logo by the home window's rule, in twips.
TEST(LogoMenu, EsempiDelMenuDellaDichiarazione)
{
    struct Caso
    {
        double larghezza;
        double altezza;
        home::GeometriaLogo attesa;
    };
    // Both logos end at the same right edge, 7635 + 1515 = 8468 + 682 = 9150, and share the same
    // vertical middle, 2050 + 505/2 = 1620 + 1365/2 = 2302.5.
    const Caso casi[] = {
        {3000, 1000, {.sinistra = 7635, .alto = 2050, .larghezza = 1515, .altezza = 505}},
        {1000, 2000, {.sinistra = 8468, .alto = 1620, .larghezza = 682, .altezza = 1365}}, // 682.5 to even
    };
    for (const Caso& caso : casi) {
        const home::GeometriaLogo logo = home::CalcolaGeometriaLogo(caso.larghezza, caso.altezza);
        EXPECT_EQ(logo.sinistra, caso.attesa.sinistra) << caso.larghezza;
        EXPECT_EQ(logo.alto, caso.attesa.alto) << caso.larghezza;
        EXPECT_EQ(logo.larghezza, caso.attesa.larghezza) << caso.larghezza;
        EXPECT_EQ(logo.altezza, caso.attesa.altezza) << caso.larghezza;
    }
}

} // namespace
