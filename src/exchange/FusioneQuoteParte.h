#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include <QHash>
#include <QSet>
#include <QString>

#include "exchange/CorsaImportazione.h"
#include "exchange/ParteLibera.h"
#include "exchange/RigheQuoteParte.h"
#include "platform/Database.h"

// The merge of the staged shares into QuoteParte. It only adds: no share stored before the import
// is changed or deleted, frozen or not, and nothing is asked. A share is taken when the shares of
// its document, activity and cost item stay at 0 or more and it fits in what its document has free
// (its amounts less all its shares and credit notes); the document's free part then follows it.
// The program keeps one open share per document, activity and cost item: a second share of the
// same key in the file is added into the share this merge made for it. A line names no activity, so
// the shares of its document and cost item stored before the import on any activity of the project,
// open or frozen, stand for the file's lines they were made of, which are counted unchanged and not
// written (a file this installation wrote, or one imported before, given again): every line when
// the lines add up to those shares, else for each share the first line equal to it or, failing one,
// the first lines that add up to it. A share never stands for more lines than that; any other line
// is refused when one of those shares is open.
namespace exchange {

// What the merge does with a staged share.
struct EsitoQuota
{
    // The message of the rule the share breaks; "" when it is merged or unchanged.
    QString messaggio;
    // A share of its key stored before the import stands for it: nothing to write.
    bool invariata = false;
};

// Tests and writes the staged shares one by one, in NUM_RIGA order, with its statements prepared
// once. Shares only touch their own document, so the documents met last are held in memory as the
// database has them (their shares, amounts and credit notes) and kept up to date with every share
// written: a share then costs its insert alone. A row or a document with values of unusual types
// goes through the plain lookups instead, after the held documents have been written.
class ScritturaQuoteParte
{
public:
    explicit ScritturaQuoteParte(CorsaImportazione& corsa);

    // Whether the staged share is merged (an empty message), unchanged or refused.
    EsitoQuota Verifica(const RigaQQPP& riga);
    // Writes the share Verifica just passed (a new row with the table's defaults, or added into the
    // open share this merge made for its key), then its document's free part.
    void AggiornaDatiQQPP(const RigaQQPP& riga);
    // Stores the free parts still held in memory; to be called once the last share is written.
    void Concludi();

private:
    // A share of a held document.
    struct Quota
    {
        qint64 id = 0;
        QString gruppo;
        qint64 operatore = 0;
        qint64 attivita = 0;
        qint64 macroVoce = 0;
        qint64 voce = 0;
        std::int64_t centesimi = 0;
        bool aperta = false;
    };
    // The staged lines of a key that had shares before the import, in the merge's order: each one's
    // rowid and amount in cents (a line whose amount is no number is left out, and then the lines do
    // not all count).
    struct RigheChiave
    {
        std::vector<std::pair<qint64, std::int64_t>> righe;
        bool tutte = true;
        bool decisa = false;
    };
    // A held document: every share with its number, its amounts and the credit notes asked so far.
    struct Documento
    {
        std::vector<Quota> quote;
        bool importiLetti = false;
        std::optional<std::int64_t> importi; // none when the current operator has no such document
        qint64 rigaImporti = 0;              // the rowid of the document read for them
        std::vector<std::tuple<QString, qint64, std::int64_t>> note;
        std::optional<double> rimanente; // the free part still to be stored
    };

    // The held document of a usual row, read when missing; nullptr for the plain lookups.
    Documento* Tenuto(const RigaQQPP& riga);
    // The amounts in cents and the rowid of the current operator's document of that number; none
    // when there is no such document. Numbers asked in increasing order (as a file lists its shares)
    // are met by one walk over the operator's documents by number, sought again after a gap of more
    // than a few documents; any other number is looked up on its own.
    std::optional<std::pair<std::int64_t, qint64>> Importi(const QString& progr);
    std::pair<std::int64_t, qint64> ImportiLetti(platform::Istruzione& istruzione) const;
    // The free part of the held document of that number for a row of the group and operator given.
    std::optional<std::int64_t> ParteLiberaTenuta(const QString& progr, const Quota& riga,
                                                  Documento& documento);
    EsitoQuota VerificaSemplice(const RigaQQPP& riga);
    // Before the amount rules: the staged share is unchanged when a share stored before the import
    // (m_presenti) stands for it, else refused as already present when one of those is open
    // (apertaPresente): the line would change it; none for the amount rules to judge it.
    std::optional<EsitoQuota> Presente(bool apertaPresente, const RigaQQPP& riga);
    // At the first line met of a key with shares stored before the import (m_presenti): the key's
    // lines those shares stand for, into m_invariate.
    void DecidiInvariate();
    // Reads m_righeChiavi.
    void LeggiRigheChiavi();
    // The new share of the staged row, with the table's defaults; its number.
    qint64 InserisciQuota(const RigaQQPP& riga);

    CorsaImportazione& m_corsa;
    ParteLibera m_parteLibera;
    platform::Istruzione m_chiave;
    platform::Istruzione m_quoteDocumento;
    platform::Istruzione m_importi;
    // The walk: the number last asked, and the row it stands on (none once past the last one).
    platform::Istruzione m_importiOrdinati;
    QString m_ultimoImporti;
    std::optional<QString> m_numeroImporti;
    platform::Istruzione m_note;
    platform::Istruzione m_inserisci;
    platform::Istruzione m_aggiungi;
    std::vector<ColonnaQQPP> m_postiScritti;
    platform::Istruzione m_aggiornaRimanente;
    // The plain lookups' shares of a row's key stored before the import, on any activity of the
    // project.
    platform::Istruzione m_presentiChiave;
    // The run's project and its activities: a line names no activity, so it can stand for a share of
    // its key on any of them.
    QString m_pratica;
    QSet<qint64> m_attivitaPratica;
    QString m_gruppo;
    qint64 m_operatore = 0;
    // Shares numbered above this one were added by this merge.
    qint64 m_ultimaPrima = 0;
    // Documents numbered above this text have no share: the highest number of the stored shares
    // when the merge began ("" for none), raised by every share it writes. None once a number that is
    // not a text is met, which the engine would order otherwise.
    std::optional<QString> m_sopraSenzaQuote;
    // Documents numbered above this text have no credit note: the highest invoice number the credit
    // notes name ("" for none); none when one is not a text. The merge writes no credit note.
    std::optional<QString> m_sopraSenzaNote;
    QHash<QString, Documento> m_documenti;
    // What Verifica found for the row it passed: its held document (none on the plain path) and
    // the open share of its key.
    Documento* m_documento = nullptr;
    std::optional<std::size_t> m_apertaTenuta;
    // The usual row being merged: its document's number (read by Tenuto), its key and amount.
    QString m_progrRiga;
    Quota m_quotaRiga;
    // The free part of the held document Verifica passed the row with.
    std::int64_t m_liberaRiga = 0;
    std::optional<std::pair<qint64, QVariant>> m_aperta;
    // The shares stored before the import that the row can stand for, found by Verifica: those of its
    // key on any activity of the project; number and cents.
    std::vector<std::pair<qint64, std::int64_t>> m_presenti;
    // The staged lines of every key that had shares before the import (on any activity of the
    // project), by the lowest number of those shares; read once, when the merge meets the first such
    // key (none before).
    std::optional<QHash<qint64, RigheChiave>> m_righeChiavi;
    // The staged rows, not met yet, that a stored share stands for.
    QSet<qint64> m_invariate;
};

// Merges the staged shares without ERRORE, in NUM_RIGA order; a share refused by an amount rule gets
// the rule's message (without number) and is no longer importable. False after an error, shown in a
// box titled "Errore durante l'importazione."; in debug mode "RESUME" follows and the merge runs
// once more from its start. The pipeline undoes the import after a false answer.
bool ImportaQQPP(CorsaImportazione& corsa);

} // namespace exchange
