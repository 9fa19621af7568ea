#include <gtest/gtest.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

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

// The time a case costs, as a moment of the thread that runs the cases: the monotonic clock less
// the time the thread has waited for a processor since it started (the kernel's schedstat). The
// difference of two moments is then the same on a quiet machine and on one whose processors are all
// busy, so a measure of the cases does not depend on the load of the moment. Without schedstat it
// is the clock alone.
std::chrono::nanoseconds MomentoProprio()
{
    const std::chrono::nanoseconds orologio = std::chrono::steady_clock::now().time_since_epoch();
    std::ifstream statistiche("/proc/thread-self/schedstat");
    long long inCorsa = 0;
    long long inCoda = 0;
    if (statistiche >> inCorsa >> inCoda) {
        return orologio - std::chrono::nanoseconds(inCoda);
    }
    return orologio;
}

// The process's start as a moment of MomentoProprio (the thread that runs the cases is the process's
// first, so its wait counts from there): the kernel's start time, in ticks since the boot.
std::chrono::nanoseconds InizioProcesso()
{
    const std::chrono::nanoseconds adesso = MomentoProprio();
    std::ifstream stato("/proc/self/stat");
    std::string testo((std::istreambuf_iterator<char>(stato)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which ends at the last ')': the start is the 22nd field.
    std::istringstream campi(testo.substr(testo.rfind(')') + 2));
    std::string campo;
    for (int numero = 3; numero < 22 && campi >> campo; ++numero) {
    }
    unsigned long long tick = 0;
    timespec avvio{};
    if (!(campi >> tick) || ::clock_gettime(CLOCK_BOOTTIME, &avvio) != 0) {
        return adesso;
    }
    const auto daAvvio = std::chrono::seconds(avvio.tv_sec) + std::chrono::nanoseconds(avvio.tv_nsec);
    const auto inizio = std::chrono::nanoseconds(std::chrono::seconds(tick)) / ::sysconf(_SC_CLK_TCK);
    return adesso - (daAvvio - inizio);
}

long long Millesimi(std::chrono::nanoseconds durata)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(durata).count();
}

// With ORVALDA_TEMPI_CASI naming a file, writes there what the process's cases cost, in
// milliseconds of MomentoProprio: "caso <suite>.<case>" for each case run, "suite <suite>" for the
// time each suite spends outside its cases (its SetUpTestSuite and TearDownTestSuite), and, when the
// process ends, "processo" for the rest of its life (its start, the application's, its end).
// scripts/misura-costi.sh writes tests/costi/ from these; every grouped CTest entry writes one, which
// scripts/test.sh compares with the costs its entry was grouped by. The variable is taken out of the
// environment, so that a child process a case starts writes nothing there.
class TempiDeiCasi : public ::testing::EmptyTestEventListener
{
public:
    TempiDeiCasi()
        : inizio_(InizioProcesso())
    {
        const QByteArray percorso = qgetenv("ORVALDA_TEMPI_CASI");
        if (!percorso.isEmpty()) {
            file_.open(percorso.constData(), std::ios::trunc);
            qunsetenv("ORVALDA_TEMPI_CASI");
        }
    }

    TempiDeiCasi(const TempiDeiCasi&) = delete;
    TempiDeiCasi& operator=(const TempiDeiCasi&) = delete;

    // Written last of all in main, once the application has ended too.
    ~TempiDeiCasi() override
    {
        if (file_.is_open()) {
            file_ << "processo " << Millesimi(MomentoProprio() - inizio_ - nelleSuite_) << '\n' << std::flush;
        }
    }

    bool Attivo() const
    {
        return file_.is_open();
    }

    void OnTestSuiteStart(const ::testing::TestSuite&) override
    {
        inizioSuite_ = MomentoProprio();
        ultimo_ = inizioSuite_;
        impianto_ = {};
    }

    void OnTestStart(const ::testing::TestInfo&) override
    {
        const std::chrono::nanoseconds adesso = MomentoProprio();
        impianto_ += adesso - ultimo_;
        ultimo_ = adesso;
    }

    void OnTestEnd(const ::testing::TestInfo& caso) override
    {
        const std::chrono::nanoseconds adesso = MomentoProprio();
        file_ << "caso " << caso.test_suite_name() << '.' << caso.name() << ' ' << Millesimi(adesso - ultimo_)
              << '\n' << std::flush;
        ultimo_ = adesso;
    }

    void OnTestSuiteEnd(const ::testing::TestSuite& suite) override
    {
        const std::chrono::nanoseconds adesso = MomentoProprio();
        impianto_ += adesso - ultimo_;
        nelleSuite_ += adesso - inizioSuite_;
        file_ << "suite " << suite.name() << ' ' << Millesimi(impianto_) << '\n' << std::flush;
    }

private:
    std::ofstream file_;
    const std::chrono::nanoseconds inizio_;
    std::chrono::nanoseconds nelleSuite_{};
    std::chrono::nanoseconds inizioSuite_{};
    std::chrono::nanoseconds ultimo_{};
    std::chrono::nanoseconds impianto_{};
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
    // Before the application, so that it ends after it.
    TempiDeiCasi tempi;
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
    if (tempi.Attivo()) {
        ::testing::UnitTest::GetInstance()->listeners().Append(&tempi);
    }
    const int esito = RUN_ALL_TESTS();
    ::testing::UnitTest::GetInstance()->listeners().Release(&tempi);
    // A case that skipped (no X server to run it on) did not pass: CTest reports the process's entry
    // skipped by this code. A failure keeps its own code.
    const ::testing::UnitTest& prove = *::testing::UnitTest::GetInstance();
    if (esito == 0 && prove.skipped_test_count() > 0) {
        return ORVALDA_CODICE_SALTATO;
    }
    return esito;
}
