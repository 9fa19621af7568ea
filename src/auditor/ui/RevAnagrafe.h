#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "auditor/AnagraficaRevisori.h"
#include "platform/Contesto.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace auditor {

// "Anagrafica Revisori": the auditors' registry, one auditor at a time in surname order, with the
// form's checks before every write. An auditor named by a definitively printed report can no
// longer be changed, one named by any report can no longer be deleted. A change that fails its
// checks keeps the user on it: moving away or starting a new auditor waits until it is mended.
class RevAnagrafe : public QDialog
{
    Q_OBJECT
public:
    RevAnagrafe(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* lblCodRev;
    QLabel* lblBloccato;
    QTabWidget* SSTab1;
    QFrame* frmNomi;
    QFrame* frmSede;
    QFrame* frmRegistrazione;
    QFrame* frmIscrizione;
    QLineEdit* txtCognome;
    QLineEdit* txtNome;
    QLineEdit* txtSocieta;
    QLineEdit* txtCodFiscale;
    QToolButton* cmdComuRes;
    QLabel* lblComResDes;
    QLabel* lblCodComuneRes;
    QLabel* lblProvRes;
    QLineEdit* txtCapRes;
    QLineEdit* txtIndirRes;
    QLineEdit* txtPrefRes;
    QLineEdit* txtTelRes;
    QLineEdit* TxtPrefFax;
    QLineEdit* TxtFax;
    QLineEdit* txtEMail;
    QCheckBox* chkRegionale;
    QLineEdit* txtNDM;
    QLineEdit* txtDataIscrGG;
    QLineEdit* txtDataIscrMM;
    QLineEdit* txtDataIscrAA;
    QLineEdit* txtNPubbl;
    QLineEdit* txtDataPubblGG;
    QLineEdit* txtDataPubblMM;
    QLineEdit* txtDataPubblAA;
    QToolButton* cmdFirst;
    QToolButton* cmdPrevious;
    QToolButton* cmdNext;
    QToolButton* cmdLast;
    QToolButton* cmdVai;
    QToolButton* cmdInserisci;
    QToolButton* cmdElimina;
    QToolButton* cmdSalva;
    QToolButton* cmdAiuto;
    QToolButton* CmdEsci;

    // The commune picker (the communes' table); tests replace it. It leaves its choice in the
    // context's CodComuneScelto, ComuneScelto, ProvComuneScelto and CapComuneScelto.
    std::function<void()> ScegliComune;
    // The list to jump through: given the current key, the key to show (the same one to stay).
    std::function<QString(const QString&)> ScegliDaElenco;

    // The first opening's work: the registry read, the first auditor shown or a new one offered.
    void Form_Activate();
    bool NuovoRevisore() const { return m_nuovo; }
    bool ArchivioVuoto() const { return m_vuoto; }
    // New, delete and save off, help and exit on: a state no event of the window asks for.
    void PulsantiSoloConsultazione();

public slots:
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdVai_Click();
    void cmdInserisci_Click();
    void cmdSalva_Click();
    void cmdElimina_Click();
    void CmdEsci_Click();
    void cmdAiuto_Click();
    void cmdComuRes_Click();
    void chkRegionale_Click();
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    enum class StatoPulsanti
    {
        Vuoto,
        Navigazione,
        Nuovo
    };
    enum class StatoNavigazione
    {
        AlPrimo,
        AllUltimo,
        Tutti,
        Nessuno
    };
    enum class Direzione
    {
        Primo,
        Precedente,
        Successivo,
        Ultimo
    };

    void Carica();
    void MostraRevisore();
    void SvuotaScheda(bool nuovo);
    void AbilitaCampiRevisore(bool abilita);
    void ImpostaPulsanti(StatoPulsanti stato);
    void ImpostaNavigazione(StatoNavigazione stato);
    void AggiornaNavigazione(const QString& id);
    void VaiA(const QString& id);
    void Sposta(Direzione direzione, QToolButton* pulsante);
    SchedaRevisore Scheda() const;
    Revisore RevisoreDaScheda() const;
    bool SchedaInvariata() const;
    // The checks; a failure shows its message, moves to its page and box and answers false.
    bool ControllaDatiRevisore();
    // Saves a changed, unlocked auditor without a message; false when a check failed.
    bool SalvaSulPassaggio();
    bool SalvaRevisore();
    bool InserisciRevisore();
    QString IdCorrente() const;
    const Revisore* Corrente() const;
    void ChiediNuovo();

    platform::Contesto& m_ctx;
    std::vector<Revisore> m_elenco;
    int m_corrente = -1;
    bool m_nuovo = false;
    bool m_vuoto = false;
    bool m_primaAttivazione = true;
    bool m_chiusura = false;
};

// Shows the registry modally, as the auditor's menu does.
void ApriRevAnagrafe(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace auditor
