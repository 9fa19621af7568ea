#pragma once

#include <functional>
#include <vector>

#include <QDialog>
#include <QString>

#include "home/ui/SelCorsoQP.h"
#include "platform/Contesto.h"
#include "shares/AperturaRiepilogo.h"
#include "shares/ServizioQuoteParte.h"
#include "shares/ui/FinestraQuote.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace shares {

// The windows the distribution window opens, each modally. Left empty, the program's own window
// opens: the document picker "RENDICONR" (it answers in the GiustScelto… values and
// ChiaveCancellata), the activity picker (it answers in the fields handed to it, EsitoDialogo and
// DialogoChiuso) and the cost summary.
struct ApritoriRendiconR
{
    std::function<void(platform::Contesto&, QWidget*)> Cerca;
    std::function<void(platform::Contesto&, home::CampiQuotaParte&, QWidget*)> SelCorsoQP;
    std::function<void(platform::Contesto&, const AperturaRiepilogo&, QWidget*)> RiepilogoCosti;
};

// "Rilevazione Spese - Quote Parte" by document: one expense document spread in shares over the
// activities of the pratica, shown one share at a time for the cost item chosen.
class RendiconR : public QDialog
{
    Q_OBJECT
public:
    RendiconR(platform::Contesto& ctx, ApritoriRendiconR apritori, QWidget* parent = nullptr);

    // Criteria.
    QLabel* lblDirettiva;
    QLabel* lblAnnoGestione;
    QLabel* lblNumPratica;
    QLabel* lblNumDetermina;
    QLabel* lblDataDetermina;
    // The document.
    QPushButton* cmdSelGiustif;
    QLabel* lblProgrGiustificativo;
    QLabel* lblTipo;
    QLabel* lblCodTipo;
    QLabel* lblDescr;
    QLabel* lblNumFattura;
    QLabel* lblNumFatturaVal;
    QLabel* lblDataDel;
    QLabel* lblData;
    QLabel* lblMeseCedolino;
    QLabel* lblMeseRif;
    QLabel* lblRif;
    QLabel* lblRifCodFisc;
    QLabel* lblImportoEuro;
    QLabel* lblFLAGQuietanza;
    QLabel* lblDataQ;
    // The cost item; the hidden lists hold the codes, item for item.
    QWidget* Picture3;
    QComboBox* CmbVocediSpesa;
    QComboBox* cmbSottoVocediSpesa;
    QComboBox* cmbMacrovoce;
    QComboBox* cmbVoce;
    // The share and its navigation bar.
    QLineEdit* txtCodGiustificativo;
    QLineEdit* txt_importoEuro;
    QLineEdit* txt_QuotaRimanenteEuro;
    QLabel* lblIdAttivita;
    QLabel* lblProgrAttivita;
    QLabel* lblAnnoInizio;
    QLabel* lblQualiCap;
    QWidget* DataGridGiustificativi;
    QPushButton* cmdPrimo;
    QPushButton* cmdPrecedente;
    QPushButton* cmdSuccessivo;
    QPushButton* cmdUltimo;
    QLabel* lblNumRec;
    // Commands.
    QPushButton* Cmd_Inserzione;
    QPushButton* Cmd_Modifica;
    QPushButton* Cmd_Salva;
    QPushButton* Cmd_Cancella;
    QPushButton* cmd_Annulla;
    QPushButton* cmdRiepilogo;
    QPushButton* CmdEsci;
    QToolButton* cmdAiuto;
    QLabel* Panel_Attesa;

    // Window state.
    QString ModalitaOperazione;
    QString ChiaveQuotaPrecedente;
    QString VoceSpesaPrecedente;
    QString SottoVoceSpesaPrecedente;
    QString CodiceMacroVoce;
    QString CodiceVoceCosto;
    double ImportoQuotaPrecedente = 0;
    bool InserimentoInCorso = false;

    void PulsantiAbilitati();
    void ImpostaNavigazione();
    void LeggiCodiciVoce();
    void CaricaQuoteGiustificativo();
    void FormattaImporti();
    void MostraPrimoGiustificativo();
    // The shares of the shown list, the current one (-1 when none).
    const std::vector<QuotaPratica>& Quote() const { return m_quote; }
    int Corrente() const { return m_corrente; }

public slots:
    void cmdSelGiustif_Click();
    void Cmd_Inserzione_Click();
    void Cmd_Modifica_Click();
    void Cmd_Salva_Click();
    void Cmd_Cancella_Click();
    void cmd_Annulla_Click();
    void cmdRiepilogo_Click();
    void cmdAiuto_Click();
    void CmdEsci_Click();
    void cmdPrimo_Click();
    void cmdPrecedente_Click();
    void cmdSuccessivo_Click();
    void cmdUltimo_Click();
    void CmbVocediSpesa_Click();
    void cmbSottoVocediSpesa_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Form_Load();
    void Form_Activate();
    void SelezionaMacroVoce(int indice);
    void SelezionaVoce(int indice);
    void MostraDocumento(const DocumentoSpesa& documento, bool dalPrimo);
    void SvuotaDocumento();
    void DisponiPerTipo();
    void ImpostaQuietanza(const QString& data);
    // Shows share i of the list (none when out of range).
    void MostraQuota(int indice);
    void ImpostaAttivita(const QString& id, const QString& progr, const QString& anno, const QString& titolo);
    void VaiA(int indice);
    void VaiAQuota(long codGiustificativo);
    void RicaricaElenco();
    void StatoModifica(bool inserzione);
    void AbilitaComandi(bool attivi);
    void Mostra(const Rifiuto& rifiuto);
    void MostraErrore(const platform::Errore& errore);
    bool UscitaImportoEuro();

    platform::Contesto& m_ctx;
    ApritoriRendiconR m_apritori;
    CriteriQuote m_criteri;
    std::vector<QuotaPratica> m_quote;
    int m_corrente = -1;
    // The document and cost item of the share list as last loaded.
    QString m_progrElenco;
    int m_macroElenco = 0;
    int m_voceElenco = 0;
    bool m_bloccoR1 = false;
    bool m_primaAttivazione = true;
};

// Opens the window modally on the current selection.
void ApriRendiconR(platform::Contesto& ctx, ApritoriRendiconR apritori, QWidget* parent);

} // namespace shares
