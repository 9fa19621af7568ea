#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

constexpr const char* VariabilePartenza = "ORVALDA_CARTELLA_PARTENZA";

// A case that moves the process into a folder it then removes, as the program's start does with its
// program folder, leaves the next case of the same process in the folder the process started in:
// the cases CTest runs in one entry change with their measured costs, and each must run as it
// would alone. The two cases run disabled, in a process of their own.
TEST(CartellaDiPartenza, IlCasoDopoUnoCheCambiaCartellaRiparteDaQuellaDelProcesso)
{
    QTemporaryDir partenza;
    ASSERT_TRUE(partenza.isValid());
    QProcess figlio;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(VariabilePartenza), partenza.path());
    figlio.setProcessEnvironment(ambiente);
    figlio.setWorkingDirectory(partenza.path());
    figlio.setProcessChannelMode(QProcess::MergedChannels);
    figlio.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"),
                  QStringLiteral("--gtest_filter=CartellaFiglio.DISABLED_EntraInUnaCartellaCheSparisce:"
                                 "CartellaFiglio.DISABLED_TrovaLaCartellaDelProcesso")});
    ASSERT_TRUE(figlio.waitForFinished(60000));
    EXPECT_EQ(figlio.exitCode(), 0) << figlio.readAll().toStdString();
}

TEST(CartellaFiglio, DISABLED_EntraInUnaCartellaCheSparisce)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(QDir::setCurrent(cartella.path()));
}

TEST(CartellaFiglio, DISABLED_TrovaLaCartellaDelProcesso)
{
    EXPECT_EQ(QDir::current().canonicalPath().toStdString(),
              QDir(qEnvironmentVariable(VariabilePartenza)).canonicalPath().toStdString());
}

} // namespace
