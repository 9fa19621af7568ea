#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QHash>
#include <QString>
#include <QVariant>

#include "exchange/CorsaImportazione.h"
#include "exchange/ParteLibera.h"
#include "exchange/RigheProvvisorie.h"
#include "platform/Database.h"

// The merge of the staged documents into Giustificativi: a staged document is the stored one of
// the same identity (which depends on its type) or a new one numbered after the highest number of
// the table. The identity lookups bind the staged values; dates compare in their stored form.
namespace exchange {

// The condition that the stored column holds the value bound at ?parametro, as a merge tells a
// record the file left as it was: an empty text and a missing value are the same, and for an amount
// so are empty and zero (the export writes an empty amount "0.00"); amounts compare to the cent.
QString SqlValoreUguale(const QString& colonna, int parametro, bool importo);

// The stored document a lookup found (the first one, by number).
struct GiustificativoTrovato
{
    QVariant grupOpe;
    QVariant operatore;
    QString progr;
    QString accredito;       // Accredito_ProgrGiustificativo
    QVariant importoTotale;  // ImportoTotaleEuro
};

// The first stored document, by number, of those a condition on Giustificativi selects. Most
// conditions select one document or none: they are read without ordering, and read again in
// number order only when a second document meets the condition too.
class RicercaPerNumero
{
public:
    RicercaPerNumero(platform::Database& db, const QString& condizione);
    std::optional<QVariantList> Prima(const QVariantList& valori);

private:
    Ricerca m_ricerca;
};

// The identity of a document by type: an invoice by number, date, counterpart's tax code (any
// holder); a pay statement by counterpart, month and holder; another document by number, date,
// counterpart and holder; a credit note by number, date and counterpart.
class IdentitaGiustificativi
{
public:
    explicit IdentitaGiustificativi(platform::Database& db);
    // The stored document with the staged row's identity; none for another type.
    std::optional<GiustificativoTrovato> Trova(const RigaProvv& riga);
    std::optional<GiustificativoTrovato> Trova(int tipo, const RigaProvv& riga);

private:
    static std::optional<GiustificativoTrovato> Primo(RicercaPerNumero& ricerca, const QVariantList& valori);

    RicercaPerNumero m_fattura;
    RicercaPerNumero m_cedolino;
    RicercaPerNumero m_altro;
    RicercaPerNumero m_nota;
};

// The name of a document's holder: the operator's own name, or the partner's; none when the table
// has no row for it.
class DenominazioniSede
{
public:
    explicit DenominazioniSede(CorsaImportazione& corsa);
    std::optional<QString> DenominazioneSede(const QVariant& gruppo, const QVariant& numero);

private:
    std::optional<QString> CercaDenominazione(const QVariant& gruppo, const QVariant& numero);

    CorsaImportazione& m_corsa;
    Ricerca m_operatore;
    Ricerca m_partner;
    QHash<QString, std::optional<QString>> m_lette;
    // The holder asked last, when a text and a whole number.
    struct Ultima
    {
        QString gruppo;
        qlonglong numero = 0;
        std::optional<QString> denominazione;
    };
    std::optional<Ultima> m_ultima;
};

// What became of a staged document given to the writer.
enum class EsitoScrittura
{
    SenzaSede, // the holder has no name in this database: nothing written
    Scritto,   // a new row, or the stored one changed
    Invariato, // the stored document already held every value written
};

// Writes a staged document into Giustificativi with the total, the free part and the number
// given: a new row, or over the stored document of that key. The holder's name is the local one;
// empty other charges are stored as 0.
class ScritturaGiustificativi
{
public:
    explicit ScritturaGiustificativi(CorsaImportazione& corsa);
    EsitoScrittura AggiornaDatiGiust(const RigaProvv& riga, double importoTot, double importoRim,
                                     const QString& progr, const std::optional<GiustificativoTrovato>& esistente);
    // Whether the stored document already holds every value of the file that AggiornaDatiGiust would
    // write over it (all but the total, the free part, the holder's name and the fax prefix, which the
    // file does not carry), so that there is nothing to overwrite; false when the holder has no name
    // here.
    bool Invariato(const RigaProvv& riga, const GiustificativoTrovato& esistente);
    // The staged columns the row given to AggiornaDatiGiust must hold, with those the merges read
    // themselves; empty for every column.
    const std::vector<ColonnaProvv>& ColonneRiga() const;

    static constexpr std::size_t NumeroColonne = 31;

private:
    // The writer's own value of a column, or the staged one.
    QVariant Valore(std::size_t i, const RigaProvv& riga, double importoTot, double importoRim,
                    const QString& progr, const QString& sede) const;
    // The row given, or the whole staged row read into intera when the row holds only some columns.
    const RigaProvv& RigaIntera(const RigaProvv& riga, std::optional<RigaProvv>& intera);
    // The written columns' values, as the first parameters; the stored document's key after them.
    void LegaValori(platform::Istruzione& istruzione, const RigaProvv& riga, double importoTot,
                    double importoRim, const QString& progr, const QString& sede) const;
    static void LegaChiave(platform::Istruzione& istruzione, const GiustificativoTrovato& esistente);

    // Where each written column's value comes from: the staged column of the same name, or the
    // writer's own value.
    enum class Sorgente
    {
        Provvisoria,
        Progressivo,
        AltriOneri,
        Totale,
        Rimanente,
        Sede,
    };
    std::array<Sorgente, NumeroColonne> m_sorgenti{};
    std::array<ColonnaProvv, NumeroColonne> m_colonne{};
    DenominazioniSede m_sedi;
    // Whether a new row takes the staged columns straight from its staged row, in the engine: so
    // when those columns are declared without type, which the staged values read and bound again
    // come back unchanged from (a text, a whole or real number, a blob, NULL).
    bool m_copia = false;
    std::optional<platform::Istruzione> m_inserisci;
    platform::Istruzione m_aggiorna;
    platform::Istruzione m_invariato;
    // The whole staged row, for an overwrite while the rows given hold only some columns.
    PrimaRigaProvv m_rigaIntera;
};

// The numbers of the documents a merge adds: the first the next over the whole table
// (documents::ProssimoProgrGiustificativo), each later one the next after the one before, so that
// the table is read once per merge. Past 999999 it throws frame::ErroreProgressivoEsaurito.
class Numerazione
{
public:
    explicit Numerazione(platform::Database& db) : m_db(db) {}
    QString ProssimoProgressivo();

private:
    platform::Database& m_db;
    QString m_ultimo;
};

// What a merge works with, prepared once for its run.
struct StrumentiFusione
{
    explicit StrumentiFusione(CorsaImportazione& corsa);
    IdentitaGiustificativi identita;
    ScritturaGiustificativi scrittura;
    ParteLibera parteLibera;
    RifiutiProvv rifiuti;
    Numerazione numerazione;
};

// A merge's run: the rows without error become importable, then each importable row of the
// condition is merged in NUM_RIGA order, in a guard that joins the import's transaction. The row given
// holds the columns ScritturaGiustificativi::ColonneRiga names (all when it names none). An error is
// shown in the merge's box and answers false.
bool EseguiFusione(CorsaImportazione& corsa, const QString& condizione,
                   const std::function<void(const RigaProvv&, StrumentiFusione&)>& fondi);

// Whether a stored twin is to be overwritten, by the overwrite option and the answers so far: asks in
// the overwrite face unless an answer for all was given; a "no" refuses the staged row. False also
// when the dialog gave no answer (the row is neither merged nor refused).
bool DaSovrascrivere(CorsaImportazione& corsa, StrumentiFusione& strumenti, const RigaProvv& riga);

// The stored twin of a staged row for a merge (IdentitaGiustificativi::Trova for the type); a twin
// found ends the run's record of new documents (StatoImportazione::nuovi).
std::optional<GiustificativoTrovato> TrovaGemello(CorsaImportazione& corsa, StrumentiFusione& strumenti, int tipo,
                                                 const RigaProvv& riga);

// Writes the staged row (AggiornaDatiGiust) and counts it in the merged records and in importati,
// or, when the stored document already held it all, in the unchanged ones and in invariati; a new
// document written is recorded in the run's new documents; a holder without a name refuses the row
// with nonValido instead. True when written or found unchanged.
bool ScriviGiustificativo(CorsaImportazione& corsa, StrumentiFusione& strumenti, const RigaProvv& riga,
                          double importoTot, double importoRim, const QString& progr,
                          const std::optional<GiustificativoTrovato>& esistente, const QString& nonValido,
                          qint64& importati, qint64& invariati);

// Whether the stored twin already holds every value of the file the staged row would write over it
// (ScritturaGiustificativi::Invariato): it is then counted among the unchanged ones and in invariati,
// with no question and no write. An overwrite that would change nothing is no overwrite, and a locked
// document the file gives as it is stays as it is.
bool ContaSeInvariato(CorsaImportazione& corsa, StrumentiFusione& strumenti, const RigaProvv& riga,
                      const GiustificativoTrovato& esistente, qint64& invariati);

// Merges the staged documents still without error, in NUM_RIGA order: adds, leaves an unchanged
// stored twin as it is, overwrites one (asking when the option says so) or refuses a locked one.
// False after an error, already shown in a box titled "Errore durante l'importazione."; the pipeline
// then undoes the import.
bool ImportaGiustificativi(CorsaImportazione& corsa);

// The local number of the staged document of that file number, by the same identity; "" when the
// staged row is refused or missing. Throws when a staged document without error has no stored twin.
QString RecuperaProgressivoDefinitivo(CorsaImportazione& corsa, const QString& progrFile);

// The same with its statements prepared once, for a stage that asks for many numbers while the
// staged documents do not change. Numbers asked in increasing order (as a file lists its shares)
// are met by one walk over the staged documents sorted by number; a number asked out of order is
// looked up on its own. Either way the staged row is the first of that number without error.
// Given the run's new documents, a staged row that a merge wrote as a new document (and whose
// identity has no empty value, which matches no document) is that document, without a lookup.
class ProgressiviDefinitivi
{
public:
    explicit ProgressiviDefinitivi(platform::Database& db, const GiustificativiNuovi* nuovi = nullptr);
    QString RecuperaProgressivoDefinitivo(const QString& progrFile);

private:
    std::optional<RigaProvv> Provvisoria(const QString& progrFile);
    // The walk's next number: its first row, or none at the end.
    void ProssimoNumero();

    PrimaRigaProvv m_provv;
    IdentitaGiustificativi m_identita;
    const GiustificativiNuovi* m_nuovi;
    // The walk, when the column compares as its stored texts (no type, so no conversion).
    std::optional<platform::Istruzione> m_ordinate;
    std::optional<RigaProvv> m_corrente;
    QString m_numeroCorrente;
    bool m_iniziata = false;
    QString m_ultimoChiesto;
};

// The merge's error box.
void MostraErroreImportazione(CorsaImportazione& corsa, const platform::Errore& errore);

} // namespace exchange
