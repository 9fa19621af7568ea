#pragma once

#include <QString>

#include "ServiziRegioneProva.h"
#include "support/AttesaServizi.h"

namespace prova {

// The stand-in of the region's services on a free port, and the settings-file text that points a
// program at it, with the long wait. A fixture inherits it before its project, so that the project's settings file can
// name the stand-in.
struct ConServizi
{
    strumenti::ServiziRegioneProva servizi{ORVALDA_CARTELLA_DEMO};

    ConServizi() { servizi.Avvia(); }
    QString Ini() const
    {
        return QStringLiteral("[BaseDati]\nDatabase=\n[CONNESSIONE]\n") + servizi.SezioneConnessione() +
               supporto::RigaAttesaServizi(supporto::AttesaLunga);
    }
    strumenti::TrasmissioniProva& trasmissioni() { return servizi.Trasmissioni; }
};

} // namespace prova
