/*
 * Fills the table of loaders that the load run calls, binding each slot to the function of the
 * same name in basedata. The step lists built by PassiCaricamento and PassiCaricamentoMain take
 * their loaders from this table, so the run itself depends on the slots and not on the functions
 * behind them. A slot left unassigned stays an empty function, which EseguiPasso reports as a
 * failed step.
 */
#include "basedata/InstallaAggiorna.h"

#include "basedata/Caricatori.h"
#include "basedata/AnnullaConferme.h"

namespace basedata {

CaricatoriRun CaricatoriBaseDati()
{
    CaricatoriRun c;
    c.AggOperatore = &basedata::AggOperatore;
    c.AggOperatoreCIF = &basedata::AggOperatoreCIF;
    c.AggComponenti = &basedata::AggComponenti;
    c.AggProgetti = &basedata::AggProgetti;
    c.AggProgettiExt = &basedata::AggProgettiExt;
    c.AggSpese = &basedata::AggSpese;
    c.AggSpeseIter = &basedata::AggSpeseIter;
    c.AggPartnerOper = &basedata::AggPartnerOper;
    c.AggPartnerOperCIF = &basedata::AggPartnerOperCIF;
    c.AggPartnerCompo = &basedata::AggPartnerCompo;
    c.AggCorsiPartner = &basedata::AggCorsiPartner;
    c.AggPersoneAnagrafica = &basedata::AggPersoneAnagrafica;
    c.AggPersoneIscrizioni = &basedata::AggPersoneIscrizioni;
    c.AggCorsiSintCitt = &basedata::AggCorsiSintCitt;
    c.AggCorsiSintEta = &basedata::AggCorsiSintEta;
    c.AggCorsiSintOccup = &basedata::AggCorsiSintOccup;
    c.AggCorsiSintSogg = &basedata::AggCorsiSintSogg;
    c.AggCorsiSintTitStudio = &basedata::AggCorsiSintTitStudio;
    c.AggServiziDestinatario = &basedata::AggServiziDestinatario;
    c.AggServiziDiGruppo = &basedata::AggServiziDiGruppo;
    c.AggPraticaRata = &basedata::AggPraticaRata;
    c.AggVerbaliMonitoraggio = &basedata::AggVerbaliMonitoraggio;
    c.AggServiziProgetto = &basedata::AggServiziProgetto;
    c.AggCodiceCUPeIDoperazione = &basedata::AggCodiceCUPeIDoperazione;
    c.AggInternoEsterno = &basedata::AggInternoEsterno;
    c.AggNumSportello = &basedata::AggNumSportello;
    c.AggTipoAttivita = &basedata::AggTipoAttivita;
    c.AggDateProgetti = &basedata::AggDateProgetti;
    c.AggSportelliDataDetermina = &basedata::AggSportelliDataDetermina;
    // This operation takes its arguments from the run, so it needs a wrapper. Project number and
    // year are read when the step is executed, not when the table is built, so the values are
    // those the run holds at that moment.
    c.AnnullaConfermeNonStampate = [](CorsaCaricamento& corsa) {
        basedata::AnnullaConfermeNonStampate(corsa.ctx, corsa.NumPraticaCaricata, corsa.AnnGestCaricata);
    };
    return c;
}

} // namespace basedata
