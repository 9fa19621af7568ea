#pragma once

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>

namespace shares {

// The light yellow of the summary's macro-voce rows and of the documents grid's current row.
inline QColor GialloChiaro()
{
    return QColor(255, 255, 192);
}

// The grids' fixed first column, in the colour of the headers.
inline QColor ColoreColonnaFissa()
{
    return QGuiApplication::palette().color(QPalette::Button);
}

inline QFont CarattereGrassetto()
{
    QFont carattere = QGuiApplication::font();
    carattere.setBold(true);
    return carattere;
}

} // namespace shares
