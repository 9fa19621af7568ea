#pragma once

#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

namespace frame {

// Keeps a shown window over the window it was opened from: when its middle leaves that window, it is
// centred on it again. A busy metacity mapped a modal window only once a page of the program had the
// keyboard, and put it beside that page; a manager may also move the window under it later.
class CentrataSu : public QObject
{
public:
    CentrataSu(QWidget& finestra, QWidget& origine);

    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Controlla();

    QWidget& m_finestra;
    QPointer<QWidget> m_origine;
};

} // namespace frame
