#include "frame/ui/LarghezzaIntestazione.h"

#include <algorithm>

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>

namespace frame {

namespace {

int LarghezzaTesto(const QHeaderView& intestazioni, int colonna, const QString& testo)
{
    const QAbstractItemModel* modello = intestazioni.model();
    QStyleOptionHeader opzione;
    opzione.initFrom(&intestazioni);
    opzione.section = colonna;
    opzione.orientation = intestazioni.orientation();
    opzione.text = testo;
    const QVariant carattere = modello->headerData(colonna, intestazioni.orientation(), Qt::FontRole);
    opzione.fontMetrics =
        QFontMetrics(carattere.canConvert<QFont>() ? carattere.value<QFont>().resolve(intestazioni.font())
                                                   : intestazioni.font());
    opzione.icon =
        modello->headerData(colonna, intestazioni.orientation(), Qt::DecorationRole).value<QIcon>();
    if (intestazioni.isSortIndicatorShown() && intestazioni.sortIndicatorSection() == colonna) {
        opzione.sortIndicator = QStyleOptionHeader::SortDown;
    }
    return intestazioni.style()
        ->sizeFromContents(QStyle::CT_HeaderSection, &opzione, QSize(), &intestazioni)
        .width();
}

} // namespace

int LarghezzaIntestazione(const QHeaderView& intestazioni, int colonna)
{
    if (intestazioni.model() == nullptr) {
        return 0;
    }
    const QString testo =
        intestazioni.model()->headerData(colonna, intestazioni.orientation(), Qt::DisplayRole).toString();
    QString parole = testo;
    while (!parole.isEmpty() && parole.back().isSpace()) {
        parole.chop(1);
    }
    if (parole.isEmpty()) {
        return 0;
    }
    if (parole.size() == testo.size()) {
        return LarghezzaTesto(intestazioni, colonna, testo);
    }
    // Qt cuts a heading too long for its column and ends it with an ellipsis.
    return std::min(LarghezzaTesto(intestazioni, colonna, testo),
                    LarghezzaTesto(intestazioni, colonna, parole + QChar(0x2026)));
}

void AllargaAlleIntestazioni(QHeaderView& intestazioni)
{
    for (int colonna = 0; colonna < intestazioni.count(); ++colonna) {
        const int necessaria = LarghezzaIntestazione(intestazioni, colonna);
        if (!intestazioni.isSectionHidden(colonna) && intestazioni.sectionSize(colonna) < necessaria) {
            intestazioni.resizeSection(colonna, necessaria);
        }
    }
}

} // namespace frame
