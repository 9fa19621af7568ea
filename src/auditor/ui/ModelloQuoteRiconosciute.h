#pragma once

#include <vector>

#include <QAbstractTableModel>

#include "auditor/QuoteRiconosciute.h"

namespace auditor {

// The grid of recognised amounts per share: 18 columns, the screen text as display role, the raw
// value (amount, date, code) as ValoreRole for sorting, and the current row's highlight as the
// background and text colours of its cells.
class ModelloQuoteRiconosciute : public QAbstractTableModel
{
public:
    enum Colonna
    {
        Vuota,
        Progr,
        SoggettoIntestatario,
        GruppoSpesa,
        VoceSpesa,
        Descrizione,
        TipologiaDocumento,
        NumeroDocumento,
        DataDocumento,
        Riferimento,
        ImportoDocumento,
        QuotaParte,
        Imponibile,
        IvaAltriOneri,
        DataPagamento,
        ModalitaPagamento,
        ImportoAmmissibile,
        DocumentiVidimati,
        NumeroColonne
    };
    static constexpr int ValoreRole = Qt::UserRole + 1;

    explicit ModelloQuoteRiconosciute(QObject* parent = nullptr);

    void Imposta(std::vector<QuotaRiconosciuta> quote);
    const QuotaRiconosciuta& Quota(int riga) const { return m_quote.at(static_cast<std::size_t>(riga)); }
    // The cell whose row is highlighted; -1 for none.
    void ImpostaCellaCorrente(int riga, int colonna);
    QString Testo(int riga, int colonna) const;
    // The width of each column as a fraction of the grid's (0: hidden; -1: what is left).
    static double Larghezza(int colonna);

    int rowCount(const QModelIndex& genitore = {}) const override;
    int columnCount(const QModelIndex& genitore = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo) const override;

private:
    QVariant Valore(const QuotaRiconosciuta& quota, int colonna) const;

    std::vector<QuotaRiconosciuta> m_quote;
    int m_riga = -1;
    int m_colonna = -1;
};

} // namespace auditor
