#include "platform/RigheIntere.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextTable>

#include "platform/MisureTabelle.h"

namespace platform {

namespace {

// A row a page's foot would cut is kept whole by a guard at the top of each of its cells: an empty
// first paragraph whose one line holds an object of no width, as tall as the row. The page's breaks
// see a line that tall: where the row does not fit above the foot, every cell's guard goes to the
// next page, and Qt, finding no cell that starts on the page, moves the whole row there (the row
// above reaching down to the foot). The paragraph's lines take no room, so the guard changes nothing
// else; a row taller than a page has a guard that fits no page, and Qt splits it as it would anyway.
constexpr int OggettoGuardia = QTextFormat::UserObject + 0x0521;
// In the guard object's format, its height in pixels of the device the document is laid out for.
constexpr int AltezzaGuardia = QTextFormat::UserProperty + 0x0521;
// In the guard paragraph's format.
constexpr int ParagrafoGuardia = QTextFormat::UserProperty + 0x0522;
// A heading is kept with its table the same way: a guard paragraph before it, as tall as the heading
// and the table's first rows together, moves them to the next page when they do not fit above the foot.
constexpr int OggettoGuardiaTitolo = QTextFormat::UserObject + 0x0522;

class Guardia : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& formato) override
    {
        return {0, formato.doubleProperty(AltezzaGuardia)};
    }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
};

bool EGuardia(const QTextBlock& blocco)
{
    return blocco.blockFormat().boolProperty(ParagrafoGuardia);
}

// The tables of the page, not those inside other tables.
std::vector<QTextTable*> TabellePagina(QTextDocument& documento)
{
    std::vector<QTextTable*> tabelle;
    for (QTextFrame* cornice : documento.rootFrame()->childFrames()) {
        if (auto* tabella = qobject_cast<QTextTable*>(cornice)) {
            tabelle.push_back(tabella);
        }
    }
    return tabelle;
}

// The cells of a row, each once.
std::vector<QTextTableCell> CelleRiga(const QTextTable& tabella, int riga)
{
    std::vector<QTextTableCell> celle;
    for (int colonna = 0; colonna < tabella.columns();) {
        const QTextTableCell cella = tabella.cellAt(riga, colonna);
        if (!cella.isValid()) {
            ++colonna;
            continue;
        }
        celle.push_back(cella);
        colonna = cella.column() + std::max(1, cella.columnSpan());
    }
    return celle;
}

// A row as laid out, in pixels of the device.
struct MisuraRiga
{
    // Every cell is the row's own (none spans rows) and holds no table.
    bool semplice = true;
    // The page's foot cuts it: its lines lie on more than one page.
    bool tagliata = false;
    // A foot could cut it: a cell wraps, or its cells differ in height.
    bool divisibile = false;
    // Its height, without pages: its tallest cell with that cell's paddings and borders.
    qreal altezza = 0;
    // Each cell with its paddings and borders above and below its text.
    std::vector<std::pair<QTextTableCell, qreal>> celle;
};

MisuraRiga Misura(QTextDocument& documento, const QTextTable& tabella, int riga, qreal scala)
{
    QAbstractTextDocumentLayout* impaginazione = documento.documentLayout();
    const qreal altezzaPagina = documento.pageSize().height();
    const QTextTableFormat formatoTabella = tabella.format();
    MisuraRiga misura;
    int primaPagina = std::numeric_limits<int>::max();
    int ultimaPagina = -1;
    qreal piuBassa = std::numeric_limits<qreal>::max();
    for (const QTextTableCell& cella : CelleRiga(tabella, riga)) {
        if (cella.row() != riga || cella.rowSpan() != 1) {
            misura.semplice = false;
            continue;
        }
        const QTextCharFormat formato = cella.format();
        const qreal margini = scala * (Margine(formato, formatoTabella, Lato::Sopra) +
                                       Margine(formato, formatoTabella, Lato::Sotto));
        qreal testo = 0;
        int righe = 0;
        QTextBlock precedente;
        for (auto parte = cella.begin(); !parte.atEnd(); ++parte) {
            if (parte.currentFrame() != nullptr) {
                misura.semplice = false;
                continue;
            }
            const QTextBlock blocco = parte.currentBlock();
            if (EGuardia(blocco)) {
                continue;
            }
            if (precedente.isValid()) {
                testo += scala *
                         std::max(blocco.blockFormat().topMargin(), precedente.blockFormat().bottomMargin());
            }
            precedente = blocco;
            const qreal cima = impaginazione->blockBoundingRect(blocco).top();
            const QTextLayout* linee = blocco.layout();
            for (int i = 0; i < linee->lineCount(); ++i) {
                const QTextLine linea = linee->lineAt(i);
                const int pagina = static_cast<int>(std::floor((cima + linea.y()) / altezzaPagina));
                primaPagina = std::min(primaPagina, pagina);
                ultimaPagina = std::max(ultimaPagina, pagina);
                testo += std::ceil(linea.height());
                ++righe;
            }
        }
        misura.altezza = std::max(misura.altezza, margini + testo);
        piuBassa = std::min(piuBassa, margini + testo);
        misura.divisibile = misura.divisibile || righe > 1;
        misura.celle.emplace_back(cella, margini);
    }
    misura.tagliata = primaPagina < ultimaPagina;
    misura.divisibile = misura.divisibile || misura.tagliata || misura.altezza - piuBassa > scala;
    return misura;
}

// Where the first line of a row's cells is highest. The cell's first paragraph is found by its place: a
// cursor in the cell would lay its line's text out again for the cursor's x, and keep it, in every cell
// the search of a foot looks at.
qreal CimaRiga(QTextDocument& documento, const QTextTable& tabella, int riga)
{
    qreal cima = std::numeric_limits<qreal>::max();
    for (const QTextTableCell& cella : CelleRiga(tabella, riga)) {
        cima = std::min(
            cima,
            documento.documentLayout()->blockBoundingRect(documento.findBlock(cella.firstPosition())).top());
    }
    return cima;
}

// The row of a table that starts last above a page's foot: the one row the foot may cut (-1: none).
int RigaAlPiede(QTextDocument& documento, const QTextTable& tabella, qreal piede)
{
    int sopra = -1;
    int sotto = tabella.rows();
    while (sotto - sopra > 1) {
        const int meta = (sopra + sotto) / 2;
        (CimaRiga(documento, tabella, meta) < piede ? sopra : sotto) = meta;
    }
    return sopra;
}

// Only the row that starts last above a page's foot may be cut by it: that row is looked at, for
// each foot the table crosses.
bool HaRigaTagliata(QTextDocument& documento, QTextTable& tabella, qreal scala)
{
    const qreal altezzaPagina = documento.pageSize().height();
    const QRectF area = documento.documentLayout()->frameBoundingRect(&tabella);
    for (int pagina = static_cast<int>(std::floor(area.top() / altezzaPagina));
         (pagina + 1) * altezzaPagina < area.bottom(); ++pagina) {
        const int sopra = RigaAlPiede(documento, tabella, (pagina + 1) * altezzaPagina);
        if (sopra >= 0) {
            const MisuraRiga misura = Misura(documento, tabella, sopra, scala);
            if (misura.semplice && misura.tagliata) {
                return true;
            }
        }
    }
    return false;
}

QTextCharFormat FormatoGuardia(qreal altezza, int oggetto = OggettoGuardia)
{
    QTextCharFormat formato;
    formato.setObjectType(oggetto);
    formato.setProperty(AltezzaGuardia, altezza);
    // The line of the guard is no taller than its object.
    formato.setFontPointSize(1);
    return formato;
}

// Gives the cell a guard of that height, or sets the height of the one it has.
void PoniGuardia(const QTextTableCell& cella, qreal altezza)
{
    QTextCursor cursore = cella.firstCursorPosition();
    if (EGuardia(cursore.block())) {
        cursore.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        cursore.setCharFormat(FormatoGuardia(altezza));
        return;
    }
    // The cell's first paragraph becomes the guard (the format of the cell stays with it, on the
    // character that opens the cell); its text goes on in a new paragraph after it. The first
    // paragraph of a cell gets no room above it, nor does it below the guard.
    QTextBlockFormat testo = cursore.blockFormat();
    testo.setTopMargin(0);
    QTextCharFormat caratteri;
    caratteri.setFont(cursore.blockCharFormat().font());
    cursore.insertBlock(testo, caratteri);
    cursore.movePosition(QTextCursor::PreviousBlock);
    QTextBlockFormat paragrafo;
    paragrafo.setProperty(ParagrafoGuardia, true);
    paragrafo.setLineHeight(0, QTextBlockFormat::ProportionalHeight);
    cursore.setBlockFormat(paragrafo);
    cursore.insertText(QString(QChar::ObjectReplacementCharacter), FormatoGuardia(altezza));
}

// The heading right before a table (h1 to h6), or an invalid paragraph.
QTextBlock TitoloDi(QTextDocument& documento, const QTextTable& tabella)
{
    const QTextBlock blocco = documento.findBlock(tabella.firstPosition()).previous();
    return blocco.isValid() && blocco.blockFormat().headingLevel() > 0 ? blocco : QTextBlock();
}

// The heading's guard, the paragraph right before it, or an invalid paragraph.
QTextBlock GuardiaDelTitolo(const QTextBlock& titolo)
{
    const QTextBlock blocco = titolo.previous();
    return blocco.isValid() && EGuardia(blocco) ? blocco : QTextBlock();
}

// Where a page's line lies, in pixels of the device.
qreal CimaLinea(QTextDocument& documento, const QTextBlock& blocco, int linea)
{
    return documento.documentLayout()->blockBoundingRect(blocco).top() + blocco.layout()->lineAt(linea).y();
}

// The table's first row of its body (after the header rows), or its last row.
int PrimaRigaDelCorpo(const QTextTable& tabella)
{
    return std::min(std::max(0, tabella.format().headerRowCount()), tabella.rows() - 1);
}

// How tall a heading and its table's header and first row stand together, without pages: the
// heading's lines, the room between them, the rows, and a point to spare for the layout's rounding.
qreal AltezzaTitolo(QTextDocument& documento, const QTextBlock& titolo, const QTextTable& tabella, qreal scala)
{
    const QTextLayout* linee = titolo.layout();
    qreal altezza = 0;
    for (int i = 0; i < linee->lineCount(); ++i) {
        altezza += std::ceil(linee->lineAt(i).height());
    }
    const QTextTableFormat formato = tabella.format();
    altezza += scala * (std::max(titolo.blockFormat().bottomMargin(), formato.topMargin()) + formato.border() +
                        formato.padding());
    for (int riga = 0; riga <= PrimaRigaDelCorpo(tabella); ++riga) {
        altezza += Misura(documento, tabella, riga, scala).altezza + scala * formato.cellSpacing();
    }
    const QPaintDevice* dispositivo = documento.documentLayout()->paintDevice();
    return altezza + (dispositivo == nullptr ? 1 : dispositivo->logicalDpiY() / 72.0);
}

// Whether a page's foot comes between the heading's lines, or between the heading and its table's
// first row.
bool TitoloSeparato(QTextDocument& documento, const QTextBlock& titolo, const QTextTable& tabella)
{
    const qreal altezzaPagina = documento.pageSize().height();
    const QTextLayout* linee = titolo.layout();
    if (linee == nullptr || linee->lineCount() == 0) {
        return false;
    }
    const auto Pagina = [altezzaPagina](qreal y) { return static_cast<int>(std::floor(y / altezzaPagina)); };
    const int pagina = Pagina(CimaLinea(documento, titolo, 0));
    return Pagina(CimaLinea(documento, titolo, linee->lineCount() - 1)) != pagina ||
           Pagina(CimaRiga(documento, tabella, PrimaRigaDelCorpo(tabella))) != pagina;
}

// Gives the heading a guard of that height, or sets the height of the one it has: a paragraph before
// it that takes the heading's room above it (the heading then has none), so that nothing moves while the
// heading and its table fit above the foot.
void PoniGuardiaTitolo(const QTextBlock& titolo, qreal altezza)
{
    const QTextBlock guardia = GuardiaDelTitolo(titolo);
    if (guardia.isValid()) {
        QTextCursor cursore(guardia);
        cursore.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        cursore.setCharFormat(FormatoGuardia(altezza, OggettoGuardiaTitolo));
        return;
    }
    QTextCursor cursore(titolo);
    const QTextBlockFormat formatoTitolo = titolo.blockFormat();
    QTextBlockFormat senzaMargine = formatoTitolo;
    senzaMargine.setTopMargin(0);
    cursore.insertBlock(senzaMargine, titolo.charFormat());
    cursore.movePosition(QTextCursor::PreviousBlock);
    QTextBlockFormat paragrafo;
    paragrafo.setProperty(ParagrafoGuardia, true);
    paragrafo.setTopMargin(formatoTitolo.topMargin());
    paragrafo.setLineHeight(0, QTextBlockFormat::ProportionalHeight);
    cursore.setBlockFormat(paragrafo);
    cursore.insertText(QString(QChar::ObjectReplacementCharacter), FormatoGuardia(altezza, OggettoGuardiaTitolo));
}

// Keeps each heading right before a table with the table's first rows: where a page's foot comes
// between them or cuts the heading, the heading gets a guard (and a heading that has one keeps it,
// its height measured again). True when a guard was set.
bool TieniTitoliConLeTabelle(QTextDocument& documento, qreal scala)
{
    QAbstractTextDocumentLayout* impaginazione = documento.documentLayout();
    std::vector<std::pair<QTextBlock, qreal>> guardie;
    for (QTextTable* tabella : TabellePagina(documento)) {
        const QTextBlock titolo = TitoloDi(documento, *tabella);
        if (!titolo.isValid() || tabella->rows() == 0) {
            continue;
        }
        const QTextBlock guardia = GuardiaDelTitolo(titolo);
        if (guardia.isValid() || TitoloSeparato(documento, titolo, *tabella)) {
            const qreal altezza = AltezzaTitolo(documento, titolo, *tabella, scala);
            // A guard already as tall is left alone: an edit lays out again all that follows it.
            const auto oggetto = guardia.isValid() ? guardia.begin().fragment().charFormat() : QTextCharFormat();
            if (!guardia.isValid() || std::abs(oggetto.doubleProperty(AltezzaGuardia) - altezza) > 0.5) {
                guardie.emplace_back(titolo, altezza);
            }
        }
    }
    if (guardie.empty()) {
        return false;
    }
    if (impaginazione->handlerForObject(OggettoGuardiaTitolo) == nullptr) {
        impaginazione->registerHandler(OggettoGuardiaTitolo, new Guardia(&documento));
    }
    QTextCursor modifica(&documento);
    modifica.beginEditBlock();
    for (const auto& [titolo, altezza] : guardie) {
        PoniGuardiaTitolo(titolo, altezza);
    }
    modifica.endEditBlock();
    return true;
}

// The rows a page's foot would cut (TieniRigheIntere). True when a guard was set.
bool TieniRighe(QTextDocument& documento, qreal scala)
{
    QAbstractTextDocumentLayout* impaginazione = documento.documentLayout();
    const std::vector<QTextTable*> tabelle = TabellePagina(documento);
    // Guards set for other pages are set again, each table's; otherwise most pages cut no row, and
    // the layout they have is only read.
    const bool conGuardie = impaginazione->handlerForObject(OggettoGuardia) != nullptr;
    const auto prima =
        conGuardie ? tabelle.begin() : std::find_if(tabelle.begin(), tabelle.end(), [&](QTextTable* tabella) {
            return HaRigaTagliata(documento, *tabella, scala);
        });
    if (prima == tabelle.end()) {
        return false;
    }
    if (!conGuardie) {
        impaginazione->registerHandler(OggettoGuardia, new Guardia(&documento));
    }
    // Measured first, on the layout as it is; then every guard in one change, laid out once.
    std::vector<std::pair<QTextTableCell, qreal>> guardie;
    for (auto tabella = prima; tabella != tabelle.end(); ++tabella) {
        for (int riga = 0; riga < (*tabella)->rows(); ++riga) {
            const MisuraRiga misura = Misura(documento, **tabella, riga, scala);
            const bool guardata = misura.semplice && misura.divisibile;
            for (const auto& [cella, margini] : misura.celle) {
                if (guardata) {
                    guardie.emplace_back(cella, misura.altezza - margini);
                } else if (EGuardia(cella.firstCursorPosition().block())) {
                    guardie.emplace_back(cella, 0);
                }
            }
        }
    }
    if (guardie.empty()) {
        return false;
    }
    QTextCursor modifica(&documento);
    modifica.beginEditBlock();
    for (const auto& [cella, altezza] : guardie) {
        PoniGuardia(cella, altezza);
    }
    modifica.endEditBlock();
    return true;
}

// The lines of a paragraph of the page (outside the tables) that most share it: a paragraph of a few lines
// (a group's line above its heading) is kept whole on one page, as a row is, and no line lies across a
// page's foot (Qt may leave one there after a table). A paragraph the foot cuts is printed with the
// line before the foot again, clipped away, in the next page's top margin; a line across the foot is
// printed on both pages.
constexpr int RigheParagrafoIntero = 3;

// Moves to the next page the first paragraph of the page that a foot cuts as above. True when one moved.
bool TieniParagrafoIntero(QTextDocument& documento)
{
    const qreal altezzaPagina = documento.pageSize().height();
    QAbstractTextDocumentLayout* impaginazione = documento.documentLayout();
    const auto Pagina = [altezzaPagina](qreal y) { return std::floor(y / altezzaPagina); };
    for (auto parte = documento.rootFrame()->begin(); !parte.atEnd(); ++parte) {
        const QTextBlock blocco = parte.currentBlock();
        const QTextLayout* linee = blocco.isValid() ? blocco.layout() : nullptr;
        if (linee == nullptr || linee->lineCount() == 0 || EGuardia(blocco) ||
            (blocco.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) {
            continue;
        }
        const QRectF area = impaginazione->blockBoundingRect(blocco);
        bool tagliato = linee->lineCount() <= RigheParagrafoIntero &&
                        Pagina(area.top() + linee->lineAt(0).y()) !=
                            Pagina(area.top() + linee->lineAt(linee->lineCount() - 1).y());
        for (int i = 0; i < linee->lineCount() && !tagliato; ++i) {
            const QTextLine linea = linee->lineAt(i);
            const qreal sopra = area.top() + linea.y();
            tagliato = sopra + linea.height() > (Pagina(sopra) + 1) * altezzaPagina + 1;
        }
        if (tagliato && area.height() < altezzaPagina) {
            QTextBlockFormat formato = blocco.blockFormat();
            formato.setPageBreakPolicy(formato.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(blocco).setBlockFormat(formato);
            return true;
        }
    }
    return false;
}

// Qt draws a paragraph that goes on in a page with the line before that page's first once more, above
// the page and clipped away: invisible on paper, it is still text of the page (a search finds it in the
// page's top margin). A paragraph of a row that a page's foot cuts (a row taller than a page) is split
// at the first line of each page it goes on in, so that what lies on the page before is a paragraph of
// its own, which Qt leaves out of the next page. True when one was split.
bool SpezzaParagrafiAiPiedi(QTextDocument& documento)
{
    const qreal altezzaPagina = documento.pageSize().height();
    QAbstractTextDocumentLayout* impaginazione = documento.documentLayout();
    const auto Pagina = [altezzaPagina](qreal y) { return static_cast<int>(std::floor(y / altezzaPagina)); };
    // Where a paragraph starts again, with the paragraph it comes out of.
    std::vector<std::pair<int, QTextBlock>> tagli;
    for (QTextTable* tabella : TabellePagina(documento)) {
        const QRectF area = impaginazione->frameBoundingRect(tabella);
        int ultima = -1;
        for (int pagina = Pagina(area.top()); (pagina + 1) * altezzaPagina < area.bottom(); ++pagina) {
            const int riga = RigaAlPiede(documento, *tabella, (pagina + 1) * altezzaPagina);
            if (riga < 0 || riga == ultima) {
                continue;
            }
            ultima = riga;
            for (const QTextTableCell& cella : CelleRiga(*tabella, riga)) {
                for (auto parte = cella.begin(); !parte.atEnd(); ++parte) {
                    const QTextBlock blocco = parte.currentBlock();
                    const QTextLayout* linee = blocco.isValid() ? blocco.layout() : nullptr;
                    if (linee == nullptr || EGuardia(blocco)) {
                        continue;
                    }
                    const qreal cima = impaginazione->blockBoundingRect(blocco).top();
                    for (int i = 1; i < linee->lineCount(); ++i) {
                        if (Pagina(cima + linee->lineAt(i).y()) != Pagina(cima + linee->lineAt(i - 1).y())) {
                            tagli.emplace_back(blocco.position() + linee->lineAt(i).textStart(), blocco);
                        }
                    }
                }
            }
        }
    }
    if (tagli.empty()) {
        return false;
    }
    // From the last, so that each place stays where it was read.
    std::sort(tagli.begin(), tagli.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QTextCursor modifica(&documento);
    modifica.beginEditBlock();
    for (const auto& [dove, blocco] : tagli) {
        QTextCursor cursore(&documento);
        cursore.setPosition(dove);
        // A line separator that ended the line before goes with the split: kept, it would open an empty line.
        if (dove > blocco.position() && documento.characterAt(dove - 1) == QChar::LineSeparator) {
            cursore.setPosition(dove - 1, QTextCursor::KeepAnchor);
        }
        // The two paragraphs meet where the page breaks: no room between them, no indent on the second.
        QTextBlockFormat seguito = blocco.blockFormat();
        seguito.setTopMargin(0);
        seguito.setTextIndent(0);
        cursore.insertBlock(seguito, cursore.charFormat());
        QTextBlockFormat prima = blocco.blockFormat();
        prima.setBottomMargin(0);
        QTextCursor(blocco).setBlockFormat(prima);
    }
    modifica.endEditBlock();
    return true;
}

} // namespace

void TieniRigheIntere(QTextDocument& documento)
{
    if (documento.pageSize().height() <= 0) {
        return;
    }
    const qreal scala = ScalaFormati(documento.documentLayout()->paintDevice());
    // The headings first, then the rows; rows moved to the next page may leave a heading at a foot.
    TieniTitoliConLeTabelle(documento, scala);
    if (TieniRighe(documento, scala)) {
        TieniTitoliConLeTabelle(documento, scala);
    }
    // Each move may bring the next paragraph to a foot: one at a time, at most one for each page.
    for (int giro = documento.pageCount(); giro > 0 && TieniParagrafoIntero(documento); --giro) {
    }
    SpezzaParagrafiAiPiedi(documento);
}

} // namespace platform

#include "RigheIntere.moc"
