#include "platform/ui/ApplicazioneProgramma.h"

#include <exception>
#include <new>

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/Errore.h"
#include "platform/FineProgramma.h"
#include "platform/Messaggi.h"

namespace platform {

namespace {

const QString TitoloNonCompletata = QStringLiteral("Operazione non completata");
const QString InizioNonCompletata = QStringLiteral("Non è stato possibile completare l'operazione");
const QString ErroreInterno = QStringLiteral(" per un errore interno del programma.");
const QString FineNonCompletata =
    QStringLiteral("\r\n\r\nQuanto l'operazione stava scrivendo nella base dati non è stato salvato.");

} // namespace

ApplicazioneProgramma::ApplicazioneProgramma(int& argc, char** argv) : QApplication(argc, argv) {}

bool ApplicazioneProgramma::notify(QObject* destinatario, QEvent* evento)
{
    if (evento->type() == QEvent::Hide && destinatario->isWidgetType()) {
        RidaiFuoco(*static_cast<QWidget*>(destinatario));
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
    // Pop-up lists and tips give the focus back themselves; a child's hiding moves no focus.
    const Qt::WindowType tipo = chiusa.windowType();
    if (!chiusa.isWindow() || tipo == Qt::Popup || tipo == Qt::ToolTip || tipo == Qt::SplashScreen) {
        return;
    }
    QPointer<QWidget> genitore = chiusa.parentWidget() != nullptr ? chiusa.parentWidget()->window() : nullptr;
    // Once the closing is over: the window still waiting for an answer (the one under a message box),
    // else the one the closed window was opened from. A window the user or the window manager made
    // active meanwhile keeps the focus.
    QTimer::singleShot(0, this, [genitore] {
        const QWidget* attiva = QApplication::activeWindow();
        if (attiva != nullptr && attiva->isVisible()) {
            return;
        }
        QWidget* prossima = QApplication::activeModalWidget();
        if (prossima == nullptr || !prossima->isVisible()) {
            prossima = genitore;
        }
        if (prossima != nullptr && prossima->isVisible() && !prossima->isMinimized()) {
            prossima->activateWindow();
        }
    });
}

void MostraOperazioneNonCompletata(Messaggi& messaggi)
{
    const auto mostra = [&messaggi](const QString& motivo) {
        messaggi.Mostra(InizioNonCompletata + motivo + FineNonCompletata, TitoloNonCompletata, Icona::Critico);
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
