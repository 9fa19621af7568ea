#pragma once

#include <functional>
#include <optional>

#include <QDialog>

#include "platform/Contesto.h"
#include "platform/FineProgramma.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace frame {
class ModificheDigitate;
}
class QToolButton;

namespace auditor {

class ModelloQuoteRiconosciute;

// "Sez. 1 - Dati Riconosciuto Certificato": the recognised amount and the vidimated-document count
// of each share of the current activity, typed one by one, stamped all at once or imported from the
// project workbook; the co-financing share of call 71-2016; a sort order of the auditor's choice.
class RiconosciutoQQPP : public QDialog
{
    Q_OBJECT
public:
    RiconosciutoQQPP(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* lblNumPratica;
    QLabel* lblAnnGest;
    QLabel* lblCodDiret;
    QLabel* lblNumDetermina;
    QLabel* lblDataDetermina;
    QLabel* lblProgetto;
    QLabel* lblDataInizio;
    QLabel* lblDataFine;
    QLabel* lblStato;
    QLabel* lblDescStato;
    QComboBox* cmbCriterio1;
    QComboBox* cmbCriterio2;
    QComboBox* cmbCriterio3;
    QToolButton* cmdOrdina;
    QTableView* FlexGrQQPP;
    // The two columns the auditor fills ("Importo ammissibile", "N° documenti vidimati"), held at
    // the grid's right edge beside its other columns, which scroll sideways under them: the grid's
    // 18 columns are far wider than the window.
    QTableView* FlexGrQQPPRiconosciuto;
    QFrame* FrameCompila;
    QLineEdit* txtImportoQP;
    QToolButton* cmdCopia;
    QLineEdit* txtImportoRicon;
    QLineEdit* txtVidimati;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;
    QPushButton* cmdModifica;
    QPushButton* cmdVerifica;
    QPushButton* CmdVidimaTutti;
    QPushButton* Command1;
    QToolButton* CmdImportaRiconosciutoExcel;
    QToolButton* SSCommandHelp;
    QPushButton* SSCommandEsci;

    ModelloQuoteRiconosciute& Modello() { return *m_modello; }
    const QString& Clausola() const { return m_clausola; }
    // Asks the co-financing amount; tests replace it. Nothing: cancelled.
    std::function<std::optional<QString>()> ChiediImporto;
    // The end of the program a failed grid load asks for, passed on by the opener.
    const std::optional<platform::FineProgramma>& Fine() const { return m_fine; }

    // Reloads the grid with the current sort clause; a failure ends the program after its message
    // (debug mode tries once more first).
    void PopolaGrigliaQQPP();
    // The help button's picture, and the copy of the share amount, as no event of the window asks.
    void ImpostaImmaginiPulsanti();
    void CopiaImportoQuotaParte() { cmdCopia_Click(); }

public slots:
    void cmdModifica_Click();
    void cmdConferma_Click();
    void cmdAnnulla_Click();
    void cmdCopia_Click();
    void cmdOrdina_Click();
    void cmdVerifica_Click();
    void CmdVidimaTutti_Click();
    void Command1_Click();
    void CmdImportaRiconosciutoExcel_Click();
    void SSCommandHelp_Click();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void CaricaDatiAttivita();
    void CaricaComboCriteri();
    void ImpostaLarghezzaColonne();
    void AbilitaGriglia(bool abilitata);
    void EvidenziaRiga();
    void ChiudiModifica();
    // Runs a command, telling a database error; the window stays as it was.
    void Esegui(const std::function<void()>& comando);

    struct Modifica
    {
        int riga = -1;
        int colonna = -1;
        qint64 codGiustificativo = 0;
        double quotaParte = 0;
        double prima = 0;
        int codMacroVoce = 0;
    };

    platform::Contesto& m_ctx;
    ModelloQuoteRiconosciute* m_modello;
    QString m_clausola;
    Modifica m_modifica;
    std::optional<platform::FineProgramma> m_fine;
    frame::ModificheDigitate* m_digitate;
};

// Shows the window modally over parent, as section 1's "Quote Parte" button does in auditor mode;
// a failed grid load ends the program by throwing platform::FineProgramma once the window is gone.
void ApriRiconosciutoQQPP(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace auditor
