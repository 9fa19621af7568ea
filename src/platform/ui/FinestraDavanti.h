#pragma once

#include <QList>
#include <QPointer>

class QWidget;

namespace platform {

// Records that the window came in front: it became active, or the program just showed it and hands
// it the keyboard (the X server tells the program only once it arrived).
void InPrimoPiano(QWidget* finestra);

// The windows that came in front, the latest first (some may have closed since).
QList<QPointer<QWidget>> FinestreInPrimoPiano();

// The window the user has in front: the active window, or, while the keyboard is on its way from a
// closed window to the next, the one in front last; but never a window the modal window the program
// waits on (a box, a progress window) blocks: then the window of its own that came in front last
// (a page it printed), else the modal window itself; that one minimised, the page in front. What the
// program shows for the window in front (a message box, the pages of a print) is that window's own.
// Null when no window of the program is in front.
QWidget* FinestraDavanti();

// Of the windows that belong to finestra, the one that came in front last since finestra did and
// that the modal window leaves free (a page of its print over it); else finestra. In the order
// given (the windows in front as they were before a window closed), or as they are now.
QWidget* UltimaDi(QWidget& finestra, const QList<QPointer<QWidget>>& ordine);
QWidget* UltimaDi(QWidget& finestra);

// The window the keyboard goes back to once a window closed: the one the window manager or the user
// made active meanwhile, else the modal window the program waits on (the one under a message box),
// else the first of the candidate still on the screen; and of that window, the page of its own that
// was in front last before the close (prima), a print's pages lying over the print's window. The
// window manager's choice, made after the close, does not count as in front (metacity may give the
// keyboard to the print window under the pages). Null when none is on the screen.
QWidget* FinestraDopoLaChiusura(QWidget* attiva, const QList<QPointer<QWidget>>& candidate,
                                const QList<QPointer<QWidget>>& prima);

// Whether finestra is proprietaria's own, at any remove: opened from it (a child window) or given
// to it (its transient window), or proprietaria itself.
bool AppartieneA(const QWidget& finestra, const QWidget& proprietaria);

// Gives finestra, a window not yet shown, to proprietaria: proprietaria's modality does not block
// it, and a dialog is named to the window manager as proprietaria's transient, which it maps over
// proprietaria and keeps there. The widget that owns finestra (its parent) does not change.
void AffidaA(QWidget& finestra, QWidget& proprietaria);

// Whether finestra is a window of its own for the window manager given to a window of the program
// (a page of a print).
bool Affidata(const QWidget& finestra);

// Of the windows of their own given to another (the pages of the prints) still on the screen that
// the modal window the program waits on leaves free, the one that came in front last, but for
// esclusa (a page being closed); nullptr when none.
QWidget* AffidataInCima(const QWidget* esclusa = nullptr);

// Whether the modal window the program waits on keeps finestra from the user: finestra is not its
// own, and it is modal for the whole program or for a window finestra owns.
bool Bloccata(const QWidget& finestra);

// A dialog (or the splash screen) about to be mapped names its owner to the window manager, which
// keeps it over that window. Qt names its hidden leader window when it has no owner, and the owner's
// window when that is no longer on the screen: windows no window manager knows (metacity warns of
// them). Such a window gets the window in front as its owner; with none, it becomes a window of its
// own for the window manager, owned by none.
void ProprietarioNoto(QWidget& mostrata);

} // namespace platform
