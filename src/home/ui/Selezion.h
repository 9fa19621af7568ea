#pragma once

#include <functional>
#include <memory>

#include <QDialog>
#include <QList>

#include "home/ServizioHome.h"
#include "platform/PaginaWeb.h"
#include "platform/Contesto.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace home {

// The front-page windows of the final report (bank data, administrative seat, registered office),
// provided by the final-report hub; each is shown modally and reads its flag of the context.
struct ApritoriFrontespizio
{
    std::function<void()> Sezione3;
    std::function<void()> SedeAmministrativa;
    std::function<void()> SedeLegale;
};

// "Impostazione Criteri": the management year, the call and the project the whole program works
// on. "Conferma" writes them into Impostazioni and reloads the current selection; the three
// front-page buttons save first and then open their window. The declaration period of the current
// selection is carried through unchanged: the declaration-period window alone chooses it.
class Selezion : public QDialog
{
    Q_OBJECT
public:
    Selezion(platform::Contesto& ctx, ApritoriFrontespizio apritori, QWidget* parent = nullptr);

    QLabel* lblTitolo;
    QComboBox* cmbAnnoGest;
    QComboBox* cmbDirett;
    QComboBox* cmbNumPratica;
    QLabel* lblCodCUP;
    QLabel* lblIdOperazione;
    QLabel* LblDet;
    QLabel* lblDataDet;
    QLabel* LblNumProt;
    QLabel* lblDataProtAtto;
    QGroupBox* frmControlliNascosti;
    QComboBox* cmbAnnoSolare;
    QComboBox* cmbPeriodo;
    QLabel* lblPeriodo;
    QLabel* lblMsgIntest;
    QComboBox* CmbSceltaGestioneCIF;
    QPushButton* cmdDatiBancari;
    QPushButton* cmdGiustificativi;
    QPushButton* cmdSedeLegale;
    QPushButton* CmdConfer;
    QPushButton* CmdAnnul;
    QToolButton* cmdAiuto;

    // The call code of the chosen call entry; -1 when none is chosen.
    int CodiceDirettiva() const;

    // Records the flat-rate cost choice now in CmbSceltaGestioneCIF on the region's archive and
    // in the operator row (no control of the window calls it).
    void CambiaSceltaGestioneCIF();

public slots:
    void cmbAnnoGest_Click();
    void cmbDirett_Click();
    void cmbNumPratica_Click();
    void CmdConfer_Click();
    void CmdAnnul_Click();
    void cmdDatiBancari_Click();
    void cmdGiustificativi_Click();
    void cmdSedeLegale_Click();
    void cmdAiuto_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Form_Load();
    void Form_Activate();
    void CaricaAnniGestione();
    void CaricaDirettive();
    void CaricaPratiche();
    void MostraDatiDetermina();
    void MostraMessaggioIntestazione();
    void AggiornaAbilitazione();
    bool SalvaImpostazioni();
    void ApriFrontespizio(const std::function<void()>& apri, bool& consentita, const QString& funzione);

    platform::Contesto& m_ctx;
    ApritoriFrontespizio m_apritori;
    QList<Direttiva> m_direttive;
    bool m_primaAttivazione = true;
    QString m_sceltaCIFAttivazione;
    // The identity login's browser, made hidden at its first use.
    std::unique_ptr<platform::PaginaWeb> m_paginaAccesso;
};

} // namespace home
