/*
 * Splits a document's text into measured words and edits the text to control where its lines may
 * break. PerOgniPezzo supplies each stretch of one format with its font's metrics to
 * ParoleDelBlocco, which builds the Parola records, and to CarattereSpiuLargo. UnisciParole puts
 * joiners inside words, and DaiPuntiDiRottura replaces them with break points in the words it is
 * given. A Parola holds positions in the document, so either edit makes lists collected earlier
 * stale, and the words must be read again before the next use.
 */
#include "platform/ParoleStampate.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::parole {

namespace {

bool Separatore(QChar carattere)
{
    return carattere == QLatin1Char('/') || carattere == QLatin1Char('-') || carattere == QLatin1Char('_') ||
           carattere == QLatin1Char('.');
}

// A number as a reader reads it, whole: digits with the separators that belong to them, a sign before
// and a percent after ("15/03/2023", "1.234,56", "-12,50", "25,00%", "01234567890", "2019-000123").
bool Numero(const QString& parola)
{
    // A separator needs digits on both sides: "12.5" matches, "12." and "1..2" do not. This is why
    // GenereDi strips the punctuation around a word first.
    static const QRegularExpression forma(QStringLiteral("^[-+]?\\d+([.,/-]\\d+)*%?$"));
    return forma.match(parola).hasMatch();
}

// The word less the brackets, quotes and punctuation a text puts around it ("(1.234,56),", "15/03/2023.").
QString SenzaInterpunzione(const QString& parola)
{
    static const QString prima = QStringLiteral("([{\"'\u00AB\u201C\u2018");
    static const QString dopo = QStringLiteral(")]}\"'\u00BB\u201D\u2019.,;:!?");
    qsizetype inizio = 0;
    qsizetype fine = parola.size();
    // Signs and percent are in neither list, so "(-12,50)" becomes "-12,50" and still reads as a
    // number. A word of nothing but these marks comes out empty.
    while (inizio < fine && prima.contains(parola.at(inizio))) {
        ++inizio;
    }
    while (fine > inizio && dopo.contains(parola.at(fine - 1))) {
        --fine;
    }
    return parola.mid(inizio, fine - inizio);
}

// The widest piece of a code broken after each of its separators.
qreal PezzoPiuLargo(const QFontMetricsF& metrica, const QString& parola)
{
    qreal piuLargo = 0;
    qsizetype inizio = 0;
    for (qsizetype i = 0; i < parola.size(); ++i) {
        // A separator is measured with the piece before it, since the break falls after it:
        // "FT-A-4" is measured as "FT-", "A-" and "4". The last character closes the final piece.
        if (Separatore(parola.at(i)) || i + 1 == parola.size()) {
            piuLargo = std::max(piuLargo, metrica.horizontalAdvance(parola.mid(inizio, i + 1 - inizio)));
            inizio = i + 1;
        }
    }
    return piuLargo;
}

// Each stretch of one format of a paragraph, with its font's measures on the device the document is laid
// out for.
template <typename Azione>
void PerOgniPezzo(const QTextDocument& documento, const QTextBlock& blocco, Azione azione)
{
    // Measuring on the layout's own device keeps these widths in the same units as the laid out
    // page.
    QPaintDevice* dispositivo = documento.documentLayout()->paintDevice();
    for (auto pezzi = blocco.begin(); !pezzi.atEnd(); ++pezzi) {
        const QTextFragment pezzo = pezzi.fragment();
        if (pezzo.isValid()) {
            azione(pezzo, QFontMetricsF(CarattereDi(documento, pezzo.charFormat()), dispositivo));
        }
    }
}

} // namespace

Genere GenereDi(const QString& parola)
{
    // Without a digit the word is text whatever signs it has, so "--/--" never reaches the number
    // pattern.
    if (!std::any_of(parola.begin(), parola.end(), [](QChar c) { return c.isDigit(); })) {
        return Genere::Testo;
    }
    return Numero(SenzaInterpunzione(parola)) ? Genere::Cifre : Genere::Codice;
}

// The windows are compared by their characters' own widths, and the widest, with any within a pixel of
// it, measured whole in the font.
qreal LarghezzaLeggibile(const QFontMetricsF& metrica, const QString& parola)
{
    // The two lists run in step: where each character starts in the word, and its width. A
    // surrogate pair has one entry in both.
    std::vector<qsizetype> inizi;
    std::vector<qreal> avanzamenti;
    for (qsizetype i = 0; i < parola.size(); ++i) {
        if (parola.at(i).isLowSurrogate() && !inizi.empty()) {
            // The first half of the pair was measured alone on the previous turn; the width of the
            // whole pair takes its place.
            avanzamenti.back() = metrica.horizontalAdvance(parola.mid(inizi.back(), 2));
            continue;
        }
        inizi.push_back(i);
        avanzamenti.push_back(metrica.horizontalAdvance(parola.at(i)));
    }
    const auto finestra = static_cast<std::size_t>(CaratteriLeggibili);
    // Besides saving work, this return ensures that somme has at least one entry when max_element
    // is dereferenced below.
    if (inizi.size() <= finestra) {
        return metrica.horizontalAdvance(parola);
    }
    std::vector<qreal> somme;
    qreal somma = 0;
    // A running sum avoids adding six widths for each window. With seven characters, i = 5 stores
    // the sum of characters 0 to 5 and then drops character 0, and i = 6 stores that of 1 to 6.
    for (std::size_t i = 0; i < avanzamenti.size(); ++i) {
        somma += avanzamenti[i];
        if (i + 1 >= finestra) {
            somme.push_back(somma);
            somma -= avanzamenti[i + 1 - finestra];
        }
    }
    const qreal massima = *std::max_element(somme.begin(), somme.end());
    qreal leggibile = 0;
    for (std::size_t i = 0; i < somme.size(); ++i) {
        // Kerning and shaping make a string's width differ from the sum of its characters, so a
        // window slightly behind in the sums may still be the widest.
        if (somme[i] >= massima - 1) {
            // The last window has no character after it to mark its end: with eight characters,
            // window 2 would need inizi[8], so the word's end is used.
            const qsizetype fine = i + finestra < inizi.size() ? inizi[i + finestra] : parola.size();
            leggibile = std::max(leggibile, metrica.horizontalAdvance(parola.mid(inizi[i], fine - inizi[i])));
        }
    }
    return leggibile;
}

QFont CarattereDi(const QTextDocument& documento, const QTextCharFormat& formato)
{
    // The stretch's own font settings win, and the document's default font fills in those left
    // unset.
    return formato.font().resolve(documento.defaultFont());
}

void ParoleDelBlocco(const QTextDocument& documento, const QTextBlock& blocco, std::vector<Parola>& parole)
{
    PerOgniPezzo(documento, blocco, [&parole](const QTextFragment& pezzo, const QFontMetricsF& metrica) {
        const QString testo = pezzo.text();
        qsizetype inizio = 0;
        while (inizio < testo.size()) {
            while (inizio < testo.size() && testo.at(inizio).isSpace()) {
                ++inizio;
            }
            qsizetype fine = inizio;
            while (fine < testo.size() && !testo.at(fine).isSpace()) {
                ++fine;
            }
            const QString parola = testo.mid(inizio, fine - inizio);
            // A single character has no place to break, and blanks at the end of a stretch leave
            // an empty word; neither is recorded.
            if (parola.size() > 1) {
                // Kind, widest piece and readable room are judged on the bare letters, while the
                // position, length and full width keep the invisible characters, so that later
                // edits select exactly what the document holds.
                const QString lettere = QString(parola).remove(QChar(UnisciParola)).remove(QChar(SpazioZero));
                Parola letta{pezzo.position() + static_cast<int>(inizio), static_cast<int>(parola.size()),
                             metrica.horizontalAdvance(parola), GenereDi(lettere)};
                letta.pezzo =
                    letta.genere == Genere::Codice ? PezzoPiuLargo(metrica, lettere) : letta.larghezza;
                letta.leggibile = LarghezzaLeggibile(metrica, lettere);
                // Joiners are discounted, so only a break point makes the sizes differ: two
                // letters and a joiner give 2 against 3 - 1, two letters and a SpazioZero give 2
                // against 3.
                letta.rotta = lettere.size() != parola.size() - parola.count(QChar(UnisciParola));
                parole.push_back(letta);
            }
            inizio = fine;
        }
    });
}

std::vector<Parola> ParoleDelDocumento(const QTextDocument& documento)
{
    std::vector<Parola> parole;
    for (QTextBlock blocco = documento.begin(); blocco.isValid(); blocco = blocco.next()) {
        ParoleDelBlocco(documento, blocco, parole);
    }
    return parole;
}

void DaiPuntiDiRottura(QTextDocument& documento, std::vector<Parola> parole)
{
    // Ascending order lets the single running spostamento stand for all the edits made so far.
    std::sort(parole.begin(), parole.end(),
              [](const Parola& a, const Parola& b) { return a.inizio < b.inizio; });
    QTextCursor cursore(&documento);
    // The edit block groups the changes into one undo step and spares the document a layout update
    // for each word.
    cursore.beginEditBlock();
    int spostamento = 0;
    for (const Parola& parola : parole) {
        cursore.setPosition(parola.inizio + spostamento);
        cursore.setPosition(parola.inizio + spostamento + parola.lunghezza, QTextCursor::KeepAnchor);
        const QString testo = cursore.selectedText().remove(QChar(UnisciParola));
        QString spezzata;
        spezzata.reserve(testo.size() * 2 + 1);
        // The selection is widened to take in the blank, so a word with aCapo must have a
        // character before it in its paragraph. spostamento drops by one here because the sum
        // after the insertion subtracts only the word's own length.
        if (parola.aCapo) {
            cursore.setPosition(parola.inizio + spostamento - 1);
            cursore.setPosition(parola.inizio + spostamento + parola.lunghezza, QTextCursor::KeepAnchor);
            spezzata += QChar(ACapo);
            --spostamento;
        }
        for (qsizetype i = 0; i < testo.size(); ++i) {
            // With aiSeparatori "A-4/9" gets two break points, before "4" and before "9"; without
            // it, four.
            if (i > 0 && !testo.at(i).isLowSurrogate() &&
                (!parola.aiSeparatori || Separatore(testo.at(i - 1)))) {
                spezzata += QChar(SpazioZero);
            }
            spezzata += testo.at(i);
        }
        cursore.insertText(spezzata);
        // For "ABC" with aCapo and breaks everywhere, 6 characters replace 4: -1 from above plus 6
        // - 3 makes a shift of 2.
        spostamento += static_cast<int>(spezzata.size()) - parola.lunghezza;
    }
    cursore.endEditBlock();
}

bool UnisciParole(QTextDocument& documento)
{
    QTextCursor cursore(&documento);
    cursore.beginEditBlock();
    bool unite = false;
    for (QTextBlock blocco = documento.begin(); blocco.isValid(); blocco = blocco.next()) {
        const QString testo = blocco.text();
        int aggiunte = 0;
        QTextBoundaryFinder rotture(QTextBoundaryFinder::Line, testo);
        // Boundaries at the paragraph's two ends are not inside a word, and the -1 returned when
        // none are left ends the loop as well.
        for (qsizetype posizione = rotture.toNextBoundary(); posizione > 0 && posizione < testo.size();
             posizione = rotture.toNextBoundary()) {
            const QChar prima = testo.at(posizione - 1);
            const QChar dopo = testo.at(posizione);
            // Places that already have a joiner are passed over, so running this again does not
            // pile them up.
            if (!prima.isSpace() && !dopo.isSpace() && prima != QChar(SpazioZero) &&
                dopo != QChar(SpazioZero) && prima != QChar(UnisciParola) && dopo != QChar(UnisciParola)) {
                // The finder works on the text as copied before the insertions, so the joiners
                // added so far are counted in: boundaries 4 and 7 are edited at 4 and 8.
                cursore.setPosition(blocco.position() + static_cast<int>(posizione) + aggiunte);
                cursore.insertText(QString(QChar(UnisciParola)));
                ++aggiunte;
                unite = true;
            }
        }
    }
    cursore.endEditBlock();
    return unite;
}

// A paragraph that is empty or holds only blanks gives 0.
qreal CarattereSpiuLargo(const QTextDocument& documento, const QTextBlock& blocco)
{
    qreal largo = 0;
    PerOgniPezzo(documento, blocco, [&largo](const QTextFragment& pezzo, const QFontMetricsF& metrica) {
        const QString testo = pezzo.text();
        for (qsizetype i = 0; i < testo.size(); ++i) {
            if (testo.at(i).isSpace() || testo.at(i).isLowSurrogate()) {
                continue;
            }
            // A high surrogate is measured together with its low half, which the loop then skips;
            // one that ends the stretch is measured alone.
            const qsizetype lunghezza = testo.at(i).isHighSurrogate() && i + 1 < testo.size() ? 2 : 1;
            largo = std::max(largo, metrica.horizontalAdvance(testo.mid(i, lunghezza)));
        }
    });
    return largo;
}

} // namespace platform::parole
