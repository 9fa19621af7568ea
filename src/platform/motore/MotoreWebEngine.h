#pragma once

#include <QObject>
#include <QWebEngineView>

#include "platform/ui/MotoreBrowser.h"

namespace platform {

// A page on Qt WebEngine. The identity service's page identifies the user by the digital
// certificate installed for the browser: when the page asks for one, the user picks it as in any
// browser.
class PaginaWebEngine : public QWebEngineView, public PaginaMotore
{
    Q_OBJECT

public:
    explicit PaginaWebEngine(QWidget* genitore);

    QWidget* Widget() override { return this; }
    void Carica(const QUrl& indirizzo) override { load(indirizzo); }
    TestoPagina Apri(const QUrl& indirizzo, int secondiAttesa) override;
};

// The plugin's entry: the engine on Qt WebEngine.
class MotoreWebEngine : public QObject, public MotoreBrowser
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ORVALDA_MOTORE_BROWSER_IID)
    Q_INTERFACES(platform::MotoreBrowser)

public:
    PaginaMotore* CreaPagina(QWidget* genitore) override { return new PaginaWebEngine(genitore); }
    QString Versione() const override;
};

} // namespace platform
