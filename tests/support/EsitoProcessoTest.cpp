#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

namespace {

// The tests' main ends a process in which a case skipped (no X server for the X-server check, say)
// and none failed with the code CTest reports as "Skipped"; a failure keeps its own code, and a
// process whose cases all passed ends with 0. The cases run are the disabled ones below, each time
// in a process of its own.
TEST(EsitoProcesso, UnCasoSaltatoSenzaFallimentiEsceColCodiceDeiSaltati)
{
    const struct
    {
        const char* casi;
        int codice;
    } prove[] = {
        {"DISABLED_Salta", ORVALDA_CODICE_SALTATO},
        {"DISABLED_Salta:EsitoFiglio.DISABLED_Passa", ORVALDA_CODICE_SALTATO},
        {"DISABLED_Salta:EsitoFiglio.DISABLED_Fallisce", 1},
        {"DISABLED_Fallisce", 1},
        {"DISABLED_Passa", 0},
    };
    for (const auto& prova : prove) {
        QProcess figlio;
        figlio.setProcessChannelMode(QProcess::MergedChannels);
        figlio.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_also_run_disabled_tests"),
                      QStringLiteral("--gtest_filter=EsitoFiglio.") + QString::fromLatin1(prova.casi)});
        ASSERT_TRUE(figlio.waitForFinished(60000)) << prova.casi;
        EXPECT_EQ(figlio.exitStatus(), QProcess::NormalExit) << prova.casi;
        EXPECT_EQ(figlio.exitCode(), prova.codice)
            << prova.casi << ":\n" << figlio.readAll().toStdString();
    }
}

TEST(EsitoFiglio, DISABLED_Salta)
{
    GTEST_SKIP() << "saltato di proposito";
}

TEST(EsitoFiglio, DISABLED_Passa)
{
    SUCCEED();
}

TEST(EsitoFiglio, DISABLED_Fallisce)
{
    ADD_FAILURE() << "fallito di proposito";
}

} // namespace
