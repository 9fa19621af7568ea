#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "platform/Contesto.h"
#include "section1/RegoleConsuntivo.h"
#include "section1/Sezione1.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace frame {
class ModificheDigitate;
}

namespace section1 {

class CaselleParametri;
class LarghezzeProporzionali;
class ModelloSezione1;

// The windows section 1 opens that other parts of the program provide; one left empty says that it
// is not available yet.
struct ApritoriSezione1
{
    std::function<void(QWidget*)> RiconosciutoQQPP;
    std::function<void(QWidget*)> RiepilogoCosti;
};

// "Sez1 - Dati di Consuntivo" / "Sez1 - Dati Riconosciuto Certificato": the cost statement of the
// current activity. The operator's mode compiles and saves the final statement (state 40); the
// auditor's mode, which only the auditor's menu passes, enters the recognised amounts per macro cost
// item, creates the flat-rate share and saves the recognition (state 60) after the checks per call.
class Sez1_Consuntivo : public QDialog
{
    Q_OBJECT
public:
    Sez1_Consuntivo(platform::Contesto& ctx, Modalita modo, ApritoriSezione1 apritori, QWidget* parent = nullptr);

    QPushButton* cmdRiconVoce;
    QPushButton* cmdRiepilogoCosti;
    QPushButton* cmdQQPP;
    QPushButton* cmdCancella;
    QPushButton* CmdEsci;
    QPushButton* CmdConfer;
    QToolButton* cmdAiuto;
    QLabel* lblSportello;
    QLabel* lblIntExt;
    QLabel* lblDatoAnnoGest;
    QLabel* lblDatoDirett;
    QLabel* lblDatoNprat;
    QLabel* lblDatoNdetermina;
    QLabel* lblDatodel;
    QLabel* lblProgetto;
    QLabel* lblDataInizio;
    QLabel* lblDataFine;
    QLabel* lblStatoAvanz;
    QLabel* lblDescStatoAvanz;
    QLabel* lblConsuntivoSalvato;
    QLabel* lblCompilazioneQQPP;
    QTabWidget* SSTab1;

    QTableView* SpesaIstruttoriaFlexGr;
    QLineEdit* txtTotIstrutt18;
    QTableView* SpesaConsuntivoFlexGr;
    QLineEdit* txtTotCons40;
    QLabel* lblSezioneNonAccessibile;
    QGroupBox* FrameSpese60;
    QTableView* SpesaRiconosciutoFlexGr;
    QLineEdit* txtTotQQPP60;
    QLineEdit* txtTotRicon60;
    QLineEdit* txtTotParam60;
    QLineEdit* txtTotQQPP60Riconoscibile;
    QLineEdit* txtTotQQPPpercentuale;
    QLabel* lblPercAgg;
    QLineEdit* txtTotQQPP60TUTORAGGIO;
    QLabel* lblTutoraggio;
    QLineEdit* txtTotQQPP60TIROCINIO;
    QLabel* Label7;
    QPushButton* cmdNotaCIF;
    QPushButton* cmdQPcifFORFAIT;
    QGroupBox* FrameCompila;
    QLineEdit* txtImportoRicon;
    QLineEdit* txtImportoQP;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;
    QToolButton* cmdCopia;

    CaselleParametri* parametri18;
    CaselleParametri* parametri40;
    CaselleParametri* parametri60;

    ModelloSezione1* modelloIstruttoria;
    ModelloSezione1* modelloConsuntivo;
    ModelloSezione1* modelloRiconosciuto;

    // False when the load failed: the window then shows nothing more and is not opened.
    bool Caricata() const { return m_caricata; }
    bool Layout59() const { return m_layout59; }

    // The flat-rate base S: the recognised amounts of the grid but 17 and 62.
    double SommaRiconosciutoGriglia() const;
    double calcolaImportoCIF() const;

public slots:
    void SSTab1_Click();
    void cmdAiuto_Click();
    void cmdRiepilogoCosti_Click();
    void cmdQQPP_Click();
    void cmdRiconVoce_Click();
    void cmdConferma_Click();
    void cmdAnnulla_Click();
    void cmdCopia_Click();
    void CmdConfer_Click();
    void cmdCancella_Click();
    void CmdEsci_Click();
    void cmdNotaCIF_Click();
    void cmdQPcifFORFAIT_Click();
    void SpesaRiconosciutoFlexGr_Click();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

private:
    void Costruisci();
    QWidget* CostruisciIstruttoria();
    QWidget* CostruisciConsuntivo();
    QWidget* CostruisciRiconosciuto();
    bool Form_Load();
    void CaricaIntestazione();
    void CaricaRigheBando();
    void CaricaDatiIstruttoria();
    void CaricaParametri40();
    void CaricaParametri60(bool stato59);
    void PopolaGrigliaRiconosciuto();
    void PopolaSpesaRiconosciutoTotaleParametri();
    void AggiornaCaselleImportoRcionoscibile();
    void AggiornaAvvisoCompilazioneQQPP();
    void ImpostaControlliPerModalita();
    bool ControlloRiconosciuto();
    bool SalvaRiconosciutoConControllo();
    StatiSalvati LeggiStati();
    void SvuotaParametri40();
    void SvuotaParametri60();
    void ImpostaCancella(bool abilitato);
    // Runs a user action; a database error is shown and the window stays open.
    bool Esegui(const std::function<void()>& azione);
    // A load step: a database error offers Retry or Cancel.
    bool EseguiConRiprova(const std::function<void()>& caricamento);

    platform::Contesto& m_ctx;
    Modalita m_modo;
    ApritoriSezione1 m_apritori;
    std::vector<RigaRiconosciuto> m_righeRiconosciuto;
    LarghezzeProporzionali* m_larghezzeRiconosciuto = nullptr;
    frame::ModificheDigitate* m_digitate;
    bool m_layout59 = false;
    bool m_caricata = false;
    int m_rigaEntrata = -1;
    int m_colonnaEntrata = -1;
    int m_codiceEntrata = 0;
};

// Shows the section-1 window modally on the current activity, in the mode given: the final-report
// hub passes Modalita::Consuntivo, the auditor's menu Modalita::Riconosciuto.
void ApriSez1_Consuntivo(platform::Contesto& ctx, Modalita modo, const ApritoriSezione1& apritori,
                         QWidget* parent = nullptr);

} // namespace section1
