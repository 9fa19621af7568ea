#pragma once

#include <QString>

#include "platform/Contesto.h"
#include "platform/PaginaWeb.h"

class QWidget;

namespace auditor {

// The identity login of the record and request windows (their copy of Zelmo2): the login page
// read by the page given, or by a hidden browser of the window made the first time it is needed;
// the alternative login dialog when the page cannot be shown. The id is never shown or logged.
class AccessoZelmoVerbale
{
public:
    AccessoZelmoVerbale(platform::Contesto& ctx, QWidget* finestra, platform::PaginaWeb* pagina = nullptr);

    // A new login: the identity id, or "" when none was obtained.
    QString RichiestaIdZelmo();

private:
    platform::Contesto& m_ctx;
    QWidget* m_finestra;
    platform::PaginaWeb* m_pagina;
};

} // namespace auditor
