#pragma once

#include <vector>

#include <QAbstractTableModel>
#include <QList>
#include <QObject>
#include <QStringList>

class QTableView;

namespace section1 {

// The layouts of the section-1 grids and their column widths as fractions of the grid's width.
inline const QString FormatoApprovato = QStringLiteral("|^           |<Spese |>Totale ");
inline const QString Formato60 = QStringLiteral("|^           |<Spese |>Totale Quote Parte |>Totale Riconosciuto ");
inline const QString Formato59 =
    QStringLiteral("|^           |<Spese |>Totale Parametri |>Totale Quote Parte |>Totale Riconosciuto ");
inline const std::vector<double> Larghezze4{1.0 / 50, 1.0 / 16, 11.0 / 16, 6.0 / 40};
inline const std::vector<double> Larghezze60{1.0 / 50, 1.0 / 16, 3.0 / 8, 7.0 / 40, 7.0 / 40};
inline const std::vector<double> Larghezze59{1.0 / 50, 1.0 / 16, 3.0 / 8, 6.0 / 40, 6.0 / 40, 7.0 / 40};

// A section-1 grid over the rows the window hands it: its columns are laid out by a format string
// ("|^           |<Spese |>Totale ": one segment per column, "^" centred, "<" left, ">" right, then
// the header), and the recognised grid shows its selection colours: the chosen cell in the
// highlight colours, the rest of its row pale yellow. No SQL.
class ModelloSezione1 : public QAbstractTableModel
{
public:
    explicit ModelloSezione1(const QString& formato, QObject* parent = nullptr);

    // A new layout; the rows are emptied.
    void ImpostaFormato(const QString& formato);
    void Imposta(QList<QStringList> righe);
    void ImpostaCella(int riga, int colonna, const QString& testo);
    QString Cella(int riga, int colonna) const;
    // The highlighted cell; a row of -1 shows no highlight.
    void Evidenzia(int riga, int colonna);
    int RigaEvidenziata() const { return m_riga; }
    int ColonnaEvidenziata() const { return m_colonna; }

    int rowCount(const QModelIndex& genitore = {}) const override;
    int columnCount(const QModelIndex& genitore = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo) const override;

private:
    QStringList m_intestazioni;
    QList<Qt::Alignment> m_allineamenti;
    QList<QStringList> m_righe;
    int m_riga = -1;
    int m_colonna = -1;
};

// Keeps the grid's column widths at the given fractions of its width, each rounded to a whole
// number (halves to even).
class LarghezzeProporzionali : public QObject
{
public:
    LarghezzeProporzionali(QTableView* griglia, std::vector<double> frazioni);
    void ImpostaFrazioni(std::vector<double> frazioni);
    void Applica();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QTableView* m_griglia;
    std::vector<double> m_frazioni;
};

} // namespace section1
