#pragma once

#include <optional>
#include <set>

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
// same key in the file is added into the share this merge made for it, and a share whose key
// already has an open share stored before the import is refused.
namespace exchange {

// Tests and writes the staged shares one by one, with its statements prepared once.
class ScritturaQuoteParte
{
public:
    explicit ScritturaQuoteParte(CorsaImportazione& corsa);

    // The message of the rule the staged share breaks; "" when it may be merged.
    QString Verifica(const RigaQQPP& riga);
    // Writes the share Verifica just passed (a new row with the table's defaults, or added into the
    // open share this merge made for its key), then stores its document's free part.
    void AggiornaDatiQQPP(const RigaQQPP& riga);

private:
    CorsaImportazione& m_corsa;
    ParteLibera m_parteLibera;
    platform::Istruzione m_chiave;
    platform::Istruzione m_inserisci;
    platform::Istruzione m_aggiungi;
    // The open share of the key Verifica found: its row id and amount.
    std::optional<std::pair<qint64, QVariant>> m_aperta;
    // The shares this merge added.
    std::set<qint64> m_nuove;
};

// Merges the staged shares without ERRORE, in NUM_RIGA order; a share refused by an amount rule gets
// the rule's message (without number) and is no longer importable. False after an error, shown in a
// box titled "Errore durante l'importazione."; in debug mode "RESUME" follows and the merge runs
// once more from its start. The pipeline undoes the import after a false answer.
bool ImportaQQPP(CorsaImportazione& corsa);

} // namespace exchange
