#pragma once

#include <QString>

#include "platform/Contesto.h"

namespace frame {

// The move of a whole installation to another computer through one package file: what the
// transfer window and its worker do with files, settings and the transfer history.

inline const QString FilePacchetto = QStringLiteral("Export_TORVEXIN.zip");
inline const QString FileImpostazioni = QStringLiteral("TORVEXIN.ini");
inline const QString FileLogImportazione = QStringLiteral("Import.log");

// Requests to the transfer worker and its outcomes, in ctx.EsitoImportExport.
inline const QString RichiestaEsporta = QStringLiteral("Esporta");
inline const QString RichiestaImporta = QStringLiteral("Importa");
inline const QString EsportaOK = QStringLiteral("Esporta_OK");
inline const QString EsportaNO = QStringLiteral("Esporta_NO");
inline const QString ImportaOK = QStringLiteral("Importa_OK");
inline const QString ImportaNO = QStringLiteral("Importa_NO");
// ctx.ModalitaAvvio of import start mode, ctx.ModalitaImpostazioni while a package is chosen.
inline const QString ModalitaAvvioImporta = QStringLiteral("Avvio_Importa");
inline const QString ModalitaImportaPacchetto = QStringLiteral("Importa");

// The two folders of one transfer: the export's target and the import's source end with the
// separator; the import's destination is the folder as picked, without one.
struct CartelleTrasferimento
{
    QString CartellaDestinazione;
    QString CartellaOrigine;
};

// The folder of a chosen path, up to and including its last separator ("\" or "/"); "" when it
// has none.
QString CartellaDiPercorso(const QString& percorso);
// Both name the same folder, whatever their final separator.
bool StessaCartella(const QString& a, const QString& b);

// Writes the package into cartella: the database of BaseDati/Database, a copy of the program's
// settings file without the service credential (the receiving installation keeps its own), and
// the template "TORVEXIN.zzz". An older package there is replaced only when the new one is
// complete. False, with the reason in *motivo, when the package could not be written.
bool CreaPacchetto(platform::Contesto& ctx, const QString& cartella, QString* motivo);

// Appends to the open database the history row "E" of an export into cartellaDestinazione.
// Throws platform::Errore.
void RegistraEsportazione(platform::Contesto& ctx, const QString& cartellaDestinazione);

// Installs the package of cartelle.CartellaOrigine into cartelle.CartellaDestinazione: unpacked
// into a fresh folder of the program folder, only the expected entries are taken (one database
// file, "TORVEXIN.ini", "TORVEXIN.zzz"), the database is made safe with PreparaBaseDatiEsterna,
// the files are put in the destination and the settings key BaseDati/DataBase names the
// database there. False, with the reason in *motivo (possibly ""), when the package is refused;
// nothing is then changed. A failed file operation throws platform::Errore, with the settings
// file as it was.
bool InstallaPacchetto(platform::Contesto& ctx, const CartelleTrasferimento& cartelle, QString* motivo);

// Writes "Import.log" into the destination: one quoted line naming both folders.
// Throws platform::Errore.
void ScriviLogImportazione(const CartelleTrasferimento& cartelle);

} // namespace frame
