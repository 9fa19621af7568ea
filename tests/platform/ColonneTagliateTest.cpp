#include "platform/ColonneTagliate.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextFrame>

#include "platform/Report.h"

namespace {

// A list of documents long enough to be cut into consecutive tables, as the program's lists are.
QString Elenco()
{
    QString righe;
    for (int riga = 1; riga <= 300; ++riga) {
        righe += QStringLiteral("<tr><td>%1</td><td>FT/%1</td><td>%2/03/2025</td><td>Fornitura di materiale "
                                "didattico, lotto %3</td><td align=\"right\">%4,35</td></tr>")
                     .arg(riga, 6, 10, QLatin1Char('0'))
                     .arg(1 + riga % 28, 2, 10, QLatin1Char('0'))
                     .arg(riga % 97)
                     .arg(10 + riga);
    }
    return QStringLiteral("<html><head><style>table.elenco { border-collapse: collapse; } table.elenco th, "
                          "table.elenco td { border: 1px solid black; padding: 3px; }</style></head><body>"
                          "<table class=\"elenco\" width=\"100%\" cellspacing=\"0\"><thead><tr><th width=\"10%\">"
                          "Progr.</th><th width=\"14%\">Numero</th><th width=\"12%\">Data</th><th>Descrizione</th>"
                          "<th width=\"16%\">Importo</th></tr></thead>") +
           righe + QStringLiteral("</table></body></html>");
}

// On each device the document is printed on, the cut table's columns are those its sample takes on that
// device, given before the document is laid out: once laid out, nothing is left to fit, so a long list
// is laid out once (at 96 dpi the columns Qt gave the sample passed the page by a few pixels, and the
// whole list was laid out again).
TEST(AllineaColonneSulDispositivo, UnaStampaLungaSiImpaginaUnaVolta)
{
    for (const bool orizzontale : {false, true}) {
        for (const int risoluzione : {96, 300, 1200}) {
            SCOPED_TRACE(testing::Message() << risoluzione << " dpi" << (orizzontale ? ", orizzontale" : ""));
            QTextDocument documento;
            platform::Report::ImpaginaHtml(documento, Elenco(), orizzontale);
            QBuffer nulla;
            nulla.open(QIODevice::WriteOnly);
            QPdfWriter dispositivo(&nulla);
            dispositivo.setResolution(risoluzione);
            dispositivo.setPageLayout(platform::Report::Impaginazione(orizzontale));
            const qreal larghezza = dispositivo.pageLayout().paintRectPixels(risoluzione).width();
            documento.documentLayout()->setPaintDevice(&dispositivo);
            platform::AllineaColonneSulDispositivo(documento, larghezza);
            documento.setTextWidth(larghezza);
            const QTextFrameFormat pagina = documento.rootFrame()->frameFormat();
            EXPECT_FALSE(platform::AdattaColonneTagliate(documento, larghezza - pagina.rightMargin(),
                                                         risoluzione / 72.0));
            documento.documentLayout()->setPaintDevice(nullptr);
        }
    }
}

} // namespace
