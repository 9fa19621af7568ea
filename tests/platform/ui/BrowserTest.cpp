#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "ServiziRegioneProva.h"
#include "platform/ui/Browser.h"
#include "support/MotoreBrowserAssente.h"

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

// Made in a window already open, the browser reads its page out of sight; shown afterwards, it has
// the page in its place.
TEST(Browser, FattoInUnaFinestraApertaLeggeLaPaginaEMostratoLaMostra)
{
    ServiziRegioneProva servizi(ORVALDA_CARTELLA_DEMO);
    ASSERT_TRUE(servizi.Avvia());
    const QUrl accesso(servizi.Origine() + ServiziRegioneProva::PercorsoAccesso + QStringLiteral("?a=a"));
    QWidget finestra;
    auto* colonna = new QVBoxLayout(&finestra);
    finestra.resize(600, 400);
    finestra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&finestra));

    auto* browser = new platform::Browser(&finestra);
    browser->hide();
    EXPECT_EQ(browser->Apri(accesso, 30).testo.trimmed(),
              "Risposta: OK;1234567890123456789;1234567890123;AB12");
    colonna->addWidget(browser);
    browser->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser->childAt(browser->rect().center()) != nullptr; }));
    EXPECT_TRUE(browser->Apri(accesso, 30).caricata);
}

TEST(Browser, SenzaIlModuloDelMotoreLoDiceAlPostoDellaPaginaENonApreNulla)
{
    const QString atteso =
        QString::fromUtf8("Il browser integrato non è disponibile: il modulo \"orvalda_browser.so\" non si trova "
                          "nella cartella del programma (") +
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) +
        QString::fromUtf8(") o non può essere caricato. Reinstallare il programma.");
    for (const bool guasto : {false, true}) {
        SCOPED_TRACE(guasto ? "modulo guasto" : "modulo mancante");
        supporto::MotoreBrowserAssente assente(guasto);
        platform::Browser browser;
        EXPECT_FALSE(browser.Disponibile());
        EXPECT_EQ(browser.MotoreMancante(), atteso);
        const auto* avviso = browser.findChild<QLabel*>("lblMotoreMancante");
        ASSERT_NE(avviso, nullptr);
        EXPECT_EQ(avviso->text(), atteso);
        const platform::TestoPagina letta = browser.Apri(QUrl("https://127.0.0.1:1/accesso"), 1);
        EXPECT_FALSE(letta.caricata);
        EXPECT_EQ(letta.errore, atteso);
        EXPECT_EQ(browser.Versione(), "");
        EXPECT_EQ(platform::VersioneMotore(), "");
    }
}
