/*
 * Sends GET and POST requests through a network engine loaded as a Qt plugin and turns whatever
 * comes back into one EsitoTrasferimento. Both request methods judge the address, obtain the
 * engine, fill a RichiestaRete, wait in Invia and then sort the answer, where an oversized one
 * outranks a time-out and a time-out outranks a redirect. Posta also feeds a ProgressoRisposta
 * from the parts as they arrive and passes phases and bar values to the observer. CorpoModulo
 * builds the percent-encoded text that such a post carries.
 */
#include "platform/Trasferimento.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

#include "platform/MotoreRete.h"
#include "platform/TestoAnsi.h"

namespace platform {

// "5120#..." gives 5, "2560#..." is 2.5 chunks and gives 2, "3584#..." is 3.5 and gives 4. Without
// a "#", or with something other than a non-negative number before it, the size stays at one chunk
// and the result is 1.
int ProgressoRisposta::MassimoAnnunciato(const QByteArray& primoBlocco)
{
    double dimensione = DimensioneBlocco;
    const qsizetype cancelletto = primoBlocco.indexOf('#');
    if (cancelletto >= 0) {
        bool numero = false;
        const double annunciata = primoBlocco.left(cancelletto).trimmed().toDouble(&numero);
        if (numero && annunciata >= 0) {
            dimensione = annunciata;
        }
    }
    // Halves go to the even number, as the bar has always counted; a bar needs at least one step.
    const double massimo = std::nearbyint(dimensione / DimensioneBlocco);
    // The cap is applied while the value is still a double, so a huge announced size cannot
    // overflow the conversion to int.
    return massimo < 1 ? 1 : static_cast<int>(std::min(massimo, 1.0e9));
}

void ProgressoRisposta::Aggiorna(const QByteArray& rispostaFinora)
{
    Aggiorna(QByteArrayView(rispostaFinora), rispostaFinora.size());
}

// The maximum is read once, at the first call that reports bytes, so inizio must already hold the
// announced size by then. Calls with no bytes leave the bar unstarted.
void ProgressoRisposta::Aggiorna(QByteArrayView inizio, qint64 ricevuti)
{
    if (ricevuti <= 0) {
        return;
    }
    if (!m_iniziato) {
        m_iniziato = true;
        m_massimo = MassimoAnnunciato(
            inizio.first(std::min<qsizetype>(inizio.size(), DimensioneBlocco)).toByteArray());
        m_valore = 1;
    }
    // Rounds up, so a partly filled chunk counts: 1 byte makes 1 chunk, 1025 bytes make 2.
    const qint64 blocchi = (ricevuti + DimensioneBlocco - 1) / DimensioneBlocco;
    // The bar does not move back and stops at the maximum even when more arrives than was
    // announced. That bound also makes the cast to int fit.
    m_valore = static_cast<int>(std::min<qint64>(std::max<qint64>(m_valore, blocchi), m_massimo));
}

void ProgressoRisposta::Completa()
{
    // An answer without a single byte has not started the bar; it still ends full, at 1 of 1.
    if (!m_iniziato) {
        m_iniziato = true;
        m_massimo = 1;
    }
    m_valore = m_massimo;
}

// Pairs keep the order in which they were added, and a repeated key is sent twice rather than
// replaced. Returning the object lets calls be chained.
CorpoModulo& CorpoModulo::Aggiungi(const QString& chiave, const QString& valore)
{
    m_coppie.append({chiave, valore});
    return *this;
}

QByteArray CorpoModulo::Testo() const
{
    QByteArray testo;
    for (const auto& [chiave, valore] : m_coppie) {
        // A pair adds at least its "=", so an empty text means that no pair has been written yet.
        // The pairs a=1 and b="x y&" give "a=1&b=x%20y%26".
        if (!testo.isEmpty()) {
            testo += '&';
        }
        testo += Codifica(chiave) + '=' + Codifica(valore);
    }
    return testo;
}

// The code page comes first, so "è" travels as %E8 and not as its two UTF-8 bytes; a character
// outside the code page becomes "?" and travels as %3F.
QByteArray CorpoModulo::Codifica(const QString& valore)
{
    return TestoAnsi::Codifica(valore).toPercentEncoding();
}

// Zero or a negative wait falls back to 120 seconds.
Trasferimento::Trasferimento(int secondiAttesa) : m_secondiAttesa(secondiAttesa > 0 ? secondiAttesa : 120) {}

void Trasferimento::AggiungiCertificatiCA(const QByteArray& pem)
{
    // PEM markers must stand on their own lines: without the break, the end marker of one
    // certificate would run into the begin marker of the next.
    if (!m_certificatiCA.isEmpty() && !m_certificatiCA.endsWith('\n')) {
        m_certificatiCA += '\n';
    }
    m_certificatiCA += pem;
}

namespace {

// A host of this computer: "localhost", an IPv4 address of 127.0.0.0/8, "::1" or the IPv6 form of
// a 127 address. The host is as the address gives it, which writes IP addresses in their plain form.
bool HostLocale(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    QString ipv4 = host.toLower();
    if (ipv4.contains(QLatin1Char(':'))) {
        if (ipv4 == QLatin1String("::1")) {
            return true;
        }
        if (!ipv4.startsWith(QLatin1String("::ffff:"))) {
            return false;
        }
        ipv4 = ipv4.mid(7);
    }
    const QStringList parti = ipv4.split(QLatin1Char('.'));
    if (parti.size() != 4) {
        return false;
    }
    // Every part must be one to three ASCII digits and at most 255 before the first is compared
    // with 127, so a host name that merely begins with "127." does not pass. The length test also
    // keeps toInt within range.
    for (const QString& parte : parti) {
        if (parte.isEmpty() || parte.size() > 3 ||
            !std::all_of(parte.begin(), parte.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) ||
            parte.toInt() > 255) {
            return false;
        }
    }
    return parti.front().toInt() == 127;
}

} // namespace

// Posta and Scarica both call this before the engine is loaded, so a refused address causes no
// network traffic. An address without a host is refused whatever its scheme.
bool Trasferimento::IndirizzoAmmesso(const QUrl& indirizzo)
{
    if (!indirizzo.isValid() || indirizzo.host().isEmpty()) {
        return false;
    }
    const QString schema = indirizzo.scheme().toLower();
    if (schema == QLatin1String("https")) {
        return true;
    }
    if (schema != QLatin1String("http")) {
        return false;
    }
    return HostLocale(indirizzo.host());
}

namespace {

// The limit as the message says it: whole megabytes or kilobytes, or bytes below one.
QString DimensioneLeggibile(qint64 byte)
{
    // Megabytes are used only when they come out whole: 64 << 20 reads "64 MB", 1572864 reads
    // "1536 KB". Kilobytes are cut down, so 1500 reads "1 KB".
    if (byte >= (qint64(1) << 20) && byte % (qint64(1) << 20) == 0) {
        return QStringLiteral("%1 MB").arg(byte >> 20);
    }
    return byte >= 1024 ? QStringLiteral("%1 KB").arg(byte / 1024) : QStringLiteral("%1 byte").arg(byte);
}

// Only the oversized answer uses limiteRisposta, so the other cases may leave it at 0. Redirects
// and HTTP statuses get their texts elsewhere; a code not listed here reads as an interrupted
// connection.
QString DescrizioneErrore(long codice, int secondiAttesa, qint64 limiteRisposta = 0)
{
    switch (codice) {
    case Trasferimento::ErroreRispostaNonValida:
        return QStringLiteral(
                   "Risposta del server non valida: supera la dimensione massima prevista per questo "
                   "servizio (%1) ed è stata scartata senza leggerla")
            .arg(DimensioneLeggibile(limiteRisposta));
    case Trasferimento::ErroreTempoScaduto:
        return QStringLiteral("Tempo di attesa scaduto (%1 secondi) senza risposta completa dal server")
            .arg(secondiAttesa);
    case Trasferimento::ErroreIndirizzoNonAmmesso:
        return QStringLiteral("Indirizzo del servizio non ammesso: sono accettati solo indirizzi https "
                              "(http soltanto verso questo computer)");
    case Trasferimento::ErroreHostNonRisolto:
        return QStringLiteral("Nome del server non risolto");
    case Trasferimento::ErroreConnessione:
        return QStringLiteral("Impossibile stabilire la connessione con il server");
    case Trasferimento::ErroreCertificato:
        return QStringLiteral("Certificato del server non valido o non riconosciuto");
    default:
        return QStringLiteral("Connessione con il server interrotta");
    }
}

// A redirect: no service sends one, and following it would send the request to an address nobody
// judged.
bool Rinvio(int statoHttp)
{
    return statoHttp >= 300 && statoHttp < 400;
}

void RifiutaRinvio(EsitoTrasferimento& esito, int statoHttp)
{
    esito.codiceErrore = Trasferimento::ErroreRinvio;
    esito.descrizioneErrore =
        QStringLiteral("Il server ha rinviato la richiesta a un altro indirizzo (stato HTTP "
                       "%1): per sicurezza i rinvii non vengono seguiti")
            .arg(statoHttp);
}

// The default also takes in Nessuno and StatoHttp: an answer that reported no network error but
// was refused for another reason, such as arriving short, ends as ErroreConnessioneInterrotta.
long CodiceDa(RispostaRete::Errore errore)
{
    switch (errore) {
    case RispostaRete::Errore::Certificato:
        return Trasferimento::ErroreCertificato;
    case RispostaRete::Errore::HostNonRisolto:
        return Trasferimento::ErroreHostNonRisolto;
    case RispostaRete::Errore::ConnessioneRifiutata:
        return Trasferimento::ErroreConnessione;
    case RispostaRete::Errore::TempoScaduto:
        return Trasferimento::ErroreTempoScaduto;
    default:
        return Trasferimento::ErroreConnessioneInterrotta;
    }
}

// The network engine, loaded from beside the executable at the first request; null when it
// cannot be loaded.
MotoreRete* MotoreDiRete()
{
    // Destroying this local loader does not unload the plugin, so the pointer returned stays valid
    // and later calls get the same instance. The caller must not delete it.
    QPluginLoader caricatore(Trasferimento::NomeMotoreRete);
    // Gives null both when the library did not load and when its root object does not implement
    // MotoreRete.
    auto* motore = qobject_cast<MotoreRete*>(caricatore.instance());
    if (motore == nullptr) {
        // The loader's own reason (a missing Qt library, a wrong version) is for whoever mends the
        // installation, not for the user's message.
        qWarning("orvalda: network engine not loaded: %s", qUtf8Printable(caricatore.errorString()));
    }
    return motore;
}

// Shares the code of a failed connection, so only the description tells the user that the module
// is at fault. The file suffix serves this message alone; the loader is given the bare name.
EsitoTrasferimento MotoreMancante()
{
    EsitoTrasferimento esito;
    esito.codiceErrore = Trasferimento::ErroreConnessione;
#ifdef Q_OS_WIN
    const QString file = Trasferimento::NomeMotoreRete + QStringLiteral(".dll");
#else
    const QString file = Trasferimento::NomeMotoreRete + QStringLiteral(".so");
#endif
    esito.descrizioneErrore = QStringLiteral("Il collegamento in rete non è disponibile: il modulo \"") + file +
                              QStringLiteral("\" non si trova nella cartella del programma (") +
                              QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) +
                              QStringLiteral(") o non può essere caricato. Reinstallare il programma.");
    return esito;
}

} // namespace

EsitoTrasferimento Trasferimento::Scarica(const QUrl& indirizzo)
{
    EsitoTrasferimento esito;
    if (!IndirizzoAmmesso(indirizzo)) {
        esito.codiceErrore = ErroreIndirizzoNonAmmesso;
        esito.descrizioneErrore = DescrizioneErrore(esito.codiceErrore, m_secondiAttesa);
        return esito;
    }
    MotoreRete* motore = MotoreDiRete();
    if (motore == nullptr) {
        return MotoreMancante();
    }
    RichiestaRete richiesta;
    richiesta.indirizzo = indirizzo;
    richiesta.certificatiCA = m_certificatiCA;
    richiesta.secondiAttesa = m_secondiAttesa;
    richiesta.limiteCorpo = m_limiteRisposta;
    // The empty callback means that a download reports no progress.
    const RispostaRete risposta = motore->Invia(richiesta, {});
    const int codiceStato = risposta.statoHttp;
    // The order matters: an oversized or timed-out answer may already carry status 200, so both
    // are ruled out before the status is looked at.
    if (risposta.troppoGrande) {
        esito.codiceErrore = ErroreRispostaNonValida;
        esito.descrizioneErrore = DescrizioneErrore(esito.codiceErrore, m_secondiAttesa, m_limiteRisposta);
    } else if (risposta.scaduto) {
        esito.codiceErrore = ErroreTempoScaduto;
        esito.descrizioneErrore = DescrizioneErrore(esito.codiceErrore, m_secondiAttesa);
    } else if (Rinvio(codiceStato)) {
        RifiutaRinvio(esito, codiceStato);
    } else if (codiceStato >= 200 && codiceStato < 300 && risposta.errore == RispostaRete::Errore::Nessuno) {
        esito.esito = true;
        esito.risposta = risposta.corpo;
    } else if (codiceStato > 0 && (codiceStato < 200 || codiceStato >= 300)) {
        // The server answered with an error page: its status says what went wrong.
        esito.codiceErrore = codiceStato;
        esito.descrizioneErrore =
            QStringLiteral("Il server non ha fornito il documento (stato HTTP %1)").arg(codiceStato);
    } else {
        // Reached when no status came at all, or when a 2xx answer also reported a network error;
        // its partial body is not handed on.
        esito.codiceErrore = CodiceDa(risposta.errore);
        esito.descrizioneErrore = DescrizioneErrore(esito.codiceErrore, m_secondiAttesa);
    }
    return esito;
}

// Unlike Scarica, this counts a complete answer with an error status as a success, leaving the
// caller to judge its text. The observer's functions are both optional.
EsitoTrasferimento Trasferimento::Posta(const QUrl& indirizzo, const QByteArray& corpo,
                                        const OsservatoreTrasferimento& osservatore)
{
    EsitoTrasferimento esito;
    if (!IndirizzoAmmesso(indirizzo)) {
        esito.codiceErrore = ErroreIndirizzoNonAmmesso;
        esito.descrizioneErrore = DescrizioneErrore(esito.codiceErrore, m_secondiAttesa);
        return esito;
    }

    MotoreRete* motore = MotoreDiRete();
    if (motore == nullptr) {
        return MotoreMancante();
    }

    // A credential written into the address travels as a header, never in the request line.
    RichiestaRete richiesta;
    richiesta.posta = true;
    richiesta.corpo = corpo;
    QUrl destinazione = indirizzo;
    if (!destinazione.userInfo().isEmpty()) {
        // Decoding first means that a "%40" in the address is sent as "@". User "u" with password
        // "p" makes "u:p", sent as "Basic dTpw".
        const QByteArray credenziale = destinazione.userName(QUrl::FullyDecoded).toUtf8() + ':' +
                                       destinazione.password(QUrl::FullyDecoded).toUtf8();
        richiesta.intestazioni.append({QByteArrayLiteral("Authorization"), "Basic " + credenziale.toBase64()});
        // The engine gets the address without the credential, which now travels only in the
        // header.
        destinazione.setUserInfo(QString());
    }
    richiesta.indirizzo = destinazione;
    richiesta.tipoContenuto = QByteArrayLiteral("application/x-www-form-urlencoded");
    // The form content type goes with both modes; only these two extra headers depend on the
    // choice.
    if (m_intestazioni == Intestazioni::Servizi) {
        richiesta.intestazioni.append({QByteArrayLiteral("Proxy-Connection"), QByteArrayLiteral("Keep-Alive")});
        richiesta.intestazioni.append({QByteArrayLiteral("HTTP"), QByteArrayLiteral("Protocol Version = HTTP/1.1")});
    }
    richiesta.certificatiCA = m_certificatiCA;
    richiesta.secondiAttesa = m_secondiAttesa;
    richiesta.limiteCorpo = m_limiteRisposta;

    // The bar needs only the answer's first chunk and the count of bytes: the answer is held once,
    // by the engine.
    ProgressoRisposta progresso;
    QByteArray inizio;
    qint64 ricevuti = 0;
    // Calling an empty std::function throws, hence the test before each call to the observer.
    if (osservatore.Fase) {
        osservatore.Fase(FaseTrasferimento::Connessione);
    }
    // The callback holds references to locals of this method, so the engine may call it only until
    // Invia returns.
    const RispostaRete risposta = motore->Invia(richiesta, [&](const QByteArray& parte) {
        // Keeps just the first 1024 bytes, however they are split: after a part of 600 bytes, the
        // next adds at most 424.
        if (inizio.size() < ProgressoRisposta::DimensioneBlocco) {
            inizio += parte.left(ProgressoRisposta::DimensioneBlocco - inizio.size());
        }
        ricevuti += parte.size();
        // Must come before Aggiorna, which marks the bar as started: in the other order the
        // download phase would not be announced. Later parts find the bar started and skip it.
        if (osservatore.Fase && !progresso.Iniziato()) {
            osservatore.Fase(FaseTrasferimento::Scaricamento);
        }
        progresso.Aggiorna(inizio, ricevuti);
        if (osservatore.Avanzamento) {
            osservatore.Avanzamento(progresso.Valore(), progresso.Massimo());
        }
    });

    // An answer the server sent whole, even with an error status, is judged by its text; one
    // shorter than it announced was cut off on the way.
    const bool intera =
        risposta.lunghezzaAnnunciata < 0 || risposta.corpo.size() >= risposta.lunghezzaAnnunciata;
    // A whole page with status 500 passes this test, since StatoHttp is accepted beside Nessuno;
    // an answer without a status, or one cut short, does not.
    const bool http = risposta.statoHttp > 0 && intera &&
                      (risposta.errore == RispostaRete::Errore::Nessuno ||
                       risposta.errore == RispostaRete::Errore::StatoHttp);
    if (risposta.troppoGrande) {
        esito.codiceErrore = ErroreRispostaNonValida;
        esito.descrizioneErrore = DescrizioneErrore(esito.codiceErrore, m_secondiAttesa, m_limiteRisposta);
    } else if (!risposta.scaduto && Rinvio(risposta.statoHttp)) {
        RifiutaRinvio(esito, risposta.statoHttp);
    } else if (!risposta.scaduto && http) {
        esito.esito = true;
        esito.risposta = risposta.corpo;
        // The announced size may be larger than what came, so the bar is filled explicitly and
        // reported once more.
        progresso.Completa();
        if (osservatore.Avanzamento) {
            osservatore.Avanzamento(progresso.Valore(), progresso.Massimo());
        }
    } else {
        // An answer cut short without a network error passes through CodiceDa and ends as
        // ErroreConnessioneInterrotta.
        esito.codiceErrore = risposta.scaduto ? ErroreTempoScaduto : CodiceDa(risposta.errore);
        esito.descrizioneErrore = DescrizioneErrore(esito.codiceErrore, m_secondiAttesa);
    }
    // Reported after failures as well as successes once the request has gone to the engine; the
    // early returns above announce no phase at all.
    if (osservatore.Fase) {
        osservatore.Fase(FaseTrasferimento::Disconnessione);
    }
    return esito;
}

} // namespace platform
