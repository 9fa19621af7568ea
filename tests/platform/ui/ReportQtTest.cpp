#include "platform/ui/ReportQt.h"

#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

#include "../GiustificativiLunghi.h"
#include "support/ContestoDiProva.h"
#include "support/ControlloImpaginazione.h"
#include "support/DatabaseDiProva.h"
#include "support/DemoDiProva.h"
#include "support/FileDiProva.h"
#include "support/TestoStampato.h"

namespace {

TEST(ReportQt, LAnteprimaApreUnaFinestraDiAnteprimaDiStampaPerOgniStampa)
{
    supporto::ContestoDiProva c;
    supporto::DatabaseDiProva db;
    db->EseguiScript("CREATE TABLE Righe (Numero INTEGER);");
    for (int numero = 0; numero < 150; ++numero) {
        db->Esegui("INSERT INTO Righe VALUES (?)", {numero});
    }
    c->DatabaseAperto = db.Cedi();
    supporto::ScriviByte(c.cartella.File("Righe.rpt"),
                         "-- query: Righe\n<html><head><title>Righe</title></head><body>"
                         "{{#righe}}<p>Riga {{Numero}}</p>{{/righe}}</body></html>");
    QWidget finestra;
    platform::ReportQt report(*c, &finestra);
    report.nomeFileReport = c.cartella.File("Righe.rpt");
    report.Esegui();
    report.Esegui();

    const auto anteprime = finestra.findChildren<QPrintPreviewDialog*>();
    ASSERT_EQ(anteprime.size(), 2);
    QPrintPreviewDialog* anteprima = anteprime.first();
    EXPECT_TRUE(anteprima->isVisible());
    EXPECT_FALSE(anteprima->isModal());
    EXPECT_EQ(anteprima->windowTitle(), "Righe");
    auto* pagine = anteprima->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pagine, nullptr);
    pagine->updatePreview();
    EXPECT_GE(pagine->pageCount(), 2);
    anteprima->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(finestra.findChildren<QPrintPreviewDialog*>().size(), 1);
}

} // namespace

namespace {

// The preview window (Qt's own, with the Italian texts of its tool bar) keeps its controls whole
// and apart, at the normal and at a large font.
TEST(ReportQt, Impaginazione)
{
    supporto::ContestoDiProva c;
    supporto::DatabaseDiProva db;
    db->EseguiScript("CREATE TABLE Righe (Numero INTEGER); INSERT INTO Righe VALUES (1);");
    c->DatabaseAperto = db.Cedi();
    supporto::ScriviByte(c.cartella.File("Righe.rpt"),
                         "-- query: Righe\n<html><head><title>Righe</title></head><body>"
                         "{{#righe}}<p>Riga {{Numero}}</p>{{/righe}}</body></html>");
    for (const bool grandi : {false, true}) {
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        QWidget finestra;
        platform::ReportQt report(*c, &finestra);
        report.nomeFileReport = c.cartella.File("Righe.rpt");
        report.Esegui();
        auto* anteprima = finestra.findChild<QPrintPreviewDialog*>();
        ASSERT_NE(anteprima, nullptr);
        support::VerificaImpaginazione(*anteprima, QStringLiteral("anteprima"));
    }
}

} // namespace

namespace {

// The register of documents (the list printed from the home window with no dates) printed from its
// preview as the user prints it: its print button writes the pages with the preview's own printer
// (96 dpi) into a PDF file, as "Stampa su file (PDF)" does; then the same preview prints at a
// printer's 1200 dpi. The register is long (each type's list printed as consecutive tables) and its
// descriptions and references wrap: every date, amount, code and word prints whole, both times.
TEST(ReportQt, LaStampaDallAnteprimaTieneIntereDateEImporti)
{
    QTemporaryDir dati;
    supporto::ContestoDiProva c;
    ASSERT_TRUE(supporto::ApriDemo(c, dati));
    prova::AllungaGiustificativi(*c->DatabaseAperto);
    QWidget finestra;
    platform::ReportQt report(*c, &finestra);
    report.nomeFileReport =
        QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report/RPT_ANAGRAFICA_GIUSTIFICATIVI.rpt");
    report.Esegui();
    auto* anteprima = finestra.findChild<QPrintPreviewDialog*>();
    ASSERT_NE(anteprima, nullptr);
    auto* pagine = anteprima->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pagine, nullptr);
    QPrinter* stampante = anteprima->printer();
    ASSERT_EQ(stampante->resolution(), 96);
    QTextDocument documento;
    documento.setHtml(report.UltimoHtml());
    for (const int risoluzione : {96, 1200}) {
        SCOPED_TRACE(risoluzione);
        const QString pdf = QDir(dati.path()).filePath(QStringLiteral("registro-%1.pdf").arg(risoluzione));
        stampante->setOutputFormat(QPrinter::PdfFormat);
        stampante->setOutputFileName(pdf);
        stampante->setResolution(risoluzione);
        pagine->print();
        const QString stampato = supporto::TestoPdf(pdf);
        ASSERT_TRUE(stampato.contains(QStringLiteral("900001 FT-A-1 03/10/2019")))
            << stampato.left(2000).toStdString();
        EXPECT_EQ(supporto::PagineOltreIlBordo(pdf), QList<int>{});
        EXPECT_EQ(
            supporto::ParoleSpezzate(documento.toPlainText(), stampato).join(QLatin1Char(' ')).toStdString(),
            "");
    }
    anteprima->close();
}

} // namespace
