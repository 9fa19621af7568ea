#include "platform/ui/FinestraDavanti.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

QList<QPointer<QWidget>>& Recenti()
{
    static QList<QPointer<QWidget>> finestre;
    return finestre;
}

QWidget* Visibile(QWidget* finestra)
{
    return finestra != nullptr && finestra->isVisible() ? finestra : nullptr;
}

} // namespace

void InPrimoPiano(QWidget* finestra)
{
    QList<QPointer<QWidget>>& recenti = Recenti();
    recenti.removeAll(nullptr);
    recenti.removeAll(finestra);
    recenti.prepend(finestra);
    if (recenti.size() > 16) {
        recenti.removeLast();
    }
}

QList<QPointer<QWidget>> FinestreInPrimoPiano()
{
    return Recenti();
}

QWidget* FinestraDavanti()
{
    QWidget* modale = Visibile(QApplication::activeModalWidget());
    if (modale != nullptr) {
        return UltimaDi(*modale);
    }
    if (QWidget* attiva = Visibile(QApplication::activeWindow())) {
        return attiva;
    }
    for (const QPointer<QWidget>& finestra : Recenti()) {
        if (Visibile(finestra) != nullptr) {
            return finestra;
        }
    }
    return nullptr;
}

QWidget* UltimaDi(QWidget& finestra)
{
    const QWidget* modale = Visibile(QApplication::activeModalWidget());
    for (const QPointer<QWidget>& recente : Recenti()) {
        if (recente == &finestra) {
            break;
        }
        if (Visibile(recente) != nullptr && !recente->isMinimized() && AppartieneA(*recente, finestra) &&
            (modale == nullptr || AppartieneA(*recente, *modale))) {
            return recente;
        }
    }
    return &finestra;
}

bool AppartieneA(const QWidget& finestra, const QWidget& proprietaria)
{
    for (const QWidget* genitore = &finestra; genitore != nullptr; genitore = genitore->parentWidget()) {
        if (genitore->window() == proprietaria.window()) {
            return true;
        }
    }
    const QWindow* propria = proprietaria.window()->windowHandle();
    const QWindow* nativa = finestra.window()->windowHandle();
    return propria != nullptr && nativa != nullptr &&
           propria->isAncestorOf(nativa, QWindow::IncludeTransients);
}

void AffidaA(QWidget& finestra, QWidget& proprietaria)
{
    QWidget* sopra = proprietaria.window();
    if (sopra == &finestra || !finestra.isWindow()) {
        return;
    }
    // Both native windows exist before the window is shown: Qt tells the X server whose window it
    // is when it maps it.
    finestra.winId();
    sopra->winId();
    finestra.windowHandle()->setTransientParent(sopra->windowHandle());
}

} // namespace platform
