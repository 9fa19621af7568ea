/*
 * Sizes the columns of a table from the fractions stored by ImpostaFrazioni. Dimensiona does the
 * work, from the grid's current width and headings, so it is run again whenever one of these
 * changes: on new fractions, a resize, changed headings or a model reset.
 */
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
    // Fractions may be set before there is a model; they are kept and applied by a later call.
    if (model() == nullptr) {
        return;
    }
    const int colonne = model()->columnCount();
    std::vector<int> larghezze(static_cast<std::size_t>(colonne));
    std::vector<int> minimi(static_cast<std::size_t>(colonne));
    int eccesso = 0;
    for (int c = 0; c < colonne; ++c) {
        const auto i = static_cast<std::size_t>(c);
        // A column past the given fractions keeps its present width, or its heading's if larger,
        // and takes no part in the exchange below.
        const bool conQuota = i < m_frazioni.size();
        const int quota = conQuota ? static_cast<int>(std::lround(m_frazioni[i] * width())) : columnWidth(c);
        minimi[i] = frame::LarghezzaIntestazione(*horizontalHeader(), c);
        larghezze[i] = std::max(quota, minimi[i]);
        if (conQuota) {
            eccesso += larghezze[i] - quota;
        }
    }
    // A heading that needs more than its column's share takes it from the columns with the largest
    // shares, as far as their own headings allow; only when the headings need more than the grid
    // (a large font) does the grid scroll.
    std::vector<std::size_t> ordine;
    for (std::size_t i = 0; i < m_frazioni.size() && i < larghezze.size(); ++i) {
        ordine.push_back(i);
    }
    std::stable_sort(ordine.begin(), ordine.end(),
                     [this](std::size_t a, std::size_t b) { return m_frazioni[a] > m_frazioni[b]; });
    // In a grid 400 wide, fractions 0.5, 0.3 and 0.2 give 200, 120 and 80; if the last heading
    // needs 110, eccesso is 30 and the first column drops to 170, provided its own heading fits in
    // that.
    for (const std::size_t i : ordine) {
        const int ceduta = std::min(eccesso, larghezze[i] - minimi[i]);
        larghezze[i] -= ceduta;
        eccesso -= ceduta;
    }
    for (int c = 0; c < colonne; ++c) {
        setColumnWidth(c, larghezze[static_cast<std::size_t>(c)]);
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
