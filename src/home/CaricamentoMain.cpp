#include "home/CaricamentoMain.h"

#include <QFileInfo>

#include "basedata/Caricatori.h"
#include "basedata/InstallaAggiorna.h"
#include "basedata/RigheBaseDati.h"
#include "basedata/AnnullaConferme.h"

namespace home {

namespace {

// The older load reads an empty file of some of its data as a failure, in words of its own (the
// file's whole path); the start-up's loader reads every line that is there.
basedata::Caricatore VuotoRifiutato(basedata::Caricatore caricatore, QString inizio, QString fine)
{
    return [caricatore = std::move(caricatore), inizio = std::move(inizio), fine = std::move(fine)](
               basedata::CorsaCaricamento& corsa, const QString& percorso, const QString& tabella) {
        // A missing file goes to the loader, which names it.
        if (QFileInfo(percorso).isFile() && basedata::FileVuoto(percorso)) {
            corsa.ErroreCaricamento = inizio + percorso + fine;
            return false;
        }
        return caricatore(corsa, percorso, tabella);
    };
}

} // namespace

basedata::CaricatoriRun CaricatoriMain()
{
    // The same loaders as the start-up's, with the older layouts where the files differ.
    basedata::CaricatoriRun caricatori = basedata::CaricatoriBaseDati();
    caricatori.AggPersoneAnagrafica = &basedata::AggPersoneAnagraficaMain;
    const QString corsiVuoto = QStringLiteral(" con i dati dei CORSI è vuoto.Impossibile continuare.");
    caricatori.AggProgetti =
        VuotoRifiutato(caricatori.AggProgetti, QStringLiteral("AggCorsi - ATTENZIONE: il file "), corsiVuoto);
    caricatori.AggSpeseIter =
        VuotoRifiutato(caricatori.AggSpeseIter, QStringLiteral("AggSpese - ATTENZIONE: il file "),
                       QStringLiteral(" con i dati delle SPESE APPROVATE è vuoto.Impossibile continuare."));
    caricatori.AggDateProgetti = VuotoRifiutato(
        caricatori.AggDateProgetti, QStringLiteral("AggCorsi - ATTENZIONE: il file "), corsiVuoto);
    return caricatori;
}

bool CaricatxtMain(platform::Contesto& ctx, basedata::AvanzamentoCaricamento& avanzamento)
{
    basedata::CorsaCaricamento corsa{ctx, avanzamento};
    basedata::OpzioniRun opzioni;
    opzioni.reimpostaImpostazioni = false;
    opzioni.dopoCorrezioni = [](basedata::CorsaCaricamento& c) {
        basedata::AnnullaConfermeNonStampate(c.ctx, c.NumPraticaCaricata, c.AnnGestCaricata);
    };
    return basedata::InstallaAggiorna(corsa, basedata::PassiCaricamentoMain(CaricatoriMain()), opzioni);
}

bool CaricatxtMain(platform::Contesto& ctx)
{
    basedata::AvanzamentoCaricamento silenzioso;
    return CaricatxtMain(ctx, silenzioso);
}

} // namespace home
