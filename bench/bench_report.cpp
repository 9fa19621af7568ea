// The report runner at scale: the program's grouped list of expense documents, with its totals,
// from 1,000 and from 10,000 documents of four types, printed two ways: to PDF through
// platform::Report at 1200 dpi, and as the preview prints it, its pages drawn on the preview's
// printer at 96 dpi. Each time runs from the query to the file written. The sizes and the ways
// alternate three times. Prints the medians, the time per row at 10,000 over the time per row at
// 1,000 for each way (near 1 only when the layout grows with the rows), and what the refit of the
// cut tables' columns on the device costs: the 10,000-row pages drawn at 96 and at 1200 dpi against
// the same pages with the chunks left as the sample made them. Last, "ratio: X", the larger of the
// two per-row ratios. "--rapido": 50 and 500 documents, one round.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "ContestoSenzaFinestre.h"
#include "Misure.h"
#include "ModoRapido.h"
#include "platform/ColonneTagliate.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/Report.h"
#include "schema/Modello.h"
#include "support/ReportDaStampare.h"

namespace {

const QString Chiave = QStringLiteral("chiave-del-banco-di-prova");
// The quick mode makes them smaller.
int NumeroGiri = 3;
int RigheMinori = 1000;
int RigheMaggiori = 10000;
// What the refit may cost over the pages drawn without it.
constexpr double MassimoAdattamento = 1.10;
// What the time per row may grow by from the smaller list to the larger.
constexpr double MassimoPerRiga = 1.15;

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

// A database of one size, open in a context of its own while the benchmark runs, and the ways its
// list is printed.
class Elenco
{
public:
    Elenco(const QString& cartella, int documenti)
        : m_contesto(cartella), m_documenti(documenti), m_cartella(cartella)
    {
        m_contesto.ctx().DatabaseAperto =
            DatabaseConDocumenti(cartella + QStringLiteral("/documenti-%1.db").arg(documenti), documenti);
    }

    // The list written to PDF by the runner, at 1200 dpi.
    double TempoPdf()
    {
        platform::Report report(m_contesto.ctx());
        Prepara(report);
        report.destinazione = platform::Report::Destinazione::FilePdf;
        report.filePdf = File(QStringLiteral("pdf"));
        const auto inizio = std::chrono::steady_clock::now();
        report.Esegui();
        const double tempo = banco::Secondi(inizio);
        Verifica(report.filePdf);
        return tempo;
    }

    // The list run for its preview and printed as the preview's print button prints it, on the
    // preview's printer at its 96 dpi.
    double TempoAnteprima()
    {
        const auto inizio = std::chrono::steady_clock::now();
        bool orizzontale = false;
        const std::unique_ptr<QTextDocument> documento = Documento(orizzontale);
        Stampa(*documento, orizzontale, QPrinter::ScreenResolution, 96);
        return banco::Secondi(inizio);
    }

    // The document the preview shows, for its pages to be drawn.
    std::unique_ptr<QTextDocument> Documento(bool& orizzontale)
    {
        supporto::ReportDaStampare report(m_contesto.ctx());
        Prepara(report);
        report.Esegui();
        orizzontale = report.orizzontale;
        return std::move(report.documento);
    }

    // The pages of the document drawn on a printer of that resolution, as the preview prints them.
    double Stampa(const QTextDocument& documento, bool orizzontale, QPrinter::PrinterMode modo,
                  int risoluzione)
    {
        QPrinter stampante(modo);
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(File(QStringLiteral("stampa")));
        stampante.setResolution(risoluzione);
        stampante.setPageLayout(platform::Report::Impaginazione(orizzontale));
        const auto inizio = std::chrono::steady_clock::now();
        platform::Report::DisegnaPagine(documento, stampante);
        const double tempo = banco::Secondi(inizio);
        Verifica(stampante.outputFileName());
        return tempo;
    }

private:
    static void Prepara(platform::Report& report)
    {
        report.nomeFileReport = QStringLiteral(ORVALDA_CARTELLA_REPORT "/ElencoGiustificativi.rpt");
        report.selezione = {{QStringLiteral("GrupOpe"), QStringLiteral("Z")},
                            {QStringLiteral("Operatore"), 9001}};
        report.ImpostaParametro(0, QStringLiteral("OPERATORE;ENTE DEL BANCO DI PROVA"));
        report.ImpostaParametro(1, QStringLiteral("PERIODO;2025"));
    }

    QString File(const QString& nome) const
    {
        return m_cartella + QStringLiteral("/%1-%2.pdf").arg(nome).arg(m_documenti);
    }

    static void Verifica(const QString& pdf)
    {
        const qint64 dimensione = QFile(pdf).size();
        QFile::remove(pdf);
        if (dimensione <= 0) {
            throw platform::Errore(0, QStringLiteral("PDF non scritto: %1").arg(pdf));
        }
    }

    strumenti::ContestoSenzaFinestre m_contesto;
    int m_documenti;
    QString m_cartella;
};

// A copy of the document whose cut tables are not known as such: their chunks keep the
// columns the sample gave them, and no device fits them again.
std::unique_ptr<QTextDocument> SenzaAdattamento(const QTextDocument& documento)
{
    std::unique_ptr<QTextDocument> copia(documento.clone());
    std::vector<QTextFrame*> cornici{copia->rootFrame()};
    while (!cornici.empty()) {
        QTextFrame* cornice = cornici.back();
        cornici.pop_back();
        for (QTextFrame* figlia : cornice->childFrames()) {
            cornici.push_back(figlia);
            if (auto* tabella = qobject_cast<QTextTable*>(figlia)) {
                QTextTableFormat formato = tabella->format();
                formato.clearProperty(platform::TabellaDiOrigine);
                tabella->setFormat(formato);
            }
        }
    }
    return copia;
}

const char* Esito(bool rapido, double valore, double massimo)
{
    if (rapido) {
        return "not judged";
    }
    return valore <= massimo ? "met" : "NOT MET";
}

} // namespace

int main(int argc, char* argv[])
{
    const bool rapido = banco::ModoRapido(argc, argv);
    if (rapido) {
        NumeroGiri = 1;
        RigheMinori = 50;
        RigheMaggiori = 500;
    }
    // The layout needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The preview's printer belongs to the windows' library.
    QApplication applicazione(argc, argv);
    QTemporaryDir cartella;
    if (!cartella.isValid()) {
        std::fprintf(stderr, "temporary folder not created\n");
        return 1;
    }
    try {
        Elenco minore(cartella.path(), RigheMinori);
        Elenco maggiore(cartella.path(), RigheMaggiori);
        // A first run loads the fonts and warms the caches; it is not counted.
        minore.TempoPdf();
        minore.TempoAnteprima();
        bool orizzontale = false;
        const std::unique_ptr<QTextDocument> documento = maggiore.Documento(orizzontale);
        const std::unique_ptr<QTextDocument> senza = SenzaAdattamento(*documento);

        std::vector<double> pdfMinore, pdfMaggiore, anteprimaMinore, anteprimaMaggiore;
        std::vector<double> con96, senza96, con1200, senza1200;
        for (int giro = 0; giro < NumeroGiri; ++giro) {
            pdfMinore.push_back(minore.TempoPdf());
            pdfMaggiore.push_back(maggiore.TempoPdf());
            anteprimaMinore.push_back(minore.TempoAnteprima());
            anteprimaMaggiore.push_back(maggiore.TempoAnteprima());
            // The two sides of the refit in turn, each first in every other round.
            const bool primaCon = giro % 2 == 0;
            for (const bool con : {primaCon, !primaCon}) {
                const QTextDocument& pagine = con ? *documento : *senza;
                (con ? con96 : senza96)
                    .push_back(maggiore.Stampa(pagine, orizzontale, QPrinter::ScreenResolution, 96));
                (con ? con1200 : senza1200)
                    .push_back(maggiore.Stampa(pagine, orizzontale, QPrinter::HighResolution, 1200));
            }
            std::printf("round %d: PDF %.3f / %.3f s, preview %.3f / %.3f s; 96 dpi %.3f / %.3f s, "
                        "1200 dpi %.3f / %.3f s with / without the refit\n",
                        giro + 1, pdfMinore.back(), pdfMaggiore.back(), anteprimaMinore.back(),
                        anteprimaMaggiore.back(), con96.back(), senza96.back(), con1200.back(),
                        senza1200.back());
        }
        const auto PerRiga = [&](const std::vector<double>& minori, const std::vector<double>& maggiori) {
            return (banco::Mediana(maggiori) / RigheMaggiori) / (banco::Mediana(minori) / RigheMinori);
        };
        const double rapportoPdf = PerRiga(pdfMinore, pdfMaggiore);
        const double rapportoAnteprima = PerRiga(anteprimaMinore, anteprimaMaggiore);
        std::printf("PDF at 1200 dpi (medians of %d): %d rows %.3f s, %d rows %.3f s; per row %.2f "
                    "(target at most %.2f: %s)\n",
                    NumeroGiri, RigheMinori, banco::Mediana(pdfMinore), RigheMaggiori,
                    banco::Mediana(pdfMaggiore), rapportoPdf, MassimoPerRiga,
                    Esito(rapido, rapportoPdf, MassimoPerRiga));
        std::printf("preview printed at 96 dpi (medians of %d): %d rows %.3f s, %d rows %.3f s; per row %.2f "
                    "(target at most %.2f: %s)\n",
                    NumeroGiri, RigheMinori, banco::Mediana(anteprimaMinore), RigheMaggiori,
                    banco::Mediana(anteprimaMaggiore), rapportoAnteprima, MassimoPerRiga,
                    Esito(rapido, rapportoAnteprima, MassimoPerRiga));
        for (const auto& [risoluzione, con, senzaAdattamento] :
             {std::tuple{96, &con96, &senza96}, std::tuple{1200, &con1200, &senza1200}}) {
            const double rapporto = banco::Mediana(*con) / banco::Mediana(*senzaAdattamento);
            std::printf("%d rows drawn at %d dpi: %.3f s with the refit, %.3f s without; %.2f "
                        "(target at most %.2f: %s)\n",
                        RigheMaggiori, risoluzione, banco::Mediana(*con), banco::Mediana(*senzaAdattamento),
                        rapporto, MassimoAdattamento, Esito(rapido, rapporto, MassimoAdattamento));
        }
        std::printf("ratio: %.2f\n", std::max(rapportoPdf, rapportoAnteprima));
    } catch (const platform::Errore& errore) {
        std::fprintf(stderr, "bench_report: %ld - %s\n", errore.Numero(), qPrintable(errore.Descrizione()));
        return 1;
    }
    return 0;
}
