#include <gtest/gtest.h>

#include <fcntl.h>

#include <chrono>
#include <fstream>

#include <QApplication>
#include <QDir>

#include "platform/Convenzioni.h"
#include "platform/ui/ApplicazioneProgramma.h"
#include "platform/ui/TraduzioniQt.h"
#include "support/ChiaviDerivate.h"

// A flush to the disk only guards against a power cut, which no test can make, and on a shared disk
// each one waits for the other processes' writes: the database engine flushes at every commit. In
// the test processes these stand in for the system's calls (the engine's library binds to them too):
// a closed descriptor fails as the system's call would, an open one is left to the system's own writing.
extern "C" int fsync(int descrittore)
{
    return ::fcntl(descrittore, F_GETFD) == -1 ? -1 : 0;
}

extern "C" int fdatasync(int descrittore)
{
    return ::fcntl(descrittore, F_GETFD) == -1 ? -1 : 0;
}

namespace {

// With ORVALDA_IMPIANTI_SUITE naming a file, writes there the milliseconds each suite spends outside
// its cases (its SetUpTestSuite and TearDownTestSuite), which gtest's own report leaves out:
// scripts/misura-costi.sh reads them, for an entry that holds part of a suite pays them too.
class ImpiantiSuite : public ::testing::EmptyTestEventListener
{
public:
    explicit ImpiantiSuite(const char* percorso)
        : file_(percorso, std::ios::app)
    {
    }

    void OnTestSuiteStart(const ::testing::TestSuite&) override
    {
        impianto_ = {};
        ultimo_ = std::chrono::steady_clock::now();
        nei_casi_ = false;
    }

    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (!nei_casi_) {
            impianto_ += std::chrono::steady_clock::now() - ultimo_;
            nei_casi_ = true;
        }
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        ultimo_ = std::chrono::steady_clock::now();
    }

    void OnTestSuiteEnd(const ::testing::TestSuite& suite) override
    {
        impianto_ += std::chrono::steady_clock::now() - ultimo_;
        file_ << "suite " << suite.name() << ' '
              << std::chrono::duration_cast<std::chrono::milliseconds>(impianto_).count() << '\n'
              << std::flush;
    }

private:
    std::ofstream file_;
    std::chrono::steady_clock::duration impianto_{};
    std::chrono::steady_clock::time_point ultimo_;
    bool nei_casi_ = false;
};

// The program's start moves the process into its program folder, which the case then removes: the
// process goes back to the folder it started in after every case, so that a case after it (one that
// starts a child process, say) runs as it would alone, whichever cases share its process.
class CartellaDiPartenza : public ::testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (QDir::currentPath() != partenza_) {
            QDir::setCurrent(partenza_);
        }
    }

private:
    const QString partenza_ = QDir::currentPath();
};

} // namespace

// Every test binary runs inside an offscreen application, so that window tests and the
// event loops of waits work without a display.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The embedded browser runs as root only without its sandbox, and offscreen without a GPU.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    }
    // The program's own application object: a test may have it stop an exception a command lets escape.
    platform::ApplicazioneProgramma applicazione(argc, argv);
    // The program's numbers and dates, as the program sets them at start.
    platform::ImpostaLocaleProgramma();
    // The browser's and the network's engines, plugins written beside the program's executable.
    QCoreApplication::addLibraryPath(QStringLiteral(ORVALDA_CARTELLA_MODULI));
    // Qt's own buttons and pickers in Italian, as the program shows them.
    platform::CaricaTraduzioniQt(applicazione);
    // The template databases' keys, derived once by the build.
    supporto::CaricaChiaviDerivate(
        QDir(QStringLiteral(ORVALDA_MODELLI_PROVA)).filePath(supporto::FileChiaviDerivate));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CartellaDiPartenza);
    if (const QByteArray impianti = qgetenv("ORVALDA_IMPIANTI_SUITE"); !impianti.isEmpty()) {
        ::testing::UnitTest::GetInstance()->listeners().Append(new ImpiantiSuite(impianti.constData()));
    }
    const int esito = RUN_ALL_TESTS();
    // A case that skipped (no X server to run it on) did not pass: CTest reports the process's entry
    // skipped by this code. A failure keeps its own code.
    const ::testing::UnitTest& prove = *::testing::UnitTest::GetInstance();
    if (esito == 0 && prove.skipped_test_count() > 0) {
        return ORVALDA_CODICE_SALTATO;
    }
    return esito;
}
