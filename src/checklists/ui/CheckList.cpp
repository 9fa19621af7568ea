/*
 * Drives the window in which an operation is picked and its check-list items are downloaded and
 * listed. Opening runs Form_Activate once, which fills the header, fetches missing numbers and
 * items through m_scarico and fills the operation list. A choice passes through cmbCorsi_Click,
 * which restores the controls and traps errors, to SceltaOperazione, which decides what to
 * download. The current operation is m_ctx.IdOperazione and its number
 * m_scarico.NumCheckListCorrente; both must agree with what the window shows. The downloads reach
 * the controls through the callbacks made by Interfaccia.
 */
#include "checklists/ui/CheckList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "checklists/DatiCheckList.h"
#include "frame/Formattazione.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "frame/ui/LarghezzaIntestazione.h"
#include "home/ui/ModelloRighe.h"
#include "platform/ui/ReportQt.h"
#include "rules/RicerchePratica.h"
#include "server/ui/PannelloAttesa.h"

namespace checklists {

using frame::Controllo;

namespace {

// The stored column widths are divided by this: 1500 becomes 100 pixels.
constexpr int TwipPerPixel = 15;
constexpr int ArgomentoAiuto = 8765;
const QString TitoloFallimento = QStringLiteral("Dati Scheda non presenti.");

QToolButton* PulsanteImmagine(QWidget* genitore, const QString& nome, const QString& immagine)
{
    auto* pulsante = Controllo(new QToolButton(genitore), nome);
    pulsante->setIcon(frame::Immagini::Icona(immagine));
    pulsante->setIconSize(QSize(32, 32));
    return pulsante;
}

// The caption of a picture button beside it; a click on it is a click on the button.
QHBoxLayout* ConDidascalia(QToolButton* pulsante, const QString& testo, QWidget* genitore)
{
    auto* riga = new QHBoxLayout;
    riga->addWidget(pulsante);
    // The caption's name is derived from the button's, so the button must be named before it gets
    // here.
    auto* didascalia = Controllo(new QLabel(testo, genitore), QStringLiteral("lbl") + pulsante->objectName());
    didascalia->setWordWrap(true);
    riga->addWidget(didascalia, 1);
    return riga;
}

} // namespace

// Interfaccia() runs in the initialiser list, before any control exists. This works because its
// callbacks capture the window and reach the controls only when a download calls them, after
// CostruisciFinestra has built them. A callback that copied a control's pointer at this point
// would copy an unset one.
CheckList::CheckList(platform::Contesto& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_scarico(ctx, Interfaccia())
{
    setObjectName(QStringLiteral("CheckList"));
    setWindowTitle(QStringLiteral("Compilazione  della Check List per le attività della pratica."));
    CrtRptStampe = std::make_unique<platform::ReportQt>(ctx, this);
    // Confirming an empty box is still an answer, an empty text; cancelling gives nothing.
    ChiediTesto = [this](const QString& testo, const QString& titolo) -> std::optional<QString> {
        bool confermato = false;
        const QString risposta = QInputDialog::getText(this, titolo, testo, QLineEdit::Normal, QString(), &confermato);
        return confermato ? std::optional<QString>(risposta) : std::nullopt;
    };
    CostruisciFinestra();
}

// The override cursor belongs to the whole application, so a window destroyed while waiting would
// otherwise leave the hourglass on the other windows.
CheckList::~CheckList()
{
    Puntatore(false);
}

InterfacciaScarico CheckList::Interfaccia()
{
    InterfacciaScarico ui;
    ui.Prepara = [this] {
        Puntatore(true);
        cmbCorsi->setEnabled(false);
        cmdAiuto->setEnabled(false);
        CmdEsci->setEnabled(false);
        CmdEsci->setIcon(frame::Immagini::Icona(QStringLiteral("imgExitD")));
        Panel_Attesa->LblInf->setText(QStringLiteral("Richiesta inoltrata. Attendere..."));
        Panel_Attesa->LblInf2->clear();
        Panel_Attesa->show();
        // Paints at once instead of waiting for the event loop, so the panel is on screen before
        // the request starts.
        repaint();
    };
    // Undoes only the disabling done by Prepara. The pointer and the wait panel have their own
    // callbacks, because they may have to stay on between one request and the next.
    ui.Riabilita = [this] {
        CmdEsci->setEnabled(true);
        CmdEsci->setIcon(frame::Immagini::Icona(QStringLiteral("imgExit")));
        cmdAiuto->setEnabled(true);
        cmbCorsi->setEnabled(true);
    };
    ui.MostraPannello = [this](const QString& testo) {
        Panel_Attesa->LblInf->setText(testo);
        Panel_Attesa->LblInf2->clear();
        Panel_Attesa->show();
        repaint();
    };
    ui.NascondiPannello = [this] { Panel_Attesa->hide(); };
    ui.RipristinaPuntatore = [this] { Puntatore(false); };
    // Looks the member up at each call, so a box assigned after construction is the one used. An
    // empty member answers like a cancelled box instead of throwing std::bad_function_call.
    ui.ChiediTesto = [this](const QString& testo, const QString& titolo) {
        return ChiediTesto ? ChiediTesto(testo, titolo) : std::optional<QString>();
    };
    ui.osservatore.Fase = [this](platform::FaseTrasferimento fase) {
        switch (fase) {
        case platform::FaseTrasferimento::Connessione:
            Panel_Attesa->LblInf2->setText(QStringLiteral("Connessione al Server ... "));
            break;
        case platform::FaseTrasferimento::Scaricamento:
            Panel_Attesa->LblInf2->setText(QStringLiteral("... Downloading in corso ... "));
            break;
        case platform::FaseTrasferimento::Disconnessione:
            Panel_Attesa->LblInf2->setText(QStringLiteral("Disconnessione dal Server ... "));
            break;
        }
        Panel_Attesa->repaint();
    };
    return ui;
}

// Qt keeps override cursors on a stack, and each set needs its own restore. The flag keeps this
// window to one entry at most: two calls with true followed by one with false bring the normal
// pointer back, and a further false does nothing. Guards, callbacks and the destructor can
// therefore all call it without counting.
void CheckList::Puntatore(bool attesa)
{
    if (attesa && !m_clessidra) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_clessidra = true;
    } else if (!attesa && m_clessidra) {
        QGuiApplication::restoreOverrideCursor();
        m_clessidra = false;
    }
}

// Builds the controls first, then the layout, then the connections. The order matters in places:
// the model comes before the grid that shows it, and the grid before the widths and the selection
// model that are taken from it.
void CheckList::CostruisciFinestra()
{
    auto valore = [this](const char* nome) { return frame::EtichettaValore(QString::fromLatin1(nome)); };
    lblProgrConvenzione = valore("lblProgrConvenzione");
    LblObiettivo = valore("LblObiettivo");
    lblDirettiva = valore("lblDirettiva");
    lblCodiceCUP = valore("lblCodiceCUP");
    lblNumPratica = valore("lblNumPratica");
    lblNumDetermina = valore("lblNumDetermina");
    lblDataDetermina = valore("lblDataDetermina");
    lblConvenzioneRep = valore("lblConvenzioneRep");
    auto* criteri = Controllo(new QGroupBox(QStringLiteral(" Criteri Selezionati "), this), QStringLiteral("Frame1"));
    auto* grigliaCriteri = new QGridLayout;
    frame::DisponiCoppie(*grigliaCriteri,
                         {{new QLabel(QStringLiteral("Convenzione")), lblProgrConvenzione},
                          {new QLabel(QStringLiteral("Obiettivo")), LblObiettivo},
                          {new QLabel(QStringLiteral("Direttiva")), lblDirettiva},
                          {new QLabel(QStringLiteral("codice CUP")), lblCodiceCUP},
                          {new QLabel(QStringLiteral("N. pratica")), lblNumPratica},
                          {new QLabel(QStringLiteral("N. determina")), lblNumDetermina},
                          {new QLabel(QStringLiteral("del")), lblDataDetermina},
                          {new QLabel(QStringLiteral("Num. Prot. Atto ")), lblConvenzioneRep}},
                         4);
    lblSituazioneCheckListPratica = frame::Etichetta(QStringLiteral("Situazione schede di tutta la pratiica..."),
                                                     QStringLiteral("lblSituazioneCheckListPratica"));
    lblSituazioneCheckListPratica->setWordWrap(true);
    auto* colonnaCriteri = new QVBoxLayout(criteri);
    colonnaCriteri->addLayout(grigliaCriteri);
    colonnaCriteri->addWidget(lblSituazioneCheckListPratica);

    auto* operazione = Controllo(
        new QGroupBox(QStringLiteral(" Selezionare l'operazione che si desidera gestire "), this), QStringLiteral("Frame2"));
    cmbCorsi = Controllo(new QComboBox(operazione), QStringLiteral("cmbCorsi"));
    cmbCorsi->setMinimumContentsLength(40);
    cmdListaCorsiOperaz = PulsanteImmagine(operazione, QStringLiteral("cmdListaCorsiOperaz"), QStringLiteral("imgImporta"));
    cmdListaCorsiOperaz->setText(QStringLiteral("Elenco Corsi"));
    cmdListaCorsiOperaz->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cmdListaCorsiOperaz->setToolTip(QStringLiteral("Visializza le Attivita su questa Operazione"));
    lblSituazioneCheckList = frame::Etichetta(QStringLiteral("Situazione della scheda dell'attività..."),
                                              QStringLiteral("lblSituazioneCheckList"));
    lblSituazioneCheckList->setWordWrap(true);
    // Emptied when no operation is chosen: its line stays, so the frame keeps its height.
    lblSituazioneCheckList->setMinimumHeight(lblSituazioneCheckList->fontMetrics().height());
    auto* grigliaOperazione = new QGridLayout(operazione);
    grigliaOperazione->addWidget(frame::Etichetta(QStringLiteral("Identificativo -  Denominazione"),
                                                  QStringLiteral("lblIntestazioneOperazioni")),
                                 0, 1);
    grigliaOperazione->addWidget(frame::Etichetta(QStringLiteral("Operazione"), QStringLiteral("lblOperazione")), 1, 0);
    grigliaOperazione->addWidget(cmbCorsi, 1, 1);
    grigliaOperazione->addWidget(cmdListaCorsiOperaz, 1, 2);
    grigliaOperazione->addWidget(lblSituazioneCheckList, 2, 1, 1, 2);
    grigliaOperazione->setColumnStretch(1, 1);

    auto* voci = Controllo(new QGroupBox(QStringLiteral(" Doppio click sulla voce che si intende gestire. "), this),
                           QStringLiteral("Frame3"));
    // The positions of these headings are used elsewhere. Index 4, "Desc. Controllo", is the
    // stretched column that AllargaPerLeColonne treats apart, and LarghezzeColonne is read with
    // the same indexes. Moving a heading means changing those too.
    m_modello = new home::ModelloRighe(
        {QString(), QStringLiteral("Posiz."), QStringLiteral("Indice"), QStringLiteral("Indicatore"),
         QStringLiteral("Desc. Controllo"), QStringLiteral("Bloccante"), QStringLiteral("Data creazione"),
         QStringLiteral("Verifica"), QStringLiteral("Esito"), QStringLiteral("Motivazione"),
         QStringLiteral("Raccomandazioni"), QStringLiteral("Stampata"), QStringLiteral("Data Stampa"),
         QStringLiteral("Completa"), QStringLiteral("Scheda Completa")},
        this);
    GrdLIstaCheck = home::CreaGriglia(voci, m_modello, QStringLiteral("GrdLIstaCheck"));
    GrdLIstaCheck->horizontalHeader()->setStretchLastSection(false);
    // The description takes the room the other columns leave, so that the last ones ("Completa")
    // are seen at opening without scrolling.
    GrdLIstaCheck->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    GrdLIstaCheck->setMinimumHeight(GrdLIstaCheck->verticalHeader()->defaultSectionSize() * 6);
    ImpostaLarghezzeColonne();
    auto* legenda = frame::Etichetta(
        QStringLiteral("Legenda indici: C = Controllo Amministrativo - CO = Controllo Finanziario - R = Controllo "
                       "Fisico Tecnico"),
        QStringLiteral("lblLegenda"));
    legenda->setWordWrap(true);
    auto* colonnaVoci = new QVBoxLayout(voci);
    colonnaVoci->addWidget(GrdLIstaCheck, 1);
    colonnaVoci->addWidget(legenda);
    colonnaVoci->addWidget(CostruisciVoce());

    cmdCompilaAll = PulsanteImmagine(this, QStringLiteral("cmdCompilaAll"), QStringLiteral("imgAutocertificato"));
    cmdStOneCheckList = PulsanteImmagine(this, QStringLiteral("cmdStOneCheckList"), QStringLiteral("imgStBozza"));
    cmdStAllCheckList = PulsanteImmagine(this, QStringLiteral("cmdStAllCheckList"), QStringLiteral("imgStampa"));
    CmdEsci = PulsanteImmagine(this, QStringLiteral("CmdEsci"), QStringLiteral("imgExit"));
    cmdAiuto = PulsanteImmagine(this, QStringLiteral("cmdAiuto"), QStringLiteral("imgHelp"));
    CmdEsci->setToolTip(QStringLiteral("Esci"));
    cmdAiuto->setToolTip(QStringLiteral("Aiuto"));
    auto* comandi = new QHBoxLayout;
    comandi->addLayout(ConDidascalia(cmdCompilaAll, QStringLiteral("Compilazione Positiva Automatica"), this), 1);
    comandi->addLayout(ConDidascalia(cmdStOneCheckList, QStringLiteral("Stampa check list"), this), 1);
    comandi->addLayout(
        ConDidascalia(cmdStAllCheckList, QStringLiteral("Stampa tutte le check list della pratica"), this), 1);
    comandi->addWidget(cmdAiuto);
    comandi->addWidget(CmdEsci);
    // Tab meets the buttons as they are drawn.
    frame::OrdineTab({cmdAiuto, CmdEsci});

    Panel_Attesa = new server::PannelloAttesa(this);
    Panel_Attesa->setObjectName(QStringLiteral("Panel_Attesa"));
    Panel_Attesa->LblInf->setText(QStringLiteral("Richiesta inoltrata. Attendere..."));
    Panel_Attesa->PanBar->hide();
    Panel_Attesa->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteri);
    layout->addWidget(operazione);
    layout->addWidget(Panel_Attesa);
    layout->addWidget(voci, 1);
    layout->addLayout(comandi);

    // activated is emitted when the user picks an entry, not when the code sets the index, so
    // CaricaComboOperazioni has to call the handler itself. It is also emitted when the entry
    // already shown is picked again, which is how a failed download can be tried once more.
    connect(cmbCorsi, qOverload<int>(&QComboBox::activated), this, [this] { cmbCorsi_Click(); });
    connect(GrdLIstaCheck, &QTableView::clicked, this, [this] { GrdLIstaCheck_Click(); });
    connect(GrdLIstaCheck, &QTableView::doubleClicked, this, [this] { GrdLIstaCheck_Click(); });
    // Covers moves made with the keyboard, while clicked covers a click on the row that is already
    // current. A click on another row reaches the handler through both, so the handler must bear
    // being run twice. Giving the view another model would replace its selection model and lose
    // this connection; for that reason the rows are changed inside m_modello.
    connect(GrdLIstaCheck->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { GrdLIstaCheck_Click(); });
    connect(cmdListaCorsiOperaz, &QToolButton::clicked, this, [this] { cmdListaCorsiOperaz_Click(); });
    connect(CmdConfer, &QPushButton::clicked, this, [this] { CmdConfer_Click(); });
    connect(cmdCancella, &QPushButton::clicked, this, [this] { cmdCancella_Click(); });
    connect(cmdCompilaAll, &QToolButton::clicked, this, [this] { cmdCompilaAll_Click(); });
    connect(cmdStOneCheckList, &QToolButton::clicked, this, [this] { cmdStOneCheckList_Click(); });
    connect(cmdStAllCheckList, &QToolButton::clicked, this, [this] { cmdStAllCheckList_Click(); });
    connect(CmdEsci, &QToolButton::clicked, this, [this] { CmdEsci_Click(); });
    connect(cmdAiuto, &QToolButton::clicked, this, [this] { cmdAiuto_Click(); });

    AbilitaComandiVoce(false);
    // The minimum size hint wins in either direction where it is larger than 1100 by 800.
    resize(QSize(1100, 800).expandedTo(minimumSizeHint()));
    // Word-wrapped captions need more height than the layout's minimum tells.
    new frame::AltezzaAdattata(*this, true);
}

void CheckList::ImpostaLarghezzeColonne()
{
    QHeaderView& intestazioni = *GrdLIstaCheck->horizontalHeader();
    for (int colonna = 0; colonna < static_cast<int>(LarghezzeColonne.size()); ++colonna) {
        // Integer division: a stored width below 15 gives 0 and hides the column. A stored 30
        // gives 2 pixels, and the column then grows to its heading's width plus 8.
        const int larghezza = LarghezzeColonne.at(static_cast<std::size_t>(colonna)) / TwipPerPixel;
        GrdLIstaCheck->setColumnHidden(colonna, larghezza == 0);
        if (larghezza > 0) {
            // A heading is never cut: a narrow column takes the width of its words.
            GrdLIstaCheck->setColumnWidth(colonna,
                                          std::max(larghezza, frame::LarghezzaIntestazione(intestazioni, colonna) + 8));
        }
    }
}

// At the first opening the window widens, when it must, so that the description has its given
// width beside the other columns: every column is seen without scrolling.
void CheckList::AllargaPerLeColonne()
{
    const QHeaderView& intestazioni = *GrdLIstaCheck->horizontalHeader();
    // The stretched description has whatever size the other columns leave it, so its wanted width
    // comes from the stored widths and not from sectionSize. The 8 pixels are the same margin that
    // ImpostaLarghezzeColonne adds.
    int necessaria =
        std::max(LarghezzeColonne.at(4) / TwipPerPixel, frame::LarghezzaIntestazione(intestazioni, 4) + 8);
    for (int colonna = 0; colonna < intestazioni.count(); ++colonna) {
        if (colonna != 4 && !intestazioni.isSectionHidden(colonna)) {
            necessaria += intestazioni.sectionSize(colonna);
        }
    }
    // Room for the scroll bar that a longer list brings.
    if (!GrdLIstaCheck->verticalScrollBar()->isVisible()) {
        necessaria += GrdLIstaCheck->verticalScrollBar()->sizeHint().width();
    }
    // If the columns need 1000 pixels and the viewport has 900, the window grows by 100 and the
    // stretched description takes the gain. A zero or negative difference changes nothing: the
    // window is never narrowed here.
    const int manca = necessaria - GrdLIstaCheck->viewport()->width();
    if (manca > 0) {
        resize(width() + manca, height());
    }
}

// May run more than once, as a window can be hidden and shown again. The widths are set at each
// showing, the widening is done once, and the opening work is queued until Form_Activate has
// cleared its own flag.
void CheckList::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The headings' font is known once the window is polished.
    ImpostaLarghezzeColonne();
    if (m_primaApertura) {
        m_primaApertura = false;
        // Must follow ImpostaLarghezzeColonne, because it adds up the section sizes set there.
        AllargaPerLeColonne();
    }
    if (m_primaAttivazione) {
        // Queued, so that this event ends before the opening work starts to show messages and run
        // downloads. The work then runs from the event loop with the window already shown.
        QTimer::singleShot(0, this, &CheckList::Form_Activate);
    }
}

void CheckList::keyPressEvent(QKeyEvent* evento)
{
    // F1 stops here. Other keys go on to QDialog, so Escape still rejects the window.
    if (evento->key() == Qt::Key_F1) {
        cmdAiuto_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Runs the opening in a fixed order: header, missing numbers, operation list, missing items.
// Refusing or failing the download of the numbers closes the window. Refusing the items leaves it
// open, while failing to download them closes it. CaricaComboOperazioni already chooses the first
// operation, with its own questions, before the items of the whole project are checked.
void CheckList::Form_Activate()
{
    if (!m_primaAttivazione) {
        return;
    }
    // Cleared before the first message box. The box runs its own event loop, and a second queued
    // call arriving there must find the flag down and return at once.
    m_primaAttivazione = false;
    // The pointer and the wait panel come back however the opening ends.
    const auto ripristina = qScopeGuard([this] {
        Puntatore(false);
        Panel_Attesa->hide();
    });
    CaricaIntestazione();
    if (OperazioniSenzaNumCheckList(m_ctx, m_ctx.NumPratica)) {
        if (m_ctx.messaggi.Mostra(QStringLiteral("E' necessario procedere allo scarico del numero di check list per "
                                                 "l' operazione associata al progetto.\nProcedere ora?"),
                                  QStringLiteral("Dati Operazioni"), platform::Icona::Nessuna,
                                  platform::Pulsanti::SiNo) != platform::Risposta::Si) {
            m_ctx.messaggi.Mostra(QStringLiteral("Si è scelto di NON effettuare lo scarico dei dati, non è possibile "
                                                 "accedere a questa sezione."),
                                  QStringLiteral("Scarico non effettuato."), platform::Icona::Informazione);
            // reject() ends the dialog but not this function; without the return the opening would
            // go on with a closed window.
            reject();
            return;
        }
        if (!m_scarico.ScaricaDatiOperazioniPratica()) {
            // Done by hand although the guard does the same, because the guard acts when the
            // function returns, and the message box below would wait for the user under the
            // hourglass.
            Puntatore(false);
            Panel_Attesa->hide();
            m_ctx.messaggi.Mostra(
                QStringLiteral("Lo scarico del numero di check list della operazione non è andato a buon fine.\n"
                               "Non è possibile accedere a questa sezione.\n"
                               "E' possibile provare nuovamente l'accesso e lo scarico.\n"
                               "Se il problema persiste contattare l'assistenza tecnica\n"
                               "riportando questo messaggio."),
                QStringLiteral("Scarico dati non effettuato"), platform::Icona::Informazione);
            reject();
            return;
        }
        // Restored now and not left to the guard, since loading the operation list can itself ask
        // questions and start downloads. Repeating it at the end does no harm.
        Puntatore(false);
        Panel_Attesa->hide();
    }
    CaricaComboOperazioni();
    AggiornaSituazionePratica();
    if (!VerificaSchedeAcquisite(m_ctx)) {
        if (m_ctx.messaggi.Mostra(QStringLiteral("E' necessario procedere allo scarico della scheda dei controlli.\n"
                                                 "(la connessone ad internet deve essere attiva.)\n\n"
                                                 "Procedere con lo scarico ora?"),
                                  QStringLiteral("Scarico Voci Check List."), platform::Icona::Nessuna,
                                  platform::Pulsanti::SiNo) == platform::Risposta::Si) {
            if (!m_scarico.ScaricaVociOperazioniPratica()) {
                reject();
                return;
            }
            Puntatore(false);
            // The download walked the operations through the current one: the operation the list
            // shows becomes the current one again, now with its items, so that every command acts
            // on what the window shows.
            RiprendiOperazioneMostrata();
        }
    }
}

void CheckList::CaricaIntestazione()
{
    lblProgrConvenzione->setText(frame::TraSpazi(QString::number(m_ctx.ProgrConvenzione)));
    LblObiettivo->setText(frame::TraSpazi(m_ctx.Obiettivo));
    // The conversion to a number drops leading zeros: a code "05" with the year "2010" is shown as
    // "5 - 2010". A code that is not a number is shown as 0.
    lblDirettiva->setText(frame::TraSpazi(QString::number(m_ctx.CodDiret.toInt()) + QStringLiteral(" - ") + m_ctx.AnnGest));
    lblNumPratica->setText(frame::TraSpazi(m_ctx.NumPratica));
    lblNumDetermina->setText(frame::TraSpazi(m_ctx.NumDetermina));
    lblDataDetermina->setText(frame::TraSpazi(m_ctx.DataDetermina));
    lblConvenzioneRep->setText(frame::TraSpazi(m_ctx.ConvenzioneRep));
    lblCodiceCUP->setText(frame::TraSpazi(rules::LeggiCodiceCUP(m_ctx)));
}

// Refills the list and chooses the first real operation, if there is one. Entry 0 is the empty
// choice, so a count above 1 means that at least one operation was found.
void CheckList::CaricaComboOperazioni()
{
    cmbCorsi->clear();
    cmbCorsi->addItem(QString());
    for (const OperazioneElenco& operazione : ElencoOperazioni(m_ctx)) {
        // OperazioneMostrata reads the id back from this text, so the number must stay first and
        // be followed by the dash.
        cmbCorsi->addItem(QString::number(operazione.id) + QStringLiteral(" - ") + operazione.denominazione);
    }
    if (cmbCorsi->count() > 1) {
        cmbCorsi->setCurrentIndex(1);
        // Setting the index does not emit activated, so the choice is made by a direct call.
        cmbCorsi_Click();
    } else {
        // No operation is shown: no command may act on one chosen by earlier work.
        m_ctx.IdOperazione = 0;
        m_scarico.NumCheckListCorrente = 0;
    }
}

void CheckList::SvuotaGriglia()
{
    m_modello->Imposta({});
}

void CheckList::CaricaGriglia()
{
    m_modello->Imposta(VociGriglia(m_ctx, m_ctx.IdOperazione));
    ImpostaLarghezzeColonne();
    // The rows have just been replaced, so an item picked among the old ones can no longer be
    // acted on.
    AbilitaComandiVoce(false);
}

// Shows the operation found in m_ctx.IdOperazione, so the caller must set that first. It neither
// downloads nor moves the current row: callers follow it with TornaARiga and GrdLIstaCheck_Click.
void CheckList::AggiornaVistaScheda()
{
    CaricaGriglia();
    AggiornaSituazioneScheda();
    AggiornaSituazionePratica();
}

// The common end of a choice that could not be completed. The panel and the pointer come back
// before the message, which waits for the user, and the grid is emptied after it. The current
// operation and its number are not touched here, so a caller that needs the number at 0 clears it
// first.
void CheckList::PassoFallito()
{
    Panel_Attesa->hide();
    Puntatore(false);
    m_ctx.messaggi.Mostra(
        QStringLiteral("Per il corso ") + QString::number(m_ctx.IdAttivita) +
            QStringLiteral(" lo scarico dei dati della scheda non è andato a buon fine.\n"
                           "Non è possibile visualizzare la check list specifica.\n"
                           "E' possibile ritentare lo scarico selezionado nuovamente l'attività nell'elenco.\n"
                           "Se il problema persiste contattare il servizio di assitenza riportando questo messaggio."),
        TitoloFallimento, platform::Icona::Informazione);
    SvuotaGriglia();
    AbilitaComandiVoce(false);
}

// Runs on the user's choice and, by direct call, from CaricaComboOperazioni. The empty entry
// resets the operation, the number and the views to nothing chosen. A real entry goes to
// SceltaOperazione, inside a guard and a trap for exceptions.
void CheckList::cmbCorsi_Click()
{
    if (cmbCorsi->currentText().isEmpty()) {
        m_ctx.messaggi.Mostra(TestoNessunaOperazione);
        lblSituazioneCheckList->clear();
        // Nothing is shown as chosen: the commands find no operation.
        m_ctx.IdOperazione = 0;
        m_scarico.NumCheckListCorrente = 0;
        SvuotaGriglia();
        SvuotaCampiVoce();
        AbilitaComandiVoce(false);
        return;
    }
    // The list, help and exit, the pointer and the wait panel come back on every path.
    const auto ripristina = qScopeGuard([this] {
        Panel_Attesa->hide();
        Puntatore(false);
        // Prepara disables these three. An exception thrown before Riabilita would leave the user
        // without list, help or exit if they were not enabled here.
        cmbCorsi->setEnabled(true);
        cmdAiuto->setEnabled(true);
        CmdEsci->setEnabled(true);
    });
    // The loop has no condition because it is left by the returns. tentativo is 0 in the first run
    // and 1 in the second: normal mode fails at the first exception, debug mode runs the choice
    // twice at most.
    for (int tentativo = 0;; ++tentativo) {
        try {
            SceltaOperazione();
            return;
        } catch (const std::exception&) {
            Panel_Attesa->hide();
            Puntatore(false);
            // Debug mode tries the choice once more before it fails as in normal mode.
            if (!m_ctx.ModalitaDebug() || tentativo > 0) {
                PassoFallito();
                return;
            }
            m_ctx.messaggi.Mostra(QStringLiteral("Resume"));
        }
    }
}

// What to download follows from two stored facts, whether the operation has items and whether it
// has a number. With both, nothing is asked. With items alone, the number is asked for, and a
// refusal still shows the items. With the number alone, only the items are fetched. With neither,
// one question covers the number and then the items. Exceptions are left to cmbCorsi_Click.
void CheckList::SceltaOperazione()
{
    // Cleared before anything can throw, so that the number of the operation chosen before never
    // stays beside the new one.
    m_scarico.NumCheckListCorrente = 0;
    m_ctx.IdOperazione = OperazioneMostrata();
    const auto domanda = [this](const QString& primaRiga) {
        return m_ctx.messaggi.Mostra(primaRiga +
                                         QStringLiteral("\n(E' necessario che la connessone ad internet sia attiva).\n"
                                                        "Procedere allo scarico?"),
                                     QStringLiteral("Scarico Elenco Controlli"), platform::Icona::Nessuna,
                                     platform::Pulsanti::SiNo) == platform::Risposta::Si;
    };
    const QString perAttivita =
        QStringLiteral("Per l'attività selezionata è necessario procedere allo scarico dell'elenco dei controlli.");
    const bool conVoci = EsistonoVociOperazione(m_ctx, m_ctx.IdOperazione, PeriodoFinale);
    m_scarico.NumCheckListCorrente = LeggiNumCheckList(m_ctx, m_ctx.IdOperazione, PeriodoFinale);
    if (conVoci && m_scarico.NumCheckListCorrente == 0) {
        // Items without their number cannot be compiled: the number is asked for again.
        if (domanda(perAttivita)) {
            m_scarico.ScaricaNumCheckListAttivita(m_ctx.IdOperazione);
            // The call returns nothing: its outcome is read from NumCheckListCorrente, where 0
            // stands for failure.
            if (m_scarico.NumCheckListCorrente == 0) {
                PassoFallito();
                return;
            }
        }
    } else if (!conVoci) {
        const bool conNumero = m_scarico.NumCheckListCorrente > 0;
        if (!domanda(conNumero ? QStringLiteral("Per l'operazione selezionata è necessario procedere allo scarico "
                                                "dell'elenco dei controlli.")
                               : perAttivita)) {
            SvuotaGriglia();
            SvuotaCampiVoce();
            lblSituazioneCheckList->setText(QStringLiteral("Check List NON compilata."));
            // A stored number may have been read above. It is dropped because no list is shown for
            // it.
            m_scarico.NumCheckListCorrente = 0;
            return;
        }
        // The number comes before the items, and the download of the items is not tried without
        // it.
        if (!conNumero) {
            m_scarico.ScaricaNumCheckListAttivita(m_ctx.IdOperazione);
            if (m_scarico.NumCheckListCorrente == 0) {
                PassoFallito();
                return;
            }
            frame::MostraMessaggioDebug(m_ctx, QStringLiteral("ScaricaVociListaOperazione (IdOperazione)"));
        }
        // The download is judged by its own outcome.
        if (!m_scarico.ScaricaVociListaOperazione(m_ctx.IdOperazione)) {
            PassoFallito();
            return;
        }
    }
    // Asks the database again, after a download as well as without one. If no items are stored,
    // the choice ends as failed instead of showing an empty grid as a loaded list.
    if (!EsistonoVociOperazione(m_ctx, m_ctx.IdOperazione, PeriodoFinale)) {
        PassoFallito();
        return;
    }
    AggiornaVistaScheda();
    TornaARiga(0);
    // TornaARiga moves the row with the signals blocked, so the item's fields are filled by this
    // direct call.
    GrdLIstaCheck_Click();
}

// From "12 - Corso A" the part before the first dash gives 12. A dash inside the name does not
// matter, as only element 0 is read. The empty entry gives 0, which the window uses for no
// operation.
long CheckList::OperazioneMostrata() const
{
    return cmbCorsi->currentText().isEmpty()
               ? 0
               : frame::EstraiElemento(cmbCorsi->currentText(), QStringLiteral("-"), 0).toLong();
}

// Gives the shown operation only while it is also the current one. With 12 shown and 15 in the
// context the result is 0, so a caller cannot act on an operation the user does not see.
long CheckList::OperazioneScelta() const
{
    const long mostrata = OperazioneMostrata();
    return mostrata == m_ctx.IdOperazione ? mostrata : 0;
}

// Brings the context back to the shown operation after a download over the whole project. Unlike
// SceltaOperazione it asks nothing and downloads nothing: an operation without items simply leaves
// the grid and the fields empty.
void CheckList::RiprendiOperazioneMostrata()
{
    m_ctx.IdOperazione = OperazioneMostrata();
    // Stays 0 on the early return below; the stored number is read only once items are known to
    // exist.
    m_scarico.NumCheckListCorrente = 0;
    try {
        if (m_ctx.IdOperazione == 0 || !EsistonoVociOperazione(m_ctx, m_ctx.IdOperazione, PeriodoFinale)) {
            SvuotaGriglia();
            SvuotaCampiVoce();
            AbilitaComandiVoce(false);
            return;
        }
        m_scarico.NumCheckListCorrente = LeggiNumCheckList(m_ctx, m_ctx.IdOperazione, PeriodoFinale);
        AggiornaVistaScheda();
        TornaARiga(0);
        GrdLIstaCheck_Click();
    } catch (const std::exception&) {
        // As when the operation is chosen: its list cannot be shown.
        m_scarico.NumCheckListCorrente = 0;
        PassoFallito();
    }
}

// Moves the current row without running GrdLIstaCheck_Click, which currentRowChanged would
// otherwise start. Callers that want the item shown call the handler afterwards.
void CheckList::TornaARiga(int riga)
{
    const QSignalBlocker blocco(GrdLIstaCheck->selectionModel());
    home::ImpostaRigaCorrente(GrdLIstaCheck, riga);
    // In an empty grid row 0 fails this test, as 0 is not below a row count of 0, and nothing is
    // scrolled.
    if (riga >= 0 && riga < m_modello->rowCount()) {
        GrdLIstaCheck->scrollTo(m_modello->index(riga, 1), QAbstractItemView::PositionAtTop);
    }
}

// Serves the mouse, the keyboard and the direct calls made after TornaARiga, so it takes no row
// and cannot tell which of them ran it.
void CheckList::GrdLIstaCheck_Click()
{
    CaricaComboEsito();
    CaricaComboVerifica();
    MostraVoce();
}

// Its result is left in the context: the shown operation becomes the current one and the call mode
// is set. When the shown text gives no id, the operation becomes 0 and the mode stays as it was.
void CheckList::cmdListaCorsiOperaz_Click()
{
    if (cmbCorsi->currentText().isEmpty()) {
        return;
    }
    m_ctx.IdOperazione = OperazioneMostrata();
    if (m_ctx.IdOperazione != 0) {
        m_ctx.ModalitaChiamata = QStringLiteral("Operazione");
    }
}

void CheckList::CmdEsci_Click()
{
    // QDialog answers the close event of a visible window with reject(), which ends the modal
    // exec().
    close();
}

void CheckList::cmdAiuto_Click()
{
    frame::MostraAiuto(m_ctx, ArgomentoAiuto);
}

} // namespace checklists
