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
    try {
        throw;
    } catch (const std::bad_alloc&) {
        messaggi.Mostra(InizioNonCompletata + QStringLiteral(": la memoria disponibile non è bastata.") +
                            FineNonCompletata,
                        TitoloNonCompletata, Icona::Critico);
    } catch (const Errore& errore) {
        messaggi.Mostra(InizioNonCompletata + QStringLiteral(":\r\n") + TestoErrore(errore) +
                            FineNonCompletata,
                        TitoloNonCompletata, Icona::Critico);
    } catch (const std::exception& errore) {
        // The library's own text is in English and says nothing to the user: it goes to the log.
        qWarning("orvalda: operazione interrotta: %s", errore.what());
        messaggi.Mostra(InizioNonCompletata + QStringLiteral(" per un errore interno del programma.") +
                            FineNonCompletata,
                        TitoloNonCompletata, Icona::Critico);
    } catch (...) {
        messaggi.Mostra(InizioNonCompletata + QStringLiteral(" per un errore interno del programma.") +
                            FineNonCompletata,
                        TitoloNonCompletata, Icona::Critico);
    }
}

} // namespace platform
