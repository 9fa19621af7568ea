#pragma once

#include <QString>

#include "finalreport/RegoleSezione1.h"
#include "platform/Contesto.h"

// The section-1 sums and checks of the current activity on the open database: the final-statement
// checks per call, the recognisable-amount boxes and the readers of recognised and approved sums.
// Every sum is made in cents and an empty sum reads 0; a failing query reaches the caller.
namespace finalreport {

// The groups of macro cost items of the recognised amounts.
enum class GruppoMacroVoci
{
    Pubblico,
    Privato,
    Realizzazione,
    Preparazione,
    DiffusioneRisultati,
    Direzione,
    CostiIndiretti,
    TotaleRiconosciutoMMVV
};

// The window's group reader (leggiImportoRiconosciutoMV), apart from rules::LeggiImportoRiconosciutoMV
// of one item: the auditor's amounts of the group's macro cost items.
double LeggiImportoRiconosciutoGruppoMV(platform::Contesto& ctx, GruppoMacroVoci gruppo);
// The recognised amounts of the personnel-cost shares (leggiImportoRiconosciutoQQPP "CostoPersonale").
double LeggiImportoRiconosciutoCostoPersonale(platform::Contesto& ctx);
// The approved amount of the private item (17) or of every public item (any other code); both are
// sums over all their lines.
double LeggiCorsiSpeseApprovate(platform::Contesto& ctx, int codice);
// True when the auditor's amounts per macro cost item, rounded to two decimals, exceed the shares'
// recognised amounts rounded the same way.
bool LeggiTotaliValidati(platform::Contesto& ctx);
// The shares whose recognised amount, or count of stamped documents, is NULL.
int ContaQuoteParteSenzaRiconosciuto(platform::Contesto& ctx);
int ContaQuoteParteSenzaVidimati(platform::Contesto& ctx);
// Whether the current activity has an approved line of macro cost item 62.
bool EsisteMacrovoce62a18(platform::Contesto& ctx);
// The recognised amount of the shares of cost item 21/47.
double CalcolaImportoRiconosciutoVoceSpesa2147(platform::Contesto& ctx);

// ControlloParametriConsuntivo on the current activity: loads its call window, sums P and I, shows
// the warnings or the refusal and answers whether the final statement may be saved. An activity
// without a call window is refused with the loader's message.
bool ControlloParametriConsuntivo(platform::Contesto& ctx);

// The call key of the current selection and activity (Sportello and InternoEsterno as loaded).
ChiaveBandoSezione1 ChiaveBandoCorrente(const platform::Contesto& ctx);
// AggiornaCaselleImportoRcionoscibile on the current activity's sums.
CaselleRiconoscibile AggiornaCaselleImportoRcionoscibile(platform::Contesto& ctx, const QString& testoTI,
                                                         const QString& precedente);

} // namespace finalreport
