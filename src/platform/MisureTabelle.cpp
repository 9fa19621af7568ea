/*
 * Works out table measures from the formats of a QTextDocument, without asking its layout.
 * RaccogliTabelle walks the frame tree to find the tables, and Margine combines a cell's format
 * with its table's for one side. Margine and MarginiOrizzontali return unscaled lengths, so a
 * caller that compares them with widths on the device multiplies them by ScalaFormati first.
 */
#include "platform/MisureTabelle.h"

#include <algorithm>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QTextFormat>
#include <QTextFrame>
#include <QTextTable>

namespace platform {

qreal ScalaFormati(const QPaintDevice* dispositivo)
{
    if (dispositivo == nullptr) {
        return 1;
    }
    const QScreen* schermo = QGuiApplication::primaryScreen();
    // The fallback of 96 also serves a program running without a screen. A 1200 dpi printer
    // against a 96 dpi screen gives 12.5.
    const int risoluzioneSchermo = schermo == nullptr || QCoreApplication::testAttribute(Qt::AA_Use96Dpi)
                                       ? 96
                                       : qRound(schermo->logicalDotsPerInchY());
    return qreal(dispositivo->logicalDpiY()) / risoluzioneSchermo;
}

void RaccogliTabelle(QTextFrame& cornice, std::vector<QTextTable*>& tabelle)
{
    for (QTextFrame* figlia : cornice.childFrames()) {
        if (auto* tabella = qobject_cast<QTextTable*>(figlia)) {
            tabelle.push_back(tabella);
        }
        // The descent enters plain frames as well as tables, so a table nested in either is found.
        RaccogliTabelle(*figlia, tabelle);
    }
}

qreal Margine(const QTextCharFormat& formato, const QTextTableFormat& formatoTabella, Lato lato)
{
    struct Proprieta
    {
        QTextFormat::Property padding;
        QTextFormat::Property bordo;
        QTextFormat::Property stile;
    };
    static constexpr Proprieta perLato[] = {
        {QTextFormat::TableCellTopPadding, QTextFormat::TableCellTopBorder,
         QTextFormat::TableCellTopBorderStyle},
        {QTextFormat::TableCellBottomPadding, QTextFormat::TableCellBottomBorder,
         QTextFormat::TableCellBottomBorderStyle},
        {QTextFormat::TableCellLeftPadding, QTextFormat::TableCellLeftBorder,
         QTextFormat::TableCellLeftBorderStyle},
        {QTextFormat::TableCellRightPadding, QTextFormat::TableCellRightBorder,
         QTextFormat::TableCellRightBorderStyle},
    };
    // The index works only while perLato keeps the order of Lato's values.
    const Proprieta& proprieta = perLato[static_cast<int>(lato)];
    qreal larghezza = 0;
    // A border width without a style counts as no border.
    if (formato.hasProperty(proprieta.stile)) {
        larghezza = formato.hasProperty(proprieta.bordo) ? formato.doubleProperty(proprieta.bordo) : 3;
    }
    if (formatoTabella.borderCollapse()) {
        // Two neighbouring cells take half each of the border they share, at least the grid's.
        const qreal griglia = formatoTabella.border() >= 1 ? std::max<qreal>(1, formatoTabella.border()) : 0;
        // A cell border of 3 against a grid of 1 gives 3 / 2 = 1.5.
        larghezza = std::max(larghezza, griglia) / 2;
    }
    return (formato.hasProperty(proprieta.padding) ? formato.doubleProperty(proprieta.padding)
                                                   : formatoTabella.cellPadding()) +
           larghezza;
}

qreal MarginiOrizzontali(const QTextCharFormat& formato, const QTextTableFormat& formatoTabella)
{
    return Margine(formato, formatoTabella, Lato::Sinistra) + Margine(formato, formatoTabella, Lato::Destra);
}

} // namespace platform
