/*
 * Runs the menu window of the periodic expense declaration: it shows the operator, the project and
 * the province logo, and starts the commands for costs, printing, transmission and questionnaire.
 * The constructor builds everything, and one lambda ties each button to its label, its command and
 * its highlight. Commands prepare the shared context, check the period where needed and then open
 * a window, mostly through openers supplied by the caller. Form_Activate runs after each such
 * window closes, because the project data in the context may have changed. Hovering is followed by
 * an event filter that maps a widget to the label to highlight.
 */
#include "declaration/ui/Main_DichiarazionePeriodica.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "declaration/ControlliPeriodo.h"
#include "declaration/Diari.h"
#include "declaration/ui/StampaDichiarazionediSpesa.h"
#include "frame/RoutineComuni.h"
#include "frame/SelezioneCorrente.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "home/RegoleHome.h"
#include "home/ui/VociMenu.h"
#include "platform/Errore.h"
#include "rules/RicerchePratica.h"

namespace declaration {

using home::Pixel;

using frame::Controllo;

namespace {

// The picture of the holder, or a standard one of the toolkit while the holder has none of that name.
QIcon IconaPulsante(const QWidget* finestra, const QString& nome, QStyle::StandardPixmap riserva)
{
    // A null pixmap means the holder has no picture of that name. The standard icon then keeps the
    // button recognisable.
    const QPixmap immagine = frame::Immagini::Immagine(nome);
    return immagine.isNull() ? finestra->style()->standardIcon(riserva) : QIcon(immagine);
}

// The first text of Label1. The print window can replace it through the callback it receives from
// cmdStampa_Click.
const QString TestoNota =
    QStringLiteral(" Prima di procedere con la stampa della dichiarazione di spesa verificare i "
                   "costi nell'apposita funzionalità di visualizzazione");

} // namespace

// Builds the controls and then loads the data, so the window is ready for exec as soon as it
// exists. The context is kept by reference and must outlive the window.
Main_DichiarazionePeriodica::Main_DichiarazionePeriodica(platform::Contesto& ctx,
                                                         ApritoriDichiarazione apritori, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_apritori(std::move(apritori)), m_immaginiProv(ctx.CartellaProgramma())
{
    setObjectName(QStringLiteral("Main_DichiarazionePeriodica"));
    setWindowTitle(QStringLiteral("Dichiarazione Periodica di Spesa"));

    auto* SSPanel1 = Controllo(new QFrame(this), QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Raised);
    lblGrOpe = Controllo(new QLabel(SSPanel1), QStringLiteral("lblGrOpe"));
    lblOpe = Controllo(new QLabel(SSPanel1), QStringLiteral("lblOpe"));
    lblDenOpe = Controllo(new QLabel(SSPanel1), QStringLiteral("lblDenOpe"));
    auto* pannello = new QHBoxLayout(SSPanel1);
    pannello->addWidget(lblGrOpe);
    pannello->addWidget(lblOpe);
    pannello->addWidget(Controllo(new QLabel(QStringLiteral("-"), SSPanel1), QStringLiteral("Label2")));
    pannello->addWidget(lblDenOpe, 1);
    SSPanel1->installEventFilter(this);
    // No menu label is named "XX", so entering the panel asks for a highlight that matches none.
    // The project frame and the window itself are registered in the same way.
    m_etichettaDi.insert(SSPanel1, QStringLiteral("XX"));

    auto* titolo1 =
        Controllo(new QLabel(QStringLiteral("ORVALDA LAVORO"), this), QStringLiteral("lblTitolo1"));
    QFont grande = titolo1->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    titolo1->setFont(grande);
    auto* titolo2 =
        Controllo(new QLabel(QStringLiteral("ORVALDA LAVORO"), this), QStringLiteral("lblTitolo2"));
    titolo2->hide(); // the design's shadow of the first title
    auto* programma =
        Controllo(new QLabel(QStringLiteral("AZIONI DI POLITICA ATTIVA DEL LAVORO PER LA REALIZZAZIONE "
                                            "DI PROGETTI DI PUBBLICA UTILITA' (PPU)"),
                             this),
                  QStringLiteral("lblProgramma"));
    programma->setWordWrap(true);

    auto* pratica = Controllo(new QGroupBox(this), QStringLiteral("fraPratica"));
    pratica->installEventFilter(this);
    m_etichettaDi.insert(pratica, QStringLiteral("XX"));
    lblNumPrat = Controllo(new QLabel(pratica), QStringLiteral("lblNumPrat"));
    lblDenProg = Controllo(new QLabel(pratica), QStringLiteral("lblDenProg"));
    lblDenProg->setWordWrap(true);
    lblAzione = Controllo(new QLabel(pratica), QStringLiteral("lblAzione"));
    auto* griglia = new QGridLayout(pratica);
    griglia->addWidget(new QLabel(QStringLiteral("Pratica"), pratica), 0, 0);
    griglia->addWidget(lblNumPrat, 0, 1);
    griglia->addWidget(new QLabel(QStringLiteral("Progetto"), pratica), 1, 0);
    griglia->addWidget(lblDenProg, 1, 1);
    griglia->addWidget(new QLabel(QStringLiteral("Obiettivo del progetto"), pratica), 2, 0);
    griglia->addWidget(lblAzione, 2, 1);
    griglia->setColumnStretch(1, 1);

    m_riquadroLogo = Controllo(new QFrame(this), QStringLiteral("riquadroLogo"));
    m_riquadroLogo->setFixedSize(Pixel(1515), Pixel(1365));
    imgProv = Controllo(new QLabel(m_riquadroLogo), QStringLiteral("imgProv"));
    imgProv->setScaledContents(true);
    // Hidden until MostraLogo runs. The frame around it has a fixed size, so the header does not
    // move whether or not a logo appears.
    imgProv->hide();

    Label1 = Controllo(new QLabel(TestoNota, this), QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    auto* menu = new QGridLayout;
    int riga = 0;
    // Builds one menu line and stores the new button and label in the members passed by reference.
    // The row counter is captured by reference too, so each call takes the next line and the order
    // of the calls is the order on screen.
    auto voce = [this, menu,
                 &riga](QToolButton*& pulsante, const char* nomePulsante, home::EtichettaMenu*& etichetta,
                        const char* nomeEtichetta, const QString& testo, const QString& immagine,
                        QStyle::StandardPixmap riserva, void (Main_DichiarazionePeriodica::*comando)()) {
        pulsante = Controllo(new QToolButton(this), QString::fromLatin1(nomePulsante));
        pulsante->setIcon(IconaPulsante(this, immagine, riserva));
        etichetta = Controllo(new home::EtichettaMenu(testo, this), QString::fromLatin1(nomeEtichetta));
        // Two registers are kept in step here: the list of labels that can be highlighted and the
        // map from a button to its label's name. A line missing from either would not light up.
        m_etichette << etichetta;
        m_etichettaDi.insert(pulsante, etichetta->objectName());
        // The click handler keeps this and the method pointer by value, so it stays valid after
        // the constructor has ended. The references to local variables are used only while the
        // menu is being built.
        home::AggiungiVoceMenu(
            this, menu, riga++, pulsante, etichetta, [this, comando] { (this->*comando)(); },
            [this](const QString& nome) { EvidenziaVoceMenu(nome); });
    };
    voce(cmdDichiarazioneCosti, "cmdDichiarazioneCosti", xlblDichiarazioneCosti, "xlblDichiarazioneCosti",
         QStringLiteral("Spese Sostenute"), QStringLiteral("ImgDichiar"), QStyle::SP_FileDialogContentsView,
         &Main_DichiarazionePeriodica::cmdDichiarazioneCosti_Click);
    voce(cmdRiepilogoCosti, "cmdRiepilogoCosti", xlblRepilogoCosti, "xlblRepilogoCosti",
         QStringLiteral("Repilogo Costi"), QStringLiteral("imgEuro"), QStyle::SP_FileDialogDetailedView,
         &Main_DichiarazionePeriodica::cmdRiepilogoCosti_Click);
    voce(cmdStampa, "cmdStampa", xlblStampa, "xlblStampa",
         QStringLiteral("Stampa Dichiarazione Periodica di Spesa"), QStringLiteral("imgStampa"),
         QStyle::SP_FileIcon, &Main_DichiarazionePeriodica::cmdStampa_Click);
    voce(cmdTrasmissioneCosti, "cmdTrasmissioneCosti", xlblTrasmissioneCosti, "xlblTrasmissioneCosti",
         QStringLiteral("Trasmissione della dichiarazione di spesa"), QStringLiteral("imgMail"),
         QStyle::SP_ArrowRight, &Main_DichiarazionePeriodica::cmdTrasmissioneCosti_Click);
    voce(cmdSez2, "cmdSez2", xlblSez2, "xlblSez2",
         QStringLiteral("Scheda semestrale sulle attività realizzate"), QStringLiteral("imgNuovo"),
         QStyle::SP_FileDialogNewFolder, &Main_DichiarazionePeriodica::cmdSez2_Click);
    voce(cmdHelp, "cmdHelp", xlblAiuto, "xlblAiuto", QStringLiteral("Aiuto (Tasto F1)"),
         QStringLiteral("imgHelp"), QStyle::SP_MessageBoxQuestion,
         &Main_DichiarazionePeriodica::cmdHelp_Click);
    voce(CmdEsci, "CmdEsci", xlblEsci, "xlblEsci", QStringLiteral("Esci"), QStringLiteral("imgExit"),
         QStyle::SP_DialogCloseButton, &Main_DichiarazionePeriodica::CmdEsci_Click);
    menu->setColumnStretch(1, 1);
    // Built and working, but not offered in this window.
    for (QWidget* nascosto :
         std::initializer_list<QWidget*>{cmdTrasmissioneCosti, xlblTrasmissioneCosti, cmdSez2, xlblSez2}) {
        nascosto->hide();
    }

    auto* testata = new QHBoxLayout;
    auto* titoli = new QVBoxLayout;
    titoli->addWidget(titolo1);
    titoli->addWidget(programma);
    titoli->addWidget(pratica);
    testata->addLayout(titoli, 1);
    testata->addWidget(m_riquadroLogo, 0, Qt::AlignTop);
    auto* principale = new QVBoxLayout(this);
    principale->addWidget(SSPanel1);
    principale->addLayout(testata);
    principale->addWidget(Label1);
    principale->addLayout(menu);
    principale->addStretch(1);
    // The window filters its own events as well, so moving onto its bare background clears the
    // highlight.
    installEventFilter(this);
    m_etichettaDi.insert(this, QStringLiteral("XX"));
    // The width is fixed by the design, while the height comes from the content, so it must be set
    // after all the layouts are filled.
    resize(Pixel(9600), sizeHint().height());
    new frame::AltezzaAdattata(*this);

    // The load: the operator, the questionnaire command's state, the logo and the project.
    MostraDatiOperatore();
    try {
        // The questionnaire stays on only after a clear yes. Both a no and a failed read switch it
        // off, and only the failure shows a message.
        if (!QuestionarioAbilitato(m_ctx)) {
            DisabilitaQuestionario();
        }
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(errore.Descrizione(), QString(), platform::Icona::Critico);
        DisabilitaQuestionario();
    }
    MostraLogo();
    lblNumPrat->setText(m_ctx.NumPratica);
    // Called directly because the project title and action code must be there before the first
    // show. It also sets the current title in the context.
    Form_Activate();
}

// A long operator name is shown in the shortened form that AbbreviaDenominazione returns, with its
// suggested text as the tooltip.
void Main_DichiarazionePeriodica::MostraDatiOperatore()
{
    lblGrOpe->setText(m_ctx.GrupOpe);
    lblOpe->setText(m_ctx.Operatore.trimmed());
    const home::NomeMostrato nome = home::AbbreviaDenominazione(m_ctx.DenominazioneOperatore);
    lblDenOpe->setText(nome.testo);
    lblDenOpe->setToolTip(nome.suggerimento);
}

void Main_DichiarazionePeriodica::MostraLogo()
{
    home::MostraLogoProvincia(imgProv, m_immaginiProv, m_ctx.Prov_Pratica);
}

void Main_DichiarazionePeriodica::DisabilitaQuestionario()
{
    // The greyed look is set by hand on both parts: another picture for the button and a mid-grey
    // text for the label. Disabling them as well stops the command itself.
    cmdSez2->setIcon(IconaPulsante(this, QStringLiteral("imgNuovoD"), QStyle::SP_FileDialogNewFolder));
    cmdSez2->setEnabled(false);
    QPalette colori = xlblSez2->palette();
    colori.setColor(QPalette::WindowText, QColor(128, 128, 128));
    xlblSez2->setPalette(colori);
    xlblSez2->setEnabled(false);
}

// Refreshes what another window may have changed: the action code, the title and the project
// number. It is called at the end of construction and after each command that opens a window.
void Main_DichiarazionePeriodica::Form_Activate()
{
    // The three codes are joined with dots, so "A", "2" and "1" read "A.2.1". An empty code leaves
    // its dot in place.
    lblAzione->setText(m_ctx.CodAsse + QLatin1Char('.') + m_ctx.CodMisura + QLatin1Char('.') +
                       m_ctx.CodAzione);
    try {
        lblDenProg->setText(TitoloProgetto(m_ctx));
    } catch (const platform::Errore& errore) {
        lblDenProg->clear();
        m_ctx.messaggi.Mostra(errore.Descrizione(), QString(), platform::Icona::Critico);
    }
    // Taken from the label, not from the query, so after a failed read the context gets an empty
    // title and not the one of an earlier project.
    m_ctx.DenCorso = lblDenProg->text();
    lblNumPrat->setText(m_ctx.NumPratica);
}

// Passes the full list of labels, so the shared routine can light the named one and reset the
// others.
void Main_DichiarazionePeriodica::EvidenziaVoceMenu(const QString& nome)
{
    home::EvidenziaVoceMenu(m_ctx, m_etichette, nome);
}

// The common end of the commands that use a supplied opener. An empty opener gives the "not
// available" message with the given caption, and the project data is refreshed in both cases.
void Main_DichiarazionePeriodica::Apri(const std::function<void()>& apri, const QString& funzione)
{
    if (apri) {
        apri();
    } else {
        home::MostraNonDisponibile(m_ctx.messaggi, funzione);
    }
    Form_Activate();
}

void Main_DichiarazionePeriodica::cmdDichiarazioneCosti_Click()
{
    // The window to be opened works on the activity held in the context, so it is set before Apri.
    // The database must already be open, since the pointer is used without a check.
    m_ctx.IdAttivitaRiepilogo = frame::PrimaAttivitaPratica(*m_ctx.DatabaseAperto, m_ctx.NumPratica);
    Apri(m_apritori.DichiarazioneCosti, QStringLiteral("Spese Sostenute"));
}

void Main_DichiarazionePeriodica::cmdRiepilogoCosti_Click()
{
    // The work area and the activity are both set before the summary opens, because they travel
    // through the context and not as arguments.
    m_ctx.AreaLavoro = QStringLiteral("DICHIARAZIONE_SPESA");
    m_ctx.IdAttivitaRiepilogo = frame::PrimaAttivitaPratica(*m_ctx.DatabaseAperto, m_ctx.NumPratica);
    // Shown before the window opens, so the user knows in advance that a printed period shows only
    // the shares present at the time of printing.
    m_ctx.messaggi.Mostra(
        QStringLiteral("Se il periodo selezionato è stato stampato verranno visualizzate solo le "
                       "quote parte presenti al momento della stampa."),
        QStringLiteral("Criteri di estrazione dei dati."), platform::Icona::Informazione);
    Apri(m_apritori.RiepilogoCosti, QStringLiteral("Repilogo Costi"));
}

// True means that the period lies in the future and the user has been told so, and the caller must
// stop. The result of VerificaPeriodoChiuso is used in that sense: true blocks the command.
bool Main_DichiarazionePeriodica::PeriodoFuturo()
{
    if (!rules::VerificaPeriodoChiuso(m_ctx)) {
        return false;
    }
    m_ctx.messaggi.Mostra(
        QStringLiteral("ATTENZIONE: il periodo selezionato è un periodo futuro, non è possibile "
                       "effettuare la stampa."),
        platform::Messaggi::TitoloApplicazione);
    return true;
}

void Main_DichiarazionePeriodica::cmdStampa_Click()
{
    // The order decides which message appears: a future period is reported first, and the second
    // check is not run then.
    if (PeriodoFuturo() || !VerificaPeriodoStampabile(m_ctx)) {
        return;
    }
    // The callback lets the print window write its text into Label1 of this one. Capturing this is
    // sound because the print window is a local, modal object that ends before the method does.
    StampaDichiarazionediSpesa finestra(
        m_ctx, [this](const QString& testo) { Label1->setText(testo); }, this);
    finestra.exec();
    Form_Activate();
}

// Three conditions are checked in turn, and the first that fails explains itself and stops: the
// period is not in the future, it has paid shares, and it has been printed.
void Main_DichiarazionePeriodica::cmdTrasmissioneCosti_Click()
{
    try {
        if (PeriodoFuturo()) {
            return;
        }
        // Comes before the print check, so a period without shares is not answered with the advice
        // to print it.
        if (!EsistonoQuotePagateNelPeriodo(m_ctx)) {
            m_ctx.messaggi.Mostra(
                QStringLiteral("Non è possibile trasmettere una dichiarazione di spesa priva di "
                               "quote parti assegnate al progetto per il periodo selezionato."),
                platform::Messaggi::TitoloApplicazione, platform::Icona::Critico);
            return;
        }
        if (!rules::EsisteDichiarazioneStampata(m_ctx)) {
            m_ctx.messaggi.Mostra(
                QStringLiteral("Il periodo selezionato non risulta essere stato stampato. Procedere "
                               "alla stampa e quindi effettuare la trasmissione."),
                QStringLiteral("Controllo stampa periodo"), platform::Icona::Informazione);
            return;
        }
    } catch (const platform::Errore& errore) {
        // An error in one of the checks counts as a refusal: the message carries its number and
        // text, and nothing is opened.
        m_ctx.messaggi.Mostra(
            QStringLiteral("Errore in Form.Main_DichiarazionePeriodica::cmdTrasmissioneCosti_Click :") +
                QString::number(errore.Numero()) + QStringLiteral(" - ") + errore.Descrizione(),
            QStringLiteral("ERRORE"), platform::Icona::Critico);
        return;
    }
    // Outside the try block, so an error raised by the transmission window itself is not reported
    // as a failure of these checks.
    Apri(m_apritori.TrasmissioneSpese, QStringLiteral("Trasmissione della dichiarazione di spesa"));
}

void Main_DichiarazionePeriodica::cmdSez2_Click()
{
    Apri(m_apritori.frmQuestionario, QStringLiteral("Scheda semestrale sulle attività realizzate"));
}

void Main_DichiarazionePeriodica::cmdHelp_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

void Main_DichiarazionePeriodica::CmdEsci_Click()
{
    accept();
}

void Main_DichiarazionePeriodica::keyPressEvent(QKeyEvent* evento)
{
    // Gives F1 the same effect as the help button, as its label promises. Other keys keep the
    // dialog's normal handling.
    if (evento->key() == Qt::Key_F1) {
        cmdHelp_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Only watches: the event is passed on to QDialog, so the widgets still react as usual. For a
// registered button the map gives its label, as cmdStampa gives "xlblStampa".
bool Main_DichiarazionePeriodica::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::Enter && m_etichettaDi.contains(oggetto)) {
        EvidenziaVoceMenu(m_etichettaDi.value(oggetto));
    } else if (evento->type() == QEvent::Leave && m_etichettaDi.contains(oggetto) && oggetto != this) {
        EvidenziaVoceMenu(QStringLiteral("XX"));
    }
    return QDialog::eventFilter(oggetto, evento);
}

} // namespace declaration
