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

} // namespace platform
