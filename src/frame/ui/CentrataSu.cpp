#include "frame/ui/CentrataSu.h"

#include <optional>

#include <QEvent>
#include <QWidget>
#include <QWindow>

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
    QWindow* nativa = m_finestra.windowHandle();
    if (oggetto == &m_finestra && evento->type() == QEvent::Show && nativa != nullptr) {
        nativa->installEventFilter(this);
    }
    // Exposed, the window is on the screen in its frame: a manager that frames it only then, and
    // keeps the window itself where the program put it, moves the frame's middle.
    if (((oggetto == &m_finestra || oggetto == m_origine) &&
         (evento->type() == QEvent::Move || evento->type() == QEvent::Resize ||
          (oggetto == &m_finestra && evento->type() == QEvent::Show))) ||
        (oggetto == nativa && nativa != nullptr && evento->type() == QEvent::Expose)) {
        Controlla();
    }
    return false;
}

void CentrataSu::Controlla()
{
    if (m_origine == nullptr || !m_finestra.isVisible() || !m_origine->isVisible()) {
        return;
    }
    // A manager that frames a window may tell it a size of a moment (a busy KWin: 1x1, before its frame
    // grows round it): centred by that size, its corner would go to the middle of the window under it.
    // Its place is checked again once it has its own size.
    const QSize dimensione = m_finestra.size();
    if (dimensione.width() <= 1 || dimensione.height() <= 1 ||
        dimensione.width() < m_finestra.minimumWidth() || dimensione.height() < m_finestra.minimumHeight() ||
        m_origine->width() <= 1 || m_origine->height() <= 1) {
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
