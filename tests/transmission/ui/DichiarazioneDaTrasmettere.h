#pragma once

#include "../DichiarazioneSpese.h"
#include "../RendicontoDiProva.h"
#include "../ServiziTrasmissione.h"

namespace prova {

// The declaration of period 1 of 2024 against the stand-in, with the operator's e-mail address
// kept and no transmission registered yet.
class DichiarazioneDaTrasmettere : public ConServizi, public DichiarazioneDiProva
{
public:
    DichiarazioneDaTrasmettere() : DichiarazioneDiProva({}, Ini())
    {
        c->VersioneProgramma = QStringLiteral("Ver. 1.3.8");
        c->EtichettaPeriodo = QStringLiteral("Semestre Solare :");
        c->registro.Scrivi("TORVEXIN", "E-Mail", "ente@prova.example");
        Esegui("DELETE FROM Dichiarazioni_Trasmesse");
    }
    QStringList Registrate()
    {
        return Righe(db(), "SELECT NumTrasm, TipoTrasm, Descrizione, DataTrasm FROM Dichiarazioni_Trasmesse "
                           "ORDER BY NumTrasm");
    }
};

} // namespace prova
