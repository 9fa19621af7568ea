#pragma once

class QHeaderView;

namespace frame {

// How a heading is measured: the widest it can be drawn (in bold, where the grid highlights the
// headings of the selection: every heading, when a whole row is selected), or as it is drawn now.
enum class DisegnoIntestazione
{
    PiuLargo,
    Attuale
};

// The width a grid column needs for its heading's words, as the heading draws them (its font,
// icon and margins). Blanks that pad a heading do not count: a column too narrow for them shows
// the words and an ellipsis. A heading of blanks only needs nothing.
int LarghezzaIntestazione(const QHeaderView& intestazioni, int colonna,
                          DisegnoIntestazione disegno = DisegnoIntestazione::PiuLargo);

// Widens each column of the grid narrower than its heading; wider columns keep their width.
void AllargaAlleIntestazioni(QHeaderView& intestazioni);

} // namespace frame
