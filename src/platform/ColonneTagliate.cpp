#include "platform/ColonneTagliate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include "platform/MisureTabelle.h"
#include "platform/Report.h"

namespace platform {

namespace {

// The widths of the sample's columns, each with its padding and borders (given in pixels of the
// screen, laid out scaled to the device); empty when a column has no cell of its own.
std::vector<qreal> LarghezzeColonne(QTextDocument& campione, QTextTable& tabella, qreal scala)
{
    QAbstractTextDocumentLayout* impaginazione = campione.documentLayout();
    std::vector<qreal> larghezze(static_cast<std::size_t>(tabella.columns()), -1);
    for (int r = 0; r < tabella.rows(); ++r) {
        for (int c = 0; c < tabella.columns(); ++c) {
            qreal& larghezza = larghezze[static_cast<std::size_t>(c)];
            const QTextTableCell cella = tabella.cellAt(r, c);
            if (larghezza >= 0 || cella.column() != c || cella.columnSpan() != 1) {
                continue;
            }
            larghezza = impaginazione->blockBoundingRect(cella.firstCursorPosition().block()).width() +
                        scala * MarginiOrizzontali(cella.format(), tabella.format());
        }
    }
    if (std::any_of(larghezze.begin(), larghezze.end(), [](qreal larghezza) { return larghezza <= 0; })) {
        return {};
    }
    return larghezze;
}

// The least width each column of a table takes on the device it is laid out for, in the device's
// pixels, as Qt reckons it: the cell's longest line that cannot break (lines break at blanks only, so
// its longest word) with the room around its text; a cell spanning columns shares its own among them
// as Qt does, evenly from the first.
std::vector<qreal> MinimiColonne(QTextDocument& documento, QTextTable& tabella, qreal scala)
{
    QAbstractTextDocumentLayout* impaginazione = documento.documentLayout();
    const QTextTableFormat formatoTabella = tabella.format();
    std::vector<qreal> minimi(static_cast<std::size_t>(tabella.columns()), 0);
    // A cell spanning columns: its first column, how many, the width it needs.
    struct Campata
    {
        int prima;
        int colonne;
        qreal serve;
    };
    std::vector<Campata> campate;
    for (int riga = 0; riga < tabella.rows(); ++riga) {
        for (int colonna = 0, campata = 1; colonna < tabella.columns(); colonna += campata) {
            const QTextTableCell cella = tabella.cellAt(riga, colonna);
            if (!cella.isValid()) {
                campata = 1;
                continue;
            }
            // Stepping by the spans, the cell's first column is the one reached.
            const QTextCharFormat formato = cella.format();
            campata = std::max(1, formato.tableCellColumnSpan());
            if (formato.tableCellRowSpan() > 1 && cella.row() != riga) {
                continue;
            }
            qreal testo = 0;
            for (auto parte = cella.begin(); !parte.atEnd(); ++parte) {
                if (QTextFrame* cornice = parte.currentFrame()) {
                    testo = std::max(testo, impaginazione->frameBoundingRect(cornice).width());
                    continue;
                }
                const QTextBlock blocco = parte.currentBlock();
                if (blocco.layout() != nullptr) {
                    const QTextBlockFormat paragrafo = blocco.blockFormat();
                    testo = std::max(testo, blocco.layout()->minimumWidth() + paragrafo.leftMargin() +
                                                paragrafo.rightMargin());
                }
            }
            const qreal serve = testo + scala * MarginiOrizzontali(formato, formatoTabella);
            if (campata > 1) {
                campate.push_back({colonna, campata, serve});
            } else {
                qreal& minimo = minimi[static_cast<std::size_t>(colonna)];
                minimo = std::max(minimo, serve);
            }
        }
    }
    for (const Campata& campata : campate) {
        qreal resto = campata.serve;
        for (int n = 0; n < campata.colonne && resto > 0; ++n) {
            qreal& minimo = minimi[static_cast<std::size_t>(campata.prima + n)];
            minimo = std::max(minimo, resto / (campata.colonne - n));
            resto -= minimo;
        }
    }
    return minimi;
}

// Column widths as near the given ones as the room allows: none narrower than its minimum; where
// together they pass the room, the excess comes from each column in proportion to what it has beyond
// its minimum (a column of descriptions wraps at another blank, a column of dates gives nothing it
// needs). When even the minima pass the room, the minima.
std::vector<qreal> LarghezzeEntro(const std::vector<qreal>& date, const std::vector<qreal>& minimi,
                                  qreal spazio)
{
    std::vector<qreal> larghezze(date.size());
    qreal somma = 0;
    qreal sommaMinimi = 0;
    for (std::size_t c = 0; c < date.size(); ++c) {
        larghezze[c] = std::max(date[c], minimi[c]);
        somma += larghezze[c];
        sommaMinimi += minimi[c];
    }
    if (somma <= spazio) {
        return larghezze;
    }
    if (sommaMinimi >= spazio) {
        return minimi;
    }
    const qreal quota = (somma - spazio) / (somma - sommaMinimi);
    for (std::size_t c = 0; c < date.size(); ++c) {
        larghezze[c] -= (larghezze[c] - minimi[c]) * quota;
    }
    return larghezze;
}

// Column widths in pixels of the device as the fixed widths of a table's format, in pixels of the
// screen (which the layout scales to the device), and back.
QList<QTextLength> LarghezzeFisse(const std::vector<qreal>& larghezze, qreal scala)
{
    QList<QTextLength> vincoli;
    for (const qreal larghezza : larghezze) {
        vincoli << QTextLength(QTextLength::FixedLength, larghezza / scala);
    }
    return vincoli;
}

std::vector<qreal> LarghezzeDi(const QList<QTextLength>& vincoli, qreal scala)
{
    std::vector<qreal> larghezze;
    for (const QTextLength& vincolo : vincoli) {
        larghezze.push_back(vincolo.rawValue() * scala);
    }
    return larghezze;
}

// The chunks of each cut table of the document, by the number of the table they came from.
std::map<int, std::vector<QTextTable*>> PezziPerTabella(QTextDocument& documento)
{
    std::vector<QTextTable*> tabelle;
    RaccogliTabelle(*documento.rootFrame(), tabelle);
    std::map<int, std::vector<QTextTable*>> pezzi;
    for (QTextTable* tabella : tabelle) {
        const int numero = tabella->format().intProperty(TabellaDiOrigine);
        if (numero > 0) {
            pezzi[numero].push_back(tabella);
        }
    }
    return pezzi;
}

// The columns of a cut table's sample (the page's head and the table's header and widest rows) laid
// out alone on the device at the page's width, its words kept whole and those too long for the page
// broken as on the page, as fixed widths for the chunks; empty when the sample's table does not have
// the chunks' columns. Even columns of given widths may differ from one cut table to the next: a
// column widens for the longest word of its rows, since words are never broken.
QList<QTextLength> ColonneDelCampione(const QTextDocument& documento, const QString& html,
                                      QPaintDevice& dispositivo, qreal larghezzaPagina, int colonne)
{
    QTextDocument campione;
    campione.setUndoRedoEnabled(false);
    campione.setDefaultFont(documento.defaultFont());
    campione.setDefaultTextOption(documento.defaultTextOption());
    campione.setHtml(html);
    Report::SeparaBordiCollassati(campione);
    // Given after the changes above, each of which would otherwise lay the sample out again.
    campione.documentLayout()->setPaintDevice(&dispositivo);
    campione.setTextWidth(larghezzaPagina);
    Report::AdattaAllaPagina(campione, larghezzaPagina);
    std::vector<QTextTable*> tabelle;
    RaccogliTabelle(*campione.rootFrame(), tabelle);
    if (tabelle.empty() || tabelle.front()->columns() != colonne) {
        return {};
    }
    const qreal scala = ScalaFormati(&dispositivo);
    const std::vector<qreal> larghezze = LarghezzeColonne(campione, *tabelle.front(), scala);
    if (larghezze.empty()) {
        return {};
    }
    // Given as fixed widths, the columns round on the device otherwise than Qt's own did (at 96 dpi
    // the table may pass the page by a few pixels): the sample takes them and is fitted to the page's
    // text as each chunk is, so that the chunks laid out with them need no further fit.
    const QList<QTextLength> vincoli = LarghezzeFisse(larghezze, scala);
    QTextTableFormat formato = tabelle.front()->format();
    formato.setColumnWidthConstraints(vincoli);
    formato.setProperty(TabellaDiOrigine, 1);
    formato.setProperty(LarghezzeDelCampione, vincoli);
    tabelle.front()->setFormat(formato);
    const QTextFrameFormat pagina = campione.rootFrame()->frameFormat();
    const qreal destra = larghezzaPagina - pagina.rightMargin() - pagina.border() - pagina.padding();
    AdattaColonneTagliate(campione, destra, dispositivo.logicalDpiX() / 72.0);
    return tabelle.front()->format().columnWidthConstraints();
}

} // namespace

void AllineaColonneTagliate(QTextDocument& documento, const HtmlTagliato& tagliato, const QPageLayout& pagina)
{
    if (tagliato.tabelle.empty()) {
        return;
    }
    std::vector<QTextTable*> tabelle;
    RaccogliTabelle(*documento.rootFrame(), tabelle);
    // The samples are laid out on a PDF writer at the resolution of the pages, so that their text
    // measures as on the page; each device lays them out again (AllineaColonneSulDispositivo).
    constexpr int Risoluzione = 1200;
    QBuffer nulla;
    nulla.open(QIODevice::WriteOnly);
    QPdfWriter dispositivo(&nulla);
    dispositivo.setResolution(Risoluzione);
    dispositivo.setPageLayout(pagina);
    const qreal larghezzaPagina = pagina.paintRectPixels(dispositivo.logicalDpiX()).width();

    int numero = 0;
    for (const TabellaTagliata& tagliata : tagliato.tabelle) {
        ++numero;
        std::vector<QTextTable*> pezzi;
        for (const TabellaTagliata::Pezzo& pezzo : tagliata.pezzi) {
            if (pezzo.indice >= static_cast<int>(tabelle.size()) ||
                tabelle[static_cast<std::size_t>(pezzo.indice)]->rows() != pezzo.righe) {
                break;
            }
            pezzi.push_back(tabelle[static_cast<std::size_t>(pezzo.indice)]);
        }
        // Tables Qt made differently from the page's text are left as they are.
        if (pezzi.size() != tagliata.pezzi.size() ||
            std::any_of(pezzi.begin(), pezzi.end(),
                        [&](QTextTable* pezzo) { return pezzo->columns() != pezzi.front()->columns(); })) {
            continue;
        }
        const QString campione = tagliato.testa + tagliata.campione;
        const QList<QTextLength> vincoli =
            ColonneDelCampione(documento, campione, dispositivo, larghezzaPagina, pezzi.front()->columns());
        if (vincoli.isEmpty()) {
            continue;
        }
        // Every chunk takes the sample's columns exactly.
        for (QTextTable* pezzo : pezzi) {
            QTextTableFormat formato = pezzo->format();
            formato.setColumnWidthConstraints(vincoli);
            formato.setProperty(TabellaDiOrigine, numero);
            formato.setProperty(LarghezzeDelCampione, vincoli);
            formato.setProperty(CampioneDellaTabella, campione);
            pezzo->setFormat(formato);
        }
    }
}

bool AllineaColonneSulDispositivo(QTextDocument& documento, qreal larghezza)
{
    QPaintDevice* dispositivo = documento.documentLayout()->paintDevice();
    if (dispositivo == nullptr) {
        return false;
    }
    // One change for all the chunks: each change of its own would lay out the document up to it.
    QTextCursor modifica(&documento);
    modifica.beginEditBlock();
    bool cambiate = false;
    for (const auto& [numero, pezzi] : PezziPerTabella(documento)) {
        const QTextTableFormat formato = pezzi.front()->format();
        const QString campione = formato.stringProperty(CampioneDellaTabella);
        if (campione.isEmpty() || std::any_of(pezzi.begin(), pezzi.end(), [&](QTextTable* pezzo) {
                return pezzo->columns() != pezzi.front()->columns();
            })) {
            continue;
        }
        const QList<QTextLength> vincoli =
            ColonneDelCampione(documento, campione, *dispositivo, larghezza, pezzi.front()->columns());
        if (vincoli.isEmpty() || vincoli == formato.columnWidthConstraints()) {
            continue;
        }
        for (QTextTable* pezzo : pezzi) {
            QTextTableFormat proprio = pezzo->format();
            proprio.setColumnWidthConstraints(vincoli);
            proprio.setProperty(LarghezzeDelCampione, vincoli);
            pezzo->setFormat(proprio);
        }
        cambiate = true;
    }
    modifica.endEditBlock();
    return cambiate;
}

bool AdattaColonneTagliate(QTextDocument& documento, qreal destra, qreal tolleranza, bool riempi)
{
    const std::map<int, std::vector<QTextTable*>> tagliate = PezziPerTabella(documento);
    if (tagliate.empty()) {
        return false;
    }
    QAbstractTextDocumentLayout* impaginazione = documento.documentLayout();
    // Measured on the whole document as laid out.
    impaginazione->documentSize();
    const qreal scala = ScalaFormati(impaginazione->paintDevice());
    QTextCursor modifica(&documento);
    modifica.beginEditBlock();
    bool cambiate = false;
    for (const auto& [numero, pezzi] : tagliate) {
        const QTextTableFormat formato = pezzi.front()->format();
        const QList<QTextLength> vincoli = formato.columnWidthConstraints();
        const QList<QTextLength> campione = formato.lengthVectorProperty(LarghezzeDelCampione);
        const auto colonne = static_cast<std::size_t>(pezzi.front()->columns());
        const auto Fisse = [colonne](const QList<QTextLength>& larghezze) {
            return static_cast<std::size_t>(larghezze.size()) == colonne &&
                   std::all_of(larghezze.begin(), larghezze.end(), [](const QTextLength& larghezza) {
                       return larghezza.type() == QTextLength::FixedLength;
                   });
        };
        if (!Fisse(vincoli) || !Fisse(campione) ||
            std::any_of(pezzi.begin(), pezzi.end(), [&](QTextTable* pezzo) {
                return static_cast<std::size_t>(pezzo->columns()) != colonne;
            })) {
            continue;
        }
        const std::vector<qreal> date = LarghezzeDi(vincoli, scala);
        const std::vector<qreal> iniziali = LarghezzeDi(campione, scala);
        std::vector<qreal> minimi(colonne, 0);
        qreal spazio = std::numeric_limits<qreal>::max();
        for (QTextTable* pezzo : pezzi) {
            const std::vector<qreal> propri = MinimiColonne(documento, *pezzo, scala);
            // Qt widens a column of given width to its minimum; what the chunk takes besides its
            // columns (borders, spacing) stays as it is.
            qreal colonneOra = 0;
            for (std::size_t c = 0; c < colonne; ++c) {
                colonneOra += std::max(date[c], propri[c]);
                minimi[c] = std::max(minimi[c], propri[c]);
            }
            spazio = std::min(spazio, destra - impaginazione->frameBoundingRect(pezzo).right() + colonneOra);
        }
        // Columns that hold their words and pass the page's edge by no more than the layout's rounding
        // are left as they are: laid out again, they would print the same. With riempi, not those the
        // room lets widen.
        const std::vector<qreal> larghezze = LarghezzeEntro(iniziali, minimi, spazio);
        bool buone = true;
        bool strette = false;
        qreal somma = 0;
        for (std::size_t c = 0; c < colonne; ++c) {
            buone = buone && date[c] >= minimi[c];
            strette = strette || larghezze[c] > date[c] + 0.01;
            somma += date[c];
        }
        if (buone && somma <= spazio + tolleranza && !(riempi && strette)) {
            continue;
        }
        bool uguali = true;
        for (std::size_t c = 0; c < colonne; ++c) {
            uguali = uguali && std::abs(larghezze[c] - date[c]) < 0.01;
        }
        if (uguali) {
            continue;
        }
        const QList<QTextLength> nuovi = LarghezzeFisse(larghezze, scala);
        for (QTextTable* pezzo : pezzi) {
            QTextTableFormat proprio = pezzo->format();
            proprio.setColumnWidthConstraints(nuovi);
            pezzo->setFormat(proprio);
        }
        cambiate = true;
    }
    modifica.endEditBlock();
    return cambiate;
}

std::vector<qreal> StringiColonne(QTextDocument& documento, const std::vector<QTextTable*>& tabelle,
                                  const std::vector<std::vector<qreal>>& scelte, qreal destra,
                                  Mancanza* mancanza, const std::vector<qreal>& rotte)
{
    if (tabelle.empty()) {
        return {};
    }
    const auto colonne = static_cast<std::size_t>(tabelle.front()->columns());
    if (colonne == 0 ||
        std::any_of(scelte.begin(), scelte.end(),
                    [&](const std::vector<qreal>& intere) { return intere.size() != colonne; }) ||
        std::any_of(tabelle.begin(), tabelle.end(), [&](QTextTable* tabella) {
            return static_cast<std::size_t>(tabella->columns()) != colonne;
        })) {
        return {};
    }
    QAbstractTextDocumentLayout* impaginazione = documento.documentLayout();
    impaginazione->documentSize();
    const qreal scala = ScalaFormati(impaginazione->paintDevice());
    // What each column has now (its given width, or Qt's own for a table without), the least Qt gives
    // it, the room around its text, and the room the tables have for their columns.
    std::vector<qreal> minimi(colonne, 0);
    std::vector<qreal> margini(colonne, 0);
    qreal spazio = std::numeric_limits<qreal>::max();
    for (QTextTable* tabella : tabelle) {
        const QList<QTextLength> vincoli = tabella->format().columnWidthConstraints();
        const bool fisse = static_cast<std::size_t>(vincoli.size()) == colonne &&
                           std::all_of(vincoli.begin(), vincoli.end(), [](const QTextLength& vincolo) {
                               return vincolo.type() == QTextLength::FixedLength;
                           });
        const std::vector<qreal> propri = MinimiColonne(documento, *tabella, scala);
        const std::vector<qreal> ora =
            fisse ? LarghezzeDi(vincoli, scala) : LarghezzeColonne(documento, *tabella, scala);
        if (ora.size() != colonne) {
            return {};
        }
        qreal colonneOra = 0;
        for (std::size_t c = 0; c < colonne; ++c) {
            colonneOra += fisse ? std::max(ora[c], propri[c]) : ora[c];
            minimi[c] = std::max(minimi[c], propri[c]);
        }
        spazio = std::min(spazio, destra - impaginazione->frameBoundingRect(tabella).right() + colonneOra);
        for (int r = 0; r < tabella->rows(); ++r) {
            for (std::size_t c = 0; c < colonne; ++c) {
                const QTextTableCell cella = tabella->cellAt(r, static_cast<int>(c));
                if (cella.row() == r && cella.column() == static_cast<int>(c) && cella.columnSpan() == 1) {
                    margini[c] =
                        std::max(margini[c], scala * MarginiOrizzontali(cella.format(), tabella->format()));
                }
            }
        }
    }
    // Laid out again, the columns take up to a pixel more than given each: the room keeps that to spare,
    // so that the table ends within the page and its columns are not narrowed again.
    spazio -= static_cast<qreal>(colonne);
    // A word broken before may take its whole width, as a word whole would.
    for (std::size_t c = 0; c < colonne && c < rotte.size(); ++c) {
        if (rotte[c] > 0) {
            minimi[c] = std::max(minimi[c], rotte[c] + margini[c]);
        }
    }
    // Each column at least its words that must stay whole, at most its longest word; between, one
    // level for all, so that the widest words give their room first. The first choice the room holds.
    std::vector<qreal> basse(colonne);
    const qreal massima = *std::max_element(minimi.begin(), minimi.end());
    const auto scelta = std::find_if(scelte.begin(), scelte.end(), [&](const std::vector<qreal>& intere) {
        qreal sommaBasse = 0;
        for (std::size_t c = 0; c < colonne; ++c) {
            basse[c] = std::min(minimi[c], intere[c] > 0 ? intere[c] + margini[c] : margini[c]);
            sommaBasse += basse[c];
        }
        return sommaBasse <= spazio;
    });
    if (scelta == scelte.end()) {
        if (mancanza != nullptr && !scelte.empty()) {
            // The last choice, the least kept: what it passes the room by, and the part of it that is text.
            *mancanza = {};
            for (std::size_t c = 0; c < colonne; ++c) {
                const qreal intere = scelte.back()[c];
                const qreal bassa = std::min(minimi[c], intere > 0 ? intere + margini[c] : margini[c]);
                mancanza->eccesso += bassa;
                mancanza->testo += std::max<qreal>(0, bassa - margini[c]);
            }
            mancanza->eccesso -= spazio;
        }
        return {};
    }
    const auto Larghezze = [&](qreal livello) {
        std::vector<qreal> larghezze(colonne);
        for (std::size_t c = 0; c < colonne; ++c) {
            larghezze[c] = std::clamp(livello, basse[c], minimi[c]);
        }
        return larghezze;
    };
    const auto Somma = [](const std::vector<qreal>& larghezze) {
        qreal somma = 0;
        for (const qreal larghezza : larghezze) {
            somma += larghezza;
        }
        return somma;
    };
    qreal sotto = 0;
    qreal sopra = massima;
    for (int passo = 0; passo < 60 && sopra - sotto > 0.01; ++passo) {
        const qreal livello = (sotto + sopra) / 2;
        (Somma(Larghezze(livello)) > spazio ? sopra : sotto) = livello;
    }
    const std::vector<qreal> larghezze = Larghezze(sotto);
    // The tables become one cut table if they were not, so that each later fit keeps their columns.
    int numero = tabelle.front()->format().intProperty(TabellaDiOrigine);
    if (numero <= 0) {
        const std::map<int, std::vector<QTextTable*>> tagliate = PezziPerTabella(documento);
        numero = tagliate.empty() ? 1 : tagliate.rbegin()->first + 1;
    }
    const QList<QTextLength> vincoli = LarghezzeFisse(larghezze, scala);
    QTextCursor modifica(&documento);
    modifica.beginEditBlock();
    for (QTextTable* tabella : tabelle) {
        QTextTableFormat formato = tabella->format();
        formato.setColumnWidthConstraints(vincoli);
        formato.setProperty(TabellaDiOrigine, numero);
        formato.setProperty(LarghezzeDelCampione, vincoli);
        tabella->setFormat(formato);
    }
    modifica.endEditBlock();
    std::vector<qreal> testo(colonne);
    for (std::size_t c = 0; c < colonne; ++c) {
        testo[c] = larghezze[c] - margini[c];
    }
    return testo;
}

std::vector<QTextTable*> PezziDellaTabella(QTextTable& tabella)
{
    const int numero = tabella.format().intProperty(TabellaDiOrigine);
    if (numero <= 0) {
        return {&tabella};
    }
    return PezziPerTabella(*tabella.document())[numero];
}

} // namespace platform
