#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace httplib {
class DataSink;
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace strumenti {

// A crafted answer the stand-in gives on a path in place of its service's own, to try the program
// against a server that fails.
enum class Guasto
{
    Nessuno,
    Rifiuto,      // status 200 and the services' refusal text "ERRORE: ..."
    PaginaHtml,   // status 500 and an HTML error page
    Interruzione, // the connection drops halfway through an answer that announced its length
    Silenzio,     // no answer at all until the client gives up
    Vuota,        // status 200 and no body
    Enorme,       // status 200 and a body of DimensioneEnorme bytes, sent without announcing its length
    SenzaFine,    // status 200 and record lines sent without a length and without end, until the
                  // client closes the connection (or the stand-in stops)
    Rinvio        // a redirect (302 unless set otherwise) to the address set with ImpostaRinvio
};

// The faults set for paths, shared by every service of the stand-in.
class GuastiProva
{
public:
    static constexpr const char* TestoRifiuto = "ERRORE: richiesta rifiutata dal servizio";
    static constexpr std::size_t DimensioneEnorme = 10u * 1024u * 1024u;

    void Imposta(const std::string& percorso, Guasto guasto);
    // Guasto::Rinvio for the path, to that address, with that status (301, 302, 303, 307 or 308).
    void ImpostaRinvio(const std::string& percorso, const std::string& destinazione, int stato = 302);
    Guasto Di(const std::string& percorso) const;
    // Answers the fault set for the path; false when none is, and the service answers.
    bool Rispondi(const std::string& percorso, httplib::Response& risposta);
    // Ends every answer held back (the stand-in stops), and holds none back until Riprendi.
    void Sveglia();
    void Riprendi();
    // The bytes the answers without end have sent, all together: what a client read before it
    // closed, give or take what the connection held.
    std::size_t InviatiSenzaFine() const { return m_inviatiSenzaFine; }

private:
    // One more block of record lines of the answer without end: false once the client has closed
    // (the write fails), which ends the stream.
    bool InviaSenzaFine(httplib::DataSink& uscita);

    mutable std::mutex m_blocco;
    std::condition_variable m_risveglio;
    std::map<std::string, Guasto> m_guasti;
    struct Rinvio
    {
        std::string destinazione;
        int stato = 302;
    };
    std::map<std::string, Rinvio> m_rinvii;
    // Moves at every change, so that a held answer is let go when its fault is taken away.
    unsigned m_versione = 0;
    bool m_fermo = false;
    std::atomic<std::size_t> m_inviatiSenzaFine{0};
};

// The server as the services register on it: each handler behind the fault a test may set for the
// request's path. Faulted requests are noted like the others.
class ServerProva
{
public:
    using Gestore = std::function<void(const httplib::Request&, httplib::Response&)>;
    using Annotazione = std::function<void(const httplib::Request&)>;

    ServerProva(httplib::Server& server, GuastiProva& guasti, Annotazione annota);
    void Post(const std::string& percorso, Gestore gestore);
    void Get(const std::string& percorso, Gestore gestore);
    // A post whose body the handler receives whole, however long: the library on its own refuses a
    // form body over 8 KB with status 413, and an attachment is tens of kilobytes.
    void PostCorpoIntero(const std::string& percorso, Gestore gestore);

private:
    Gestore Avvolto(Gestore gestore);

    httplib::Server& m_server;
    GuastiProva& m_guasti;
    Annotazione m_annota;
};

} // namespace strumenti
