#include "platform/FiloDiLavoro.h"

#include <exception>
#include <thread>

#include <QEventLoop>
#include <QMetaObject>

namespace platform {

void EseguiInUnAltroFilo(const std::function<void()>& lavoro)
{
    QEventLoop ciclo;
    std::exception_ptr eccezione;
    // Joined when this function is left, also by an exception that an event's handler let escape.
    std::jthread filo([&] {
        try {
            lavoro();
        } catch (...) {
            eccezione = std::current_exception();
        }
        // Posted: the loop belongs to the calling thread, and may not have started yet.
        QMetaObject::invokeMethod(&ciclo, &QEventLoop::quit, Qt::QueuedConnection);
    });
    ciclo.exec(QEventLoop::ExcludeUserInputEvents);
    filo.join();
    if (eccezione) {
        std::rethrow_exception(eccezione);
    }
}

} // namespace platform
