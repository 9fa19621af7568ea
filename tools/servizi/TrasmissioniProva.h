#pragma once

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <QString>

namespace httplib {
struct Response;
} // namespace httplib

namespace strumenti {

class ServerProva;

// The transmission services of the stand-in: the version check, the upload of the attachments
// (behind HTTP basic authentication) and the bridge target that tells whether a declaration period
// is already on the central archive. An uploaded declaration puts its period there.
class TrasmissioniProva
{
public:
    static constexpr const char* PercorsoVersione = "/vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_Versione.jsp";
    static constexpr const char* PercorsoUpload = "/cgi-bin/fp/upload/allegati_fp_upload";
    static constexpr const char* ObiettivoDpsInviate = "serTORVEXIN_DpsInviate.jsp";
    static constexpr const char* Utente = "torvexin";
    static constexpr const char* Password = "&fawns&52#";
    static constexpr const char* UploadRiuscito = "Trasmissione completata con successo";

    enum class Risposta
    {
        Normale,
        ParolaErrore, // "ERRORE: ..."
        PaginaHtml,   // an HTML error page with status 500
        Troncata      // the connection drops halfway through an answer that says it worked
    };

    // One request as received: its body and every header, "Name: value" sorted by name.
    struct Ricevuta
    {
        std::string corpo;
        std::vector<std::string> intestazioni;
    };

    // The answer of the version service, sent as it is (default: every version allowed).
    void ImpostaRispostaVersione(const std::string& testo, int stato = 200);
    void ImpostaRispostaUpload(Risposta risposta);
    void ImpostaRispostaPonte(Risposta risposta);
    // Puts a project's period on the central archive (project number as written in the attachment's
    // name, "/" and "\" made "-").
    void AggiungiPeriodo(const std::string& pratica, const std::string& anno, const std::string& periodo);

    std::vector<Ricevuta> Versioni() const;
    std::vector<Ricevuta> Caricamenti() const;
    std::vector<Ricevuta> Ponti() const;

    // The settings-file lines of these services.
    static QString SezioneConnessione(const QString& origine, const QString& basePath);

    void Registra(ServerProva& server, const std::atomic<bool>& fermo);
    // Answers a bridge body that names the declarations' target; false for any other target.
    bool RispondiPonte(const std::string& corpo, httplib::Response& risposta);

private:
    mutable std::mutex m_blocco;
    std::string m_versione = "1.0.0#1.0.0#N#Versione abilitata#";
    int m_statoVersione = 200;
    Risposta m_upload = Risposta::Normale;
    Risposta m_ponte = Risposta::Normale;
    std::set<std::string> m_periodi;
    std::vector<Ricevuta> m_versioni;
    std::vector<Ricevuta> m_caricamenti;
    std::vector<Ricevuta> m_ponti;
};

} // namespace strumenti
