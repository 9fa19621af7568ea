#pragma once

class QTextDocument;

namespace platform {

// Qt lets a page's foot cut a table row, its cells going on at the top of the next page: the reader
// finds there the rest of a row whose first cells are on the page before. Once the document is laid
// out on its pages (page size and paint device given), every row of the page's tables that a page
// can hold is kept whole: where it does not fit above the foot, it moves to the next page, the row
// above reaching down to the foot, as Qt draws a row it moves itself. A row taller than a page, or
// joined to others by a cell spanning rows, is split by Qt's own breaks, its paragraphs split at the first line
// of each page they go on in (nothing of them is drawn again in that page's top margin). Each cell of a
// row a foot could cut gets an empty first paragraph that takes no room; called again for other pages,
// the rows are kept whole for those.
void TieniRigheIntere(QTextDocument& documento);

} // namespace platform
