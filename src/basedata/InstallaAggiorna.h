#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "basedata/Caricamento.h"

namespace basedata {

// An operation of the load run that reads no file; it throws platform::Errore to fail.
using OperazioneCaricamento = std::function<void(CorsaCaricamento& corsa)>;

// One step of the load run.
struct PassoCaricamento
{
    QString operazione;              // the loader's name, for the reason of a failure
    QString file;                    // as spelled when loaded, matched without regard to case; empty: no file
    QString tabella;                 // the table handed to the loader
    QString archivio;                // the name, without extension, in the archive folders
    bool contato = false;            // its lines are in the progress range
    bool accantonato = false;        // moved to "BAD" after a failed run
    bool soloArchivio = false;       // archived with the others but not loaded
    Caricatore caricatore;           // steps with a file; empty: a loader not built
    OperazioneCaricamento senzaFile; // steps without a file
};

// The loaders and operations the run calls, supplied by whoever links them.
struct CaricatoriRun
{
    Caricatore AggOperatore, AggOperatoreCIF, AggComponenti, AggProgetti, AggProgettiExt, AggSpese,
        AggSpeseIter, AggPartnerOper, AggPartnerOperCIF, AggPartnerCompo, AggCorsiPartner,
        AggPersoneAnagrafica, AggPersoneIscrizioni, AggCorsiSintCitt, AggCorsiSintEta, AggCorsiSintOccup,
        AggCorsiSintSogg, AggCorsiSintTitStudio, AggServiziDestinatario, AggServiziDiGruppo, AggPraticaRata,
        AggVerbaliMonitoraggio, AggServiziProgetto, AggCodiceCUPeIDoperazione, AggInternoEsterno,
        AggNumSportello, AggTipoAttivita, AggDateProgetti, AggSportelliDataDetermina;
    // Resets the confirmations of the loaded project (corsa.NumPraticaCaricata, AnnGestCaricata).
    OperazioneCaricamento AnnullaConfermeNonStampate;
};

// The run's steps in their fixed order, with the given loaders.
std::vector<PassoCaricamento> PassiCaricamento(const CaricatoriRun& caricatori);

// The steps of the home window's older load: its 26 files in their order (no flat-rate files, no
// completion of the approved costs), and "QV_InternoEsterno.txt" archived without being loaded.
std::vector<PassoCaricamento> PassiCaricamentoMain(const CaricatoriRun& caricatori);

// What a run does besides its steps.
struct OpzioniRun
{
    // The settings row is rewritten for the loaded project inside the transaction.
    bool reimpostaImpostazioni = true;
    // Runs inside the transaction after the start-up corrections (may be empty).
    OperazioneCaricamento dopoCorrezioni{};
};

// The run with the real loaders (ElencoCaricatori.cpp).
CaricatoriRun CaricatoriBaseDati();

// The folder with a final separator.
QString CartellaConSeparatore(const QString& cartella);
// The path of the file of that name in the folder, matched without regard to letter case (the
// first in name order when several match); the folder joined with the name when none does.
QString TrovaFile(const QString& cartella, const QString& nome);
// The database's backup copy: its extension replaced by ".old", case-insensitively; never the
// database's own path.
QString PercorsoCopia(const QString& percorsoDatabase);

// Sets the progress bar to value 0, minimum 0 and maximum the total lines of the named files
// of the folder (a missing file counts 0).
void ContaRecordTotali(AvanzamentoCaricamento& avanzamento, const QString& cartella, const QStringList& nomi);

// The mark of a committed load whose files are not all archived yet: the database's extension
// replaced by ".caricato".
QString PercorsoSegnoCaricamento(const QString& percorsoDatabase);

// The end of a load killed after its commit: when the mark is there, the files still in the
// data folder go to "CAR", the copy ".old" is removed and the mark too. True when there was one.
bool CompletaCaricamentoInterrotto(platform::Contesto& ctx, const std::vector<PassoCaricamento>& passi);

// The guarded load run. Expects ctx.DatabaseAperto open; leaves it closed in every case.
// The database file is copied first (the run refuses to start when the copy fails), every step
// runs in one transaction together with the reset of the settings row (ReimpostaImpostazioni),
// and the loaded files go to "CAR". On a failure the user sees one message, the transaction is
// rolled back, the failed file is copied to "BAD/TORVEXIN.bad", the copy is renamed over the
// database file (never a moment without one) and the files to set aside go to "BAD"; a file
// that cannot be moved is reported and nothing ends the program. True when loaded.
bool InstallaAggiorna(CorsaCaricamento& corsa, const std::vector<PassoCaricamento>& passi,
                      const OpzioniRun& opzioni = {});

// Tells which files could not be moved into the archive folder (one line each); nothing when all were.
void SegnalaNonSpostati(platform::Contesto& ctx, const QStringList& nonSpostati, const QString& cartella,
                        const QString& titolo);

} // namespace basedata
