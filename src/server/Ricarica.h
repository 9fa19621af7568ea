#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "basedata/Caricamento.h"
#include "platform/Contesto.h"
#include "platform/RichiestaServizio.h"
#include "platform/Trasferimento.h"

namespace server {

// The reload of the current project from the region's services: the fourteen files of the
// bundle, each read by a layout of its own (not the start-up load's) into its table.

// What a reload loader shows on the hub's wait panel: the caption of the file being loaded and
// the progress bar.
using AvanzamentoRicarica = basedata::AvanzamentoCaricamento;

// One reload run: the program's context, the wait panel and the text of the last failure.
struct CorsaRicarica
{
    platform::Contesto& ctx;
    AvanzamentoRicarica& avanzamento;
    QString ErroreAggiornamento{};
};

// The text the activities' loader leaves when the project's report is already transmitted.
inline const QString TestoPraticaTrasmessa = QStringLiteral("La pratica è già stata trasmessa.");

// The loaders, in the order of the chain. Each reads its file from the program folder and
// returns false with the reason in ErroreAggiornamento; they write inside the run's transaction.
bool AggiornaOper(CorsaRicarica& corsa);
bool AggiornaCompo(CorsaRicarica& corsa);
bool AggiornaCorsi(CorsaRicarica& corsa);
bool AggiornaSpese(CorsaRicarica& corsa);
bool AggiornaPartner(CorsaRicarica& corsa);
bool AggiornaPartCompo(CorsaRicarica& corsa);
bool AggiornaCorsiPart(CorsaRicarica& corsa);
bool AggiornaPersAnag(CorsaRicarica& corsa);
bool AggiornaPersIscr(CorsaRicarica& corsa);
bool AggiornaSintCitt(CorsaRicarica& corsa);
bool AggiornaSintEta(CorsaRicarica& corsa);
bool AggiornaSintOccup(CorsaRicarica& corsa);
bool AggiornaSintSogg(CorsaRicarica& corsa);
bool AggiornaSintStudio(CorsaRicarica& corsa);

// The loaders of the older reload files of the program folder, which no reload runs: the dates
// and end mark of interventions from their courses ("RenCorsi.tx1"), the pupils ("RenAnag.tx1"),
// and the enrolments of "RenIscri.tx1": those of courses still running removed, then loaded.
// In these files "Null" is ordinary text. Each writes in one transaction of its own (or joins
// the caller's): a failure leaves its tables as they were.
bool AggiornaDateInt(CorsaRicarica& corsa);
bool CaricaAnag(CorsaRicarica& corsa);
bool CancellaIscri(CorsaRicarica& corsa);
bool CaricaIscri(CorsaRicarica& corsa);

struct PassoRicarica
{
    QString file;
    std::function<bool(CorsaRicarica&)> caricatore;
};
// The fourteen files and their loaders, in the order of the chain.
const std::vector<PassoRicarica>& PassiRicarica();
QStringList FileRicarica();

// Loads the reload's files of the program folder into the database (ctx.DatabaseAperto open).
// The database file is copied to "TORVEXIN.ren" of the data folder first, and all the loaders run
// in one transaction: a failure (or a killed process) leaves the database as it was. On success
// the files go to "CARICATI" (".CAR"), with the mark "TORVEXIN.ricaricato" of the data folder
// between the commit and their archiving (CompletaRicaricaInterrotta), the unprinted confirmations
// of the project are dropped and true is returned; on a failure the user is told, the failed
// database is kept as "BAD/TORVEXIN.bad" of the data folder, the copy is put back and the files go
// to "BAD" (".BAD").
// A bundle lacking any file is reported by name, the files that came go to "BAD" and nothing is
// loaded. The database is open again in every case before any message.
bool CaricaTxtRendiconto(CorsaRicarica& corsa);

// What a killed reload left, at start (ctx.DatabaseAperto open, under the database's lock): the
// downloaded bundle "tmpFiles.tx1" is removed; a reload killed after its commit (its mark
// "TORVEXIN.ricaricato" in the data folder, or, killed before the mark was written, a database
// that is no longer its copy "TORVEXIN.ren") has its files archived in "CARICATI" and the mark
// removed; one killed before its commit, or while its bundle was being unpacked (the mark
// "TORVEXIN.scarico" of the data folder without a copy), has its fourteen files removed; the copy
// goes only when the database passes the integrity check. True when a reload was left.
bool CompletaRicaricaInterrotta(platform::Contesto& ctx);

// The reload's request: posted to the bridge (CONNESSIONE/PONTE), whose body names the target
// (CONNESSIONE/SERVIZIO) followed by "?" and the form. In debug mode both keys are read from
// CONNESSIONEtest when it has them.
platform::RichiestaServizio RichiestaRicarica(platform::Contesto& ctx, const QString& idZelmo);

// What the download needs of the hub window.
struct FinestreRicarica
{
    std::function<void()> ApriIdentificazione;       // the identification dialog (FrmPwd), modal
    std::function<QString()> Accesso;                // the short identity login: the id or ""
    std::function<void(bool visibile)> MostraAttesa; // the wait panel
    platform::OsservatoreTrasferimento osservatore{};
};

// The reload from the hub's update button: confirmation, identification, identity login, the
// bundle downloaded into "tmpFiles.tx1" of the program folder and unpacked, then
// CaricaTxtRendiconto; the bundle is deleted whatever the outcome, and a bundle not wholly unpacked
// leaves none of the fourteen files. From the unpacking until the load has taken the files, the
// mark "TORVEXIN.scarico" in the data folder tells the next start that they are the reload's
// (CompletaRicaricaInterrotta). True when loaded.
bool ScaricoDati(CorsaRicarica& corsa, const FinestreRicarica& finestre);

} // namespace server
