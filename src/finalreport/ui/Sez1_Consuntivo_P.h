#pragma once

#include <functional>

#include <QDialog>

#include "finalreport/Sezione1Corso.h"
#include "finalreport/ui/ControlliSezione1.h"
#include "platform/Contesto.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace finalreport {

class Sez1_SelCorso;

// The course-level section 1 of one activity chosen in `selezione`: the activity's data, its macro
// cost items, its duration and its withdrawal from the report with a suppression cause and date.
// "Conferma" stores the activity's reporting status; closing writes the status line back into the
// selection window. No command opens it. `riepilogo` opens the cost summary (left empty: the
// program's own, on this activity).
class Sez1_Consuntivo_P : public QDialog
{
    Q_OBJECT
public:
    Sez1_Consuntivo_P(platform::Contesto& ctx, Sez1_SelCorso& selezione, std::function<void()> riepilogo = {},
                      QWidget* parent = nullptr);

    QLabel* lblAnnoGest;
    QLabel* lblDirettiva;
    QLabel* lblNprat;
    QLabel* lblNumDetermina;
    QLabel* lblDataDetermina;
    QLabel* lblNProt;
    QLabel* lblAttivitaFormativa;
    QLabel* lblDataInizio;
    QLabel* lblDataFine;
    QLabel* lblStatoAvanzam;
    QLabel* lblStatoAvanzDesc;
    QGroupBox* Frame11;
    QTableWidget* dbGridSpese_C;
    QGroupBox* Frame10;
    QLineEdit* txtTotOre_C;
    QGroupBox* Frame8;
    QFrame* Picture1;
    QCheckBox* chkNonRendicontato;
    QLabel* Label26;
    QComboBox* cmbCausaleSoppr;
    QLabel* Label25;
    QLineEdit* txtDataSopprGG;
    QLineEdit* txtDataSopprMM;
    QLineEdit* txtDataSopprAA;
    QLabel* Label23;
    QLabel* Label24;
    QLabel* lblNonRendicontato;
    QPushButton* cmdRiepilogo;
    QPushButton* CmdAnnul;
    QPushButton* CmdConfer;
    QToolButton* cmdAiuto;

    bool AttivitaRendicontabile() const { return m_attivitaRendicontabile; }
    bool DatiModificati() const { return m_datiModificati; }

    // The first activation: the activity's row, its kind, its reportability and its statement.
    void Form_Activate();
    // The cancellations of the activity's declared or recognised data, after their warnings; each
    // ends the window with the request to reopen section 1 on the same activity.
    void CancellaDatiConsuntivo();
    void CancellaDatiRiconosciuto();

public slots:
    void chkNonRendicontato_Click();
    void CmdConfer_Click();
    void CmdAnnul_Click();
    void cmdRiepilogo_Click();
    void cmdAiuto_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void done(int esito) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CaricaCausaliSoppressione();
    void CaricaDatiCorso();
    void MostraDurataCorso();
    void AbilitaDurata(bool abilita);
    void PopolaGrigliaSpese();
    void CaricaConsuntivoAttivita();
    bool ControllaDatiConsuntivo();
    void MostraStato();
    void MostraCausaleEData();
    void SvuotaSoppressione();
    void MostraSoppressione(bool visibile);
    void ImpostaSpunta(bool spuntata);
    void txtTotOre_C_Change();
    void DataSoppr_Change(QLineEdit* casella);
    void MostraErrore(const QString& routine, const platform::Errore& errore);
    void Chiudi();

    platform::Contesto& m_ctx;
    Sez1_SelCorso& m_selezione;
    CriteriSezione1 m_criteri;
    std::function<void()> m_riepilogo;
    QString m_modo;
    RigaCorsoSezione1 m_riga;
    bool m_attivitaRendicontabile = false;
    bool m_datiModificati = false;
    bool m_consuntivoEsistente = false;
    bool m_attivata = false;
    bool m_chiusa = false;
    bool m_rifiutata = false;
    bool m_formattando = false;
    int m_contestoAiuto = 0;
};

} // namespace finalreport
