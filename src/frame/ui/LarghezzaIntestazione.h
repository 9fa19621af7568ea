#pragma once

class QHeaderView;

namespace frame {

// The width a grid column needs for its heading's words, as the heading draws them (its font,
// icon and margins). Blanks that pad a heading do not count: a column too narrow for them shows
// the words and an ellipsis. A heading of blanks only needs nothing.
int LarghezzaIntestazione(const QHeaderView& intestazioni, int colonna);

// Widens each column of the grid narrower than its heading; wider columns keep their width.
void AllargaAlleIntestazioni(QHeaderView& intestazioni);

} // namespace frame
