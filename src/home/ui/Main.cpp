/*
 * Builds the home window's menu and routes its buttons and labels through Comanda, which runs a
 * chosen Click method at once or queues it while an activation is working. Form_Activate is the
 * centre: it runs Attiva under a flag, then drains the queue, and handlers that wait for another
 * window call it again on return. State is shared with the other windows through m_ctx, which
 * holds the open database, the project codes and the flags they read. Shutdown goes through
 * closeEvent, which makes a backup, or through Termina, which does not; m_chiusa marks both and
 * stops further commands and activations.
 */
#include "home/ui/Main.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/Manutenzione.h"
#include "frame/RoutineComuni.h"
#include "frame/SelezioneCorrente.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Frm_Impostazioni.h"
#include "frame/ui/Immagini.h"
#include "frame/ui/frmBackup.h"
#include "frame/ui/frmImportExport.h"
#include "frame/ui/frmOpzioni.h"
#include "home/CopiaRiserva.h"
#include "home/RegoleHome.h"
#include "home/ui/VociMenu.h"
#include "home/ui/frmPeriodo.h"
#include "platform/Errore.h"
#include "platform/FineProgramma.h"
#include "rules/StatoRendiconto.h"

namespace home {

using frame::Controllo;

// A label disabled together with its button emits nothing, so it cannot start a command that the
// button refuses.
void EtichettaMenu::mouseReleaseEvent(QMouseEvent* evento)
{
    QLabel::mouseReleaseEvent(evento);
    if (isEnabled()) {
        emit Cliccata();
    }
}

void EtichettaMenu::enterEvent(QEnterEvent* evento)
{
    QLabel::enterEvent(evento);
    emit Sopra();
}

void EtichettaMenu::leaveEvent(QEvent* evento)
{
    QLabel::leaveEvent(evento);
    emit Fuori();
}

// Creates the widgets and wires the menu, but leaves the database alone: that work waits for the
// first showEvent. The openers are moved into the window, so the caller's copy is not consulted
// afterwards.
Main::Main(platform::Contesto& ctx, ApritoriMain apritori, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_apritori(std::move(apritori)),
      m_immaginiProv(ctx.CartellaProgramma())
{
    setObjectName(QStringLiteral("Main"));
    // Closing hides the window and leaves the object to its owner, so m_chiusa can still be read
    // by calls that return after the close.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* Label6 = Controllo(new QLabel(QStringLiteral("ORVALDA"), this), QStringLiteral("Label6"));
    auto* Label4 =
        Controllo(new QLabel(QStringLiteral(" Progetti a Costi Reali"), this), QStringLiteral("Label4"));
    QFont titolo = Label6->font();
    titolo.setBold(true);
    titolo.setPointSizeF(titolo.pointSizeF() * 1.6);
    Label6->setFont(titolo);
    auto* Label1 = Controllo(new QLabel(QStringLiteral("Operatore"), this), QStringLiteral("Label1"));
    lblGrOpe = Controllo(new QLabel(this), QStringLiteral("lblGrOpe"));
    auto* Label2 = Controllo(new QLabel(QStringLiteral("-"), this), QStringLiteral("Label2"));
    lblOpe = Controllo(new QLabel(this), QStringLiteral("lblOpe"));
    lblDenOpe = Controllo(new QLabel(this), QStringLiteral("lblDenOpe"));
    auto* Label34 = Controllo(new QLabel(QStringLiteral("Pratica"), this), QStringLiteral("Label34"));
    lblNumPrat = Controllo(new QLabel(this), QStringLiteral("lblNumPrat"));
    auto* Label38 = Controllo(new QLabel(QStringLiteral("Progetto"), this), QStringLiteral("Label38"));
    lblDenProg = Controllo(new QLabel(this), QStringLiteral("lblDenProg"));
    lblDenProg->setWordWrap(true);
    auto* Label7 =
        Controllo(new QLabel(QStringLiteral("Obiettivo del progetto"), this), QStringLiteral("Label7"));
    lblAzione = Controllo(new QLabel(this), QStringLiteral("lblAzione"));
    m_riquadroLogo = Controllo(new QFrame(this), QStringLiteral("riquadroLogo"));
    // The frame keeps its size while the logo inside it is hidden, so the header does not shift
    // between a project with a logo and one without.
    m_riquadroLogo->setFixedSize(Pixel(1515), Pixel(1365));
    imgProv = Controllo(new QLabel(m_riquadroLogo), QStringLiteral("imgProv"));
    imgProv->setScaledContents(true);
    imgProv->hide();

    auto* intestazione = new QGridLayout;
    intestazione->addWidget(Label1, 0, 0);
    auto* operatore = new QHBoxLayout;
    operatore->addWidget(lblGrOpe);
    operatore->addWidget(Label2);
    operatore->addWidget(lblOpe);
    operatore->addWidget(lblDenOpe, 1);
    intestazione->addLayout(operatore, 0, 1);
    intestazione->addWidget(Label34, 1, 0);
    intestazione->addWidget(lblNumPrat, 1, 1);
    intestazione->addWidget(Label38, 2, 0);
    intestazione->addWidget(lblDenProg, 2, 1);
    intestazione->addWidget(Label7, 3, 0);
    intestazione->addWidget(lblAzione, 3, 1);
    intestazione->setColumnStretch(1, 1);
    auto* testata = new QHBoxLayout;
    auto* titoli = new QVBoxLayout;
    titoli->addWidget(Label6);
    titoli->addWidget(Label4);
    titoli->addLayout(intestazione);
    testata->addLayout(titoli, 1);
    testata->addWidget(m_riquadroLogo, 0, Qt::AlignTop);

    auto* menu = new QGridLayout;
    int riga = 0;
    // Fills the two member pointers, which have no value before this call, and places the pair on
    // the next grid row: CmdSeleDB gets row 0 and CmdEsci row 12. The outer lambda may hold riga
    // by reference because it is used only inside the constructor; the inner ones outlive it, so
    // they copy comando and capture just this.
    auto voce = [this, menu, &riga](QToolButton*& pulsante, const char* nomePulsante,
                                    EtichettaMenu*& etichetta, const char* nomeEtichetta,
                                    const QString& testo, const QString& immagine, void (Main::*comando)()) {
        pulsante = Controllo(new QToolButton(this), QString::fromLatin1(nomePulsante));
        pulsante->setIcon(frame::Immagini::Icona(immagine));
        etichetta = Controllo(new EtichettaMenu(testo, this), QString::fromLatin1(nomeEtichetta));
        m_etichette << etichetta;
        // eventFilter receives the button and needs the label's name, hence this map. It must be
        // filled after Controllo has been given the label's name, because objectName() is read
        // here.
        m_etichettaDi.insert(pulsante, etichetta->objectName());
        AggiungiVoceMenu(
            this, menu, riga++, pulsante, etichetta, [this, comando] { Comanda(comando); },
            [this](const QString& nome) { EvidenziaVoceMenu(nome); });
    };
    voce(CmdSeleDB, "CmdSeleDB", lblSeleDB, "lblSeleDB",
         QStringLiteral("Selezione Base Dati / Nuova Installazione"), QStringLiteral("ImgSeleDB"),
         &Main::CmdSeleDB_Click);
    voce(CmdScaricoBasedati, "CmdScaricoBasedati", lblScaricoDB, "lblScaricoDB",
         QStringLiteral("Scarico Nuova Pratica/ Aggiornamento"), QStringLiteral("ImgAggiorna"),
         &Main::CmdScaricoBasedati_Click);
    voce(
        cmdSelezion, "cmdSelezion", LblSelezion, "LblSelezion",
        QStringLiteral("Impostazione criteri (numero pratica corrente, estremi bancari, sede legale, ecc..."),
        QStringLiteral("imgDiario"), &Main::cmdSelezion_Click);
    voce(cmdImportExport, "cmdImportExport", lblImportExport, "lblImportExport",
         QStringLiteral("Importa / Esporta su un altro computer la Base Dati"), QStringLiteral("imgImpExp"),
         &Main::cmdImportExport_Click);
    voce(cmdImporta, "cmdImporta", lblImporta, "lblImporta",
         QStringLiteral("Importazione/ Esportazione dati"), QStringLiteral("imgImporta"),
         &Main::cmdImporta_Click);
    voce(cmdGiustificativi, "cmdGiustificativi", lblGiustificativi, "lblGiustificativi",
         QStringLiteral("Gestione giustificativi di spesa e attribuzione delle quote parte al progetto"),
         QStringLiteral("imgGiustificativi"), &Main::cmdGiustificativi_Click);
    voce(cmdDichiar, "cmdDichiar", LblDichiar, "LblDichiar",
         QStringLiteral("Dichiarazione Periodica di Spesa"), QStringLiteral("ImgDichiar"),
         &Main::cmdDichiar_Click);
    voce(CmdRendiconto, "CmdRendiconto", LblRendiconto, "LblRendiconto",
         QStringLiteral("Rendiconto finale delle attività"), QStringLiteral("imgRendiconto"),
         &Main::CmdRendiconto_Click);
    voce(cmdMailHelp, "cmdMailHelp", lblMailHelp, "lblMailHelp", QStringLiteral("Contatta l'assistenza"),
         QStringLiteral("imgMailHelp"), &Main::cmdMailHelp_Click);
    voce(cmdOpzioni, "cmdOpzioni", lblOpzioni, "lblOpzioni", QStringLiteral("Opzioni"),
         QStringLiteral("imgHelp"), &Main::cmdOpzioni_Click);
    voce(cmdHelp, "cmdHelp", LblHelp, "LblHelp", QStringLiteral("Aiuto (Tasto F1)"),
         QStringLiteral("imgHelp"), &Main::cmdHelp_Click);
    voce(cmdBackup, "cmdBackup", LblBackup, "LblBackup", QStringLiteral("Salvataggio Dati"),
         QStringLiteral("imgBackup"), &Main::cmdBackup_Click);
    voce(CmdEsci, "CmdEsci", LblEsci, "LblEsci", QStringLiteral("Esci"), QStringLiteral("imgExit"),
         &Main::CmdEsci_Click);
    menu->setColumnStretch(1, 1);

    cmdVerbale = Controllo(new QPushButton(QStringLiteral("VALORIZZA/CANCELLA VERBALE"), this),
                           QStringLiteral("cmdVerbale"));
    cmdSbloccaR1 =
        Controllo(new QPushButton(QStringLiteral("Sblocca R1"), this), QStringLiteral("cmdSbloccaR1"));
    CmdProveDebug =
        Controllo(new QPushButton(QStringLiteral("Prove Debug"), this), QStringLiteral("CmdProveDebug"));
    // These buttons go through Comanda as the menu does, so a click during an activation also
    // waits for the database.
    connect(cmdVerbale, &QPushButton::clicked, this, [this] { Comanda(&Main::cmdVerbale_Click); });
    connect(cmdSbloccaR1, &QPushButton::clicked, this, [this] { Comanda(&Main::cmdSbloccaR1_Click); });
    auto* prove = new QHBoxLayout;
    prove->addWidget(cmdSbloccaR1);
    prove->addWidget(cmdVerbale);
    prove->addWidget(CmdProveDebug);
    prove->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(testata);
    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    layout->addWidget(linea);
    layout->addLayout(menu);
    layout->addLayout(prove);
    layout->addStretch();

    // Form_Load needs all the widgets to exist and must come before the resize: a layout leaves
    // hidden widgets out of its size hint, so the height fits only the entries that remain.
    Form_Load();
    resize(Pixel(9600), sizeHint().height());
}

void Main::Form_Load()
{
    m_primaAttivazioneMain = true;
    // Never shown: the data exchange, the options and the database transfer are not offered here,
    // and the test buttons only in debug mode.
    for (QWidget* nascosto :
         std::initializer_list<QWidget*>{cmdImportExport, lblImportExport, cmdImporta, lblImporta, cmdOpzioni,
                                         lblOpzioni, cmdVerbale, CmdProveDebug}) {
        nascosto->hide();
    }
    cmdSbloccaR1->setVisible(m_ctx.ModalitaDebug());
    setWindowTitle(QStringLiteral("ORVALDA LAVORO   -   ") + m_ctx.VersioneProgramma +
                   QStringLiteral("   -   (TORVEXIN)"));
    frame::CaricaOpzioniMenu(m_ctx);
    for (EtichettaMenu* etichetta : m_etichette) {
        QPalette colori = etichetta->palette();
        // WindowText is the palette role a QLabel draws its text with. cmdOpzioni_Click sets the
        // same blue again on its own label, so a change of colour belongs in both places.
        colori.setColor(QPalette::WindowText, QColor(0, 0, 255));
        etichetta->setPalette(colori);
    }
}

// Qt sends a show event each time the window reappears, but the first activation must run once.
// The flag is raised before Form_Activate because the activation processes events, and another
// show event could arrive in the middle of it.
void Main::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (!m_mostrata) {
        m_mostrata = true;
        Form_Activate();
    }
}

// Refreshes the window, then runs the commands that arrived meanwhile. A nested call, or one made
// after the close, returns at once, so handlers may call it without checking the state first.
void Main::Form_Activate()
{
    // A forced window closing inside the activation never starts a second run of it.
    if (m_attivazioneInCorso || m_chiusa) {
        return;
    }
    {
        m_attivazioneInCorso = true;
        // The guard lowers the flag on every way out of the block, including an exception not
        // caught here. The block ends before the queue is drained: with the flag still up, the
        // Form_Activate at the end of a queued command would do nothing.
        struct Fine
        {
            bool& flag;
            ~Fine() { flag = false; }
        } fine{m_attivazioneInCorso};

        update();
        try {
            Attiva();
        } catch (const platform::Errore& errore) {
            // A failure of the database here leaves nothing the program could work on.
            m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
            // Termina raises m_chiusa, so the loop below does not run the waiting commands on a
            // closed database.
            Termina(1);
        }
    }
    // What the user chose while the activation worked runs now, in order, on the open database.
    while (!m_comandiInAttesa.isEmpty() && !m_chiusa && !m_attivazioneInCorso) {
        // The command leaves the queue before it runs because it may drain the rest itself. With
        // cmdGiustificativi_Click and CmdEsci_Click waiting, the first opens its window and calls
        // Form_Activate, whose own loop runs the exit; back here the queue is empty and m_chiusa
        // is set.
        const auto comando = m_comandiInAttesa.takeFirst();
        (this->*comando)();
    }
}

void Main::Comanda(void (Main::*comando)())
{
    // Termina only asks for the end of the event loop, so a click can still arrive after it; it is
    // dropped here, because the database is already closed.
    if (m_chiusa) {
        return;
    }
    // The activation lets the windows paint while it works, so a click can arrive before it has
    // reopened the database: the command waits for it.
    if (m_attivazioneInCorso) {
        // Repeats are kept: two clicks on the same entry during one activation run its command
        // twice.
        m_comandiInAttesa.append(comando);
        return;
    }
    (this->*comando)();
}

// Does the work of one activation, in a fixed order: labels that need only the context, then the
// database, then what is read from it, then the front-page checks. Exceptions are left to
// Form_Activate, which reports a platform::Errore and ends the program.
void Main::Attiva()
{
    // In this start mode the method returns before the database is opened, and
    // m_primaAttivazioneMain stays true.
    if (m_ctx.ModalitaAvvio == QLatin1String("Avvio_Importa")) {
        ImpostaAvvioImporta();
        return;
    }
    // The operator's labels are filled on the first activation alone; a later change of these
    // context fields does not reach them.
    if (m_primaAttivazioneMain) {
        lblGrOpe->setText(m_ctx.GrupOpe);
        lblOpe->setText(m_ctx.Operatore.trimmed());
        const NomeMostrato nome = AbbreviaDenominazione(m_ctx.DenominazioneOperatore);
        lblDenOpe->setText(nome.testo);
        lblDenOpe->setToolTip(nome.suggerimento);
    }
    const bool dichiarazione = DichiarazioneVisibile(m_ctx.CodDiret, m_ctx.AnnGest, m_ctx.CodAzione);
    cmdDichiar->setVisible(dichiarazione);
    LblDichiar->setVisible(dichiarazione);
    // The three codes are joined by dots: "1", "2" and "3" show as "1.2.3".
    lblAzione->setText(m_ctx.CodAsse + QLatin1Char('.') + m_ctx.CodMisura + QLatin1Char('.') +
                       m_ctx.CodAzione);

    // The open database is the configured file: a window may have replaced it meanwhile. An open
    // derives the key again, which is slow by design, so the file still open is kept.
    if (!m_ctx.DatabaseAperto || !m_ctx.DatabaseAperto->ApertoSu(m_ctx.PercorsoDatabase)) {
        if (m_ctx.DatabaseAperto) {
            m_ctx.DatabaseAperto->Chiudi();
        }
        // The code below dereferences DatabaseAperto, so nothing that reads the project may move
        // above this point.
        frame::RiapriBaseDati(m_ctx);
    }

    const QString titolo = TitoloProgetto(*m_ctx.DatabaseAperto, m_ctx.NumPratica);
    // Only a null title gives an empty name. Any other title gets a leading space, so "Corso"
    // becomes " Corso" and an empty but non-null title becomes a single space.
    m_ctx.DenominazioneProgetto = titolo.isNull() ? QString() : QStringLiteral(" ") + titolo;
    lblDenProg->setText(m_ctx.DenominazioneProgetto);
    MostraLogo();
    lblNumPrat->setText(m_ctx.NumPratica);
    if (m_ctx.PrimaInstallazione && m_primaAttivazioneMain) {
        frame::MostraPercorsoGuida(m_ctx);
    }
    AbilitaImportaDichiarazione(true);
    // Lowered after the operator labels and the guide, which both test it; moving it up would
    // suppress the guide on a first installation.
    m_primaAttivazioneMain = false;
    VerificaDatiFrontespizio();
    // Runs after the front-page windows have returned, so it works with whatever they changed. An
    // empty opener skips the step without a notice.
    if (m_apritori.CreaGiustificativiCIF) {
        m_apritori.CreaGiustificativiCIF();
    }
}

void Main::MostraLogo()
{
    MostraLogoProvincia(imgProv, m_immaginiProv, m_ctx.Prov_Pratica);
}

// Reads the state of the front page once, then opens up to three windows in turn for the missing
// parts. The state is not read again in between: data entered in the first window do not cancel
// the opening of the next.
void Main::VerificaDatiFrontespizio()
{
    const StatoFrontespizio stato = home::VerificaFrontespizio(m_ctx);
    // This flag is written on each check, whether or not a window follows, while the two flags for
    // the offices are lowered only just before their window opens.
    m_ctx.UscitaDatiBancariConsentita = stato.datiBancari;
    // A report printed in definitive form keeps its front page as it is: nothing is forced.
    if (m_ctx.RendicontoTrasmesso) {
        m_ctx.UscitaDatiBancariConsentita = true;
        return;
    }
    if (!stato.datiBancari && m_apritori.Frontespizio.Sezione3) {
        m_apritori.Frontespizio.Sezione3();
    }
    // Lets the windows repaint between one forced window and the next. Clicks on the menu
    // delivered here end up in the queue, because Attiva calls this method with
    // m_attivazioneInCorso raised.
    QCoreApplication::processEvents();
    if (!stato.sedeAmministrativa && m_apritori.Frontespizio.SedeAmministrativa) {
        // Lowered inside the condition, so an empty opener does not leave the flag down with no
        // window to raise it.
        m_ctx.UscitaSedeConsentita = false;
        m_apritori.Frontespizio.SedeAmministrativa();
    }
    QCoreApplication::processEvents();
    if (!stato.sedeLegale && m_apritori.Frontespizio.SedeLegale) {
        m_ctx.UscitaSedeLegaleConsentita = false;
        m_apritori.Frontespizio.SedeLegale();
    }
    QCoreApplication::processEvents();
}

// Reduces the window to the import at start-up. CmdEsci is absent from the list, so the button
// remains as a way out although its label goes; cmdOpzioni and its label are absent because
// Form_Load has already hidden them.
void Main::ImpostaAvvioImporta()
{
    for (QWidget* controllo : std::initializer_list<QWidget*>{
             CmdSeleDB,         CmdScaricoBasedati, cmdSelezion,   cmdImportExport, cmdImporta,
             cmdGiustificativi, cmdDichiar,         CmdRendiconto, cmdMailHelp,     cmdHelp,
             cmdBackup,         lblSeleDB,          lblScaricoDB,  LblSelezion,     lblImportExport,
             lblImporta,        lblGiustificativi,  LblDichiar,    LblRendiconto,   lblMailHelp,
             LblHelp,           LblBackup,          LblEsci}) {
        controllo->hide();
    }
    // Called directly because the activation is still running: through Comanda it would be queued
    // until the end.
    cmdImportExport_Click();
}

// Each button changes state with its label, since a click on either runs the same command. The
// icon is swapped as well, and the names ending in D serve the disabled state.
void Main::AbilitaImportaDichiarazione(bool abilita)
{
    for (QWidget* controllo :
         std::initializer_list<QWidget*>{cmdImporta, lblImporta, cmdDichiar, LblDichiar}) {
        controllo->setEnabled(abilita);
    }
    cmdImporta->setIcon(
        frame::Immagini::Icona(abilita ? QStringLiteral("imgImporta") : QStringLiteral("imgImportaD")));
    cmdDichiar->setIcon(
        frame::Immagini::Icona(abilita ? QStringLiteral("ImgDichiar") : QStringLiteral("imgDichiarD")));
}

// Switches the project entries but leaves their icons alone. The import and declaration pairs are
// also set by AbilitaImportaDichiarazione, which Attiva calls with true, so disabling them here
// lasts only until the next full activation; the other two pairs stay as set.
void Main::AbilitaPulsantiProgetto(bool abilita)
{
    for (QWidget* controllo :
         std::initializer_list<QWidget*>{cmdImporta, lblImporta, cmdGiustificativi, lblGiustificativi,
                                         cmdDichiar, LblDichiar, CmdRendiconto, LblRendiconto}) {
        controllo->setEnabled(abilita);
    }
}

void Main::EvidenziaVoceMenu(const QString& nome)
{
    // The home:: prefix is needed: without it the name would resolve to this member, which hides
    // the free function. The list is rebuilt through iterators because a QList of EtichettaMenu
    // pointers does not convert to one of QLabel pointers.
    home::EvidenziaVoceMenu(m_ctx, QList<QLabel*>(m_etichette.begin(), m_etichette.end()), nome);
}

// Gives a button the same highlighting as its label. On leaving, the name passed is "XX", which no
// label of this menu has. The event is only observed: the base class result is returned, so the
// button still handles it.
bool Main::eventFilter(QObject* oggetto, QEvent* evento)
{
    if ((evento->type() == QEvent::Enter || evento->type() == QEvent::Leave) &&
        m_etichettaDi.contains(oggetto)) {
        EvidenziaVoceMenu(evento->type() == QEvent::Enter ? m_etichettaDi.value(oggetto)
                                                          : QStringLiteral("XX"));
    }
    return QWidget::eventFilter(oggetto, evento);
}

void Main::keyPressEvent(QKeyEvent* evento)
{
    // F1 stops here; the other keys go to the base class, which lets them travel on to the parent.
    if (evento->key() == Qt::Key_F1) {
        frame::ApriPaginaGuida(m_ctx, QStringLiteral("index.html"));
        return;
    }
    QWidget::keyPressEvent(evento);
}

void Main::NonDisponibile(const QString& funzione)
{
    MostraNonDisponibile(m_ctx.messaggi, funzione);
}

// The opener must return only when its window has closed, because the refresh follows at once. The
// refresh also runs after the notice for an empty opener.
void Main::ApriModale(const std::function<void()>& apri, const QString& funzione)
{
    if (apri) {
        apri();
    } else {
        NonDisponibile(funzione);
    }
    Form_Activate();
}

// Ends the run without a backup. m_chiusa goes up first, so a later closeEvent accepts and returns
// before CreaCopiaRiserva, and later commands and activations do nothing. The database is closed
// before the opener is told, as that opener expects.
void Main::Termina(int codice)
{
    m_chiusa = true;
    if (m_ctx.DatabaseAperto) {
        m_ctx.DatabaseAperto->Chiudi();
    }
    // Ending the event loop is the program's business (src/app): the window only asks for it.
    if (m_apritori.Termina) {
        m_apritori.Termina(codice);
    }
}

void Main::CmdSeleDB_Click()
{
    // The settings window can ask for the end of the program by throwing FineProgramma, which
    // carries the exit code. That way out skips the refresh, which would have no database to work
    // on.
    try {
        frame::Frm_Impostazioni::Apri(m_ctx, m_ctx.ModalitaImpostazioni, this);
    } catch (const platform::FineProgramma& fine) {
        Termina(fine.codice);
        return;
    }
    Form_Activate();
}

// Decides whether a download took place by comparing the data folder before and after the window,
// not by a result from the window itself.
void Main::CmdScaricoBasedati_Click()
{
    m_ctx.TipoScarico = QStringLiteral("PRATICA");
    m_ctx.ChiamantePwd = QStringLiteral("FrmListPrat_Aggiornamento");
    // Only files this download wrote count: a file left by an earlier failed load must not make a
    // cancelled download look done.
    // The start-up load reads the files from the data folder, where the download window leaves them.
    const QString cartella = m_ctx.CartellaDati.isEmpty() ? m_ctx.CartellaProgramma() : m_ctx.CartellaDati;
    // Must be taken before the window opens: taken later, it would already include the new files
    // and the comparison would find no change.
    const FotografiaBaseDati prima = FotografaBaseDati(cartella);
    if (!m_apritori.FrmListPrat) {
        NonDisponibile(QStringLiteral("Scarico Nuova Pratica/ Aggiornamento"));
    } else {
        m_apritori.FrmListPrat();
    }
    if (BaseDatiScaricata(cartella, prima)) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("Per completare l'acquisizione è necessario riavviare l'applicativo."),
            QStringLiteral("Attenzione"));
        // The new data are loaded at the next start; no backup is made on this way out.
        Termina(0);
        return;
    }
    Form_Activate();
}

void Main::cmdSelezion_Click()
{
    Selezion finestra(m_ctx, m_apritori.Frontespizio, this);
    finestra.exec();
    // exec() returns when the dialog closes, so the refresh shows a practice number changed there.
    Form_Activate();
}

void Main::cmdDichiar_Click()
{
    frmPeriodo finestra(m_ctx, this);
    finestra.exec();
    // The period window hands its choice back through these two context fields, not through the
    // result of exec(). Both must be filled; with a period but no year the declaration does not
    // open.
    if (!m_ctx.Periodo.isEmpty() && !m_ctx.AnnoSolare.isEmpty()) {
        ApriModale(m_apritori.Main_DichiarazionePeriodica,
                   QStringLiteral("Dichiarazione Periodica di Spesa"));
        // ApriModale has already refreshed the window, so falling through would run a second
        // activation.
        return;
    }
    Form_Activate();
}

void Main::cmdSbloccaR1_Click()
{
    rules::SbloccaR1(m_ctx);
}

void Main::cmdVerbale_Click()
{
    try {
        CommutaVerbale(m_ctx);
    } catch (const platform::Errore& errore) {
        // The error is only shown and the program goes on, unlike a failure during the activation,
        // which ends it.
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
    }
}

void Main::cmdBackup_Click()
{
    frame::frmBackup* finestra = frame::frmBackup::Apri(m_ctx, this);
    // Apri may give no window, hence the test. The window reports by signal that the program must
    // end, and that leads to Termina(0), so closeEvent makes no further copy.
    if (finestra != nullptr) {
        connect(finestra, &frame::frmBackup::ProgrammaDaTerminare, this, [this] { Termina(0); });
    }
}

void Main::cmdGiustificativi_Click()
{
    ApriModale(
        m_apritori.Main_Giustificativi,
        QStringLiteral("Gestione giustificativi di spesa e attribuzione delle quote parte al progetto"));
}

// Goes through close() so that the menu entry and the close box share the same shutdown in
// closeEvent.
void Main::CmdEsci_Click()
{
    close();
}

// Handles three cases: a close during the activation is put off, a close after the end is merely
// accepted, and the first real close releases the images, closes the database, makes the copy and
// ends the program.
void Main::closeEvent(QCloseEvent* evento)
{
    if (m_attivazioneInCorso && !m_chiusa) {
        // The close box during the activation: the window closes as soon as the activation is done.
        evento->ignore();
        // The exit joins the end of the queue, so commands chosen earlier run first. When
        // Form_Activate reaches it, close() comes back here with the activation flag lowered.
        m_comandiInAttesa.append(&Main::CmdEsci_Click);
        return;
    }
    evento->accept();
    if (m_chiusa) {
        return;
    }
    m_chiusa = true;
    frame::Immagini::Scarica();
    m_immaginiProv.Scarica();
    // Comes before the copy, so that CreaCopiaRiserva works on a file this program no longer holds
    // open through m_ctx.
    if (m_ctx.DatabaseAperto) {
        m_ctx.DatabaseAperto->Chiudi();
    }
    {
        // The inner block ends the life of this object as soon as the copy is made, before the
        // program is told to end.
        frame::Clessidra clessidra;
        CreaCopiaRiserva(m_ctx);
    }
    // Calls the opener directly, since the window's own Termina would only repeat the steps done
    // above.
    if (m_apritori.Termina) {
        m_apritori.Termina(0);
    }
}

void Main::cmdHelp_Click()
{
    m_ctx.messaggi.Mostra(
        QStringLiteral(
            "Consultare il file 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf' presente nella cartella ") +
        QDir::toNativeSeparators(m_ctx.CartellaProgramma()));
}

// The notice only informs: its answer is not read, and the import opens whatever button closed it.
void Main::cmdImporta_Click()
{
    m_ctx.messaggi.Mostra(
        QStringLiteral(
            "Attenzione: a causa della potenziale presenza di più quote parte sugli stessi\r\n"
            "   giustificativo - voce di spesa - sottovoce di spesa \r\n"
            "tutte le quote parte presenti nel file da importare verranno acquisite come quote parte "
            "nuove (fatta salva la disponibilità del giustificativo).\r\n"
            // What the import does besides: one open share per key, every share on one activity.
            "Il programma tiene però una sola quota parte non stampata per giustificativo, attività, voce e "
            "sottovoce di spesa: una quota parte del file per cui la base dati ne ha già una non stampata non "
            "viene acquisita ed è elencata nel file di log, e le quote parte del file con gli stessi "
            "giustificativo, voce e sottovoce di spesa vengono sommate in una sola.\r\n"
            "Tutte le quote parte del file vengono attribuite alla prima attività del progetto."),
        QStringLiteral("NOTA IMPORTATANTE"), platform::Icona::Informazione);
    ApriModale(m_apritori.ImportaEsporta, QStringLiteral("Importazione/ Esportazione dati"));
}

// ImpostaAvvioImporta calls this while the activation is running; the menu entry itself is hidden
// by Form_Load.
void Main::cmdImportExport_Click()
{
    frame::frmImportExport* finestra = frame::frmImportExport::Apri(m_ctx, this);
    if (finestra != nullptr) {
        connect(finestra, &frame::frmImportExport::ProgrammaDaTerminare, this, [this] { Termina(0); });
    }
}

void Main::cmdMailHelp_Click()
{
    if (m_apritori.Browser) {
        m_apritori.Browser();
    } else {
        NonDisponibile(QStringLiteral("Contatta l'assistenza"));
    }
}

void Main::cmdOpzioni_Click()
{
    frame::frmOpzioni finestra(m_ctx, this);
    finestra.exec();
    // The label was highlighted when the mouse reached the button, and the options may have changed.
    QFont carattere = font();
    lblOpzioni->setFont(carattere);
    QPalette colori = lblOpzioni->palette();
    colori.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblOpzioni->setPalette(colori);
    Form_Activate();
}

void Main::ChiediComandoManutenzione()
{
    if (m_ctx.messaggi.Mostra(
            QStringLiteral("Elenco dei parametri da passare nella riga di comando\r\nSvuotaDB "
                           "\r\nCompattaDB \r\nVUOI ESEGUIRE UNA DELLE OPERAZIONI INDICATE?"),
            QStringLiteral("Utilità"), platform::Icona::Nessuna,
            platform::Pulsanti::OkAnnulla) != platform::Risposta::Ok) {
        return;
    }
    // The input is raised to capitals before the comparison, so "svuotadb" and "SvuotaDB" both
    // match "SVUOTADB". A cancelled input gives a null string, which matches neither command, and
    // nothing happens.
    const QString comando =
        QInputDialog::getText(this, QStringLiteral("Svuotamento / Compattazione Base Dati"),
                              QStringLiteral("Inserisci il comando:"))
            .toUpper();
    try {
        if (comando == QLatin1String("SVUOTADB")) {
            frame::SvuotaBaseDati(m_ctx);
        } else if (comando == QLatin1String("COMPATTADB")) {
            frame::CompattaBaseDati(m_ctx);
            Form_Activate();
        }
    } catch (const platform::FineProgramma& fine) {
        // A FineProgramma ends the run with its own code, while an Errore is shown and leaves the
        // window open.
        Termina(fine.codice);
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
    }
}

// Opens the final report only from state 35 up: 35 opens it, 34 is refused. In debug mode 34 opens
// after a notice.
void Main::CmdRendiconto_Click()
{
    m_ctx.IdAttivita = frame::RecuperaIdAttivita(m_ctx);
    // An id of 0 means there is no activity to look up, so the query is skipped. The missing state
    // then counts as 0 and is refused even in debug mode, because that exception requires a known
    // state.
    const std::optional<int> stato =
        m_ctx.IdAttivita == 0 ? std::nullopt : StatoAvanzamento(*m_ctx.DatabaseAperto, m_ctx.IdAttivita);
    bool apri = stato.value_or(0) >= 35;
    if (m_ctx.ModalitaDebug() && stato.has_value() && !apri) {
        m_ctx.messaggi.Mostra(QStringLiteral("Lo stato avanzamento è <35!!!!!"));
        apri = true;
    }
    if (!apri) {
        frame::MostraMessaggioDebug(
            m_ctx, QStringLiteral("differenziare lo scarico in base al bando. Per ora faccio uscire"));
        m_ctx.messaggi.Mostra(
            QStringLiteral(
                "Per poter accedere alla sezione del rendiconto è necessario che sia avvenuta la "
                "comunicazione di fine attività.\r\nSe tale comunicazione è avvenuta successivamente allo "
                "scarico della pratica è necessario aggiornarne i dati\r\neffettuando l'aggiornamento della "
                "pratica"),
            QStringLiteral("Accesso al rendiconto non consentito."), platform::Icona::Informazione);
        return;
    }
    ApriModale(m_apritori.FrmRendiconti, QStringLiteral("Rendiconto finale delle attività"));
}

} // namespace home
