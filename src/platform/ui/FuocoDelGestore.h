#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>

class QWidget;

struct xcb_connection_t;

namespace platform {

// The keyboard that the window manager hands to a window the modal window blocks goes to the window
// the user has in front: the page the modal window showed last, else the modal window. Qt would hand
// it to the modal window, and late: xfwm4, when a box closes, gives the keyboard to the highest
// window of normal type (home, under a print's question), and Qt's answer may reach it after the page
// the print has just shown, so that the modal window takes the keyboard from the page and the window
// manager raises it, with home, over the page. Only X11 hands the keyboard so; elsewhere it does
// nothing.
class FuocoDelGestore : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr* risultato) override;

private:
    // The atoms of the window manager's offer of the keyboard, read once.
    quint32 m_protocolli = 0;
    quint32 m_prendiFuoco = 0;
};

// Gives finestra the keyboard, as the program decided (the page the user reads after a window
// closed). With a window manager it is asked with the time given, or with the X server's time now:
// Qt would ask with the time of the last event it read, the user's key, older than the focus the
// manager gave meanwhile to a window of its choice, and the X server ignores a focus given with a
// time older than its last change (a time of 0 metacity takes as a fault of the program's). Without
// a window manager, Qt gives it.
void DaiLaTastiera(QWidget& finestra, quint32 tempo = 0);

// Whether the window (the top-level one finestra lies in) is minimised: as Qt knows it, or as the X
// server holds it, where a window manager minimised it before Qt read that it did (ICCCM's WM_STATE
// IconicState, or the manager's _NET_WM_STATE_HIDDEN). Every choice of a window to give the keyboard
// to, to raise or to have in front asks it: asked to activate a minimised window, or one over it, a window
// manager brings it back, and with it the windows it minimised together.
bool Ridotta(const QWidget& finestra);

// Whether the X server's keyboard is on finestra (on its window or within it). Where there is no such
// keyboard, whether finestra is the active window.
bool HaLaTastiera(const QWidget& finestra);

// Whether the X server's keyboard is with no window: none, the window under the pointer (the
// root's, as a window manager leaves it when the window it gave it to goes), or the root window
// itself (where it falls, without a window manager, when the window that had it goes). False where
// there is no such keyboard.
bool TastieraDiNessuno();

// Moves the X server's keyboard to finestra at once, from a window of the program that has it and is
// about to go: asked before that window is unmapped, the focus never falls to the window manager,
// which would hand it to a window of its choice (xfwm4: the print window under the pages), and a key
// the user presses meanwhile reaches finestra. Asked with the time of the user's key that closes the
// window: a later one (the server's now) would make the X server ignore the focus Qt asks next with
// the time of the last event it read. Only X11 has such a focus; elsewhere it does nothing.
void PassaLaTastiera(QWidget& finestra, quint32 tempo);

// The X server's time now (the time its events carry), read through a connection of its own; 0 where
// there is no X server or it cannot be read.
quint32 OraDelServer();

// The window a press of a mouse button happened in, from an event of the X server as Qt reads it (a core
// event, or a device event of the X input extension, through which Qt reads the mouse); 0 for any other
// event, and where there is no X server.
quint32 FinestraDelClic(const void* evento);

// Qt's connection to the X server, nullptr where there is none.
xcb_connection_t* ConnessioneDiQt();

// The atom of that name on the connection's X server (XCB_ATOM_NONE when it cannot be had).
quint32 Atomo(xcb_connection_t* connessione, const QByteArray& nome);

} // namespace platform
