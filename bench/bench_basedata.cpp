// The base-data load on a large operator: about 300 activities, 20,000 people, 60,000
// enrolments, 100,000 approved-cost rows and 100,000 statistics rows, written as base-data files
// in a temporary folder. The files are loaded once through the real loaders in the load run's
// order inside one transaction; then, five times and alternately, through the whole guarded run
// (copy, loaders, archive) and through one raw prepared statement per table in one transaction.
// Each load writes a fresh encrypted database. Prints the times, the peak memory and, last,
// "ratio: X" (the median whole run over the median raw inserts). "--rapido": the same operator at
// a small size (6 activities, 400 people) and one round.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "ContestoSenzaFinestre.h"
#include "DatiGrandi.h"
#include "ModoRapido.h"
#include "basedata/InstallaAggiorna.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "schema/Modello.h"

namespace {

const QString Chiave = QStringLiteral("chiave-del-banco-di-prova");
int NumeroGiri = 5; // one in the quick mode

using strumenti::FileGenerato;

std::unique_ptr<platform::Database> NuovoDatabase(const QString& percorso)
{
    auto db = std::make_unique<platform::Database>();
    db->Crea(percorso, Chiave);
    schema::CostruisciSchema(*db);
    return db;
}

double Secondi(std::chrono::steady_clock::time_point da)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - da).count();
}

double Mediana(std::vector<double> tempi)
{
    std::sort(tempi.begin(), tempi.end());
    const std::size_t meta = tempi.size() / 2;
    return tempi.size() % 2 == 1 ? tempi[meta] : (tempi[meta - 1] + tempi[meta]) / 2.0;
}

// The generated files into a new folder.
void CopiaFile(const QString& origine, const QString& destinazione)
{
    QDir().mkpath(destinazione);
    const QDir cartellaOrigine(origine);
    for (const QString& nome : cartellaOrigine.entryList(QDir::Files)) {
        if (!QFile::copy(cartellaOrigine.filePath(nome), QDir(destinazione).filePath(nome))) {
            throw platform::Errore(75, QStringLiteral("Impossibile copiare ") + nome);
        }
    }
}

long PiccoMemoriaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// The loaders in the run's order, in one transaction.
double CaricaConICaricatori(const QString& cartella, const QString& percorso)
{
    strumenti::ContestoSenzaFinestre contesto;
    platform::Contesto& ctx = contesto.ctx();
    ctx.DatabaseAperto = NuovoDatabase(percorso);
    basedata::AvanzamentoCaricamento avanzamento;
    basedata::CorsaCaricamento corsa{ctx, avanzamento};
    const auto passi = basedata::PassiCaricamento(basedata::CaricatoriBaseDati());
    const auto inizio = std::chrono::steady_clock::now();
    platform::Transazione transazione(*ctx.DatabaseAperto);
    for (const basedata::PassoCaricamento& passo : passi) {
        if (passo.caricatore) {
            if (!passo.caricatore(corsa, basedata::TrovaFile(cartella, passo.file), passo.tabella)) {
                throw platform::Errore(0, corsa.ErroreCaricamento);
            }
        } else if (passo.senzaFile) {
            passo.senzaFile(corsa);
        }
    }
    transazione.Conferma();
    return Secondi(inizio);
}

// The whole guarded run: copy of the database, loaders, archive of the files.
double CaricaConLaCorsa(const QString& cartella, const QString& percorso)
{
    strumenti::ContestoSenzaFinestre contesto;
    platform::Contesto& ctx = contesto.ctx();
    ctx.DatabaseAperto = NuovoDatabase(percorso);
    ctx.PercorsoDatabase = percorso;
    ctx.CartellaDati = cartella;
    basedata::AvanzamentoCaricamento avanzamento;
    basedata::CorsaCaricamento corsa{ctx, avanzamento};
    const auto inizio = std::chrono::steady_clock::now();
    if (!basedata::InstallaAggiorna(corsa, basedata::PassiCaricamento(basedata::CaricatoriBaseDati()))) {
        throw platform::Errore(0, corsa.ErroreCaricamento);
    }
    return Secondi(inizio);
}

// The same rows through one raw prepared statement per table, in one transaction. The typed
// values of each table are made before its inserts, outside the time measured.
double InserisciGrezzo(const std::vector<FileGenerato>& files, const QString& percorso, long& righe)
{
    auto db = NuovoDatabase(percorso);
    double tempo = 0;
    platform::Transazione transazione(*db);
    QStringList campi;
    righe = 0;
    for (const FileGenerato& file : files) {
        if (file.colonne.isEmpty()) {
            continue;
        }
        std::vector<QVariantList> valori(file.righe);
        for (int i = 0; i < file.righe; ++i) {
            campi.clear();
            file.genera(i, campi, valori[i]);
        }
        QStringList segnaposto;
        for (int i = 0; i < file.colonne.size(); ++i) {
            segnaposto << QStringLiteral("?");
        }
        const auto inizio = std::chrono::steady_clock::now();
        platform::Istruzione inserisci(*db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(file.tabella, file.colonne.join(QStringLiteral(", ")),
                                                     segnaposto.join(QStringLiteral(", "))));
        for (const QVariantList& riga : valori) {
            inserisci.LegaTutti(riga);
            inserisci.Esegui();
            ++righe;
        }
        tempo += Secondi(inizio);
    }
    const auto inizio = std::chrono::steady_clock::now();
    transazione.Conferma();
    return tempo + Secondi(inizio);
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
        const std::vector<FileGenerato> files = strumenti::FileDatiGrandi(
            rapido ? strumenti::DatiGrandiRidotti : strumenti::DimensioniDatiGrandi{});
        const QString sorgente = cartella.filePath(QStringLiteral("sorgente"));
        QDir().mkpath(sorgente);
        long righeFile = 0;
        for (const FileGenerato& file : files) {
            strumenti::ScriviFile(sorgente, file);
            righeFile += file.righe;
        }
        const long memoriaIniziale = PiccoMemoriaKb();
        std::printf("files: %zu, lines: %ld\n", files.size(), righeFile);

        const double caricatori =
            CaricaConICaricatori(sorgente, cartella.filePath(QStringLiteral("caricatori.db")));
        QFile::remove(cartella.filePath(QStringLiteral("caricatori.db")));
        const long memoriaCaricatori = PiccoMemoriaKb();
        std::printf("loaders (one transaction): %.3f s\n", caricatori);
        std::printf("peak memory: %ld kB before the load, %ld kB after the loaders\n", memoriaIniziale,
                    memoriaCaricatori);

        // The whole run and the raw inserts alternate, the order swapped every round; the ratio
        // is taken from the medians, so that one slow moment of the machine does not move it.
        std::vector<double> tempiCorsa;
        std::vector<double> tempiGrezzo;
        long righe = 0;
        for (int giro = 0; giro < NumeroGiri; ++giro) {
            // The run moves the files it loaded to its archive: each round loads a fresh copy.
            const QString dati = cartella.filePath(QStringLiteral("dati-%1").arg(giro));
            CopiaFile(sorgente, dati);
            const QString fileCorsa = cartella.filePath(QStringLiteral("corsa-%1.db").arg(giro));
            const QString fileGrezzo = cartella.filePath(QStringLiteral("grezzo-%1.db").arg(giro));
            double corsa = 0;
            double grezzo = 0;
            if (giro % 2 == 0) {
                corsa = CaricaConLaCorsa(dati, fileCorsa);
                grezzo = InserisciGrezzo(files, fileGrezzo, righe);
            } else {
                grezzo = InserisciGrezzo(files, fileGrezzo, righe);
                corsa = CaricaConLaCorsa(dati, fileCorsa);
            }
            QFile::remove(fileCorsa);
            QFile::remove(fileGrezzo);
            QDir(dati).removeRecursively();
            std::printf("round %d: whole run %.3f s, raw inserts %.3f s\n", giro + 1, corsa, grezzo);
            tempiCorsa.push_back(corsa);
            tempiGrezzo.push_back(grezzo);
        }
        const double corsa = Mediana(tempiCorsa);
        const double grezzo = Mediana(tempiGrezzo);
        std::printf("whole run (copy, loaders, archive; median of %d): %.3f s\n", NumeroGiri, corsa);
        std::printf("raw inserts (%ld rows; median of %d): %.3f s\n", righe, NumeroGiri, grezzo);
        std::printf("peak memory at the end: %ld kB\n", PiccoMemoriaKb());
        // The target is set on the whole guarded run, the way a user loads the files.
        std::printf("ratio: %.2f\n", corsa / grezzo);
    } catch (const platform::Errore& errore) {
        std::fprintf(stderr, "bench_basedata: %ld - %s\n", errore.Numero(), qPrintable(errore.Descrizione()));
        return 1;
    }
    return 0;
}
