#pragma once

#include <functional>
#include <memory>

#include <QDateTime>
#include <QHash>
#include <QLabel>
#include <QWidget>

#include "home/ServizioHome.h"
#include "home/ui/ImmaginiProv.h"
#include "home/ui/Selezion.h"
#include "platform/Contesto.h"

class QPushButton;
class QToolButton;
class QFrame;

namespace home {

// The windows the home window opens that other parts of the program provide, set by the
// executable. A feature window left empty shows a notice that it is not available yet; the
// front-page windows left empty open nothing.
struct ApritoriMain
{
    std::function<void()> FrmListPrat;
    std::function<void()> Main_Giustificativi;
    std::function<void()> Main_DichiarazionePeriodica;
    std::function<void()> FrmRendiconti;
    std::function<void()> ImportaEsporta;
    std::function<void()> Browser;
    ApritoriFrontespizio Frontespizio;
    // The flat-rate indirect-cost documents, refreshed at every activation.
    std::function<void()> CreaGiustificativiCIF;
    // Ends the run with the code (the database is closed by then); the program sets it to end its
    // event loop. Left empty, the window only closes its database.
    std::function<void(int)> Termina;
};

// A menu label: a click runs its button's command, the mouse over it highlights it.
class EtichettaMenu : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void Cliccata();
    void Sopra();
    void Fuori();

protected:
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
};

// The home window: the program's menu, open for the whole run. It shows the operator, the current
// project and call, and at every activation (its first showing and the return from each window it
// opens modally) reopens the database, refreshes its labels, forces the front-page windows open
// while their data are missing and refreshes the flat-rate documents; a command chosen meanwhile
// runs once the activation is done. Closing it makes the rotating backup and ends the program.
class Main : public QWidget
{
    Q_OBJECT
public:
    Main(platform::Contesto& ctx, ApritoriMain apritori, QWidget* parent = nullptr);

    QToolButton* CmdSeleDB;
    QToolButton* CmdScaricoBasedati;
    QToolButton* cmdSelezion;
    QToolButton* cmdImportExport;
    QToolButton* cmdImporta;
    QToolButton* cmdGiustificativi;
    QToolButton* cmdDichiar;
    QToolButton* CmdRendiconto;
    QToolButton* cmdMailHelp;
    QToolButton* cmdOpzioni;
    QToolButton* cmdHelp;
    QToolButton* cmdBackup;
    QToolButton* CmdEsci;
    QPushButton* cmdVerbale;
    QPushButton* cmdSbloccaR1;
    QPushButton* CmdProveDebug;

    EtichettaMenu* lblSeleDB;
    EtichettaMenu* lblScaricoDB;
    EtichettaMenu* LblSelezion;
    EtichettaMenu* lblImportExport;
    EtichettaMenu* lblImporta;
    EtichettaMenu* lblGiustificativi;
    EtichettaMenu* LblDichiar;
    EtichettaMenu* LblRendiconto;
    EtichettaMenu* lblMailHelp;
    EtichettaMenu* lblOpzioni;
    EtichettaMenu* LblHelp;
    EtichettaMenu* LblBackup;
    EtichettaMenu* LblEsci;

    QLabel* lblGrOpe;
    QLabel* lblOpe;
    QLabel* lblDenOpe;
    QLabel* lblNumPrat;
    QLabel* lblDenProg;
    QLabel* lblAzione;
    QLabel* imgProv;

    // The activation's refresh; the window runs it itself after each modal window it opens.
    void Form_Activate();
    void EvidenziaVoceMenu(const QString& nome);
    void ImpostaAvvioImporta();
    void AbilitaImportaDichiarazione(bool abilita);
    void AbilitaPulsantiProgetto(bool abilita);
    void VerificaDatiFrontespizio();
    // Offers the emptying and the compaction of the database by a typed command; nothing calls it.
    void ChiediComandoManutenzione();

public slots:
    void CmdSeleDB_Click();
    void CmdScaricoBasedati_Click();
    void cmdSelezion_Click();
    void cmdDichiar_Click();
    void cmdSbloccaR1_Click();
    void cmdVerbale_Click();
    void cmdBackup_Click();
    void cmdGiustificativi_Click();
    void CmdEsci_Click();
    void cmdHelp_Click();
    void cmdImporta_Click();
    void cmdImportExport_Click();
    void cmdMailHelp_Click();
    void cmdOpzioni_Click();
    void CmdRendiconto_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Form_Load();
    void Attiva();
    void MostraLogo();
    // Runs a window the home window waits for, then refreshes the home window.
    void ApriModale(const std::function<void()>& apri, const QString& funzione);
    void NonDisponibile(const QString& funzione);
    void Termina(int codice);
    // Runs a command of the menu, or queues it while the activation is at work.
    void Comanda(void (Main::*comando)());

    platform::Contesto& m_ctx;
    ApritoriMain m_apritori;
    ImmaginiProv m_immaginiProv;
    QFrame* m_riquadroLogo = nullptr;
    QList<EtichettaMenu*> m_etichette;
    QHash<QObject*, QString> m_etichettaDi;
    bool m_primaAttivazioneMain = true;
    bool m_mostrata = false;
    bool m_attivazioneInCorso = false;
    bool m_chiusa = false;
    QList<void (Main::*)()> m_comandiInAttesa;
};

} // namespace home
