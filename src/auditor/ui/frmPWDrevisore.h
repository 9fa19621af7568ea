#pragma once

#include <QDialog>

#include "platform/Contesto.h"

class QLineEdit;
class QPushButton;

namespace auditor {

// "Accesso a Sezione Riservata": the auditor types the reserved section's password. "Conferma"
// leaves the text exactly as typed in ctx.PasswordRevisore, "Annulla" leaves it empty; the hub
// fetches and compares.
class frmPWDrevisore : public QDialog
{
    Q_OBJECT
public:
    frmPWDrevisore(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLineEdit* txtPWD;
    QPushButton* CmdSele2;
    QPushButton* CmdEsci2;

    void CmdSele2_Click();
    void CmdEsci2_Click();

private:
    platform::Contesto& m_ctx;
};

// Shows the prompt modally, as the hub's auditor entry does.
void ApriFrmPWDrevisore(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace auditor
