#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace strumenti {

class ServerProva;

// The auditor-password service of the stand-in: it gives the demo operator (number 9001, whatever the
// group) its auditor's password as the service does ("<size>#<password>"), any other operator an "ERRORE:"
// answer, or answers as the test asks (an error, an HTML page, "#" alone, nothing, nothing in time).
class PasswordRevisoreProva
{
public:
    static constexpr const char* Percorso = "/vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_PWDREVISORE.jsp";
    static constexpr const char* Chiave = "PWDREVISORE";
    static constexpr const char* PasswordDemo = "RevisoreDemo-9001";

    enum class Risposta
    {
        Password,        // the operator's password (the demo operator's only)
        ParolaErrore,    // "ERRORE: ..."
        PaginaHtml,      // an HTML error page with status 500
        SoloCancelletto, // "#" and nothing after it
        Vuota,           // an empty answer
        Lenta            // no answer until the client gives up
    };

    void Imposta(Risposta risposta);
    // The bodies of the requests received, in order.
    std::vector<std::string> Corpi() const;
    // Adds the service to the server; fermo ends a slow answer when the server stops.
    void Registra(ServerProva& server, const std::atomic<bool>& fermo);

private:
    mutable std::mutex m_blocco;
    Risposta m_risposta = Risposta::Password;
    std::vector<std::string> m_corpi;
};

} // namespace strumenti
