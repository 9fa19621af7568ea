// The start-up: from the start of the process to the home window painted, for the program on the
// demo database and on the large trial database (bench_basedata's generated files, about 300
// activities and 20,000 people, loaded by crea_demo through the program's guarded load run), against
// a bare Qt Widgets program
// that shows one window. Each program runs in a program folder laid out as the run command lays
// it out (scripts/prepara-cartella.sh). A probe preloaded into every process (sonda_avvio) writes
// the resident memory at the awaited window's first paint and ends the process there. After one
// start of each that is not measured (the first start of a day runs the maintenance), five rounds
// run them alternately, the order turned every round. Prints each start, the medians, the memory
// at the home window and, last, "ratio: X" (the program on the demo over the bare program).
// Two references show what no start of the program can go under on the machine: the bare program
// again, its window sized to its label's text (the fonts' set-up, which the bare program's fixed-size
// window never does before its first paint), and the derivation of the demo database's page key
// alone, which the program runs on threads of its own from the top of main.
// The display is offscreen unless QT_QPA_PLATFORM says otherwise. "--rapido": the large database
// at its reduced size and one round.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "ModoRapido.h"
#include "platform/ChiaveAnticipata.h"
#include "platform/Errore.h"
#include "platform/Impostazioni.h"

namespace {

int NumeroGiri = 5; // one in the quick mode
constexpr int SecondiMassimi = 300;

struct Programma
{
    const char* nome;
    QString eseguibile;
    QStringList argomenti;
    QString classeFinestra; // the window awaited; empty: the first painted
    std::vector<double> secondi;
    std::vector<long> memoriaKb;
};

[[noreturn]] void Fallisci(const QString& motivo)
{
    throw platform::Errore(0, motivo);
}

void Esegui(const QString& programma, const QStringList& argomenti)
{
    QProcess processo;
    processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo.setStandardOutputFile(QProcess::nullDevice());
    processo.start(programma, argomenti);
    if (!processo.waitForFinished(SecondiMassimi * 1000) || processo.exitStatus() != QProcess::NormalExit ||
        processo.exitCode() != 0) {
        Fallisci(QStringLiteral("non riuscito: ") + programma + QLatin1Char(' ') + argomenti.join(QLatin1Char(' ')));
    }
}

// A program folder as the run command lays it out, with the settings file and the database.
QString PreparaCartella(const QString& cartella, const QString& database)
{
    Esegui(QStringLiteral("bash"), {QStringLiteral(ORVALDA_SORGENTI "/scripts/prepara-cartella.sh"), cartella,
                                    QStringLiteral(ORVALDA_COMPILAZIONE)});
    const QString ini = QDir(cartella).filePath(QStringLiteral("TORVEXIN.ini"));
    const QString mdb = QDir(cartella).filePath(QStringLiteral("TORVEXIN.mdb"));
    if (!QFile::copy(QStringLiteral(ORVALDA_SORGENTI "/resources/TORVEXIN.ini"), ini) ||
        !QFile::copy(database, mdb)) {
        Fallisci(QStringLiteral("cartella non preparata: ") + cartella);
    }
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(mdb, QFile::ReadOwner | QFile::WriteOwner);
    return QDir(cartella).filePath(QStringLiteral("orvalda"));
}

// The large database: the large trial database of scripts/run-grande.sh, written by crea_demo
// (the template, the demo's reference tables, the generated files of the load benchmark through the
// guarded load run, the front page confirmed), at the reduced size in the quick mode.
QString CreaBaseDatiGrande(const QString& cartella, bool ridotti)
{
    QDir().mkpath(cartella);
    const QString percorso = QDir(cartella).filePath(QStringLiteral("grande.mdb"));
    QStringList argomenti{QStringLiteral("--dati-grandi")};
    if (ridotti) {
        argomenti << QStringLiteral("--ridotti");
    }
    argomenti << QStringLiteral(ORVALDA_SORGENTI "/resources/demo")
              << QStringLiteral(ORVALDA_SORGENTI "/resources/report") << percorso;
    Esegui(QStringLiteral(ORVALDA_CREA_DEMO), argomenti);
    return percorso;
}

// One start: the seconds from the process start to the awaited window's first paint, and the
// resident memory then.
void Avvia(Programma& programma, bool misurato)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    if (!ambiente.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    const QString precaricate = ambiente.value(QStringLiteral("LD_PRELOAD"));
    ambiente.insert(QStringLiteral("LD_PRELOAD"), precaricate.isEmpty()
                                                      ? QStringLiteral(ORVALDA_SONDA)
                                                      : QStringLiteral(ORVALDA_SONDA ":") + precaricate);
    ambiente.insert(QStringLiteral("ORVALDA_SONDA_FD"), QStringLiteral("1"));
    ambiente.insert(QStringLiteral("ORVALDA_SONDA_CLASSE"), programma.classeFinestra);
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    const auto inizio = std::chrono::steady_clock::now();
    processo.start(programma.eseguibile, programma.argomenti);
    QByteArray uscita;
    while (!uscita.contains('\n') && processo.waitForReadyRead(SecondiMassimi * 1000)) {
        uscita += processo.readAllStandardOutput();
    }
    const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    const int riga = uscita.indexOf("finestra ");
    if (riga < 0) {
        processo.kill();
        processo.waitForFinished();
        Fallisci(QStringLiteral("finestra non mostrata: ") + programma.eseguibile + QLatin1Char('\n') +
                 QString::fromLocal8Bit(uscita + processo.readAllStandardError()));
    }
    processo.waitForFinished();
    const long memoria = uscita.mid(riga + 9).trimmed().toLong();
    if (misurato) {
        programma.secondi.push_back(secondi);
        programma.memoriaKb.push_back(memoria);
        std::printf("  %-50s %.3f s, %.1f MB\n", programma.nome, secondi, memoria / 1024.0);
    }
}

template <typename T> T Mediana(std::vector<T> valori)
{
    std::sort(valori.begin(), valori.end());
    const std::size_t meta = valori.size() / 2;
    return valori.size() % 2 == 1 ? valori[meta] : (valori[meta - 1] + valori[meta]) / 2;
}

// The median time of deriving the demo database's page key from its settings' password, as the
// program does at its start (both blocks at once where the machine allows).
double SecondiChiavePagine(const QString& database)
{
    const QByteArray sale = platform::LeggiSalePagine(database);
    if (sale.size() != platform::LunghezzaSalePagine) {
        Fallisci(QStringLiteral("sale della base dati non letto: ") + database);
    }
    const QByteArray password(platform::Impostazioni::ChiaveBaseDati.predefinito);
    std::vector<double> secondi;
    for (int giro = 0; giro < NumeroGiri; ++giro) {
        const auto inizio = std::chrono::steady_clock::now();
        QByteArray chiave = platform::DerivaChiavePagine(password, sale);
        secondi.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count());
        chiave.fill('\0');
    }
    return Mediana(secondi);
}

} // namespace

int main(int argc, char* argv[])
{
    const bool rapido = banco::ModoRapido(argc, argv);
    if (rapido) {
        NumeroGiri = 1;
    }
    QCoreApplication applicazione(argc, argv);
    QTemporaryDir cartella;
    try {
        std::printf("preparing the program folders and the large database...\n");
        std::fflush(stdout);
        const QString grande = CreaBaseDatiGrande(cartella.filePath(QStringLiteral("generati")), rapido);
        const QString demo = QStringLiteral(ORVALDA_COMPILAZIONE "/TORVEXIN_demo.mdb");
        std::vector<Programma> programmi = {
            {"bare Qt Widgets program", QStringLiteral(ORVALDA_NUDO), {}, QString(), {}, {}},
            {"program on the demo database", PreparaCartella(cartella.filePath(QStringLiteral("demo")), demo), {},
             QStringLiteral("home::Main"), {}, {}},
            {"program on the large base-data database",
             PreparaCartella(cartella.filePath(QStringLiteral("grande")), grande), {}, QStringLiteral("home::Main"),
             {}, {}},
            {"bare program, its window sized to its text", QStringLiteral(ORVALDA_NUDO), {QStringLiteral("--testo")},
             QString(), {}, {}},
        };
        for (Programma& programma : programmi) {
            Avvia(programma, false);
        }
        for (int giro = 0; giro < NumeroGiri; ++giro) {
            std::printf("round %d:\n", giro + 1);
            for (std::size_t i = 0; i < programmi.size(); ++i) {
                Avvia(programmi[(i + static_cast<std::size_t>(giro)) % programmi.size()], true);
            }
        }
        std::printf("medians of %d starts, process start to the window painted:\n", NumeroGiri);
        for (const Programma& programma : programmi) {
            std::printf("  %-50s %.3f s, memory at the window %.1f MB\n", programma.nome, Mediana(programma.secondi),
                        Mediana(programma.memoriaKb) / 1024.0);
        }
        std::printf("what no start of the program goes under on this machine:\n");
        std::printf("  %-50s %.3f s (%.2f of the bare program)\n", "fonts set up (the bare program sized to its text)",
                    Mediana(programmi[3].secondi), Mediana(programmi[3].secondi) / Mediana(programmi[0].secondi));
        std::printf("  %-50s %.4f s, after the libraries' loading\n", "the demo database's page key alone",
                    SecondiChiavePagine(demo));
        std::printf("ratio: %.2f\n", Mediana(programmi[1].secondi) / Mediana(programmi[0].secondi));
    } catch (const platform::Errore& errore) {
        std::fprintf(stderr, "bench_avvio: %s\n", qPrintable(errore.Descrizione()));
        return 1;
    }
    return 0;
}
