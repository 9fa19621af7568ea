#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QDialog>

#include "declaration/SelezioneProgetto.h"
#include "platform/Contesto.h"
#include "platform/FineProgramma.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace shares {
class GrigliaFrazioni;
}

namespace declaration {

class ModelloTotaliPratica;

// "Seleziona Progetto": the user picks one activity of the current project before the costs
// incurred, seeing the project's shares per macro-voce and whether the period's declaration is
// confirmed for the picked activity and for all of them. It writes nothing to the database.
class SelezionaProgetto : public QDialog
{
    Q_OBJECT

public:
    // apriDichiarazioneCosti opens the costs-incurred window on ctx.IdAttivitaRiepilogo.
    SelezionaProgetto(platform::Contesto& ctx, std::function<void(QWidget*)> apriDichiarazioneCosti,
                      QWidget* parent = nullptr);
    ~SelezionaProgetto() override;

    // Fills the window once from the program-wide values of the moment.
    void Form_Load();
    // Run at every activation: the completion and confirmation labels.
    void Form_Activate();

    bool ProgettiConfermati();
    bool DichiarazioneConfermata();
    // The totals with the message and column widths of its own; the window does not call it.
    void CaricaTotaliPratica();

    QGroupBox* frmCriteriSelezionati;
    QLabel* lblAnnoSolare;
    QLabel* lblDatoAnnoSolare;
    QLabel* lblPeriodo;
    QLabel* lblDatoTrimestreSolare;
    QLabel* lblNprat;
    QLabel* lblDatoNprat;
    QLabel* lblNdetermina;
    QLabel* lblDatoNdetermina;
    QLabel* lbldel;
    QLabel* lblDatodel;
    QLabel* lblNprotAttodiAdesione;
    QLabel* lblDatoNprotAttodiAdesione;
    QLabel* lblDirett;
    QLabel* lblDatoDirett;
    QLabel* lblAnnoGest;
    QLabel* lblDatoAnnoGest;
    QGroupBox* frmProgetto;
    QLabel* lblScrittaProgetti;
    QComboBox* CmbSelezioneProgetto;
    QGroupBox* frmTotali;
    shares::GrigliaFrazioni* FlexGrTotalidellaPratica;
    QLabel* lblScrittaTotale;
    QLabel* lblDatoTotaledellapratica;
    QLabel* lblDichiarazioneCompletata;
    QLabel* LblDichiarazConfermata;
    QLabel* lblDichiarazioneNONconfermata;
    QPushButton* SSCommandConferma;
    QPushButton* SSCommandEsci;
    QToolButton* SSCommandHelp;

    // The activities listed, entry for entry.
    const std::vector<ProgettoPratica>& ElencoProgetti() const { return m_elencoProgetti; }
    const std::optional<platform::FineProgramma>& Fine() const { return m_fine; }

public slots:
    void CmbSelezioneProgetto_Click();
    void SSCommandConferma_Click();
    void SSCommandEsci_Click();
    void SSCommandHelp_Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void CostruisciControlli();
    void MostraCriteriSelezionati();
    bool CaricaTotali(std::vector<TotaleMacroVoce>& totali);
    void MostraTotali(const std::vector<TotaleMacroVoce>& totali);
    void CaricaQuotePartePerCorso();
    void CaricaProgetti();
    void ImpostaEtichetteConferma();
    void Protetto(const std::function<void()>& azione);

    platform::Contesto& m_ctx;
    std::function<void(QWidget*)> m_apriDichiarazioneCosti;
    ModelloTotaliPratica* m_modello;
    std::vector<ProgettoPratica> m_elencoProgetti;
    bool m_riempimento = false;
    std::optional<platform::FineProgramma> m_fine;
};

// Shows the picker modally; the costs-incurred window it opens is the program's own.
void ApriSelezionaProgetto(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace declaration
