#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QDialog>
#include <QString>
#include <QVariantMap>

#include "platform/Contesto.h"
#include "platform/Errore.h"
#include "questionnaires/Questionari.h"
#include "questionnaires/SchedaSemestrale.h"
#include "questionnaires/ui/GrigliaObiettivi.h"
#include "questionnaires/ui/TestataQuestionario.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace questionnaires {

class SchedaRisposte;

// The lock check of the semi-annual questionnaire: true when it may no longer be changed, with
// the reason left in the text.
using VerificaBlocco = std::function<bool(platform::Contesto&, QString& messaggio)>;

// " Scheda semestrale sulle attività realizzate": for one activity of the current pratica, the
// objectives grid and the six-tab answer sheet, stored in the questionnaire tables.
class frmQuestionario : public QDialog, private PoliticaGriglia
{
    Q_OBJECT

public:
    frmQuestionario(platform::Contesto& ctx, VerificaBlocco verificaBlocco, QWidget* parent = nullptr);
    ~frmQuestionario() override;

    // Loads and runs the opening checks; false when there is nothing to show (no activity).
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
    QPushButton* cmdVisStrum;
    QGroupBox* frmStrumenti;
    QPushButton* cmdSalva;
    QPushButton* CmdEsci;
    QPushButton* cmdHelp;

    SchedaRisposte& Scheda() { return *m_scheda; }
    QWidget* Controllo(const QString& nome) const;

    bool NessunaAttivita() const { return m_nessunaAttivita; }
    bool QuestionarioBloccato() const { return m_bloccato; }
    bool SalvataggioRiuscito() const { return m_salvataggioRiuscito; }
    bool RisposteGrigliaCancellate() const { return m_risposteCancellate; }
    long IdAttivitaCorrente() const;

public slots:
    void cmdSalva_Click();
    void CmdEsci_Click();
    void cmdVisStrum_Click();
    void cmdHelp_Click();

public:
    void Form_Load();
    // False when the window must close at once (no activity).
    bool Form_Activate();
    void CaricaProgetti();
    void CaricaQuestionario();
    void DisabilitaControlli();
    bool VerifRec();
    bool SaveModif();
    bool VerificaUnSoloObiettivo(const QString& codice) override;

    void reject() override;

private:
    void CostruisciFinestra();
    bool UnSoloObiettivo(const QString& codice);
    void MostraErrore(const QString& procedura, const platform::Errore& errore);
    // Grid, sheet, baseline and locks of the selected activity.
    void CaricaAttivita();
    void EspandiObiettivoRisposte();
    void AbilitaControlli();
    // The exit's questions; true when the window (or the activity) may be left.
    bool PuoLasciare();
    void CambioAttivita(int indice);
    void SSTab1_Click(int scheda);

    bool VerificaNumeroPositivo(const QString& casella, const QString& numero, int scheda);
    bool VerificaDescrizioneAltro();
    bool VerificaDonne(const QString& persone, const QString& donne);
    bool DescrizioneMancante(const QString& spunta, const QString& casella, int scheda);
    bool NessunaSpunta(const QStringList& spunte) const;
    void Errore(int scheda, const QString& messaggio, const QString& fuoco, const QString& titolo = {});
    void MostraStrumenti();
    bool Spuntato(const QString& nome) const;
    QString TestoDi(const QString& nome) const;

    platform::Contesto& m_ctx;
    VerificaBlocco m_verificaBlocco;
    Questionari m_questionari;
    SchedaRisposte* m_scheda = nullptr;
    std::vector<Attivita> m_elenco;
    int m_indiceCorrente = -1;
    bool m_nessunaAttivita = true;
    bool m_bloccato = false;
    bool m_finale = false;
    bool m_salvataggioRiuscito = false;
    bool m_risposteCancellate = false;
    bool m_cambioInCorso = false;
    int m_schedaPrecedente = 0;
    TestataQuestionario m_testata{};
    // The grid's answers at load or at the last save: the change check compares with them.
    QString m_baseGriglia;
};

// The program's lock check: the project rules' questionnaire lock, with its reason.
VerificaBlocco VerificaBloccoRegole();

// Opens the window modally, as the periodic declaration's menu does.
void ApriQuestionario(platform::Contesto& ctx, VerificaBlocco verificaBlocco, QWidget* parent = nullptr);

} // namespace questionnaires
