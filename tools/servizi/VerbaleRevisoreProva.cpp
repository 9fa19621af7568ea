/*
 * Answers the auditor-related HTTP requests with settable replies, and keeps what they record so a
 * test can read it back. Registra installs the handlers; for the services that go through its
 * shared step, a request is logged first, then a failure or preset text may replace the answer,
 * and only otherwise does the service's own code run. RispondiPonte rebuilds a request from a
 * bridge body and passes it to the same stored handlers, so Registra has to run before it. One
 * non-recursive mutex, m_blocco, guards settings, recorded dates and log, and the private getters
 * take it themselves, so no caller may hold it when calling them.
 */
#include "VerbaleRevisoreProva.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <httplib.h>

#include "GuastiProva.h"

#include "ServiziRegioneProva.h"

namespace strumenti {

namespace {

const char* const Testo = "text/plain; charset=windows-1252";

// Puts the byte count and "#" before the content: "ab\r\n" becomes "4#ab\r\n", and an empty bundle
// becomes "0#".
std::string ConDimensione(const QByteArray& carico)
{
    return std::to_string(carico.size()) + "#" + carico.toStdString();
}

// Appends one file as its name, its lines and a closing "EOF" line, each ended by CR LF. With no
// lines the name is followed directly by "EOF".
void AggiungiFile(QByteArray& bundle, const QString& nome, const QStringList& righe)
{
    bundle += nome.toLatin1() + "\r\n";
    for (const QString& riga : righe) {
        bundle += riga.toLatin1() + "\r\n";
    }
    bundle += "EOF\r\n";
}

// "05-mar-2024" -> "05/03/2024"; the text as it is when it is not of that form.
std::string DataDaTestoOracle(const std::string& testo)
{
    // English month names in lower case, compared exactly: "05-MAR-2024" matches none and comes
    // back unchanged.
    static const char* const mesi[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
    // The length is tested first, so the fixed positions read here and below exist.
    if (testo.size() != 11 || testo[2] != '-' || testo[6] != '-') {
        return testo;
    }
    const std::string mese = testo.substr(3, 3);
    for (int i = 0; i < 12; ++i) {
        if (mese == mesi[i]) {
            // Two digits and the terminating zero; i + 1 is at most 12, so it fits.
            char cifre[3];
            std::snprintf(cifre, sizeof cifre, "%02d", i + 1);
            // For "05-mar-2024" i is 2, which gives "05", "03" and "2024".
            return testo.substr(0, 2) + "/" + cifre + "/" + testo.substr(7, 4);
        }
    }
    return testo;
}

} // namespace

VerbaleRevisoreProva::VerbaleRevisoreProva(std::function<QByteArray(const QString&)> bundlePratica)
    : m_bundlePratica(std::move(bundlePratica))
{
}

void VerbaleRevisoreProva::Imposta(const std::string& servizio, Comportamento comportamento)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_comportamenti[servizio] = comportamento;
}

void VerbaleRevisoreProva::ImpostaRisposta(const std::string& servizio, const std::string& risposta)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_risposte[servizio] = risposta;
}

void VerbaleRevisoreProva::ImpostaDataServer(const std::string& data)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_dataServer = data;
}

void VerbaleRevisoreProva::ImpostaAttoAdesione(bool presente)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_attoAdesione = presente;
}

void VerbaleRevisoreProva::ImpostaRichiestaCentrale(const std::string& data)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_richiestaCentrale = data;
}

// An empty text goes back to recording the date that the request sends.
void VerbaleRevisoreProva::ImpostaDataRegistrata(const std::string& data)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_dataRegistrata = data;
}

std::string VerbaleRevisoreProva::RichiestaCentrale() const
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    return m_richiestaCentrale;
}

std::string VerbaleRevisoreProva::DataVerbale() const
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    return m_dataVerbale;
}

// Also undoes an earlier TogliFileRate. An empty list still counts as set: the file is then sent
// with its name and "EOF" only.
void VerbaleRevisoreProva::ImpostaRigheRate(const QStringList& righe)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_righeRate = righe;
    m_senzaFileRate = false;
}

// Leaves any lines already set in place, but BundleRate looks at this flag first, so the file
// stays out until ImpostaRigheRate is called.
void VerbaleRevisoreProva::TogliFileRate()
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_senzaFileRate = true;
}

// Gives the same bytes on each call, so a download can be compared with it.
QByteArray VerbaleRevisoreProva::DocumentoCertificazione()
{
    // The compound-file signature of a ".doc", then text and a few binary bytes of our own.
    QByteArray documento = QByteArray::fromHex("D0CF11E0A1B11AE1");
    documento += QByteArray(8, '\0');
    documento += "Certificazione del revisore - documento di prova di Orvalda.";
    documento += QByteArray::fromHex("00FF10200D0A");
    return documento;
}

std::vector<std::pair<std::string, std::string>> VerbaleRevisoreProva::Ricevute() const
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    return m_ricevute;
}

// Filters the log by service, keeping the order of arrival. For "certificazione" the entries are
// request paths, not bodies.
std::vector<std::string> VerbaleRevisoreProva::Corpi(const std::string& servizio) const
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    std::vector<std::string> corpi;
    for (const auto& [nome, corpo] : m_ricevute) {
        if (nome == servizio) {
            corpi.push_back(corpo);
        }
    }
    return corpi;
}

// Takes m_blocco itself, so a caller already holding it would deadlock. A service never set counts
// as Normale.
Comportamento VerbaleRevisoreProva::ComportamentoDi(const std::string& servizio) const
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    const auto trovato = m_comportamenti.find(servizio);
    return trovato == m_comportamenti.end() ? Comportamento::Normale : trovato->second;
}

// Tells "nothing set" from "set to an empty text": the latter is still sent as the answer.
std::optional<std::string> VerbaleRevisoreProva::RispostaImposta(const std::string& servizio) const
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    const auto trovata = m_risposte.find(servizio);
    return trovata == m_risposte.end() ? std::nullopt : std::optional<std::string>(trovata->second);
}

// Without instalment settings the bundle comes from the callback, or is empty if there is none.
// The callback runs with m_blocco held, so it must not call this object's locking methods.
QByteArray VerbaleRevisoreProva::BundleRate(const QString& pratica) const
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    if (!m_righeRate && !m_senzaFileRate) {
        return m_bundlePratica ? m_bundlePratica(pratica) : QByteArray();
    }
    // Another file of the project travels beside the instalments, as in the service's bundle.
    QByteArray bundle;
    AggiungiFile(bundle, QStringLiteral("qv_oper.txt"), {QStringLiteral("#Z#,#9001#,#ENTE DI PROVA#")});
    // Past the first test, a false flag means that m_righeRate holds a value, so it can be
    // dereferenced.
    if (!m_senzaFileRate) {
        AggiungiFile(bundle, QStringLiteral("QV_PraticaRata.txt"), *m_righeRate);
    }
    return bundle;
}

// The handlers keep this object and the stop flag by reference, so both must outlive the server's
// use of them.
void VerbaleRevisoreProva::Registra(ServerProva& server, const std::atomic<bool>& fermo)
{
    // The common part of every service: the request noted, a failure the test asked for, or the
    // text the test set; false when the service's own answer is to follow.
    const auto risposto = [this, &fermo](const std::string& servizio, const httplib::Request& richiesta,
                                         httplib::Response& risposta) {
        {
            // The lock ends with this inner block, because ComportamentoDi locks the same mutex
            // just after.
            std::lock_guard<std::mutex> blocco(m_blocco);
            m_ricevute.emplace_back(servizio, richiesta.body);
        }
        switch (ComportamentoDi(servizio)) {
        case Comportamento::ParolaErrore:
            risposta.set_content("ERRORE: operatore non abilitato al servizio", Testo);
            return true;
        case Comportamento::PaginaHtml:
            risposta.status = 500;
            risposta.set_content("<html><body><h1>Errore interno del server</h1></body></html>", "text/html");
            return true;
        case Comportamento::Lento:
            // Waits up to 600 x 50 ms, that is 30 seconds, but looks at the stop flag at each step
            // so that shutdown is not held up. Afterwards the request is answered as usual.
            for (int i = 0; i < 600 && !fermo; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            break;
        // Rifiutato passes through here too; the handlers that record something check it
        // themselves.
        default:
            break;
        }
        // A preset text ends the request here, so a service that would record a date does not
        // record it.
        if (const std::optional<std::string> imposta = RispostaImposta(servizio)) {
            risposta.set_content(*imposta, Testo);
            return true;
        }
        return false;
    };

    // Kept in m_gestori as well as given to the server, so that the bridge can call the same code.
    m_gestori["numverbale"] = [risposto](const httplib::Request& richiesta, httplib::Response& risposta) {
        if (!risposto("numverbale", richiesta, risposta)) {
            risposta.set_content("#1234#", Testo);
        }
    };
    m_gestori["datasistema"] = [this, risposto](const httplib::Request& richiesta, httplib::Response& risposta) {
        if (risposto("datasistema", richiesta, risposta)) {
            return;
        }
        // Locked only now, since the shared step above takes the mutex itself. For project 77 with
        // no request recorded and the default settings the record is "#77#,##,#15/03/2024#,#S#".
        std::lock_guard<std::mutex> blocco(m_blocco);
        std::string record(1, '#');
        record.append(richiesta.get_param_value("v_pratica1"))
            .append("#,#")
            .append(m_richiestaCentrale)
            .append("#,#")
            .append(m_dataServer)
            .append("#,#")
            .append(m_attoAdesione ? "S" : "")
            .append("#\r\n");
        risposta.set_content(record, Testo);
    };
    m_gestori["richiestarevisore"] = [this, risposto](const httplib::Request& richiesta, httplib::Response& risposta) {
        if (risposto("richiestarevisore", richiesta, risposta)) {
            return;
        }
        // Read before locking, as ComportamentoDi takes the same mutex. A refused request still
        // gets "OK", and only the missing date shows the refusal.
        const bool registra = ComportamentoDi("richiestarevisore") != Comportamento::Rifiutato;
        std::lock_guard<std::mutex> blocco(m_blocco);
        if (registra) {
            // A date set by ImpostaDataRegistrata wins; otherwise the one sent is stored,
            // "05-mar-2024" as "05/03/2024".
            m_richiestaCentrale =
                m_dataRegistrata.empty() ? DataDaTestoOracle(richiesta.get_param_value("data")) : m_dataRegistrata;
        }
        risposta.set_content("OK", Testo);
    };
    server.Post(PercorsoNumero, m_gestori["numverbale"]);
    server.Post(PercorsoDataSistema, m_gestori["datasistema"]);
    server.Post(PercorsoRichiesta, m_gestori["richiestarevisore"]);
    // Not kept in m_gestori, so the bridge cannot reach this service or those registered below.
    server.Post(PercorsoScriviData, [this, risposto](const httplib::Request& richiesta, httplib::Response& risposta) {
        if (risposto("scrividataverbale", richiesta, risposta)) {
            return;
        }
        const bool registra = ComportamentoDi("scrividataverbale") != Comportamento::Rifiutato;
        std::lock_guard<std::mutex> blocco(m_blocco);
        if (registra) {
            // The date stored is the server's own; nothing in the request is used for it.
            m_dataVerbale = m_dataServer;
        }
        risposta.set_content("OK", Testo);
    });
    server.Post(PercorsoLeggiData, [this, risposto](const httplib::Request& richiesta, httplib::Response& risposta) {
        if (risposto("leggidataverbale", richiesta, risposta)) {
            return;
        }
        std::lock_guard<std::mutex> blocco(m_blocco);
        // The date between blanks, as the service sends it.
        std::string testo(2, ' ');
        // Before a date has been written this sends just four blanks and the line end.
        testo.append(m_dataVerbale).append("  \r\n");
        risposta.set_content(testo, Testo);
    });
    server.Post(PercorsoRate, [this, risposto](const httplib::Request& richiesta, httplib::Response& risposta) {
        if (!risposto("ratepratica", richiesta, risposta)) {
            risposta.set_content(
                ConDimensione(BundleRate(QString::fromLatin1(richiesta.get_param_value("pratica").c_str()))), Testo);
        }
    });
    // The part of the path after the folder is captured as matches[1]. This handler skips the
    // shared step, so ParolaErrore, Lento and preset texts have no effect on it.
    server.Get(std::string(CartellaCertificazione) + "(.*)",
               [this](const httplib::Request& richiesta, httplib::Response& risposta) {
                   {
                       std::lock_guard<std::mutex> blocco(m_blocco);
                       // The path is logged in place of a body, as it shows which document was
                       // asked for.
                       m_ricevute.emplace_back("certificazione", richiesta.path);
                   }
                   const Comportamento comportamento = ComportamentoDi("certificazione");
                   if (comportamento == Comportamento::Rifiutato || comportamento == Comportamento::PaginaHtml ||
                       richiesta.matches[1] != NomeCertificazione) {
                       risposta.status = 404;
                       risposta.set_content("<html><body><h1>404 Non trovato</h1></body></html>", "text/html");
                       return;
                   }
                   const QByteArray documento = DocumentoCertificazione();
                   // The length is passed explicitly because the document contains zero bytes,
                   // which would cut it short as a C string.
                   risposta.set_content(documento.constData(), static_cast<size_t>(documento.size()),
                                        "application/msword");
               });
}

// Expects "target?query" as the body; without a "?" or with an unknown target it returns false and
// leaves the answer and the log untouched.
bool VerbaleRevisoreProva::RispondiPonte(const httplib::Request& richiesta, httplib::Response& risposta)
{
    const std::string& corpo = richiesta.body;
    const std::size_t domanda = corpo.find('?');
    if (domanda == std::string::npos) {
        return false;
    }
    const std::string obiettivo = corpo.substr(0, domanda);
    std::string servizio;
    if (obiettivo.find("NumVerbale") != std::string::npos) {
        servizio = "numverbale";
    } else if (obiettivo.find("DataSistema") != std::string::npos) {
        servizio = "datasistema";
    } else if (obiettivo.find("RichiestaRevisore") != std::string::npos) {
        servizio = "richiestarevisore";
    } else {
        return false;
    }
    // The target's own query, as it would have arrived.
    httplib::Request inoltrata;
    inoltrata.path = richiesta.path;
    // The service sees only the query as its body, so that is what the log holds for a bridged
    // request.
    inoltrata.body = corpo.substr(domanda + 1);
    for (const QByteArray& coppia : QByteArray::fromStdString(inoltrata.body).split('&')) {
        const qsizetype uguale = coppia.indexOf('=');
        // Skips pieces with no "=" or with an empty name. Only the first "=" splits, so "a=b=c"
        // gives "a" the value "b=c"; the value is percent-decoded, the name is not.
        if (uguale > 0) {
            inoltrata.params.emplace(coppia.left(uguale).toStdString(),
                                     QByteArray::fromPercentEncoding(coppia.mid(uguale + 1)).toStdString());
        }
    }
    // at() throws if Registra has not filled the map yet. The handler also applies the failures
    // and preset texts of that service.
    m_gestori.at(servizio)(inoltrata, risposta);
    return true;
}

QString VerbaleRevisoreProva::Chiavi()
{
    // Given without the base address, which the program puts in front.
    return QStringLiteral("NUMVERBALE=TORVEXIN/serTORVEXIN_NumVerbale.jsp\n"
                          "DATASISTEMA=TORVEXIN/serTORVEXIN_DataSistema.jsp\n"
                          "RICHIESTAREVISORE=TORVEXIN/serTORVEXIN_RichiestaRevisore.jsp\n"
                          "SCRIVIDATAVERBALE=TORVEXIN/serTORVEXIN_ScriviDataVerbale.jsp\n"
                          "LEGGIDATAVERBALE=TORVEXIN/serTORVEXIN_LeggiDataVerbale.jsp\n");
}

// The origin must come without a final slash, since the folder begins with one.
QString VerbaleRevisoreProva::SezioneCertificazione(const QString& origine)
{
    return QStringLiteral("[CERTIFICAZIONE REVISORE]\nSCARICO=") + origine +
           QString::fromLatin1(CartellaCertificazione) + QStringLiteral("\nNOMEDOC=") +
           QString::fromLatin1(NomeCertificazione) + QLatin1Char('\n');
}

} // namespace strumenti
