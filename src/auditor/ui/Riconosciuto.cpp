/*
 * Builds the auditor's menu of eight entries and runs each one through the same gate. A click on
 * an entry reaches its slot, which calls Voce with the entry's rule, its opener and its caption
 * text; Voce checks the rule against the shared context and only then runs the opener. Pointer
 * events arrive by several paths (the callback given to each entry, the event filter, the dialog's
 * own mouse moves) and end in EvidenziaVoceMenu, which works on the list of captions filled once
 * in the constructor.
 */
#include "auditor/ui/Riconosciuto.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "auditor/ui/RevAnagrafe.h"
#include "auditor/ui/RevSele.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "home/ui/Main.h"
#include "home/ui/VociMenu.h"
#include "platform/Errore.h"
#include "server/ui/PannelloAttesa.h"

namespace auditor {

using frame::Controllo;

// Buttons come first, because each row takes its button's pointer by value and uses it as a key.
// The captions exist only after their rows are built, so the check list's exceptions and the
// highlight list have to follow the rows.
Riconosciuto::Riconosciuto(platform::Contesto& ctx, ApritoriRiconosciuto apritori, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_apritori(std::move(apritori))
{
    setObjectName(QStringLiteral("Riconosciuto"));
    setWindowTitle(QStringLiteral("Certificazione Riconosciuto"));
    // Tracking makes Qt send mouse moves with no button pressed; without it mouseMoveEvent would
    // run only during a drag.
    setMouseTracking(true);

    SSPanel1 = Controllo(new QFrame(this), QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Raised);
    SSPanel1->setMouseTracking(true);
    // Moves over the panel are delivered to the panel first; the filter lets eventFilter see them
    // there.
    SSPanel1->installEventFilter(this);

    auto pulsante = [this](const char* nome, const char* immagine) {
        auto* nuovo = Controllo(new QToolButton(SSPanel1), QString::fromLatin1(nome));
        nuovo->setIcon(frame::Immagini::Icona(QString::fromLatin1(immagine)));
        return nuovo;
    };
    // etichetta is a reference to the member pointer, so the call itself fills lblAnagRev and the
    // others. The click handler copies comando, a pointer to member, because it runs long after
    // this lambda has returned.
    auto voce = [this](QGridLayout* griglia, int riga, QToolButton* pulsante, home::EtichettaMenu*& etichetta,
                       const char* nome, const QString& testo, void (Riconosciuto::*comando)()) {
        etichetta = Controllo(new home::EtichettaMenu(testo, SSPanel1), QString::fromLatin1(nome));
        etichetta->setWordWrap(true);
        // Ties the button to its caption's name, by which eventFilter tells which caption to light
        // when the pointer enters the button.
        m_etichettaDi.insert(pulsante, etichetta->objectName());
        home::AggiungiVoceMenu(
            this, griglia, riga, pulsante, etichetta, [this, comando] { (this->*comando)(); },
            [this](const QString& nomeVoce) { EvidenziaVoceMenu(nomeVoce); });
    };
    cmdAnagRev = pulsante("cmdAnagRev", "imgNuovo");
    cmdSeleRev = pulsante("cmdSeleRev", "imgGiustificativi");
    CmdMonitItinere = pulsante("CmdMonitItinere", "imgDiario");
    cmdCompilaCheckCList = pulsante("cmdCompilaCheckCList", "ImgDichiar");
    cmdRiconosciuto = pulsante("cmdRiconosciuto", "imgRendiconto");
    cmdStampaVerbale = pulsante("cmdStampaVerbale", "imgStampa");
    cmdDatiVerbale = pulsante("cmdDatiVerbale", "imgAutocertificato");
    cmdCertifRev = pulsante("cmdCertifRev", "imgMail");

    auto* sinistra = new QGridLayout;
    voce(sinistra, 0, cmdAnagRev, lblAnagRev, "lblAnagRev", QStringLiteral("Dati anagrafici Revisori"),
         &Riconosciuto::cmdAnagRev_Click);
    voce(sinistra, 1, cmdSeleRev, lblSeleRev, "lblSeleRev", QStringLiteral("Selezione Revisore"),
         &Riconosciuto::cmdSeleRev_Click);
    voce(sinistra, 2, CmdMonitItinere, lblMonitItinere, "lblMonitItinere", QStringLiteral("Verifiche Periodiche"),
         &Riconosciuto::CmdMonitItinere_Click);
    voce(sinistra, 3, cmdCompilaCheckCList, lblCheckList, "lblCheckList", QStringLiteral("Check List Attività"),
         &Riconosciuto::cmdCompilaCheckCList_Click);
    sinistra->setColumnStretch(1, 1);
    auto* destra = new QGridLayout;
    voce(destra, 0, cmdRiconosciuto, lblRiconosciuto, "lblRiconosciuto",
         QStringLiteral("Dati riconosciuto certificato"), &Riconosciuto::cmdRiconosciuto_Click);
    voce(destra, 1, cmdStampaVerbale, lblStampaVerbale, "lblStampaVerbale",
         QStringLiteral("Stampa verbale di svincolo saldo"), &Riconosciuto::cmdStampaVerbale_Click);
    voce(destra, 2, cmdDatiVerbale, lblDatiVerbale, "lblDatiVerbale", QStringLiteral("Dati verbale di svincolo saldo"),
         &Riconosciuto::cmdDatiVerbale_Click);
    voce(destra, 3, cmdCertifRev, lblCertifRev, "lblCertifRev", QStringLiteral("Certificazione del Revisore"),
         &Riconosciuto::cmdCertifRev_Click);
    destra->setColumnStretch(1, 1);

    // The check list's caption neither answers a click nor lights up.
    disconnect(lblCheckList, nullptr, this, nullptr);
    lblCheckList->setCursor(Qt::ArrowCursor);
    // With the button out of the map, eventFilter finds no caption for it, so entering it lights
    // nothing. This has to come after the voce call that put it in.
    m_etichettaDi.remove(cmdCompilaCheckCList);
    // The pointers are set by now. lblCheckList is left out, so its name matches nothing in the
    // list and cannot light it.
    m_etichette = {lblAnagRev,      lblSeleRev,       lblMonitItinere, lblRiconosciuto,
                   lblStampaVerbale, lblDatiVerbale, lblCertifRev};

    auto* colonne = new QHBoxLayout(SSPanel1);
    colonne->addLayout(sinistra, 1);
    colonne->addSpacing(24);
    colonne->addLayout(destra, 1);

    Panel_Attesa = new server::PannelloAttesa(this);
    Panel_Attesa->setObjectName(QStringLiteral("Panel_Attesa"));
    Panel_Attesa->LblInf->setText(QStringLiteral("Richiesta inoltrata. Attendere..."));
    Panel_Attesa->hide();

    cmdAiuto = Controllo(new QToolButton(this), QStringLiteral("cmdAiuto"));
    cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    cmdAiuto->setIconSize(QSize(32, 32));
    CmdEsci = Controllo(new QToolButton(this), QStringLiteral("CmdEsci"));
    CmdEsci->setIcon(frame::Immagini::Icona(QStringLiteral("imgExit")));
    CmdEsci->setIconSize(QSize(32, 32));
    CmdEsci->setToolTip(QStringLiteral("Ritorna al menù principale"));
    connect(cmdAiuto, &QToolButton::clicked, this, &Riconosciuto::cmdAiuto_Click);
    connect(CmdEsci, &QToolButton::clicked, this, &Riconosciuto::CmdEsci_Click);

    auto* basso = new QHBoxLayout;
    basso->addWidget(cmdAiuto);
    basso->addStretch();
    basso->addWidget(CmdEsci);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSPanel1);
    layout->addWidget(Panel_Attesa);
    layout->addLayout(basso);
    resize(home::Pixel(9000), sizeHint().height());
    new frame::AltezzaAdattata(*this);
}

// Covers the check list's caption too, although it is not in m_etichette: enabling concerns all
// sixteen controls, highlighting only seven captions. Help and exit are not touched.
void Riconosciuto::AbilitaVoci(bool abilita)
{
    for (QWidget* controllo : std::initializer_list<QWidget*>{
             cmdAnagRev, cmdSeleRev, CmdMonitItinere, cmdCompilaCheckCList, cmdRiconosciuto, cmdStampaVerbale,
             cmdDatiVerbale, cmdCertifRev, lblAnagRev, lblSeleRev, lblMonitItinere, lblCheckList, lblRiconosciuto,
             lblStampaVerbale, lblDatiVerbale, lblCertifRev}) {
        controllo->setEnabled(abilita);
    }
}

void Riconosciuto::EvidenziaVoceMenu(const QString& nome)
{
    home::EvidenziaVoceMenu(m_ctx, m_etichette, nome);
}

// Each event is passed on to QDialog, so a change of highlight does not swallow it. "XX" is no
// caption's name and so clears the highlight; leaving a button and moving over the bare panel both
// use it.
bool Riconosciuto::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::Enter && m_etichettaDi.contains(oggetto)) {
        EvidenziaVoceMenu(m_etichettaDi.value(oggetto));
    } else if (evento->type() == QEvent::Leave && m_etichettaDi.contains(oggetto)) {
        EvidenziaVoceMenu(QStringLiteral("XX"));
    } else if (oggetto == SSPanel1 && evento->type() == QEvent::MouseMove) {
        EvidenziaVoceMenu(QStringLiteral("XX"));
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Runs for moves that reach the dialog itself, outside any entry: it drops a cursor set on the
// dialog and clears the highlight.
void Riconosciuto::mouseMoveEvent(QMouseEvent* evento)
{
    unsetCursor();
    EvidenziaVoceMenu(QStringLiteral("XX"));
    QDialog::mouseMoveEvent(evento);
}

// F1 stops here. The other keys go to QDialog, where Escape rejects the window just as CmdEsci
// does.
void Riconosciuto::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        cmdAiuto_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// The opener runs inside the try, so a platform::Errore it lets through is shown here and the menu
// stays open; exceptions not derived from that type go on to the caller. funzione serves only the
// notice shown when apri is empty.
void Riconosciuto::Voce(VoceRiconosciuto voce, const std::function<void(Riconosciuto&)>& apri,
                        const QString& funzione)
{
    try {
        // The rule comes before the test of the opener: a refused entry that has no opener shows
        // the refusal, not the notice that it is unavailable.
        if (const auto rifiuto = ControllaVoceRiconosciuto(m_ctx, voce)) {
            rifiuto->Mostra(m_ctx.messaggi);
            return;
        }
        if (apri) {
            apri(*this);
        } else {
            home::MostraNonDisponibile(m_ctx.messaggi, funzione);
        }
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
    }
}

// This entry and the next pass a lambda, which is not an empty function, so the notice of
// unavailability cannot appear for them.
void Riconosciuto::cmdAnagRev_Click()
{
    Voce(VoceRiconosciuto::AnagRev, [](Riconosciuto& menu) { ApriRevAnagrafe(menu.m_ctx, &menu); },
         lblAnagRev->text());
}

void Riconosciuto::cmdSeleRev_Click()
{
    Voce(VoceRiconosciuto::SeleRev, [](Riconosciuto& menu) { ApriRevSele(menu.m_ctx, &menu); },
         lblSeleRev->text());
}

// From here on the opener comes from m_apritori and may be empty; Voce handles that case, so the
// slots pass it on without testing it.
void Riconosciuto::CmdMonitItinere_Click()
{
    Voce(VoceRiconosciuto::MonitItinere, m_apritori.MonitoraggioItinere, lblMonitItinere->text());
}

// Clicks come from the button alone, since the constructor disconnected the caption.
void Riconosciuto::cmdCompilaCheckCList_Click()
{
    Voce(VoceRiconosciuto::CheckList, m_apritori.CheckList, lblCheckList->text());
}

void Riconosciuto::cmdRiconosciuto_Click()
{
    Voce(VoceRiconosciuto::Riconosciuto, m_apritori.Sez1_Consuntivo, lblRiconosciuto->text());
}

void Riconosciuto::cmdStampaVerbale_Click()
{
    Voce(VoceRiconosciuto::StampaVerbale, m_apritori.StampaVerbale, lblStampaVerbale->text());
}

void Riconosciuto::cmdDatiVerbale_Click()
{
    Voce(VoceRiconosciuto::DatiVerbale, m_apritori.DatiVerbale, lblDatiVerbale->text());
}

void Riconosciuto::cmdCertifRev_Click()
{
    Voce(VoceRiconosciuto::CertifRev, m_apritori.CertificazioneRevisore, lblCertifRev->text());
}

void Riconosciuto::cmdAiuto_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

void Riconosciuto::CmdEsci_Click()
{
    reject();
}

// The menu lives on the stack and exec blocks until it closes, so ctx has to stay alive for the
// length of this call. The menu keeps its own copy of apritori.
void ApriRiconosciuto(platform::Contesto& ctx, const ApritoriRiconosciuto& apritori, QWidget* parent)
{
    Riconosciuto finestra(ctx, apritori, parent);
    finestra.exec();
}

} // namespace auditor
