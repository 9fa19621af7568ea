/*
 * Lists the operator's files held by the server and downloads the chosen one. At the first
 * activation the operator is identified, a login through the web page gives an id, and that id is
 * used to request the list. The download button then runs two requests in a fixed order: the
 * reference tables, and only if they were unpacked, the chosen file. Both replies pass through the
 * same bundle in the program folder. Commands are disabled while a request runs, and the paths
 * that leave the window open must enable them again.
 */
#include "server/ui/FrmListPrat.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/RichiestaServizio.h"
#include "platform/TestoAnsi.h"
#include "platform/ui/Browser.h"
#include "rules/RegoleBando.h"
#include "server/Identita.h"
#include "server/ListaPratiche.h"
#include "server/Record.h"
#include "server/ui/FrmPwd.h"
#include "server/ui/PannelloAttesa.h"
#include "server/ui/frmMailAggZelmo2.h"

namespace server {

using frame::Controllo;

namespace {

// Shared by the two places that need a login id, the list and the download, which differ in the
// title of the message.
const QString AutenticazioneNonRiuscita = QStringLiteral("Autenticazione non riuscita");

} // namespace

// A page given by the caller stays the caller's and must outlive the dialog; with none given, the
// dialog makes a hidden browser as its own child.
FrmListPrat::FrmListPrat(platform::Contesto& ctx, QWidget* parent, platform::PaginaWeb* pagina)
    : QDialog(parent), m_ctx(ctx), m_pagina(pagina)
{
    setObjectName(QStringLiteral("FrmListPrat"));
    setWindowTitle(QStringLiteral("Scarico pratica"));
    auto* PanPratiche = Controllo(new QFrame(this), QStringLiteral("PanPratiche"));
    PanPratiche->setFrameShape(QFrame::Panel);
    PanPratiche->setFrameShadow(QFrame::Raised);
    Label9 = Controllo(new QLabel(QStringLiteral("Selezionare la pratica da scaricare:"), PanPratiche),
                       QStringLiteral("Label9"));
    lstPratiche = Controllo(new QListWidget(PanPratiche), QStringLiteral("lstPratiche"));
    CmdScar = Controllo(new QPushButton(QStringLiteral("Scarica"), PanPratiche), QStringLiteral("CmdScar"));
    Command1 = Controllo(new QPushButton(QStringLiteral("Esci"), PanPratiche), QStringLiteral("Command1"));
    // In a QDialog push buttons are auto-default, so Enter pressed in the list would click one of
    // them; with this off it starts no download and does not close the window.
    CmdScar->setAutoDefault(false);
    Command1->setAutoDefault(false);
    // Nothing to download until an entry is chosen.
    CmdScar->setEnabled(false);
    PanAttesa = new PannelloAttesa(PanPratiche);
    PanAttesa->hide();

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(CmdScar);
    pulsanti->addWidget(Command1);
    auto* pannello = new QVBoxLayout(PanPratiche);
    pannello->addWidget(Label9);
    pannello->addWidget(lstPratiche, 1);
    pannello->addWidget(PanAttesa);
    pannello->addLayout(pulsanti);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PanPratiche);

    if (m_pagina == nullptr) {
        // The login page is read, not shown; a certificate choice still comes up as a dialog.
        auto* WebBrowser1 = Controllo(new platform::Browser(this), QStringLiteral("WebBrowser1"));
        WebBrowser1->hide();
        m_pagina = WebBrowser1;
    }
    resize(520, 380);

    // Keeps the button in step with the selection, also when clearing the list removes the chosen
    // entry.
    connect(lstPratiche, &QListWidget::itemSelectionChanged, this,
            [this] { CmdScar->setEnabled(!lstPratiche->selectedItems().isEmpty()); });
    connect(CmdScar, &QPushButton::clicked, this, &FrmListPrat::CmdScar_Click);
    connect(Command1, &QPushButton::clicked, this, &FrmListPrat::Command1_Click);
}

FrmListPrat::~FrmListPrat() = default;

// Only the first show starts the login and the list request; the zero timer runs them from the
// event loop, once the show event is over.
void FrmListPrat::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_primaAttivazione) {
        m_primaAttivazione = false;
        QTimer::singleShot(0, this, &FrmListPrat::Form_Activate);
    }
}

void FrmListPrat::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        frame::MostraPercorsoGuida(m_ctx);
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Enabling is conditional for the download button: with abilita true and nothing selected, the
// list and the exit button come back but CmdScar stays off.
void FrmListPrat::AbilitaComandi(bool abilita)
{
    CmdScar->setEnabled(abilita && !lstPratiche->selectedItems().isEmpty());
    Command1->setEnabled(abilita);
    lstPratiche->setEnabled(abilita);
}

// The identification must come first, because the check after it reads the e-mail address from the
// context. An empty address closes the window as rejected before any login or request.
void FrmListPrat::Form_Activate()
{
    m_primaAttivazione = false;
    {
        FrmPwd identificazione(m_ctx, this);
        identificazione.exec();
    }
    if (m_ctx.IndirizzoEMail.isEmpty()) {
        reject();
        return;
    }
    // Set before the login, so that no second operation can be started from the window; both the
    // failed login and the normal end turn the commands on again.
    AbilitaComandi(false);
    {
        frame::Clessidra clessidra;
        PanAttesa->show();
        PanAttesa->AzzeraBarra();
        repaint();
        // The list always logs in, even when an id of the alternative login is kept.
        const QString id = Zelmo2();
        if (id.isEmpty()) {
            PanAttesa->hide();
            m_ctx.messaggi.Mostra(AutenticazioneNonRiuscita, QStringLiteral("Lista pratiche"),
                                  platform::Icona::Critico);
            AbilitaComandi(true);
            return;
        }
        const platform::EsitoServizio esito =
            platform::EseguiRichiesta(m_ctx, RichiestaListaPratiche(m_ctx, id), PanAttesa->Osservatore());
        PanAttesa->hide();
        if (esito.riuscita) {
            CaricaListaPratiche(esito.risposta);
            // An empty list is explained only after a successful reply, so a failed request is not
            // reported as an operator without entries.
            if (lstPratiche->count() == 0) {
                m_ctx.messaggi.Mostra(
                    QStringLiteral("Il server non ha restituito alcuna pratica da scaricare per "
                                   "l'operatore indicato."),
                    QStringLiteral("Lista pratiche"), platform::Icona::Informazione);
            }
        }
    }
    AbilitaComandi(true);
    repaint();
}

// The server:: prefix is needed here and in the two methods below: inside the class the plain name
// finds the member, which hides the free function. The callback opens the alternative login
// dialog, and the other two forms pass an empty one.
QString FrmListPrat::Zelmo2()
{
    return server::Zelmo2(m_ctx, *m_pagina, FormaZelmo::Completa, PrefissoZelmoListaPratiche, [this] {
        frmMailAggZelmo2 alternativa(m_ctx, this);
        alternativa.exec();
    });
}

QString FrmListPrat::Zelmo2b()
{
    return server::Zelmo2(m_ctx, *m_pagina, FormaZelmo::Breve, PrefissoZelmo2b, {});
}

QString FrmListPrat::Zelmo3()
{
    return server::Zelmo2(m_ctx, *m_pagina, FormaZelmo::SoloAiuto, PrefissoZelmo3, {},
                          QStringLiteral("OSZELMO"));
}

// The list is taken from the reply's risposta, while the downloads unpack its carico. Clearing
// first means that a second load replaces the entries instead of adding to them.
void FrmListPrat::CaricaListaPratiche(const QString& risposta)
{
    // Read in memory: nothing of an earlier, interrupted list can come in front.
    lstPratiche->clear();
    lstPratiche->addItems(ElencoPratiche(risposta));
}

// ScompattaRisposta does not catch write errors, so they end up in the handler here. Such an error
// skips the lines that hide the panel and enable the commands, which is why the handler does both
// before showing the message.
void FrmListPrat::CmdScar_Click()
{
    try {
        const QList<QListWidgetItem*> scelte = lstPratiche->selectedItems();
        if (scelte.isEmpty()) {
            return;
        }
        const QString voce = scelte.first()->text();
        const VocePratica letta = LeggiVocePratica(voce);
        if (m_ctx.ModalitaDebug()) {
            m_ctx.messaggi.Mostra(letta.chiaveBando, platform::Messaggi::TitoloApplicazione);
        }
        // Checked before any request: an entry whose call the rules do not handle downloads
        // nothing, and the window stays open for another choice.
        if (!rules::VerificaBandoGestito(letta.chiaveBando)) {
            m_ctx.messaggi.Mostra(
                QStringLiteral(
                    "La pratica selezionata appartiene ad un bando che non è gestito da questa versione "
                    "dell'applicativo") +
                    QStringLiteral(
                        "\nScaricare la nuova versione (o attenderne il rilascio) dal link per lo scarico "
                        "della PATCH di aggiornamento") +
                    QLatin1Char('\n') + IndirizzoPatch(m_ctx),
                platform::Messaggi::TitoloApplicazione);
            return;
        }
        // A false result has already put the window back in order, so there is nothing to do here;
        // on true the commands are still disabled and Scarica_Pratica carries on from there.
        if (ScaricaTabelleDecodifica()) {
            Scarica_Pratica(voce);
        }
    } catch (const platform::Errore& errore) {
        PanAttesa->hide();
        AbilitaComandi(true);
        m_ctx.messaggi.Mostra(QString::number(errore.Numero()) + QLatin1Char('\n') + errore.Descrizione(),
                              platform::Messaggi::TitoloApplicazione, platform::Icona::Critico);
    }
}

void FrmListPrat::Command1_Click()
{
    reject();
}

// Used in turn for the tables and for the chosen file, under one bundle name. The bundle is
// deleted after each unpacking, so the second reply does not find the first one's file.
// ScompattaFileRicevuti is given only the context, not the path, so the name written here has to
// stay FileBundleScaricato.
bool FrmListPrat::ScompattaRisposta(const QString& carico)
{
    const QString bundle = m_ctx.PercorsoInCartellaProgramma(FileBundleScaricato);
    platform::FileSicuro::Scrivi(bundle, platform::TestoAnsi::Codifica(carico + QStringLiteral("\r\n")));
    PanAttesa->MostraInformazione(QStringLiteral("Elaborazione dati scaricati in corso ..."));
    const bool scompattato = ScompattaFileRicevuti(m_ctx);
    PanAttesa->MostraInformazione(QStringLiteral("Elaborazione dati scaricati completata."));
    QFile::remove(bundle);
    return scompattato;
}

// Returns true only when the tables were received and unpacked. No selection, or an entry already
// transmitted, returns false before the commands are touched, so nothing has to be restored on
// those two paths.
bool FrmListPrat::ScaricaTabelleDecodifica()
{
    const QList<QListWidgetItem*> scelte = lstPratiche->selectedItems();
    if (scelte.isEmpty()) {
        return false;
    }
    const VocePratica voce = LeggiVocePratica(scelte.first()->text());
    if (PraticaTrasmessa(m_ctx, voce)) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("La pratica è gia stata rendicontata e trasmessa. Selezionare un'altra "
                           "pratica o annullare."),
            QStringLiteral("Acquisizione Pratica"), platform::Icona::Critico);
        return false;
    }
    frame::Clessidra clessidra;
    AbilitaComandi(false);
    PanAttesa->show();
    PanAttesa->AzzeraBarra();
    const platform::EsitoServizio esito =
        platform::EseguiRichiesta(m_ctx, RichiestaTabelleDecodifica(m_ctx), PanAttesa->Osservatore());
    bool scaricate = false;
    if (esito.riuscita) {
        scaricate = ScompattaRisposta(esito.carico);
    }
    if (!scaricate) {
        // The window stays open for another choice, without the wait panel.
        PanAttesa->hide();
        AbilitaComandi(true);
    }
    return scaricate;
}

// Takes the entry's text rather than the selection, so it works on the same entry that
// CmdScar_Click checked.
void FrmListPrat::Scarica_Pratica(const QString& voce)
{
    const VocePratica letta = LeggiVocePratica(voce);
    frame::Clessidra clessidra;
    AbilitaComandi(false);
    PanAttesa->show();
    // An id of the alternative login is sent again without a new login.
    const QString id = m_ctx.IdZelmoAlternativo.isEmpty() ? Zelmo2() : m_ctx.IdZelmoAlternativo;
    // The tables are already unpacked at this point; without an id only the chosen file is
    // missing, and the window goes back to waiting for a choice.
    if (id.isEmpty()) {
        PanAttesa->hide();
        AbilitaComandi(true);
        m_ctx.messaggi.Mostra(AutenticazioneNonRiuscita, QStringLiteral("Dati pratica"),
                              platform::Icona::Critico);
        return;
    }
    // The tables' request has already moved the bar, so it starts again from zero for this one.
    PanAttesa->AzzeraBarra();
    const platform::EsitoServizio esito = platform::EseguiRichiesta(
        m_ctx, RichiestaPratica(m_ctx, letta.numPratica, id), PanAttesa->Osservatore());
    if (esito.riuscita) {
        ScompattaRisposta(esito.carico);
    }
    accept();
}

} // namespace server
