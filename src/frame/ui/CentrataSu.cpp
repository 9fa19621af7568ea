#include "frame/ui/CentrataSu.h"

#include <QEvent>
#include <QWidget>

#include "frame/ui/ControlliCampo.h"

namespace frame {

CentrataSu::CentrataSu(QWidget& finestra, QWidget& origine)
    : QObject(&finestra), m_finestra(finestra), m_origine(&origine)
{
    finestra.installEventFilter(this);
    origine.installEventFilter(this);
}

bool CentrataSu::eventFilter(QObject* oggetto, QEvent* evento)
{
    if ((oggetto == &m_finestra || oggetto == m_origine) &&
        (evento->type() == QEvent::Move || evento->type() == QEvent::Resize)) {
        Controlla();
    }
    return false;
}

void CentrataSu::Controlla()
{
    if (m_origine == nullptr || !m_finestra.isVisible() || !m_origine->isVisible()) {
        return;
    }
    if (!m_origine->frameGeometry().contains(m_finestra.frameGeometry().center())) {
        CentraSu(m_finestra, m_origine);
    }
}

} // namespace frame
