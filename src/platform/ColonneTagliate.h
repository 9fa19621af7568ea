#pragma once

#include <vector>

#include <QTextFormat>

#include "platform/TabelleLunghe.h"

class QPageLayout;
class QTextDocument;
class QTextTable;

namespace platform {

// The columns of the chunks a long table was cut into (platform/TabelleLunghe.h): the same for every
// chunk, so that they run straight from one to the next, and fitted to the text of each device the
// document is printed on.

// In the format of each chunk of a cut table, the same number for all of them (from 1).
constexpr int TabellaDiOrigine = QTextFormat::UserProperty + 0x0523;
// In the same format, the column widths the whole table's sample took, which each device starts from.
constexpr int LarghezzeDelCampione = QTextFormat::UserProperty + 0x0524;
// In the same format, that sample: the page's head and the table's header and widest rows (HTML).
constexpr int CampioneDellaTabella = QTextFormat::UserProperty + 0x0525;

// Gives the chunks of each cut table the same column widths, those the whole table takes on the
// page, so that the columns run straight from one chunk to the next; each chunk keeps the mark of its
// table and those widths, for each device to fit them to its own text (AdattaColonneTagliate).
void AllineaColonneTagliate(QTextDocument& documento, const HtmlTagliato& tagliato,
                            const QPageLayout& pagina);

// Before the document is laid out on the device it is drawn on (its paint device given), gives the
// chunks of each cut table the widths the table's sample takes on that device at the page's width
// (larghezza): the fonts measure differently from one resolution to another, and a long document laid
// out once more for them costs as much again. True when a width changed.
bool AllineaColonneSulDispositivo(QTextDocument& documento, qreal larghezza);

// Once the document is laid out on the device it is drawn on, gives the chunks of each cut table
// the columns that device needs: each column at least as wide as the longest word of its cells in
// every chunk (lines break at blanks only), otherwise as the whole table's; the room a column needs is
// taken from the columns that have more than their longest word, in proportion, so that the chunks
// end no further right than destra (columns that hold their words and pass it by no more than the
// tolerance, the layout's rounding, stay). A table whose words cannot stand side by side in that room
// gets columns as narrow as its words, and stays too wide for the page to fix. With riempi, columns
// narrowed below the whole table's that end within the page still take the room this layout shows them:
// the room is measured on the columns laid out, which Qt rounds to whole pixels of the device, so columns
// set from a layout of other widths may end short of the page. True when a width changed.
bool AdattaColonneTagliate(QTextDocument& documento, qreal destra, qreal tolleranza, bool riempi = false);

// A table too wide for the page at its smallest size, with the other chunks of the cut table it is one
// of, whose words cannot all stand whole side by side within destra: the width is shared by the room
// that must be kept first, the first of the choices (scelte, from the most kept to the least) that the
// page holds: per column the width its text keeps (a date, an amount, a code, a readable word), each
// column at least as wide as that; the rest goes to the columns whose longest words are wider, one
// level for all, so that the widest words give up their room first. The widths are given to the tables,
// which become one cut table if they were not; returns, per column, the width its cells' text has: a
// word wider must break. Empty, and the tables left as they are, when the page holds none of the choices;
// mancanza, when given, then says by how much the last choice passes the room and how much of it is text
// (the rest is the cells' paddings and borders, which a smaller type leaves as they are). A column takes at
// most its longest word, as Qt measures its cells (lines break at blanks only); rotte gives, per column, the
// width of its widest word given break points already, which the column may take as it would the word whole.
struct Mancanza
{
    qreal eccesso = 0;
    qreal testo = 0;
};
std::vector<qreal> StringiColonne(QTextDocument& documento, const std::vector<QTextTable*>& tabelle,
                                  const std::vector<std::vector<qreal>>& scelte, qreal destra,
                                  Mancanza* mancanza = nullptr, const std::vector<qreal>& rotte = {});

// The chunks of the cut table a table of the document is one of (every chunk, the table among them);
// the table alone when it was not cut.
std::vector<QTextTable*> PezziDellaTabella(QTextTable& tabella);

} // namespace platform
