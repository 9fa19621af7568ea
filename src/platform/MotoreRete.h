#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <QtPlugin>

namespace platform {

// One request of the network engine: a form post or a plain GET.
struct RichiestaRete
{
    QUrl indirizzo;
    bool posta = false;
    QByteArray corpo;
    // The content type of a post, then the raw headers, in order.
    QByteArray tipoContenuto;
    QList<QPair<QByteArray, QByteArray>> intestazioni;
    // Certificate authorities trusted besides the system's, in PEM form. The peer is always verified.
    QByteArray certificatiCA;
    int secondiAttesa = 120;
    // The most bytes of the answer's body kept; 0: no limit. An answer announced or grown beyond it
    // is aborted at once.
    qint64 limiteCorpo = 0;
};

// How a request of the network engine ended.
struct RispostaRete
{
    // The class of the engine's error, which the transfer turns into its codes.
    enum class Errore
    {
        Nessuno,
        StatoHttp, // the server answered with an error status (4xx or 5xx)
        Certificato,
        HostNonRisolto,
        ConnessioneRifiutata,
        TempoScaduto,
        Altro
    };
    // The seconds ran out and the request was aborted.
    bool scaduto = false;
    // The answer passed the request's limit and was aborted; its body is dropped.
    bool troppoGrande = false;
    Errore errore = Errore::Nessuno;
    // The HTTP status; 0 when no status line came. A redirect (3xx) is not followed: it is the answer.
    int statoHttp = 0;
    // The length the answer announced; -1 when it announced none.
    qint64 lunghezzaAnnunciata = -1;
    QByteArray corpo;
};

// The network engine, kept in a plugin beside the executable and loaded the first time a request
// goes out: linked into the program, Qt Network and the Kerberos and proxy libraries it brings would
// load at every start, though most sessions never reach the region's services.
class MotoreRete
{
public:
    virtual ~MotoreRete() = default;
    // Sends the request and waits, keeping the windows painting (a local event loop), until the whole
    // answer has come or the seconds have run out. `ricevuti` is called with each part of the answer as
    // it arrives; the answer's whole body comes back in the result as well.
    virtual RispostaRete Invia(const RichiestaRete& richiesta,
                               const std::function<void(const QByteArray& parte)>& ricevuti) = 0;
};

} // namespace platform

#define ORVALDA_MOTORE_RETE_IID "it.orvalda.MotoreRete/1.1"
Q_DECLARE_INTERFACE(platform::MotoreRete, ORVALDA_MOTORE_RETE_IID)
