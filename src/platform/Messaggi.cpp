/*
 * Substitutes the application title when none is given, then delegates to the virtual
 * MostraMessaggio.
 */
#include "platform/Messaggi.h"

namespace platform {

Risposta Messaggi::Mostra(const QString& testo, const QString& titolo, Icona icona, Pulsanti pulsanti)
{
    return MostraMessaggio(testo, titolo.isEmpty() ? TitoloApplicazione : titolo, icona, pulsanti);
}

} // namespace platform
