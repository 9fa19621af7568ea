#pragma once

#include <functional>

#include <QDialog>
#include <QHash>
#include <QList>

#include "home/ui/ImmaginiProv.h"
#include "platform/Contesto.h"

class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace home {
class EtichettaMenu;
}
namespace platform {
class Browser;
}
namespace server {
class PannelloAttesa;
}

namespace finalreport {

// The windows the hub opens that later parts of the program provide, set by the executable. One
// left empty tells the user that it is not available yet.
struct ApritoriRendiconti
{
    std::function<void()> Sez1_Consuntivo;
    std::function<void()> StTrasm;
    std::function<void()> Trasmis;
    std::function<void()> AllegatiDestinatari;
    // The reserved section's prompt: leaves what was typed in ctx.PasswordRevisore.
    std::function<void()> frmPWDrevisore;
    std::function<void()> Riconosciuto;
    std::function<void()> RichiestaRevisore;
    std::function<void()> EsportaDatiPraticaExcel;
};

// " Rendiconto Finale": the final report of the current project. It tells how far the report has
// come and opens its sections, the request for an auditor, the auditor's reserved section, the R/1
// print and the transmission; after each window it opened it reads the request date, the
// definitive-print lock and the workflow text again from the database.
class FrmRendiconti : public QDialog
{
    Q_OBJECT
public:
    FrmRendiconti(platform::Contesto& ctx, ApritoriRendiconti apritori, QWidget* parent = nullptr);

    QFrame* Frame1;
    QLabel* lblNumPrat;
    QLabel* lblDenProg;
    QLabel* lblAzione;
    QFrame* SSPanel1;
    QLabel* lblGrOpe;
    QLabel* lblOpe;
    QLabel* lblDenOpe;
    QLabel* Label3;
    QLabel* Label8;
    QLabel* Label5;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* imgProv;
    QLabel* Label10;
    QLabel* Label9;
    QLineEdit* maskDataRichiesta;
    server::PannelloAttesa* PanAttesa;

    QToolButton* cmdSez1;
    QToolButton* cmdSez3;
    QToolButton* cmdSez4;
    QToolButton* cmdRichiediRev;
    QToolButton* CmdEsportaExcel;
    QToolButton* cmdAutocertificato;
    QToolButton* cmdStampaInvia;
    QToolButton* cmdInvia;
    QToolButton* cmdHelp;
    QToolButton* CmdEsci;
    QToolButton* cmdSez2;
    QToolButton* cmdSez5;
    QToolButton* cmdRiepCosti;
    QToolButton* CmdAggiorna;

    home::EtichettaMenu* LblSez1;
    home::EtichettaMenu* lblSez3;
    home::EtichettaMenu* LblSez3_4;
    QLabel* Label11;
    home::EtichettaMenu* lblAutocertificato;
    home::EtichettaMenu* LblStampaInvia;
    home::EtichettaMenu* Label6;
    home::EtichettaMenu* LblHelp;
    home::EtichettaMenu* LblEsci;
    home::EtichettaMenu* lblSez2;
    home::EtichettaMenu* LblSez5;
    home::EtichettaMenu* Label1;
    home::EtichettaMenu* Label4;

    // The workflow text of the current project into Label10.
    void AggiornaLabel10();
    // The refresh of every activation: request date, project, definitive-print lock, workflow text.
    void Form_Activate();
    void EvidenziaVoceMenu(const QString& nome);
    // Clears every highlight; nothing calls it.
    void TogliEvidenziazione();

public slots:
    void cmdSez1_Click();
    void cmdSez3_Click();
    void cmdSez4_Click();
    void cmdRichiediRev_Click();
    void CmdEsportaExcel_Click();
    void cmdAutocertificato_Click();
    void cmdStampaInvia_Click();
    void cmdInvia_Click();
    void cmdHelp_Click();
    void CmdEsci_Click();
    void cmdSez2_Click();
    void cmdSez5_Click();
    void cmdRiepCosti_Click();
    void CmdAggiorna_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Form_Load();
    void MostraLogo();
    void VerificaRichiestaRevisore();
    // Runs a command that opens a window, reports a database error, then refreshes the hub.
    void Esegui(const std::function<void()>& comando);
    // Opens a window of a later part of the program, or says it is not available yet.
    void Apri(const std::function<void()>& apri, const QString& funzione);

    platform::Contesto& m_ctx;
    ApritoriRendiconti m_apritori;
    home::ImmaginiProv m_immaginiProv;
    QList<QLabel*> m_etichetteMenu;
    QHash<QObject*, QString> m_etichettaDi;
    QList<QObject*> m_sfondo;
    platform::Browser* WebBrowser1 = nullptr;
    bool m_primaAttivazione = true;
    bool m_mostrata = false;
    bool m_chiusa = false;
    bool m_richiestaInviata = false;
};

// Shows the hub modally, as the home window's final-report button does.
void ApriFrmRendiconti(platform::Contesto& ctx, const ApritoriRendiconti& apritori,
                       QWidget* parent = nullptr);

} // namespace finalreport
