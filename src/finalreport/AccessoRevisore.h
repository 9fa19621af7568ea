#pragma once

#include <functional>

#include <QString>

#include "platform/Contesto.h"

// The hub's two actions that concern the auditor: the password of the reserved section, fetched
// from the region's service and compared with the typed one, and the operator's request for an
// auditor after its checks.
namespace finalreport {

// The password service's address: CONNESSIONE/PWDREVISORE as it is, or, when empty, the service's
// path on the services' host.
QString IndirizzoPasswordRevisore(platform::Contesto& ctx);
inline const QString PercorsoPasswordRevisore =
    QStringLiteral("/vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_PWDREVISORE.jsp");

// The password the service gives the operator: the answer after its first "#" (the whole answer
// without one), used as it is. A failed request (dead or slow server, an "ERRORE" answer, an HTML
// page, an empty answer or one far longer than a password) has been reported once with the
// services' messages and gives nothing.
struct PasswordScaricata
{
    bool riuscita = false;
    QString password;
};
PasswordScaricata ScaricaPasswordRevisore(platform::Contesto& ctx);

// True only when both passwords hold something and are equal, case and blanks included; compared
// without stopping at the first difference.
bool PasswordCorrisponde(const QString& scaricata, const QString& digitata);

// What the reserved-section access needs from the windows.
struct ApritoriAccesso
{
    // The password prompt: leaves the typed text in ctx.PasswordRevisore ("" for "Annulla").
    std::function<void()> ChiediPassword;
    // Closes the hub, which the access always leaves once the server was asked.
    std::function<void()> ChiudiHub;
    // The auditor's reserved section.
    std::function<void()> ApriRiconosciuto;
};

// The reserved-section access: the prompt (also in debug mode); nothing typed asks nothing; otherwise
// the password is fetched, the hub closed, and the reserved section opened only when the two match
// ("Password non corretta" when the server's password is empty or different; a failed request
// shows only its own error). The typed password is forgotten at the end.
void AccediSezioneRiservata(platform::Contesto& ctx, const ApritoriAccesso& apritori);

// The request for an auditor: the first check that holds refuses with its message (the official's
// mode, the definitive print, a request already sent, the final statement not compiled, section 4
// not compiled, no instalment and the answer is not Yes); otherwise the dated copy "RR" and the
// request window. richiestaInviata: the hub shows a request date. The refusals change nothing.
void RichiediRevisore(platform::Contesto& ctx, bool richiestaInviata,
                      const std::function<void()>& apriRichiesta);

} // namespace finalreport
