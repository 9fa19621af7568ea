#pragma once

#include <QDialog>

#include "platform/Contesto.h"

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace server {

// The identification before a download: the operator (typed only when none is known yet), the
// e-mail address and the family of calls. An empty ctx.IndirizzoEMail after it means the user
// left it, by "Esci", Esc or the close box alike.
class FrmPwd : public QDialog
{
    Q_OBJECT

public:
    explicit FrmPwd(platform::Contesto& ctx, QWidget* parent = nullptr);

    // The help topic chosen by the caller tag.
    int ContestoAiuto() const { return m_contestoAiuto; }

    QLabel* Label6;
    QLabel* Label2;
    QLineEdit* txtOperatore;
    QLineEdit* txtGRupo;
    QLabel* Label5;
    QLineEdit* TxtOper;
    QLabel* Label3;
    QLineEdit* txtEMail;
    QGroupBox* FrmOption;
    QRadioButton* optAttivita;
    QRadioButton* optNuPasi;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* cmdConferma;
    QPushButton* CmdEsci;

public slots:
    void cmdConferma_Click();
    void CmdEsci_Click();
    void Command1_Click();
    void Command2_Click();
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    bool ControllaOperatore();

    platform::Contesto& m_ctx;
    int m_contestoAiuto = 21500;
};

} // namespace server
