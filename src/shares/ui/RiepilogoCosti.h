#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QDialog>
#include <QString>

#include "platform/Contesto.h"
#include "platform/Errore.h"
#include "platform/FineProgramma.h"
#include "shares/AperturaRiepilogo.h"
#include "shares/ServizioRiepilogo.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QToolButton;

namespace shares {

class GrigliaFrazioni;
class ModelloQuoteRiepilogo;
class ModelloRiepilogo;

// "Riepilogo Costi": for one project of the current pratica, its shares summed per cost item with a
// total row per macro-voce, the shares behind the summary row the user moves to, and the project's
// total of expenses. It only reads.
class RiepilogoCosti : public QDialog
{
    Q_OBJECT

public:
    explicit RiepilogoCosti(platform::Contesto& ctx, QWidget* parent = nullptr);
    ~RiepilogoCosti() override;

    // Fills the window from the program-wide values of the moment.
    void Form_Load();

    QGroupBox* frmCriteriSelezionati;
    QLabel* lblAnnoSolare;
    QLabel* lblDatoAnnoSolare;
    QLabel* lblPeriodo;
    QLabel* lblDatoTrimestreSolare;
    QLabel* lblAnnoGest;
    QLabel* lblDatoAnnoGest;
    QLabel* lblDirett;
    QLabel* lblDatoDirett;
    QLabel* lblNprat;
    QLabel* lblDatoNprat;
    QLabel* lblNdetermina;
    QLabel* lblDatoNdetermina;
    QLabel* lbldel;
    QLabel* lblDatodel;
    QLabel* lblNprotAttodiAdesione;
    QLabel* lblDatoNprotAttodiAdesione;
    QLabel* Label3;
    QLabel* lblProgetto;
    QGroupBox* frmProgetto;
    QLabel* lblScrittaProgetto;
    QLabel* lblScrittaProgrAttivita;
    QComboBox* cmbProgetto;
    QLabel* lblScrittaAsseMisura;
    QLabel* lblAsse;
    QLabel* lblMisura;
    QLabel* lblLinea;
    QLabel* lblAzione;
    QLabel* lblSubAzione;
    QLabel* Label1;
    GrigliaFrazioni* FlexGrCostisostenuti;
    QLabel* Label2;
    GrigliaFrazioni* FlexGrGiustificativi;
    QLabel* Label4;
    QLabel* lblCosti;
    QLabel* imgEuro;
    QToolButton* SSCommandHelp;
    QToolButton* SSCommandEsci;

    ModelloRiepilogo& Riepilogo() { return *m_riepilogo; }
    ModelloQuoteRiepilogo& Quote() { return *m_quote; }
    // The activity whose summary is shown (0 before the first pick).
    long IdProgettoScelto() const { return m_idProgettoScelto; }
    // Set when a refused retry asked to end the program while the window was open.
    const std::optional<platform::FineProgramma>& Fine() const { return m_fine; }

public slots:
    void cmbProgetto_Click();
    void SSCommandHelp_Click();
    void SSCommandEsci_Click();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void CostruisciControlli();
    void CaricaImmaginiPulsanti();
    void CaricaCriteriSelezionati();
    void CaricaProgetti();
    void RiepilogoPerVoce();
    void CaricaGiustificativiVoce(const QString& macroVoce, const QString& voce);
    void CalcolaTotaleSpese();
    void IntestaGrigliaRiepilogo();
    void DimensionaColonneRiepilogo();
    void IntestaGrigliaGiustificativi();
    void DimensionaColonneGiustificativi();
    // The drill-down from the summary row of the current cell to its shares.
    void FlexGrCostisostenuti_RowColChange();
    void FlexGrGiustificativi_RowColChange(int riga, int colonna);
    // Moves the summary grid's current cell without running the drill-down.
    void SelezionaRigaRiepilogo(int riga, bool interaRiga);
    const ProgettoRiepilogo* ProgettoMostrato() const;
    void Protetto(const std::function<void()>& azione);

    platform::Contesto& m_ctx;
    ServizioRiepilogo m_servizio;
    CriteriRiepilogo m_criteri;
    ModelloRiepilogo* m_riepilogo;
    ModelloQuoteRiepilogo* m_quote;
    std::vector<ProgettoRiepilogo> m_elencoProgetti;
    long m_idProgettoScelto = 0;
    // True while the program itself fills the list or moves a grid's current cell.
    bool m_mossaProgramma = false;
    std::optional<platform::FineProgramma> m_fine;
};

// Sets what the opener hands over and shows the cost summary modally.
void ApriRiepilogoCosti(platform::Contesto& ctx, const AperturaRiepilogo& apertura,
                        QWidget* parent = nullptr);

} // namespace shares
