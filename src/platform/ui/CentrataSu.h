#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QEvent;
class QWidget;

namespace platform {

// Where a window whose frame has that size lies centred over the frame under it, wholly inside the
// screen's area: the top-left corner of its frame. A window larger than the area shows its title bar
// first.
QPoint PostoCentrato(const QSize& cornice, const QRect& sotto, const QRect& area);

// Keeps a window centred over the window it was opened from (the R/1 print's progress window over
// the print window, a print's page over the window in front), its frame over that window's frame,
// as far as the screen allows. On an X server both frames are read from the server, where the window
// manager really put them: Qt knows a frame's size only once the manager says it, and keeps a place
// asked for as if it were granted. A window is placed as it is shown; again whenever the server tells
// that its frame changed (the manager framed it late, or put it elsewhere, or its decoration's size
// came later) until it stands there in its whole frame; and whenever the window under it moves or
// resizes while that one is not itself standing where the program put it (a window with no such keeper
// is followed always: a manager may move the print window during the print). Once the window stands
// there, a move or resize of its own is the user's and is left alone.
// Checks wait while a frame does not yet hold its window (KWin maps a 1x1 frame and grows it later) and
// while a window has a size of a moment (below its least, or not the size Qt gives it): centred by such
// a size its corner would go to the middle of the window under it. A manager that puts the window
// elsewhere each time it is asked for the same place has a rule of its own (a screen's edge, a panel):
// that place is asked for a few times at most, and again only once it changes.
class CentrataSu : public QObject, public QAbstractNativeEventFilter
{
public:
    CentrataSu(QWidget& finestra, QWidget& origine);
    ~CentrataSu() override;
    CentrataSu(const CentrataSu&) = delete;
    CentrataSu& operator=(const CentrataSu&) = delete;

    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    bool nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr* risultato) override;

    // The window stands where the program put it, in its whole frame.
    bool Posata() const { return m_posata; }

private:
    // One check, once the events the server sent so far are Qt's.
    void Richiedi();
    void Controlla();
    void ControllaSulServer();
    // The window's first place, asked as it is shown.
    void PostoIniziale();
    // The window under it is followed: it has no keeper of its own, or one still placing it.
    bool SegueLOrigine() const;
    // Asks for the frame's top-left corner at posto, the frame at cornice now round the window at
    // finestra.
    void Chiedi(const QPoint& posto, const QRect& cornice, const QRect& finestra);

    QWidget& m_finestra;
    QPointer<QWidget> m_origine;
    bool m_suServer = false;
    bool m_richiesto = false;
    bool m_posata = false;
    // The place last asked for, and how many times.
    QPoint m_chiesto;
    int m_richieste = 0;
};

} // namespace platform
