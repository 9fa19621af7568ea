#include "support/TestoStampato.h"

#include <algorithm>
#include <vector>

#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>

namespace support {

StampaLetta LeggiStampa(const QString& percorso)
{
    QPdfDocument pdf;
    StampaLetta stampa;
    if (pdf.load(percorso) != QPdfDocument::Error::None) {
        return stampa;
    }
    for (int pagina = 0; pagina < pdf.pageCount(); ++pagina) {
        const QPdfSelection testo = pdf.getAllText(pagina);
        stampa.pagine << testo.text();
        stampa.testi << testo.boundingRectangle();
        stampa.misure << pdf.pagePointSize(pagina);
    }
    return stampa;
}

QString StampaLetta::Testo() const
{
    QString testo;
    for (const QString& pagina : pagine) {
        testo += pagina + QLatin1Char('\n');
    }
    return testo;
}

QStringList StampaLetta::TestoPagine() const
{
    QStringList semplici;
    for (const QString& pagina : pagine) {
        semplici << pagina.simplified();
    }
    return semplici;
}

QList<int> StampaLetta::OltreIlBordo() const
{
    QList<int> oltre;
    for (int pagina = 0; pagina < pagine.size(); ++pagina) {
        if (testi.at(pagina).right() > misure.at(pagina).width()) {
            oltre << pagina;
        }
    }
    return oltre;
}

QList<int> StampaLetta::FuoriDallArea(qreal margineMm) const
{
    // A glyph's box may pass its line by a little; a line outside the area passes it by far more.
    const qreal margine = margineMm * 72 / 25.4 - 1;
    QList<int> fuori;
    for (int pagina = 0; pagina < pagine.size(); ++pagina) {
        const QSizeF misura = misure.at(pagina);
        const QRectF area(margine, margine, misura.width() - 2 * margine, misura.height() - 2 * margine);
        const QRectF testo = testi.at(pagina);
        if (!testo.isEmpty() && !area.contains(testo)) {
            fuori << pagina;
        }
    }
    return fuori;
}

QString TestoPdf(const QString& percorso)
{
    return LeggiStampa(percorso).Testo();
}

QStringList TestoPagine(const QString& percorso)
{
    return LeggiStampa(percorso).TestoPagine();
}

QList<int> PagineOltreIlBordo(const QString& percorso)
{
    return LeggiStampa(percorso).OltreIlBordo();
}

QList<int> PagineFuoriDallArea(const QString& percorso, qreal margineMm)
{
    return LeggiStampa(percorso).FuoriDallArea(margineMm);
}

namespace {

// Words are what blanks and line ends separate.
bool Separa(QChar carattere)
{
    return carattere.isSpace() || carattere == QChar(0x00A0) || carattere == QChar(0x2028) ||
           carattere == QChar(0x2029);
}

QStringList Parole(const QString& testo)
{
    static const QRegularExpression spazi(QStringLiteral("[\\s\\x{00A0}\\x{2028}\\x{2029}]+"));
    return testo.split(spazi, Qt::SkipEmptyParts);
}

// A word of the document as its print holds it: the stretches of the printed text it is read from, one
// when it prints whole, none when the print does not hold it.
struct ParolaLetta
{
    QString parola;
    QStringList pezzi;
};

// The words of the document, each read in the printed text after the one before it, its characters in a
// row with nothing but blanks and line ends between them: a word broken over lines is read from its pieces.
// The reader leaves out what separates two lines where the second starts after a line separator ("IL"
// "PROGETTO" read "ILPROGETTO"), so the words are read in the printed text without its blanks and line
// ends, and a word's pieces are where those fall inside it. A hyphen that ends a line, which the reader
// gives as U+FFFE, is read as the hyphen it is. What the print adds (a table's header at each page, the
// page's number) is passed over.
std::vector<ParolaLetta> LeggiParole(const QString& testoDocumento, const QString& testoStampato)
{
    QString continuo;
    std::vector<qsizetype> posti;
    continuo.reserve(testoStampato.size());
    posti.reserve(static_cast<std::size_t>(testoStampato.size()));
    for (qsizetype i = 0; i < testoStampato.size(); ++i) {
        const QChar carattere = testoStampato.at(i);
        if (!Separa(carattere)) {
            continuo += carattere == QChar(0xFFFE) ? QLatin1Char('-') : carattere;
            posti.push_back(i);
        }
    }
    const QStringList parole = Parole(testoDocumento);
    std::vector<ParolaLetta> lette;
    qsizetype da = 0;
    for (qsizetype p = 0; p < parole.size(); ++p) {
        const QString& parola = parole.at(p);
        ParolaLetta& letta = lette.emplace_back(ParolaLetta{parola, {}});
        const qsizetype dove = continuo.indexOf(parola, da);
        if (dove < 0) {
            continue;
        }
        // A word read past something the print holds first: what the print adds, or the rest of a row that
        // the page's foot cut, printed on the next page after the row's other cells. In that case the next
        // word comes before it, and the reading goes on from where it was.
        const bool avanti =
            dove == da || p + 1 == parole.size() || continuo.indexOf(parole.at(p + 1), da) >= dove;
        qsizetype inizio = dove;
        for (qsizetype i = dove; i < dove + parola.size(); ++i) {
            const auto posto = static_cast<std::size_t>(i);
            if (i + 1 == dove + parola.size() || posti[posto + 1] != posti[posto] + 1) {
                letta.pezzi << continuo.mid(inizio, i + 1 - inizio);
                inizio = i + 1;
            }
        }
        if (avanti) {
            da = dove + parola.size();
        }
    }
    return lette;
}

} // namespace

QStringList ParoleSpezzate(const QString& testoDocumento, const QString& testoStampato)
{
    QStringList spezzate;
    for (const ParolaLetta& letta : LeggiParole(testoDocumento, testoStampato)) {
        if (letta.pezzi.size() != 1 && !spezzate.contains(letta.parola)) {
            spezzate << letta.parola;
        }
    }
    return spezzate;
}

std::map<QString, qsizetype> RigheCorteDelleParoleSpezzate(const QString& testoDocumento,
                                                           const QString& testoStampato)
{
    std::map<QString, qsizetype> spezzate;
    for (const ParolaLetta& letta : LeggiParole(testoDocumento, testoStampato)) {
        if (letta.pezzi.size() < 2) {
            continue;
        }
        qsizetype corta = letta.pezzi.front().size();
        for (qsizetype i = 0; i + 1 < letta.pezzi.size(); ++i) {
            corta = std::min(corta, letta.pezzi.at(i).size());
        }
        const auto [trovata, nuova] = spezzate.emplace(letta.parola, corta);
        trovata->second = std::min(trovata->second, corta);
    }
    return spezzate;
}

namespace {

// What a print holds fewer times than its document, each with how many are missing.
QString Mancanti(const std::map<QString, qsizetype>& conti)
{
    QStringList mancanti;
    for (const auto& [voce, conto] : conti) {
        if (conto > 0) {
            mancanti << voce + QLatin1Char(' ') + QString::number(conto);
        }
    }
    return mancanti.join(QStringLiteral(", "));
}

} // namespace

QString NumeriSpezzati(const QString& testoDocumento, const QString& testoStampato)
{
    static const QRegularExpression numero(QStringLiteral("^[(\\[{\"'\\x{AB}\\x{201C}\\x{2018}]*"
                                                          "[-+]?\\d+([.,/-]\\d+)*%?"
                                                          "[)\\]}\"'\\x{BB}\\x{201D}\\x{2019}.,;:!?]*$"));
    std::map<QString, qsizetype> spezzati;
    for (const ParolaLetta& letta : LeggiParole(testoDocumento, testoStampato)) {
        if (letta.pezzi.size() != 1 && numero.match(letta.parola).hasMatch()) {
            ++spezzati[letta.parola];
        }
    }
    return Mancanti(spezzati);
}

QString ParoleNonStampate(const QString& testoDocumento, const QString& testoStampato)
{
    std::map<QString, qsizetype> perse;
    for (const ParolaLetta& letta : LeggiParole(testoDocumento, testoStampato)) {
        if (letta.pezzi.isEmpty()) {
            ++perse[letta.parola];
        }
    }
    return Mancanti(perse);
}

QString CaratteriMancanti(const QString& testoDocumento, const QString& testoStampato)
{
    std::map<QString, qsizetype> conti;
    const auto Conta = [&conti](const QString& testo, qsizetype verso) {
        for (const char32_t carattere : testo.toUcs4()) {
            if (!QChar::isSpace(carattere) && carattere != 0x2028 && carattere != 0x2029) {
                const char32_t letto = carattere == 0xFFFE ? U'-' : carattere;
                conti[QString::fromUcs4(&letto, 1)] += verso;
            }
        }
    };
    Conta(testoDocumento, 1);
    Conta(testoStampato, -1);
    return Mancanti(conti);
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
