#pragma once

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include "platform/PaginaWeb.h"

namespace strumenti {

// A login page read with a plain GET instead of the embedded browser: the text the stand-in
// sends is the text the page shows. Used where no browser engine should start (the tests, the
// demo's closure).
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

} // namespace strumenti
