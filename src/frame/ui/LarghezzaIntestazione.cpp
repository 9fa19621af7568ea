/*
 * Measures how wide a grid heading must be by asking the widget's own style for the section size,
 * with the text, font, icon and sort arrow the heading would have. LarghezzaIntestazione() decides
 * which text to measure, and AllargaAlleIntestazioni() applies the result to the visible sections
 * that are too narrow. The measuring changes nothing in the header.
 */
#include "frame/ui/LarghezzaIntestazione.h"

#include <algorithm>

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>
#include <QStyleOptionHeader>

namespace frame {

namespace {

// Whether the heading is drawn in bold: the style draws so the heading of a column (or row) that
// holds a selected cell, where the grid highlights them.
bool InGrassetto(const QHeaderView& intestazioni, int colonna, DisegnoIntestazione disegno)
{
    if (!intestazioni.highlightSections()) {
        return false;
    }
    // The widest case counts as bold without looking at the selection, so a column sized once does
    // not become too narrow when a cell in it is selected later.
    if (disegno == DisegnoIntestazione::PiuLargo) {
        return true;
    }
    const QItemSelectionModel* selezione = intestazioni.selectionModel();
    if (selezione == nullptr) {
        return false;
    }
    return intestazioni.orientation() == Qt::Horizontal
               ? selezione->columnIntersectsSelection(colonna, intestazioni.rootIndex())
               : selezione->rowIntersectsSelection(colonna, intestazioni.rootIndex());
}

int LarghezzaTesto(const QHeaderView& intestazioni, int colonna, const QString& testo,
                   DisegnoIntestazione disegno)
{
    const QAbstractItemModel* modello = intestazioni.model();
    QStyleOptionHeader opzione;
    opzione.initFrom(&intestazioni);
    opzione.section = colonna;
    opzione.orientation = intestazioni.orientation();
    opzione.text = testo;
    const QVariant carattere = modello->headerData(colonna, intestazioni.orientation(), Qt::FontRole);
    // A font given by the model may set only some attributes; resolve() takes the others from the
    // header's font.
    QFont font = carattere.canConvert<QFont>() ? carattere.value<QFont>().resolve(intestazioni.font())
                                               : intestazioni.font();
    font.setBold(font.bold() || InGrassetto(intestazioni, colonna, disegno));
    opzione.fontMetrics = QFontMetrics(font);
    opzione.icon =
        modello->headerData(colonna, intestazioni.orientation(), Qt::DecorationRole).value<QIcon>();
    if (intestazioni.isSortIndicatorShown() && intestazioni.sortIndicatorSection() == colonna) {
        // Either arrow takes the same kind of room, so the actual sort direction is not looked up.
        opzione.sortIndicator = QStyleOptionHeader::SortDown;
    }
    return intestazioni.style()
        ->sizeFromContents(QStyle::CT_HeaderSection, &opzione, QSize(), &intestazioni)
        .width();
}

} // namespace

int LarghezzaIntestazione(const QHeaderView& intestazioni, int colonna, DisegnoIntestazione disegno)
{
    if (intestazioni.model() == nullptr) {
        return 0;
    }
    const QString testo =
        intestazioni.model()->headerData(colonna, intestazioni.orientation(), Qt::DisplayRole).toString();
    QString parole = testo;
    // Only blanks at the end are removed; those in front of the words still count in the width.
    while (!parole.isEmpty() && parole.back().isSpace()) {
        parole.chop(1);
    }
    if (parole.isEmpty()) {
        return 0;
    }
    // Equal lengths mean no padding. With "Nome" and three blanks the sizes are 4 and 7, so the
    // padded text and "Nome" plus an ellipsis are both measured and the smaller width wins.
    if (parole.size() == testo.size()) {
        return LarghezzaTesto(intestazioni, colonna, testo, disegno);
    }
    // Qt cuts a heading too long for its column and ends it with an ellipsis.
    return std::min(LarghezzaTesto(intestazioni, colonna, testo, disegno),
                    LarghezzaTesto(intestazioni, colonna, parole + QChar(0x2026), disegno));
}

void AllargaAlleIntestazioni(QHeaderView& intestazioni)
{
    for (int colonna = 0; colonna < intestazioni.count(); ++colonna) {
        const int necessaria = LarghezzaIntestazione(intestazioni, colonna);
        // A hidden section is left alone. A visible one 60 wide that needs 85 becomes 85, while
        // one of 120 stays as it is.
        if (!intestazioni.isSectionHidden(colonna) && intestazioni.sectionSize(colonna) < necessaria) {
            intestazioni.resizeSection(colonna, necessaria);
        }
    }
}

} // namespace frame
