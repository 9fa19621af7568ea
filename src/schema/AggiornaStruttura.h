#pragma once

#include <cstdint>

#include <QString>
#include <QVariant>

#include "platform/Contesto.h"
#include "platform/Database.h"

namespace schema {

// Field type codes of AddField, as the older database engine numbered them.
namespace TipoCampo {
constexpr int SiNo = 1;
constexpr int Byte = 2;
constexpr int Intero = 3;
constexpr int Lungo = 4;
constexpr int Valuta = 5;
constexpr int Singolo = 6;
constexpr int Doppio = 7;
constexpr int Data = 8;
constexpr int Testo = 10;
constexpr int Memo = 12;
} // namespace TipoCampo

// Results of AddField and EditFLength; callers test only for EsitoErrore.
constexpr std::uint8_t EsitoFatto = 0;    // field added, or widened
constexpr std::uint8_t EsitoPresente = 1; // field already there, or already long enough
constexpr std::uint8_t EsitoErrore = 2;   // missing table or engine error, message shown

// The work copy of the database file taken before fields are added, in the program folder.
inline const QString NomeCopiaLavoro = QStringLiteral("TORVEXIN.tmp");

// Start-up upgrade of an older file: creates the service tables and the check-list tables that
// cannot be opened, appends the fields that Corsi, QuoteParte and OperazioneCheckList lack and
// gives QuoteParte.PeriodoStampato its default. False when ServiziProgetto or R1_2_ServiziProgetto
// could not be created or the default could not be given (the start-up then shows its own message
// and ends). A check-list table that cannot be created or a failed field addition
// shows its message and throws platform::FineProgramma, the database file as it was.
bool AggiornaStrutturaDB(platform::Contesto& contesto);

// Whether "SELECT * FROM nome" runs; a name that exists but cannot be read counts as missing.
bool TabellaApribile(platform::Contesto& contesto, const QString& nome);
// Whether the table, or a stored query standing for it, has that column. No message either way.
bool EsisteCampo(platform::Contesto& contesto, const QString& tabella, const QString& campo);

// Appends a field to a table, in one transaction. A new text field holds the default (the empty
// text when none is given) in every existing row; any other new field holds NULL. dimensione,
// vuotoAmmesso and predefinito may be NULL; posizione 0 leaves the field last.
// Table and field names come from the program, never from outside input.
std::uint8_t AddField(platform::Contesto& contesto, const QString& nomeCampo, int tipo,
                      const QVariant& dimensione, int posizione, bool richiesto, const QVariant& vuotoAmmesso,
                      const QVariant& predefinito, const QString& tabella, platform::Database& database,
                      bool ritornaSeEsiste);

// Widens a text field to nuovaDimensione characters, keeping its values, its place (posizione,
// counted from 0), the table's key, indexes and triggers: the table is built again in one transaction.
std::uint8_t EditFLength(platform::Contesto& contesto, const QString& campo, int posizione,
                         int nuovaDimensione, const QString& tabella, platform::Database& database);

// A share inserted without its period is open: in a file made before QuoteParte.PeriodoStampato had
// the default "VUOTO", the table is built again with the field as now, every row, index, trigger
// and counter kept, in one transaction. False (its message shown, the table as it was) when the
// engine refuses; true when there was nothing to do or it is done.
bool ImpostaPredefinitoPeriodoStampato(platform::Contesto& contesto);

// The field additions of the start-up, each through a work copy of the file: on failure the copy
// is put back over the database file and platform::FineProgramma thrown.
void AggiungiCampi(platform::Contesto& contesto);
void AggiungiCampiFlagQuoteParte(platform::Contesto& contesto);
void AggiungiCampoOperazioneCheckList(platform::Contesto& contesto);

// The older upgrade drivers, which the start-up does not run. They work on the open database with no
// copy of the file and stop at the first step that fails; an error of their own shows
// "number - description" and gives false.
bool AggiornaTabelle(platform::Contesto& contesto);
bool AggiornaRevisori(platform::Contesto& contesto);

} // namespace schema
