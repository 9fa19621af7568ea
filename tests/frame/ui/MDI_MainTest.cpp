/*
 * Builds the background window at the normal and then at an enlarged font, activates it by a
 * direct call, and checks that the constructor's callback ran at least once and the layout holds.
 */
#include "frame/ui/MDI_Main.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/ControlloImpaginazione.h"

namespace {

TEST(MDI_Main, LAttivazioneMostraLaFinestraPrincipaleEIlFondoSiImpagina)
{
    for (const bool grandi : {false, true}) {
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        int mostrata = 0;
        frame::MDI_Main sfondo([&mostrata] { ++mostrata; });
        EXPECT_EQ(sfondo.windowTitle(), "Orvalda LAVORO - PPU - TIROCINI - CANTIERI");
        sfondo.MDIForm_Activate();
        EXPECT_GE(mostrata, 1);
        support::VerificaImpaginazione(sfondo);
    }
}

} // namespace
