#pragma once

#include <vector>

#include <QString>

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

} // namespace platform
