#pragma once

#include <QString>

#include "platform/Contesto.h"
#include "platform/PaginaWeb.h"

namespace home {

// The home window's older download of one project's base data: the identity login on the page
// of CONNESSIONE/ZELMO, then the project service CONNESSIONE/SERVIZIO (the services' base put in
// front when it lacks it), every value of the body percent-encoded. A good answer is unpacked
// into the program folder's downloaded files (bare expected names only); "ERRORE" anywhere or an
// HTML page is a failure reported with the services' messages, and nothing is unpacked. Nothing
// is loaded. True when the files were written.
bool ScaricaDatiPratica(platform::Contesto& ctx, platform::PaginaWeb& pagina, const QString& numPratica);

} // namespace home
