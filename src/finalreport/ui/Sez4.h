#pragma once

#include "finalreport/ui/FinestraFrontespizio.h"
#include "platform/Contesto.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace finalreport {

// "Sez.4 Autocertificazione di Responsabilità": the advances and payments on account the operator
// received for the project, beside the project's total of demonstrable expenses. Read-only once the
// report is printed in definitive form.
class Sez4 : public FinestraFrontespizio
{
    Q_OBJECT
public:
    explicit Sez4(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* lblNprat;
    QLabel* lblDirettiva;
    QLabel* lblAnnoGest;
    QGroupBox* FraSez4;
    QLineEdit* TxtAnticipiE;
    QLabel* lblTotaleE;
    QPushButton* CmdConf;
    QPushButton* CmdAnn;
    QToolButton* cmdAiuto;

    // The project's total of demonstrable expenses as the window shows it; after a failure (told
    // to the user) the empty text.
    QString CalcolaTotale();

public slots:
    void CmdConf_Click();
    void CmdAnn_Click();
    void TxtAnticipiE_LostFocus();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Form_Load();
    void CaricaDati();
};

void ApriSez4(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace finalreport
