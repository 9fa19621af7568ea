#pragma once

#include <QDialog>

#include "platform/Contesto.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace home {

// " Impostazione criteri": the solar year and the period of the periodic cost declaration, with
// the end of the chosen period (FinePeriodo, DataFinePeriodo) and the declarations already printed.
// "Conferma" leaves the choice in AnnoSolare and Periodo; "Annulla/Esci" and the close box empty
// both, so that the declaration does not open.
class frmPeriodo : public QDialog
{
    Q_OBJECT
public:
    explicit frmPeriodo(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label7;
    QComboBox* cmbAnnoSolare;
    QLabel* lblPeriodo;
    QComboBox* cmbPeriodo;
    QLabel* lblDesc;
    QLabel* Label2;
    QGroupBox* frmRiepilogo;
    QLabel* Label3;
    QListWidget* lstRiepilogo;
    QPushButton* CmdConfer;
    QPushButton* CmdAnnul;
    QToolButton* cmdAiuto;

    void CalcolaFinePeriodo();

public slots:
    void cmbAnnoSolare_Click();
    void cmbPeriodo_Click();
    void CmdConfer_Click();
    void CmdAnnul_Click();
    void cmdAiuto_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Form_Load();
    void Form_Activate();
    QString ChiaveBando() const;

    platform::Contesto& m_ctx;
    bool m_confermata = false;
};

} // namespace home
