#pragma once

#include <QObject>

namespace platform {

// The keys every window of the program shares, where Qt's own defaults fail a user who works by
// keyboard alone. Tab and Shift+Tab leave a grid for the next or previous control, as they leave
// every other box (the arrow keys move within it); in a cell being typed into they go to the next
// cell, and past the last one (before the first) on to the next (previous) control. A button with
// the focus, push button or tool button (the "?" beside "Conferma"), takes Return and Enter as it
// takes Space: Qt passes the key of a tool button, and of a push button built not to be its window's
// default, over to the window, which presses its default button instead. What Return does in a box
// is left to the box and its window. The application object watches every window through it.
class TastieraProgramma : public QObject
{
public:
    explicit TastieraProgramma(QObject* genitore = nullptr) : QObject(genitore) {}

    bool eventFilter(QObject* oggetto, QEvent* evento) override;
};

} // namespace platform
