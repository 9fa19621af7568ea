#pragma once

#include <array>

#include <QString>

#include "platform/Contesto.h"

class QGroupBox;
class QLabel;
class QWidget;

namespace finalreport {

// The frame " Criteri Selezionati " (Frame6) of the R/1 print and of the statistics annex: management
// year, call, project, decision with its date and the protocol of the act of adhesion.
struct CriteriRendiconto
{
    QGroupBox* Frame6 = nullptr;
    QLabel* lblAnnoGest = nullptr;
    QLabel* lblDirettiva = nullptr;
    QLabel* lblNprat = nullptr;
    QLabel* lblNumDetermina = nullptr;
    QLabel* lblDataDetermina = nullptr;
    QLabel* lblNProt = nullptr;

    // nomiDidascalie: the names of the six captions, in the order of the values above (each window
    // named them its own way).
    static CriteriRendiconto Crea(const std::array<QString, 6>& nomiDidascalie, QWidget* parent = nullptr);
    // The values of the current selection.
    void Mostra(const platform::Contesto& ctx) const;
};

} // namespace finalreport
