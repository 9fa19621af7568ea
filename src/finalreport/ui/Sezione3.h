#pragma once

#include <QVariant>

#include "finalreport/Frontespizio.h"
#include "finalreport/ui/FinestraFrontespizio.h"
#include "platform/Contesto.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace finalreport {

// "Estremi per il versamento (Dati Bancari)": section 3 of the final report's front page, the bank
// account of the payment. A project without bank data starts from the operator's defaults; an
// Italian IBAN gives the CIN, ABI, CAB and account number. "Conferma" checks and saves the project's
// data and the operator's defaults; the report printed in definitive form leaves them read-only.
class Sezione3 : public FinestraFrontespizio
{
    Q_OBJECT
public:
    explicit Sezione3(platform::Contesto& ctx, QWidget* parent = nullptr);

    QGroupBox* FraSez3;
    QLineEdit* TxtContIntCC;
    QLineEdit* TxtContNumCC;
    QLineEdit* txtABI;
    QLineEdit* TxtContDesBanca;
    QLineEdit* txtCAB;
    QLineEdit* TxtContAge;
    QLineEdit* TxtContIndirAge;
    QLineEdit* txtCIN;
    QLineEdit* txtIban;
    QLineEdit* txtBIC;
    QPushButton* CmdConf;
    QPushButton* CmdAnn;
    QToolButton* cmdAiuto;
    QLabel* LblMsg;

    // The checks of "Conferma"; on a failure the message is shown and the box takes the focus.
    bool ControllaDatiBancari();
    // Does nothing, and nothing calls it: the IBAN gives ABI and CAB (DividiIban).
    void RicavaAbiCab(const QVariant& valore);

public slots:
    void CmdConf_Click();
    void CmdAnn_Click();
    void txtIban_Change();
    void txtIban_LostFocus();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Form_Load();
    void CaricaDati();
    DatiBancari DallaFinestra() const;
};

void ApriSezione3(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace finalreport
