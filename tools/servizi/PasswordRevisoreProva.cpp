/*
 * Answers the auditor-password request in the way a test has chosen, and keeps the request bodies
 * for the test to read back. The chosen answer and the bodies are shared between the test's thread
 * and the server's, so one mutex guards both. The registered handler keeps this object and the
 * stop flag by reference, so both must outlive the server.
 */
#include "PasswordRevisoreProva.h"

#include <chrono>
#include <thread>

#include <httplib.h>

#include "GuastiProva.h"

namespace strumenti {

void PasswordRevisoreProva::Imposta(Risposta risposta)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_risposta = risposta;
}

std::vector<std::string> PasswordRevisoreProva::Corpi() const
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    return m_corpi;
}

void PasswordRevisoreProva::Registra(ServerProva& server, const std::atomic<bool>& fermo)
{
    server.Post(Percorso, [this, &fermo](const httplib::Request& richiesta, httplib::Response& risposta) {
        Risposta comportamento = Risposta::Password;
        {
            std::lock_guard<std::mutex> blocco(m_blocco);
            m_corpi.push_back(richiesta.body);
            // Copied under the lock and used after it, so that a slow answer does not hold up
            // Imposta or Corpi.
            comportamento = m_risposta;
        }
        const std::string testo = "text/plain; charset=windows-1252";
        switch (comportamento) {
        case Risposta::Password: {
            // The demo operator is known by its number, whatever the group typed, as in the other services.
            if (richiesta.get_param_value("codice") != "9001") {
                risposta.set_content("ERRORE: operatore sconosciuto", testo);
                return;
            }
            const std::string password = PasswordDemo;
            // The password has 17 characters, so the answer starts with "17#".
            risposta.set_content(std::to_string(password.size()) + "#" + password, testo);
            return;
        }
        case Risposta::ParolaErrore:
            risposta.set_content("ERRORE: password del revisore non disponibile", testo);
            return;
        case Risposta::PaginaHtml:
            risposta.status = 500;
            risposta.set_content("<html><body><h1>Errore interno del server</h1></body></html>", "text/html");
            return;
        case Risposta::SoloCancelletto:
            risposta.set_content("#", testo);
            return;
        case Risposta::Vuota:
            risposta.set_content("", testo);
            return;
        case Risposta::Lenta:
            // 600 waits of 50 ms make about 30 s; the short steps let a stop end the wait within
            // about one of them.
            for (int i = 0; i < 600 && !fermo; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            risposta.set_content("0#", testo);
            return;
        }
    });
}

} // namespace strumenti
