#pragma once

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace supporto {

// Runs the action once on the visible window of that class as soon as it shows and the
// condition holds; checks every few milliseconds, so that windows opened later in a chain of
// dialogs are found too. Gives up after five seconds.
template <typename T>
void QuandoVisibile(std::function<void(T&)> azione, std::function<bool(T&)> condizione = {})
{
    auto* timer = new QTimer;
    auto tentativi = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, tentativi, azione, condizione] {
        for (QWidget* finestra : QApplication::topLevelWidgets()) {
            auto* trovata = qobject_cast<T*>(finestra);
            if (trovata != nullptr && trovata->isVisible() && (!condizione || condizione(*trovata))) {
                timer->stop();
                timer->deleteLater();
                azione(*trovata);
                return;
            }
        }
        if (++*tentativi > 500) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "finestra non aperta";
        }
    });
    timer->start();
}

} // namespace supporto
