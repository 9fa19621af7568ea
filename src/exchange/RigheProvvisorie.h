#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QString>
#include <QVariant>

#include "exchange/CorsaImportazione.h"
#include "platform/Database.h"

// The staged document and credit-note rows as the checks and merges read them, and the one way
// they refuse a row. A refusal names the column by its place in GIUSTIFICATIVI_PROVV (the first
// column being 1), so the log tells which field is wrong.
namespace exchange {

// The columns of GIUSTIFICATIVI_PROVV by their place in the table.
enum class ColonnaProvv : int
{
    NUM_RIGA = 1,
    IMPORTABILE,
    ERRORE,
    GrupOpe,
    Operatore,
    ProgrGiustificativo,
    TipoGiustif,
    Descrizione,
    NumFattura,
    Data,
    Riferimento,
    Riferimento_CodFisc,
    DataQuietanza,
    ImponibileTotEuro,
    IVATotEuro,
    AltriOneriEuro,
    CodPag,
    AltroPag,
    MeseRiferimento,
    GrupOpePartner,
    OperatorePartner,
    CodComSede,
    CAPSede,
    IndirSede,
    PrefSede,
    TelSede,
    PrefFaxSede,
    FaxSede,
    RiferimentoSede,
    EmailSede,
    Accredito_ProgrGiustificativo,
    FineColonneProvv
};

// The name of the column at that place.
QString NomeColonnaProvv(ColonnaProvv colonna);

// One staged row: its rowid and every column by its place.
struct RigaProvv
{
    qint64 id = 0;
    std::array<QVariant, static_cast<std::size_t>(ColonnaProvv::FineColonneProvv)> valori{};

    const QVariant& operator[](ColonnaProvv colonna) const { return valori[static_cast<std::size_t>(colonna)]; }
    // The value as FormattaCampo "str" gives it: "" for NULL.
    QString Testo(ColonnaProvv colonna) const;
    bool Vuoto(ColonnaProvv colonna) const { return Testo(colonna).isEmpty(); }
    // The holder's code and the file's operator's code: the group letter and the number's digits.
    QString CodicePartner() const;
    QString CodiceOperatore() const;
};

// The staged rows that the condition selects, in NUM_RIGA order. The condition is program text.
std::vector<RigaProvv> LeggiRigheProvv(platform::Database& db, const QString& condizione);

// The first staged row, in NUM_RIGA order, of a condition with "?" for its values, prepared once.
class PrimaRigaProvv
{
public:
    PrimaRigaProvv(platform::Database& db, const QString& condizione);
    std::optional<RigaProvv> Prima(const QVariantList& valori);

private:
    platform::Istruzione m_istruzione;
};

// The current selection's operator code: group letter and the number's digits.
QString CodiceOperatoreCorrente(const platform::Contesto& ctx);
// A group letter and a number (text or whole number) as one code.
QString CodiceOperatore(const QVariant& gruppo, const QVariant& numero);

// Total of the three amount columns of a staged row (or any row), an empty amount counting 0,
// added in cents.
double TotaleImporti(const QVariant& imponibile, const QVariant& iva, const QVariant& altriOneri);
double TotaleImporti(const RigaProvv& riga);

// Refuses staged rows: writes ERRORE (the column's place, "- " and the message, or the message
// alone when no column is given), optionally marks the row not importable, and while FermaSuErrore
// shows the row in the errors face with the dialog's text.
class RifiutiProvv
{
public:
    explicit RifiutiProvv(CorsaImportazione& corsa);

    void Rifiuta(const RigaProvv& riga, std::optional<ColonnaProvv> colonna, const QString& messaggio);
    void Rifiuta(const RigaProvv& riga, std::optional<ColonnaProvv> colonna, const QString& messaggio,
                 const QString& messaggioDialogo);
    // A merge's refusal: ERRORE written and the row no longer importable; no dialog.
    void Scarta(const RigaProvv& riga, const QString& errore);

    bool Bloccato() const { return m_corsa.stato.ImportBloccato(); }

private:
    CorsaImportazione& m_corsa;
    platform::Istruzione m_errore;
    platform::Istruzione m_scarta;
};

// The ERRORE text of a column's rule.
QString TestoErrore(std::optional<ColonnaProvv> colonna, const QString& messaggio);

// A check's walk over the staged rows of the condition, in NUM_RIGA order, inside a guard that joins
// the import's transaction: the verification refuses rows through the RifiutiProvv; false once the
// user stopped the import, tested after every row.
template <typename Verifica>
bool PerOgniRigaProvv(CorsaImportazione& corsa, const QString& condizione, Verifica&& verifica)
{
    platform::Transazione transazione(corsa.db());
    RifiutiProvv rifiuti(corsa);
    for (const RigaProvv& riga : LeggiRigheProvv(corsa.db(), condizione)) {
        verifica(riga, rifiuti);
        if (rifiuti.Bloccato()) {
            transazione.Conferma();
            return false;
        }
    }
    transazione.Conferma();
    return true;
}

// A lookup prepared once and run per row: the first row of the values bound, or none.
class Ricerca
{
public:
    Ricerca(platform::Database& db, const QString& sql) : m_istruzione(db, sql) {}
    std::optional<QVariantList> Prima(const QVariantList& valori);

private:
    platform::Istruzione m_istruzione;
};

} // namespace exchange
