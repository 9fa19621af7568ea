/*
 * Makes chosen paths of a test server misbehave. ServerProva wraps each handler it registers: at
 * every request the wrapper looks up the path's fault in GuastiProva, and either lets Rispondi
 * write the faulty answer or runs the real handler. Faults can change while the server runs,
 * because the table, the redirects, the stop flag and the version counter share one mutex, and a
 * condition variable wakes the held requests. After Sveglia, Riprendi must be called before silent
 * or endless answers work again.
 */
#include "GuastiProva.h"

#include <algorithm>
#include <chrono>

#include <httplib.h>

namespace strumenti {

namespace {

const char* const TestoSemplice = "text/plain; charset=windows-1252";

} // namespace

// No fault is stored as no entry, which Di reads back as Nessuno.
void GuastiProva::Imposta(const std::string& percorso, Guasto guasto)
{
    {
        std::lock_guard<std::mutex> blocco(m_blocco);
        if (guasto == Guasto::Nessuno) {
            m_guasti.erase(percorso);
        } else {
            m_guasti[percorso] = guasto;
        }
        // The counter is one for all paths, so a change on any of them, even to the same fault,
        // releases every request held in silence.
        ++m_versione;
    }
    m_risveglio.notify_all();
}

// The destination is stored before the fault is switched on, so a request that sees Rinvio finds
// where to go. The inner block must end before Imposta is called: it locks the same mutex, which
// is not recursive.
void GuastiProva::ImpostaRinvio(const std::string& percorso, const std::string& destinazione, int stato)
{
    {
        std::lock_guard<std::mutex> blocco(m_blocco);
        m_rinvii[percorso] = {destinazione, stato};
    }
    Imposta(percorso, Guasto::Rinvio);
}

Guasto GuastiProva::Di(const std::string& percorso) const
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    const auto trovato = m_guasti.find(percorso);
    return trovato == m_guasti.end() ? Guasto::Nessuno : trovato->second;
}

void GuastiProva::Sveglia()
{
    {
        std::lock_guard<std::mutex> blocco(m_blocco);
        m_fermo = true;
    }
    m_risveglio.notify_all();
}

// Nobody is notified, since clearing the flag cannot release a waiting request.
void GuastiProva::Riprendi()
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_fermo = false;
}

// Returns true when it has written the answer. The fault is read again here, so one removed since
// the wrapper's check gives false and the real handler runs.
bool GuastiProva::Rispondi(const std::string& percorso, httplib::Response& risposta)
{
    switch (Di(percorso)) {
    case Guasto::Nessuno:
        return false;
    case Guasto::Rifiuto:
        risposta.set_content(TestoRifiuto, TestoSemplice);
        return true;
    case Guasto::PaginaHtml:
        risposta.status = 500;
        risposta.set_content(
            "<html><head><title>500 Errore interno</title></head><body><h1>Errore interno del "
            "server</h1><p>Servizio momentaneamente non disponibile.</p></body></html>",
            "text/html");
        return true;
    case Guasto::Interruzione: {
        // Twice the bytes it sends are announced: the client sees the connection drop mid-answer.
        const std::string parte = "dati della risposta interrotta a meta";
        // The text is 37 bytes and 74 are announced; returning false after the first write makes
        // the library drop the connection.
        risposta.set_content_provider(parte.size() * 2, TestoSemplice,
                                      [parte](std::size_t inizio, std::size_t, httplib::DataSink& uscita) {
                                          if (inizio == 0) {
                                              uscita.write(parte.data(), parte.size());
                                          }
                                          return false;
                                      });
        return true;
    }
    case Guasto::Silenzio: {
        // Held until the fault changes or the stand-in stops; the client has long given up by then.
        std::unique_lock<std::mutex> blocco(m_blocco);
        const unsigned versione = m_versione;
        // The wait releases the mutex, so Imposta and Sveglia can get in; without either it ends
        // by itself after two minutes with an empty answer.
        m_risveglio.wait_for(blocco, std::chrono::minutes(2),
                             [this, versione] { return m_fermo || m_versione != versione; });
        risposta.set_content("", TestoSemplice);
        return true;
    }
    case Guasto::Vuota:
        risposta.set_content("", TestoSemplice);
        return true;
    case Guasto::Enorme:
        // Text without the error words or a "#": only its size is wrong. Named as bytes, so that the
        // server sends it as it is rather than spending seconds compressing it first.
        risposta.set_chunked_content_provider(
            "application/octet-stream", [](std::size_t inizio, httplib::DataSink& uscita) {
                // The offset counts the bytes already sent, so the body ends exactly at
                // DimensioneEnorme, with a shorter last block if needed.
                if (inizio >= DimensioneEnorme) {
                    uscita.done();
                    return true;
                }
                // Built once and shared by all requests: 2115 copies of the 31-byte text make
                // 65565 bytes, cut to 65536.
                static const std::string blocco = [] {
                    std::string testo;
                    while (testo.size() < 65536) {
                        testo += "DATI DI RIEMPIMENTO 0123456789 ";
                    }
                    return testo.substr(0, 65536);
                }();
                const std::size_t quanti = std::min(blocco.size(), DimensioneEnorme - inizio);
                return uscita.write(blocco.data(), quanti);
            });
        return true;
    case Guasto::Rinvio: {
        // Held until the redirect is written, because the reference points into the map that
        // ImpostaRinvio may overwrite.
        std::lock_guard<std::mutex> blocco(m_blocco);
        const Rinvio& rinvio = m_rinvii[percorso];
        risposta.set_redirect(rinvio.destinazione, rinvio.stato);
        return true;
    }
    case Guasto::SenzaFine:
        // Record lines as fast as the client takes them, until it closes; named as bytes, so that
        // the server sends them without compressing them first.
        risposta.set_chunked_content_provider(
            "application/octet-stream",
            [this](std::size_t, httplib::DataSink& uscita) { return InviaSenzaFine(uscita); });
        return true;
    }
    return false;
}

// Sends one block per call, and returning true makes the library call again. Only the stop flag or
// a failed write ends the stream: changing the path's fault does not touch one already running.
bool GuastiProva::InviaSenzaFine(httplib::DataSink& uscita)
{
    // Not cut to size, so that each block ends on a whole line: 1928 lines of 34 bytes, 65552 in
    // all.
    static const std::string righe = [] {
        std::string testo;
        while (testo.size() < 65536) {
            testo += "#DATI#,#SENZA FINE#,#0123456789#\r\n";
        }
        return testo;
    }();
    {
        // Released before the write, which can block on a slow client and would otherwise hold up
        // every other path.
        std::lock_guard<std::mutex> blocco(m_blocco);
        if (m_fermo) {
            uscita.done();
            return true;
        }
    }
    if (!uscita.write(righe.data(), righe.size())) {
        return false;
    }
    // Counts only the blocks that the write accepted.
    m_inviatiSenzaFine += righe.size();
    return true;
}

ServerProva::ServerProva(httplib::Server& server, GuastiProva& guasti, Annotazione annota)
    : m_server(server), m_guasti(guasti), m_annota(std::move(annota))
{}

// The faults are captured by reference, so those set after registration still take effect; the
// GuastiProva must outlive the server's handlers.
ServerProva::Gestore ServerProva::Avvolto(Gestore gestore)
{
    // The registrar lives only while the services register: the handler keeps what it needs.
    return [&guasti = m_guasti, annota = m_annota,
            gestore = std::move(gestore)](const httplib::Request& richiesta, httplib::Response& risposta) {
        if (guasti.Di(richiesta.path) != Guasto::Nessuno) {
            // Noted here because a faulty answer skips the real handler, which would otherwise do
            // the recording.
            if (annota) {
                annota(richiesta);
            }
            if (guasti.Rispondi(richiesta.path, risposta)) {
                return;
            }
        }
        gestore(richiesta, risposta);
    };
}

void ServerProva::Post(const std::string& percorso, Gestore gestore)
{
    m_server.Post(percorso, Avvolto(std::move(gestore)));
}

// For handlers that need the raw body: this form of Post hands over a reader instead of a filled
// body. The pieces are joined in a copy, since the request received is constant, and the body is
// read even when a fault will answer.
void ServerProva::PostCorpoIntero(const std::string& percorso, Gestore gestore)
{
    m_server.Post(percorso, [avvolto = Avvolto(std::move(gestore))](const httplib::Request& letta,
                                                                    httplib::Response& risposta,
                                                                    const httplib::ContentReader& lettore) {
        httplib::Request richiesta = letta;
        lettore([&richiesta](const char* dati, size_t quanti) {
            richiesta.body.append(dati, quanti);
            return true;
        });
        avvolto(richiesta, risposta);
    });
}

void ServerProva::Get(const std::string& percorso, Gestore gestore)
{
    m_server.Get(percorso, Avvolto(std::move(gestore)));
}

} // namespace strumenti
