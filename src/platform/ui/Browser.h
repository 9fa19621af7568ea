#pragma once

#include <QWebEngineView>

#include "platform/PaginaWeb.h"

namespace platform {

// The embedded browser on Qt WebEngine. The identity service's page identifies the user by the
// digital certificate installed for the browser: when the page asks for one, the user picks it
// as in any browser. Server certificates are always verified; plain http is opened only towards
// this computer.
class Browser : public QWebEngineView, public PaginaWeb
{
    Q_OBJECT

public:
    explicit Browser(QWidget* parent = nullptr);

    TestoPagina Apri(const QUrl& indirizzo, int secondiAttesa) override;
};

// Sets up the embedded browser before the application object exists: run as root, its sandbox
// refuses to start, and it shares its drawing contexts with the windows.
void PreparaBrowser();

} // namespace platform
