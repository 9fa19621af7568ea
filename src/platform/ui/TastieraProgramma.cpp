#include "platform/ui/TastieraProgramma.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace platform {

namespace {

// Return or Enter alone (Enter is the keypad's).
bool TastoInvio(const QKeyEvent& tasto)
{
    return (tasto.key() == Qt::Key_Return || tasto.key() == Qt::Key_Enter) &&
           (tasto.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

bool TastieraProgramma::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (!oggetto->isWidgetType()) {
        return false;
    }
    switch (evento->type()) {
    case QEvent::Polish:
        // Qt's tables walk their cells on Tab and never give the focus up.
        if (auto* griglia = qobject_cast<QAbstractItemView*>(oggetto)) {
            griglia->setTabKeyNavigation(false);
        }
        break;
    case QEvent::KeyPress: {
        auto* pulsante = qobject_cast<QPushButton*>(oggetto);
        const auto& tasto = *static_cast<QKeyEvent*>(evento);
        // Qt presses a default button itself; any other would pass the key to its window, which
        // presses its default button instead of the one the user chose.
        if (pulsante == nullptr || !TastoInvio(tasto) || pulsante->autoDefault() || pulsante->isDefault()) {
            break;
        }
        // A key held down does not repeat the command.
        if (!tasto.isAutoRepeat()) {
            pulsante->click();
        }
        return true;
    }
    default:
        break;
    }
    return false;
}

} // namespace platform
