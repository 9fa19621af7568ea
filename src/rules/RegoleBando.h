#pragma once

#include <QString>

#include "platform/Contesto.h"
#include "platform/Errore.h"

// The rules that depend on the call of the current project and the call window of the current
// activity. The call-specific answers are data: each table below lists every call it applies to.
// A failing query reaches the caller.
namespace rules {

// The call window and the internal/external code of the current activity, as downloaded and then
// corrected by the call's own rule, into ctx.Sportello and ctx.InternoEsterno. An activity without
// its row is an error; one without a call window throws SportelloMancante.
void CaricaSportello(platform::Contesto& ctx);

// The current activity's downloaded data give it no call window: its description is the whole
// message for the user, naming the activity and what to do.
class SportelloMancante : public platform::Errore
{
public:
    using platform::Errore::Errore;
};

// The correction of one call, given the downloaded values; exposed so that the table can be read
// and tested on its own.
struct ValoriSportello
{
    int sportello = 0;
    QString internoEsterno;
};
ValoriSportello CorreggiSportello(int codDiret, int annGest, const QString& codAzione,
                                  ValoriSportello scaricati);

// True when this version handles the call; the key has a two-digit call number ("03-2021").
bool VerificaBandoGestito(const QString& bando);

// The current call's key with the call number in plain digits ("3-2021").
QString CodiceBando(const platform::Contesto& ctx);
// Whether the current call admits personnel costs, or co-financing, on shares; the cost item is
// not looked at.
bool AmmetteCostiPersonale(const platform::Contesto& ctx, int codMacroVoce = 0, int codVoceCosto = 0);
bool AmmetteCofinanziamento(const platform::Contesto& ctx, int codMacroVoce = 0, int codVoceCosto = 0);

// Whether the cost item may be delegated in the current call window (ctx.Sportello).
bool VerificaVoceDelegabile(platform::Contesto& ctx, int codMacroVoce, int codVoceCosto);
// True when the activity has exactly one approved-budget row.
bool VerificaSpeseApprovate(platform::Contesto& ctx, long idAttivita);
// Whether a share of that activity, document and cost item carries the flag.
bool EsisteQuotaDelegata(platform::Contesto& ctx, long idAttivita, const QString& progrGiustificativo,
                         int codMacroVoce, int codVoceCosto);
bool EsisteQuotaCostoPersonale(platform::Contesto& ctx, long idAttivita, const QString& progrGiustificativo,
                               int codMacroVoce, int codVoceCosto);
bool EsisteQuotaCofinanziamento(platform::Contesto& ctx, long idAttivita, const QString& progrGiustificativo,
                                int codMacroVoce, int codVoceCosto);

} // namespace rules
