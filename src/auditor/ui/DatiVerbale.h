#pragma once

#include <QDialog>

#include "auditor/RegoleVerbale.h"
#include "auditor/ServizioVerbale.h"
#include "auditor/ui/AccessoZelmoVerbale.h"
#include "platform/Contesto.h"
#include "platform/PaginaWeb.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace server {
class PannelloAttesa;
}

namespace auditor {

// "Dati verbale di svincolo saldo": the auditor obtains the record's number from the region's
// server and saves it with the record's date, notes and outcome in the project's final-report row;
// a second tab shows the recognised total, the instalments paid and the balance that remains.
class DatiVerbale : public QDialog
{
    Q_OBJECT

public:
    // pagina: the browser of the identity login; null gives the window its own hidden browser.
    explicit DatiVerbale(platform::Contesto& ctx, QWidget* parent = nullptr, platform::PaginaWeb* pagina = nullptr);

    QTabWidget* SSTab1;
    QFrame* FrNumVerbale;
    QLineEdit* txtNumVerbale;
    QPushButton* cmdNumVerbale;
    QFrame* FrAltriDati;
    QLineEdit* txtDataVerbaleGG;
    QLineEdit* txtDataVerbaleMM;
    QLineEdit* txtDataVerbaleAA;
    QLineEdit* txtNote;
    QLabel* lblNoteNota;
    QComboBox* CmbEsito;
    server::PannelloAttesa* Panel_Attesa;
    QLineEdit* txtTotRiconosciuto;
    QLabel* lblAdeguamentoPERC;
    QLineEdit* TxtRataSaldo;
    QTableWidget* FlexGrRateErogate;
    QPushButton* CmdConfer;
    QPushButton* CmdAnnul;
    QPushButton* cmdAiuto;
    QLabel* LblMsg;

public slots:
    void cmdNumVerbale_Click();
    void CmdConfer_Click();
    void CmdAnnul_Click();
    void cmdAiuto_Click();

public:
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Form_Load();
    void CaricaDati();
    void CaricaGrigliaRate();
    bool VerificaDatiVerbale();
    DatiVerbaleDigitati Digitati() const;
    // True when the window may close: nothing changed, or the user's answer to the save question
    // let it (a refused save keeps it open).
    bool PuoChiudere();
    void Occupato(bool occupato);
    bool ChiediAzzeramento(CampoQuoteParte campo, int numero);

    platform::Contesto& m_ctx;
    AccessoZelmoVerbale m_accesso;
    RecordVerbale m_memorizzato;
    bool m_primaAttivazione = true;
    bool m_chiusuraConsentita = false;
};

// Shows the window modally (the auditor's menu entry "Dati verbale di svincolo saldo").
void ApriDatiVerbale(platform::Contesto& ctx, QWidget* parent);

} // namespace auditor
