#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace platform {

// The progress bar of an answer read in chunks of 1024 characters: its maximum is the size the
// server writes before the first "#" of the first chunk, in chunks (halves to the even number),
// and each chunk read moves it by one until it reaches the maximum.
class ProgressoRisposta
{
public:
    static constexpr int DimensioneBlocco = 1024;

    // The maximum the first chunk announces; 1 when it announces no usable size.
    static int MassimoAnnunciato(const QByteArray& primoBlocco);

    // The answer gathered so far.
    void Aggiorna(const QByteArray& rispostaFinora);
    // The same from the first bytes of the answer (its first chunk at least) and the bytes come so far.
    void Aggiorna(QByteArrayView inizio, qint64 ricevuti);
    // The last chunk was read: the bar is full.
    void Completa();

    bool Iniziato() const { return m_iniziato; }
    int Massimo() const { return m_massimo; }
    int Valore() const { return m_valore; }

private:
    bool m_iniziato = false;
    int m_massimo = 1;
    int m_valore = 0;
};

// The stages of a request, for the information label of the calling window.
enum class FaseTrasferimento
{
    Connessione,
    Scaricamento,
    Disconnessione
};

struct OsservatoreTrasferimento
{
    std::function<void(FaseTrasferimento)> Fase;
    std::function<void(int valore, int massimo)> Avanzamento;
};

// How a request ended: the whole answer (esito true, codice 0), or a transfer error with the
// code and description the error messages show.
struct EsitoTrasferimento
{
    bool esito = false;
    long codiceErrore = 0;
    QString descrizioneErrore;
    QByteArray risposta;
};

// The body of a form post: key=value pairs joined by "&", every value percent-encoded, so that a
// "&" or "=" inside a value cannot change the request. Plain letters and digits go as they are.
class CorpoModulo
{
public:
    CorpoModulo& Aggiungi(const QString& chiave, const QString& valore);
    QByteArray Testo() const;
    bool Vuoto() const { return m_coppie.isEmpty(); }

    // One value as it travels: windows-1252 bytes, everything but letters, digits and "-._~"
    // written as %XX.
    static QByteArray Codifica(const QString& valore);

private:
    QList<QPair<QString, QString>> m_coppie;
};

// The HTTPS post of the region's services. The wait keeps the windows painting (a local event
// loop) and ends at the latest after the time-out. Certificates are always verified; plain http
// is accepted only towards this computer (the local stand-in of the services). A server's redirect
// (3xx) is never followed, since it could send the request past that rule: the request fails with
// ErroreRinvio.
class Trasferimento
{
public:
    // The codes of the transfer errors, as the services' documentation numbers them.
    static constexpr long ErroreTempoScaduto = 12002;
    static constexpr long ErroreIndirizzoNonAmmesso = 12006;
    static constexpr long ErroreHostNonRisolto = 12007;
    static constexpr long ErroreConnessione = 12029;
    static constexpr long ErroreConnessioneInterrotta = 12030;
    static constexpr long ErroreCertificato = 12045;
    static constexpr long ErroreRispostaNonValida = 12152;
    static constexpr long ErroreRinvio = 12156;

    // The headers a post carries besides the credential.
    enum class Intestazioni
    {
        Servizi,       // the services' fixed three lines
        SoloTipoModulo // only the form content type (the upload, which names no header of its own:
                       // Qt names a content type on every post anyway)
    };

    // The most bytes an answer may bring unless the request says otherwise: far above the largest
    // download of the region's services (the bundle of a project of 300 activities and 20,000
    // people), so that a server that keeps sending cannot take the machine's memory.
    static constexpr qint64 LimiteRispostaPredefinito = qint64(64) << 20;

    explicit Trasferimento(int secondiAttesa = 120);
    void ImpostaIntestazioni(Intestazioni intestazioni) { m_intestazioni = intestazioni; }
    // The most bytes an answer may bring (LimiteRispostaPredefinito until set; 0: no limit). A larger
    // one is dropped unread and ends as the transfer error ErroreRispostaNonValida.
    void ImpostaLimiteRisposta(qint64 byte) { m_limiteRisposta = byte > 0 ? byte : 0; }
    qint64 LimiteRisposta() const { return m_limiteRisposta; }

    // The network engine's plugin, beside the executable (see MotoreRete).
    static inline const QString NomeMotoreRete = QStringLiteral("orvalda_rete");

    // Certificate authorities trusted by the program's requests only, besides the system's (PEM).
    void AggiungiCertificatiCA(const QByteArray& pem);
    int SecondiAttesa() const { return m_secondiAttesa; }

    // Posts the body with the headers chosen (the services' fixed form header unless told otherwise)
    // and waits for the whole answer.
    EsitoTrasferimento Posta(const QUrl& indirizzo, const QByteArray& corpo,
                             const OsservatoreTrasferimento& osservatore = {});
    // Downloads a whole resource as bytes (a plain GET, no body, no answer marker) and waits for
    // it. Only a success status (2xx) counts: any other status is a transfer error whose code is
    // the status (a redirect's: ErroreRinvio), and no byte of the page that came with it is kept.
    EsitoTrasferimento Scarica(const QUrl& indirizzo);

    // https anywhere; http only towards a loopback host.
    static bool IndirizzoAmmesso(const QUrl& indirizzo);

private:
    int m_secondiAttesa;
    Intestazioni m_intestazioni = Intestazioni::Servizi;
    qint64 m_limiteRisposta = LimiteRispostaPredefinito;
    QByteArray m_certificatiCA;
};

} // namespace platform
