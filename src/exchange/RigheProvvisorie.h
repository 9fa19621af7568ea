#pragma once

#include <array>
#include <functional>
#include <optional>
#include <utility>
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

// The staged rows that the condition selects, in NUM_RIGA order. The condition is program text,
// with "?" for the values given.
std::vector<RigaProvv> LeggiRigheProvv(platform::Database& db, const QString& condizione,
                                       const QVariantList& valori = {});

// The same rows a few at a time: the condition picks their rowids (in NUM_RIGA order) at the start,
// and the rows are read in small blocks as their turn comes, so that the whole set is never held.
// visita may change the row it is given, no other staged row; it answers false to stop the walk.
// Given the columns, only those are read (the rest of the row stays empty).
void PerOgniIdProvv(platform::Database& db, const QString& condizione, const QVariantList& valori,
                    const std::function<bool(const RigaProvv&)>& visita,
                    const std::vector<ColonnaProvv>& colonne = {});

// The first staged row, in NUM_RIGA order, of a condition with "?" for its values, prepared once.
// Given the columns, only those are read (the rest of the row stays empty).
class PrimaRigaProvv
{
public:
    PrimaRigaProvv(platform::Database& db, const QString& condizione, std::vector<ColonnaProvv> colonne = {});
    std::optional<RigaProvv> Prima(const QVariantList& valori);

private:
    std::vector<ColonnaProvv> m_colonne;
    platform::Istruzione m_istruzione;
};

// The SELECT of the staged rows of a condition: the rowid, then the columns given (every column when
// none is given), in that order; sorted by NUM_RIGA and rowid after the leading sort keys given.
QString SqlRigheProvv(const QString& condizione, const std::vector<ColonnaProvv>& colonne = {},
                      const QString& primaOrdina = {});
// The current row of such a SELECT.
RigaProvv RigaCorrente(const platform::Istruzione& s, const std::vector<ColonnaProvv>& colonne = {});

// The current selection's operator code: group letter and the number's digits.
QString CodiceOperatoreCorrente(const platform::Contesto& ctx);
// A group letter and a number (text or whole number) as one code.
QString CodiceOperatore(const QVariant& gruppo, const QVariant& numero);

// SQL conditions on a staged row that hold only for values read as filled or as empty ("" for
// NULL, a number never empty), so that a set-based condition can clear the rows a rule passes.
QString CampoPieno(const char* colonna);
QString CampoVuoto(const char* colonna);
// The group and number whose code is the current operator's as the staging stores them (a text and
// a whole number); none when the current code has no such form.
std::optional<std::pair<QString, qlonglong>> OperatoreCorrenteMemorizzato(const platform::Contesto& ctx);
// The condition that the two columns hold that group and number, with two "?" for them.
QString OperatoreUguale(const char* gruppo, const char* numero);

// A text not empty of plain ASCII characters: the engine (comparing its bytes) and QString order it
// alike against any other text.
bool TestoAscii(const QString& testo);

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
// user stopped the import, tested after every row. Each row advances the run's bar.
// The values bind the condition's "?". Given the columns, only those are read (the rest of the row
// stays empty): a refusal also reads NUM_RIGA and ProgrGiustificativo for the errors face.
template <typename Verifica>
bool PerOgniRigaProvv(CorsaImportazione& corsa, const QString& condizione, const QVariantList& valori,
                      const std::vector<ColonnaProvv>& colonne, Verifica&& verifica)
{
    platform::Transazione transazione(corsa.db());
    RifiutiProvv rifiuti(corsa);
    bool fermato = false;
    PerOgniIdProvv(
        corsa.db(), condizione, valori,
        [&](const RigaProvv& riga) {
            AvanzaRiga(corsa);
            // A stop asked in the window ends the walk before the row.
            if (!rifiuti.Bloccato()) {
                verifica(riga, rifiuti);
            }
            fermato = rifiuti.Bloccato();
            return !fermato;
        },
        colonne);
    transazione.Conferma();
    return !fermato;
}

template <typename Verifica>
bool PerOgniRigaProvv(CorsaImportazione& corsa, const QString& condizione, const QVariantList& valori,
                      Verifica&& verifica)
{
    return PerOgniRigaProvv(corsa, condizione, valori, {}, std::forward<Verifica>(verifica));
}

template <typename Verifica>
bool PerOgniRigaProvv(CorsaImportazione& corsa, const QString& condizione, Verifica&& verifica)
{
    return PerOgniRigaProvv(corsa, condizione, QVariantList(), std::forward<Verifica>(verifica));
}

// A lookup prepared once and run per row: the first row of the values bound, or none. Given an
// order (an ORDER BY list), the first row in that order: most lookups meet one row or none, so the
// rows are read unordered, and read again in order only when a second row meets the lookup too.
class Ricerca
{
public:
    Ricerca(platform::Database& db, const QString& sql) : m_istruzione(db, sql) {}
    Ricerca(platform::Database& db, const QString& sql, const QString& ordine);
    std::optional<QVariantList> Prima(const QVariantList& valori);

private:
    platform::Istruzione m_istruzione;
    std::optional<platform::Istruzione> m_ordinata;
};

} // namespace exchange
