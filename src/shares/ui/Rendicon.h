#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QDialog>
#include <QString>

#include "documents/GiustificativoScelto.h"
#include "platform/Contesto.h"
#include "shares/QuotaParte.h"
#include "shares/ServizioQuoteParte.h"
#include "shares/ui/FinestraQuote.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace shares {

// The windows the quote-parte window opens, set by the program. Left empty, the command says that
// the feature is not available yet.
struct ApritoriRendicon
{
    // The quote-parte document picker ("RENDICON"): the chosen document, nullopt when cancelled.
    std::function<std::optional<documents::GiustificativoScelto>(platform::Contesto&, QWidget*)> Cerca;
    // The cost summary.
    std::function<void(platform::Contesto&, QWidget*)> RiepilogoCosti;
};

// "Rilevazione Spese - Quote Parte": the shares of the pratica's first activity on one cost item,
// one at a time, with the commands that add, change and delete them.
class Rendicon : public QDialog
{
    Q_OBJECT
public:
    Rendicon(platform::Contesto& ctx, ApritoriRendicon apritori, QWidget* parent = nullptr);

    // Criteria.
    QLabel* lblDirettiva;
    QLabel* lblAnnoGestione;
    QLabel* lblNumPratica;
    QLabel* lblNumDetermina;
    QLabel* lblDataDetermina;
    QLabel* lblProgetto;
    // Project and cost item.
    QWidget* Picture2;
    QComboBox* cmbCorsi;
    QLabel* lblCombo;
    QLabel* Label19;
    QLabel* lblComp;
    QLabel* lblDenComp;
    // Each item carries its code as item data.
    QComboBox* CmbVocediSpesa;
    QComboBox* cmbSottoVocediSpesa;
    // The share.
    QGroupBox* FrameQuotaParte;
    QLineEdit* txtCodGiustificativo;
    QLineEdit* txtProgrGiustificativo;
    QLineEdit* txt_Giustif;
    QLineEdit* txt_TipoGiustif;
    QLineEdit* txtCodTipoGiustif;
    QLabel* lblNumFattura;
    QLineEdit* txtNumFattura;
    QLabel* lblData;
    QLineEdit* MaskData;
    QLabel* Label16;
    QLineEdit* txtMeseRif;
    QLineEdit* txt_Fornitore;
    QLineEdit* txtRiferimento_CodFisc;
    QLineEdit* txt_ImportoTotale;
    QLineEdit* txtImportoTot;
    QLineEdit* txt_QuotaRimanenteEuro;
    QLineEdit* txt_importoEuro;
    QLabel* lblStato;
    QLineEdit* maskDataQuietanza;
    QLineEdit* txtPeriodoTrasmesso;
    QLineEdit* txtPeriodoTrasmessoVideo;
    QLabel* lblBloccaQP;
    QCheckBox* chkDelega;
    QCheckBox* chkCostiPersonale;
    QCheckBox* chkCofinanziamento;
    QPushButton* cmdPrimo;
    QPushButton* cmdPrecedente;
    QPushButton* cmdSuccessivo;
    QPushButton* cmdUltimo;
    QLabel* lblNumRec;
    // Commands.
    QPushButton* Cmd_Inserzione;
    QPushButton* Cmd_Modifica;
    QPushButton* Cmd_Cancella;
    QPushButton* Cmd_Salva;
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
    int PosizioneCorrente = 0;
    int NumeroQuote = 0;
    std::vector<Attivita> ElencoAttivita;

    void PulsantiAbilitati();
    void ImpostaNavigazione();
    void CaricaAttivita();
    void CaricaDatiAttivita();
    void LeggiCodiciVoce();
    void FillGiustificativi();
    void FormattaImporti();
    // True when the document shown is a flat-rate indirect-cost document.
    bool VerificaGiustificativoForfetario() const;
    // The read-only lock found by the load, or a pratica offering nothing to record.
    bool BloccoSolaLettura() const { return m_bloccoSolaLettura; }

public slots:
    void Cmd_Inserzione_Click();
    void Cmd_Modifica_Click();
    void Cmd_Cancella_Click();
    void Cmd_Salva_Click();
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
    void cmbCorsi_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Form_Load();
    void Form_Activate();
    // Selects an item as the program does; the same handler runs as for the user's choice.
    void SelezionaMacroVoce(int indice);
    void SelezionaVoce(int indice);
    // Shows share i of the list (none when out of range) and what follows from it.
    void MostraQuota(int indice);
    void MostraDocumento(const documents::GiustificativoScelto& documento);
    void DisponiPerTipo();
    void AggiornaStatoPagamento();
    void AggiornaPeriodo();
    void AggiornaContatore();
    // The ticks of the shown share: on a load the call must admit the flag, on a move it need not.
    void FlagDopoCaricamento();
    void FlagDopoSpostamento();
    void MostraFlag(bool verificaAmmissione);
    void AzzeraFlag();
    void AbilitaFlag();
    void VaiA(int indice);
    void VaiAQuota(long codGiustificativo);
    void RicaricaElenco();
    void BloccaComandiModifica();
    // Nuova and Modifica: the shown share stays, the commands wait for Salva or Annulla.
    void ComandiInModifica();
    bool QuotaMostrataBloccata() const;
    void Mostra(const Rifiuto& rifiuto);
    void MostraErrore(const platform::Errore& errore);
    void NonDisponibile(const QString& funzione);
    bool UscitaImportoEuro();

    platform::Contesto& m_ctx;
    ApritoriRendicon m_apritori;
    CriteriQuote m_criteri;
    std::vector<QuotaParte> m_quote;
    int m_corrente = -1;
    bool m_bloccoSolaLettura = false;
    bool m_elencoAbilitato = true;
    bool m_primaAttivazione = true;
};

// Opens the window modally on the current selection.
void ApriRendicon(platform::Contesto& ctx, const ApritoriRendicon& apritori, QWidget* parent);

} // namespace shares
