#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "finalreport/ui/CriteriRendiconto.h"
#include "platform/Contesto.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace home {
class ModelloRighe;
}

namespace finalreport {

// " Sez.5-A: Allegati (Dati Fisici)": for one reported activity of the project, its participants
// or the statistics of its participants, as the kind of its action says. No window offers it.
class AllAnagrafe : public QDialog
{
    Q_OBJECT
public:
    explicit AllAnagrafe(platform::Contesto& ctx, QWidget* parent = nullptr);

    CriteriRendiconto criteri;
    QComboBox* cmbCorsi;
    QLabel* lblDataInizio;
    QLabel* lblDataFine;
    QTabWidget* SSTab1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QGroupBox* Frame4;
    QTableView* grdPersone;
    QTableView* grdSintA;
    QTableView* grdSintS;
    QRadioButton* optMFA;
    QRadioButton* optTitStudioA;
    QRadioButton* optCittA;
    QRadioButton* optEtaA;
    QRadioButton* optCondA;
    QRadioButton* optMFS;
    QRadioButton* optTitStudioS;
    QRadioButton* optCittS;
    QRadioButton* optEtaS;
    QRadioButton* optCondS;
    QPushButton* cmdPartners;
    QPushButton* CmdAnnul;
    QToolButton* cmdAiuto;

    long IdAttivitaScelto() const { return m_idAttivitaScelto; }
    const QString& TipoAzioneProgetto() const { return m_tipoAzione; }
    const QString& QuerySintesiMostrata() const { return m_querySintesi; }

    // The partners' list the button opens; tests replace it.
    std::function<void()> apriPartners;

public slots:
    void cmbCorsi_Click(int posizione);
    void cmdPartners_Click();
    void cmdAiuto_Click();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void CaricaProgetti();
    void CaricaPersone();
    void IntestaGrigliaPersone();
    // Shows the statistics of the current query in the grid of the frame ("A" or "S").
    void AggiornaSintesi(QTableView* griglia, home::ModelloRighe* modello);
    void MostraErrore(const std::function<void()>& passo);
    QGroupBox* CreaFrameSintesi(const QString& nome, const QString& suffisso, QTableView*& griglia,
                                home::ModelloRighe*& modello, std::vector<QRadioButton*>& opzioni);

    platform::Contesto& m_ctx;
    std::vector<long> m_idAttivitaProgetti;
    long m_idAttivitaScelto = 0;
    QString m_tipoAzione;
    QString m_querySintesi;
    home::ModelloRighe* m_persone;
    home::ModelloRighe* m_sintesiA = nullptr;
    home::ModelloRighe* m_sintesiS = nullptr;
};

void ApriAllAnagrafe(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace finalreport
