#include "platform/AdattaPagina.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextOption>
#include <QTextTable>

#include "platform/ColonneTagliate.h"
#include "platform/ParoleStampate.h"

namespace platform {

namespace {

using namespace parole;

// Words narrower than this share of the page (headings, dates, codes) are not given break points.
constexpr qreal QuotaParolaLunga = 1.0 / 3;
// The smallest share of its font a table too wide for the page is printed in.
constexpr qreal RiduzioneMinima = 0.7;
// The smallest share a table that no sharing of the page holds is printed in before its words break below
// a readable part of them (UltimaRisorsa).
constexpr qreal RiduzioneLeggibile = 0.5;

// The whole document laid out again: inside an edit block, last, as that block's only layout
// (ModificaRimpaginata).
void Rimpagina(QTextDocument& documento)
{
    documento.markContentsDirty(0, documento.characterCount());
}

qreal LarghezzaDocumento(QTextDocument& documento)
{
    return documento.documentLayout()->documentSize().width();
}

// What the layout may pass the page's width by, its rounding: a point, far inside the margin.
qreal Tolleranza(const QTextDocument& documento)
{
    const QPaintDevice* dispositivo = documento.documentLayout()->paintDevice();
    return dispositivo == nullptr ? 1 : dispositivo->logicalDpiX() / 72.0;
}

// Where the page's text ends on the right: the page's width less the document's own margin.
qreal LimiteDestro(const QTextDocument& documento, qreal larghezza)
{
    const QTextFrameFormat formato = documento.rootFrame()->frameFormat();
    return larghezza - formato.rightMargin() - formato.border() - formato.padding();
}

// Every table that passes the page's right edge, outside other such tables, with the other chunks
// of a cut table one of them is: a cut table is one table, printed in one size.
void TabelleTroppoLarghe(QTextDocument& documento, QTextFrame& cornice, qreal destra,
                         std::vector<QTextTable*>& tabelle)
{
    for (QTextFrame* figlia : cornice.childFrames()) {
        auto* tabella = qobject_cast<QTextTable*>(figlia);
        if (tabella == nullptr || documento.documentLayout()->frameBoundingRect(tabella).right() <=
                                      destra + Tolleranza(documento)) {
            TabelleTroppoLarghe(documento, *figlia, destra, tabelle);
        } else if (std::find(tabelle.begin(), tabelle.end(), tabella) == tabelle.end()) {
            for (QTextTable* pezzo : PezziDellaTabella(*tabella)) {
                if (std::find(tabelle.begin(), tabelle.end(), pezzo) == tabelle.end()) {
                    tabelle.push_back(pezzo);
                }
            }
        }
    }
}

std::vector<QTextTable*> TabelleTroppoLarghe(QTextDocument& documento, qreal destra)
{
    std::vector<QTextTable*> tabelle;
    TabelleTroppoLarghe(documento, *documento.rootFrame(), destra, tabelle);
    return tabelle;
}

// Gives break points to the widest of the words, those the excess says must go: at least the
// widest, never one narrower than half of it or than the least width given. False when no word is as
// wide as that least width.
bool SpezzaLePiuLarghe(QTextDocument& documento, const std::vector<Parola>& parole, qreal eccesso,
                       qreal minima)
{
    const auto piuLarga =
        std::max_element(parole.begin(), parole.end(),
                         [](const Parola& a, const Parola& b) { return a.larghezza < b.larghezza; });
    if (piuLarga == parole.end() || piuLarga->larghezza < minima) {
        return false;
    }
    const qreal soglia = std::max({piuLarga->larghezza - eccesso, piuLarga->larghezza / 2, minima});
    std::vector<Parola> lunghe;
    std::copy_if(parole.begin(), parole.end(), std::back_inserter(lunghe),
                 [soglia](const Parola& parola) { return parola.larghezza >= soglia; });
    return ModificaRimpaginata(documento, [&] {
        DaiPuntiDiRottura(documento, lunghe);
        return true;
    });
}

// The text of the tables in those shares of its size, one after the other, the document laid out again.
void RiduciCarattere(QTextDocument& documento, const std::vector<QTextTable*>& tabelle,
                     const std::vector<qreal>& fattori)
{
    ModificaRimpaginata(documento, [&] {
        QTextCursor cursore(&documento);
        for (QTextTable* tabella : tabelle) {
            const int ultima = tabella->lastPosition();
            for (QTextBlock blocco = documento.findBlock(tabella->firstPosition());
                 blocco.isValid() && blocco.position() <= ultima; blocco = blocco.next()) {
                for (auto pezzi = blocco.begin(); !pezzi.atEnd(); ++pezzi) {
                    const QTextFragment pezzo = pezzi.fragment();
                    const qreal punti =
                        pezzo.isValid() ? CarattereDi(documento, pezzo.charFormat()).pointSizeF() : 0;
                    if (punti <= 0) {
                        continue;
                    }
                    qreal ridotti = punti;
                    for (const qreal fattore : fattori) {
                        ridotti *= fattore;
                    }
                    QTextCharFormat formato;
                    formato.setFontPointSize(ridotti);
                    cursore.setPosition(pezzo.position());
                    cursore.setPosition(pezzo.position() + pezzo.length(), QTextCursor::KeepAnchor);
                    cursore.mergeCharFormat(formato);
                }
            }
        }
        return true;
    });
}

// The words of a cell of a table, of each of its paragraphs, and whether it holds a table; a paragraph
// kept on one line (a heading whose blanks do not break, "white-space: nowrap") is kept apart.
struct ParoleCella
{
    std::vector<Parola> parole;
    std::vector<QTextBlock> suUnaRiga;
    bool tabelle = false;
};

// The words of the cell into lette; the widest character of its paragraphs, when asked, into carattere.
void LeggiCella(const QTextDocument& documento, const QTextTableCell& cella, ParoleCella& lette,
                qreal* carattere = nullptr)
{
    for (auto parte = cella.begin(); !parte.atEnd(); ++parte) {
        if (parte.currentFrame() != nullptr) {
            lette.tabelle = true;
            continue;
        }
        const QTextBlock blocco = parte.currentBlock();
        ParoleDelBlocco(documento, blocco, lette.parole);
        if (blocco.blockFormat().nonBreakableLines()) {
            lette.suUnaRiga.push_back(blocco);
        }
        if (carattere != nullptr) {
            *carattere = std::max(*carattere, CarattereSpiuLargo(documento, blocco));
        }
    }
}

// Per column of a table, the widths of its words that the sharing of the page keeps: the widest that
// never breaks (a number: a date, an amount, a VAT number), the widest code whole and the widest piece of
// a code broken at its separators, of every code and of those that have a separator, the widest word of the
// header, the room of a readable word, of any word and of the words that are not codes, the widest word
// given break points already, and (for the last resort) its widest character.
struct MisureColonna
{
    qreal cifre = 0;
    qreal codici = 0;
    qreal pezzi = 0;
    qreal pezziSeparati = 0;
    qreal titoli = 0;
    qreal leggibili = 0;
    qreal leggibiliTesto = 0;
    qreal carattere = 0;
    qreal rotte = 0;
};

// A cell spanning columns: its first column, how many, its words and the widest of them that never breaks.
struct Campata
{
    int prima = 0;
    int colonne = 0;
    ParoleCella lette;
    qreal cifre = 0;
};

// What the fit of a table (every chunk of a cut one) reads of it: per column the words of its own cells
// and their measures; the cells that span columns; whether a cell holds a table.
struct LetturaTabella
{
    std::vector<ParoleCella> perColonna;
    std::vector<MisureColonna> misure;
    std::vector<Campata> campate;
    bool annidate = false;
};

LetturaTabella LeggiTabella(const QTextDocument& documento, const std::vector<QTextTable*>& pezzi,
                            bool caratteri)
{
    const auto colonne = static_cast<std::size_t>(pezzi.front()->columns());
    LetturaTabella lettura;
    lettura.perColonna.resize(colonne);
    lettura.misure.resize(colonne);
    for (QTextTable* pezzo : pezzi) {
        const int intestazione = pezzo->format().headerRowCount();
        for (int r = 0; r < pezzo->rows() && static_cast<std::size_t>(pezzo->columns()) == colonne; ++r) {
            for (int c = 0; c < pezzo->columns(); ++c) {
                const QTextTableCell cella = pezzo->cellAt(r, c);
                if (cella.row() != r || cella.column() != c) {
                    continue;
                }
                if (cella.columnSpan() != 1) {
                    Campata& campata = lettura.campate.emplace_back();
                    campata.prima = c;
                    campata.colonne = cella.columnSpan();
                    LeggiCella(documento, cella, campata.lette);
                    lettura.annidate = lettura.annidate || campata.lette.tabelle;
                    for (const Parola& parola : campata.lette.parole) {
                        if (parola.genere == Genere::Cifre) {
                            campata.cifre = std::max(campata.cifre, parola.larghezza);
                        }
                    }
                    continue;
                }
                ParoleCella& lette = lettura.perColonna[static_cast<std::size_t>(c)];
                MisureColonna& misura = lettura.misure[static_cast<std::size_t>(c)];
                const std::size_t prima = lette.parole.size();
                LeggiCella(documento, cella, lette, caratteri ? &misura.carattere : nullptr);
                lettura.annidate = lettura.annidate || lette.tabelle;
                for (std::size_t p = prima; p < lette.parole.size(); ++p) {
                    const Parola& parola = lette.parole[p];
                    misura.leggibili = std::max(misura.leggibili, parola.leggibile);
                    if (parola.genere == Genere::Testo) {
                        misura.leggibiliTesto = std::max(misura.leggibiliTesto, parola.leggibile);
                    }
                    if (parola.rotta) {
                        misura.rotte = std::max(misura.rotte, parola.larghezza);
                        continue;
                    }
                    if (parola.genere == Genere::Cifre) {
                        misura.cifre = std::max(misura.cifre, parola.larghezza);
                    } else if (parola.genere == Genere::Codice) {
                        misura.codici = std::max(misura.codici, parola.larghezza);
                        misura.pezzi = std::max(misura.pezzi, parola.pezzo);
                        if (parola.pezzo < parola.larghezza - 0.5) {
                            misura.pezziSeparati = std::max(misura.pezziSeparati, parola.pezzo);
                        }
                    } else if (r < intestazione) {
                        misura.titoli = std::max(misura.titoli, parola.larghezza);
                    }
                }
            }
        }
    }
    return lettura;
}

// How much of its codes a column keeps: each whole, the widest piece between separators, only the
// readable room of its words (a code whose piece is wider, one with no separator, then breaks anywhere),
// or nothing (every code breaks anywhere; the column keeps the readable room of its other words).
enum class Codici
{
    Interi,
    AiSeparatori,
    Leggibili,
    Nessuno
};

// What the columns keep whole, from most to least, the first the page has room for: every code and
// heading; the codes, the headings breaking; the headings, the codes breaking at their separators;
// neither; the headings, the codes breaking anywhere their pieces are too wide; neither. A readable word
// and every number in every column come before any of these. Last, the codes keep nothing and every other
// word its readable room: beside invoice numbers without separators, tax codes of wide letters
// ("WWWWWW80A01H501U") leave no room for a readable part of each code. Where none of these holds a table,
// the last resort does (UltimaRisorsa), first with a smaller type; a column goes below its readable word
// only there. Before the codes break anywhere in every column, some columns keep theirs whole (Scelte).
struct Ritegno
{
    Codici codici;
    bool titoli;
    bool leggibili;
};
constexpr Ritegno Ritegni[] = {
    {Codici::Interi, true, true},        {Codici::Interi, false, true},   {Codici::AiSeparatori, true, true},
    {Codici::AiSeparatori, false, true}, {Codici::Leggibili, true, true}, {Codici::Leggibili, false, true},
    {Codici::Nessuno, false, true},
};

// Per column, the width of its widest word given break points already.
std::vector<qreal> Rotte(const LetturaTabella& lettura)
{
    std::vector<qreal> rotte;
    for (const MisureColonna& misura : lettura.misure) {
        rotte.push_back(misura.rotte);
    }
    return rotte;
}

// Per column, the width its text keeps whole in that choice. A column whose codes are no wider than
// interiFino keeps them whole whatever the choice; another keeps, where righe is given, the room of its
// widest code broken anywhere on that many lines (its widest character read, LeggiTabella).
std::vector<qreal> Intere(const LetturaTabella& lettura, const Ritegno& ritegno, qreal interiFino = 0,
                          int righe = 0)
{
    std::vector<qreal> intere(lettura.misure.size());
    for (std::size_t c = 0; c < intere.size(); ++c) {
        const MisureColonna& misura = lettura.misure[c];
        // Each line of a code broken anywhere but the last may leave up to a character's room unused.
        const qreal suPiuRighe = righe > 0 ? (misura.codici + (righe - 1) * misura.carattere) / righe : 0;
        const qreal codici = ritegno.codici == Codici::Interi || misura.codici <= interiFino ? misura.codici
                             : ritegno.codici == Codici::AiSeparatori ? std::max(misura.pezzi, suPiuRighe)
                                                                      : suPiuRighe;
        const qreal leggibili = ritegno.codici == Codici::Nessuno ? misura.leggibiliTesto : misura.leggibili;
        // Qt lays a column that cannot break out a fraction of a pixel wider than its words, and one that
        // can break a fraction narrower: what a column keeps has a pixel to spare. The readable room has one
        // more: Qt rounds each column to whole pixels of the device, passing the error on to the next, and
        // at a printer's resolution the cell's paddings round too (at 300 dpi a column given 139.9 pixels
        // left its text 116.1, not the 118.0 planned).
        intere[c] = std::max({misura.cifre, codici, ritegno.titoli ? misura.titoli : 0,
                              ritegno.leggibili ? leggibili + 1 : 0}) +
                    1;
    }
    return intere;
}

// The choices of Ritegni for a table, from most kept to least. Before the first that gives up the codes
// of every column below their separators come those that keep whole the codes of as many columns as the
// page holds, the narrowest codes first, and every heading, the other columns' codes breaking at their
// separators, then anywhere, each on two lines at most: a column of tax codes keeps them whole beside a
// column of codes too wide for the page (an IBAN without separators), while the text beside them gives
// way. A code on three lines or more would make its rows taller than the whole codes beside it save.
std::vector<std::vector<qreal>> Scelte(const LetturaTabella& lettura)
{
    // The widest code of each column whose codes that first choice does not keep whole, but of the columns
    // of the widest codes: every column's codes whole is a choice of Ritegni already.
    const std::vector<qreal> leggibili = Intere(lettura, {Codici::Leggibili, true, true});
    qreal piuLarghi = 0;
    std::vector<qreal> soglie;
    for (std::size_t c = 0; c < lettura.misure.size(); ++c) {
        const qreal codici = lettura.misure[c].codici;
        piuLarghi = std::max(piuLarghi, codici);
        if (codici + 1 > leggibili[c]) {
            soglie.push_back(codici);
        }
    }
    std::erase_if(soglie, [piuLarghi](qreal soglia) { return soglia >= piuLarghi; });
    std::sort(soglie.begin(), soglie.end(), std::greater<>());
    soglie.erase(std::unique(soglie.begin(), soglie.end()), soglie.end());
    std::vector<std::vector<qreal>> scelte;
    for (const Ritegno& ritegno : Ritegni) {
        if (ritegno.codici == Codici::Leggibili && ritegno.titoli) {
            for (const Codici altri : {Codici::AiSeparatori, Codici::Leggibili}) {
                for (const qreal soglia : soglie) {
                    scelte.push_back(Intere(lettura, {altri, true, true}, soglia, 2));
                }
            }
        }
        scelte.push_back(Intere(lettura, ritegno));
    }
    return scelte;
}

// The edits that fit the tables to the widths StringiColonne gave them: the words to break, the
// paragraphs kept on one line that must wrap.
struct Rotture
{
    std::vector<Parola> parole;
    std::vector<QTextBlock> daSciogliere;
};

// A word wider than the room it has (testo) gets break points: a code after its separators where each of
// its pieces fits, any other word anywhere; it starts a line of its own where a blank comes before it.
// A number never.
void SpezzaSePiuLarga(const QTextDocument& documento, Parola parola, qreal testo, Rotture& rotture)
{
    // A word as wide as its room, within the rounding of the sharing, stays whole.
    if (parola.rotta || parola.genere == Genere::Cifre || parola.larghezza <= testo + 0.01) {
        return;
    }
    const QTextBlock blocco = documento.findBlock(parola.inizio);
    const int dove = parola.inizio - blocco.position();
    parola.aCapo = dove > 0 && blocco.text().at(dove - 1) == QLatin1Char(' ');
    parola.aiSeparatori = parola.genere == Genere::Codice && parola.pezzo <= testo + 0.01;
    rotture.parole.push_back(parola);
}

// The words and the paragraphs kept on one line of a table's columns wider than the room each column's
// text has (testo), and those of its cells spanning columns wider than the room of the columns they span.
void RottureDellaTabella(const QTextDocument& documento, const LetturaTabella& lettura,
                         const std::vector<qreal>& testo, bool campate, Rotture& rotture)
{
    const auto Sciogli = [&](const ParoleCella& lette, qreal spazio) {
        for (const QTextBlock& blocco : lette.suUnaRiga) {
            if (blocco.layout() != nullptr && blocco.layout()->minimumWidth() > spazio) {
                rotture.daSciogliere.push_back(blocco);
            }
        }
    };
    for (std::size_t c = 0; c < testo.size(); ++c) {
        for (const Parola& parola : lettura.perColonna[c].parole) {
            SpezzaSePiuLarga(documento, parola, testo[c], rotture);
        }
        Sciogli(lettura.perColonna[c], testo[c]);
    }
    if (!campate) {
        return;
    }
    for (const Campata& campata : lettura.campate) {
        qreal spazio = 0;
        for (int c = campata.prima; c < campata.prima + campata.colonne; ++c) {
            spazio += testo[static_cast<std::size_t>(c)];
        }
        for (const Parola& parola : campata.lette.parole) {
            SpezzaSePiuLarga(documento, parola, spazio, rotture);
        }
        Sciogli(campata.lette, spazio);
    }
}

// Makes the edits, in the change of the fit that reads them (ModificaRimpaginata lays it out).
void ApplicaRotture(QTextDocument& documento, const Rotture& rotture)
{
    // The blanks a heading kept on one line holds are blanks that do not break; as long as each, they
    // change no place in the document.
    for (const QTextBlock& blocco : rotture.daSciogliere) {
        QTextCursor cursore(blocco);
        QTextBlockFormat formato = blocco.blockFormat();
        formato.setNonBreakableLines(false);
        cursore.setBlockFormat(formato);
        const QString testo = blocco.text();
        for (qsizetype i = 0; i < testo.size(); ++i) {
            if (testo.at(i) == QChar::Nbsp) {
                cursore.setPosition(blocco.position() + static_cast<int>(i));
                cursore.setPosition(blocco.position() + static_cast<int>(i) + 1, QTextCursor::KeepAnchor);
                cursore.insertText(QStringLiteral(" "));
            }
        }
    }
    DaiPuntiDiRottura(documento, rotture.parole);
}

// At the smallest size, each table still too wide for the page (with the other chunks of the cut
// table it is one of) shares the width by the words that must stay whole (StringiColonne): a number
// keeps its room, and so does a readable word in each column (a column of text narrower
// would run its words down the page a few letters a line); a code keeps its own room, or breaks at
// its separators, or anywhere, and a heading its own, where the page can give them that (Ritegni). The
// words wider than the room their column then has, and only they, get break points (a code after its
// separators, anywhere only where a piece of it is wider than that room), each starting a line of its
// own where a blank comes before it, so that a cell's text breaks at its blanks before it breaks inside
// a word; a paragraph kept on one line and wider than its column wraps at its blanks. True when a table
// changed.
bool StringiTabelle(QTextDocument& documento, qreal destra)
{
    // One change for every table: a table's new columns change neither the words nor the width of the
    // next, which is read on the layout as it was.
    return ModificaRimpaginata(documento, [&] {
        Rotture rotture;
        std::vector<QTextTable*> fatte;
        bool cambiate = false;
        for (QTextTable* tabella : TabelleTroppoLarghe(documento, destra)) {
            if (std::find(fatte.begin(), fatte.end(), tabella) != fatte.end()) {
                continue;
            }
            const std::vector<QTextTable*> pezzi = PezziDellaTabella(*tabella);
            fatte.insert(fatte.end(), pezzi.begin(), pezzi.end());
            const LetturaTabella lettura = LeggiTabella(documento, pezzi, true);
            if (lettura.annidate) {
                continue;
            }
            const std::vector<std::vector<qreal>> scelte = Scelte(lettura);
            const std::vector<qreal> testo =
                StringiColonne(documento, pezzi, scelte, destra, nullptr, Rotte(lettura));
            if (testo.empty()) {
                continue;
            }
            cambiate = true;
            RottureDellaTabella(documento, lettura, testo, false, rotture);
        }
        if (!cambiate) {
            return false;
        }
        ApplicaRotture(documento, rotture);
        return true;
    });
}

// The last resort, for each table that nothing before held on the page: its numbers keep their
// room, whatever else gives way. First its type: the table prints smaller, as much as the page's excess
// says, down to RiduzioneLeggibile of its size, its text keeping a readable room, its codes with separators
// the room of their widest piece between them and the others breaking anywhere (the last of Ritegni). Where
// that size is not small enough, every word but the numbers breaks where it must (anywhere), a cell spanning
// columns included, each column keeping its widest character, and the type goes on shrinking as far as the
// numbers then need. The widths are fixed on the table as the sharing fixes them (StringiColonne); since only
// the cells' paddings and borders do not narrow with the text, a table whose paddings and borders leave the
// page any room at all is held. True when a table changed.
bool UltimaRisorsa(QTextDocument& documento, qreal destra)
{
    // One change for every table, as StringiTabelle; a smaller type is laid out at once, to be read.
    return ModificaRimpaginata(documento, [&] {
        Rotture rotture;
        std::vector<QTextTable*> fatte;
        bool cambiate = false;
        // The table reaches the last resort at the smallest size of the rounds before.
        constexpr qreal FattoreLeggibile = RiduzioneLeggibile / RiduzioneMinima;
        for (QTextTable* tabella : TabelleTroppoLarghe(documento, destra)) {
            if (std::find(fatte.begin(), fatte.end(), tabella) != fatte.end()) {
                continue;
            }
            const std::vector<QTextTable*> pezzi = PezziDellaTabella(*tabella);
            fatte.insert(fatte.end(), pezzi.begin(), pezzi.end());
            bool leggibile = true;
            qreal ridotta = 1;
            // Text narrows with its type a little otherwise than in proportion (the fonts' hinting): each
            // step reads the table again, and the next takes what is still missing.
            for (int passo = 0; passo < 24; ++passo) {
                const LetturaTabella lettura = LeggiTabella(documento, pezzi, true);
                if (lettura.annidate) {
                    break;
                }
                std::vector<qreal> intere = Intere(lettura, std::end(Ritegni)[-1]);
                for (std::size_t c = 0; c < intere.size(); ++c) {
                    const MisureColonna& misura = lettura.misure[c];
                    intere[c] = leggibile
                                    ? std::max({intere[c], misura.carattere + 1, misura.pezziSeparati + 1})
                                    : std::max(misura.cifre, misura.carattere) + 1;
                }
                // A number in a cell spanning columns: the columns it spans give it its room.
                for (const Campata& campata : lettura.campate) {
                    qreal spazio = 0;
                    for (int c = campata.prima; c < campata.prima + campata.colonne; ++c) {
                        spazio += intere[static_cast<std::size_t>(c)];
                    }
                    intere[static_cast<std::size_t>(campata.prima + campata.colonne - 1)] +=
                        std::max<qreal>(0, campata.cifre + 1 - spazio);
                }
                Mancanza mancanza;
                const std::vector<qreal> testo =
                    StringiColonne(documento, pezzi, {intere}, destra, &mancanza, Rotte(lettura));
                if (!testo.empty()) {
                    cambiate = true;
                    RottureDellaTabella(documento, lettura, testo, true, rotture);
                    break;
                }
                qreal fattore = mancanza.testo > mancanza.eccesso
                                    ? (mancanza.testo - mancanza.eccesso) / mancanza.testo * 0.98
                                    : 0;
                if (leggibile && ridotta * fattore < FattoreLeggibile) {
                    // The readable room would need the type smaller than that: the words give way, at that
                    // size.
                    leggibile = false;
                    fattore = FattoreLeggibile / ridotta;
                } else if (fattore <= 0) {
                    // The paddings and borders alone pass the page.
                    break;
                }
                if (fattore < 0.999) {
                    RiduciCarattere(documento, pezzi, {fattore});
                    ridotta *= fattore;
                    cambiate = true;
                }
            }
        }
        if (!cambiate) {
            return false;
        }
        ApplicaRotture(documento, rotture);
        return true;
    });
}

} // namespace

bool ModificaRimpaginata(QTextDocument& documento, const std::function<bool()>& modifica)
{
    QTextCursor cambio(&documento);
    cambio.beginEditBlock();
    const bool cambiato = modifica();
    if (cambiato) {
        Rimpagina(documento);
    }
    cambio.endEditBlock();
    return cambiato;
}

bool PreparaPerIlDispositivo(QTextDocument& documento, qreal larghezza)
{
    const bool unite = UnisciParole(documento);
    const bool allineate = AllineaColonneSulDispositivo(documento, larghezza);
    return unite || allineate;
}

void AdattaImpaginato(QTextDocument& documento, qreal larghezza)
{
    const qreal destra = LimiteDestro(documento, larghezza);
    const qreal massima = larghezza + Tolleranza(documento);
    // The chunks of a cut table take the columns this device needs for their words; again after
    // every change of the words' widths.
    const auto AllineaPezzi = [&](bool riempi = false) {
        ModificaRimpaginata(documento, [&] {
            return AdattaColonneTagliate(documento, destra, Tolleranza(documento), riempi);
        });
    };
    AllineaPezzi();
    // The words far too long for a column break, and only they, between any two characters, whatever they
    // are but numbers: the widest first, each round those the page's excess says must go, so that
    // a table's headings and its other words keep whole.
    for (int giro = 0; giro < 8 && LarghezzaDocumento(documento) > massima; ++giro) {
        std::vector<Parola> parole = ParoleDelDocumento(documento);
        parole.erase(std::remove_if(
                         parole.begin(), parole.end(),
                         [](const Parola& parola) { return parola.rotta || parola.genere == Genere::Cifre; }),
                     parole.end());
        if (!SpezzaLePiuLarghe(documento, parole, LarghezzaDocumento(documento) - larghezza,
                               larghezza * QuotaParolaLunga)) {
            break;
        }
        AllineaPezzi();
    }
    // A table whose words all fit their columns but not side by side prints smaller, a tenth at a time,
    // the last step down to the smallest size. Each step lays the whole document out again, so a step at
    // which even all of every such table's width narrowed with its text would leave each too wide is
    // not laid out: the next is taken with it. A table that the smallest size would leave too wide so
    // goes there at once, and the others with it.
    const auto Passo = [](qreal fattore) { return std::max(0.9, RiduzioneMinima / fattore); };
    for (qreal fattore = 1; fattore > RiduzioneMinima + 0.001 && LarghezzaDocumento(documento) > massima;) {
        const std::vector<QTextTable*> tabelle = TabelleTroppoLarghe(documento, destra);
        if (tabelle.empty()) {
            break;
        }
        std::vector<qreal> passi{Passo(fattore)};
        qreal dopo = fattore * passi.back();
        const auto Larga = [&](QTextTable* tabella, qreal fattoreDopo, qreal limite) {
            const QRectF area = documento.documentLayout()->frameBoundingRect(tabella);
            return area.left() + area.width() * fattoreDopo / fattore > limite;
        };
        if (std::any_of(tabelle.begin(), tabelle.end(),
                        [&](QTextTable* tabella) { return Larga(tabella, RiduzioneMinima, destra); })) {
            passi = {RiduzioneMinima / fattore};
            dopo = RiduzioneMinima;
        }
        while (dopo > RiduzioneMinima + 0.001 &&
               std::all_of(tabelle.begin(), tabelle.end(), [&](QTextTable* tabella) {
                   return Larga(tabella, dopo, destra + Tolleranza(documento));
               })) {
            passi.push_back(Passo(dopo));
            dopo *= passi.back();
        }
        RiduciCarattere(documento, tabelle, passi);
        for (const qreal passo : passi) {
            fattore *= passo;
        }
        AllineaPezzi();
        if (passi.size() > 1) {
            // The cut tables' columns were just given the room measured on the layout before these steps,
            // whose far wider columns Qt rounded to whole pixels otherwise: a table could end two pixels
            // short of the page, a text in it taking a line more a row. Laid out at this size, they take
            // the room this layout shows them.
            AllineaPezzi(true);
        }
    }
    // At the smallest size, the tables still too wide share the page by the words that must stay whole;
    // those that nothing shares on the page are held by the last resort.
    if (LarghezzaDocumento(documento) > massima && StringiTabelle(documento, destra)) {
        AllineaPezzi();
    }
    if (LarghezzaDocumento(documento) > massima && UltimaRisorsa(documento, destra)) {
        AllineaPezzi();
    }
    if (LarghezzaDocumento(documento) > massima) {
        // Still wider than the page (a table whose paddings and borders alone pass it, a table inside a
        // cell, a paragraph's word wider than the page): what lies beyond its edge would be lost, so words
        // may break where they must.
        QTextOption opzione = documento.defaultTextOption();
        opzione.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        documento.setDefaultTextOption(opzione);
        // The cut tables' columns, as wide as their words until now, narrow to the page.
        AllineaPezzi();
    }
}

} // namespace platform
