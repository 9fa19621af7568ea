/*
 * Runs the identity login for a window through the page it was given, or through a hidden browser
 * created at the first request and kept for later ones.
 */
#include "auditor/ui/AccessoZelmoVerbale.h"

#include <QWidget>

#include "platform/ui/Browser.h"
#include "server/Identita.h"
#include "server/ui/frmMailAggZelmo2.h"

namespace auditor {

AccessoZelmoVerbale::AccessoZelmoVerbale(platform::Contesto& ctx, QWidget* finestra, platform::PaginaWeb* pagina)
    : m_ctx(ctx), m_finestra(finestra), m_pagina(pagina)
{
}

QString AccessoZelmoVerbale::RichiestaIdZelmo()
{
    if (m_pagina == nullptr) {
        // The login page is read, not shown; a certificate choice still comes up as a dialog.
        auto* WebBrowser1 = new platform::Browser(m_finestra);
        WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
        WebBrowser1->hide();
        m_pagina = WebBrowser1;
    }
    // The dialog is built only if Zelmo2 calls the function passed here, and exec() holds the
    // login until the user closes it.
    return server::Zelmo2(m_ctx, *m_pagina, server::FormaZelmo::Completa, server::PrefissoZelmoListaPratiche,
                          [this] {
                              server::frmMailAggZelmo2 alternativa(m_ctx, m_finestra);
                              alternativa.exec();
                          });
}

} // namespace auditor
