#pragma once

#include <functional>

class QTextDocument;

namespace platform {

// The fit of a report's document to the width of its device's page (Report::AdattaAllaPagina, which
// says what it does), in its two times.

// The edits made before the document is laid out on its pages: the joiners that keep words whole
// (lines break at blanks only), the widths the cut tables' columns take on the device. Made inside the
// caller's change (ModificaRimpaginata), which lays them out once. True when the document changed.
bool PreparaPerIlDispositivo(QTextDocument& documento, qreal larghezza);

// The rest, on the document laid out on its device at that width, step by step as
// Report::AdattaAllaPagina lists them: the cut tables' columns fitted to their words, the words wider than
// a third of the page broken, the tables' type down to 70%, the sharing of the page (StringiTabelle), the
// last resort (UltimaRisorsa: a smaller type still, then every word but the numbers broken), and past it
// a break anywhere.
void AdattaImpaginato(QTextDocument& documento, qreal larghezza);

// Makes the edits of modifica in one change and, when it says the document changed, lays the whole
// document out again once: the layout of a document edited in place may leave its last paragraphs without
// lines. The whole layout is made inside the change, so its end lays nothing out first. True when the
// document changed.
bool ModificaRimpaginata(QTextDocument& documento, const std::function<bool()>& modifica);

} // namespace platform
