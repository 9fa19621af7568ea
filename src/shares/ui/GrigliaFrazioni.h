#pragma once

#include <vector>

#include <QTableView>

namespace shares {

// A grid whose columns take fixed fractions of the grid's own width, kept as the window is resized,
// each at least as wide as its heading (the room a heading needs beyond its share is taken from the
// largest shares).
class GrigliaFrazioni : public QTableView
{
public:
    explicit GrigliaFrazioni(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* modello) override;
    void ImpostaFrazioni(std::vector<double> frazioni);
    void Dimensiona();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    std::vector<double> m_frazioni;
};

} // namespace shares
