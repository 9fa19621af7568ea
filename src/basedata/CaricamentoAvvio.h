#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "basedata/Caricamento.h"
#include "basedata/InstallaAggiorna.h"
#include "platform/Contesto.h"

namespace basedata {

// The windows the start-up's load decision opens; src/app fills them.
struct FinestreCaricamento
{
    std::function<void()> ApriModalitaAvvio;                 // the start-mode window, modal
    std::function<void()> ApriScaricoProgetti;               // the project download window, modal
    std::function<void(const QString& titolo)> MostraAttesa; // the start-up form as a wait window
    AvanzamentoCaricamento* Avanzamento = nullptr;           // its labels and bar; silent when null
    std::vector<PassoCaricamento> Passi;                     // the load run's steps (PassiCaricamento)
    // The operator's flat-rate choice as the project rules read it; ForfaitCIF is kept when empty.
    std::function<QString()> LeggiForfaitCIFOperatore;
};

// The start-up's base-data decision. On a database with an operator and no export mark it loads
// the downloaded files when the nine core files are in the data folder (a failed load is put back
// and the start goes on). Otherwise it asks how this start goes on (start-mode window) and, for a
// first installation, has a project downloaded and loaded, then the reference tables. Returns
// with the operator's data in place, or with ModalitaAvvio "Avvio_Importa" or "Forzatura";
// otherwise it ends the program (platform::FineProgramma).
void CaricaBaseDati(platform::Contesto& ctx, const FinestreCaricamento& finestre);

// Rewrites the single row of Impostazioni for a load, inside the load's transaction: the first
// operator, period 1 and, when the loaded project is in Corsi, its call, year and number with the
// calendar year "2018". Without an operator the row stays as it was.
void ReimpostaImpostazioni(platform::Contesto& ctx, const QString& numPraticaCaricata,
                           AvanzamentoCaricamento& avanzamento);

} // namespace basedata
