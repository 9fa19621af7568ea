#pragma once

#include <functional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/Contesto.h"
#include "platform/Database.h"

namespace frame {

// Keeps the database file healthy and takes dated copies of it. Every operation closes
// ctx.DatabaseAperto before it replaces or copies the file and reopens it afterwards.

// The window the daily maintenance shows while it works (the start-up form with the texts
// below); src/app fills it. Either entry may be empty.
struct AttesaManutenzione
{
    std::function<void()> Mostra;
    std::function<void()> Nascondi;
    // The restore of a backup offered for a damaged database (the backup window, modal); empty:
    // nothing is offered.
    std::function<void()> ApriRipristino = {};
};
inline const QString TitoloFinestraManutenzione = QStringLiteral("ORVALDA LAVORO - Compatt./Ripristino DB");
inline const QString TitoloManutenzione = QStringLiteral("MANUTENZIONE FILE DATABASE");
inline const QString AttendereManutenzione = QStringLiteral("Attendere...");
inline const QString PannelloManutenzione = QStringLiteral("Compattazione/Ripristino DB in corso...");
// The database that fails its integrity check; %1 is the file.
inline const QString TestoBaseDatiDanneggiata =
    QStringLiteral("La base dati %1 è danneggiata e non può essere usata.\nI dati vanno recuperati da una "
                   "copia di sicurezza (Salvataggio/Recupero Dati) o da una copia datata della base dati.");

// The disk that holds the compaction's work file is full; %1 is the database, %2 the folder of the
// work file (the user knows the database, not the work file).
inline const QString TestoDiscoPienoCompattazione =
    QStringLiteral("Spazio su disco esaurito: impossibile compattare la base dati %1. Liberare spazio sul "
                   "disco che contiene la cartella %2 e ripetere l'operazione.");

// Registry value (section "TORVEXIN") of the last daily maintenance, an ISO date.
inline const QString ChiaveUltimaCompattazione = QStringLiteral("Data_Ultima_Compattazione");
// The compaction's work file in the program folder.
inline const QString FileCompattazione = QStringLiteral("C_TORVEXIN.mdb");

// The key of the database files: the setting, or its default.
QString ChiaveBaseDati(platform::Contesto& ctx);

// Opens ctx.PercorsoDatabase exclusively with the database key into ctx.DatabaseAperto, after
// taking the lock of that file (ctx.BloccoDatabase), which stays held across closes and reopens.
// Throws platform::Errore (Database::ErroreInUso when another copy of the program holds it).
// Given the key the start-up derived ahead, the opening uses it when it fits the file and the key.
void RiapriBaseDati(platform::Contesto& ctx, platform::ChiaveAnticipata* anticipata = nullptr);

// Checks the database file (integrity check), compacts it into the work file, checks that the
// copy opens with the key and is whole, and only then puts it in place of the database.
// Throws platform::Errore; on any failure the database file is as it was, the work file is
// gone and the database is open again (unless the reopening itself fails).
void RipristinaECompatta(platform::Contesto& ctx);

// The engine's quick check of the open database, run at every start whether or not the daily
// maintenance runs: a damaged file is not used further (TestoBaseDatiDanneggiata with the offer of
// apriRipristino, as the maintenance does); the start goes on only when the file passes the full
// check after it, otherwise the program ends (throws platform::FineProgramma).
void VerificaRapidaBaseDati(platform::Contesto& ctx, const std::function<void()>& apriRipristino = {});

// The daily maintenance: runs RipristinaECompatta at the first start of each day (the registry
// date is not today's, or cannot be read) and then records today. A failure is shown as
// "Compattazione - number - description" and leaves the registry date as it was; when the
// database could not be opened again the program then ends (throws platform::FineProgramma).
// A damaged database (integrity check failed, or the engine reports a damaged file) is not used
// further: TestoBaseDatiDanneggiata, with the offer of attesa.ApriRipristino; the start goes on
// only when the file passes the check after it, otherwise the program ends.
// The work runs on a thread of its own while this thread runs an event loop without user input
// (platform::EseguiInUnAltroFilo), so that the wait window paints throughout; the registry date and
// every message come after it, on this thread.
void Compattazione(platform::Contesto& ctx, const AttesaManutenzione& attesa = {});

// Repair and compaction on demand; says "DB Compattato e Ripristinato." or shows the failure
// as Compattazione does. The registry date is not touched.
void CompattaBaseDati(platform::Contesto& ctx, const std::function<void()>& apriRipristino = {});

// The tables SvuotaBaseDati empties, in order: the names listed in Cat ("U" rows, then "S" rows,
// each by OrdineCancellazione), trimmed and spelled as the program's own tables. Throws
// platform::Errore for a name that is not one of the program's tables.
QStringList TabelleDaSvuotare(platform::Database& database);

// Takes a dated copy, empties every table listed in Cat ("U" tables, then "S" tables, each in
// OrdineCancellazione order) in one transaction, says "DB Svuotato", compacts, and ends the
// program (throws platform::FineProgramma). When the copy cannot be made nothing is emptied.
// A Cat row naming a table the program does not know, or a failed delete, throws
// platform::Errore with the database as it was.
[[noreturn]] void SvuotaBaseDati(platform::Contesto& ctx);

// The folder of the dated copies: the setting CartellaCopieBaseDati, or "BasiDati" in the
// user's data location.
QString CartellaCopieBaseDati(platform::Contesto& ctx);

// "ddMMyyyyhhmmss", whatever the machine's regional format.
QString TimbroCopia(const QDateTime& momento);

// Copies the database file (closed for the copy, then reopened) into cartella as nome + ".mdb",
// or nome + "_2.mdb", "_3.mdb" ... when that name is taken, readable by the owner only. The copy is
// whole or absent. Returns the path written; throws platform::Errore when no copy could be made
// (the database is open again either way: it is reopened as it was opened).
QString CopiaBaseDatiIn(platform::Contesto& ctx, const QString& cartella, const QString& nome);

// Copies the database file (closed for the copy, then reopened) into the copies folder as
// nome + ".mdb", or nome + "_2.mdb", "_3.mdb" ... when that name is taken, so that no copy is
// ever replaced. The copy is whole or absent. Returns the path written, or "" after telling
// the user why no copy could be made. A failed reopening throws platform::Errore.
QString SalvaCopiaDatata(platform::Contesto& ctx, const QString& nome);

// The dated copy "TORVEXIN-" + etichetta + "-" + practice number (with "-" for "\" and "/") +
// "-" + TimbroCopia(now) + ".mdb" (see SalvaCopiaDatata). The caller may go on either way.
void SalvaCopiaBaseDati(platform::Contesto& ctx, const QString& etichetta);

} // namespace frame
