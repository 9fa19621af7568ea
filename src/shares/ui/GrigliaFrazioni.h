#pragma once

#include <vector>

#include <QTableView>

namespace shares {

// A grid whose columns take fixed fractions of the grid's own width, kept as the window is resized.
class GrigliaFrazioni : public QTableView
{
public:
    explicit GrigliaFrazioni(QWidget* parent = nullptr);

    void ImpostaFrazioni(std::vector<double> frazioni);
    void Dimensiona();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    std::vector<double> m_frazioni;
};

} // namespace shares
