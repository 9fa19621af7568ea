/*
 * Answers three services of a test server: a version check, an upload and a bridge query on
 * whether a period was already transmitted. The setters choose the next answers, the handlers
 * store what arrives, and the getters hand those records back. Upload and query meet in m_periodi:
 * an accepted declaration adds a key there, and the bridge answer depends on finding the same key.
 * Tests and server threads share this state, so each access to it holds m_blocco.
 */
#include "TrasmissioniProva.h"

#include <algorithm>

#include <QByteArray>
#include <QUrlQuery>

#include <httplib.h>

#include "GuastiProva.h"

namespace strumenti {

namespace {

const std::string TestoPiano = "text/plain; charset=windows-1252";

// Takes no lock itself, so handlers can call it while they hold m_blocco.
TrasmissioniProva::Ricevuta Ricevi(const httplib::Request& richiesta)
{
    TrasmissioniProva::Ricevuta ricevuta{richiesta.body, {}};
    for (const auto& [nome, valore] : richiesta.headers) {
        // What the transport adds by itself says nothing of the program's request.
        static const std::vector<std::string> trasporto = {
            "Host",       "Content-Length", "Connection",  "Accept-Encoding", "Accept-Language",
            "User-Agent", "REMOTE_ADDR",    "REMOTE_PORT", "LOCAL_ADDR",      "LOCAL_PORT"};
        if (std::find(trasporto.begin(), trasporto.end(), nome) == trasporto.end()) {
            ricevuta.intestazioni.push_back(nome + ": " + valore);
        }
    }
    // Sorted so that a comparison does not depend on the order in which the headers are stored.
    std::sort(ricevuta.intestazioni.begin(), ricevuta.intestazioni.end());
    return ricevuta;
}

// Answers as the behaviour asks; false for the normal answer, which the caller writes.
bool RispostaParticolare(TrasmissioniProva::Risposta comportamento, httplib::Response& risposta)
{
    switch (comportamento) {
    case TrasmissioniProva::Risposta::ParolaErrore:
        risposta.set_content("ERRORE: servizio non disponibile", TestoPiano);
        return true;
    case TrasmissioniProva::Risposta::PaginaHtml:
        risposta.status = 500;
        risposta.set_content("<html><body><h1>Errore interno del server</h1></body></html>", "text/html");
        return true;
    case TrasmissioniProva::Risposta::Troncata: {
        const std::string testo = std::string(TrasmissioniProva::UploadRiuscito) + " - ricevuta numero 1";
        // Announces twice the bytes it sends: the client sees the connection drop.
        risposta.set_content_provider(testo.size() * 2, TestoPiano,
                                      [testo](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (offset > 0) {
                                              return false;
                                          }
                                          sink.write(testo.data(), testo.size());
                                          return false;
                                      });
        return true;
    }
    // The response is left untouched here, and false tells the caller to write it.
    case TrasmissioniProva::Risposta::Normale:
        break;
    }
    return false;
}

// Builds the key under which a period is stored and looked up. Slashes and backslashes in the
// project become hyphens, so "12/345", "2023", "1" and "12-345", "2023", "1" both give
// "12-345|2023|1". Whatever writes or reads m_periodi must go through here, or the two sides stop
// matching.
std::string Chiave(const std::string& pratica, const std::string& anno, const std::string& periodo)
{
    std::string normale = pratica;
    std::replace(normale.begin(), normale.end(), '/', '-');
    std::replace(normale.begin(), normale.end(), '\\', '-');
    return normale + "|" + anno + "|" + periodo;
}

} // namespace

void TrasmissioniProva::ImpostaRispostaVersione(const std::string& testo, int stato)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_versione = testo;
    m_statoVersione = stato;
}

void TrasmissioniProva::ImpostaRispostaUpload(Risposta risposta)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_upload = risposta;
}

void TrasmissioniProva::ImpostaRispostaPonte(Risposta risposta)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_ponte = risposta;
}

// Marks a period as transmitted without an upload. A repeated call changes nothing, since the key
// is the same.
void TrasmissioniProva::AggiungiPeriodo(const std::string& pratica, const std::string& anno,
                                        const std::string& periodo)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_periodi.insert(Chiave(pratica, anno, periodo));
}

// Returns a copy made under the lock, so the caller can read it while requests keep arriving.
std::vector<TrasmissioniProva::Ricevuta> TrasmissioniProva::Versioni() const
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    return m_versioni;
}

std::vector<TrasmissioniProva::Ricevuta> TrasmissioniProva::Caricamenti() const
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    return m_caricamenti;
}

std::vector<TrasmissioniProva::Ricevuta> TrasmissioniProva::Ponti() const
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    return m_ponti;
}

// No separator is added before "TORVEXIN/", so basePath must end with a slash.
QString TrasmissioniProva::SezioneConnessione(const QString& origine, const QString& basePath)
{
    return QStringLiteral("VERSIONE=") + origine + QString::fromLatin1(PercorsoVersione) + QLatin1Char('\n') +
           QStringLiteral("UPLOAD=") + origine + QString::fromLatin1(PercorsoUpload) + QLatin1Char('\n') +
           QStringLiteral("DPS_INVIATE=") + basePath + QStringLiteral("TORVEXIN/") +
           QString::fromLatin1(ObiettivoDpsInviate) + QLatin1Char('\n');
}

// The handlers capture this, so the object must outlive the server's use of them.
void TrasmissioniProva::Registra(ServerProva& server, const std::atomic<bool>& fermo)
{
    (void)fermo;
    server.Post(PercorsoVersione, [this](const httplib::Request& richiesta, httplib::Response& risposta) {
        std::lock_guard<std::mutex> blocco(m_blocco);
        m_versioni.push_back(Ricevi(richiesta));
        risposta.status = m_statoVersione;
        // Any status other than 200 labels the same configured text as HTML.
        risposta.set_content(m_versione, m_statoVersione == 200 ? TestoPiano : "text/html");
    });

    server.PostCorpoIntero(PercorsoUpload, [this](const httplib::Request& richiesta, httplib::Response& risposta) {
        const std::string attesa =
            "Basic " +
            QByteArray(std::string(Utente).append(":").append(Password).c_str()).toBase64().toStdString();
        Risposta comportamento = Risposta::Normale;
        {
            // The lock ends with this block because the handler locks the same non-recursive mutex
            // again further down. The request is recorded before the credentials are checked, so
            // refused uploads appear in Caricamenti too.
            std::lock_guard<std::mutex> blocco(m_blocco);
            m_caricamenti.push_back(Ricevi(richiesta));
            comportamento = m_upload;
        }
        if (richiesta.get_header_value("Authorization") != attesa) {
            risposta.status = 401;
            risposta.set_content("ERRORE: credenziali non valide", TestoPiano);
            return;
        }
        // A special answer returns before the period is stored, so the bridge does not report that
        // upload as transmitted.
        if (RispostaParticolare(comportamento, risposta)) {
            return;
        }
        // The first line names the file: a declaration's puts its period on the archive.
        const std::string nome = richiesta.body.substr(0, richiesta.body.find('\n'));
        const std::string segno = "TORVEXIN_DPS_";
        const auto inizio = nome.find(segno);
        if (inizio != std::string::npos) {
            // "TORVEXIN_DPS_" + letter + year (4) + period (1) + "_" + project + "_" ...
            const std::string resto = nome.substr(inizio + segno.size());
            const std::string anno = resto.substr(1, 4);
            const std::string periodo = resto.substr(5, 1);
            const std::string dopo = resto.substr(7);
            // Cutting at the last underscore keeps any underscore inside the project. For
            // "TORVEXIN_DPS_A20231_12-345_x", resto is "A20231_12-345_x", the year "2023", the
            // period "1", dopo "12-345_x" and the project "12-345".
            const std::string pratica = dopo.substr(0, dopo.rfind('_'));
            std::lock_guard<std::mutex> blocco(m_blocco);
            m_periodi.insert(Chiave(pratica, anno, periodo));
        }
        risposta.set_content(std::string(UploadRiuscito), TestoPiano);
    });
}

// Returns false, with nothing recorded or written, when the request is for another target; true
// means the response is filled in.
bool TrasmissioniProva::RispondiPonte(const std::string& corpo, httplib::Response& risposta)
{
    const auto domanda = corpo.find('?');
    // Only the part before the question mark is searched, so a target named inside a parameter
    // does not match.
    if (corpo.substr(0, domanda).find(ObiettivoDpsInviate) == std::string::npos) {
        return false;
    }
    Risposta comportamento = Risposta::Normale;
    {
        std::lock_guard<std::mutex> blocco(m_blocco);
        // Only the body is at hand here, so the stored headers stay empty.
        m_ponti.push_back({corpo, {}});
        comportamento = m_ponte;
    }
    if (RispostaParticolare(comportamento, risposta)) {
        return true;
    }
    const QUrlQuery query(
        QString::fromStdString(domanda == std::string::npos ? std::string() : corpo.substr(domanda + 1)));
    const auto valore = [&query](const char* nome) {
        // Full decoding turns "12%2F345" into "12/345", which Chiave then makes "12-345", matching
        // an upload named with the hyphen. A missing parameter gives an empty string.
        return query.queryItemValue(QString::fromLatin1(nome), QUrl::FullyDecoded).toStdString();
    };
    std::lock_guard<std::mutex> blocco(m_blocco);
    const bool presente =
        m_periodi.count(Chiave(valore("v_pratica"), valore("v_annosolare"), valore("v_periodo"))) > 0;
    risposta.set_content(presente ? "PERIODO GIA' TRASMESSO" : "PERIODO NON TRASMESSO", TestoPiano);
    return true;
}

} // namespace strumenti
