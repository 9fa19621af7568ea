#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "StampaInPdf.h"
#include "frame/SelezioneCorrente.h"
#include "platform/Database.h"
#include "section1/ui/ModelloSezione1.h"
#include "section1/ui/Sez1_Consuntivo.h"
#include "support/ContestoDiProva.h"
#include "support/DemoDiProva.h"
#include "support/FinestreDiProva.h"
#include "support/TestoStampato.h"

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

// The demo's activity has two approved lines in macro cost item 21: the draft of section 1 prints
// their sum as the item's approved amount, and the approved total that section 1's "Istruttoria"
// shows.
TEST(StTrasmDemo, Sezione1StampaLApprovatoDellIstruttoria)
{
    QTemporaryDir dati;
    supporto::ContestoDiProva c;
    ASSERT_TRUE(supporto::ApriDemo(c, dati));
    c->CartellaDati = dati.path();
    prova::CopiaReport(c.cartella);
    ASSERT_EQ(
        c->DatabaseAperto
            ->ValoreScalare(QStringLiteral("SELECT count(*) FROM Corsi_Spese_Approvate WHERE IdAttivita = ? "
                                           "AND Cod_MacroVoce = 21"),
                            {static_cast<qlonglong>(c->IdAttivita)})
            .toInt(),
        2);

    // What section 1 shows: the approved amount of item 21 and the approved total.
    QString istruttoria21;
    QString totaleIstruttoria;
    {
        section1::Sez1_Consuntivo sezione1(*c, section1::Modalita::Consuntivo, {});
        sezione1.show();
        for (int riga = 0; riga < sezione1.modelloIstruttoria->rowCount(); ++riga) {
            if (sezione1.modelloIstruttoria->Cella(riga, 1).trimmed() == QLatin1String("21")) {
                istruttoria21 = sezione1.modelloIstruttoria->Cella(riga, 3).trimmed();
            }
        }
        totaleIstruttoria = sezione1.txtTotIstrutt18->text();
    }
    EXPECT_EQ(istruttoria21, QStringLiteral("7.000,50"));
    EXPECT_EQ(totaleIstruttoria, QStringLiteral("9.750,50"));

    transmission::StTrasm dialogo(*c);
    prova::ReportInPdf report(*c, dati.path());
    std::optional<finalreport::EsitoStampaR1> esito;
    prova::StampaInPdf(*c, dialogo, report, esito);
    dialogo.show();
    supporto::Clicca(dialogo, "cmdStBozza");
    supporto::Clicca(dialogo, "OptSez2");
    supporto::Clicca(dialogo, "cmdProsegui");
    ASSERT_EQ(esito, finalreport::EsitoStampaR1::Completa);
    ASSERT_EQ(report.file.size(), 1);
    const QString stampato = supporto::TestoPdf(report.file[0]).simplified();
    EXPECT_TRUE(stampato.contains(QStringLiteral("21 REALIZZAZIONE (FITTIZIA) ") + istruttoria21))
        << stampato.toStdString();
    EXPECT_TRUE(stampato.contains(QStringLiteral("Totale ") + totaleIstruttoria)) << stampato.toStdString();
}

} // namespace
