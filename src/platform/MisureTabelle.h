#pragma once

#include <vector>

class QPaintDevice;
class QTextCharFormat;
class QTextFrame;
class QTextTable;
class QTextTableFormat;

namespace platform {

// Measures of the page's tables shared by the rules that lay them out on a device (the chunks' columns,
// the rows kept whole at a page's foot).

// Lengths in the formats are pixels of the screen, which the layout scales to its device: the
// device's pixels per pixel of a format.
qreal ScalaFormati(const QPaintDevice* dispositivo);

// Every table inside the frame, in document order (a table inside a cell after the table holding it).
void RaccogliTabelle(QTextFrame& cornice, std::vector<QTextTable*>& tabelle);

// A side of a table cell.
enum class Lato
{
    Sopra,
    Sotto,
    Sinistra,
    Destra
};

// What lies between a cell's edge and its text on one side, in the formats' pixels: the padding,
// the cell's own or the table's, and the border the cell draws on that side (three pixels when its
// format gives a style but no width; in a table with collapsed borders, half the wider of that
// border and the table's grid).
qreal Margine(const QTextCharFormat& formato, const QTextTableFormat& formatoTabella, Lato lato);

// What a column gives its cell's text: the room on its left and right, in the formats' pixels.
qreal MarginiOrizzontali(const QTextCharFormat& formato, const QTextTableFormat& formatoTabella);

} // namespace platform
