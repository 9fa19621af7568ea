#include "platform/ui/ReportQt.h"

#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

#include "support/ContestoDiProva.h"
#include "support/ControlloImpaginazione.h"
#include "support/DatabaseDiProva.h"
#include "support/FileDiProva.h"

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
