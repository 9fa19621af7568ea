#include <gtest/gtest.h>

#include "ServiziRegioneProva.h"
#include "platform/ui/Browser.h"

using strumenti::ServiziRegioneProva;

TEST(Browser, LeggeIlTestoDellaPaginaDiAccessoENonMostraUnaPaginaIrraggiungibile)
{
    ServiziRegioneProva servizi(ORVALDA_CARTELLA_DEMO);
    ASSERT_TRUE(servizi.Avvia());
    const QUrl accesso(servizi.Origine() + ServiziRegioneProva::PercorsoAccesso + QStringLiteral("?a=a"));
    platform::Browser browser;

    const platform::TestoPagina letta = browser.Apri(accesso, 30);
    EXPECT_TRUE(letta.caricata);
    EXPECT_EQ(letta.testo.trimmed(), "Risposta: OK;1234567890123456789;1234567890123;AB12");

    servizi.Ferma();
    const platform::TestoPagina spenta = browser.Apri(accesso, 30);
    EXPECT_FALSE(spenta.caricata);
    // Plain http towards another computer is not even tried.
    EXPECT_FALSE(browser.Apri(QUrl("http://identita.regione-ostrevia.example/x"), 30).caricata);
}
