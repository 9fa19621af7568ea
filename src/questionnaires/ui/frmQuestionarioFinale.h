#pragma once

#include <vector>

#include <QDialog>
#include <QString>

#include "platform/Contesto.h"
#include "platform/Errore.h"
#include "questionnaires/Questionari.h"
#include "questionnaires/ui/GrigliaObiettivi.h"
#include "questionnaires/ui/TestataQuestionario.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace questionnaires {

class SchedaRisposteFinale;

// " Scheda finale sulle attività realizzate": for one activity of the current pratica that has a
// semi-annual questionnaire, the final values of the actions it answered and the five-tab final
// answer sheet. Read-only once the R/1 has been printed in definitive form.
class frmQuestionarioFinale : public QDialog, private PoliticaGriglia
{
    Q_OBJECT

public:
    explicit frmQuestionarioFinale(platform::Contesto& ctx, QWidget* parent = nullptr);
    ~frmQuestionarioFinale() override;

    // Loads and runs the opening checks; false when there is nothing to show (its message shown).
    bool Apri();

    QLabel* lblAnnoSol;
    QLabel* lblTipoPeriodo;
    QLabel* lblPeriodo;
    QLabel* lblAnnoGest;
    QLabel* lblDirettiva;
    QLabel* lblNprat;
    QLabel* lblNumDetermina;
    QLabel* lblDataDetermina;
    QLabel* lblNProt;
    QComboBox* CmbSelezioneProgetto;
    QTabWidget* SSTab1;
    GrigliaObiettivi* grdQuest;
    QPushButton* cmdSalva;
    QPushButton* CmdEsci;
    QPushButton* cmdHelp;

    SchedaRisposteFinale& Scheda() { return *m_scheda; }
    QWidget* Controllo(const QString& nome) const;

    bool NessunaAttivita() const { return m_nessunaAttivita; }
    const QString& PrefissoObiettivo() const { return m_prefissoObiettivo; }
    bool SalvataggioRiuscito() const { return m_salvataggioRiuscito; }
    long IdAttivitaCorrente() const;

public slots:
    void cmdSalva_Click();
    void CmdEsci_Click();
    void cmdHelp_Click();

public:
    void Form_Load();
    // False when the window must close at once.
    bool Form_Activate();
    void CaricaProgetti();
    bool VerifRec();
    bool SaveModif();
    bool VerificaUnSoloObiettivo(const QString& codice) override;
    bool GrigliaFinale() const override { return true; }

    void reject() override;

private:
    void CostruisciFinestra();
    // Grid, sheet and change baseline of the selected activity; sets NessunaAttivita when it has no
    // answered objective.
    void CaricaAttivita();
    void CaricaQuestionarioFinale();
    void EspandiPrimaRiga();
    void DisabilitaControlli();
    bool PuoLasciare();
    void CambioAttivita(int indice);
    void SSTab1_Click(int scheda);
    void MostraErrore(const QString& procedura, const platform::Errore& errore);
    void MessaggioRendiconto();

    // The steps of the completeness check.
    void Errore(int scheda, const QString& messaggio, const QString& fuoco);
    bool Obbligatorio(const QString& casella, const QString& messaggio);
    bool NessunaSpunta(const QString& serie, int elementi) const;
    QString TestoDi(const QString& nome) const;

    platform::Contesto& m_ctx;
    Questionari m_questionari;
    SchedaRisposteFinale* m_scheda = nullptr;
    std::vector<Attivita> m_elenco;
    int m_indiceCorrente = -1;
    bool m_nessunaAttivita = false;
    QString m_prefissoObiettivo;
    bool m_salvataggioRiuscito = false;
    bool m_cambioInCorso = false;
    int m_schedaPrecedente = 0;
    TestataQuestionario m_testata{};
    // The grid's answers at load or at the last save: the change check compares with them.
    QString m_baseGriglia;
};

// Opens the window modally, as the final report's section 2 does.
void ApriQuestionarioFinale(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace questionnaires
