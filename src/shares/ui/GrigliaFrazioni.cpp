#include "shares/ui/GrigliaFrazioni.h"

#include <algorithm>
#include <cmath>

#include <QHeaderView>

#include "frame/ui/LarghezzaIntestazione.h"

namespace shares {

GrigliaFrazioni::GrigliaFrazioni(QWidget* parent) : QTableView(parent)
{
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(4);
    setWordWrap(false);
}

void GrigliaFrazioni::ImpostaFrazioni(std::vector<double> frazioni)
{
    m_frazioni = std::move(frazioni);
    Dimensiona();
}

void GrigliaFrazioni::Dimensiona()
{
    if (model() == nullptr) {
        return;
    }
    for (int c = 0; c < model()->columnCount(); ++c) {
        const int quota = c < static_cast<int>(m_frazioni.size())
                              ? static_cast<int>(std::lround(m_frazioni[c] * width()))
                              : columnWidth(c);
        // A large font may need more than the column's share for its heading: the grid then scrolls.
        setColumnWidth(c, std::max(quota, frame::LarghezzaIntestazione(*horizontalHeader(), c)));
    }
}

void GrigliaFrazioni::setModel(QAbstractItemModel* modello)
{
    QTableView::setModel(modello);
    if (modello != nullptr) {
        connect(modello, &QAbstractItemModel::headerDataChanged, this, &GrigliaFrazioni::Dimensiona);
        connect(modello, &QAbstractItemModel::modelReset, this, &GrigliaFrazioni::Dimensiona);
    }
}

void GrigliaFrazioni::resizeEvent(QResizeEvent* evento)
{
    QTableView::resizeEvent(evento);
    Dimensiona();
}

} // namespace shares
