#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QString>
#include <QVariant>

#include "exchange/CorsaImportazione.h"
#include "platform/Database.h"

// The staged share rows of QUOTEPARTE_PROVV as the share checks and merge read them, and the way
// the checks refuse one. A check's refusal names the column by its place in the table (the first
// column being 1); the credit-note rule takes the place after the last column.
namespace exchange {

// The columns of QUOTEPARTE_PROVV by their place in the table.
enum class ColonnaQQPP : int
{
    NUM_RIGA = 1,
    IMPORTABILE,
    ERRORE,
    GrupOpe,
    Operatore,
    ProgrGiustificativo,
    IdAttivita,
    Cod_MacroVoce,
    Cod_VoceCosto,
    QuotaParteEuro,
    FineColonneQQPP
};

// The columns from GrupOpe on, as the staging writes them; throws when the schema laid the table
// out otherwise, so that no value is read into the wrong place.
QStringList ColonneValoriQQPP();

// One staged share: its rowid and every column by its place.
struct RigaQQPP
{
    qint64 id = 0;
    std::array<QVariant, static_cast<std::size_t>(ColonnaQQPP::FineColonneQQPP)> valori{};

    const QVariant& operator[](ColonnaQQPP colonna) const { return valori[static_cast<std::size_t>(colonna)]; }
    // The value as FormattaCampo "str" gives it: "" for NULL.
    QString Testo(ColonnaQQPP colonna) const;
};

// The key a refused share is shown with (ChiaveRigaImport): group letter, operator number, document,
// activity, macro cost item and cost item joined by " - "; the first two are the values given.
QString ChiaveQuotaParte(const QString& gruppo, const QString& operatore, const QString& progr,
                         const QString& idAttivita, const QString& macroVoce, const QString& voce);

// The staged shares that the condition (program text) selects, in NUM_RIGA order, read through one
// statement; the visitor may write the row it is given. False as soon as the visitor answers false.
// With senzaOrdinare, for a walk over many rows whose condition reads only the row's own columns and
// whose visitor writes a row only so that it no longer meets the condition: when the rows stand in
// NUM_RIGA order by rowid (the staging writes them so), they are read by rowid without being sorted.
// The row given holds the columns from primaLetta on (and its rowid); the ones before stay NULL.
bool PerOgniQuotaProvv(platform::Database& db, const QString& condizione,
                       const std::function<bool(const RigaQQPP&)>& visita, bool senzaOrdinare = false,
                       ColonnaQQPP primaLetta = ColonnaQQPP::NUM_RIGA);

// A check's walk over the staged shares still without ERRORE, inside a guard that joins the import's
// transaction. The verification answers the refused column (none for a text without number) and
// message, or nothing; a refusal writes ERRORE and, while FermaSuErrore, shows the row with the key
// given by chiave. False once the user stopped the import, tested after every row.
// The suspects are an SQL condition on QUOTEPARTE_PROVV that holds for every row the verification
// could refuse (it may hold for more): only those rows are read and verified, so that a file of sound
// shares costs one statement instead of a lookup per row.
struct RifiutoQQPP
{
    std::optional<int> colonna;
    QString messaggio;
};
bool ControllaQuoteProvv(CorsaImportazione& corsa, const QString& sospette,
                         const std::function<std::optional<RifiutoQQPP>(const RigaQQPP&)>& verifica,
                         const std::function<QString(const RigaQQPP&)>& chiave);

} // namespace exchange
