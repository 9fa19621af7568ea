#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QDialog>
#include <QStyledItemDelegate>

#include "finalreport/AllegatiSez5.h"
#include "platform/Contesto.h"

class QBoxLayout;
class QGroupBox;
class QLabel;
class QPalette;
class QTableView;
class QToolButton;

namespace home {
class ModelloRighe;
}

namespace finalreport {

// The colours of a data cell: the current cell highlighted, the rest of its row pale yellow, every
// other cell the window colour.
struct ColoriCella
{
    QColor sfondo;
    QColor testo;
};
inline const QColor GialloRiga = QColor(255, 255, 192);
ColoriCella ColoreCella(int riga, int colonna, int rigaCorrente, int colonnaCorrente, const QPalette& tavolozza);

// Paints each cell of a grid from the grid's current cell, so that moving it recolours the grid
// without touching a cell.
class DelegatoCellaCorrente : public QStyledItemDelegate
{
public:
    explicit DelegatoCellaCorrente(QTableView* griglia);

protected:
    void initStyleOption(QStyleOptionViewItem* opzione, const QModelIndex& indice) const override;

private:
    QTableView* m_griglia;
};

// A column of a header format string: "<" left, "^" centred, ">" right, then the caption.
struct ColonnaFormato
{
    QString intestazione;
    Qt::Alignment allineamento = Qt::AlignLeft;
};
std::vector<ColonnaFormato> LeggiFormato(const QString& formato);

// The three windows of the participants' annex share this: a grid whose header comes from a format
// string and whose column widths are fractions of its width, with column 0 a narrow empty column;
// the colouring of the current cell; F1 and the help button naming the guide; "Esci".
class GrigliaAllegati : public QDialog
{
    Q_OBJECT
public:
    // The grid's current data row (from 1) and column; 0 when none.
    int RigaCorrente() const;
    int ColonnaCorrente() const;
    QTableView* Griglia() const { return m_griglia; }
    const home::ModelloRighe& Modello() const { return *m_modello; }
    // The widths of the grid's columns, in pixels, as last applied.
    std::vector<int> Larghezze() const;

    // Shows the help message; F1 calls it too.
    void MostraGuida();
    // Repaints the cells from the current cell.
    void EvidenziaCellaCorrente();
    // Makes current the cell kept in m_rigaRipristino, m_colonnaRipristino (nothing sets them).
    void RipristinaCellaGriglia();
    // The help and exit pictures of the shared picture holder.
    void ImpostaImmaginiPulsanti();

protected:
    GrigliaAllegati(platform::Contesto& ctx, const QString& nomeGriglia, bool f1AlRilascio, QWidget* parent);

    // Sets the header from the format string.
    void ImpostaIntestazioneGriglia(const QString& formato);
    // Column 0 gets 1/50 of the grid, the data columns the fractions given.
    void ImpostaLarghezzeColonne(const std::vector<double>& frazioni);
    // Fills the grid from the rows the loader reads; a failure is shown ("number - description")
    // and leaves the grid without rows.
    void RiempiGriglia(const std::function<RigheGriglia()>& carica);
    // The criteria frame of the participants list and of the group services, filled.
    QWidget* CreaCriteri();
    // The window's body: the frame of the grid goes in it, then the buttons' row (the window's own
    // buttons are put before "Esci" and the help button).
    QBoxLayout* m_corpo;
    QBoxLayout* m_pulsanti;
    QGroupBox* m_cornice;

    void keyPressEvent(QKeyEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

    platform::Contesto& m_ctx;
    QToolButton* SSCommandEsci;
    QToolButton* SSCommandHelp;
    int m_rigaRipristino = 0;
    int m_colonnaRipristino = 0;

private:
    void ApplicaLarghezze();

    QTableView* m_griglia;
    home::ModelloRighe* m_modello = nullptr;
    std::vector<double> m_frazioni;
    bool m_f1AlRilascio;
};

} // namespace finalreport
