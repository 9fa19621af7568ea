#include "home/CaricamentoMain.h"

#include "basedata/Caricatori.h"
#include "basedata/InstallaAggiorna.h"
#include "rules/AnnullaConferme.h"

namespace home {

bool CaricatxtMain(platform::Contesto& ctx, basedata::AvanzamentoCaricamento& avanzamento)
{
    basedata::CorsaCaricamento corsa{ctx, avanzamento};
    basedata::OpzioniRun opzioni;
    opzioni.reimpostaImpostazioni = false;
    opzioni.dopoCorrezioni = [](basedata::CorsaCaricamento& c) {
        rules::AnnullaConfermeNonStampate(c.ctx, c.NumPraticaCaricata, c.AnnGestCaricata);
    };
    // The same loaders as the start-up's, with the older layouts where the files differ.
    basedata::CaricatoriRun caricatori = basedata::CaricatoriBaseDati();
    caricatori.AggPersoneAnagrafica = &basedata::AggPersoneAnagraficaMain;
    return basedata::InstallaAggiorna(corsa, basedata::PassiCaricamentoMain(caricatori), opzioni);
}

bool CaricatxtMain(platform::Contesto& ctx)
{
    basedata::AvanzamentoCaricamento silenzioso;
    return CaricatxtMain(ctx, silenzioso);
}

} // namespace home
