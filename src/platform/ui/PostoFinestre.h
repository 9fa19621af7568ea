#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// Where a window whose frame has that size lies centred over the frame under it, wholly inside the
// screen's area: the top-left corner of its frame. A window larger than the area shows its title bar
// first.
QPoint PostoCentrato(const QSize& cornice, const QRect& sotto, const QRect& area);

// Says where finestra opens each time the program shows it: centred over origine's window, or, with
// none, in the middle of the screen. A window given no such word opens over the window it came from
// (CollocaMostrata). Said of a window on the screen, it places the window there at once.
void ApriSopra(QWidget& finestra, const QWidget* origine);

// Called by the application object as the program shows a window, before Qt delivers its Show: the
// window is asked of the X server at the size the program gave it from the first request on, and from
// then until it is hidden an answer of the server to a request the program has since overtaken (a size it
// asked before the one it asked last) never reaches Qt, which would take it for the window's own size.
void PreparaLaMostra(QWidget& finestra);

// The one rule of where the program's windows open, for every top-level window and box it shows
// (the application object calls it once Qt has delivered the window's Show event, before Qt maps the
// window): centred over the window it came from, frame over frame where the X server shows them, held
// wholly on the screen. The window it came from is the one ApriSopra named, else its parent's window,
// else the window it was given to (a print's page), else the window in front, else the screen; one
// minimised or closed does not count. A window manager's late frame, its own place for the window, a
// size the window takes meanwhile (a height fitted to the contents), or a place Qt asks from a position
// it was told for a moment, are all met by placing it again, until it stands there in its whole frame
// and Qt knows where it stands. From then on a move is the user's: the window stays where the user
// puts it, and a move of the window it came from moves nothing else. Shown again later, it opens over
// its origin again. Pop-up lists, tips and the splash screen see to their own places.
void CollocaMostrata(QWidget& finestra);

// Whether the rule is still placing finestra: shown, and not yet standing where it puts it in its whole
// frame (false for a window the rule leaves alone).
bool InCollocazione(const QWidget& finestra);

} // namespace platform
