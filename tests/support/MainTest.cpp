#include <gtest/gtest.h>

#include <fcntl.h>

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
    const int esito = RUN_ALL_TESTS();
    // A case that skipped (no X server to run it on) did not pass: CTest reports the process's entry
    // skipped by this code. A failure keeps its own code.
    const ::testing::UnitTest& prove = *::testing::UnitTest::GetInstance();
    if (esito == 0 && prove.skipped_test_count() > 0) {
        return ORVALDA_CODICE_SALTATO;
    }
    return esito;
}
