/*
 * Gives each opener of the summary its own starting values, which Applica then copies into the
 * context before the window is shown.
 */
#include "shares/AperturaRiepilogo.h"

#include "frame/SelezioneCorrente.h"
#include "shares/ServizioRiepilogo.h"

namespace shares {

// The area is left empty, so Applica keeps the one in ctx. The database must be open, because its
// pointer is dereferenced.
AperturaRiepilogo AperturaRiepilogo::DaMenuGiustificativi(platform::Contesto& ctx)
{
    return {std::nullopt, frame::PrimaAttivitaPratica(*ctx.DatabaseAperto, ctx.NumPratica)};
}

AperturaRiepilogo AperturaRiepilogo::DaRendicon(const platform::Contesto& ctx)
{
    return {AreaGiustificativi, ctx.IdAttivita};
}

AperturaRiepilogo AperturaRiepilogo::DaRendiconR(long idAttivitaMostrata)
{
    return {std::nullopt, idAttivitaMostrata};
}

AperturaRiepilogo AperturaRiepilogo::DaDichiarazioneCosti()
{
    return {AreaDichiarazioneSpesa, std::nullopt};
}

AperturaRiepilogo AperturaRiepilogo::DaMenuDichiarazione(platform::Contesto& ctx)
{
    return {AreaDichiarazioneSpesa, frame::PrimaAttivitaPratica(*ctx.DatabaseAperto, ctx.NumPratica)};
}

AperturaRiepilogo AperturaRiepilogo::DaRendiconti()
{
    // 0 is a real value that Applica writes over the previous project, unlike the nullopt of
    // DaSezione1, which keeps it.
    return {AreaRendiconto, 0};
}

AperturaRiepilogo AperturaRiepilogo::DaSezione1()
{
    return {AreaRendiconto, std::nullopt};
}

void AperturaRiepilogo::Applica(platform::Contesto& ctx) const
{
    if (areaLavoro) {
        ctx.AreaLavoro = *areaLavoro;
    }
    if (idAttivitaRiepilogo) {
        ctx.IdAttivitaRiepilogo = *idAttivitaRiepilogo;
    }
}

} // namespace shares
