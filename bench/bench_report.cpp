// The report runner at scale: the program's grouped list of expense documents, with its totals,
// printed to PDF through platform::Report from 1,000 and from 10,000 documents of four types. Only
// the run of the report (query, template, layout, pages, file) is timed; the two sizes alternate
// three times. Prints the medians and, last, "ratio: X": the time per row at 10,000 over the time
// per row at 1,000, which stays near 1 only when the layout grows with the rows. "--rapido": 50 and
// 500 documents, one round.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "ContestoSenzaFinestre.h"
#include "ModoRapido.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/Report.h"
#include "schema/Modello.h"

namespace {

const QString Chiave = QStringLiteral("chiave-del-banco-di-prova");
// The quick mode makes them smaller.
int NumeroGiri = 3;
int RigheMinori = 1000;
int RigheMaggiori = 10000;

double Mediana(std::vector<double> tempi)
{
    std::sort(tempi.begin(), tempi.end());
    const std::size_t meta = tempi.size() / 2;
    return tempi.size() % 2 == 1 ? tempi[meta] : (tempi[meta - 1] + tempi[meta]) / 2.0;
}

// A fresh database with the template's rows and the given number of documents, spread over the
// four document types.
std::unique_ptr<platform::Database> DatabaseConDocumenti(const QString& percorso, int documenti)
{
    auto db = std::make_unique<platform::Database>();
    db->Crea(percorso, Chiave);
    schema::CostruisciSchema(*db);
    schema::ScriviRigheModello(*db);
    platform::Transazione transazione(*db);
    platform::Istruzione inserisci(
        *db,
        QStringLiteral("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
                       "NumFattura, Data, Descrizione, ImportoTotaleEuro, ImportoRimanenteEuro) "
                       "VALUES ('Z', 9001, ?, ?, ?, ?, ?, ?, 0)"));
    const QDate inizio(2025, 1, 1);
    for (int i = 0; i < documenti; ++i) {
        inserisci.Lega(1, QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')))
            .Lega(2, 1 + i % 4)
            .Lega(3, QStringLiteral("FT/%1").arg(i + 1))
            .Lega(4, inizio.addDays(i % 365))
            .Lega(5, QStringLiteral("Fornitura di materiale didattico, lotto %1").arg(i % 97))
            .Lega(6, 10.0 + (i % 1000) + 0.35)
            .Esegui();
    }
    transazione.Conferma();
    return db;
}

double TempoReport(const QString& cartella, int documenti)
{
    strumenti::ContestoSenzaFinestre contesto(cartella);
    platform::Contesto& ctx = contesto.ctx();
    const QString percorso = cartella + QStringLiteral("/documenti-%1.db").arg(documenti);
    ctx.DatabaseAperto = DatabaseConDocumenti(percorso, documenti);
    platform::Report report(ctx);
    report.destinazione = platform::Report::Destinazione::FilePdf;
    report.nomeFileReport = QStringLiteral(ORVALDA_CARTELLA_REPORT "/ElencoGiustificativi.rpt");
    report.filePdf = cartella + QStringLiteral("/documenti-%1.pdf").arg(documenti);
    report.selezione = {{QStringLiteral("GrupOpe"), QStringLiteral("Z")},
                        {QStringLiteral("Operatore"), 9001}};
    report.ImpostaParametro(0, QStringLiteral("OPERATORE;ENTE DEL BANCO DI PROVA"));
    report.ImpostaParametro(1, QStringLiteral("PERIODO;2025"));

    const auto inizio = std::chrono::steady_clock::now();
    report.Esegui();
    const double tempo = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();

    const qint64 dimensione = QFile(report.filePdf).size();
    ctx.DatabaseAperto.reset();
    QFile::remove(percorso);
    QFile::remove(report.filePdf);
    if (dimensione <= 0) {
        throw platform::Errore(0, QStringLiteral("PDF non scritto"));
    }
    std::printf("%d rows: %.3f s (%.3f ms per row, PDF of %lld kB)\n", documenti, tempo,
                tempo * 1000.0 / documenti, static_cast<long long>(dimensione / 1024));
    return tempo;
}

} // namespace

int main(int argc, char* argv[])
{
    if (banco::ModoRapido(argc, argv)) {
        NumeroGiri = 1;
        RigheMinori = 50;
        RigheMaggiori = 500;
    }
    // The layout needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication applicazione(argc, argv);
    QTemporaryDir cartella;
    if (!cartella.isValid()) {
        std::fprintf(stderr, "temporary folder not created\n");
        return 1;
    }
    try {
        // A first run loads the fonts and warms the caches; it is not counted.
        TempoReport(cartella.path(), RigheMinori);
        // The two sizes alternate and the medians are compared, so that one slow moment of the
        // machine does not move the ratio.
        std::vector<double> tempiMille;
        std::vector<double> tempiDiecimila;
        for (int giro = 0; giro < NumeroGiri; ++giro) {
            tempiMille.push_back(TempoReport(cartella.path(), RigheMinori));
            tempiDiecimila.push_back(TempoReport(cartella.path(), RigheMaggiori));
        }
        const double mille = Mediana(tempiMille);
        const double diecimila = Mediana(tempiDiecimila);
        std::printf("%d rows (median of %d): %.3f s\n", RigheMinori, NumeroGiri, mille);
        std::printf("%d rows (median of %d): %.3f s\n", RigheMaggiori, NumeroGiri, diecimila);
        std::printf("ratio: %.2f\n", (diecimila / RigheMaggiori) / (mille / RigheMinori));
    } catch (const platform::Errore& errore) {
        std::fprintf(stderr, "bench_report: %ld - %s\n", errore.Numero(), qPrintable(errore.Descrizione()));
        return 1;
    }
    return 0;
}
