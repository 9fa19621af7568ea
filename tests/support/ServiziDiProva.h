#pragma once

#include <memory>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include "ServiziRegioneProva.h"
#include "platform/PaginaWeb.h"
#include "support/ContestoDiProva.h"

namespace supporto {

// A login page read with a plain GET instead of the embedded browser: the text the stand-in
// sends is the text the page shows.
class PaginaHttp : public platform::PaginaWeb
{
public:
    platform::TestoPagina Apri(const QUrl& indirizzo, int secondiAttesa) override
    {
        ++aperture;
        platform::TestoPagina pagina;
        QNetworkAccessManager rete;
        QNetworkReply* risposta = rete.get(QNetworkRequest(indirizzo));
        QEventLoop attesa;
        QObject::connect(risposta, &QNetworkReply::finished, &attesa, &QEventLoop::quit);
        QTimer::singleShot(secondiAttesa * 1000, &attesa, &QEventLoop::quit);
        attesa.exec();
        pagina.caricata = risposta->isFinished() && risposta->error() == QNetworkReply::NoError;
        pagina.testo = pagina.caricata ? QString::fromLatin1(risposta->readAll()) : QString();
        return pagina;
    }
    int aperture = 0;
};

// The stand-in of the region's services on a free port with the demo data, and a program
// context whose settings file points at it.
struct ServiziDiProva
{
    strumenti::ServiziRegioneProva servizi{ORVALDA_CARTELLA_DEMO};
    std::unique_ptr<ContestoDiProva> c;
    PaginaHttp pagina;

    explicit ServiziDiProva(const QStringList& argomenti = {})
    {
        servizi.Avvia();
        c = std::make_unique<ContestoDiProva>(
            argomenti, QStringLiteral("[BaseDati]\nDatabase=\n[CONNESSIONE]\n") +
                           servizi.SezioneConnessione() + QStringLiteral("AttesaServizi=2\n") +
                           strumenti::VerbaleRevisoreProva::SezioneCertificazione(servizi.Origine()));
    }
    platform::Contesto& ctx() { return c->ctx(); }
};

} // namespace supporto
