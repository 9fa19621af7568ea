#pragma once

#include <QDialog>

#include "platform/Contesto.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace finalreport {

// " Dati Complessivi dell'Atto di Adesione": per macro cost item, the approved and the declared
// amounts of the project's activities reported in section 1, with their grand totals. Read-only.
class Sez1_DatiComplessivi_P : public QDialog
{
    Q_OBJECT
public:
    explicit Sez1_DatiComplessivi_P(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* lblAnnoGest;
    QLabel* lblDirettiva;
    QLabel* lblNprat;
    QLabel* lblNumDetermina;
    QLabel* lblDataDetermina;
    QLabel* lblNProt;
    QTableWidget* grdSpese;
    QLabel* lblTotPrev;
    QLabel* lblTotCons;
    QPushButton* CmdAnnul;
    QToolButton* cmdAiuto;

public slots:
    void CmdAnnul_Click();
    void cmdAiuto_Click();

private:
    void CaricaDatiComplessivi();

    platform::Contesto& m_ctx;
};

} // namespace finalreport
