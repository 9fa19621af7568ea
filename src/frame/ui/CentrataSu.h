#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QEvent;
class QWidget;

namespace frame {

// Keeps a shown window centred over the window it was opened from, as far as the screen allows
// (CentraSu's place): as it is shown, once it is exposed in its frame, and whenever the window
// manager puts it elsewhere or moves or resizes the window under it. A busy metacity mapped a modal
// window only once a page of the program had the keyboard, and put it beside that page; a busy KWin
// put one on the corner of the window under it. A manager that puts the window elsewhere each time
// it is asked for the same place has a rule of its own (a screen's edge, a panel): that place is
// asked for a few times at most, and again only once it changes, so the window and the manager never
// move it back and forth.
class CentrataSu : public QObject
{
public:
    CentrataSu(QWidget& finestra, QWidget& origine);

    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Controlla();

    QWidget& m_finestra;
    QPointer<QWidget> m_origine;
    // The place last asked for, and how many times.
    QPoint m_chiesto;
    int m_richieste = 0;
};

} // namespace frame
