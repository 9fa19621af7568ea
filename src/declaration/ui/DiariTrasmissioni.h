#pragma once

#include <QDialog>

#include "platform/Contesto.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace declaration {

// The diary of the final report's transmissions of the current project: how many there were.
class frmDiarioTrasm : public QDialog
{
    Q_OBJECT
public:
    explicit frmDiarioTrasm(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* lblDirettiva;
    QLabel* lblAnnoGestione;
    QLabel* lblNumPratica;
    QLabel* lblNTrasm;
    QLabel* lblNTrasm2;
    QPushButton* CmdEsci;
};

// The diary of the periodic declarations' transmissions of the current project, in period order.
class DiarioTrasmDichiaraz : public QDialog
{
    Q_OBJECT
public:
    explicit DiarioTrasmDichiaraz(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* lblDirettiva;
    QLabel* lblAnnoGestione;
    QLabel* lblNumPratica;
    QLabel* lblNTrasm;
    QTableWidget* FlexGrTrasmissioni;
    QPushButton* CmdEsci;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void CaricaTrasmissioni();
    platform::Contesto& m_ctx;
};

} // namespace declaration
