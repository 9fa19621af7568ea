#include "platform/CicloProgramma.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

// Ends a loop that would otherwise run on, so that a fault fails the test instead of hanging it.
struct Guardia
{
    QTimer timer;
    Guardia()
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        timer.start(10000);
    }
};

TEST(CicloProgramma, UnaFineChiestaPrimaDelCicloNonLoAvvia)
{
    // The home window closed inside one of the start-up's own waits, before the loop runs.
    platform::CicloProgramma ciclo;
    QTimer::singleShot(0, [&ciclo] { ciclo.Termina(0); });
    QCoreApplication::processEvents();
    ASSERT_TRUE(ciclo.Terminato());

    Guardia guardia;
    EXPECT_EQ(ciclo.Esegui(), 0);
    EXPECT_TRUE(guardia.timer.isActive()) << "the loop ran until the guard ended it";
}

TEST(CicloProgramma, UnaFineDentroIlCicloLoChiudeAncheDaUnAttesaInterna)
{
    platform::CicloProgramma ciclo;
    Guardia guardia;
    QTimer::singleShot(0, [&ciclo] {
        // A window's own wait inside the loop ends with it.
        QTimer::singleShot(0, [&ciclo] { ciclo.Termina(3); });
        QEventLoop interna;
        interna.exec();
    });
    EXPECT_EQ(ciclo.Esegui(), 3);
    EXPECT_TRUE(guardia.timer.isActive());
}

} // namespace
