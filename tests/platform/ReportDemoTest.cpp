#include <gtest/gtest.h>

#include <tuple>

#include <QDir>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include "GiustificativiLunghi.h"
#include "ReportSpediti.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/Report.h"
#include "support/ContestoDiProva.h"
#include "support/DemoDiProva.h"
#include "support/ReportDaStampare.h"
#include "support/TestoStampato.h"

namespace {

// Every report file the program ships, printed from the demo database with all its rows on a writer at each
// resolution a printer may have: no heading, code, amount, date or other word breaks over two lines. Then
// with the register made long (registroLungo: each type's list cut into consecutive tables, descriptions and
// references that wrap) and documents whose description and supplier hold a word too long for any column:
// those words alone break, and nothing lies beyond the page's edge. A case for each of the two data sets at
// each resolution.
class ReportDemo : public ::testing::TestWithParam<std::tuple<bool, int>>
{};

TEST_P(ReportDemo, OgniStampaTieneIntereLeSueParole)
{
    const auto [registroLungo, risoluzione] = GetParam();
    QTemporaryDir dati;
    supporto::ContestoDiProva c;
    ASSERT_TRUE(supporto::ApriDemo(c, dati));
    const QString contratto = QStringLiteral("CONTRATTO_DI_FORNITURA_N_0001234_DEL_01_03_2021_PROTOCOLLO");
    const QString fornitore = QStringLiteral("FORNITORE_FITTIZIO_SRL_UNIPERSONALE_SEDE_LEGALE_IN_ROMA");
    const QDir cartella(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report"));
    const QStringList nomi = cartella.entryList({QStringLiteral("*.rpt")});
    ASSERT_GE(nomi.size(), 19);
    const QString pdf = QDir(dati.path()).filePath(QStringLiteral("stampa.pdf"));
    if (registroLungo) {
        prova::AllungaGiustificativi(*c->DatabaseAperto);
        c->DatabaseAperto->Esegui(
            QStringLiteral("UPDATE Giustificativi SET Descrizione = Descrizione || ' ' || ?, "
                           "Riferimento = Riferimento || ' ' || ?"),
            {contratto, fornitore});
    }
    for (const QString& nome : nomi) {
        SCOPED_TRACE(nome.toStdString() + (registroLungo ? ", registro lungo" : ""));
        supporto::ReportDaStampare report(*c);
        prova::PreparaReportSpedito(report, cartella.filePath(nome));
        ASSERT_NO_THROW(report.Esegui());
        ASSERT_NE(report.documento, nullptr);
        {
            QPdfWriter scrittore(pdf);
            scrittore.setResolution(risoluzione);
            scrittore.setPageLayout(platform::Report::Impaginazione(report.orizzontale));
            platform::Report::DisegnaPagine(*report.documento, scrittore);
        }
        QTextDocument documento;
        documento.setHtml(report.UltimoHtml());
        const supporto::StampaLetta stampa = supporto::LeggiStampa(pdf);
        const QString stampato = stampa.Testo();
        ASSERT_FALSE(stampato.isEmpty());
        EXPECT_EQ(stampa.OltreIlBordo(), QList<int>{});
        QStringList spezzate = supporto::ParoleSpezzate(documento.toPlainText(), stampato);
        spezzate.removeAll(contratto);
        spezzate.removeAll(fornitore);
        EXPECT_TRUE(spezzate.isEmpty()) << spezzate.join(QLatin1Char(' ')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Risoluzioni, ReportDemo,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(96, 300, 600, 1200)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                             return std::string(std::get<0>(info.param) ? "RegistroLungo_" : "Demo_") +
                                    std::to_string(std::get<1>(info.param)) + "dpi";
                         });

// The project's list across at 300 dpi, every invoice numbered with an IBAN and the payment text holding the
// payee's IBAN and bank: the cut table prints at its smallest type, reached in several steps laid out at once,
// and its payment column keeps "IT01X0542811101000000123401 PRESSO" on one line only with all the room the page
// leaves it. Columns measured on the layout before those steps ended two pixels short of the page, and the
// payment text took four lines a row instead of three: 11 pages instead of 9. Every number prints whole.
TEST(ReportDemoPagine, LaListaDelProgettoConIbanEBancaNelPagamentoNonSiAllunga)
{
    QTemporaryDir dati;
    supporto::ContestoDiProva c;
    ASSERT_TRUE(supporto::ApriDemo(c, dati));
    prova::ScriveIbanEBancaNelPagamento(*c->DatabaseAperto);
    supporto::ReportDaStampare report(*c);
    report.nomeFileReport = QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report/RPT_GIUSTIFICATIVI.rpt");
    report.Esegui();
    ASSERT_NE(report.documento, nullptr);
    ASSERT_TRUE(report.orizzontale);
    const QString pdf = QDir(dati.path()).filePath(QStringLiteral("lista.pdf"));
    {
        QPdfWriter scrittore(pdf);
        scrittore.setResolution(300);
        scrittore.setPageLayout(platform::Report::Impaginazione(report.orizzontale));
        platform::Report::DisegnaPagine(*report.documento, scrittore);
    }
    QTextDocument documento;
    documento.setHtml(report.UltimoHtml());
    const supporto::StampaLetta stampa = supporto::LeggiStampa(pdf);
    EXPECT_EQ(stampa.pagine.size(), 9);
    EXPECT_EQ(supporto::NumeriSpezzati(documento.toPlainText(), stampa.Testo()).toStdString(), "");
}

} // namespace
