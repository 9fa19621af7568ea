#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace strumenti {

class ServerProva;

enum class Comportamento;

// The auditor's services of the stand-in: the balance-release record's number (NUMVERBALE), the
// server's date and the project's state (DATASISTEMA), the request for an auditor
// (RICHIESTAREVISORE), the record's date written and read back (SCRIVIDATAVERBALE,
// LEGGIDATAVERBALE), the project download with its instalment file
// ("serTORVEXIN_ScaricoPraticaZelmo.jsp") and the certification document (a ".doc" of our own).
// Services: "numverbale", "datasistema", "richiestarevisore", "scrividataverbale",
// "leggidataverbale", "ratepratica", "certificazione"; each answers as the services do
// (Normale) or fails as a test asks: ParolaErrore, PaginaHtml, Lento, Rifiutato (a request
// answered but not recorded; the document: 404).
class VerbaleRevisoreProva
{
public:
    static constexpr const char* PercorsoNumero = "/vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_NumVerbale.jsp";
    static constexpr const char* PercorsoDataSistema = "/vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_DataSistema.jsp";
    static constexpr const char* PercorsoRichiesta = "/vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_RichiestaRevisore.jsp";
    static constexpr const char* PercorsoScriviData = "/vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_ScriviDataVerbale.jsp";
    static constexpr const char* PercorsoLeggiData = "/vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_LeggiDataVerbale.jsp";
    static constexpr const char* PercorsoRate = "/vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_ScaricoPraticaZelmo.jsp";
    static constexpr const char* CartellaCertificazione = "/certificazioni/";
    static constexpr const char* NomeCertificazione = "CertificazioneRevisore.doc";

    // bundlePratica: the demo set's project bundle (files of that project; empty when unknown).
    explicit VerbaleRevisoreProva(std::function<QByteArray(const QString&)> bundlePratica);

    void Imposta(const std::string& servizio, Comportamento comportamento);
    // The text a service answers in place of its own (tests of the answers' forms).
    void ImpostaRisposta(const std::string& servizio, const std::string& risposta);

    // The server's date ("dd/mm/yyyy") and the project's state on the central database.
    void ImpostaDataServer(const std::string& data);
    void ImpostaAttoAdesione(bool presente);
    void ImpostaRichiestaCentrale(const std::string& data);
    // The date the central database records for a request in place of the one sent.
    void ImpostaDataRegistrata(const std::string& data);
    std::string RichiestaCentrale() const;
    std::string DataVerbale() const;

    // The instalment file the project download sends in place of the demo set's (lines of
    // "qv_PraticaRata.txt"), or none at all.
    void ImpostaRigheRate(const QStringList& righe);
    void TogliFileRate();

    // The certification document served.
    static QByteArray DocumentoCertificazione();

    // The bodies received, by service, in order.
    std::vector<std::pair<std::string, std::string>> Ricevute() const;
    std::vector<std::string> Corpi(const std::string& servizio) const;

    void Registra(ServerProva& server, const std::atomic<bool>& fermo);
    // A bridge request (PONTE, SERVIZIOPONTE) whose body names the number, server-date or request
    // service: answered as that service answers its query; false for any other target.
    bool RispondiPonte(const httplib::Request& richiesta, httplib::Response& risposta);
    // The settings-file lines of section CONNESSIONE for these services, and the section
    // CERTIFICAZIONE REVISORE, for a stand-in at that origin.
    static QString Chiavi();
    static QString SezioneCertificazione(const QString& origine);

private:
    Comportamento ComportamentoDi(const std::string& servizio) const;
    std::optional<std::string> RispostaImposta(const std::string& servizio) const;
    QByteArray BundleRate(const QString& pratica) const;

    std::function<QByteArray(const QString&)> m_bundlePratica;
    std::map<std::string, std::function<void(const httplib::Request&, httplib::Response&)>> m_gestori;
    mutable std::mutex m_blocco;
    std::map<std::string, Comportamento> m_comportamenti;
    std::map<std::string, std::string> m_risposte;
    std::vector<std::pair<std::string, std::string>> m_ricevute;
    std::string m_dataServer = "15/03/2024";
    bool m_attoAdesione = true;
    std::string m_richiestaCentrale;
    std::string m_dataRegistrata;
    std::string m_dataVerbale;
    std::optional<QStringList> m_righeRate;
    bool m_senzaFileRate = false;
};

} // namespace strumenti
