/*
 * Shows a plain backdrop and, whenever the window is activated, calls the function received at
 * construction to show the home window. event() recognises the activation and passes control to
 * MDIForm_Activate().
 */
#include "frame/ui/MDI_Main.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>

namespace frame {

MDI_Main::MDI_Main(std::function<void()> mostraPrincipale, QWidget* parent)
    : QMainWindow(parent), m_mostraPrincipale(std::move(mostraPrincipale))
{
    setObjectName(QStringLiteral("MDI_Main"));
    setWindowTitle(QStringLiteral("Orvalda LAVORO - PPU - TIROCINI - CANTIERI"));
    auto* sfondo = new QLabel(QStringLiteral("Orvalda"), this);
    sfondo->setObjectName(QStringLiteral("Sfondo"));
    sfondo->setAlignment(Qt::AlignCenter);
    QFont carattere = sfondo->font();
    carattere.setPointSize(carattere.pointSize() * 5);
    carattere.setBold(true);
    sfondo->setFont(carattere);
    sfondo->setStyleSheet(QStringLiteral("color: #8a9bb0; background: #1f3a5f;"));
    setCentralWidget(sfondo);
    resize(1024, 700);
}

void MDI_Main::MDIForm_Activate()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // An empty function is allowed: calling an empty std::function would throw.
    if (m_mostraPrincipale) {
        m_mostraPrincipale();
    }
    QGuiApplication::restoreOverrideCursor();
    // Lets the events already waiting, such as repaints, run before the activation ends, with the
    // wait cursor already removed.
    QCoreApplication::processEvents();
}

bool MDI_Main::event(QEvent* evento)
{
    // The base class handles the activation first, so the main window's own state is up to date
    // before another window is shown.
    const bool esito = QMainWindow::event(evento);
    if (evento->type() == QEvent::WindowActivate) {
        MDIForm_Activate();
    }
    return esito;
}

} // namespace frame
