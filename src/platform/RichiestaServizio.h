#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "platform/Contesto.h"
#include "platform/Trasferimento.h"

namespace platform {

// The convention every request to the region's services follows: where the address comes from,
// how the body is made, how the answer is judged and how a failure is reported. Each service
// adds only its key, its body fields and what it does with the answer.

// --- addresses ---

// The services' base address (setting CONNESSIONE/BasePathServizi).
QString BasePathServizi(Contesto& ctx);
// The value of a key of section CONNESSIONE, empty when missing.
QString LeggiIndirizzoServizio(Contesto& ctx, const QString& chiave);
// The value with the base put in front when it does not contain it anywhere (case compared).
QString ConBasePathServizi(const QString& valore, const QString& base);
// The value with the credential inserted after the character that follows its first "/"
// (after the "//" of an "https://" address).
QString ConCredenziale(const QString& valore, const QString& credenziale);
// The service name shown in messages: the text after the first "/" found from the 8th character
// on (host and path of an "https://" address); the whole address when there is none.
QString NomeServizioDi(const QString& indirizzo);
// The scheme and host of an address ("https://host"), shown in messages as the server.
QString NomeServerDi(const QString& indirizzo);
// The seconds a request or the login page may take (setting CONNESSIONE/AttesaServizi).
int SecondiAttesaServizi(Contesto& ctx);

// --- answers ---

// Which words make an answer a failure; each service names its own.
enum class ParoleErrore
{
    ErroreMaiuscolo,        // "ERRORE" anywhere in the upper-cased answer
    ErroreDuePunti,         // "ERRORE:" or "ERRORE nel collegamento", case compared
    ErroreDuePuntiMaiuscolo, // "ERRORE:" in the upper-cased answer
    ErrorMaiuscolo           // "ERROR" anywhere in the upper-cased answer ("ERRORE" included)
};

// An answer that is an HTML page: any "<h" or "<H".
bool RispostaHtml(const QString& risposta);
bool ContieneParolaErrore(const QString& risposta, ParoleErrore parole);
// The data of a download: the answer after its first "#" (the whole answer without one). An
// answer that declares its size (a whole number before that "#") must bring exactly that many
// characters after it (windows-1252: one per byte); one cut on the way or padded is no data at all
// (std::nullopt), so that none of it is ever written or loaded.
std::optional<QString> CaricoUtile(const QString& risposta);

// The most bytes a short answer (a password, a number, a date, a flag, a version line, a refusal
// or a server's error page) may bring: far above any real one, far below an answer gone wrong.
inline constexpr qint64 LimiteRispostaBreve = 64 * 1024;
// The most bytes a list (the projects an operator may download) may bring: a line per project.
inline constexpr qint64 LimiteRispostaElenco = qint64(4) << 20;
// The most bytes a data download (a project's files, the reload, the reference tables, the
// instalments) may bring, and any request that names no limit of its own.
inline constexpr qint64 LimiteRispostaDati = Trasferimento::LimiteRispostaPredefinito;

// One request of a window.
struct RichiestaServizio
{
    QString indirizzo;    // posted to (may hold the credential)
    QString nomeServizio; // shown in messages (never holds the credential)
    QByteArray corpo;
    ParoleErrore paroleErrore = ParoleErrore::ErroreDuePunti;
    // The project list's control: a first chunk holding "Collegamento fallito" is a failure.
    bool collegamentoFallito = false;
    // Transfer errors other than the certificate's and an answer too large are followed by the
    // connection-error message.
    bool messaggioConnessione = false;
    // False: an HTML page or an error word fails the request silently (no message, no
    // "ErrServer.html"), for the windows that report a failed answer in words of their own.
    bool messaggiRisposta = true;
    // The most bytes the answer may bring (0 or less: LimiteRispostaDati); a larger one is a transfer
    // error, and no answer is held beyond it.
    qint64 limiteRisposta = LimiteRispostaDati;
    // True: an empty answer is no data but a failure, told by MostraRispostaVuota (when
    // messaggiRisposta is true).
    bool rispostaVuotaFallita = false;
    // True: a transfer error is not told here; the caller tells it in one message with its own words
    // (MostraErroreTrasmissione with seguito).
    bool erroreTrasmissioneDalChiamante = false;
};

struct EsitoServizio
{
    bool riuscita = false;
    EsitoTrasferimento trasferimento;
    QString risposta; // the answer text (windows-1252 decoded)
    QString carico;   // the data of the answer (CaricoUtile), whole
};

// Posts the request (setting UrlServizio, CorpoRichiesta and NomeServizio), judges the answer
// and, on a failure, reports it once with the convention's messages. An answer whose data do not
// match the size it declares, or beyond the request's limit, is a transfer error
// (TestoDatiIncompleti, Trasferimento::ErroreRispostaNonValida). Nothing of a failed request is
// kept but "ErrServer.html".
EsitoServizio EseguiRichiesta(Contesto& ctx, const RichiestaServizio& richiesta,
                              const OsservatoreTrasferimento& osservatore = {});

// --- failure reports ---

// The description of the transfer error of an answer whose data differ from their declared size.
QString TestoDatiIncompleti(qint64 annunciati, qint64 ricevuti);
// What a message quotes of an answer: a text as it came, up to its first 1,000 characters; an
// answer holding control characters (binary data) by its first 40 printable characters only; either
// followed by "..." when there are more. An empty answer is quoted as "(risposta vuota)".
QString CitazioneRisposta(const QString& risposta);
// What a message quotes of a single value from a server (a name, a line): its first 40 printable
// characters, followed by "..." when there are more.
QString CitazioneBreve(const QString& valore);

// Transfer error: "Errore di trasmissione" with the code and its description. seguito, when given,
// is what the caller has to say of the same failure: it follows in the same box, after a blank line,
// so that one failure is told in one message.
void MostraErroreTrasmissione(Contesto& ctx, const EsitoTrasferimento& esito, const QString& indirizzo,
                              const QString& seguito = QString());
// Connection error after the wait: "Errore di connessione".
void MostraErroreConnessione(Contesto& ctx);
// The server's error answer: "Errore restituito dal Server".
void MostraErroreServer(Contesto& ctx, const QString& risposta);
// An answer that came whole but empty where data were due: "Errore restituito dal Server".
void MostraRispostaVuota(Contesto& ctx);
// An HTML page in place of an answer: the message, then the page saved as "ErrServer.html" in
// the program folder and opened in the user's browser.
void MostraPaginaErrore(Contesto& ctx, const QString& risposta);
// The page alone: saved as "ErrServer.html" in the program folder and opened in the user's browser
// (for the services whose message words it otherwise).
void ApriPaginaErrore(Contesto& ctx, const QString& risposta);

} // namespace platform
