#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "finalreport/ui/ControlliSezione1.h"
#include "platform/Contesto.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace finalreport {

// The choice of the activity whose section-1 data are handled, or of the overall data of the
// adhesion act, in the operator's or the auditor's mode (ModalitaSezione1). "Avanti" enforces the
// order of related activities and opens the section-1 statement; closing undoes the first use of
// the projects none of whose courses was handled. `sezione1` opens the statement (the program's is
// section1::AperturaSezione1DaSelezione, which this folder cannot reach); left empty it says that it
// is not available yet.
class Sez1_SelCorso : public QDialog
{
    Q_OBJECT
public:
    Sez1_SelCorso(platform::Contesto& ctx, std::function<void()> sezione1, QWidget* parent = nullptr);

    QLabel* lblDirettiva;
    QLabel* lblAnnoGest;
    QLabel* lblNprat;
    QLabel* lblNumDetermina;
    QLabel* lblDataDetermina;
    QLabel* lblNProt;
    QRadioButton* optDatiComplessivi;
    QRadioButton* optDatiConsuntivo;
    QLabel* lblTitolo;
    QLabel* Label2;
    QLabel* lblCombo;
    QComboBox* cmbCorsi;
    QLabel* Label19;
    QLabel* lblComp;
    QLabel* lblDenComp;
    QLabel* lblRendicontato;
    QLabel* LblMsg;
    QPushButton* CmdConfer;
    QPushButton* CmdAnnul;
    QToolButton* cmdAiuto;

    // The activation: the first one fills the criteria and the list (and, for the auditor, checks
    // what can be certified); every one shows the completion note and honours a reopen request.
    void Form_Activate();

public slots:
    void cmbCorsi_Click();
    void optDatiComplessivi_Click();
    void CmdConfer_Click();
    void CmdAnnul_Click();
    void cmdAiuto_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void done(int esito) override;

private:
    void CaricaComboCorsi();
    void MostraDatiCorso();
    bool Tutti_Gestiti();
    void Form_Unload();
    void MostraErrore(const QString& routine, const std::exception& errore);

    platform::Contesto& m_ctx;
    CriteriSezione1 m_criteri;
    std::function<void()> m_sezione1;
    QString m_modo;
    std::vector<long> IdAttivitaCorsi;
    bool m_attivata = false;
    bool m_chiusa = false;
};

// Shows the selection modally. No command of the program opens it.
void ApriSez1_SelCorso(platform::Contesto& ctx, std::function<void()> sezione1, QWidget* parent = nullptr);

} // namespace finalreport
