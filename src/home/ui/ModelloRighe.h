/*
 * Holds rows of ready-made text behind Qt's table model interface and sets up the view that shows
 * them. A window builds the model with its headers, passes it to CreaGriglia and replaces the rows
 * through Imposta; the view then asks for sizes, texts and alignment. The two row helpers share -1
 * as the sign for no current row.
 */
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace home {

// A read-only grid model over the rows a service handed it: one text per cell, the headers and
// the alignment of each column given by the window.
class ModelloRighe : public QAbstractTableModel
{
public:
    ModelloRighe(QStringList intestazioni, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_intestazioni(std::move(intestazioni))
    {}

    // The reset makes attached views drop their current row and selection. A window that wants to
    // keep the row must read it with RigaCorrente first and set it again afterwards.
    void Imposta(QList<QStringList> righe)
    {
        beginResetModel();
        m_righe = std::move(righe);
        endResetModel();
    }
    void AllineaADestra(int colonna) { m_destra << colonna; }
    void AllineaAlCentro(int colonna) { m_centro << colonna; }
    void ImpostaIntestazione(int colonna, const QString& testo)
    {
        m_intestazioni[colonna] = testo;
        emit headerDataChanged(Qt::Horizontal, colonna, colonna);
    }
    // The row and column must already exist: unlike Cella, this does no range check. Only the one
    // cell is announced to the views.
    void ImpostaCella(int riga, int colonna, const QString& testo)
    {
        m_righe[riga][colonna] = testo;
        emit dataChanged(index(riga, colonna), index(riga, colonna));
    }
    const QList<QStringList>& Righe() const { return m_righe; }
    QString Cella(int riga, int colonna) const
    {
        // A row may hold fewer texts than there are headers: with five headers and three texts,
        // columns 3 and 4 show blank.
        if (riga < 0 || riga >= m_righe.size() || colonna < 0 || colonna >= m_righe.at(riga).size()) {
            return {};
        }
        return m_righe.at(riga).at(colonna);
    }

    int rowCount(const QModelIndex& genitore = {}) const override
    {
        // A flat table has no children, so a valid parent counts zero rows.
        return genitore.isValid() ? 0 : static_cast<int>(m_righe.size());
    }
    int columnCount(const QModelIndex& genitore = {}) const override
    {
        return genitore.isValid() ? 0 : static_cast<int>(m_intestazioni.size());
    }
    QVariant data(const QModelIndex& indice, int ruolo) const override
    {
        if (!indice.isValid()) {
            return {};
        }
        if (ruolo == Qt::DisplayRole) {
            return Cella(indice.row(), indice.column());
        }
        if (ruolo == Qt::TextAlignmentRole) {
            // Right alignment wins if a column was registered in both lists.
            const Qt::Alignment orizzontale = m_destra.contains(indice.column())   ? Qt::AlignRight
                                              : m_centro.contains(indice.column()) ? Qt::AlignHCenter
                                                                                   : Qt::AlignLeft;
            return QVariant::fromValue(Qt::AlignVCenter | orizzontale);
        }
        return {};
    }
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo) const override
    {
        if (ruolo == Qt::DisplayRole && orientamento == Qt::Horizontal && sezione < m_intestazioni.size()) {
            return m_intestazioni.at(sezione);
        }
        // Vertical headers end up here and get Qt's default, the row number counted from 1.
        return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
    }

private:
    QStringList m_intestazioni;
    QList<QStringList> m_righe;
    QList<int> m_destra;
    QList<int> m_centro;
};

} // namespace home

#include <QHeaderView>
#include <QTableView>

namespace home {

// A read-only grid whose current row the user moves, over a model of the window.
inline QTableView* CreaGriglia(QWidget* genitore, QAbstractItemModel* modello, const QString& nome)
{
    auto* griglia = new QTableView(genitore);
    griglia->setObjectName(nome);
    // The view does not take ownership of the model, which must be kept alive by its own parent or
    // by the window.
    griglia->setModel(modello);
    griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    griglia->verticalHeader()->setDefaultSectionSize(griglia->fontMetrics().height() + 6);
    griglia->horizontalHeader()->setStretchLastSection(true);
    return griglia;
}

// Makes the row current and selected; -1 leaves the grid without a current row.
inline void ImpostaRigaCorrente(QTableView* griglia, int riga)
{
    // The range check also covers a row remembered from a longer list: with three rows, 2 is
    // accepted and 3 clears the current row.
    if (riga < 0 || riga >= griglia->model()->rowCount()) {
        griglia->setCurrentIndex(QModelIndex());
        return;
    }
    griglia->setCurrentIndex(griglia->model()->index(riga, 0));
    griglia->selectRow(riga);
}

inline int RigaCorrente(const QTableView* griglia)
{
    const QModelIndex corrente = griglia->currentIndex();
    return corrente.isValid() ? corrente.row() : -1;
}

} // namespace home
