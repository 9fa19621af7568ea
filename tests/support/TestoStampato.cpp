#include "support/TestoStampato.h"

#include <set>

#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>

namespace support {

QString TestoPdf(const QString& percorso)
{
    QPdfDocument pdf;
    if (pdf.load(percorso) != QPdfDocument::Error::None) {
        return {};
    }
    QString testo;
    for (int pagina = 0; pagina < pdf.pageCount(); ++pagina) {
        testo += pdf.getAllText(pagina).text() + QLatin1Char('\n');
    }
    return testo;
}

QList<int> PagineOltreIlBordo(const QString& percorso)
{
    QPdfDocument pdf;
    pdf.load(percorso);
    QList<int> oltre;
    for (int pagina = 0; pagina < pdf.pageCount(); ++pagina) {
        if (pdf.getAllText(pagina).boundingRectangle().right() > pdf.pagePointSize(pagina).width()) {
            oltre << pagina;
        }
    }
    return oltre;
}

QStringList ParoleSpezzate(const QString& testoDocumento, const QString& testoStampato)
{
    static const QRegularExpression spazi(QStringLiteral("[\\s\\x{00A0}\\x{2028}\\x{2029}]+"));
    const QStringList stampate = testoStampato.split(spazi, Qt::SkipEmptyParts);
    const std::set<QString> intere(stampate.begin(), stampate.end());
    QStringList spezzate;
    for (const QString& parola : testoDocumento.split(spazi, Qt::SkipEmptyParts)) {
        if (intere.count(parola) == 0 && !spezzate.contains(parola)) {
            spezzate << parola;
        }
    }
    return spezzate;
}

} // namespace support
