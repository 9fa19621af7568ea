/*
 * Offers the prints of the recorded documents and asks for the period that one of them needs.
 * StQuoteParte numbers its prints 1 to 5; number 1, the register, first opens
 * StAnagraficaGiustificativi for the dates, while the others start at once. The period window
 * leaves its dates in its own fields and its outcome in the context, where SceltaPeriodoAnnullata
 * tells the opener whether to print. Around a print the opener shows the waiting frame and the
 * hourglass, and removes both before the outcome is shown.
 */
#include "documents/ui/StampeGiustificativi.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "documents/RegoleGiustificativo.h"
#include "documents/StampeGiustificativi.h"
#include "frame/ui/ControlliCampo.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/Immagini.h"
#include "platform/ui/ReportQt.h"

namespace documents {

using frame::Controllo;

namespace {

// Each 9 takes one digit, the slashes are fixed, and the part after the semicolon makes "_" the
// sign for a place not yet filled.
const QString MascheraData = QStringLiteral("99/99/9999;_");

// A fixed dialog without the buttons of its title bar.
constexpr Qt::WindowFlags FinestraFissa =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

} // namespace

// ---------------------------------------------------------------------------------------------
// StAnagraficaGiustificativi

StAnagraficaGiustificativi::StAnagraficaGiustificativi(platform::Contesto& ctx, QWidget* parent)
    : QDialog(parent, FinestraFissa), m_ctx(ctx)
{
    // Form_Load runs at the end, when both boxes exist, and gives them their masks.
    setObjectName(QStringLiteral("StAnagraficaGiustificativi"));
    setWindowTitle(QStringLiteral("Seleziona Periodo"));
    setModal(true);
    lblDal = Controllo(new QLabel(QStringLiteral("DAL"), this), QStringLiteral("lblDal"));
    Mask_Dal = Controllo(new QLineEdit(this), QStringLiteral("Mask_Dal"));
    lblAl = Controllo(new QLabel(QStringLiteral("AL"), this), QStringLiteral("lblAl"));
    Mask_Al = Controllo(new QLineEdit(this), QStringLiteral("Mask_Al"));
    Cmd_Stampa = Controllo(new QPushButton(QStringLiteral("Conferma"), this), QStringLiteral("Cmd_Stampa"));
    Cmd_Annulla =
        Controllo(new QPushButton(QStringLiteral("Annulla/Esci"), this), QStringLiteral("Cmd_Annulla"));
    for (QLineEdit* casella : {Mask_Dal, Mask_Al}) {
        // Room for one digit more than a full date: the sample has 11 characters, "31/12/2024" has
        // 10. The 16 pixels allow for the frame and margins.
        casella->setMinimumWidth(casella->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) +
                                 16);
        frame::InstallaFiltroTasti(casella, m_ctx.messaggi, frame::TipoFiltro::Numerico);
        // Lets eventFilter below see the focus entering and leaving the boxes.
        casella->installEventFilter(this);
        frame::CursoreDataAlClic(casella);
    }
    // Enter in a box is dropped by the key filter; it must not press "Conferma" either.
    Cmd_Stampa->setAutoDefault(false);
    Cmd_Annulla->setAutoDefault(false);

    auto* caselle = new QGridLayout;
    caselle->addWidget(lblDal, 0, 0);
    caselle->addWidget(Mask_Dal, 0, 1);
    caselle->addWidget(lblAl, 0, 2);
    caselle->addWidget(Mask_Al, 0, 3);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Cmd_Stampa);
    pulsanti->addWidget(Cmd_Annulla);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(caselle);
    layout->addLayout(pulsanti);
    // Ties the window to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Cmd_Stampa, &QPushButton::clicked, this, &StAnagraficaGiustificativi::Cmd_Stampa_Click);
    connect(Cmd_Annulla, &QPushButton::clicked, this, &StAnagraficaGiustificativi::Cmd_Annulla_Click);
    Form_Load();
}

// Takes away one hourglass level, if the opener left one, so the dates can be entered with a
// normal pointer.
void StAnagraficaGiustificativi::Form_Load()
{
    QApplication::restoreOverrideCursor();
    // The period starts with both ends open. A valid date left in Mask_Dal moves the start, and an
    // accepted VerificaDate sets both ends.
    data_inizio_periodo = InizioPeriodoAperto;
    data_fine_periodo = FinePeriodoAperta;
    for (QLineEdit* casella : {Mask_Dal, Mask_Al}) {
        casella->setInputMask(MascheraData);
        casella->clear();
    }
}

void StAnagraficaGiustificativi::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    Mask_Dal->setFocus();
}

// Goes through TestoMostrato because text() on a masked box leaves out the places not yet filled.
QString StAnagraficaGiustificativi::TestoCasella(const QLineEdit& casella)
{
    return frame::TestoMostrato(&casella);
}

// Watches both boxes without consuming anything: the event goes on to the base class after the
// work here. Leaving Mask_Dal records the start of the period, while Mask_Al has its mask removed
// on leaving and restored on entry.
bool StAnagraficaGiustificativi::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == Mask_Al && evento->type() == QEvent::FocusIn && Mask_Al->inputMask().isEmpty()) {
        // The mask comes back on entry, so that an emptied box still gets its slashes.
        const QString testo = Mask_Al->text();
        // The text is saved first because setting a mask reshapes the content. A full "31/12/2024"
        // comes back unchanged, and an empty box shows "__/__/____" again.
        Mask_Al->setInputMask(MascheraData);
        Mask_Al->setText(testo);
    } else if (frame::UscitaDellUtente(evento)) {
        if (oggetto == Mask_Dal) {
            const QDate data = LeggiDataCasella(TestoCasella(*Mask_Dal));
            // An incomplete or impossible date leaves the start as it was.
            if (data.isValid()) {
                data_inizio_periodo = data;
            }
        } else if (oggetto == Mask_Al) {
            // Read while the mask is still on. Without a mask the box can be really empty, so a
            // date never filled in shows as nothing rather than as bare slashes. The end of the
            // period is not recorded here but in VerificaDate.
            const QString testo = TestoCasella(*Mask_Al);
            Mask_Al->setInputMask(QString());
            Mask_Al->setText(DataVuota(testo) ? QString() : testo);
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Checks the boxes as they stand and, only if they pass, stores the period and the report formulas
// that go with it. On a refusal the focus goes to the box the check points at.
bool StAnagraficaGiustificativi::VerificaDate()
{
    // Reset before the check, so that a refused period does not leave the formulas of an earlier
    // print in the context.
    m_ctx.FormuleReport = QStringList{QString()};
    const EsitoVerificaDate esito =
        documents::VerificaDate(m_ctx.messaggi, TestoCasella(*Mask_Dal), TestoCasella(*Mask_Al),
                                data_inizio_periodo, data_fine_periodo);
    if (!esito.valida) {
        (esito.casella == CasellaPeriodo::Al ? Mask_Al : Mask_Dal)->setFocus();
        return false;
    }
    data_inizio_periodo = esito.inizio;
    data_fine_periodo = esito.fine;
    m_ctx.FormuleReport = esito.formule;
    return true;
}

// A refused period leaves the window open with the choice marked as cancelled; a later accepted
// one clears the mark. The opener reads this flag and not the result of exec().
void StAnagraficaGiustificativi::Cmd_Stampa_Click()
{
    if (VerificaDate()) {
        m_ctx.SceltaPeriodoAnnullata = false;
        accept();
    } else {
        m_ctx.SceltaPeriodoAnnullata = true;
    }
}

void StAnagraficaGiustificativi::Cmd_Annulla_Click()
{
    m_ctx.SceltaPeriodoAnnullata = true;
    // Must name the base version: a plain reject() would reach the override below, which calls
    // this method again without end.
    QDialog::reject();
}

void StAnagraficaGiustificativi::reject()
{
    // Escape or a close by the window system: the same as "Annulla/Esci".
    Cmd_Annulla_Click();
}

// ---------------------------------------------------------------------------------------------
// StQuoteParte

StQuoteParte::StQuoteParte(platform::Contesto& ctx, QWidget* parent, std::unique_ptr<platform::Report> crpt)
    : QDialog(parent, FinestraFissa), m_ctx(ctx), m_crpt(std::move(crpt))
{
    // A report passed by the caller is used as it is; otherwise the window makes its own. Either
    // way m_crpt owns it for the life of the window.
    if (!m_crpt) {
        m_crpt = std::make_unique<platform::ReportQt>(ctx, this);
    }
    setObjectName(QStringLiteral("StQuoteParte"));
    setWindowTitle(QStringLiteral("Stampe"));
    setModal(true);
    lblTitolo = Controllo(new QLabel(QStringLiteral("Stampe Rilevazione Giustificativi"), this),
                          QStringLiteral("lblTitolo"));
    QFont titolo = lblTitolo->font();
    titolo.setBold(true);
    titolo.setPointSizeF(titolo.pointSizeF() * 1.4);
    lblTitolo->setFont(titolo);
    lblTitolo->setAlignment(Qt::AlignCenter);

    // Entry 0 is a filler that lets a print's number serve as its index here, in cmdStampa and in
    // lblStampa. Its button and label are made like the others and hidden after the loop.
    const std::array<QString, 6> testi = {
        QString(),
        QStringLiteral("Anagrafica Giustificativi di spesa"),
        QStringLiteral(
            "Elenco giustificativi di spesa e relative quote parte attribuite al progetto (nel caso "
            "di progetti in rete le spese sono suddivise per intestatario)"),
        QStringLiteral("Elenco giustificativi di spesa e relative quote parte su voci di spesa Delegate"),
        QStringLiteral("Elenco giustificativi di spesa e relative quote parte su 'Costi Personale'"),
        QStringLiteral("Elenco giustificativi di spesa e relative quote parte su 'Cofinanziamento'")};
    for (int indice = 0; indice < 6; ++indice) {
        auto* pulsante = Controllo(new QToolButton(this), QStringLiteral("cmdStampa_%1").arg(indice));
        pulsante->setIconSize(QSize(32, 32));
        pulsante->setToolTip(testi.at(indice));
        cmdStampa.at(indice) = pulsante;
        auto* etichetta =
            Controllo(new QLabel(testi.at(indice), this), QStringLiteral("lblStampa_%1").arg(indice));
        etichetta->setWordWrap(true);
        etichetta->setBuddy(pulsante);
        lblStampa.at(indice) = etichetta;
        // The number is captured by value, as the loop variable is gone by the time a button is
        // clicked.
        connect(pulsante, &QToolButton::clicked, this, [this, indice] { cmdStampa_Click(indice); });
    }
    cmdStampa.at(0)->hide();
    lblStampa.at(0)->hide();
    cmdImpostaStampante = Controllo(new QToolButton(this), QStringLiteral("cmdImpostaStampante"));
    cmdImpostaStampante->setIconSize(QSize(32, 32));
    lblImpostaStampante = Controllo(new QLabel(QStringLiteral("Imposta Stampante"), this),
                                    QStringLiteral("lblImpostaStampante"));
    cmdAnnul = Controllo(new QToolButton(this), QStringLiteral("cmdAnnul"));
    cmdAnnul->setIconSize(QSize(32, 32));
    lblAnnul = Controllo(new QLabel(QStringLiteral("Ritorna alla schermata principale"), this),
                         QStringLiteral("lblAnnul"));

    Fra_Attesa = Controllo(new QFrame(this), QStringLiteral("Fra_Attesa"));
    Fra_Attesa->setFrameShape(QFrame::Box);
    auto* attesa = new QVBoxLayout(Fra_Attesa);
    for (const QString& testo : {QStringLiteral("Stampa in corso....."), QStringLiteral("Attendere Prego"),
                                 QStringLiteral("L'operazione può richiedere alcuni minuti")}) {
        auto* riga = new QLabel(testo, Fra_Attesa);
        riga->setAlignment(Qt::AlignCenter);
        attesa->addWidget(riga);
    }

    auto* griglia = new QGridLayout;
    // Counts on through both parts of the grid: the five prints take rows 0 to 4, the printer
    // setup row 5 and the way back row 6. The hidden button 0 gets no row.
    int riga = 0;
    // Top to bottom as the user reads them: the project list first, then the register.
    for (const int indice : {2, 1, 3, 4, 5}) {
        griglia->addWidget(cmdStampa.at(indice), riga, 0, Qt::AlignTop);
        griglia->addWidget(lblStampa.at(indice), riga, 1);
        ++riga;
    }
    griglia->addWidget(cmdImpostaStampante, riga, 0);
    griglia->addWidget(lblImpostaStampante, riga, 1);
    ++riga;
    griglia->addWidget(cmdAnnul, riga, 0);
    griglia->addWidget(lblAnnul, riga, 1);
    griglia->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitolo);
    layout->addLayout(griglia);
    layout->addWidget(Fra_Attesa);
    resize(620, 420);
    new frame::AltezzaAdattata(*this);

    connect(cmdImpostaStampante, &QToolButton::clicked, this, &StQuoteParte::cmdImpostaStampante_Click);
    connect(cmdAnnul, &QToolButton::clicked, this, &StQuoteParte::cmdAnnul_Click);
    Form_Load();
}

// Defined here, where the report's type is complete, as unique_ptr needs in order to delete it.
StQuoteParte::~StQuoteParte() = default;

// Needs the buttons and Fra_Attesa, so the constructor calls it last. Prints 1 and 2 carry the
// draft icon, 3 to 5 the print icon.
void StQuoteParte::Form_Load()
{
    MostraAttesa(false);
    const QIcon bozza = frame::Immagini::Icona(QStringLiteral("imgStBozza"));
    const QIcon stampa = frame::Immagini::Icona(QStringLiteral("imgStampa"));
    for (int indice = 0; indice < 6; ++indice) {
        cmdStampa.at(indice)->setIcon(indice == 1 || indice == 2 ? bozza : stampa);
    }
    cmdImpostaStampante->setIcon(stampa);
    cmdAnnul->setIcon(frame::Immagini::Icona(QStringLiteral("imgExit")));
}

void StQuoteParte::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The menu left the hourglass.
    while (QApplication::overrideCursor() != nullptr) {
        QApplication::restoreOverrideCursor();
    }
    MostraAttesa(false);
}

// Repaints at once rather than asking for a later update: the print runs inside the click handler,
// and the event loop cannot draw the frame until it returns. Before the window is shown there is
// nothing to paint.
void StQuoteParte::MostraAttesa(bool visibile)
{
    Fra_Attesa->setVisible(visibile);
    if (isVisible()) {
        repaint();
    }
}

void StQuoteParte::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        frame::MostraPercorsoGuida(m_ctx);
        return;
    }
    QDialog::keyPressEvent(evento);
}

void StQuoteParte::reject()
{
    // The window has no close box; Escape does nothing, as the window offers its own way back.
}

// Runs one print from start to outcome. The order matters: the flags are reset first, the period
// is asked for before the hourglass appears, and the window is back to normal before the outcome
// is shown.
void StQuoteParte::cmdStampa_Click(int indice)
{
    if (indice < 1 || indice > 5) {
        return;
    }
    MostraAttesa(true);
    // Both flags live in the context and would otherwise still hold the values of an earlier
    // print.
    m_ctx.StampaEseguita = false;
    m_ctx.SceltaPeriodoAnnullata = false;
    if (indice == 1) {
        StAnagraficaGiustificativi periodo(m_ctx, this);
        periodo.exec();
        // Set even if the period was cancelled, because the single restore after both branches
        // expects exactly one level to remove.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!m_ctx.SceltaPeriodoAnnullata) {
            // The period window is closed but still exists until the end of this block, so its
            // dates can be read from it.
            StampaRegistro(m_ctx, *m_crpt, periodo.data_inizio_periodo, periodo.data_fine_periodo);
        }
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Prints 2 to 5 take no period; the number tells the shared routine which list to produce.
        StampaElencoProgetto(m_ctx, *m_crpt, indice);
    }
    QApplication::restoreOverrideCursor();
    MostraAttesa(false);
    MostraEsitoStampa(m_ctx);
}

void StQuoteParte::cmdImpostaStampante_Click()
{
    QPrinter stampante;
    QPageSetupDialog impostazione(&stampante, this);
    impostazione.exec();
}

void StQuoteParte::cmdAnnul_Click()
{
    // Calls done() directly, since reject() is overridden to do nothing and would leave the window
    // open.
    done(QDialog::Rejected);
}

// Returns only once the window is closed, so the window can live on the stack.
void ApriStampeGiustificativi(platform::Contesto& ctx, QWidget* parent)
{
    StQuoteParte finestra(ctx, parent);
    finestra.exec();
}

} // namespace documents
