#pragma once

#include <QDialog>

#include "platform/Contesto.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace home {

class ModelloRighe;

// The fields of the quote-parte window the activity picker reads (the document) and fills (the
// chosen activity and the document's amount still to assign).
struct CampiQuotaParte
{
    QString lblProgrGiustificativo;
    QString lblDescr;
    QString lblData;
    QString lblIdAttivita;
    QString lblProgrAttivita;
    QString lblAnnoInizio;
    QString lblQualiCap;
    QString txt_QuotaRimanenteEuro;
};

// "Elenco Attività Formative": the activities of the current project, to assign a new share of a
// document to one of them. An activity on which the document already has as many shares as there
// are cost items is refused. The choice goes back in the opener's fields, IdAttivitaSelezionata and
// EsitoDialogo ("OK" or "ANNULLA"); DialogoChiuso is "SELCORSOQP" whenever the window closes.
class SelCorsoQP : public QDialog
{
    Q_OBJECT
public:
    SelCorsoQP(platform::Contesto& ctx, CampiQuotaParte& campi, QWidget* parent = nullptr);

    QLabel* lblAnnoGestione;
    QLabel* lblDirettiva;
    QLabel* lblNumPratica;
    QLabel* lblNumDetermina;
    QLabel* lblDataDetermina;
    QLineEdit* txt_cerca;
    QPushButton* cmdCerca2;
    QPushButton* cmdCercaSucc;
    QTableView* GrdCorsi;
    QPushButton* CmdSele2;
    QPushButton* CmdEsci2;
    QToolButton* cmdAiuto;

    void done(int esito) override;

public slots:
    void cmdCerca2_Click();
    void cmdCercaSucc_Click();
    void CmdSele2_Click();
    void CmdEsci2_Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Form_Activate();
    // The first row from the one given whose column holds the text; -1 when none does.
    int Trova(int colonna, int da) const;

    platform::Contesto& m_ctx;
    CampiQuotaParte& m_campi;
    ModelloRighe* m_modello;
    bool m_primaAttivazione = true;
    int m_colonnaTrovata = -1;
};

} // namespace home
