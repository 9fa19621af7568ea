/*
 * Builds a modal dialog in which picking a project in the combo box decides which of three tabs is
 * open and what it loads. The constructor creates the widgets, then fills the combo and starts on
 * its blank entry; from there cmbCorsi_Click drives everything. It reads the action type and
 * dates, opens one tab, and loads either the list of people or a statistic picked by radio button.
 * The chosen activity id and query name are members that the loaders read, so they must be set
 * before a loader runs. Database reads go through free functions of finalreport wrapped in
 * MostraErrore, which shows a platform error and lets the dialog carry on.
 */
#include "finalreport/ui/AllAnagrafe.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "finalreport/AllegatiAnagrafe.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "frame/ui/LarghezzaIntestazione.h"
#include "home/ui/ElencoPartners.h"
#include "home/ui/ModelloRighe.h"
#include "platform/Errore.h"
#include "platform/Messaggi.h"

namespace finalreport {

namespace {

// Shown in both date labels while the blank entry is selected.
const QString DataVuota = QStringLiteral("__/__/____");
// Two separate help numbers: F1 anywhere in the window uses the first, the help button the second.
constexpr int AiutoFinestra = 30002;
constexpr int AiutoPulsante = 30000;

// Twips of the grid's column widths, 15 to a pixel.
constexpr int Pixel(int twip)
{
    // Integer division drops the remainder: 2000 gives 133 pixels, 3875 gives 258 and 1800 gives
    // 120.
    return twip / 15;
}

// Common setup of the three read-only grids. The model is attached here, so callers may address
// single columns as soon as this returns.
QTableView* Griglia(const QString& nome, home::ModelloRighe* modello)
{
    auto* griglia = frame::Controllo(new QTableView, nome);
    griglia->setModel(modello);
    griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    griglia->verticalHeader()->hide();
    griglia->horizontalHeader()->setStretchLastSection(true);
    griglia->setMinimumHeight(140);
    return griglia;
}

} // namespace

// Builds the widgets first and loads last, because cmbCorsi_Click touches the labels, the tabs and
// all three frames.
AllAnagrafe::AllAnagrafe(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("AllAnagrafe"));
    setWindowTitle(QStringLiteral(" Sez.5-A: Allegati (Dati Fisici)"));

    criteri = CriteriRendiconto::Crea({QStringLiteral("Label1"), QStringLiteral("Label9"), QStringLiteral("Label10"),
                                       QStringLiteral("Label11"), QStringLiteral("Label12"),
                                       QStringLiteral("Label13")});

    cmbCorsi = frame::Controllo(new QComboBox, QStringLiteral("cmbCorsi"));
    cmbCorsi->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbCorsi->setMinimumContentsLength(40);
    lblDataInizio = frame::EtichettaValore(QStringLiteral("lblDataInizio"));
    lblDataFine = frame::EtichettaValore(QStringLiteral("lblDataFine"));
    auto* Frame1 = frame::Controllo(new QGroupBox(QStringLiteral(" Progetto ")), QStringLiteral("Frame1"));
    auto* grigliaProgetto = new QGridLayout(Frame1);
    grigliaProgetto->addWidget(
        frame::Etichetta(QStringLiteral("Progr. Attività - Anno di inizio - Denominazione"), QStringLiteral("lblCombo")),
        0, 1, 1, 3);
    grigliaProgetto->addWidget(frame::Etichetta(QStringLiteral("Progetto"), QStringLiteral("Label4")), 1, 0);
    grigliaProgetto->addWidget(cmbCorsi, 1, 1, 1, 3);
    grigliaProgetto->addWidget(frame::Etichetta(QStringLiteral("Data Inizio"), QStringLiteral("Label3")), 2, 0);
    grigliaProgetto->addWidget(lblDataInizio, 2, 1);
    grigliaProgetto->addWidget(frame::Etichetta(QStringLiteral("Data Fine"), QStringLiteral("Label2")), 2, 2);
    grigliaProgetto->addWidget(lblDataFine, 2, 3);
    grigliaProgetto->setColumnStretch(1, 1);
    grigliaProgetto->setColumnStretch(3, 1);

    m_persone = new home::ModelloRighe({QString(), QStringLiteral("Codice Fiscale"), QStringLiteral("Cognome"),
                                        QStringLiteral("Nome"), QStringLiteral("Data di Nascita")},
                                       this);
    grdPersone = Griglia(QStringLiteral("grdPersone"), m_persone);
    Frame2 = frame::Controllo(new QGroupBox(QStringLiteral(" Elenco Persone ")), QStringLiteral("Frame2"));
    (new QVBoxLayout(Frame2))->addWidget(grdPersone);

    std::vector<QRadioButton*> opzioniA;
    std::vector<QRadioButton*> opzioniS;
    // Each call fills in a grid, its model and its radio buttons. The indexes below rely on the
    // buttons being appended in the order of QuerieSintesi(), so reordering that list would attach
    // the named members to other statistics.
    Frame3 = CreaFrameSintesi(QStringLiteral("Frame3"), QStringLiteral("A"), grdSintA, m_sintesiA, opzioniA);
    Frame4 = CreaFrameSintesi(QStringLiteral("Frame4"), QStringLiteral("S"), grdSintS, m_sintesiS, opzioniS);
    optMFA = opzioniA[0];
    optTitStudioA = opzioniA[1];
    optCittA = opzioniA[2];
    optEtaA = opzioniA[3];
    optCondA = opzioniA[4];
    optMFS = opzioniS[0];
    optTitStudioS = opzioniS[1];
    optCittS = opzioniS[2];
    optEtaS = opzioniS[3];
    optCondS = opzioniS[4];

    SSTab1 = frame::Controllo(new QTabWidget, QStringLiteral("SSTab1"));
    // Each group box sits inside a plain page, so cmbCorsi_Click can hide the box while the page
    // itself stays in the tab widget.
    const auto scheda = [](QGroupBox* cornice) {
        auto* pagina = new QWidget;
        (new QVBoxLayout(pagina))->addWidget(cornice);
        return pagina;
    };
    SSTab1->addTab(scheda(Frame2), QStringLiteral("Azioni a favore di persone"));
    SSTab1->addTab(scheda(Frame3), QStringLiteral("Azioni di accompagnamento"));
    SSTab1->addTab(scheda(Frame4), QStringLiteral("Azioni a favore di sistemi e/o strutture"));

    cmdPartners = frame::Controllo(new QPushButton(QStringLiteral("Partners")), QStringLiteral("cmdPartners"));
    CmdAnnul = frame::Controllo(new QPushButton(QStringLiteral("Esci")), QStringLiteral("CmdAnnul"));
    cmdAiuto = frame::Controllo(new QToolButton, QStringLiteral("cmdAiuto"));
    cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    cmdAiuto->setToolTip(QStringLiteral("Aiuto"));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdPartners);
    pulsanti->addStretch(1);
    pulsanti->addWidget(CmdAnnul);
    pulsanti->addWidget(cmdAiuto);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteri.Frame6);
    layout->addWidget(Frame1);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(pulsanti);
    resize(900, 620);

    // The activated signal comes only from a choice by the user, not from setCurrentIndex, which
    // is why the load below calls cmbCorsi_Click itself.
    connect(cmbCorsi, &QComboBox::activated, this, &AllAnagrafe::cmbCorsi_Click);
    connect(cmdPartners, &QPushButton::clicked, this, &AllAnagrafe::cmdPartners_Click);
    connect(CmdAnnul, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAiuto, &QToolButton::clicked, this, &AllAnagrafe::cmdAiuto_Click);
    // Default action of the Partners button, held in a public member so that it can be replaced.
    // The list is modal and is destroyed when it closes.
    apriPartners = [this] {
        home::frmElePartners finestra(m_ctx, this);
        finestra.exec();
    };

    // The load.
    criteri.Mostra(m_ctx);
    CaricaProgetti();
    if (cmbCorsi->count() > 0) {
        cmbCorsi->setCurrentIndex(0);
        cmbCorsi_Click(0);
    }
    // Column 0 has no heading and stays hidden; the visible columns start at 1, as does the width
    // loop in CaricaPersone.
    grdPersone->setColumnHidden(0, true);
    grdPersone->setColumnWidth(1, Pixel(2000));
    grdPersone->setColumnWidth(2, Pixel(3875));
    grdPersone->setColumnWidth(3, Pixel(3875));
    grdPersone->setColumnWidth(4, Pixel(1800));
    IntestaGrigliaPersone();
    frame::AllargaAlleIntestazioni(*grdPersone->horizontalHeader());
    for (int i = 0; i < SSTab1->count(); ++i) {
        SSTab1->setTabEnabled(i, false);
    }
}

// Builds one statistics frame. The grid and model are returned through the reference parameters
// and the radio buttons are appended to opzioni; the suffix keeps the object names of the two
// frames apart.
QGroupBox* AllAnagrafe::CreaFrameSintesi(const QString& nome, const QString& suffisso, QTableView*& griglia,
                                         home::ModelloRighe*& modello, std::vector<QRadioButton*>& opzioni)
{
    // Paired by index with QuerieSintesi(), so both lists must have the same length and order:
    // entry 0 with suffix "A" names the button optMFA.
    static const QStringList prefissi = {QStringLiteral("optMF"), QStringLiteral("optTitStudio"),
                                         QStringLiteral("optCitt"), QStringLiteral("optEta"),
                                         QStringLiteral("optCond")};
    auto* cornice = frame::Controllo(new QGroupBox, nome);
    modello = new home::ModelloRighe({QStringLiteral("IdAttivita"), QString(), QString(), QStringLiteral(" Valore")},
                                     this);
    modello->AllineaADestra(3);
    griglia = Griglia(QStringLiteral("grdSint") + suffisso, modello);
    // The description takes the room the id, the code and the quantity leave.
    griglia->horizontalHeader()->setStretchLastSection(false);
    // The call without a column sets every section, so it has to come before the one that makes
    // column 1 stretch, or it would undo it.
    griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    griglia->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto* scelte = new QVBoxLayout;
    for (int i = 0; i < static_cast<int>(QuerieSintesi().size()); ++i) {
        const QuerySintesi& sintesi = QuerieSintesi()[i];
        auto* opzione = frame::Controllo(new QRadioButton(QString::fromUtf8(sintesi.opzione)), prefissi[i] + suffisso);
        scelte->addWidget(opzione);
        opzioni.push_back(opzione);
        QTableView* vista = griglia;
        home::ModelloRighe* righe = modello;
        // toggled fires both for the button switched off and for the one switched on; only the
        // latter loads, so a change of option runs one query. The lambda keeps its own copies of
        // the grid and model pointers.
        connect(opzione, &QRadioButton::toggled, this, [this, vista, righe, i](bool scelta) {
            if (scelta) {
                m_querySintesi = QString::fromLatin1(QuerieSintesi()[i].nome);
                AggiornaSintesi(vista, righe);
            }
        });
    }
    scelte->addStretch(1);
    auto* layout = new QHBoxLayout(cornice);
    layout->addLayout(scelte);
    layout->addWidget(griglia, 1);
    return cornice;
}

// Runs one step and turns a platform::Errore into a message. The rest of the step is skipped, but
// the caller continues after the call; other exception types pass through.
void AllAnagrafe::MostraErrore(const std::function<void()>& passo)
{
    try {
        passo();
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::NumeroEDescrizione(errore));
    }
}

void AllAnagrafe::CaricaProgetti()
{
    cmbCorsi->clear();
    // Runs parallel to the combo entries: the 0 belongs to the blank entry, and each project adds
    // one item and one id together. Position 2 in the combo is therefore the id at index 2.
    m_idAttivitaProgetti = {0};
    cmbCorsi->addItem(QString());
    MostraErrore([this] {
        // The namespace is needed here, since the member of the same name would otherwise hide the
        // free function.
        for (const AttivitaAllegato& attivita : finalreport::CaricaProgetti(m_ctx)) {
            cmbCorsi->addItem(attivita.voce);
            m_idAttivitaProgetti.push_back(attivita.idAttivita);
        }
    });
}

// Empties the list of people; the headings were given to the model when it was created.
void AllAnagrafe::IntestaGrigliaPersone()
{
    m_persone->Imposta({});
}

void AllAnagrafe::CaricaPersone()
{
    // Emptied before the read, so a failed load leaves an empty grid and not the people of the
    // previous project.
    IntestaGrigliaPersone();
    MostraErrore([this] { m_persone->Imposta(finalreport::CaricaPersone(m_ctx, m_idAttivitaScelto)); });
    // The designed widths, widened where a value needs more (a larger font).
    for (int colonna = 1; colonna < m_persone->columnCount(); ++colonna) {
        // The current width is the lower limit, so columns only grow: at 133 pixels, content
        // needing 150 widens the column to 150, while content needing 90 leaves it at 133.
        const int progettata = grdPersone->columnWidth(colonna);
        grdPersone->resizeColumnToContents(colonna);
        grdPersone->setColumnWidth(colonna, std::max(progettata, grdPersone->columnWidth(colonna)));
    }
}

void AllAnagrafe::AggiornaSintesi(QTableView* griglia, home::ModelloRighe* modello)
{
    const QuerySintesi* sintesi = TrovaQuerySintesi(m_querySintesi);
    // An unknown query name leaves the headings as they are.
    if (sintesi) {
        modello->ImpostaIntestazione(1, QString::fromLatin1(sintesi->descrizione));
        modello->ImpostaIntestazione(2, QString::fromLatin1(sintesi->codice));
    }
    MostraErrore([&] {
        const RigheGriglia righe = finalreport::AggiornaSintesi(m_ctx, m_querySintesi, m_idAttivitaScelto);
        modello->Imposta(righe);
    });
    griglia->viewport()->update();
}

void AllAnagrafe::cmbCorsi_Click(int posizione)
{
    // Accepts only positions that have a project behind them. With three projects the id list
    // holds four entries, so 1 to 3 pass, while -1, 0 and 4 clear the dates and the people and
    // close every tab.
    if (posizione <= 0 || posizione >= static_cast<int>(m_idAttivitaProgetti.size())) {
        lblDataInizio->setText(DataVuota);
        lblDataFine->setText(DataVuota);
        IntestaGrigliaPersone();
        for (int i = 0; i < SSTab1->count(); ++i) {
            SSTab1->setTabEnabled(i, false);
        }
        Frame2->hide();
        Frame3->hide();
        Frame4->hide();
        return;
    }
    m_idAttivitaScelto = m_idAttivitaProgetti[static_cast<std::size_t>(posizione)];
    // The type is stored before the dates are read, so a failure in the dates still lets the tab
    // follow the new type.
    MostraErrore([this] {
        m_tipoAzione = LeggiTipoAzione(m_ctx, m_idAttivitaScelto);
        const DateAttivita date = MostraDateProgetto(m_ctx, m_idAttivitaScelto);
        lblDataInizio->setText(date.inizio);
        lblDataFine->setText(date.fine);
    });
    // Type and tab numbers do not run in step: "1" opens tab 0, "3" opens tab 1 and "2" opens tab
    // 2. Any other value gives -1, which disables all tabs and hides all frames.
    const int scheda = m_tipoAzione == QLatin1String("1")   ? 0
                       : m_tipoAzione == QLatin1String("3") ? 1
                       : m_tipoAzione == QLatin1String("2") ? 2
                                                            : -1;
    for (int i = 0; i < SSTab1->count(); ++i) {
        SSTab1->setTabEnabled(i, i == scheda);
    }
    Frame2->setVisible(scheda == 0);
    Frame3->setVisible(scheda == 1);
    Frame4->setVisible(scheda == 2);
    if (scheda < 0) {
        return;
    }
    SSTab1->setCurrentIndex(scheda);
    if (scheda == 0) {
        CaricaPersone();
        return;
    }
    QRadioButton* prima = scheda == 1 ? optMFA : optMFS;
    // Each newly chosen project starts on the first statistic. If its button is already checked,
    // setChecked would emit no toggled signal and the grid would keep the previous project's rows,
    // so the query is run directly; otherwise checking the button triggers the load.
    if (prima->isChecked()) {
        m_querySintesi = QString::fromLatin1(QuerieSintesi()[0].nome);
        AggiornaSintesi(scheda == 1 ? grdSintA : grdSintS, scheda == 1 ? m_sintesiA : m_sintesiS);
    } else {
        prima->setChecked(true);
    }
}

void AllAnagrafe::cmdPartners_Click()
{
    // The project's text and id travel through the shared context, because apriPartners takes no
    // arguments; both are written before it is called.
    m_ctx.DescrizioneProgettoPartner = cmbCorsi->currentText();
    m_ctx.IdAttivitaPartner = QString::number(m_idAttivitaScelto);
    apriPartners();
}

void AllAnagrafe::cmdAiuto_Click()
{
    frame::MostraAiuto(m_ctx, AiutoPulsante);
}

// F1 is handled here and goes no further; all other keys go to QDialog, which keeps Escape closing
// the window.
void AllAnagrafe::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        frame::MostraAiuto(m_ctx, AiutoFinestra);
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Blocks until the dialog is closed; the exec result is not used, as the window only displays
// data.
void ApriAllAnagrafe(platform::Contesto& ctx, QWidget* parent)
{
    AllAnagrafe finestra(ctx, parent);
    finestra.exec();
}

} // namespace finalreport
