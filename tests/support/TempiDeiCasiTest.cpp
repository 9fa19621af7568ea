#include <gtest/gtest.h>

#include <sched.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using namespace std::chrono_literals;

// The work of the case below, in processor time.
constexpr std::chrono::milliseconds Lavoro = 200ms;

std::chrono::nanoseconds TempoDelFilo()
{
    timespec tempo{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &tempo);
    return std::chrono::seconds(tempo.tv_sec) + std::chrono::nanoseconds(tempo.tv_nsec);
}

// The tests' main (ORVALDA_TEMPI_CASI) writes what a case costs less the time it waited for a
// processor, so that a measure on a busy machine gives the figures of a quiet one: a case that shares
// its processor with a busy thread is written at about its own work, though it takes twice as long;
// a case that sleeps is written with its sleep. The cases run in a process of their own.
TEST(TempiDeiCasi, UnCasoCheAttendeUnProcessoreCostaIlSuoLavoro)
{
    if (!QFile::exists(QStringLiteral("/proc/thread-self/schedstat"))) {
        GTEST_SKIP() << "il sistema non dice le attese per un processore (/proc/thread-self/schedstat)";
    }
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QString percorso = cartella.filePath(QStringLiteral("tempi.txt"));
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ORVALDA_TEMPI_CASI"), percorso);
    QProcess figlio;
    figlio.setProcessEnvironment(ambiente);
    figlio.setProcessChannelMode(QProcess::MergedChannels);
    figlio.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                           QStringLiteral("--gtest_filter=TempiFiglio.*")});
    ASSERT_TRUE(figlio.waitForFinished(60000));
    const QString uscita = QString::fromLocal8Bit(figlio.readAll());
    ASSERT_EQ(figlio.exitCode(), 0) << uscita.toStdString();

    // gtest's own time of the case is the clock's.
    const QRegularExpressionMatch orologio =
        QRegularExpression(QStringLiteral(R"(OK \] TempiFiglio\.DISABLED_Conteso \((\d+) ms\))"))
            .match(uscita);
    ASSERT_TRUE(orologio.hasMatch()) << uscita.toStdString();
    EXPECT_GE(orologio.captured(1).toLongLong(), Lavoro.count() * 16 / 10)
        << "the busy thread did not share the case's processor";

    QFile file(percorso);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString scritto = QString::fromUtf8(file.readAll());
    const auto figura = [&scritto](const QString& riga) {
        const QRegularExpressionMatch trovata =
            QRegularExpression(QStringLiteral("^%1 (\\d+)$").arg(QRegularExpression::escape(riga)),
                               QRegularExpression::MultilineOption)
                .match(scritto);
        return trovata.hasMatch() ? trovata.captured(1).toLongLong() : -1;
    };
    const long long conteso = figura(QStringLiteral("caso TempiFiglio.DISABLED_Conteso"));
    EXPECT_GE(conteso, Lavoro.count()) << scritto.toStdString();
    EXPECT_LT(conteso, Lavoro.count() * 13 / 10) << scritto.toStdString();
    EXPECT_GE(figura(QStringLiteral("caso TempiFiglio.DISABLED_Attende")), 100) << scritto.toStdString();
    EXPECT_GE(figura(QStringLiteral("suite TempiFiglio")), 0) << scritto.toStdString();
    EXPECT_GE(figura(QStringLiteral("processo")), 0) << scritto.toStdString();
}

// Works for Lavoro on one processor, which a busy thread shares.
TEST(TempiFiglio, DISABLED_Conteso)
{
    cpu_set_t processori;
    CPU_ZERO(&processori);
    CPU_SET(::sched_getcpu(), &processori);
    ASSERT_EQ(::sched_setaffinity(0, sizeof processori, &processori), 0);
    std::atomic<bool> fine = false;
    // Started from the pinned thread, it runs on the same processor.
    std::thread occupato([&fine] {
        while (!fine.load(std::memory_order_relaxed)) {
        }
    });
    const std::chrono::nanoseconds inizio = TempoDelFilo();
    while (TempoDelFilo() - inizio < Lavoro) {
    }
    fine = true;
    occupato.join();
}

TEST(TempiFiglio, DISABLED_Attende)
{
    std::this_thread::sleep_for(100ms);
}

} // namespace
