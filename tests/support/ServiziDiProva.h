#pragma once

#include <memory>

#include "PaginaHttpProva.h"
#include "ServiziRegioneProva.h"
#include "support/AttesaServizi.h"
#include "support/ContestoDiProva.h"

namespace supporto {

using strumenti::PaginaHttp;

// The stand-in of the region's services on a free port with the demo data, and a program
// context whose settings file points at it, with the long wait.
struct ServiziDiProva
{
    strumenti::ServiziRegioneProva servizi{ORVALDA_CARTELLA_DEMO};
    std::unique_ptr<ContestoDiProva> c;
    PaginaHttp pagina;

    explicit ServiziDiProva(const QStringList& argomenti = {})
    {
        servizi.Avvia();
        c = std::make_unique<ContestoDiProva>(
            argomenti, QStringLiteral("[BaseDati]\nDatabase=\n[CONNESSIONE]\n") +
                           servizi.SezioneConnessione() + RigaAttesaServizi(AttesaLunga) +
                           strumenti::VerbaleRevisoreProva::SezioneCertificazione(servizi.Origine()));
    }
    platform::Contesto& ctx() { return c->ctx(); }
};

} // namespace supporto
