#pragma once

#include <QDialog>

#include "platform/Contesto.h"

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

namespace home {

class ModelloRighe;

// "Elenco degli operatori che costituiscono la rete": the operator itself and the partners of the
// current project, to choose the issuer of an expense document. A partner whose participation has
// an end of validity is listed as "NON SELEZIONABILE" and cannot be chosen. "Conferma" leaves the
// choice in GrupOpePartnerScelto, OperatorePartnerScelto and DenominazionePartnerScelto.
class ElencoPartners : public QDialog
{
    Q_OBJECT
public:
    explicit ElencoPartners(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* Label1;
    QTableView* GrdLista;
    QPushButton* CmdSele2;
    QPushButton* CmdEsci2;
    QToolButton* cmdAiuto;

public slots:
    void CmdSele2_Click();
    void CmdEsci2_Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    platform::Contesto& m_ctx;
    ModelloRighe* m_modello;
};

// " Inizio Attività - Elenco Partners": the partners of the activity IdAttivitaPartner, to look at.
class frmElePartners : public QDialog
{
    Q_OBJECT
public:
    explicit frmElePartners(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* lblDenProg;
    QLabel* lblAnnoGest;
    QLabel* lblDirettiva;
    QTableView* GrdDet;
    QPushButton* CmdEsci;
    QToolButton* cmdAiuto;

private:
    ModelloRighe* m_modello;
};

} // namespace home
