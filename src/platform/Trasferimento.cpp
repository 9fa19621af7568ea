#include "platform/Trasferimento.h"

#include <cmath>

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include "platform/TestoAnsi.h"

namespace platform {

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
    return massimo < 1 ? 1 : static_cast<int>(std::min(massimo, 1.0e9));
}

void ProgressoRisposta::Aggiorna(const QByteArray& rispostaFinora)
{
    if (rispostaFinora.isEmpty()) {
        return;
    }
    if (!m_iniziato) {
        m_iniziato = true;
        m_massimo = MassimoAnnunciato(rispostaFinora.left(DimensioneBlocco));
        m_valore = 1;
    }
    const qsizetype blocchi = (rispostaFinora.size() + DimensioneBlocco - 1) / DimensioneBlocco;
    m_valore = static_cast<int>(std::min<qsizetype>(std::max<qsizetype>(m_valore, blocchi), m_massimo));
}

void ProgressoRisposta::Completa()
{
    if (!m_iniziato) {
        m_iniziato = true;
        m_massimo = 1;
    }
    m_valore = m_massimo;
}

CorpoModulo& CorpoModulo::Aggiungi(const QString& chiave, const QString& valore)
{
    m_coppie.append({chiave, valore});
    return *this;
}

QByteArray CorpoModulo::Testo() const
{
    QByteArray testo;
    for (const auto& [chiave, valore] : m_coppie) {
        if (!testo.isEmpty()) {
            testo += '&';
        }
        testo += Codifica(chiave) + '=' + Codifica(valore);
    }
    return testo;
}

QByteArray CorpoModulo::Codifica(const QString& valore)
{
    return TestoAnsi::Codifica(valore).toPercentEncoding();
}

Trasferimento::Trasferimento(int secondiAttesa) : m_secondiAttesa(secondiAttesa > 0 ? secondiAttesa : 120) {}

void Trasferimento::AggiungiCertificatiCA(const QList<QSslCertificate>& certificati)
{
    m_certificatiCA += certificati;
}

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
    const QString host = indirizzo.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}

namespace {

QString DescrizioneErrore(long codice, int secondiAttesa)
{
    switch (codice) {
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

long CodiceDa(QNetworkReply::NetworkError errore)
{
    switch (errore) {
    case QNetworkReply::SslHandshakeFailedError:
        return Trasferimento::ErroreCertificato;
    case QNetworkReply::HostNotFoundError:
        return Trasferimento::ErroreHostNonRisolto;
    case QNetworkReply::ConnectionRefusedError:
        return Trasferimento::ErroreConnessione;
    case QNetworkReply::TimeoutError:
        return Trasferimento::ErroreTempoScaduto;
    default:
        return Trasferimento::ErroreConnessioneInterrotta;
    }
}

QSslConfiguration ConfigurazioneTls(const QList<QSslCertificate>& certificatiCA)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!certificatiCA.isEmpty()) {
        tls.addCaCertificates(certificatiCA);
    }
    return tls;
}

// Waits, keeping the windows painting, until the reply has finished or the seconds have run out
// (the reply then aborted); true when they ran out.
bool AttendiFine(QNetworkReply* risposta, QEventLoop& attesa, int secondiAttesa)
{
    QTimer scadenza;
    scadenza.setSingleShot(true);
    bool scaduto = false;
    QObject::connect(risposta, &QNetworkReply::finished, &attesa, &QEventLoop::quit);
    QObject::connect(&scadenza, &QTimer::timeout, &attesa, [&] {
        scaduto = true;
        // Cancels this request only (the reply finishes with an error); the program goes on.
        risposta->abort();
    });
    scadenza.start(secondiAttesa * 1000);
    if (!risposta->isFinished()) {
        attesa.exec();
    }
    scadenza.stop();
    return scaduto;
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
    QNetworkRequest richiesta(indirizzo);
    richiesta.setSslConfiguration(ConfigurazioneTls(m_certificatiCA));
    QNetworkAccessManager rete;
    QEventLoop attesa;
    QNetworkReply* risposta = rete.get(richiesta);
    const bool scaduto = AttendiFine(risposta, attesa, m_secondiAttesa);
    const QVariant stato = risposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int codiceStato = stato.isValid() ? stato.toInt() : 0;
    if (scaduto) {
        esito.codiceErrore = ErroreTempoScaduto;
        esito.descrizioneErrore = DescrizioneErrore(esito.codiceErrore, m_secondiAttesa);
    } else if (codiceStato >= 200 && codiceStato < 300 && risposta->error() == QNetworkReply::NoError) {
        esito.esito = true;
        esito.risposta = risposta->readAll();
    } else if (codiceStato > 0 && (codiceStato < 200 || codiceStato >= 300)) {
        // The server answered with an error page: its status says what went wrong.
        esito.codiceErrore = codiceStato;
        esito.descrizioneErrore =
            QStringLiteral("Il server non ha fornito il documento (stato HTTP %1)").arg(codiceStato);
    } else {
        esito.codiceErrore = CodiceDa(risposta->error());
        esito.descrizioneErrore = DescrizioneErrore(esito.codiceErrore, m_secondiAttesa);
    }
    risposta->deleteLater();
    return esito;
}

EsitoTrasferimento Trasferimento::Posta(const QUrl& indirizzo, const QByteArray& corpo,
                                        const OsservatoreTrasferimento& osservatore)
{
    EsitoTrasferimento esito;
    if (!IndirizzoAmmesso(indirizzo)) {
        esito.codiceErrore = ErroreIndirizzoNonAmmesso;
        esito.descrizioneErrore = DescrizioneErrore(esito.codiceErrore, m_secondiAttesa);
        return esito;
    }

    // A credential written into the address travels as a header, never in the request line.
    QUrl destinazione = indirizzo;
    QNetworkRequest richiesta;
    if (!destinazione.userInfo().isEmpty()) {
        const QByteArray credenziale = destinazione.userName(QUrl::FullyDecoded).toUtf8() + ':' +
                                       destinazione.password(QUrl::FullyDecoded).toUtf8();
        richiesta.setRawHeader("Authorization", "Basic " + credenziale.toBase64());
        destinazione.setUserInfo(QString());
    }
    richiesta.setUrl(destinazione);
    richiesta.setHeader(QNetworkRequest::ContentTypeHeader,
                        QByteArrayLiteral("application/x-www-form-urlencoded"));
    if (m_intestazioni == Intestazioni::Servizi) {
        richiesta.setRawHeader("Proxy-Connection", "Keep-Alive");
        richiesta.setRawHeader("HTTP", "Protocol Version = HTTP/1.1");
    }
    richiesta.setSslConfiguration(ConfigurazioneTls(m_certificatiCA));

    QNetworkAccessManager rete;
    QEventLoop attesa;
    ProgressoRisposta progresso;

    if (osservatore.Fase) {
        osservatore.Fase(FaseTrasferimento::Connessione);
    }
    QNetworkReply* risposta = rete.post(richiesta, corpo);
    QObject::connect(risposta, &QNetworkReply::readyRead, &attesa, [&] {
        esito.risposta += risposta->readAll();
        if (osservatore.Fase && !progresso.Iniziato()) {
            osservatore.Fase(FaseTrasferimento::Scaricamento);
        }
        progresso.Aggiorna(esito.risposta);
        if (osservatore.Avanzamento) {
            osservatore.Avanzamento(progresso.Valore(), progresso.Massimo());
        }
    });
    const bool scaduto = AttendiFine(risposta, attesa, m_secondiAttesa);
    if (risposta->isOpen()) {
        esito.risposta += risposta->readAll();
    }

    const QVariant stato = risposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError errore = risposta->error();
    // An answer the server sent whole, even with an error status, is judged by its text; one
    // shorter than it announced was cut off on the way.
    const bool statoHttp =
        (errore >= QNetworkReply::ContentAccessDenied && errore <= QNetworkReply::UnknownContentError) ||
        (errore >= QNetworkReply::InternalServerError && errore <= QNetworkReply::UnknownServerError);
    const QVariant lunghezza = risposta->header(QNetworkRequest::ContentLengthHeader);
    const bool intera = !lunghezza.isValid() || esito.risposta.size() >= lunghezza.toLongLong();
    const bool http = stato.isValid() && intera && (errore == QNetworkReply::NoError || statoHttp);
    if (!scaduto && http) {
        esito.esito = true;
        progresso.Completa();
        if (osservatore.Avanzamento) {
            osservatore.Avanzamento(progresso.Valore(), progresso.Massimo());
        }
    } else {
        esito.codiceErrore = scaduto ? ErroreTempoScaduto : CodiceDa(errore);
        esito.descrizioneErrore = DescrizioneErrore(esito.codiceErrore, m_secondiAttesa);
        esito.risposta.clear();
    }
    if (osservatore.Fase) {
        osservatore.Fase(FaseTrasferimento::Disconnessione);
    }
    risposta->deleteLater();
    return esito;
}

} // namespace platform
