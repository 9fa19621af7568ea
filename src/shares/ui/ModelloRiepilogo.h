#pragma once

#include <vector>

#include <QAbstractTableModel>

#include "shares/ServizioRiepilogo.h"

namespace shares {

// The summary grid: a fixed first column, the macro-voce and cost-item codes, the description and
// the amount; the macro-voce total rows light yellow with bold codes, description and amount.
// With no rows it shows one empty row.
class ModelloRiepilogo : public QAbstractTableModel
{
public:
    static constexpr int NumeroColonne = 5;

    using QAbstractTableModel::QAbstractTableModel;

    void Carica(std::vector<RigaRiepilogo> righe);
    // The text of a cell, as the grid shows it ("" outside the rows).
    QString Testo(int riga, int colonna) const;
    const std::vector<RigaRiepilogo>& Righe() const { return m_righe; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento,
                        int ruolo = Qt::DisplayRole) const override;

private:
    std::vector<RigaRiepilogo> m_righe;
};

} // namespace shares
