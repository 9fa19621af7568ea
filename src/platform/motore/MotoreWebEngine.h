#pragma once

#include <QObject>
#include <QWebEngineView>

#include "platform/ui/MotoreBrowser.h"

namespace platform {

// A page on Qt WebEngine. The identity service's page identifies the user by the digital
// certificate installed for the browser: when the page asks for one, the user picks it as in any
// browser. Every navigation of the page and of its frames, each redirect included, is put to the
// rule given, and one it refuses is not made.
class PaginaWebEngine : public QWebEngineView, public PaginaMotore
{
    Q_OBJECT

public:
    PaginaWebEngine(QWidget* genitore, const IndirizzoAmmesso& ammesso);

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
    void ImpostaIndirizziAmmessi(IndirizzoAmmesso ammesso) override { m_ammesso = std::move(ammesso); }
    PaginaMotore* CreaPagina(QWidget* genitore) override;
    QString Versione() const override;

private:
    IndirizzoAmmesso m_ammesso;
};

} // namespace platform
