#include "platform/ui/FinestraDavanti.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "platform/ui/FuocoDelGestore.h"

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
    // Enough for the pages of a few prints side by side and the windows between them.
    if (recenti.size() > 64) {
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
        QWidget* davanti = UltimaDi(*modale);
        // The modal window minimised, with the window the user minimised: what the program shows goes
        // over the page in front, which the user still sees (a box given to a minimised window, metacity
        // hides with it).
        if (Ridotta(*davanti)) {
            if (QWidget* pagina = AffidataInCima()) {
                return pagina;
            }
        }
        return davanti;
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
    return UltimaDi(finestra, Recenti());
}

QWidget* UltimaDi(QWidget& finestra, const QList<QPointer<QWidget>>& ordine)
{
    const QWidget* modale = Visibile(QApplication::activeModalWidget());
    for (const QPointer<QWidget>& recente : ordine) {
        if (recente == &finestra) {
            break;
        }
        if (Visibile(recente) != nullptr && AppartieneA(*recente, finestra) &&
            (modale == nullptr || AppartieneA(*recente, *modale)) && !Ridotta(*recente)) {
            return recente;
        }
    }
    return &finestra;
}

QWidget* FinestraDopoLaChiusura(QWidget* attiva, const QList<QPointer<QWidget>>& candidate,
                                const QList<QPointer<QWidget>>& prima)
{
    QWidget* ritorno = Visibile(attiva);
    if (ritorno == nullptr) {
        ritorno = Visibile(QApplication::activeModalWidget());
    }
    for (qsizetype i = 0; ritorno == nullptr && i < candidate.size(); ++i) {
        ritorno = Visibile(candidate[i]);
    }
    return ritorno != nullptr ? UltimaDi(*ritorno, prima) : nullptr;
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

bool Affidata(const QWidget& finestra)
{
    const QWindow* nativa = finestra.windowHandle();
    return finestra.windowType() == Qt::Window && finestra.parentWidget() == nullptr && nativa != nullptr &&
           nativa->transientParent() != nullptr;
}

QWidget* AffidataInCima(const QWidget* esclusa)
{
    const QWidget* modale = Visibile(QApplication::activeModalWidget());
    const auto libera = [modale, esclusa](QWidget* finestra) {
        return finestra != esclusa && Visibile(finestra) != nullptr && Affidata(*finestra) &&
               (modale == nullptr || AppartieneA(*finestra, *modale)) && !Ridotta(*finestra);
    };
    for (const QPointer<QWidget>& recente : Recenti()) {
        if (libera(recente)) {
            return recente;
        }
    }
    // One that never came in front: the one made last.
    const QWidgetList finestre = QApplication::topLevelWidgets();
    for (auto finestra = finestre.crbegin(); finestra != finestre.crend(); ++finestra) {
        if (libera(*finestra)) {
            return *finestra;
        }
    }
    return nullptr;
}

bool Bloccata(const QWidget& finestra)
{
    const QWidget* modale = Visibile(QApplication::activeModalWidget());
    if (modale == nullptr || AppartieneA(finestra, *modale)) {
        return false;
    }
    return modale->windowModality() != Qt::WindowModal || AppartieneA(*modale, finestra);
}

void ProprietarioNoto(QWidget& mostrata)
{
    QWindow* nativa = mostrata.windowHandle();
    if (!mostrata.isWindow() || nativa == nullptr) {
        return;
    }
    // The kinds of window Qt names an owner for; a pop-up list and a tip the window manager never sees.
    switch (nativa->type()) {
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
    case Qt::SplashScreen:
    case Qt::Drawer:
        break;
    default:
        return;
    }
    const QWindow* proprietaria = nativa->transientParent();
    if (proprietaria != nullptr && proprietaria->isVisible()) {
        return;
    }
    QWidget* davanti = FinestraDavanti();
    if (davanti != nullptr && davanti->window() != &mostrata && davanti->windowType() != Qt::SplashScreen &&
        davanti->window()->windowHandle() != nullptr) {
        nativa->setTransientParent(davanti->window()->windowHandle());
        return;
    }
    // The native window's kind only: the widget stays a dialog for the program (its modality, its
    // keys, its place in the middle of the screen).
    nativa->setFlags(Qt::Window | (nativa->flags() & ~Qt::WindowType_Mask));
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
