#include "platform/rete/MotoreQtNetwork.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

namespace platform {

namespace {

constexpr qint64 BufferLettura = qint64(1) << 20;

RispostaRete::Errore ErroreDa(QNetworkReply::NetworkError errore)
{
    if ((errore >= QNetworkReply::ContentAccessDenied && errore <= QNetworkReply::UnknownContentError) ||
        (errore >= QNetworkReply::InternalServerError && errore <= QNetworkReply::UnknownServerError)) {
        return RispostaRete::Errore::StatoHttp;
    }
    switch (errore) {
    case QNetworkReply::NoError:
        return RispostaRete::Errore::Nessuno;
    case QNetworkReply::SslHandshakeFailedError:
        return RispostaRete::Errore::Certificato;
    case QNetworkReply::HostNotFoundError:
        return RispostaRete::Errore::HostNonRisolto;
    case QNetworkReply::ConnectionRefusedError:
        return RispostaRete::Errore::ConnessioneRifiutata;
    case QNetworkReply::TimeoutError:
        return RispostaRete::Errore::TempoScaduto;
    default:
        return RispostaRete::Errore::Altro;
    }
}

QSslConfiguration ConfigurazioneTls(const QByteArray& certificatiCA)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QList<QSslCertificate> certificati = QSslCertificate::fromData(certificatiCA);
    if (!certificati.isEmpty()) {
        tls.addCaCertificates(certificati);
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

MotoreQtNetwork::MotoreQtNetwork()
{
    // Requests to the region's services go through the system's proxy settings.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}

RispostaRete MotoreQtNetwork::Invia(const RichiestaRete& richiesta,
                                    const std::function<void(const QByteArray& parte)>& ricevuti)
{
    QNetworkRequest domanda(richiesta.indirizzo);
    if (!richiesta.tipoContenuto.isEmpty()) {
        domanda.setHeader(QNetworkRequest::ContentTypeHeader, richiesta.tipoContenuto);
    }
    for (const auto& [nome, valore] : richiesta.intestazioni) {
        domanda.setRawHeader(nome, valore);
    }
    domanda.setSslConfiguration(ConfigurazioneTls(richiesta.certificatiCA));
    // A redirect is never followed: the request, its headers and its body go to the address the
    // transfer judged and nowhere else. The answer that asks for it comes back as it is.
    domanda.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QNetworkAccessManager rete;
    QEventLoop attesa;
    RispostaRete esito;
    QNetworkReply* risposta = richiesta.posta ? rete.post(domanda, richiesta.corpo) : rete.get(domanda);
    // The network thread reads no further ahead of the answer taken here than this: without it, it
    // reads as fast as the server sends and queues everything, whatever the limit below. A reply
    // hands the size to its network side only once that side is made: a GET's at once, a post's
    // when its start, already queued, runs; so it is given again right after that.
    risposta->setReadBufferSize(BufferLettura);
    QMetaObject::invokeMethod(
        risposta, [risposta] { risposta->setReadBufferSize(BufferLettura); }, Qt::QueuedConnection);
    // An answer larger than the request allows is dropped as soon as that shows: by the length it
    // announces, or by the bytes it has sent.
    const auto oltreIlLimite = [&](qint64 byte) {
        if (richiesta.limiteCorpo <= 0 || byte <= richiesta.limiteCorpo || esito.troppoGrande) {
            return esito.troppoGrande;
        }
        esito.troppoGrande = true;
        esito.corpo.clear();
        risposta->abort();
        return true;
    };
    QObject::connect(risposta, &QNetworkReply::metaDataChanged, &attesa, [&] {
        const QVariant lunghezza = risposta->header(QNetworkRequest::ContentLengthHeader);
        if (lunghezza.isValid()) {
            oltreIlLimite(lunghezza.toLongLong());
        }
    });
    QObject::connect(risposta, &QNetworkReply::readyRead, &attesa, [&] {
        if (oltreIlLimite(esito.corpo.size() + risposta->bytesAvailable())) {
            return;
        }
        const QByteArray parte = risposta->readAll();
        esito.corpo += parte;
        if (ricevuti) {
            ricevuti(parte);
        }
    });
    esito.scaduto = AttendiFine(risposta, attesa, richiesta.secondiAttesa);
    if (risposta->isOpen() && !oltreIlLimite(esito.corpo.size() + risposta->bytesAvailable())) {
        esito.corpo += risposta->readAll();
    }
    const QVariant stato = risposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    esito.statoHttp = stato.isValid() ? stato.toInt() : 0;
    esito.errore = ErroreDa(risposta->error());
    const QVariant lunghezza = risposta->header(QNetworkRequest::ContentLengthHeader);
    esito.lunghezzaAnnunciata = lunghezza.isValid() ? lunghezza.toLongLong() : -1;
    risposta->deleteLater();
    return esito;
}

} // namespace platform
