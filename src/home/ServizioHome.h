#pragma once

#include <optional>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/Contesto.h"

// The queries and writes of the home window, the working criteria, the declaration period and
// the pickers. Windows call these and hold no SQL.
namespace home {

// --- home window ---

// The title of the project's first activity (in ProgrAttivita order); a null text when the
// project has no activity or its title is NULL.
QString TitoloProgetto(platform::Database& db, const QString& numPratica);

// Which parts of the project's front page are filled. The row is created (with the selection's key
// only) when it is missing, and then nothing is filled.
struct StatoFrontespizio
{
    bool sedeAmministrativa = false;
    bool datiBancari = false;
    bool sedeLegale = false;
};
StatoFrontespizio VerificaFrontespizio(platform::Contesto& ctx);

// Adds the front-page row of the current selection when it is missing.
void CreaRigaFrontespizio(platform::Contesto& ctx);

// StatoAvanzamento of an activity; empty when the activity is missing or has no value.
std::optional<int> StatoAvanzamento(platform::Database& db, long idAttivita);

// True when exactly five services of the current activity are in the given progress state.
bool VerificaServiziInStato(platform::Contesto& ctx, int stato);

// The base-data files a download leaves in the program folder for the next start.
const QStringList& FileBaseDatiScaricati();
// The base-data files lying in the folder, by name in lower case, with the moment each was written.
using FotografiaBaseDati = QHash<QString, QDateTime>;
FotografiaBaseDati FotografaBaseDati(const QString& cartella);
// True when a base-data file appeared or was rewritten since the picture was taken: a file left
// there by an earlier failed load does not count.
bool BaseDatiScaricata(const QString& cartella, const FotografiaBaseDati& prima);

// The test toggle of the balance-release record of the current project.
void CommutaVerbale(platform::Contesto& ctx);

// --- working criteria ---

struct Direttiva
{
    int codice = 0;
    QString voce; // code, two blanks, description
};
QStringList AnniGestione(platform::Database& db);
QList<Direttiva> Direttive(platform::Database& db, const QString& annGest);
QStringList Pratiche(platform::Database& db, const QString& annGest, int codDiret);
// The declaration periods of a call, in the table's order.
QStringList PeriodiBando(platform::Database& db, int codDiret, const QString& annGest);

struct DatiDetermina
{
    QString numDetermina;
    QString dataDetermina;
    QString numProtAtto;
    QString dataProtAtto;
    QString codiceCUP;
    QString idOperazione;
};
std::optional<DatiDetermina> LeggiDatiDetermina(platform::Database& db, const QString& annGest, int codDiret,
                                                const QString& numPratica);
// The print description of a declaration period; empty when there is none.
QString DescrizioneStampaPeriodo(platform::Database& db, int codDiret, const QString& annGest,
                                 const QString& periodo);
// True when every activity of the project has its final report transmitted.
bool R1DefinitivoStampato(platform::Database& db, const QString& numPratica);

// Writes the working criteria into the one row of Impostazioni (created when missing), carrying
// the declaration period of the current selection through unchanged, and reloads the selection.
void SalvaImpostazioni(platform::Contesto& ctx, const QString& annGest, int codDiret,
                       const QString& numPratica);

// --- declaration period ---

// Adds the "Libera" periods the three calls with a single declaration need, when missing.
void AggiungiPeriodiLiberi(platform::Contesto& ctx);
// One line per printed declaration of the project, with whether it was transmitted.
QStringList RiepilogoDichiarazioni(platform::Database& db, const QString& numPratica);

// --- pickers ---

using Righe = QList<QStringList>;

// Code, name, province, postcode of every commune, by name.
Righe Comuni(platform::Database& db);
// Code and name of every foreign state, by name.
Righe StatiEsteri(platform::Database& db);
// Group, number, name and end of validity of the operator and of the current project's partners.
Righe PartnerProgetto(platform::Contesto& ctx);
// Group, number, name and activity of one activity's partners.
Righe PartnerAttivita(platform::Database& db, const QString& idAttivita);
// The thirteen columns of the operator's seats (empty texts for NULL).
Righe SediOperatore(platform::Contesto& ctx);
// The nineteen columns of the current project's activities.
Righe AttivitaProgetto(platform::Contesto& ctx);
// How many cost items take shares, and how many shares a document has on an activity.
int NumeroVociQuoteParte(platform::Database& db);
int NumeroQuoteAttivita(platform::Contesto& ctx, const QString& progrGiustificativo, long idAttivita);
// The amount of a document not yet assigned; 0 when it is missing.
double ImportoRimanente(platform::Contesto& ctx, const QString& progrGiustificativo);

} // namespace home
