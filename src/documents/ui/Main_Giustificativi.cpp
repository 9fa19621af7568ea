/*
 * Builds the expense-documents menu and runs it as a modal dialog. The constructor only creates
 * and arranges the widgets; the operator, project and logo data arrive in Form_Activate, which
 * showEvent calls at the first showing. The commands that open a window pass through Apri, which
 * calls the opener held in m_apritori and then runs Form_Activate again, so the working area and
 * project texts are set afresh on return. The shared context m_ctx supplies the data shown and
 * receives the working area and the activity id for the cost summary. Pointer movement reaches
 * EvidenziaVoceMenu as a label name, so object names are part of the logic.
 */
#include "documents/ui/Main_Giustificativi.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "documents/MenuGiustificativi.h"
#include "documents/ui/ElencoGiustificativi.h"
#include "frame/RoutineComuni.h"
#include "frame/SelezioneCorrente.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "home/RegoleHome.h"
#include "home/ServizioHome.h"
#include "home/ui/Main.h"
#include "home/ui/VociMenu.h"
#include "platform/Errore.h"
#include "platform/ui/StampantiQt.h"

namespace documents {

using home::Pixel;

using frame::Controllo;

// The context is held by reference and must outlive the dialog, while the openers are moved into a
// member, so the body has to read m_apritori and not the emptied parameter.
Main_Giustificativi::Main_Giustificativi(platform::Contesto& ctx, ApritoriGiustificativi apritori,
                                         QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_apritori(std::move(apritori)), m_immaginiProv(ctx.CartellaProgramma())
{
    setObjectName(QStringLiteral("Main_Giustificativi"));
    setWindowTitle(QStringLiteral("Gestione dei Giustificativi di Spesa"));
    // An empty Conta means the caller supplied no printer functions, so the system ones are used.
    // A caller that fills Conta keeps its own set for VerificaStampante and ContaLavoriStampante.
    if (!m_apritori.Stampanti.Conta) {
        m_apritori.Stampanti = platform::StampantiDiSistema();
    }

    auto* Label6 = Controllo(new QLabel(QStringLiteral("ORVALDA"), this), QStringLiteral("Label6"));
    QFont titolo = Label6->font();
    titolo.setBold(true);
    // The heading is sized relative to the inherited font, so it follows the desktop setting: a 10
    // point font gives 16 points.
    titolo.setPointSizeF(titolo.pointSizeF() * 1.6);
    Label6->setFont(titolo);
    auto* Label5 = Controllo(new QLabel(QStringLiteral("Gestione dei Giustificativi di Spesa"), this),
                             QStringLiteral("Label5"));
    auto* Label4 =
        Controllo(new QLabel(QStringLiteral(" Progetti a Costi Reali"), this), QStringLiteral("Label4"));

    auto* SSPanel1 = Controllo(new QFrame(this), QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::StyledPanel);
    // The panel is a local variable, so eventFilter recognises it by the object name "SSPanel1";
    // the two strings must change together.
    SSPanel1->installEventFilter(this);
    auto* Label1 = Controllo(new QLabel(QStringLiteral("Operatore"), SSPanel1), QStringLiteral("Label1"));
    lblGrOpe = Controllo(new QLabel(SSPanel1), QStringLiteral("lblGrOpe"));
    auto* Label3 = Controllo(new QLabel(QStringLiteral("-"), SSPanel1), QStringLiteral("Label3"));
    lblOpe = Controllo(new QLabel(SSPanel1), QStringLiteral("lblOpe"));
    lblDenOpe = Controllo(new QLabel(SSPanel1), QStringLiteral("lblDenOpe"));
    auto* pannello = new QHBoxLayout(SSPanel1);
    pannello->addWidget(Label1);
    pannello->addWidget(lblGrOpe);
    pannello->addWidget(Label3);
    pannello->addWidget(lblOpe);
    pannello->addWidget(lblDenOpe, 1);

    auto* Label34 = Controllo(new QLabel(QStringLiteral("Pratica"), this), QStringLiteral("Label34"));
    lblNumPrat = Controllo(new QLabel(this), QStringLiteral("lblNumPrat"));
    auto* Label38 = Controllo(new QLabel(QStringLiteral("Progetto"), this), QStringLiteral("Label38"));
    lblDenProg = Controllo(new QLabel(this), QStringLiteral("lblDenProg"));
    lblDenProg->setWordWrap(true);
    auto* Label7 =
        Controllo(new QLabel(QStringLiteral("Obiettivo del progetto"), this), QStringLiteral("Label7"));
    lblAzione = Controllo(new QLabel(this), QStringLiteral("lblAzione"));
    auto* riquadroLogo = Controllo(new QFrame(this), QStringLiteral("riquadroLogo"));
    // The fixed size belongs to the frame and not to the picture, so the heading keeps its shape
    // while imgProv is hidden.
    riquadroLogo->setFixedSize(Pixel(1515), Pixel(1365));
    imgProv = Controllo(new QLabel(riquadroLogo), QStringLiteral("imgProv"));
    imgProv->setScaledContents(true);
    imgProv->hide();

    auto* intestazione = new QGridLayout;
    intestazione->addWidget(Label34, 0, 0);
    intestazione->addWidget(lblNumPrat, 0, 1);
    intestazione->addWidget(Label38, 1, 0);
    intestazione->addWidget(lblDenProg, 1, 1);
    intestazione->addWidget(Label7, 2, 0);
    intestazione->addWidget(lblAzione, 2, 1);
    intestazione->setColumnStretch(1, 1);
    auto* titoli = new QVBoxLayout;
    titoli->addWidget(Label6);
    titoli->addWidget(Label5);
    titoli->addWidget(Label4);
    titoli->addWidget(SSPanel1);
    titoli->addLayout(intestazione);
    auto* testata = new QHBoxLayout;
    testata->addLayout(titoli, 1);
    testata->addWidget(riquadroLogo, 0, Qt::AlignTop);

    auto* menu = new QGridLayout;
    int riga = 0;
    // Creates one menu entry and stores its button and label in the members passed by reference,
    // which hold no valid pointer before this call. The row counter advances with each call, so
    // the order of the calls below is the order on screen, from row 0 for the register to row 5
    // for the exit.
    auto voce = [this, menu, &riga](QToolButton*& pulsante, const char* nomePulsante,
                                    home::EtichettaMenu*& etichetta, const char* nomeEtichetta,
                                    const QString& testo, const QString& immagine,
                                    void (Main_Giustificativi::*comando)()) {
        pulsante = Controllo(new QToolButton(this), QString::fromLatin1(nomePulsante));
        pulsante->setIcon(frame::Immagini::Icona(immagine));
        etichetta = Controllo(new home::EtichettaMenu(testo, this), QString::fromLatin1(nomeEtichetta));
        m_etichette << etichetta;
        // Links the button to its label's name, which lets eventFilter turn a pointer event on the
        // button into the entry to highlight.
        m_etichettaDi.insert(pulsante, etichetta->objectName());
        // The command is captured by value because the click comes long after this lambda's
        // parameters are gone; a reference capture would dangle.
        home::AggiungiVoceMenu(
            this, menu, riga++, pulsante, etichetta, [this, comando] { (this->*comando)(); },
            [this](const QString& nome) { EvidenziaVoceMenu(nome); });
    };
    voce(cmdGiustificativi, "cmdGiustificativi", xlblGiustificativi, "xlblGiustificativi",
         QStringLiteral("Anagrafica dei giustificativi di Spesa"), QStringLiteral("imgGiustificativi"),
         &Main_Giustificativi::cmdGiustificativi_Click);
    voce(cmdQP, "cmdQP", xlblQP, "xlblQP",
         QStringLiteral("Rilevazione della spesa (assegnazione quote parte)"), QStringLiteral("ImgDichiar"),
         &Main_Giustificativi::cmdQP_Click);
    voce(cmdRiepilogoCosti, "cmdRiepilogoCosti", xlblRiepilogoCosti, "xlblRiepilogoCosti",
         QStringLiteral("Riepilogo Costi"), QStringLiteral("imgRendiconto"),
         &Main_Giustificativi::cmdRiepilogoCosti_Click);
    voce(cmdStampa, "cmdStampa", xlblStampa, "xlblStampa", QStringLiteral("Stampe"),
         QStringLiteral("imgDiario"), &Main_Giustificativi::cmdStampa_Click);
    voce(cmdHelp, "cmdHelp", xlblAiuto, "xlblAiuto", QStringLiteral("Aiuto (tasto F1)"),
         QStringLiteral("imgHelp"), &Main_Giustificativi::cmdHelp_Click);
    voce(CmdEsci, "CmdEsci", xlblEsci, "xlblEsci", QStringLiteral("Esci"), QStringLiteral("imgExit"),
         &Main_Giustificativi::CmdEsci_Click);
    menu->setColumnStretch(1, 1);

    auto* Label8 =
        Controllo(new QLabel(QStringLiteral(" La sezione \"Anagrafica dei giustificativi di spesa\" è "
                                            "condivisa tra tutte le pratiche (progetti) presenti sulla "
                                            "base dati    locale"),
                             this),
                  QStringLiteral("Label8"));
    Label8->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(testata);
    layout->addSpacing(12);
    layout->addLayout(menu);
    layout->addWidget(Label8);
    layout->addStretch();
    // The height is taken from the size hint, so this must follow the filling of the layout;
    // earlier, the hint would not count the widgets.
    resize(Pixel(9600), sizeHint().height());
}

void Main_Giustificativi::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Qt can send a show event more than once, for instance after the window was hidden. The flag
    // keeps the activation to the first; later ones come from Apri.
    if (!m_mostrata) {
        m_mostrata = true;
        Form_Activate();
    }
}

// Runs at the first showing and after each pass through Apri. The context's DatabaseAperto must be
// set, because it is dereferenced to read the project title.
void Main_Giustificativi::Form_Activate()
{
    m_ctx.AreaLavoro = QStringLiteral("GIUSTIFICATIVI");
    // Operator, logo and project number are written once and stay as they were for the life of the
    // dialog; the objective and the title below are refreshed at each activation.
    if (m_primaAttivazione) {
        lblGrOpe->setText(m_ctx.GrupOpe);
        // The spaces are removed from a copy, so " 12 " shows as "12" while the operator code in
        // the context stays unchanged.
        lblOpe->setText(QString(m_ctx.Operatore).remove(QLatin1Char(' ')));
        const home::NomeMostrato nome = home::AbbreviaDenominazione(m_ctx.DenominazioneOperatore);
        lblDenOpe->setText(nome.testo);
        lblDenOpe->setToolTip(nome.suggerimento);
        home::MostraLogoProvincia(imgProv, m_immaginiProv, m_ctx.Prov_Pratica);
        lblNumPrat->setText(m_ctx.NumPratica);
        m_primaAttivazione = false;
    }
    lblAzione->setText(TestoObiettivo(m_ctx.CodAsse, m_ctx.CodMisura, m_ctx.CodAzione, m_ctx.CodSubAzione));
    QString titolo;
    // A failed read is reported but does not stop the activation: titolo stays empty and the label
    // is blanked, so no title from an earlier activation remains.
    try {
        titolo = home::TitoloProgetto(*m_ctx.DatabaseAperto, m_ctx.NumPratica);
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
    }
    lblDenProg->setText(titolo.isEmpty() ? QString() : QStringLiteral(" ") + titolo);
}

void Main_Giustificativi::EvidenziaVoceMenu(const QString& nome)
{
    // A list of EtichettaMenu pointers does not convert to a list of QLabel pointers even though
    // the classes are related, so a new list is built from the iterators.
    home::EvidenziaVoceMenu(m_ctx, QList<QLabel*>(m_etichette.begin(), m_etichette.end()), nome);
}

QString Main_Giustificativi::VerificaStampante() const
{
    // The namespace must be spelled out: inside the class the plain name finds this member, which
    // hides the free function. The same holds for ContaLavoriStampante.
    return documents::VerificaStampante(m_apritori.Stampanti);
}

bool Main_Giustificativi::ContaLavoriStampante(const QString& stampante, const QString& documento) const
{
    return documents::ContaLavoriStampante(m_apritori.Stampanti, stampante, documento);
}

// Calls the opener with this dialog as parent, or reports funzione as unavailable when the opener
// is empty. The activation follows in both cases and relies on the opener returning only once its
// window is closed.
void Main_Giustificativi::Apri(const std::function<void(QWidget*)>& apri, const QString& funzione)
{
    if (apri) {
        apri(this);
    } else {
        home::MostraNonDisponibile(m_ctx.messaggi, funzione);
    }
    Form_Activate();
}

void Main_Giustificativi::cmdGiustificativi_Click()
{
    // The lambda is never an empty function, so the unavailable message cannot appear here and the
    // name is left blank.
    Apri([this](QWidget* genitore) { ApriCercaDaMain(m_ctx, genitore, m_apritori); }, QString());
}

void Main_Giustificativi::cmdQP_Click()
{
    Apri(m_apritori.Rendicon, QStringLiteral("Rilevazione della spesa (assegnazione quote parte)"));
}

void Main_Giustificativi::cmdRiepilogoCosti_Click()
{
    // The activity id has to be in the context before the summary opens. If the lookup fails, the
    // old id stays, nothing opens and no new activation takes place.
    try {
        m_ctx.IdAttivitaRiepilogo = frame::PrimaAttivitaPratica(*m_ctx.DatabaseAperto, m_ctx.NumPratica);
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
        return;
    }
    Apri(m_apritori.RiepilogoCosti, QStringLiteral("Riepilogo Costi"));
}

void Main_Giustificativi::cmdStampa_Click()
{
    // A printer problem is a warning and not a barrier: the prints window opens anyway, since the
    // message sends the user to the printer button there.
    const QString problema = VerificaStampante();
    if (!problema.isEmpty()) {
        m_ctx.messaggi.Mostra(problema +
                                  QStringLiteral("\r\nUtilizzare il pulsante 'imposta Stampante' presente "
                                                 "nella schermata successiva."),
                              QStringLiteral("Errore sulla stampante"));
    }
    Apri(m_apritori.StQuoteParte, QStringLiteral("Stampe"));
}

void Main_Giustificativi::cmdHelp_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

void Main_Giustificativi::CmdEsci_Click()
{
    reject();
}

void Main_Giustificativi::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        cmdHelp_Click();
        return;
    }
    // The remaining keys must reach QDialog, which closes the window on Escape.
    QDialog::keyPressEvent(evento);
}

// Follows the pointer over the menu buttons and the operator panel. It only observes: the event
// goes on to the base class, so the widgets still receive it.
bool Main_Giustificativi::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::Enter || evento->type() == QEvent::Leave) {
        if (m_etichettaDi.contains(oggetto)) {
            // Entering a button highlights its label. "XX" is the name of none of the six labels,
            // so leaving a button, or entering the panel, passes a name that selects no entry.
            EvidenziaVoceMenu(evento->type() == QEvent::Enter ? m_etichettaDi.value(oggetto)
                                                              : QStringLiteral("XX"));
        } else if (oggetto->objectName() == QLatin1String("SSPanel1") && evento->type() == QEvent::Enter) {
            EvidenziaVoceMenu(QStringLiteral("XX"));
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void ApriMain_Giustificativi(platform::Contesto& ctx, const ApritoriGiustificativi& apritori, QWidget* parent)
{
    // The dialog lives on the stack and exec blocks until it closes, so its widgets are destroyed
    // before control returns to the caller.
    Main_Giustificativi finestra(ctx, apritori, parent);
    finestra.exec();
}

} // namespace documents
