#pragma once

#include <functional>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace prova {

// Runs the action on the modal window of that class once it shows, however many event loops (the
// bridge request's wait among them) run before it.
template <typename T> void QuandoCompare(std::function<void(T&)> azione)
{
    auto* attesa = new QTimer;
    attesa->setInterval(5);
    QObject::connect(attesa, &QTimer::timeout, attesa, [attesa, azione, giri = 0]() mutable {
        if (++giri > 2000) {
            attesa->stop();
            attesa->deleteLater();
            ADD_FAILURE() << "finestra non aperta";
            return;
        }
        for (QWidget* finestra : QApplication::topLevelWidgets()) {
            if (auto* trovata = qobject_cast<T*>(finestra); trovata != nullptr && trovata->isVisible()) {
                attesa->stop();
                attesa->deleteLater();
                azione(*trovata);
                return;
            }
        }
    });
    attesa->start();
}

} // namespace prova
