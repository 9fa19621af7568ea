#pragma once

#include <QGuiApplication>
#include <QString>

namespace frame {

// Names a control as it is built, so it can be found by name later.
template <typename T> T* Controllo(T* controllo, const QString& nome)
{
    controllo->setObjectName(nome);
    return controllo;
}

// The hourglass for as long as the work runs, whatever way it ends.
class Clessidra
{
public:
    Clessidra() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Clessidra() { QGuiApplication::restoreOverrideCursor(); }
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;
};

// The failure message: the fixed text, and on a second line what went wrong when it is known.
inline QString ConMotivo(const QString& testo, const QString& motivo)
{
    return motivo.isEmpty() ? testo : testo + QLatin1Char('\n') + motivo;
}

} // namespace frame
