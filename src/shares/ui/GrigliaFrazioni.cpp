#include "shares/ui/GrigliaFrazioni.h"

#include <cmath>

#include <QHeaderView>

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
    const int colonne = std::min(static_cast<int>(m_frazioni.size()), model()->columnCount());
    for (int c = 0; c < colonne; ++c) {
        setColumnWidth(c, static_cast<int>(std::lround(m_frazioni[c] * width())));
    }
}

void GrigliaFrazioni::resizeEvent(QResizeEvent* evento)
{
    QTableView::resizeEvent(evento);
    Dimensiona();
}

} // namespace shares
