/*
 * Holds the rows, column layout and highlight of a section-1 grid, and keeps the column widths in
 * proportion to the grid. A format string fixes the number of columns, then Imposta supplies rows
 * that are padded to that number, and the view reads everything through data and headerData.
 * Changing the format empties the rows, so they must be supplied again afterwards.
 * LarghezzeProporzionali works apart from the model: it watches the grid's viewport and sets the
 * widths again at each resize.
 */
#include "section1/ui/ModelloSezione1.h"

#include <algorithm>
#include <cmath>

#include <QBrush>
#include <QColor>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>

namespace section1 {

ModelloSezione1::ModelloSezione1(const QString& formato, QObject* parent) : QAbstractTableModel(parent)
{
    ImpostaFormato(formato);
}

// Rows and highlight are dropped because they refer to the old columns. "|^           |<Spese
// |>Totale " gives four columns: the leading bar makes an empty first header, followed by a blank
// centred one, "Spese " on the left and "Totale " on the right.
void ModelloSezione1::ImpostaFormato(const QString& formato)
{
    beginResetModel();
    m_intestazioni.clear();
    m_allineamenti.clear();
    m_righe.clear();
    m_riga = -1;
    m_colonna = -1;
    // Empty segments count as columns, so even an empty format gives one.
    for (const QString& segmento : formato.split(QLatin1Char('|'))) {
        Qt::Alignment allineamento = Qt::AlignLeft;
        QString testo = segmento;
        if (testo.startsWith(QLatin1Char('^'))) {
            allineamento = Qt::AlignHCenter;
            testo.remove(0, 1);
        } else if (testo.startsWith(QLatin1Char('>'))) {
            allineamento = Qt::AlignRight;
            testo.remove(0, 1);
        } else if (testo.startsWith(QLatin1Char('<'))) {
            testo.remove(0, 1);
        }
        m_intestazioni << testo;
        m_allineamenti << allineamento;
    }
    endResetModel();
}

// Short rows are filled with empty cells, which lets ImpostaCella index any column of the layout.
// Longer rows keep their extra cells: the view doesn't show them, but Cella can still read them.
// The highlight is cleared.
void ModelloSezione1::Imposta(QList<QStringList> righe)
{
    beginResetModel();
    m_righe = std::move(righe);
    for (QStringList& riga : m_righe) {
        while (riga.size() < m_intestazioni.size()) {
            riga << QString();
        }
    }
    m_riga = -1;
    m_colonna = -1;
    endResetModel();
}

// A position outside the grid is ignored without a signal.
void ModelloSezione1::ImpostaCella(int riga, int colonna, const QString& testo)
{
    if (riga < 0 || riga >= m_righe.size() || colonna < 0 || colonna >= m_intestazioni.size()) {
        return;
    }
    m_righe[riga][colonna] = testo;
    emit dataChanged(index(riga, colonna), index(riga, colonna));
}

// Returns an empty string for a position outside the row, so callers can't tell it from an empty
// cell.
QString ModelloSezione1::Cella(int riga, int colonna) const
{
    if (riga < 0 || riga >= m_righe.size() || colonna < 0 || colonna >= m_righe.at(riga).size()) {
        return {};
    }
    return m_righe.at(riga).at(colonna);
}

// The whole grid is announced as changed, because switching the highlight also recolours the rows
// that aren't chosen. With no rows there is no valid index to announce.
void ModelloSezione1::Evidenzia(int riga, int colonna)
{
    m_riga = riga;
    m_colonna = colonna;
    if (!m_righe.isEmpty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

// A table has no children, so a valid parent gives 0, here and in columnCount.
int ModelloSezione1::rowCount(const QModelIndex& genitore) const
{
    return genitore.isValid() ? 0 : static_cast<int>(m_righe.size());
}

int ModelloSezione1::columnCount(const QModelIndex& genitore) const
{
    return genitore.isValid() ? 0 : static_cast<int>(m_intestazioni.size());
}

QVariant ModelloSezione1::data(const QModelIndex& indice, int ruolo) const
{
    if (!indice.isValid()) {
        return {};
    }
    const int colonna = indice.column();
    // The fixed first column and the last column keep their colours.
    const bool colorata = m_riga >= 0 && colonna >= 1 && colonna < columnCount() - 1;
    switch (ruolo) {
    case Qt::DisplayRole:
        return Cella(indice.row(), colonna);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | m_allineamenti.value(colonna, Qt::AlignLeft));
    case Qt::BackgroundRole:
        // With the five columns of Formato60 only columns 1 to 3 are coloured. An empty value
        // leaves the view's default colours.
        if (!colorata) {
            return {};
        }
        if (indice.row() == m_riga && colonna == m_colonna) {
            return QBrush(QGuiApplication::palette().color(QPalette::Highlight));
        }
        return indice.row() == m_riga ? QBrush(QColor(255, 255, 192))
                                      : QBrush(QGuiApplication::palette().color(QPalette::Base));
    case Qt::ForegroundRole:
        if (!colorata) {
            return {};
        }
        return indice.row() == m_riga && colonna == m_colonna
                   ? QBrush(QGuiApplication::palette().color(QPalette::Base))
                   : QBrush(Qt::black);
    default:
        return {};
    }
}

QVariant ModelloSezione1::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (orientamento == Qt::Horizontal && sezione >= 0 && sezione < m_intestazioni.size()) {
        if (ruolo == Qt::DisplayRole) {
            return m_intestazioni.at(sezione);
        }
        if (ruolo == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::AlignVCenter | m_allineamenti.at(sezione));
        }
    }
    // Vertical headers and the other roles get the default behaviour of Qt.
    return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
}

// The filter is on the viewport because its width, without headers and scroll bars, is what the
// fractions refer to. No width is set until the first resize or a direct call.
LarghezzeProporzionali::LarghezzeProporzionali(QTableView* griglia, std::vector<double> frazioni)
    : QObject(griglia), m_griglia(griglia), m_frazioni(std::move(frazioni))
{
    griglia->viewport()->installEventFilter(this);
}

void LarghezzeProporzionali::ImpostaFrazioni(std::vector<double> frazioni)
{
    m_frazioni = std::move(frazioni);
    Applica();
}

void LarghezzeProporzionali::Applica()
{
    const double larghezza = m_griglia->viewport()->width();
    QHeaderView* intestazione = m_griglia->horizontalHeader();
    // In a viewport of 1000 pixels, Larghezze60 gives 20, 62 (from 62.5, rounded to even), 375,
    // 175 and 175. A fraction beyond the last header section has no size hint to ask for, so its
    // minimum is 0.
    for (size_t i = 0; i < m_frazioni.size(); ++i) {
        const int colonna = static_cast<int>(i);
        // A header never shows less than its own text.
        const int minimo = colonna < intestazione->count() ? intestazione->sectionSizeHint(colonna) : 0;
        m_griglia->setColumnWidth(colonna,
                                  std::max(minimo, static_cast<int>(std::nearbyint(larghezza * m_frazioni[i]))));
    }
}

// The viewport already has its new size when the event arrives. The event isn't consumed, so the
// grid still handles the resize itself.
bool LarghezzeProporzionali::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::Resize) {
        Applica();
    }
    return QObject::eventFilter(oggetto, evento);
}

} // namespace section1
