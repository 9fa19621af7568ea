#pragma once

#include <QString>

#include "platform/Contesto.h"

namespace frame {

// What the database-choice and start-mode windows do with files, settings and the transfer
// history; the windows hold no file or database work of their own.

inline const QString FileBaseDati = QStringLiteral("TORVEXIN.mdb");
inline const QString FileModelloBaseDati = QStringLiteral("TORVEXIN.zzz");
// ctx.ModalitaImpostazioni of a database-location window that offers only a new installation.
inline const QString ModalitaInstalla = QStringLiteral("INSTALLA");

// A path as a path box shows it: whole up to 55 characters; longer, its first 55 characters
// and "..." with the whole path as the tooltip (otherwise empty).
struct PercorsoMostrato
{
    QString testo;
    QString suggerimento;
};
PercorsoMostrato MostraPercorso(const QString& percorso);

// The name's last three characters, upper-cased, are "MDB".
bool EstensioneBaseDati(const QString& percorso);

// "" when the file opens with the database key, passes the integrity check, holds the
// program's own tables and no trigger; otherwise the reason, for the user. The database the
// program holds open counts as valid (it is in use by this very program).
QString VerificaBaseDatiProgramma(platform::Contesto& ctx, const QString& percorso);

// Makes percorso the database of the next start: ctx.PercorsoDatabase and ctx.CartellaDati,
// the registry value "MDB" of section "TORVEXIN_" + the folder (the data folder, or the program
// folder for a new installation) and the settings key BaseDati/Database. Throws
// platform::Errore with the context's values as they were when a write fails.
void RegistraBaseDati(platform::Contesto& ctx, const QString& percorso, bool nuovaInstallazione);

// The folder holds a file named "*.mdb" (in any letter case).
bool CartellaContieneBaseDati(const QString& cartella);

enum class EsitoNuovaInstallazione
{
    Creata,
    CartellaConBaseDati, // refused: the folder already holds a database
    ModelloMancante,     // the program folder has no template
};

// Copies the program folder's template into cartella as "TORVEXIN.mdb" and records it
// (RegistraBaseDati, new installation). Throws platform::Errore when the copy or a record
// fails; nothing is then recorded and no new file is left behind.
EsitoNuovaInstallazione CreaNuovaInstallazione(platform::Contesto& ctx, const QString& cartella);

// The database is marked as exported: the newest row of U_StoricoImpExp has Flag "E".
// Throws platform::Errore.
bool VerificaStoricoImpExp(platform::Contesto& ctx);

// Checks the file chosen in a database-choice window (testoCasella is what its path box shows)
// and records it as the program's database; every refusal is shown as a message and gives false.
// A file that no longer exists is refused with a message only when avvisaSeMancante is set.
// On success the user is told to restart the program; the window then ends it.
bool AdottaBaseDatiScelta(platform::Contesto& ctx, const QString& testoCasella, const QString& file,
                          bool avvisaSeMancante);

// Cancels the export mark: appends the row "F" of today. Throws platform::Errore.
void AnnullaEsportazione(platform::Contesto& ctx);

} // namespace frame
