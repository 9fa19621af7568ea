#pragma once

#include <vector>

#include <QFont>
#include <QString>

class QFontMetricsF;
class QTextBlock;
class QTextCharFormat;
class QTextDocument;

// The words of a report's document as its fit to the page sees them (platform/AdattaPagina): what
// kind each is, how wide it prints on the device the document is laid out for, how much of it a
// reader needs on a line, and the edits that keep words whole or give them break points.
namespace platform::parole {

// A place where a line may break that prints nothing, and a joiner that forbids a break there.
constexpr char16_t SpazioZero = u'\u200B';
constexpr char16_t UnisciParola = u'\u2060';
// A line separator: what a blank before a word that must break becomes.
constexpr char16_t ACapo = u'\u2028';
// The letters of a word a reader takes in at a glance: a column of text narrower than that many of its
// letters runs its words down the page a few letters a line.
constexpr qsizetype CaratteriLeggibili = 6;

// What a word is to the fit of a table too wide at its smallest text: to the sharing of the page
// (StringiTabelle) and to the last resort after it (UltimaRisorsa). A number a reader reads as one (Cifre)
// never breaks: digits with the separators that belong to them, a sign before and a percent after
// ("15/03/2023", "1.234,56", "-12,50", "25,00%", "01234567890", "2019-000123"), with any brackets, quotes
// or punctuation around them ("(1.234,56),", "15/03/2023."). Any other word with digits is a code (a
// reference, an invoice number, "FT-A-4/2019-PROT-000123", an IBAN, "1001_A9001_CIF"): it keeps its whole
// width where the page has room for it, and breaks in the sharing after its own separators, anywhere only
// where a piece between them is wider than its column (a code without separators), and in the last resort
// anywhere. A person's tax code ("RSSMRA80A01H501U") is a code: kept whole, it would take from the text
// beside it room that the lists print on more pages. Any other word is text, and breaks anywhere. Before
// them, a word other than a number wider than a third of the page breaks between any two characters.
enum class Genere
{
    Testo,
    Codice,
    Cifre
};

// A word of the document: a run of characters between blanks within one stretch of one format, with its
// width on the device the document is laid out for, for a code the width of its widest piece between
// separators, the room a readable part of it takes (LarghezzaLeggibile), and whether it has break points
// already (rotta: a word far too wide for any column broken before the sharing, whose readable room its
// column still keeps). A word given break points may start a line of its own (aCapo: the blank before it
// becomes a line's end), so that its line breaks at that blank before it breaks inside it, and may break
// only after its separators (aiSeparatori) or between any two characters.
struct Parola
{
    int inizio = 0;
    int lunghezza = 0;
    qreal larghezza = 0;
    Genere genere = Genere::Testo;
    qreal pezzo = 0;
    qreal leggibile = 0;
    bool aCapo = false;
    bool aiSeparatori = false;
    bool rotta = false;
};

// The kind of a word, its joiners and break points taken out.
Genere GenereDi(const QString& parola);

// The room a readable part of a word takes in its font: its widest CaratteriLeggibili consecutive
// characters (a surrogate pair counted as one), all of a shorter word. A column that gives a word that
// much puts that many of its letters on each of its lines but the last, wherever the line starts; the
// first letters alone fall short for a word whose later letters are wider ("FUNZIONAMENTO": "NAMENT").
qreal LarghezzaLeggibile(const QFontMetricsF& metrica, const QString& parola);

// The font a stretch of the document prints in.
QFont CarattereDi(const QTextDocument& documento, const QTextCharFormat& formato);

// The words of a paragraph, those given break points already among them (rotta).
void ParoleDelBlocco(const QTextDocument& documento, const QTextBlock& blocco, std::vector<Parola>& parole);
std::vector<Parola> ParoleDelDocumento(const QTextDocument& documento);

// The widest character of a paragraph, in its font on the device: what a line of it broken between any
// two characters still needs.
qreal CarattereSpiuLargo(const QTextDocument& documento, const QTextBlock& blocco);

// A break point between every two characters of each word (never inside a surrogate pair), or after
// each of its separators only, in place of the joiners that kept it whole; a word that starts a line of
// its own (aCapo) gets a line separator in place of the blank before it. The words are edited from the
// start of the document on, each one's place moved by the edits before it.
void DaiPuntiDiRottura(QTextDocument& documento, std::vector<Parola> parole);

// A joiner at every place where a line could break inside a word ("RIC-/A-10", "3./337,40"), so
// that a line breaks at blanks only and every column is as wide as its longest word. A word
// already given break points is left as it is. True when a joiner was added.
bool UnisciParole(QTextDocument& documento);

} // namespace platform::parole
