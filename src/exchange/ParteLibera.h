#pragma once

#include <optional>
#include <utility>

#include <QString>
#include <QVariant>

#include "exchange/CorsaImportazione.h"
#include "platform/Database.h"

// The free part of a stored document while an import writes documents, credit notes and shares:
// its amount less its shares and the credit notes that reduce it. Empty amounts count 0 and every
// sum is taken in cents. The statements are prepared once for the whole stage.
namespace exchange {

class ParteLibera
{
public:
    explicit ParteLibera(CorsaImportazione& corsa);

    // The free part that an overwritten document keeps: the new total less the shares and the
    // credit notes (of the current operator) already booked on it. May be negative.
    double TotaliGiustificativo(const QString& progr, double totale);

    // Stores the document's free part from its own three amount columns as they stand: less its
    // shares (current operator) and the credit notes on it of the operator given (the staged row's).
    void AggiornaImportoRimanente(const QString& progr, const QVariant& grupOpeNote, const QVariant& operatoreNote);
    // The free part AggiornaImportoRimanente would store now; none when the document is not there.
    std::optional<double> ImportoRimanente(const QString& progr, const QVariant& grupOpeNote,
                                           const QVariant& operatoreNote);

    // What an invoice has left for a credit note: its ImportoTotaleEuro less the credit notes on it
    // (every operator) and its shares. Throws platform::Errore when the document is not there.
    double VerificaDisponibilita(const QString& progr);

private:
    // The free part with the document's rowid.
    std::optional<std::pair<double, qint64>> Rimanente(const QString& progr, const QVariant& grupOpeNote,
                                                       const QVariant& operatoreNote);
    double Somma(platform::Istruzione& istruzione, const QVariantList& parametri);
    double SommaQuote(const QString& progr);

    CorsaImportazione& m_corsa;
    platform::Istruzione m_quote;
    platform::Istruzione m_noteOperatore;
    platform::Istruzione m_noteTutte;
    platform::Istruzione m_importi;
    platform::Istruzione m_aggiorna;
};

} // namespace exchange
