/*
 * Checks that the context turns debug mode on only for the exact argument list, and that a message
 * shown without a title takes the application's own.
 */
#include <gtest/gtest.h>

#include "support/ContestoDiProva.h"

TEST(Contesto, ModalitaDebugSoloConLaRigaDiComandoEsatta)
{
    const struct
    {
        QStringList argomenti;
        bool debug;
    } casi[] = {{{"DEBUG"}, true}, {{"debug"}, false}, {{"DEBUG", "SVUOTADB"}, false}, {{}, false}};
    // Letter case and count both matter: "debug", or "DEBUG" with a second argument, leaves the
    // mode off.
    for (const auto& caso : casi) {
        supporto::ContestoDiProva c(caso.argomenti);
        EXPECT_EQ(c->ModalitaDebug(), caso.debug) << caso.argomenti.join(' ').toStdString();
    }
}

TEST(Contesto, MessaggiSenzaTitoloPortanoIlTitoloDellApplicazione)
{
    supporto::ContestoDiProva c;
    c->messaggi.Mostra(QStringLiteral("testo"));
    EXPECT_EQ(c.messaggi.Ultimo().titolo, QStringLiteral("TORVEXIN"));
    c->messaggi.Mostra(QStringLiteral("testo"), QStringLiteral("Aiuto"), platform::Icona::Informazione);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, QStringLiteral("Aiuto"));
}
