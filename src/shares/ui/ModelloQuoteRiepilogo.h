#pragma once

#include <vector>

#include <QAbstractTableModel>

#include "shares/ServizioRiepilogo.h"

namespace shares {

// The documents grid: the shares behind a summary row with their documents. It paints itself from
// the cell the user moved to: that cell in the highlight colours, the rest of its row light yellow,
// every other cell plain; the last column ("Importo rimanente") and the fixed first column are never
// painted.
class ModelloQuoteRiepilogo : public QAbstractTableModel
{
public:
    static constexpr int NumeroColonne = 14;

    using QAbstractTableModel::QAbstractTableModel;

    // The shares; an empty list shows one empty row.
    void Carica(std::vector<QuotaRiepilogo> quote);
    // Empties the cells and keeps the rows.
    void SvuotaCelle();
    // Only the header row.
    void SoloIntestazione();
    // The cell the user moved to; the painting follows it.
    void ImpostaCellaCorrente(int riga, int colonna);
    void AzzeraCellaCorrente();

    QString Testo(int riga, int colonna) const;
    int NumeroQuote() const { return static_cast<int>(m_quote.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento,
                        int ruolo = Qt::DisplayRole) const override;

private:
    void Reimposta(std::vector<QuotaRiepilogo> quote, int righeVuote);

    std::vector<QuotaRiepilogo> m_quote;
    int m_righeVuote = 1;
    int m_rigaCorrente = -1;
    int m_colonnaCorrente = -1;
};

} // namespace shares
