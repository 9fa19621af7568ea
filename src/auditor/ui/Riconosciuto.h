#pragma once

#include <functional>

#include <QDialog>
#include <QHash>
#include <QList>

#include "auditor/MenuRiconosciuto.h"
#include "platform/Contesto.h"

class QFrame;
class QLabel;
class QToolButton;

namespace home {
class EtichettaMenu;
}
namespace server {
class PannelloAttesa;
}

namespace auditor {

class Riconosciuto;

// The windows of the menu that other parts of the program provide, set by src/app: each gets the
// menu, whose wait panel and entries it may use while it works. An empty one says it is not
// available yet.
struct ApritoriRiconosciuto
{
    // Section 1 in auditor mode (ctx.ModalitaSezione1 is "RICONOSCIUTO").
    std::function<void(Riconosciuto&)> Sez1_Consuntivo;
    std::function<void(Riconosciuto&)> StampaVerbale;
    std::function<void(Riconosciuto&)> DatiVerbale;
    std::function<void(Riconosciuto&)> CertificazioneRevisore;
    std::function<void(Riconosciuto&)> MonitoraggioItinere;
    std::function<void(Riconosciuto&)> CheckList;
};

// "Certificazione Riconosciuto": the auditor's reserved section. Eight entries, each a picture
// button with its caption (a click on either runs it, except the check list's caption); each
// checks the project rules, then opens its window modally. The caption under the pointer is
// highlighted, at most one of seven at a time (the check list's never).
class Riconosciuto : public QDialog
{
    Q_OBJECT
public:
    Riconosciuto(platform::Contesto& ctx, ApritoriRiconosciuto apritori, QWidget* parent = nullptr);

    QFrame* SSPanel1;
    server::PannelloAttesa* Panel_Attesa;
    QToolButton* cmdAnagRev;
    QToolButton* cmdSeleRev;
    QToolButton* CmdMonitItinere;
    QToolButton* cmdCompilaCheckCList;
    QToolButton* cmdRiconosciuto;
    QToolButton* cmdStampaVerbale;
    QToolButton* cmdDatiVerbale;
    QToolButton* cmdCertifRev;
    QToolButton* cmdAiuto;
    QToolButton* CmdEsci;
    home::EtichettaMenu* lblAnagRev;
    home::EtichettaMenu* lblSeleRev;
    home::EtichettaMenu* lblMonitItinere;
    home::EtichettaMenu* lblCheckList;
    home::EtichettaMenu* lblRiconosciuto;
    home::EtichettaMenu* lblStampaVerbale;
    home::EtichettaMenu* lblDatiVerbale;
    home::EtichettaMenu* lblCertifRev;

    // Enables or disables the eight entries, as the downloads and prints do while they work.
    void AbilitaVoci(bool abilita);
    // Highlights the caption of that name; any other name ("XX") clears every highlight.
    void EvidenziaVoceMenu(const QString& nome);

public slots:
    void cmdAnagRev_Click();
    void cmdSeleRev_Click();
    void CmdMonitItinere_Click();
    void cmdCompilaCheckCList_Click();
    void cmdRiconosciuto_Click();
    void cmdStampaVerbale_Click();
    void cmdDatiVerbale_Click();
    void cmdCertifRev_Click();
    void cmdAiuto_Click();
    void CmdEsci_Click();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    // The entry's checks, then its window (or the notice that it is not available yet).
    void Voce(VoceRiconosciuto voce, const std::function<void(Riconosciuto&)>& apri, const QString& funzione);

    platform::Contesto& m_ctx;
    ApritoriRiconosciuto m_apritori;
    QList<QLabel*> m_etichette;
    QHash<QObject*, QString> m_etichettaDi;
};

// Shows the menu modally, as the hub does once the password matched.
void ApriRiconosciuto(platform::Contesto& ctx, const ApritoriRiconosciuto& apritori, QWidget* parent = nullptr);

} // namespace auditor
