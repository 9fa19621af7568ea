/*
 * Builds the final-report window and runs its commands. The constructor creates the widgets, the
 * three menu columns and the highlight lists, then Form_Load fills in what stays fixed while the
 * window is open. The first show event starts Form_Activate, which reads the project's state
 * again. Commands that open a window go through Esegui, which reports a platform::Errore and then
 * calls Form_Activate, so the labels follow what that window changed. The windows exchange data
 * through the shared context m_ctx, and m_chiusa stops the refresh once a command has closed the
 * hub.
 */
#include "finalreport/ui/FrmRendiconti.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "basedata/Caricamento.h"
#include "finalreport/AccessoRevisore.h"
#include "finalreport/DatiRendiconti.h"
#include "finalreport/ui/FinestraFrontespizio.h"
#include "finalreport/ui/Sez4.h"
#include "finalreport/ui/Sezione3.h"
#include "frame/RoutineComuni.h"
#include "frame/SelezioneCorrente.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "home/RegoleHome.h"
#include "home/ServizioHome.h"
#include "home/ui/Main.h"
#include "home/ui/VociMenu.h"
#include "platform/Errore.h"
#include "platform/ui/Browser.h"
#include "questionnaires/ui/frmQuestionarioFinale.h"
#include "rules/StatoRendiconto.h"
#include "server/Identita.h"
#include "server/Ricarica.h"
#include "server/ui/FrmPwd.h"
#include "server/ui/PannelloAttesa.h"
#include "server/ui/frmMailAggZelmo2.h"
#include "shares/AperturaRiepilogo.h"
#include "shares/ui/RiepilogoCosti.h"

namespace finalreport {

using frame::Controllo;

namespace {

// The labels the highlighting leaves as they are: the titles and the project's and operator's data.
const QStringList EtichetteFisse = {
    QStringLiteral("Label8"),     QStringLiteral("Label9"),     QStringLiteral("Label2"),
    QStringLiteral("Label3"),     QStringLiteral("LblNumPrat"), QStringLiteral("lblTrasm"),
    QStringLiteral("lblGrOpe"),   QStringLiteral("lblOpe"),     QStringLiteral("lblDenOpe"),
    QStringLiteral("lblNumPrat"), QStringLiteral("lblAzione"),  QStringLiteral("lblDenProg"),
    QStringLiteral("Label34"),    QStringLiteral("Label38"),    QStringLiteral("Label10")};

// The name given here matters beyond styling: the end of the constructor compares it with
// EtichetteFisse to decide whether the label takes part in the highlighting.
QLabel* Testo(const QString& testo, const QString& nome, QWidget* genitore)
{
    return Controllo(new QLabel(testo, genitore), nome);
}

} // namespace

// The order counts: the widgets come first, then the hiding, the event filters and the collection
// of labels, and Form_Load after them because it writes into those widgets. The context is kept by
// reference and must outlive the window, while the openers are the window's own copy.
FrmRendiconti::FrmRendiconti(platform::Contesto& ctx, ApritoriRendiconti apritori, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_apritori(std::move(apritori)), m_immaginiProv(ctx.CartellaProgramma())
{
    setObjectName(QStringLiteral("FrmRendiconti"));
    setWindowTitle(QStringLiteral(" Rendiconto Finale"));
    // Without tracking, Qt sends move events only while a mouse button is held down, and
    // mouseMoveEvent could not put the highlight out as the pointer crosses the bare window.
    setMouseTracking(true);

    Label3 = Testo(QStringLiteral("ORVALDA"), QStringLiteral("Label3"), this);
    QFont titolo = Label3->font();
    titolo.setBold(true);
    titolo.setPointSize(12);
    Label3->setFont(titolo);
    Label8 = Testo(QStringLiteral("PROGETTI PUBBLICA UTILITA' -  CANTIERI di LAVORO"),
                   QStringLiteral("Label8"), this);
    Label5 = Testo(QStringLiteral(" Bando Animazione e Disseminazione WELFARE AZIENDALE"),
                   QStringLiteral("Label5"), this);
    Image1 = Testo(QString(), QStringLiteral("Image1"), this);
    Image1->setPixmap(frame::Immagini::Immagine(QStringLiteral("imgRendiconto")));
    Image2 = Testo(QString(), QStringLiteral("Image2"), this);
    Image2->setPixmap(frame::Immagini::Immagine(QStringLiteral("imgStampa")));

    Frame1 = Controllo(new QFrame(this), QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    // The value labels are made without a parent. Adding them to the layout of Frame1 gives them
    // one, which findChildren needs at the end of the constructor.
    lblNumPrat = frame::EtichettaValore(QStringLiteral("lblNumPrat"));
    lblDenProg = frame::EtichettaValore(QStringLiteral("lblDenProg"));
    lblDenProg->setWordWrap(true);
    // Room for two lines of title plus 6 pixels, so a title that wraps once does not push the rows
    // below: with a line spacing of 16 the label is at least 38 pixels high.
    lblDenProg->setMinimumHeight(2 * lblDenProg->fontMetrics().lineSpacing() + 6);
    lblDenProg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblAzione = frame::EtichettaValore(QStringLiteral("lblAzione"));
    auto* progetto = new QGridLayout(Frame1);
    progetto->addWidget(Testo(QStringLiteral("Pratica"), QStringLiteral("Label34"), Frame1), 0, 0);
    progetto->addWidget(lblNumPrat, 0, 1);
    progetto->addWidget(Testo(QStringLiteral("Progetto"), QStringLiteral("Label38"), Frame1), 1, 0,
                        Qt::AlignTop);
    progetto->addWidget(lblDenProg, 1, 1);
    progetto->addWidget(Testo(QStringLiteral("Obiettivo del progetto"), QStringLiteral("Label2"), Frame1), 2,
                        0);
    progetto->addWidget(lblAzione, 2, 1);
    progetto->setColumnStretch(1, 1);

    auto* riquadroLogo = Controllo(new QFrame(this), QStringLiteral("riquadroLogo"));
    // The box has a fixed size and imgProv starts hidden, so the titles beside it keep the same
    // width with or without a logo.
    riquadroLogo->setFixedSize(home::Pixel(1515), home::Pixel(1365));
    imgProv = Controllo(new QLabel(riquadroLogo), QStringLiteral("imgProv"));
    imgProv->setScaledContents(true);
    imgProv->hide();

    auto* titoli = new QVBoxLayout;
    auto* prodotto = new QHBoxLayout;
    prodotto->addWidget(Image1);
    prodotto->addWidget(Label3);
    prodotto->addWidget(Image2);
    prodotto->addStretch();
    titoli->addLayout(prodotto);
    titoli->addWidget(Label8);
    titoli->addWidget(Label5);
    titoli->addWidget(Frame1);
    auto* testata = new QHBoxLayout;
    testata->addLayout(titoli, 1);
    testata->addWidget(riquadroLogo, 0, Qt::AlignTop);

    // This text stands until the first Form_Activate replaces it through AggiornaLabel10. If that
    // refresh stops on an error, it stays.
    Label10 = Testo(QStringLiteral(" Dati di consuntivo non confermati dal soggetto attuatore"),
                    QStringLiteral("Label10"), this);
    Label10->setWordWrap(true);
    Label10->setFrameShape(QFrame::StyledPanel);
    Label10->setMargin(4);
    QFont stato = Label10->font();
    stato.setBold(true);
    Label10->setFont(stato);

    // The menu: three columns of picture buttons, each with its caption beside it.
    auto nuovoPulsante = [this](const char* nome, const char* immagine) {
        auto* pulsante = Controllo(new QToolButton(this), QString::fromLatin1(nome));
        pulsante->setIcon(frame::Immagini::Icona(QString::fromLatin1(immagine)));
        return pulsante;
    };
    // Makes one menu entry: it creates the caption, stores it in the member passed by reference,
    // and gives button and caption the same command. The member pointer is called on this window
    // at the click. The entry in m_etichettaDi links the button to the caption's object name, for
    // instance cmdInvia to "Label6", and eventFilter uses it to know which caption to light.
    auto voce = [this](QGridLayout* griglia, int riga, QToolButton* pulsante, home::EtichettaMenu*& etichetta,
                       const char* nome, const QString& testo, void (FrmRendiconti::*comando)()) {
        etichetta = Controllo(new home::EtichettaMenu(testo, this), QString::fromLatin1(nome));
        etichetta->setWordWrap(true);
        m_etichettaDi.insert(pulsante, etichetta->objectName());
        home::AggiungiVoceMenu(
            this, griglia, riga, pulsante, etichetta, [this, comando] { (this->*comando)(); },
            [this](const QString& voceMenu) { EvidenziaVoceMenu(voceMenu); });
    };
    // Qt's default Tab order follows creation, so the keyboard goes from cmdSez1 to cmdSez3 and
    // cmdSez4 before cmdSez2, whatever the rows of the grid say. Moving these lines changes that
    // order.
    cmdSez1 = nuovoPulsante("cmdSez1", "imgRendiconto");
    cmdSez3 = nuovoPulsante("cmdSez3", "imgDiario");
    cmdSez4 = nuovoPulsante("cmdSez4", "ImgDichiar");
    cmdSez2 = nuovoPulsante("cmdSez2", "imgNuovo");
    cmdSez5 = nuovoPulsante("cmdSez5", "imgGiustificativi");
    cmdRiepCosti = nuovoPulsante("cmdRiepCosti", "imgDiario");
    cmdRichiediRev = nuovoPulsante("cmdRichiediRev", "imgMailHelp");
    CmdEsportaExcel = nuovoPulsante("CmdEsportaExcel", "imgImpExp");
    cmdAutocertificato = nuovoPulsante("cmdAutocertificato", "imgGiustificativi");
    CmdAggiorna = nuovoPulsante("CmdAggiorna", "ImgAggiorna");
    cmdStampaInvia = nuovoPulsante("cmdStampaInvia", "imgStampa");
    cmdInvia = nuovoPulsante("cmdInvia", "imgMail");
    cmdHelp = nuovoPulsante("cmdHelp", "imgHelp");
    CmdEsci = nuovoPulsante("CmdEsci", "imgExit");

    auto* sinistra = new QGridLayout;
    voce(sinistra, 0, cmdSez1, LblSez1, "LblSez1",
         QStringLiteral("Sez. 1: Dati di Consuntivo (compilato dal soggetto attuatore)"),
         &FrmRendiconti::cmdSez1_Click);
    voce(sinistra, 1, cmdSez2, lblSez2, "lblSez2", QStringLiteral("Sez. 2"), &FrmRendiconti::cmdSez2_Click);
    voce(sinistra, 2, cmdSez3, lblSez3, "lblSez3", QStringLiteral("Sez. 3: Estremi per il versamento"),
         &FrmRendiconti::cmdSez3_Click);
    voce(sinistra, 3, cmdSez4, LblSez3_4, "LblSez3_4",
         QStringLiteral("Sez. 4: Autocertificazione di Responsabilità"), &FrmRendiconti::cmdSez4_Click);
    voce(sinistra, 4, cmdSez5, LblSez5, "LblSez5", QStringLiteral("Sez. 5-A: Allegati  (Elenco destinatari)"),
         &FrmRendiconti::cmdSez5_Click);
    voce(sinistra, 5, cmdRiepCosti, Label1, "Label1", QStringLiteral("Riepilogo Costi"),
         &FrmRendiconti::cmdRiepCosti_Click);
    sinistra->setColumnStretch(1, 1);
    // The third section's caption answers the click only.
    disconnect(lblSez3, &home::EtichettaMenu::Sopra, nullptr, nullptr);
    // A null receiver and a null slot drop whatever is connected to the signal, so this has to
    // come after voce has made the caption. The button cmdSez3 keeps its entry in m_etichettaDi.
    disconnect(lblSez3, &home::EtichettaMenu::Fuori, nullptr, nullptr);

    // The request and the export start from their buttons only, and light nothing up.
    auto* centro = new QGridLayout;
    Label9 = Testo(QStringLiteral("Richiesta Revisore"), QStringLiteral("Label9"), this);
    maskDataRichiesta = Controllo(new QLineEdit(this), QStringLiteral("maskDataRichiesta"));
    maskDataRichiesta->setReadOnly(true);
    // The width is measured on a full date in the current font, plus 16 pixels for the frame and
    // margins, so the field grows with a larger font.
    maskDataRichiesta->setMaximumWidth(
        maskDataRichiesta->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    auto* richiesta = new QVBoxLayout;
    richiesta->addWidget(Label9);
    richiesta->addWidget(maskDataRichiesta);
    cmdRichiediRev->setIconSize(QSize(32, 32));
    centro->addWidget(cmdRichiediRev, 0, 0);
    centro->addLayout(richiesta, 0, 1);
    // Connected directly and not through voce, so neither this button nor CmdEsportaExcel has an
    // entry in m_etichettaDi, and eventFilter finds no caption for them.
    connect(cmdRichiediRev, &QToolButton::clicked, this, [this] { cmdRichiediRev_Click(); });
    Label11 = Testo(QStringLiteral("Esporta Quote Parte su Excel"), QStringLiteral("Label11"), this);
    Label11->setWordWrap(true);
    CmdEsportaExcel->setIconSize(QSize(32, 32));
    centro->addWidget(CmdEsportaExcel, 1, 0);
    centro->addWidget(Label11, 1, 1);
    connect(CmdEsportaExcel, &QToolButton::clicked, this, [this] { CmdEsportaExcel_Click(); });
    voce(centro, 2, cmdAutocertificato, lblAutocertificato, "lblAutocertificato",
         QStringLiteral("Certificazione riconosciuto (compilato dal revisore contabile)"),
         &FrmRendiconti::cmdAutocertificato_Click);
    voce(centro, 3, CmdAggiorna, Label4, "Label4", QStringLiteral("Aggiornamento Pratica"),
         &FrmRendiconti::CmdAggiorna_Click);
    centro->setColumnStretch(1, 1);

    auto* destra = new QGridLayout;
    voce(destra, 0, cmdStampaInvia, LblStampaInvia, "LblStampaInvia", QStringLiteral("Stampa Mod. R/1"),
         &FrmRendiconti::cmdStampaInvia_Click);
    voce(destra, 1, cmdInvia, Label6, "Label6", QStringLiteral("Trasmissione Rendiconto"),
         &FrmRendiconti::cmdInvia_Click);
    voce(destra, 2, cmdHelp, LblHelp, "LblHelp", QStringLiteral("Aiuto (Tasto F1)"),
         &FrmRendiconti::cmdHelp_Click);
    voce(destra, 3, CmdEsci, LblEsci, "LblEsci", QStringLiteral("Esci"), &FrmRendiconti::CmdEsci_Click);
    destra->setColumnStretch(1, 1);

    auto* menu = new QHBoxLayout;
    menu->addLayout(sinistra, 1);
    menu->addLayout(centro, 1);
    menu->addLayout(destra, 1);

    // The panel has its place in the layout but takes no room while hidden. CmdAggiorna_Click
    // shows it during a reload. It must exist before m_sfondo is filled, since its pointer is
    // stored there.
    PanAttesa = new server::PannelloAttesa(this);
    PanAttesa->hide();

    SSPanel1 = Controllo(new QFrame(this), QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Raised);
    lblGrOpe = Testo(QString(), QStringLiteral("lblGrOpe"), SSPanel1);
    lblOpe = Testo(QString(), QStringLiteral("lblOpe"), SSPanel1);
    // A plain separator between the operator's code and name. It needs no member because SSPanel1
    // owns it and nothing changes it later.
    auto* Label7 = Testo(QStringLiteral("-"), QStringLiteral("Label7"), SSPanel1);
    lblDenOpe = Testo(QString(), QStringLiteral("lblDenOpe"), SSPanel1);
    auto* operatore = new QHBoxLayout(SSPanel1);
    operatore->addWidget(lblGrOpe);
    operatore->addWidget(lblOpe);
    operatore->addWidget(Label7);
    operatore->addWidget(lblDenOpe, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(testata);
    layout->addWidget(Label10);
    layout->addLayout(menu);
    layout->addWidget(PanAttesa);
    // The stretch takes the spare height, which keeps the operator's panel at the bottom edge when
    // the window is taller than its contents.
    layout->addStretch();
    layout->addWidget(SSPanel1);

    // An explicit hide survives the showing of the window, since Qt shows just the children that
    // were not hidden this way. These four entries, each a button with its caption, keep their
    // grid cells, and their slots can still be called.
    for (QWidget* nascosto : std::initializer_list<QWidget*>{cmdSez2, lblSez2, cmdSez5, LblSez5, cmdRiepCosti,
                                                             Label1, CmdAggiorna, Label4}) {
        nascosto->hide();
    }
    // Over the background, the pictures, the panels and the operator's data every highlight goes out.
    m_sfondo = {Image1, Image2, SSPanel1, PanAttesa, lblDenOpe, lblGrOpe, lblNumPrat, lblOpe};
    // A child widget receives the Enter event itself and the window would not see it, so the
    // window has to filter these objects to learn that the pointer has moved onto them.
    for (QObject* sfondo : m_sfondo) {
        sfondo->installEventFilter(this);
    }
    // The search goes down through the child frames, so it must run when the labels already have
    // their parents. A label created after this point would be left out of the highlighting. Names
    // are compared with their case, which is why "LblNumPrat" and "lblNumPrat" are separate
    // entries in the list.
    for (QLabel* etichetta : findChildren<QLabel*>()) {
        if (!EtichetteFisse.contains(etichetta->objectName())) {
            m_etichetteMenu << etichetta;
        }
    }

    Form_Load();
    DimensionaFinestra(*this, home::Pixel(9600));
}

// Runs once, from the constructor, for the operator's data and the logo. What depends on the
// project's current state is left to Form_Activate, so nothing here is read again after a command.
void FrmRendiconti::Form_Load()
{
    lblGrOpe->setText(m_ctx.GrupOpe);
    lblOpe->setText(m_ctx.Operatore.trimmed());
    // The name comes back in two parts: the text for the label and the one for its tooltip.
    const home::NomeMostrato nome = home::AbbreviaDenominazione(m_ctx.DenominazioneOperatore);
    lblDenOpe->setText(nome.testo);
    lblDenOpe->setToolTip(nome.suggerimento);
    MostraLogo();
    // The message is a notice and does not end the load: the entry below is enabled and the window
    // opens after it.
    if (m_ctx.DirettivaPresente != QLatin1String("S")) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("Anomalia: flag «certificazione riconosciuto (S/N)» non valido. Contattare "
                           "il servizio di assistenza K.M.V. riportando questo messaggio."),
            QStringLiteral("TORVEXIN"), platform::Icona::Critico);
    }
    // Replaces the picture the constructor gave this button.
    cmdAutocertificato->setIcon(frame::Immagini::Icona(QStringLiteral("imgAutocertificato")));
    cmdAutocertificato->setEnabled(true);
    lblAutocertificato->setEnabled(true);
    // Tells the next Form_Activate that it is the first one, so the preselections run once for
    // this window.
    m_primaAttivazione = true;
}

void FrmRendiconti::MostraLogo()
{
    home::MostraLogoProvincia(imgProv, m_immaginiProv, m_ctx.Prov_Pratica);
}

// Qt can send more than one show event to a window, for instance when it comes back from being
// minimised. m_mostrata lets the first one alone start the activation, and it is set before the
// call so that a show event arriving meanwhile does not start it again. Later refreshes come from
// Esegui.
void FrmRendiconti::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!m_mostrata) {
        m_mostrata = true;
        Form_Activate();
    }
}

// The steps share one try block, so the first platform::Errore leaves the remaining labels with
// their earlier values and shows one message. Once m_chiusa is set it returns without reading
// anything, which lets Esegui call it after a command that closed the hub.
void FrmRendiconti::Form_Activate()
{
    if (m_chiusa) {
        return;
    }
    try {
        VerificaRichiestaRevisore();
        if (m_primaAttivazione) {
            // Cleared before the events are processed: a click handled inside processEvents can
            // come back here through Esegui, and would otherwise run the preselections twice. For
            // the same reason they are not tried again if they fail.
            m_primaAttivazione = false;
            // Lets the window handle its pending events, painting included, before the
            // preselections start.
            QCoreApplication::processEvents();
            rules::PreselezioniRendiconti(m_ctx);
        }
        lblAzione->setText(m_ctx.CodAsse + QLatin1Char('.') + m_ctx.CodMisura + QLatin1Char('.') +
                           m_ctx.CodAzione + QLatin1Char('.') + m_ctx.CodSubAzione);
        // DatabaseAperto is dereferenced without a check, so a database must be open before the
        // hub is shown.
        const QString titolo = home::TitoloProgetto(*m_ctx.DatabaseAperto, m_ctx.NumPratica);
        // A null title, unlike an empty one, leaves the label blank without the leading space.
        lblDenProg->setText(titolo.isNull() ? QString() : QStringLiteral(" ") + titolo);
        lblNumPrat->setText(m_ctx.NumPratica);
        // The state follows the database: the definitive-print lock is read again, whatever the window
        // that set or cleared it left in the selection.
        m_ctx.RendicontoTrasmesso = frame::LeggiRendicontoStampato(m_ctx);
        // Comes after the lock was read, because the state is worked out from the context that now
        // holds it.
        AggiornaLabel10();
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
    }
}

// An empty date means that no request was made: the field is hidden and m_richiestaInviata becomes
// false. cmdRichiediRev_Click passes on that flag, so it is as recent as the last refresh.
void FrmRendiconti::VerificaRichiestaRevisore()
{
    const QString data = LeggiDataRichiestaRevisore(m_ctx);
    m_richiestaInviata = !data.isEmpty();
    maskDataRichiesta->setText(data);
    maskDataRichiesta->setVisible(m_richiestaInviata);
}

// The state is worked out from the context and then turned into its text. Nothing is caught here:
// Form_Activate calls it inside its own try block, and another caller would have to handle the
// errors itself.
void FrmRendiconti::AggiornaLabel10()
{
    Label10->setText(TestoStatoRendiconto(rules::CalcolaStatoRendiconto(m_ctx)));
}

// The name is a caption's object name, not its text. The home:: prefix is needed because this
// method hides the free function of the same name.
void FrmRendiconti::EvidenziaVoceMenu(const QString& nome)
{
    home::EvidenziaVoceMenu(m_ctx, m_etichetteMenu, nome);
}

// "XX" is not the name of a menu caption, so no entry is picked out. eventFilter and
// mouseMoveEvent use this when the pointer is over something that is not an entry.
void FrmRendiconti::TogliEvidenziazione()
{
    EvidenziaVoceMenu(QStringLiteral("XX"));
}

// Entering a button found in m_etichettaDi lights its caption and leaving it puts the light out;
// entering an object of m_sfondo puts it out too. For cmdSez1 the name passed is "LblSez1". The
// event then goes on to QDialog's filter, so the widget still receives it and draws its own hover
// effect.
bool FrmRendiconti::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::Enter || evento->type() == QEvent::Leave) {
        if (m_etichettaDi.contains(oggetto)) {
            EvidenziaVoceMenu(evento->type() == QEvent::Enter ? m_etichettaDi.value(oggetto)
                                                              : QStringLiteral("XX"));
        } else if (evento->type() == QEvent::Enter && m_sfondo.contains(oggetto)) {
            TogliEvidenziazione();
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Reached when the pointer moves over the window's own surface, between the widgets. Together with
// the Enter events of m_sfondo it clears a highlight that a missed Leave would keep lit.
void FrmRendiconti::mouseMoveEvent(QMouseEvent* evento)
{
    TogliEvidenziazione();
    QDialog::mouseMoveEvent(evento);
}

// F1 is used up here. The other keys go to QDialog, whose Esc closes the window without passing
// through CmdEsci_Click.
void FrmRendiconti::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        cmdHelp_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// The refresh runs after a failure as well, since the command may have changed data before it
// stopped. An exception that is not a platform::Errore passes through and skips it. The message
// comes before the refresh, which can show one of its own.
void FrmRendiconti::Esegui(const std::function<void()>& comando)
{
    try {
        comando();
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
    }
    Form_Activate();
}

// An empty std::function would throw std::bad_function_call when called, and Esegui does not catch
// that type; hence the test. Both branches return normally, so the refresh follows in either case.
void FrmRendiconti::Apri(const std::function<void()>& apri, const QString& funzione)
{
    if (apri) {
        apri();
    } else {
        home::MostraNonDisponibile(m_ctx.messaggi, funzione);
    }
}

// The opener takes no arguments, so the mode travels through the context and has to be set before
// the call.
void FrmRendiconti::cmdSez1_Click()
{
    Esegui([this] {
        m_ctx.ModalitaSezione1 = QStringLiteral("CONSUNTIVO");
        Apri(m_apritori.Sez1_Consuntivo, LblSez1->text());
    });
}

// Opened directly with the hub as parent, as section 4 is, so there is no opener to test for.
void FrmRendiconti::cmdSez3_Click()
{
    Esegui([this] { ApriSezione3(m_ctx, this); });
}

void FrmRendiconti::cmdSez4_Click()
{
    Esegui([this] { ApriSez4(m_ctx, this); });
}

// The opener goes along as a callback, which leaves it to RichiediRevisore whether and when to
// open the window. The refresh in Esegui then reads the date again, so a later click passes an
// up-to-date flag.
void FrmRendiconti::cmdRichiediRev_Click()
{
    Esegui([this] {
        RichiediRevisore(m_ctx, m_richiestaInviata, [this] {
            Apri(m_apritori.RichiestaRevisore, QStringLiteral("Richiesta Revisore"));
        });
    });
}

void FrmRendiconti::CmdEsportaExcel_Click()
{
    Esegui([this] { Apri(m_apritori.EsportaDatiPraticaExcel, Label11->text()); });
}

// AccediSezioneRiservata decides the order of the three steps and receives them as callbacks. The
// last one can run after the hub has closed itself, and Esegui still returns through this object.
void FrmRendiconti::cmdAutocertificato_Click()
{
    Esegui([this] {
        ApritoriAccesso accesso;
        accesso.ChiediPassword = [this] {
            Apri(m_apritori.frmPWDrevisore, QStringLiteral("Accesso a Sezione Riservata"));
        };
        // The hub goes once the server was asked; the reserved section opens over the home window.
        accesso.ChiudiHub = [this] {
            // Set before the dialog is closed, so the Form_Activate at the end of Esegui does
            // nothing. done hides the window and ends its exec loop but does not destroy it: the
            // object lives until control is back in ApriFrmRendiconti, so the callbacks can still
            // use it.
            m_chiusa = true;
            done(QDialog::Rejected);
        };
        accesso.ApriRiconosciuto = [this] { Apri(m_apritori.Riconosciuto, lblAutocertificato->text()); };
        AccediSezioneRiservata(m_ctx, accesso);
    });
}

void FrmRendiconti::cmdStampaInvia_Click()
{
    Esegui([this] { Apri(m_apritori.StTrasm, LblStampaInvia->text()); });
}

void FrmRendiconti::cmdInvia_Click()
{
    Esegui([this] { Apri(m_apritori.Trasmis, Label6->text()); });
}

// Does not go through Esegui: showing the help path calls for no refresh of the project, and an
// error raised here would not be caught by this window.
void FrmRendiconti::cmdHelp_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

// The flag goes first, so that a refresh still waiting further up the call stack, for example when
// the click came in during processEvents, returns at once.
void FrmRendiconti::CmdEsci_Click()
{
    m_chiusa = true;
    done(QDialog::Rejected);
}

void FrmRendiconti::cmdSez2_Click()
{
    Esegui([this] { questionnaires::ApriQuestionarioFinale(m_ctx, this); });
}

void FrmRendiconti::cmdSez5_Click()
{
    Esegui([this] { Apri(m_apritori.AllegatiDestinatari, LblSez5->text()); });
}

// DaRendiconti tells the shared cost summary that it is being opened from this window.
void FrmRendiconti::cmdRiepCosti_Click()
{
    Esegui([this] { shares::ApriRiepilogoCosti(m_ctx, shares::AperturaRiepilogo::DaRendiconti(), this); });
}

// Two checks come before the reload: the lock, as read by the last refresh, and the user's
// consent. Both leave before Esegui, so a refusal changes nothing and refreshes nothing.
void FrmRendiconti::CmdAggiorna_Click()
{
    if (m_ctx.RendicontoTrasmesso) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("Pratica già trasmessa. Impossibile effettuare l'aggiornamento."),
            QStringLiteral("Aggiornamento Pratica"), platform::Icona::Critico);
        return;
    }
    if (m_ctx.messaggi.Mostra(
            QStringLiteral(
                "Aggiornando i dati della pratica selezionata sarà necessario riconfermare i dati di "
                "Rendiconto per tutti i progetti già rendicontati. Inoltre sarà necessario reinserire i "
                "dati delle iscrizioni ai progetti per i quali non è stata effettuata la trasmissione di "
                "fine corso.\r\nContinuare?"),
            QStringLiteral("ATTENZIONE"), platform::Icona::Esclamazione,
            platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return;
    }
    // Set before the reload, because that can open the identification window. It is not put back
    // afterwards.
    m_ctx.ChiamantePwd = QStringLiteral("FrmRendiconti_Aggiornamento");
    Esegui([this] {
        // The progress object, the run and the callbacks are locals of this lambda and last just
        // as long as the call to ScaricoDati. The callbacks capture the hub, which outlives them.
        basedata::AvanzamentoCaricamento avanzamento;
        server::CorsaRicarica corsa{m_ctx, avanzamento};
        server::FinestreRicarica finestre;
        finestre.ApriIdentificazione = [this] {
            server::FrmPwd identificazione(m_ctx, this);
            identificazione.exec();
        };
        finestre.Accesso = [this] {
            // The identity page is read by a browser made the first time a reload needs it.
            if (WebBrowser1 == nullptr) {
                // The browser is a child of the hub and stays hidden outside the layout.
                // WebBrowser1 keeps it for the next reload, and it is destroyed with the window.
                WebBrowser1 = new platform::Browser(this);
                WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
                WebBrowser1->hide();
            }
            // The result of the access goes back to the reload. The window frmMailAggZelmo2 is
            // handed over as a callback and is built when that callback is called.
            return server::Zelmo2(m_ctx, *WebBrowser1, server::FormaZelmo::Completa,
                                  server::PrefissoZelmoModulo, [this] {
                                      server::frmMailAggZelmo2 alternativa(m_ctx, this);
                                      alternativa.exec();
                                  });
        };
        finestre.MostraAttesa = [this](bool visibile) { PanAttesa->setVisible(visibile); };
        finestre.osservatore = PanAttesa->Osservatore();
        // If the reload raises a platform::Errore, Esegui shows it. In both cases the project, the
        // lock and the state text are then read again.
        server::ScaricoDati(corsa, finestre);
    });
}

// The window lives on the stack: exec holds the caller until it is closed, and the return destroys
// it with its child widgets, the hidden browser included.
void ApriFrmRendiconti(platform::Contesto& ctx, const ApritoriRendiconti& apritori, QWidget* parent)
{
    FrmRendiconti finestra(ctx, apritori, parent);
    finestra.exec();
}

} // namespace finalreport
