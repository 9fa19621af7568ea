#include "support/TestoStampato.h"

#include <algorithm>
#include <functional>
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

QStringList TestoPagine(const QString& percorso)
{
    QPdfDocument pdf;
    pdf.load(percorso);
    QStringList pagine;
    for (int pagina = 0; pagina < pdf.pageCount(); ++pagina) {
        pagine << pdf.getAllText(pagina).text().simplified();
    }
    return pagine;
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

QList<int> PagineFuoriDallArea(const QString& percorso, qreal margineMm)
{
    QPdfDocument pdf;
    pdf.load(percorso);
    // A glyph's box may pass its line by a little; a line outside the area passes it by far more.
    const qreal margine = margineMm * 72 / 25.4 - 1;
    QList<int> fuori;
    for (int pagina = 0; pagina < pdf.pageCount(); ++pagina) {
        const QSizeF pagine = pdf.pagePointSize(pagina);
        const QRectF area(margine, margine, pagine.width() - 2 * margine, pagine.height() - 2 * margine);
        const QRectF testo = pdf.getAllText(pagina).boundingRectangle();
        if (!testo.isEmpty() && !area.contains(testo)) {
            fuori << pagina;
        }
    }
    return fuori;
}

namespace {

// Words are what blanks and line ends separate.
QStringList Parole(const QString& testo)
{
    static const QRegularExpression spazi(QStringLiteral("[\\s\\x{00A0}\\x{2028}\\x{2029}]+"));
    return testo.split(spazi, Qt::SkipEmptyParts);
}

} // namespace

QStringList ParoleSpezzate(const QString& testoDocumento, const QString& testoStampato)
{
    const QStringList stampate = Parole(testoStampato);
    const std::set<QString> intere(stampate.begin(), stampate.end());
    QStringList spezzate;
    for (const QString& parola : Parole(testoDocumento)) {
        if (intere.count(parola) == 0 && !spezzate.contains(parola)) {
            spezzate << parola;
        }
    }
    return spezzate;
}

namespace {

// Each word of the document that the print breaks over lines, read as consecutive stretches of the printed
// text that make it up (a hyphen that ends a line, which the reader gives as U+FFFE, included), handed with
// its pieces to trovata at each place it prints.
void PerOgniParolaSpezzata(const QString& testoDocumento, const QString& testoStampato,
                           const std::function<void(const QString&, const QStringList&)>& trovata)
{
    const QStringList documento = Parole(testoDocumento);
    const std::set<QString> parole(documento.begin(), documento.end());
    qsizetype piuLunga = 0;
    for (const QString& parola : parole) {
        piuLunga = std::max(piuLunga, parola.size());
    }
    QStringList righe = Parole(testoStampato);
    for (QString& riga : righe) {
        riga.replace(QChar(0xFFFE), QLatin1Char('-'));
    }
    for (qsizetype inizio = 0; inizio < righe.size(); ++inizio) {
        QString parola = righe.at(inizio);
        QStringList pezzi{parola};
        for (qsizetype fine = inizio + 1; fine < righe.size() && parola.size() < piuLunga; ++fine) {
            parola += righe.at(fine);
            pezzi << righe.at(fine);
            if (parole.count(parola) != 0) {
                trovata(parola, pezzi);
            }
        }
    }
}

} // namespace

std::map<QString, qsizetype> RigheCorteDelleParoleSpezzate(const QString& testoDocumento,
                                                           const QString& testoStampato)
{
    std::map<QString, qsizetype> spezzate;
    PerOgniParolaSpezzata(testoDocumento, testoStampato,
                          [&spezzate](const QString& parola, const QStringList& pezzi) {
                              qsizetype corta = pezzi.front().size();
                              for (qsizetype i = 0; i + 1 < pezzi.size(); ++i) {
                                  corta = std::min(corta, pezzi.at(i).size());
                              }
                              const auto [letta, nuova] = spezzate.emplace(parola, corta);
                              letta->second = std::min(letta->second, corta);
                          });
    return spezzate;
}

QString CaratteriMancanti(const QString& testoDocumento, const QString& testoStampato)
{
    std::map<char32_t, qsizetype> conti;
    const auto Conta = [&conti](const QString& testo, qsizetype verso) {
        for (const char32_t carattere : testo.toUcs4()) {
            if (!QChar::isSpace(carattere) && carattere != 0x2028 && carattere != 0x2029) {
                conti[carattere == 0xFFFE ? U'-' : carattere] += verso;
            }
        }
    };
    Conta(testoDocumento, 1);
    Conta(testoStampato, -1);
    QStringList mancanti;
    for (const auto& [carattere, conto] : conti) {
        if (conto > 0) {
            mancanti << QString::fromUcs4(&carattere, 1) + QLatin1Char(' ') + QString::number(conto);
        }
    }
    return mancanti.join(QStringLiteral(", "));
}

QStringList ImprontaPdf(const QString& percorso)
{
    QPdfDocument lettore;
    lettore.load(percorso);
    QStringList pagine;
    for (int pagina = 0; pagina < lettore.pageCount(); ++pagina) {
        const QPdfSelection testo = lettore.getAllText(pagina);
        QString impronta = testo.text();
        for (const QPolygonF& pezzo : testo.bounds()) {
            const QRectF area = pezzo.boundingRect();
            impronta += QStringLiteral(" %1,%2").arg(area.left(), 0, 'f', 1).arg(area.top(), 0, 'f', 1);
        }
        pagine << impronta;
    }
    return pagine;
}

std::string DifferenzaStampe(const QStringList& stampa, const QStringList& attesa)
{
    for (qsizetype pagina = 0; pagina < std::max(stampa.size(), attesa.size()); ++pagina) {
        const QString una = stampa.value(pagina);
        const QString altra = attesa.value(pagina);
        if (una != altra) {
            return QStringLiteral("pagina %1 di %2 (attese %3): \"%4\" invece di \"%5\"")
                .arg(pagina + 1)
                .arg(stampa.size())
                .arg(attesa.size())
                .arg(una.left(120), altra.left(120))
                .toStdString();
        }
    }
    return {};
}

} // namespace support
