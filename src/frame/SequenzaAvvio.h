#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "platform/ChiaveAnticipata.h"
#include "platform/Contesto.h"

namespace frame {

// What the start-up road needs from the windows and from the subsystems built after the frame.
// src/app fills it; an empty entry is a step with nothing to do.
struct ServiziAvvio
{
    std::function<void()> Attendi;             // lets the windows repaint between steps
    std::function<void()> MostraSplash;        // shows the splash screen, sets ctx.NascondiSplash
    std::function<void()> ApriImpostazioni;    // the database-choice window, modal; may end the program
    std::function<void()> LeggiForfaitCIF;     // the operator's flat-rate choice
    std::function<void()> CompletaRicarica;    // what a killed project reload left (database open)
    std::function<void()> ApriRipristino;      // the restore of a backup, offered for a damaged database
    std::function<bool()> AggiornaStrutturaDB; // false: the structure could not be brought up to date
    std::function<bool()> AggiornaQuery;       // false: the stored queries could not be brought up to date
    std::function<void()> CorreggiSportello71; // the call-window correction; may end the program
    std::function<void()> AggiornaTabelleDecodifica;
    std::function<void()> CaricaBaseDati;
    std::function<void()> CaricaOperatore;
    std::function<void()> CaricaImpostazioni;
    std::vector<std::function<void()>> Correzioni; // the start-up data corrections, in their order
    std::function<void()> Compattazione;           // the daily repair and compaction
    std::function<void()> SvuotaBaseDati;          // ends the program
    std::function<void()> CompattaBaseDati;
    std::function<void()> MostraFinestraPrincipale;
    // The database key derived ahead (AnticipaChiaveBaseDati), for the initialisation's opening;
    // none: the opening derives it.
    platform::ChiaveAnticipata* ChiaveAnticipata = nullptr;
};

// Starts, ahead of the start-up road, the key derivation of the database the settings file names
// (else of the one in the program folder), so that it runs while the splash screen and the checks
// before the opening work, with the database's lock and quick check; reads the settings file only. The start-up road's opening is given it
// (ServiziAvvio::ChiaveAnticipata) and uses it for that file and that password only.
std::unique_ptr<platform::ChiaveAnticipata> AnticipaChiaveBaseDati(platform::Contesto& ctx);
// The same for the program folder given, before the application's context exists.
std::unique_ptr<platform::ChiaveAnticipata> AnticipaChiaveBaseDati(const QString& cartellaProgramma);

// The start-up road, from the debug announcement to the backdrop window. Ends the program by
// throwing platform::FineProgramma; any other error leaves it as a platform::Errore.
void EseguiAvvio(platform::Contesto& ctx, const ServiziAvvio& servizi);

// The initialisation: the program's number format, credential, version, data folder, database path,
// the lock and exclusive open of the database, its quick check (a damaged file is offered the restore
// of a backup, or the program ends), the removal of what killed runs left behind and the narrowing of
// every copy of the database to its owner (ProteggiCopieBaseDati). Any error shows
// its message and ends the program; the database settings are blanked only when nothing is at the
// database's path (a file in use, unreadable, read-only, damaged or with another key, or a folder,
// is named in the message and kept).
void InizializzaProcedura(platform::Contesto& ctx, const ServiziAvvio& servizi);

// Blanks the database settings, so that the next start asks for the database again.
void AzzeraIniBaseDati(platform::Contesto& ctx);

// The number-format check: the thousands separator must be a point or a comma, the writings the
// program's amount readers were made for. The start applies it to the program's own locale
// (platform::LocaleProgramma), which every number shown or typed follows, not to the machine's.
bool FormatoNumericoAmmesso(const QLocale& locale);

// "Ver. " + major.minor.revision of this build.
QString VersioneProgramma();

} // namespace frame
