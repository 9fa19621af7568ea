#include "platform/TabelleLunghe.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "platform/Report.h"
#include "support/CartellaProgramma.h"

namespace {

using platform::HtmlTagliato;
using platform::TagliaTabelleLunghe;

const QString Testa = QStringLiteral(
    "<html><head><style>table.elenco { border-collapse: collapse; } "
    "table.elenco td, table.elenco th { border: 1px solid black; padding: 3px; }</style></head><body>");

QString Righe(int da, int a, const QString& modello = QStringLiteral("<tr><td>R%1</td><td>voce %1</td></tr>"))
{
    QString righe;
    for (int i = da; i <= a; ++i) {
        righe += modello.arg(i);
    }
    return righe;
}

// A list of rows R1..Rn under a header, closed by a total row spanning the first column.
QString Elenco(int righe)
{
    return Testa + QStringLiteral("<h1>Elenco</h1><table class=\"elenco\" width=\"100%\">"
                                  "<thead><tr><th>Numero</th><th>Voce</th></tr></thead><tbody>") +
           Righe(1, righe) + QStringLiteral("<tr><td>Totale</td><td>9.999,00</td></tr></tbody></table>"
                                            "<p>Fine</p></body></html>");
}

std::vector<QTextTable*> Tabelle(QTextDocument& documento)
{
    std::vector<QTextTable*> tabelle;
    for (QTextFrame* cornice : documento.rootFrame()->childFrames()) {
        if (auto* tabella = qobject_cast<QTextTable*>(cornice)) {
            tabelle.push_back(tabella);
        }
    }
    return tabelle;
}

QString Testo(QTextTable& tabella, int r, int c)
{
    const QTextTableCell cella = tabella.cellAt(r, c);
    return tabella.document()->toPlainText().mid(cella.firstPosition(), cella.lastPosition() - cella.firstPosition());
}

// The first column of every row of every table, each chunk's header marked as such.
QStringList PrimaColonna(QTextDocument& documento)
{
    QStringList celle;
    for (QTextTable* tabella : Tabelle(documento)) {
        for (int r = 0; r < tabella->rows(); ++r) {
            celle << (r < tabella->format().headerRowCount() ? QStringLiteral("[") + Testo(*tabella, r, 0) + "]"
                                                             : Testo(*tabella, r, 0));
        }
    }
    return celle;
}

QStringList Attese(const QStringList& intestazione, const std::vector<std::pair<int, int>>& pezzi,
                   const QStringList& coda)
{
    QStringList attese;
    for (const auto& [da, a] : pezzi) {
        attese << intestazione;
        for (int i = da; i <= a; ++i) {
            attese << QStringLiteral("R%1").arg(i);
        }
    }
    attese << coda;
    return attese;
}

// A long list becomes chunks of 50 rows, each under the header, every row once and in order; the
// total row ends the last chunk; the text around stays where it was.
TEST(TagliaTabelleLunghe, UnElencoLungoDiventaPezziConLIntestazioneRipetuta)
{
    const HtmlTagliato tagliato = TagliaTabelleLunghe(Elenco(120));
    ASSERT_EQ(tagliato.tabelle.size(), 1U);
    ASSERT_EQ(tagliato.tabelle[0].pezzi.size(), 3U);
    EXPECT_TRUE(tagliato.testa.endsWith("<body>"));

    QTextDocument documento;
    documento.setHtml(tagliato.html);
    const std::vector<QTextTable*> tabelle = Tabelle(documento);
    ASSERT_EQ(tabelle.size(), 3U);
    for (std::size_t i = 0; i < tabelle.size(); ++i) {
        EXPECT_EQ(tabelle[i]->format().headerRowCount(), 1);
        EXPECT_TRUE(tabelle[i]->format().borderCollapse());
        EXPECT_EQ(tabelle[i]->rows(), tagliato.tabelle[0].pezzi[i].righe);
        EXPECT_EQ(tagliato.tabelle[0].pezzi[i].indice, static_cast<int>(i));
    }
    EXPECT_EQ(PrimaColonna(documento), Attese({"[Numero]"}, {{1, 50}, {51, 100}, {101, 120}}, {"Totale"}));
    EXPECT_EQ(Testo(*tabelle[2], 21, 1), "9.999,00");
    const QString testo = documento.toPlainText();
    EXPECT_TRUE(testo.startsWith("Elenco"));
    EXPECT_TRUE(testo.endsWith("Fine"));
    // The body sections are kept around each chunk's rows.
    EXPECT_EQ(tagliato.html.count("<tbody>"), 3);
    EXPECT_EQ(tagliato.html.count("</tbody>"), 3);
}

// Where a table is left whole, the page comes back unchanged: short tables, a total row that
// would stand alone, a table never closed, a header that does not lead.
TEST(TagliaTabelleLunghe, QuelloCheNonSiTagliaResta)
{
    const QString casi[] = {
        Elenco(50),
        Elenco(58), // 59 rows: the last chunk would hold 9, fewer than a fifth of 50
        Testa + "<table><tr><th>A</th></tr>" + Righe(1, 80) + "<tr><td>aperta",
        Testa + "<table>" + Righe(1, 80) + "<thead><tr><th>A</th></tr></thead></table>",
        Testa + "<p>a &lt; b</p><!-- <table> --><table><tr><td>1</td></tr></table><script>x<y</script>",
    };
    for (const QString& html : casi) {
        const HtmlTagliato tagliato = TagliaTabelleLunghe(html);
        EXPECT_EQ(tagliato.html, html);
        EXPECT_TRUE(tagliato.tabelle.empty());
    }
}

// A cell spanning rows keeps its rows in one chunk; a table without <thead> repeats its leading
// rows of <th> cells; a spanning column is carried along.
TEST(TagliaTabelleLunghe, UnaCellaSuPiuRigheNonVieneSpezzata)
{
    const QString corpo =
        Righe(1, 48) + "<tr><td rowspan=\"3\">R49</td><td>a</td></tr><tr><td>b</td></tr><tr><td>c</td></tr>" +
        Righe(52, 110) + "<tr><td colspan=\"2\">Totale</td></tr>";
    const HtmlTagliato tagliato = TagliaTabelleLunghe(
        Testa + "<table class=\"elenco\"><tr><th>N</th><th>Voce</th></tr>" + corpo + "</table></body></html>");
    ASSERT_EQ(tagliato.tabelle.size(), 1U);

    QTextDocument documento;
    documento.setHtml(tagliato.html);
    const std::vector<QTextTable*> tabelle = Tabelle(documento);
    ASSERT_EQ(tabelle.size(), 3U);
    EXPECT_EQ(tabelle[0]->rows(), 1 + 51);
    EXPECT_EQ(tabelle[0]->cellAt(49, 0).rowSpan(), 3);
    EXPECT_EQ(Testo(*tabelle[1], 0, 0), "N");
    EXPECT_EQ(Testo(*tabelle[1], 1, 0), "R52");
    EXPECT_EQ(tabelle[1]->rows(), 1 + 50);
    // The last chunk keeps ten rows, the spanning total row last.
    EXPECT_EQ(tabelle[2]->rows(), 1 + 10);
    EXPECT_EQ(tabelle[2]->cellAt(10, 0).columnSpan(), 2);
    EXPECT_EQ(Testo(*tabelle[2], 10, 0), "Totale");
}

// The chunks are counted among the page's tables in document order, a table inside a cell included.
TEST(TagliaTabelleLunghe, IPezziSonoContatiFraLeTabelleDellaPagina)
{
    const QString interna = QStringLiteral("<table><tr><td>x</td></tr></table>");
    const QString html = Testa + "<table><tr><td>" + interna + "</td></tr></table><table><thead><tr><th>N</th>"
                                                               "</tr></thead>" +
                         Righe(1, 30, "<tr><td>R%1</td></tr>") + "<tr><td>" + interna + "</td></tr>" +
                         Righe(32, 120, "<tr><td>R%1</td></tr>") + "</table></body></html>";
    const HtmlTagliato tagliato = TagliaTabelleLunghe(html);
    ASSERT_EQ(tagliato.tabelle.size(), 1U);
    std::vector<int> indici;
    for (const auto& pezzo : tagliato.tabelle[0].pezzi) {
        indici.push_back(pezzo.indice);
    }
    EXPECT_EQ(indici, (std::vector<int>{2, 4, 5}));
}

// The columns of every chunk have the widths of the whole table, even where the widest text of a
// column is in a single chunk, and the print shows every row once under its headers.
TEST(TagliaTabelleLunghe, IPezziHannoLeColonneDellIntera)
{
    const QString html = Testa + "<table class=\"elenco\" width=\"100%\"><thead><tr><th>Numero</th><th>Voce</th>"
                                 "<th>Importo</th></tr></thead>" +
                         Righe(1, 130, "<tr><td>R%1</td><td>voce</td><td>1,00</td></tr>") +
                         "<tr><td>R131</td><td>voce dalla descrizione molto lunga che nessun'altra riga ha, tanto "
                         "lunga da andare a capo</td><td>1,00</td></tr></table></body></html>";
    const auto Colonne = [](QTextDocument& documento, QTextTable& tabella) {
        std::vector<qreal> x;
        for (int c = 0; c < tabella.columns(); ++c) {
            x.push_back(documento.documentLayout()->blockBoundingRect(tabella.cellAt(0, c).firstCursorPosition().block()).left());
        }
        return x;
    };
    // Laid out as the pages are written.
    QBuffer nulla;
    nulla.open(QIODevice::WriteOnly);
    QPdfWriter dispositivo(&nulla);
    dispositivo.setResolution(1200);
    const qreal larghezza = platform::Report::Impaginazione(false).paintRectPixels(1200).width();

    QTextDocument intera;
    intera.setHtml(html);
    platform::Report::SeparaBordiCollassati(intera);
    intera.documentLayout()->setPaintDevice(&dispositivo);
    intera.setTextWidth(larghezza);
    const std::vector<qreal> attese = Colonne(intera, *Tabelle(intera).front());

    QTextDocument documento;
    platform::Report::ImpaginaHtml(documento, html, false);
    documento.documentLayout()->setPaintDevice(&dispositivo);
    documento.setTextWidth(larghezza);
    const std::vector<QTextTable*> pezzi = Tabelle(documento);
    ASSERT_EQ(pezzi.size(), 3U);
    for (QTextTable* pezzo : pezzi) {
        const std::vector<qreal> x = Colonne(documento, *pezzo);
        ASSERT_EQ(x.size(), attese.size());
        for (std::size_t c = 0; c < x.size(); ++c) {
            EXPECT_NEAR(x[c], attese[c], larghezza / 500) << "colonna " << c;
        }
    }

    // The print: every row once and in order, each chunk opening with the header.
    const supporto::CartellaProgramma cartella;
    const QString pdf = cartella.File("elenco.pdf");
    platform::Report::ScriviPdf(documento, pdf, false);
    QPdfDocument lettore;
    ASSERT_EQ(lettore.load(pdf), QPdfDocument::Error::None);
    QString testo;
    for (int pagina = 0; pagina < lettore.pageCount(); ++pagina) {
        testo += lettore.getAllText(pagina).text().simplified() + QLatin1Char(' ');
    }
    QStringList numeri;
    static const QRegularExpression riga(QStringLiteral("\\bR(\\d+) voce"));
    for (const QRegularExpressionMatch& trovato : riga.globalMatch(testo)) {
        numeri << trovato.captured(1);
    }
    QStringList attesi;
    for (int i = 1; i <= 131; ++i) {
        attesi << QString::number(i);
    }
    EXPECT_EQ(numeri, attesi);
    for (const char* primo : {"R1 ", "R51 ", "R101 "}) {
        EXPECT_TRUE(testo.contains(QStringLiteral("Numero Voce Importo ") + QLatin1String(primo))) << primo;
    }
}

} // namespace
