#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "StampaInPdf.h"
#include "frame/SelezioneCorrente.h"
#include "platform/Database.h"
#include "support/ContestoDiProva.h"
#include "support/DemoDiProva.h"
#include "support/FinestreDiProva.h"

namespace {

// The demo database the build writes: "Stampa Mod. R/1" of the final-report hub opens the print
// dialog, whose draft of every section runs the R/1 print window's pages into PDF files.
TEST(StTrasmDemo, BozzaDelModelloR1InPdf)
{
    QTemporaryDir dati;
    supporto::ContestoDiProva c;
    ASSERT_TRUE(supporto::ApriDemo(c, dati));
    c->CartellaDati = dati.path();
    ASSERT_FALSE(c->NumPratica.isEmpty());
    prova::CopiaReport(c.cartella);

    transmission::StTrasm dialogo(*c);
    prova::ReportInPdf report(*c, dati.path());
    std::optional<finalreport::EsitoStampaR1> esito;
    prova::StampaInPdf(*c, dialogo, report, esito);
    dialogo.show();
    supporto::Clicca(dialogo, "cmdStBozza");
    supporto::Clicca(dialogo, "cmdProsegui");

    ASSERT_TRUE(esito.has_value());
    EXPECT_EQ(*esito, finalreport::EsitoStampaR1::Completa);
    EXPECT_EQ(c->TipoStampa, QStringLiteral("Bozza"));
    prova::VerificaPagine(report.file);
    for (const auto& mostrato : c.messaggi.Mostrati()) {
        EXPECT_EQ(mostrato.testo, QStringLiteral("Stampa completata.")) << mostrato.testo.toStdString();
    }
    EXPECT_FALSE(c->DatabaseAperto
                     ->ValoreScalare(QStringLiteral("SELECT RendicontoTrasmesso FROM Corsi WHERE "
                                                    "NumPratica = ? AND RendicontoTrasmesso <> 0"),
                                     {c->NumPratica})
                     .isValid());
}

} // namespace
