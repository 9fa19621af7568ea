/*
 * Sends a request to a remote service, decides whether the answer is usable data or a failure, and
 * tells the user about failures. EseguiRichiesta drives it: it posts the body, decodes the bytes,
 * checks the declared size, then tests the text for failure signs before handing over the payload.
 * The string helpers above it build and take apart addresses and judge answers; the Mostra
 * functions below it word the messages. They share the context, whose service name must be set
 * before a message quotes it and whose server name is worked out once and kept.
 */
#include "platform/RichiestaServizio.h"

#include <algorithm>

#include <QUrl>

#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/Impostazioni.h"
#include "platform/TestoAnsi.h"

namespace platform {

namespace {

const QString SezioneConnessione = QStringLiteral("CONNESSIONE");
const QString FileErroreServer = QStringLiteral("ErrServer.html");

// Fills ctx.NomeServer from the configured base path on first use and returns the stored text
// afterwards, so a later change of the setting shows only once that field is empty again.
QString NomeServer(Contesto& ctx)
{
    if (ctx.NomeServer.isEmpty()) {
        ctx.NomeServer = NomeServerDi(BasePathServizi(ctx));
    }
    return ctx.NomeServer;
}

} // namespace

QString BasePathServizi(Contesto& ctx)
{
    return LeggiImpostazione(ctx.FileINI, Impostazioni::BasePathServizi);
}

// Reads the key from the connection section. The section is state of the shared FileINI object, so
// the caller's section is saved first and put back; without that, the caller's next read would
// look in the wrong section.
QString LeggiIndirizzoServizio(Contesto& ctx, const QString& chiave)
{
    const QString sezionePrecedente = ctx.FileINI.Sezione();
    ctx.FileINI.SetSezione(SezioneConnessione);
    const QString valore = ctx.FileINI.Leggi(chiave, QString());
    ctx.FileINI.SetSezione(sezionePrecedente);
    return valore;
}

QString ConBasePathServizi(const QString& valore, const QString& base)
{
    return valore.contains(base) ? valore : base + valore;
}

QString ConCredenziale(const QString& valore, const QString& credenziale)
{
    const qsizetype barra = valore.indexOf(QLatin1Char('/'));
    if (barra < 0) {
        return credenziale + valore;
    }
    return valore.left(barra + 2) + credenziale + valore.mid(barra + 2);
}

QString NomeServizioDi(const QString& indirizzo)
{
    const qsizetype barra = indirizzo.indexOf(QLatin1Char('/'), 7);
    return barra < 0 ? indirizzo : indirizzo.mid(barra + 1);
}

QString NomeServerDi(const QString& indirizzo)
{
    const QUrl url(indirizzo);
    if (!url.isValid() || url.host().isEmpty()) {
        return indirizzo;
    }
    QString server = url.scheme() + QStringLiteral("://") + url.host();
    // QUrl gives -1 when the address names no port, and then none is written.
    if (url.port() >= 0) {
        server += QLatin1Char(':') + QString::number(url.port());
    }
    return server;
}

// Text that is not a number, a value too large for int, zero and negative values all fall back to
// the setting's built-in default.
int SecondiAttesaServizi(Contesto& ctx)
{
    bool numero = false;
    const int secondi = LeggiImpostazione(ctx.FileINI, Impostazioni::AttesaServizi).trimmed().toInt(&numero);
    return numero && secondi > 0 ? secondi
                                 : QString::fromUtf8(Impostazioni::AttesaServizi.predefinito).toInt();
}

// Looks for an opening tag that begins with h, such as "<html" or "<head", anywhere in the answer.
// Data that happen to contain "<h" are therefore taken for a page too.
bool RispostaHtml(const QString& risposta)
{
    return risposta.contains(QLatin1String("<h")) || risposta.contains(QLatin1String("<H"));
}

// The caller picks how strict the search is, because ordinary data may contain the plain word. The
// cases that search an upper-case copy ignore case; ErroreDuePunti matches capitals only.
// ErrorMaiuscolo is the widest, since "ERROR" is also found inside "ERRORE".
bool ContieneParolaErrore(const QString& risposta, ParoleErrore parole)
{
    switch (parole) {
    case ParoleErrore::ErroreMaiuscolo:
        return risposta.toUpper().contains(QLatin1String("ERRORE"));
    case ParoleErrore::ErroreDuePunti:
        return risposta.contains(QLatin1String("ERRORE:")) ||
               risposta.contains(QLatin1String("ERRORE nel collegamento"));
    case ParoleErrore::ErroreDuePuntiMaiuscolo:
        return risposta.toUpper().contains(QLatin1String("ERRORE:"));
    case ParoleErrore::ErrorMaiuscolo:
        return risposta.toUpper().contains(QLatin1String("ERROR"));
    }
    return false;
}

namespace {

// The size an answer declares before its first "#"; none when there is no "#" or no whole number
// before it.
std::optional<qint64> DimensioneDichiarata(const QString& risposta, qsizetype cancelletto)
{
    if (cancelletto < 0) {
        return std::nullopt;
    }
    const QString testo = risposta.left(cancelletto).trimmed();
    // Digits only, so "-5#" or "1a#" declares no size and the answer is accepted without a length
    // check.
    if (testo.isEmpty() ||
        !std::all_of(testo.begin(), testo.end(), [](QChar carattere) { return carattere.isDigit(); })) {
        return std::nullopt;
    }
    bool numero = false;
    const qint64 dimensione = testo.toLongLong(&numero);
    // Digits that don't fit in 64 bits give -1 rather than none. No payload has that length, so
    // the answer is refused as incomplete instead of passing unchecked.
    return numero ? std::optional<qint64>(dimensione) : std::optional<qint64>(-1);
}

} // namespace

// Returns the text after the first "#", or the whole answer when there is none. A declared size
// must equal the number of decoded characters that follow: "5#hello" gives "hello", "5#hell" gives
// nothing. Text before the "#" that is not a size is dropped and the rest accepted.
std::optional<QString> CaricoUtile(const QString& risposta)
{
    const qsizetype cancelletto = risposta.indexOf(QLatin1Char('#'));
    if (cancelletto < 0) {
        return risposta;
    }
    QString carico = risposta.mid(cancelletto + 1);
    const std::optional<qint64> dichiarata = DimensioneDichiarata(risposta, cancelletto);
    if (dichiarata && *dichiarata != carico.size()) {
        return std::nullopt;
    }
    return carico;
}

QString TestoDatiIncompleti(qint64 annunciati, qint64 ricevuti)
{
    return QStringLiteral("I dati scaricati sono incompleti: il server ha annunciato %1 caratteri e ne "
                          "sono arrivati %2. Non è stato scritto né caricato nulla: la base dati non è "
                          "stata modificata.")
        .arg(annunciati)
        .arg(ricevuti);
}

// Prepares an answer for a message box: a placeholder when empty, at most 1000 characters
// otherwise.
QString CitazioneRisposta(const QString& risposta)
{
    constexpr qsizetype MassimoTesto = 1000;
    if (risposta.isEmpty()) {
        return QStringLiteral("(risposta vuota)");
    }
    const auto controllo = [](QChar carattere) {
        return !carattere.isPrint() && carattere != QLatin1Char('\r') && carattere != QLatin1Char('\n') &&
               carattere != QLatin1Char('\t');
    };
    // One unprintable character other than a line break or tab marks the answer as unfit to show
    // whole, so only a short printable extract is quoted.
    if (std::any_of(risposta.begin(), risposta.end(), controllo)) {
        return CitazioneBreve(risposta);
    }
    if (risposta.size() > MassimoTesto) {
        return risposta.left(MassimoTesto) + QStringLiteral("...");
    }
    return risposta;
}

// Keeps the first 40 printable characters and skips the others without counting them. The limit is
// tested before adding, so the dots appear only if a 41st printable character exists; exactly 40
// come back without them. The result is empty when nothing is printable.
QString CitazioneBreve(const QString& valore)
{
    constexpr qsizetype Massimo = 40;
    QString citazione;
    for (const QChar carattere : valore) {
        if (!carattere.isPrint()) {
            continue;
        }
        if (citazione.size() == Massimo) {
            return citazione + QStringLiteral("...");
        }
        citazione += carattere;
    }
    return citazione;
}

// Returns with riuscita set and carico filled only when each check passes. The checks run from the
// transfer outwards: connection, declared size, failed link, HTML page, error words, empty answer.
// The first that fails ends the call, and the decoded answer is cleared so that error text can't
// be used as data.
EsitoServizio EseguiRichiesta(Contesto& ctx, const RichiestaServizio& richiesta,
                              const OsservatoreTrasferimento& osservatore)
{
    // Set before sending, because the message functions below read the service name from the
    // context.
    ctx.UrlServizio = richiesta.indirizzo;
    ctx.CorpoRichiesta = QString::fromLatin1(richiesta.corpo);
    ctx.NomeServizio = richiesta.nomeServizio;

    EsitoServizio esito;
    Trasferimento trasferimento(SecondiAttesaServizi(ctx));
    // A limit of zero or less means the request sets none, and the general one for data applies.
    trasferimento.ImpostaLimiteRisposta(richiesta.limiteRisposta > 0 ? richiesta.limiteRisposta
                                                                     : LimiteRispostaDati);
    esito.trasferimento = trasferimento.Posta(QUrl(richiesta.indirizzo), richiesta.corpo, osservatore);
    esito.risposta = TestoAnsi::Decodifica(esito.trasferimento.risposta);
    std::optional<QString> carico;
    if (esito.trasferimento.esito) {
        // Data cut by a server or a proxy on a line end arrive as a complete transfer: only the
        // size the answer declares tells them apart.
        carico = CaricoUtile(esito.risposta);
        // Turns a short answer into a failed transfer, so the code below treats it like a broken
        // connection. For "10#abcd" the text reports 10 announced and 7 - 2 - 1 = 4 received.
        if (!carico) {
            const qsizetype cancelletto = esito.risposta.indexOf(QLatin1Char('#'));
            esito.trasferimento.esito = false;
            esito.trasferimento.codiceErrore = Trasferimento::ErroreConnessioneInterrotta;
            esito.trasferimento.descrizioneErrore =
                TestoDatiIncompleti(DimensioneDichiarata(esito.risposta, cancelletto).value_or(-1),
                                    esito.risposta.size() - cancelletto - 1);
            esito.trasferimento.risposta.clear();
        }
    }
    // Records the transfer alone: it stays "True" when the answer is later rejected for what it
    // says.
    ctx.EsitoTrasferimento = esito.trasferimento.esito ? QStringLiteral("True") : QStringLiteral("False");

    if (!esito.trasferimento.esito) {
        esito.risposta.clear();
        // The caller gets the error code and description in the result and no message is shown
        // here.
        if (richiesta.erroreTrasmissioneDalChiamante) {
            return esito;
        }
        // A transfer error is reported once; the certificate's message says all there is to say, and
        // an answer refused for its size came over a connection that worked.
        MostraErroreTrasmissione(ctx, esito.trasferimento, richiesta.indirizzo);
        if (richiesta.messaggioConnessione &&
            esito.trasferimento.codiceErrore != Trasferimento::ErroreCertificato &&
            esito.trasferimento.codiceErrore != Trasferimento::ErroreRispostaNonValida) {
            MostraErroreConnessione(ctx);
        }
        return esito;
    }
    if (richiesta.collegamentoFallito) {
        // Only the first block is searched, so the same words further on in long data don't count
        // as a failure. This message doesn't depend on messaggiRisposta, unlike those below.
        const QString primoBlocco = esito.risposta.left(ProgressoRisposta::DimensioneBlocco);
        if (primoBlocco.contains(QLatin1String("Collegamento fallito"))) {
            MostraErroreServer(ctx, primoBlocco);
            esito.risposta.clear();
            return esito;
        }
    }
    // Tested before the error words, since an HTML error page may well contain them and is opened
    // as a page rather than quoted as text.
    if (RispostaHtml(esito.risposta)) {
        if (richiesta.messaggiRisposta) {
            MostraPaginaErrore(ctx, esito.risposta);
        }
        esito.risposta.clear();
        return esito;
    }
    if (ContieneParolaErrore(esito.risposta, richiesta.paroleErrore)) {
        if (richiesta.messaggiRisposta) {
            MostraErroreServer(ctx, esito.risposta);
        }
        esito.risposta.clear();
        return esito;
    }
    // Looks at the whole answer, not the payload: "0#" is not empty and succeeds with an empty
    // payload.
    if (richiesta.rispostaVuotaFallita && esito.risposta.isEmpty()) {
        if (richiesta.messaggiRisposta) {
            MostraRispostaVuota(ctx);
        }
        return esito;
    }
    esito.riuscita = true;
    // The optional holds a value here, because a transfer without a payload was turned into a
    // failure above and has already returned.
    esito.carico = std::move(*carico);
    return esito;
}

// Builds one message from the code and description, adds advice for a refused certificate or an
// unresolved host, and ends with the caller's own text when there is some.
void MostraErroreTrasmissione(Contesto& ctx, const EsitoTrasferimento& esito, const QString& indirizzo,
                              const QString& seguito)
{
    QString testo = QStringLiteral("Si è verificato un errore in trasmissione, ") +
                    QString::number(esito.codiceErrore) + QStringLiteral(" : ") + esito.descrizioneErrore;
    if (esito.codiceErrore == Trasferimento::ErroreCertificato) {
        // The program never installs or trusts a certificate on the user's word.
        testo +=
            QStringLiteral("\r\n\r\nIl certificato del server sicuro ") + QUrl(indirizzo).host().toUpper() +
            QStringLiteral(" non è riconosciuto: il collegamento è stato interrotto senza inviare dati.") +
            QStringLiteral("\r\nVerificare che la data e l'ora del computer siano corrette e che la rete in "
                           "uso non intercetti le connessioni sicure.") +
            QStringLiteral("\r\nSe il problema persiste, contattare il servizio assistenza");
    } else if (esito.codiceErrore == Trasferimento::ErroreHostNonRisolto) {
        testo += QStringLiteral(
            "\r\nProvare a cambiare le impostazioni del server Proxy del sistema (impostazioni di "
            "rete, variabili http_proxy e https_proxy)");
    }
    if (!seguito.isEmpty()) {
        testo += QStringLiteral("\r\n\r\n") + seguito;
    }
    ctx.messaggi.Mostra(testo, QStringLiteral("Errore di trasmissione"), Icona::Critico);
}

void MostraErroreConnessione(Contesto& ctx)
{
    ctx.messaggi.Mostra(
        QStringLiteral("Errore di connessione al server (server: ") + NomeServer(ctx) +
            QStringLiteral(", servizio: ") + ctx.NomeServizio +
            QStringLiteral("). Riprovare in un secondo momento, oppure contattare il servizio di "
                           "assistenza KMV riportando questo messaggio."),
        QStringLiteral("Errore di connessione"), Icona::Critico);
}

void MostraErroreServer(Contesto& ctx, const QString& risposta)
{
    ctx.messaggi.Mostra(
        QStringLiteral("Operazione non riuscita (servizio: ") + ctx.NomeServizio +
            QStringLiteral("). Il server ha restituito il seguente messaggio di errore: ") +
            QStringLiteral("\r\n\r\n") + CitazioneRisposta(risposta) + QStringLiteral("\r\n\r\n") +
            QStringLiteral("Controllare i dati immessi e ritentare l'operazione, oppure "
                           "contattare il servizio di assistenza KMV riportando questo messaggio."),
        QStringLiteral("Errore restituito dal Server"), Icona::Critico);
}

void MostraRispostaVuota(Contesto& ctx)
{
    ctx.messaggi.Mostra(
        QStringLiteral("Operazione non riuscita (servizio: ") + ctx.NomeServizio +
            QStringLiteral("). Il server non ha restituito alcun dato.\r\n\r\n") +
            QStringLiteral("Riprovare in un secondo momento, oppure contattare il servizio di "
                           "assistenza KMV riportando questo messaggio."),
        QStringLiteral("Errore restituito dal Server"), Icona::Critico);
}

// The message announces that the page will open after OK, so it has to come before the opening.
void MostraPaginaErrore(Contesto& ctx, const QString& risposta)
{
    ctx.messaggi.Mostra(QStringLiteral("Si è verificato un errore sul server ") + NomeServer(ctx) +
                            QStringLiteral(" (servizio: ") + ctx.NomeServizio +
                            QStringLiteral("), cliccando su OK il sistema cercherà di visualizzare ulteriori "
                                           "informazioni sull'errore. Contattare il servizio assistenza KMV "
                                           "riportando questo messaggio e le informazioni visualizzate"),
                        QStringLiteral("ERRORE"), Icona::Critico);
    ApriPaginaErrore(ctx, risposta);
}

// Saves the page under a fixed name in the program folder and opens it from there, as the opener
// takes a URL and not text. The text is encoded back to the ANSI form it was decoded from.
void ApriPaginaErrore(Contesto& ctx, const QString& risposta)
{
    const QString percorso = ctx.PercorsoInCartellaProgramma(FileErroreServer);
    try {
        FileSicuro::Scrivi(percorso, TestoAnsi::Codifica(risposta + QStringLiteral("\r\n")));
    } catch (const Errore& errore) {
        // Returning here keeps the opener from showing a missing file, or a page left by an
        // earlier error, as if it were this answer.
        ctx.messaggi.Mostra(TestoErrore(errore), QStringLiteral("ERRORE"), Icona::Critico);
        return;
    }
    ctx.apritoreUrl.Apri(QUrl::fromLocalFile(percorso));
}

} // namespace platform
