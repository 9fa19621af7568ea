#include "platform/ui/ApplicazioneProgramma.h"

#include <exception>
#include <new>

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/Errore.h"
#include "platform/FineProgramma.h"
#include "platform/Messaggi.h"
#include "platform/ui/ColoriSchermo.h"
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

} // namespace

ApplicazioneProgramma::ApplicazioneProgramma(int& argc, char** argv) : QApplication(argc, argv)
{
    installEventFilter(new TastieraProgramma(this));
}

bool ApplicazioneProgramma::notify(QObject* destinatario, QEvent* evento)
{
    if (destinatario->isWidgetType()) {
        auto& widget = *static_cast<QWidget*>(destinatario);
        switch (evento->type()) {
        case QEvent::WindowActivate:
            if (widget.isWindow()) {
                RicordaAttiva(&widget);
            }
            break;
        case QEvent::Show:
            ContaMostrata(widget);
            TieniSottoLaModale(widget);
            // Before it is mapped (Qt maps a window after telling it that it is shown).
            UsaColoriDelloSchermo(widget);
            break;
        case QEvent::WinIdChange:
            UsaColoriDelloSchermo(widget);
            break;
        case QEvent::Hide:
            RidaiFuoco(widget);
            break;
        default:
            break;
        }
    }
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

void ApplicazioneProgramma::RidaiFuoco(QWidget& chiusa)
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
    candidate << m_attivePrima;
    // Once the closing is over: the window still waiting for an answer (the one under a message box),
    // else the first of those still on the screen. A window the user or the window manager made
    // active meanwhile, or a window shown meanwhile, keeps the focus.
    QTimer::singleShot(
        0, this, [this, candidate, chiusa = QPointer<QWidget>(&chiusa), mostrate = m_finestreMostrate] {
            // Shown again at once: Qt replaced its native window (to draw a page through OpenGL), and
            // gives it back its activation. A window shown since takes the focus itself.
            if ((chiusa != nullptr && chiusa->isVisible()) || m_finestreMostrate != mostrate) {
                return;
            }
            const QWidget* attiva = QApplication::activeWindow();
            if (attiva != nullptr && attiva->isVisible()) {
                return;
            }
            QWidget* prossima = QApplication::activeModalWidget();
            for (qsizetype i = 0; (prossima == nullptr || !prossima->isVisible()) && i < candidate.size();
                 ++i) {
                prossima = candidate[i];
            }
            if (prossima != nullptr && prossima->isVisible() && !prossima->isMinimized()) {
                prossima->activateWindow();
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
    for (const QWidget* finestra = &mostrata; finestra != nullptr; finestra = finestra->parentWidget()) {
        if (finestra->window() == modale) {
            return;
        }
    }
    // Without a window manager the window shown goes above every other, once it is mapped.
    QTimer::singleShot(0, modale, [modale = QPointer<QWidget>(modale)] {
        if (modale != nullptr && modale->isVisible()) {
            modale->raise();
        }
    });
}

void ApplicazioneProgramma::RicordaAttiva(QWidget* finestra)
{
    m_attivePrima.removeAll(nullptr);
    m_attivePrima.removeAll(finestra);
    m_attivePrima.prepend(finestra);
    if (m_attivePrima.size() > 16) {
        m_attivePrima.removeLast();
    }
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
