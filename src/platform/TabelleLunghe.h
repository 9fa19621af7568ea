#pragma once

#include <vector>

#include <QString>

class QPageLayout;
class QTextDocument;
class QTextTable;

namespace platform {

// Qt lays out one table of thousands of rows in more time per row than a short one, so the report
// runner prints a long table as consecutive tables of about RighePerTabella rows each, every one
// opening with the table's header rows. Nothing else of the page changes.
constexpr int RighePerTabella = 50;

// One long table of the page and the tables it became.
struct TabellaTagliata
{
    // Each chunk: its position among the page's tables, counted in document order (a table
    // inside a cell counts after the table holding it), and its rows, header included.
    struct Pezzo
    {
        int indice = 0;
        int righe = 0;
    };
    std::vector<Pezzo> pezzi;
    // A short table of the header and the rows that decide the widths of the columns: laid out
    // alone it takes the widths the whole table would have taken.
    QString campione;
};

struct HtmlTagliato
{
    QString html;
    // The page up to its body, with its styles, to lay the samples out as the page is.
    QString testa;
    std::vector<TabellaTagliata> tabelle;
};

// Cuts every table of the page with more than righe rows below its header into consecutive
// tables of at least righe rows. A table is cut only between rows that no cell spans, and the
// last chunk keeps at least a fifth of righe rows, so that a closing total row never stands
// alone. The header is the table's leading <thead> rows, or else its leading rows of <th> cells.
// Tables inside cells and tables whose structure is not plain are left whole.
HtmlTagliato TagliaTabelleLunghe(const QString& html, int righe = RighePerTabella);

// Gives the chunks of each cut table the same column widths, those the whole table takes on the
// page, so that the columns run straight from one chunk to the next; each chunk keeps the mark of its
// table and those widths, for each device to fit them to its own text (AdattaColonneTagliate).
void AllineaColonneTagliate(QTextDocument& documento, const HtmlTagliato& tagliato, const QPageLayout& pagina);

// Once the document is laid out on the device it is drawn on, gives the chunks of each cut table
// the columns that device needs: each column at least as wide as the longest word of its cells in
// every chunk (lines break at blanks only), otherwise as the whole table's; the room a column needs is
// taken from the columns that have more than their longest word, in proportion, so that the chunks
// end no further right than destra (columns that hold their words and pass it by no more than the
// tolerance, the layout's rounding, stay). A table whose words cannot stand side by side in that room
// gets columns as narrow as its words, and stays too wide for the page to fix. True when a width
// changed.
bool AdattaColonneTagliate(QTextDocument& documento, qreal destra, qreal tolleranza);

// The chunks of the cut table a table of the document is one of (every chunk, the table among them);
// the table alone when it was not cut.
std::vector<QTextTable*> PezziDellaTabella(QTextTable& tabella);

// Qt lets a page's foot cut a table row, its cells going on at the top of the next page: the reader
// finds there the rest of a row whose first cells are on the page before. Once the document is laid
// out on its pages (page size and paint device given), every row of the page's tables that a page
// can hold is kept whole: where it does not fit above the foot, it moves to the next page, the row
// above reaching down to the foot, as Qt draws a row it moves itself. A row taller than a page, or
// joined to others by a cell spanning rows, is laid out as before. Each cell of a row a foot could
// cut gets an empty first paragraph that takes no room; called again for other pages, the rows are
// kept whole for those.
void TieniRigheIntere(QTextDocument& documento);

} // namespace platform
