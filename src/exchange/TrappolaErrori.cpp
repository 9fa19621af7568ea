/*
 * Records a failed step's number and description for the caller, then shows them in a critical
 * box.
 */
#include "exchange/TrappolaErrori.h"

namespace exchange {

void TrappolaErrori::Segnala(const platform::Errore& errore)
{
    // Esegui never clears this text, so a step that succeeds on its retry still leaves the first
    // failure in it.
    if (m_ultimoErrore != nullptr) {
        *m_ultimoErrore = platform::NumeroEDescrizione(errore);
    }
    m_ctx.messaggi.Mostra(m_procedura + QStringLiteral(" - ") + platform::NumeroEDescrizione(errore) +
                              QStringLiteral("\r\nImpossibile continuare l'operazione."),
                          platform::Messaggi::TitoloApplicazione, platform::Icona::Critico);
}

} // namespace exchange
