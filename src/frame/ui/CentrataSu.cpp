#include "frame/ui/CentrataSu.h"

#include <optional>

#include <QEvent>
#include <QWidget>

#include "frame/ui/ControlliCampo.h"

namespace frame {

namespace {

// How many times the same place is asked of the window manager.
constexpr int RichiesteMassime = 3;

} // namespace

CentrataSu::CentrataSu(QWidget& finestra, QWidget& origine)
    : QObject(&finestra), m_finestra(finestra), m_origine(&origine)
{
    finestra.installEventFilter(this);
    origine.installEventFilter(this);
}

bool CentrataSu::eventFilter(QObject* oggetto, QEvent* evento)
{
    if ((oggetto == &m_finestra || oggetto == m_origine) &&
        (evento->type() == QEvent::Move || evento->type() == QEvent::Resize ||
         (oggetto == &m_finestra && evento->type() == QEvent::Show))) {
        Controlla();
    }
    return false;
}

void CentrataSu::Controlla()
{
    if (m_origine == nullptr || !m_finestra.isVisible() || !m_origine->isVisible()) {
        return;
    }
    const std::optional<QPoint> posto = PostoSopra(m_finestra, m_origine);
    if (!posto || m_finestra.frameGeometry().topLeft() == *posto) {
        return;
    }
    if (*posto != m_chiesto) {
        m_chiesto = *posto;
        m_richieste = 0;
    }
    if (m_richieste == RichiesteMassime) {
        return;
    }
    ++m_richieste;
    m_finestra.move(*posto);
}

} // namespace frame
