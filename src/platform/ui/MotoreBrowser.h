#pragma once

#include <functional>

#include <QString>
#include <QUrl>
#include <QtPlugin>

#include "platform/PaginaWeb.h"

class QWidget;

namespace platform {

// A page of the browser engine: a widget that shows a web page.
class PaginaMotore
{
public:
    virtual ~PaginaMotore() = default;
    // The widget that shows the page, owned by the parent it was made with.
    virtual QWidget* Widget() = 0;
    // Starts loading the address without waiting.
    virtual void Carica(const QUrl& indirizzo) = 0;
    // Loads the address, waits until the page has loaded (at most the given seconds) and reads
    // the text it shows.
    virtual TestoPagina Apri(const QUrl& indirizzo, int secondiAttesa) = 0;
};

// Whether the pages may send a request to an address.
using IndirizzoAmmesso = std::function<bool(const QUrl& indirizzo)>;

// The browser engine, kept in a plugin beside the executable and loaded the first time a window
// needs a page: linked into the program, Qt WebEngine would load at every start.
class MotoreBrowser
{
public:
    virtual ~MotoreBrowser() = default;
    // The rule every request of the pages is put to: a page's own address and those of its frames,
    // each of their redirects, a link, a form's post, a picture, a script, a web socket. A request it
    // refuses is not sent (a picture's or a script's redirect is not handed to the page), and a page
    // refused its own address does not load. Without a rule the pages send nothing.
    virtual void ImpostaIndirizziAmmessi(IndirizzoAmmesso ammesso) = 0;
    virtual PaginaMotore* CreaPagina(QWidget* genitore) = 0;
    // The engine's version, as the support request reports it.
    virtual QString Versione() const = 0;
};

} // namespace platform

#define ORVALDA_MOTORE_BROWSER_IID "it.orvalda.MotoreBrowser/1.1"
Q_DECLARE_INTERFACE(platform::MotoreBrowser, ORVALDA_MOTORE_BROWSER_IID)
