#pragma once

#include <QDialog>

#include "platform/Contesto.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace home {
class ModelloRighe;
}

namespace auditor {

struct Revisore;

// "Selezione Revisore": the auditor of the current project's final report, and the choice of it
// among the registry's auditors. Two views: the details ("Seleziona", "Ok"/"Esci") and the choice,
// which adds the list ("Conferma", "Annulla"). A definitively printed report only shows its auditor.
class RevSele : public QDialog
{
    Q_OBJECT
public:
    RevSele(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* lblProgrConvenzione;
    QLabel* LblObiettivo;
    QLabel* lblDirettiva;
    QLabel* lblNumPratica;
    QLabel* lblNumDetermina;
    QLabel* lblDataDetermina;
    QLabel* lblConvenzioneRep;
    QFrame* frmRevisore;
    QLineEdit* txtSocieta;
    QLineEdit* txtNome;
    QLineEdit* txtCognome;
    QLineEdit* txtCodFiscale;
    QLineEdit* txtEMail;
    QLineEdit* txtIndirRes;
    QLineEdit* txtCapRes;
    QLabel* lblComResDes;
    QLabel* lblCodComuneRes;
    QLabel* lblProvRes;
    QLineEdit* txtPrefRes;
    QLineEdit* txtTelRes;
    QLineEdit* TxtPrefFax;
    QLineEdit* TxtFax;
    QLineEdit* txtNDM;
    QLineEdit* txtDataIscrGG;
    QLineEdit* txtDataIscrMM;
    QLineEdit* txtDataIscrAA;
    QLineEdit* txtDataPubblGG;
    QLineEdit* txtDataPubblMM;
    QLineEdit* txtDataPubblAA;
    QLineEdit* txtNPubbl;
    QFrame* frmGriglia;
    QTableView* GridRevisori;
    QLabel* LblMsg;
    QPushButton* CmdSele2;
    QPushButton* CmdEsci2;
    QToolButton* cmdAiuto;

    // True when the registry is empty: the first showing then says so and closes the window.
    bool ArchivioVuoto() const { return m_righe == 0; }

public slots:
    void CmdSele2_Click();
    void CmdEsci2_Click();
    void cmdAiuto_Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void MostraDatiRevisore(const Revisore& revisore);
    void PulisciDatiRevisore();
    void LeggiRevisoreRendiconto();
    void VistaDettaglio();

    platform::Contesto& m_ctx;
    home::ModelloRighe* m_modello;
    QString m_idRendiconto;
    int m_righe = 0;
    bool m_primaAttivazione = true;
};

// Shows the window modally, as the auditor's menu does.
void ApriRevSele(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace auditor
