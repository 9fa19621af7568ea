#include "platform/ui/ApplicazioneProgramma.h"

#include <exception>
#include <new>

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
