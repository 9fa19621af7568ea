#pragma once

#include <functional>

#include <QString>

#include "platform/Contesto.h"
#include "platform/PaginaWeb.h"

namespace server {

// The identity login: the identity service's page (setting CONNESSIONE/ZELMO) opened in the
// window's browser answers, as text, "RISPOSTA: OK;<id>;..." for the user of the certificate.

// The full form offers, when the page cannot be shown, the connection help and the alternative
// login; the short form returns an empty id silently; the help-only form (on the second login
// page, OSZELMO) shows the connection help alone.
enum class FormaZelmo
{
    Completa,
    Breve,
    SoloAiuto
};

// The error prefixes of the forms.
inline const QString PrefissoZelmoModulo = QStringLiteral("Errore in Modulo.General::Zelmo2 :");
inline const QString PrefissoZelmoListaPratiche = QStringLiteral("Errore in Form.ListaDetermine::Zelmo2 :");
inline const QString PrefissoZelmo2b = QStringLiteral("Errore in Form.ListaDetermine::Zelmo2b :");
inline const QString PrefissoZelmo3 = QStringLiteral("Errore in Form.ListaDetermine::Zelmo3 :");

// True when the upper-cased text holds "RISPOSTA: OK".
bool AccessoRiuscito(const QString& testo);
// Field 1 of the text split at ";", trimmed; platform::Errore 9 when there is none.
QString IdDaRisposta(const QString& testo);

// The identity id, or an empty text when none was obtained. apriAccessoAlternativo shows the
// alternative login dialog (frmMailAggZelmo2), which leaves its id in ctx.IdZelmoAlternativo.
// chiave: the settings key of the login page (ZELMO, or OSZELMO for the help-only form).
QString Zelmo2(platform::Contesto& ctx, platform::PaginaWeb& pagina, FormaZelmo forma,
               const QString& prefissoErrore, const std::function<void()>& apriAccessoAlternativo,
               const QString& chiave = QStringLiteral("ZELMO"));

// What the alternative login dialog does with the pasted answer: the id when it is a success,
// an empty text otherwise; a success without an id is reported like the login's errors.
void AccettaRispostaAlternativa(platform::Contesto& ctx, const QString& risposta);

// The address shown in the alternative login dialog for the user to open in another browser:
// the login page (setting CONNESSIONE/ZELMO), or the identity service's usual page.
QString IndirizzoAccessoAlternativo(platform::Contesto& ctx);

} // namespace server
