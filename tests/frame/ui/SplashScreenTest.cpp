/*
 * Lays out the splash screen at the normal and then at an enlarged font, and checks that its
 * version label exists and starts with "Versione ", whatever text follows that prefix.
 */
#include "frame/ui/SplashScreen.h"

#include <gtest/gtest.h>

#include <optional>

#include <QLabel>

#include "support/ControlloImpaginazione.h"

namespace {

TEST(SplashScreen, Impaginazione)
{
    for (const bool grandi : {false, true}) {
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        frame::SplashScreen splash;
        support::VerificaImpaginazione(splash);
        auto* versione = splash.findChild<QLabel*>(QStringLiteral("lblVersione"));
        ASSERT_NE(versione, nullptr);
        EXPECT_TRUE(versione->text().startsWith(QStringLiteral("Versione ")));
    }
}

} // namespace
