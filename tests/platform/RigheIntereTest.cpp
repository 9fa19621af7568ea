#include "platform/RigheIntere.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QPdfWriter>
#include <QTextDocument>

#include "platform/Report.h"
#include "support/CartellaProgramma.h"
#include "support/TestoStampato.h"

namespace {

// A heading of two lines right before a table, after a text whose length moves it line by line over
// the first page's foot: whichever place the foot comes to, the heading prints whole on the page of
// its table's header and first row, and no text lies outside the area the printer prints (a heading
// cut at the foot left a clipped copy of its first line in the next page's top margin).
TEST(TieniRigheIntere, UnTitoloVaConLaSuaTabella)
{
    const QString titolo = QStringLiteral("Operazione 7001 - OPERAZIONE DIMOSTRATIVA DELLA FORMAZIONE CONTINUA "
                                          "DEI LAVORATORI - Check list n. 4711");
    const supporto::CartellaProgramma cartella;
    const QString pdf = cartella.File("titolo.pdf");
    int separati = 0;
    for (int righe = 56; righe <= 72; ++righe) {
        SCOPED_TRACE(righe);
        QString testo;
        for (int riga = 1; riga <= righe; ++riga) {
            testo += QStringLiteral("<p>Riga %1</p>").arg(riga);
        }
        QTextDocument documento;
        platform::Report::ImpaginaHtml(
            documento,
            QStringLiteral("<html><head><style>h2 { font-size: 14pt; margin-top: 10px; } table.elenco td, "
                           "table.elenco th { border: 1px solid black; padding: 2px; } p { margin: 0; }</style>"
                           "</head><body>") +
                testo + QStringLiteral("<h2>") + titolo +
                QStringLiteral("</h2><table class=\"elenco\" width=\"100%\" cellspacing=\"0\"><thead><tr>"
                               "<th>Posiz.</th><th>Controllo</th></tr></thead><tr><td>1</td><td>Primo controllo</td>"
                               "</tr><tr><td>2</td><td>Secondo controllo</td></tr></table></body></html>"),
            false);
        {
            QPdfWriter scrittore(pdf);
            scrittore.setResolution(96);
            scrittore.setPageLayout(platform::Report::Impaginazione(false));
            platform::Report::DisegnaPagine(documento, scrittore);
        }
        const QStringList pagine = supporto::TestoPagine(pdf);
        ASSERT_FALSE(pagine.isEmpty());
        const auto pagina = std::find_if(pagine.begin(), pagine.end(), [&](const QString& testoPagina) {
            return testoPagina.contains(titolo + QStringLiteral(" Posiz. Controllo 1 Primo controllo"));
        });
        EXPECT_NE(pagina, pagine.end()) << pagine.join(QStringLiteral(" | ")).right(400).toStdString();
        separati += pagina != pagine.begin() ? 1 : 0;
        EXPECT_EQ(supporto::PagineFuoriDallArea(pdf, 15), QList<int>{});
    }
    // The foot came to the heading or between it and its table: it moved to the next page.
    EXPECT_GT(separati, 0);
}

// A row taller than a page, its description running over pages beside a number, a date and an amount,
// between rows a page holds, printed at a printer's 96 and 1200 dpi: nothing lies outside the area the
// printer prints (where the row went on in the next page, Qt drew the line before again there, clipped
// away in the page's top margin), and each word of the row prints once.
TEST(TieniRigheIntere, UnaRigaPiuAltaDellaPaginaNonLasciaNullaNelMargine)
{
    QString descrizione;
    for (int parola = 1; parola <= 900; ++parola) {
        descrizione += QStringLiteral(" voce%1").arg(parola);
    }
    QString righe;
    for (int riga = 1; riga <= 40; ++riga) {
        righe += QStringLiteral(
                     "<tr><td>N-%1</td><td>03/10/2019</td><td>%2</td><td align=\"right\">1.234,50</td></tr>")
                     .arg(riga)
                     .arg(riga == 20 ? descrizione : QStringLiteral("Spesa %1").arg(riga));
    }
    const QString html =
        QStringLiteral(
            "<html><head><style>table.elenco { border-collapse: collapse; } table.elenco td, "
            "table.elenco th { border: 1px solid black; padding: 3px; }</style></head><body><h1>Elenco</h1>"
            "<table class=\"elenco\" width=\"100%\" cellspacing=\"0\"><thead><tr><th>Numero</th>"
            "<th>Data</th><th>Descrizione</th><th>Importo</th></tr></thead>") +
        righe + QStringLiteral("</table></body></html>");
    const supporto::CartellaProgramma cartella;
    const QString pdf = cartella.File("riga.pdf");
    for (const int risoluzione : {96, 1200}) {
        SCOPED_TRACE(risoluzione);
        QTextDocument documento;
        platform::Report::ImpaginaHtml(documento, html, false);
        {
            QPdfWriter scrittore(pdf);
            scrittore.setResolution(risoluzione);
            scrittore.setPageLayout(platform::Report::Impaginazione(false));
            platform::Report::DisegnaPagine(documento, scrittore);
        }
        const QStringList pagine = supporto::TestoPagine(pdf);
        ASSERT_GE(pagine.size(), 3);
        EXPECT_EQ(supporto::PagineFuoriDallArea(pdf, 15), QList<int>{});
        const QStringList parole = pagine.join(QLatin1Char(' ')).split(QLatin1Char(' '));
        QStringList attese = descrizione.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        attese << QStringLiteral("N-20") << QStringLiteral("N-21");
        QStringList volte;
        for (const QString& parola : attese) {
            if (parole.count(parola) != 1) {
                volte << parola + QLatin1Char('=') + QString::number(parole.count(parola));
            }
        }
        EXPECT_EQ(volte.join(QLatin1Char(' ')).toStdString(), "");
    }
}

} // namespace
