#include "platform/ui/ApplicazioneProgramma.h"

#include <exception>
#include <new>

#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/Errore.h"
#include "platform/FineProgramma.h"
#include "platform/Messaggi.h"
#include "platform/ui/ColoriSchermo.h"
#include "platform/ui/FinestraDavanti.h"
#include "platform/ui/FuocoDelGestore.h"
#include "platform/ui/PostoFinestre.h"
#include "platform/ui/TastieraProgramma.h"

namespace platform {

namespace {

const QString TitoloNonCompletata = QStringLiteral("Operazione non completata");
const QString InizioNonCompletata = QStringLiteral("Non è stato possibile completare l'operazione");
const QString ErroreInterno = QStringLiteral(" per un errore interno del programma.");
const QString FineNonCompletata =
    QStringLiteral("\r\n\r\nQuanto l'operazione stava scrivendo nella base dati non è stato salvato.");

// A window that takes the keyboard when shown and gives it back when closed: not a child, nor a
// pop-up list, a tip or the splash screen, which see to the focus themselves or take none.
bool FinestraConFuoco(const QWidget& widget)
{
    const Qt::WindowType tipo = widget.windowType();
    return widget.isWindow() && tipo != Qt::Popup && tipo != Qt::ToolTip && tipo != Qt::SplashScreen;
}

// The windows given to a window that closes (the pages its print showed) go to the window it was
// given to: they stay the user's, over it, and that window's modality leaves them free. Whether
// there were any.
bool AffidaLeOrfane(const QWidget& chiusa)
{
    QWindow* nativa = chiusa.windowHandle();
    if (nativa == nullptr || !chiusa.isWindow()) {
        return false;
    }
    QWindow* sopra = nativa->transientParent();
    if (sopra == nullptr && chiusa.parentWidget() != nullptr) {
        sopra = chiusa.parentWidget()->window()->windowHandle();
    }
    bool orfane = false;
    for (QWindow* altra : QGuiApplication::topLevelWindows()) {
        if (altra != nativa && altra->transientParent() == nativa && altra->isVisible()) {
            altra->setTransientParent(sopra);
            orfane = true;
        }
    }
    return orfane;
}

// A key the user pressed that reaches a window already closed goes to the window in front: the
// second of two Escapes pressed quickly on the pages of a print may reach the program while the X
// server still sends the keyboard to the page the first one closed, which would swallow it.
// The page that gets the keyboard next is the window in front from the close on. True when sent on.
bool TastoAllaFinestraDavanti(QObject* destinatario, QEvent* evento)
{
    if ((evento->type() != QEvent::KeyPress && evento->type() != QEvent::KeyRelease) ||
        !evento->spontaneous() || !destinatario->isWidgetType()) {
        return false;
    }
    QWidget* chiusa = static_cast<QWidget*>(destinatario)->window();
    if (chiusa->isVisible() || !FinestraConFuoco(*chiusa)) {
        return false;
    }
    QWidget* davanti = FinestraDavanti();
    if (davanti == nullptr || davanti == chiusa || davanti->windowHandle() == nullptr) {
        return false;
    }
    const auto& tasto = *static_cast<QKeyEvent*>(evento);
    QKeyEvent copia(tasto.type(), tasto.key(), tasto.modifiers(), tasto.nativeScanCode(),
                    tasto.nativeVirtualKey(), tasto.nativeModifiers(), tasto.text(), tasto.isAutoRepeat(),
                    static_cast<quint16>(tasto.count()));
    copia.setTimestamp(tasto.timestamp());
    // Through its native window, which hands it to its focused box as the keyboard's keys.
    QCoreApplication::sendEvent(davanti->window()->windowHandle(), &copia);
    return true;
}

// A page that closes with the keyboard hands it to the page the user reads next, once its close is
// accepted and before it is unmapped (PassaLaTastiera): once it is gone the X server would give the
// keyboard to no window of the program (without a window manager, to the screen's root), or the
// window manager to one of its choice, until the program asks for the next page, and a key the user
// pressed meanwhile would be lost, or close the window under the pages.
void PassaLaTastieraAllaProssima(QWidget& pagina, quint64 tempo)
{
    QWidget* prossima = AffidataInCima(&pagina);
    if (prossima == nullptr || prossima->windowHandle() == nullptr) {
        return;
    }
    InPrimoPiano(prossima);
    prossima->raise();
    PassaLaTastiera(*prossima, static_cast<quint32>(tempo));
}

} // namespace

ApplicazioneProgramma::ApplicazioneProgramma(int& argc, char** argv)
    : QApplication(argc, argv), m_fuocoDelGestore(std::make_unique<FuocoDelGestore>())
{
    installEventFilter(new TastieraProgramma(this));
    installNativeEventFilter(m_fuocoDelGestore.get());
}

ApplicazioneProgramma::~ApplicazioneProgramma() = default;

bool ApplicazioneProgramma::notify(QObject* destinatario, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (evento->spontaneous()) {
            m_tempoUtente = static_cast<QInputEvent*>(evento)->timestamp();
        }
        break;
    default:
        break;
    }
    if (TastoAllaFinestraDavanti(destinatario, evento)) {
        return true;
    }
    if (destinatario->isWidgetType()) {
        auto& widget = *static_cast<QWidget*>(destinatario);
        switch (evento->type()) {
        case QEvent::WindowActivate:
            if (widget.isWindow()) {
                InPrimoPiano(&widget);
            }
            break;
        case QEvent::Show:
            if (!evento->spontaneous()) {
                PreparaLaMostra(widget);
            }
            ContaMostrata(widget);
            TieniSottoLaModale(widget);
            DaiFuocoAllaMostrata(widget);
            // Before it is mapped (Qt maps a window after telling it that it is shown).
            UsaColoriDelloSchermo(widget);
            break;
        case QEvent::WinIdChange:
            UsaColoriDelloSchermo(widget);
            break;
        case QEvent::Hide: {
            // Hidden by the program: a page that closes, or a window pages were given to. A window the
            // window manager hides (minimised, with the windows it minimises together) stays the owner
            // of its pages, and the manager sees to the keyboard.
            if (!evento->spontaneous()) {
                const bool conPagine = AffidaLeOrfane(widget) || Affidata(widget);
                RidaiFuoco(widget, conPagine);
            }
            break;
        }
        default:
            break;
        }
    }
    // A page that closes with the keyboard: the active one, or the one the keyboard was just handed to
    // (a key sent on from a page already closed).
    const bool paginaChiusa =
        evento->type() == QEvent::Close && destinatario->isWidgetType() &&
        (QApplication::activeWindow() == destinatario || FinestraDavanti() == destinatario) &&
        Affidata(*static_cast<QWidget*>(destinatario));
    // Read before the delivery: the Show of a window brought back from the taskbar comes as a
    // spontaneous event, and Qt clears the mark as it delivers it.
    const bool spontaneo = evento->spontaneous();
    const bool esito = Consegna(destinatario, evento);
    if (paginaChiusa && evento->isAccepted()) {
        PassaLaTastieraAllaProssima(*static_cast<QWidget*>(destinatario), m_tempoUtente);
    }
    if (evento->type() == QEvent::Show && destinatario->isWidgetType()) {
        auto& mostrata = *static_cast<QWidget*>(destinatario);
        // Once the window placed itself (a dialog without a parent in the middle of the screen) and
        // before it is mapped: Qt names the owner to the window manager then.
        ProprietarioNoto(mostrata);
        // Shown by the program, not brought back by the window system (a minimised window restored):
        // placed over the window it came from, before Qt maps it. One brought back while it was still
        // being placed is placed anew.
        if (!spontaneo || InCollocazione(mostrata)) {
            CollocaMostrata(mostrata);
        }
    }
    return esito;
}

bool ApplicazioneProgramma::Consegna(QObject* destinatario, QEvent* evento)
{
    if (m_messaggi == nullptr) {
        return QApplication::notify(destinatario, evento);
    }
    try {
        return QApplication::notify(destinatario, evento);
    } catch (const FineProgramma&) {
        throw;
    } catch (...) {
        MostraOperazioneNonCompletata(*m_messaggi);
    }
    return false;
}

void ApplicazioneProgramma::RidaiFuoco(QWidget& chiusa, bool conPagine)
{
    if (!FinestraConFuoco(chiusa)) {
        return;
    }
    // The windows it was opened from, the nearest first, then those active before it, the latest
    // first: some may have closed before it.
    QList<QPointer<QWidget>> candidate;
    for (QWidget* genitore = chiusa.parentWidget(); genitore != nullptr;) {
        QWidget* finestra = genitore->window();
        candidate << finestra;
        genitore = finestra->parentWidget();
    }
    // The windows in front as they were before the window manager made one of its choice active.
    const QList<QPointer<QWidget>> prima = FinestreInPrimoPiano();
    candidate << prima;
    // After a page, or a window that held pages (the print window, the hub), the pages the user still
    // reads come first, the one in front last, whatever window the window manager makes active
    // meanwhile (openbox: home): one Escape more closes a page, never the window under the pages.
    // Chosen now and counted as in front, so that the keyboard the window manager offers to a
    // blocked window meanwhile goes to it too (FuocoDelGestore).
    QPointer<QWidget> pagina = conPagine ? AffidataInCima() : nullptr;
    if (pagina != nullptr) {
        InPrimoPiano(pagina);
    }
    // Once the closing is over: the window still waiting for an answer (the one under a message box),
    // else the first of those still on the screen; and of that window, the page it showed that the
    // user had in front last (a print's pages lie over the print's window). A window the user or the
    // window manager made active meanwhile, or a window shown meanwhile, keeps the focus, unless a
    // page of its own lies over it.
    QTimer::singleShot(
        0, this,
        [this, candidate, prima, pagina, chiusa = QPointer<QWidget>(&chiusa), mostrate = m_finestreMostrate] {
            // Shown again at once: Qt replaced its native window (to draw a page through OpenGL), and
            // gives it back its activation. A window shown since takes the focus itself.
            if ((chiusa != nullptr && chiusa->isVisible()) || m_finestreMostrate != mostrate) {
                return;
            }
            if (pagina != nullptr && pagina->isVisible() && !Ridotta(*pagina)) {
                pagina->raise();
                // Handed over at the close already (PassaLaTastieraAllaProssima): asked again, late, the
                // window manager would take the request for a newer one than the user's click on another
                // window meanwhile, and take the keyboard back from it (metacity).
                if (!HaLaTastiera(*pagina)) {
                    DaiLaTastiera(*pagina);
                }
                return;
            }
            QWidget* attiva = QApplication::activeWindow();
            QWidget* prossima = FinestraDopoLaChiusura(attiva, candidate, prima);
            if (prossima != nullptr && prossima == attiva) {
                if (Ridotta(*attiva)) {
                    return;
                }
                // A window manager may give the keyboard to a window it leaves under another
                // (metacity, to the page a box belonged to, under the print window).
                attiva->raise();
                // Qt deems it active still, and the keyboard went nowhere: the box closed had it, and
                // was answered before Qt read that it had it (a click quick on the box as it came).
                if (TastieraDiNessuno()) {
                    DaiLaTastiera(*attiva);
                }
                return;
            }
            if (prossima != nullptr && prossima->isVisible() && !Ridotta(*prossima)) {
                prossima->raise();
                DaiLaTastiera(*prossima);
            }
        });
}

void ApplicazioneProgramma::ContaMostrata(const QWidget& finestra)
{
    if (FinestraConFuoco(finestra) && !finestra.testAttribute(Qt::WA_ShowWithoutActivating)) {
        ++m_finestreMostrate;
    }
}

void ApplicazioneProgramma::TieniSottoLaModale(const QWidget& mostrata)
{
    // A modal window shown is the one in front; a window of the modal window's own (its box, its
    // list) stays above it.
    QWidget* modale = QApplication::activeModalWidget();
    if (!FinestraConFuoco(mostrata) || mostrata.isModal() || modale == nullptr) {
        return;
    }
    if (AppartieneA(mostrata, *modale)) {
        return;
    }
    // Without a window manager the window shown goes above every other, once it is mapped.
    QTimer::singleShot(0, modale, [modale = QPointer<QWidget>(modale)] {
        if (modale != nullptr && modale->isVisible() && !Ridotta(*modale)) {
            modale->raise();
        }
    });
}

void ApplicazioneProgramma::DaiFuocoAllaMostrata(QWidget& mostrata)
{
    // Qt activates only a modal window it maps; a window manager activates the others, and without
    // one no one does: the keyboard would stay on the window under it.
    const QWidget* modale = QApplication::activeModalWidget();
    if (!FinestraConFuoco(mostrata) || mostrata.isModal() ||
        mostrata.testAttribute(Qt::WA_ShowWithoutActivating) ||
        (modale != nullptr && !AppartieneA(mostrata, *modale))) {
        return;
    }
    InPrimoPiano(&mostrata);
    QTimer::singleShot(0, &mostrata, [finestra = &mostrata] {
        if (finestra->isVisible() && QApplication::activeWindow() != finestra) {
            finestra->activateWindow();
        }
    });
}

void MostraOperazioneNonCompletata(Messaggi& messaggi)
{
    const auto mostra = [&messaggi](const QString& motivo) {
        messaggi.Mostra(InizioNonCompletata + motivo + FineNonCompletata, TitoloNonCompletata,
                        Icona::Critico);
    };
    try {
        throw;
    } catch (const std::bad_alloc&) {
        mostra(QStringLiteral(": la memoria disponibile non è bastata."));
    } catch (const Errore& errore) {
        mostra(QStringLiteral(":\r\n") + TestoErrore(errore));
    } catch (const std::exception& errore) {
        // The library's own text is in English and says nothing to the user: it goes to the log.
        qWarning("orvalda: operazione interrotta: %s", errore.what());
        mostra(ErroreInterno);
    } catch (...) {
        mostra(ErroreInterno);
    }
}

} // namespace platform
