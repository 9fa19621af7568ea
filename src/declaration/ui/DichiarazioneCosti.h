#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QDialog>

#include "declaration/CostiSostenuti.h"
#include "platform/Contesto.h"
#include "platform/FineProgramma.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace shares {
class GrigliaFrazioni;
}

namespace declaration {

class ModelloCostiSostenuti;

// The windows the costs-incurred window opens, set by its opener; left empty, a command says
// that it is not available yet.
struct ApritoriCostiSostenuti
{
    std::function<void(QWidget*)> RiepilogoCosti;

    // The program's own: the cost summary of the share folder, on the activity shown.
    static ApritoriCostiSostenuti DelProgramma(platform::Contesto& ctx);
};

// "Spese Sostenute / Dichiarazione Costi": for the activity in ctx.IdAttivitaRiepilogo and the
// current period, the approved amount and the costs incurred of each macro-voce, with both totals.
// From it the user opens the cost summary and cancels a confirmed declaration; "Conferma" only
// closes it.
class DichiarazioneCosti : public QDialog
{
    Q_OBJECT

public:
    DichiarazioneCosti(platform::Contesto& ctx, ApritoriCostiSostenuti apritori, QWidget* parent = nullptr);
    ~DichiarazioneCosti() override;

    // Fills the window once from the program-wide values of the moment.
    void Form_Load();
    // Run at every activation: the cancel command follows the confirmation of the declaration.
    void Form_Activate();

    QGroupBox* frmCriteriSelezionati;
    QLabel* lblAnnoSolare;
    QLabel* lblDatoAnnoSolare;
    QLabel* lblPeriodo;
    QLabel* lblDatoTrimestreSolare;
    QLabel* lblDirett;
    QLabel* lblDatoDirett;
    QLabel* lblAnnoGest;
    QLabel* lblDatoAnnoGest;
    QLabel* lblNprat;
    QLabel* lblDatoNprat;
    QLabel* lblNdetermina;
    QLabel* lblDatoNdetermina;
    QLabel* lbldel;
    QLabel* lblDatodel;
    QLabel* lblNprotAttodiAdesione;
    QLabel* lblDatoNprotAttodiAdesione;
    QLabel* lblScrittaProgetto;
    QLabel* lblProgetto;
    QGroupBox* frmSpese;
    shares::GrigliaFrazioni* SpesaIstruttoriaFlexGr;
    QLabel* lblScrittaTotaleApprovate;
    QLabel* lblDatoTotaledellapraticaIstruttoria;
    QLabel* lblScrittaTotaleCosti;
    QLabel* lblCosti;
    QPushButton* cmdRiepilogo;
    QPushButton* CmdAnnullaDichiarazione;
    QPushButton* cmdConferma;
    QToolButton* SSCommandHelp;
    QPushButton* SSCommandEsci;

    // The rows shown, with their amounts.
    const std::vector<RigaCostiSostenuti>& Righe() const { return m_righe; }
    // Set when a refused retry asked to end the program while the window was open.
    const std::optional<platform::FineProgramma>& Fine() const { return m_fine; }

public slots:
    void cmdRiepilogo_Click();
    void CmdAnnullaDichiarazione_Click();
    void cmdConferma_Click();
    void SSCommandHelp_Click();
    void SSCommandEsci_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void CostruisciControlli();
    void MostraCriteriSelezionati();
    void CaricaCostiIstruttoria();
    void CaricaCostiSostenuti();
    void Protetto(const std::function<void()>& azione);

    platform::Contesto& m_ctx;
    ApritoriCostiSostenuti m_apritori;
    ModelloCostiSostenuti* m_modello;
    std::vector<RigaCostiSostenuti> m_righe;
    std::optional<platform::FineProgramma> m_fine;
};

// Shows the window modally on ctx.IdAttivitaRiepilogo; the end of the program asked inside it is
// passed on once the window is closed.
void ApriDichiarazioneCosti(platform::Contesto& ctx, ApritoriCostiSostenuti apritori,
                            QWidget* parent = nullptr);

} // namespace declaration
