/*
 * Shows the project's quota rows in two tables side by side and lets the auditor enter, for each
 * row, the recognised amount and the number of stamped documents. Both tables share one model and
 * one selection model, so they act as a single grid. Rows are read with the current sort clause
 * into the model; an edit copies the current row into m_modifica, is checked and written on
 * confirmation, and the grid is then read again. Commands that touch the data run through Esegui,
 * which shows ordinary errors and, for a FineProgramma, stores it and closes the window.
 * ApriRiconosciutoQQPP throws it again once the window is gone.
 */
#include "auditor/ui/RiconosciutoQQPP.h"

#include <algorithm>

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "auditor/Cofinanziamento.h"
#include "auditor/ImportazioneRiconosciuto.h"
#include "auditor/QuoteRiconosciute.h"
#include "auditor/ui/ElencoRigheEscluse.h"
#include "auditor/ui/ModelloQuoteRiconosciute.h"
#include "frame/Formattazione.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/Immagini.h"
#include "frame/ui/LarghezzaIntestazione.h"
#include "frame/ui/ModificheDigitate.h"
#include "platform/Errore.h"
#include "rules/StatoRendiconto.h"
#include "section1/RegoleConsuntivo.h"

namespace auditor {

using frame::Controllo;
using frame::TraSpazi;

namespace {

QLabel* Didascalia(const char* testo, QWidget* genitore)
{
    return new QLabel(QString::fromUtf8(testo), genitore);
}

// The text is decoded as UTF-8 and may hold accented letters; the object name is decoded as
// Latin-1 and should stay plain ASCII.
QPushButton* Pulsante(const char* testo, const char* nome, QWidget* genitore)
{
    return Controllo(new QPushButton(QString::fromUtf8(testo), genitore), QString::fromLatin1(nome));
}

// Formats any field value with the "str" format; CaricaDatiAttivita uses it for the two dates and
// for the progress state as well.
QString Data(const QVariant& valore)
{
    return frame::FormattaCampo(valore, QStringLiteral("str"));
}

} // namespace

// Builds and wires the widgets, then loads the data through Esegui. A failed load therefore does
// not throw out of the constructor: it leaves either a shown message or a stored FineProgramma,
// and whoever creates the window must look at Fine() before running it.
RiconosciutoQQPP::RiconosciutoQQPP(platform::Contesto& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_digitate(new frame::ModificheDigitate(*this))
{
    setObjectName(QStringLiteral("RiconosciutoQQPP"));
    setWindowTitle(QStringLiteral("Sez. 1 - Dati Riconosciuto Certificato"));
    // Cancelling gives nullopt, while OK on an empty box gives an empty string, so the receiver
    // can tell the two apart. Command1_Click hands this function to CreaQuotaCofinanziamento.
    ChiediImporto = [this]() -> std::optional<QString> {
        bool ok = false;
        const QString testo = QInputDialog::getText(this, QStringLiteral("Creazione  Quota Parte spesa privata"),
                                                    QStringLiteral("Indicare l'importo della quota parte"),
                                                    QLineEdit::Normal, QString(), &ok);
        return ok ? std::optional<QString>(testo) : std::nullopt;
    };

    // The selection and the project.
    auto* criteri = Controllo(new QFrame(this), QStringLiteral("FrameCriteri"));
    criteri->setFrameShape(QFrame::StyledPanel);
    // These labels are made without a parent; adding them to the layouts of the two frames below
    // gives them one, and with it their owner.
    lblNumPratica = frame::EtichettaValore(QStringLiteral("lblNumPratica"));
    lblAnnGest = frame::EtichettaValore(QStringLiteral("lblAnnGest"));
    lblCodDiret = frame::EtichettaValore(QStringLiteral("lblCodDiret"));
    lblNumDetermina = frame::EtichettaValore(QStringLiteral("lblNumDetermina"));
    lblDataDetermina = frame::EtichettaValore(QStringLiteral("lblDataDetermina"));
    lblProgetto = frame::EtichettaValore(QStringLiteral("lblProgetto"));
    lblDataInizio = frame::EtichettaValore(QStringLiteral("lblDataInizio"));
    lblDataFine = frame::EtichettaValore(QStringLiteral("lblDataFine"));
    lblStato = frame::EtichettaValore(QStringLiteral("lblStato"));
    lblDescStato = frame::EtichettaValore(QStringLiteral("lblDescStato"));
    auto* griglia = new QGridLayout(criteri);
    griglia->addWidget(new QLabel(QStringLiteral("Criteri Selezionati"), criteri), 0, 0, 1, 6);
    griglia->addWidget(Didascalia("N. pratica", criteri), 1, 0);
    griglia->addWidget(lblNumPratica, 1, 1);
    griglia->addWidget(Didascalia("Anno Gestione", criteri), 1, 2);
    griglia->addWidget(lblAnnGest, 1, 3);
    griglia->addWidget(Didascalia("Direttiva / Bando", criteri), 1, 4);
    griglia->addWidget(lblCodDiret, 1, 5);
    griglia->addWidget(Didascalia("N. determina", criteri), 2, 0);
    griglia->addWidget(lblNumDetermina, 2, 1);
    griglia->addWidget(Didascalia("del", criteri), 2, 2);
    griglia->addWidget(lblDataDetermina, 2, 3);
    griglia->addWidget(Didascalia("Progetto", criteri), 3, 0);
    griglia->addWidget(lblProgetto, 3, 1, 1, 5);
    // Captions stand in columns 0, 2 and 4 and values in 1, 3 and 5; only the values take up the
    // spare width.
    for (int colonna : {1, 3, 5}) {
        griglia->setColumnStretch(colonna, 1);
    }
    auto* attivita = Controllo(new QFrame(this), QStringLiteral("FrameAttivita"));
    attivita->setFrameShape(QFrame::StyledPanel);
    auto* righeAttivita = new QGridLayout(attivita);
    righeAttivita->addWidget(Didascalia("Data Inizio", attivita), 0, 0);
    righeAttivita->addWidget(lblDataInizio, 0, 1);
    righeAttivita->addWidget(Didascalia("Data Fine", attivita), 1, 0);
    righeAttivita->addWidget(lblDataFine, 1, 1);
    righeAttivita->addWidget(Didascalia("Stato Avanzamento", attivita), 2, 0);
    righeAttivita->addWidget(lblStato, 2, 1);
    righeAttivita->addWidget(lblDescStato, 3, 0, 1, 2);
    righeAttivita->setColumnStretch(1, 1);
    auto* testata = new QHBoxLayout;
    testata->addWidget(criteri, 3);
    testata->addWidget(attivita, 1);

    // The sort bar.
    cmbCriterio1 = Controllo(new QComboBox(this), QStringLiteral("cmbCriterio1"));
    cmbCriterio2 = Controllo(new QComboBox(this), QStringLiteral("cmbCriterio2"));
    cmbCriterio3 = Controllo(new QComboBox(this), QStringLiteral("cmbCriterio3"));
    cmdOrdina = Controllo(new QToolButton(this), QStringLiteral("cmdOrdina"));
    cmdOrdina->setText(QStringLiteral("Ordina per"));
    auto* ordina = new QHBoxLayout;
    ordina->addWidget(Didascalia("Ordina per:", this));
    ordina->addWidget(cmbCriterio1, 1);
    ordina->addWidget(cmbCriterio2, 1);
    ordina->addWidget(cmbCriterio3, 1);
    ordina->addWidget(cmdOrdina);

    m_modello = new ModelloQuoteRiconosciute(this);
    FlexGrQQPP = Controllo(new QTableView(this), QStringLiteral("FlexGrQQPP"));
    // setModel gives the view a new selection model, so both the connection to currentChanged and
    // the sharing with the second table have to come after it.
    FlexGrQQPP->setModel(m_modello);
    FlexGrQQPP->setSelectionMode(QAbstractItemView::NoSelection);
    FlexGrQQPP->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlexGrQQPP->verticalHeader()->hide();
    FlexGrQQPP->horizontalHeader()->setStretchLastSection(true);
    FlexGrQQPP->setMinimumHeight(180);
    // NoSelection still lets the current cell move, and the current cell is what this window works
    // on.
    connect(FlexGrQQPP->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { EvidenziaRiga(); });
    // A click on the cell that is already current emits no currentChanged; this connection covers
    // that case.
    connect(FlexGrQQPP, &QTableView::clicked, this, [this] { EvidenziaRiga(); });
    // The auditor's columns: the same rows, the same current cell, scrolled up and down together.
    FlexGrQQPPRiconosciuto = Controllo(new QTableView(this), QStringLiteral("FlexGrQQPPRiconosciuto"));
    FlexGrQQPPRiconosciuto->setModel(m_modello);
    // Qt accepts a shared selection model only when both views show the same model, so this line
    // must follow the setModel above it.
    FlexGrQQPPRiconosciuto->setSelectionModel(FlexGrQQPP->selectionModel());
    FlexGrQQPPRiconosciuto->setSelectionMode(QAbstractItemView::NoSelection);
    FlexGrQQPPRiconosciuto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlexGrQQPPRiconosciuto->verticalHeader()->hide();
    FlexGrQQPPRiconosciuto->horizontalHeader()->setStretchLastSection(true);
    FlexGrQQPPRiconosciuto->setMinimumHeight(180);
    FlexGrQQPPRiconosciuto->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Both show a sideways bar (the right one empty), so that their rows stand at the same height.
    FlexGrQQPP->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FlexGrQQPPRiconosciuto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FlexGrQQPP->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FlexGrQQPPRiconosciuto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The two connections do not chase each other: setValue with the value a bar already has emits
    // no valueChanged, so one scroll stops after reaching the other table. The left bar is hidden
    // but still holds the position.
    connect(FlexGrQQPP->verticalScrollBar(), &QScrollBar::valueChanged,
            FlexGrQQPPRiconosciuto->verticalScrollBar(), &QScrollBar::setValue);
    connect(FlexGrQQPPRiconosciuto->verticalScrollBar(), &QScrollBar::valueChanged,
            FlexGrQQPP->verticalScrollBar(), &QScrollBar::setValue);
    connect(FlexGrQQPPRiconosciuto, &QTableView::clicked, this, [this] { EvidenziaRiga(); });

    // The edit frame.
    FrameCompila = Controllo(new QFrame(this), QStringLiteral("FrameCompila"));
    FrameCompila->setFrameShape(QFrame::StyledPanel);
    txtImportoQP = Controllo(new QLineEdit(FrameCompila), QStringLiteral("txtImportoQP"));
    // Read-only, because the share's own amount is only a reference here; cmdModifica_Click fills
    // it from the grid.
    txtImportoQP->setReadOnly(true);
    txtImportoQP->setMaxLength(15);
    cmdCopia = Controllo(new QToolButton(FrameCompila), QStringLiteral("cmdCopia"));
    cmdCopia->setIcon(frame::Immagini::Icona(QStringLiteral("imgAvanti")));
    cmdCopia->setToolTip(QStringLiteral("Copia l'importo della quota parte"));
    txtImportoRicon = Controllo(new QLineEdit(FrameCompila), QStringLiteral("txtImportoRicon"));
    txtImportoRicon->setMaxLength(15);
    frame::InstallaFiltroTasti(txtImportoRicon, m_ctx.messaggi, frame::TipoFiltro::Importo);
    txtVidimati = Controllo(new QLineEdit(FrameCompila), QStringLiteral("txtVidimati"));
    // Five characters keep the count at 99999 or less, well inside the range of an int when
    // cmdConferma_Click converts it.
    txtVidimati->setMaxLength(5);
    frame::InstallaFiltroTasti(txtVidimati, m_ctx.messaggi, frame::TipoFiltro::Intero);
    cmdConferma = Pulsante("Conferma", "cmdConferma", FrameCompila);
    cmdAnnulla = Pulsante("Annulla", "cmdAnnulla", FrameCompila);
    auto* compila = new QHBoxLayout(FrameCompila);
    compila->addWidget(Didascalia("Importo quota parte ", FrameCompila));
    compila->addWidget(txtImportoQP);
    compila->addWidget(cmdCopia);
    compila->addWidget(Didascalia("Importo riconosciuto", FrameCompila));
    compila->addWidget(txtImportoRicon);
    compila->addWidget(Didascalia("Numero documenti vidimati", FrameCompila));
    compila->addWidget(txtVidimati);
    compila->addStretch();
    compila->addWidget(cmdConferma);
    compila->addWidget(cmdAnnulla);
    // The frame is shown by cmdModifica_Click and hidden again by ChiudiModifica; while it is open
    // the grid is disabled.
    FrameCompila->hide();

    cmdModifica = Pulsante("Modifica Importo Ammissibile", "cmdModifica", this);
    cmdVerifica = Pulsante("Verifica Compilazione delle Quote Parte", "cmdVerifica", this);
    CmdVidimaTutti = Pulsante("Vidima tutti i giustificativi", "CmdVidimaTutti", this);
    Command1 = Pulsante("Crea Quota Cofinanziamento Diretto", "Command1", this);
    CmdImportaRiconosciutoExcel = Controllo(new QToolButton(this), QStringLiteral("CmdImportaRiconosciutoExcel"));
    CmdImportaRiconosciutoExcel->setIcon(frame::Immagini::Icona(QStringLiteral("imgImporta")));
    CmdImportaRiconosciutoExcel->setIconSize(QSize(32, 32));
    SSCommandHelp = Controllo(new QToolButton(this), QStringLiteral("SSCommandHelp"));
    // Sets the help button's picture through its pointer, so it cannot be called before
    // SSCommandHelp is created.
    ImpostaImmaginiPulsanti();
    SSCommandHelp->setIconSize(QSize(32, 32));
    SSCommandEsci = Pulsante("Esci", "SSCommandEsci", this);
    auto* pulsanti = new QHBoxLayout;
    for (QWidget* pulsante : std::initializer_list<QWidget*>{cmdModifica, cmdVerifica, CmdVidimaTutti, Command1}) {
        pulsanti->addWidget(pulsante);
    }
    pulsanti->addStretch();
    pulsanti->addWidget(CmdImportaRiconosciutoExcel);
    pulsanti->addWidget(Controllo(new QLabel(QStringLiteral("Importa quota Riconosciuta"), this),
                                  QStringLiteral("lblImporta")));
    pulsanti->addSpacing(12);
    pulsanti->addWidget(SSCommandHelp);
    pulsanti->addWidget(SSCommandEsci);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(testata);
    layout->addLayout(ordina);
    auto* griglie = new QHBoxLayout;
    griglie->setSpacing(0);
    griglie->addWidget(FlexGrQQPP, 1);
    griglie->addWidget(FlexGrQQPPRiconosciuto);
    layout->addLayout(griglie, 1);
    layout->addWidget(FrameCompila);
    layout->addLayout(pulsanti);

    connect(cmdModifica, &QPushButton::clicked, this, &RiconosciutoQQPP::cmdModifica_Click);
    connect(cmdConferma, &QPushButton::clicked, this, &RiconosciutoQQPP::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &RiconosciutoQQPP::cmdAnnulla_Click);
    connect(cmdCopia, &QToolButton::clicked, this, &RiconosciutoQQPP::cmdCopia_Click);
    connect(cmdOrdina, &QToolButton::clicked, this, &RiconosciutoQQPP::cmdOrdina_Click);
    connect(cmdVerifica, &QPushButton::clicked, this, &RiconosciutoQQPP::cmdVerifica_Click);
    connect(CmdVidimaTutti, &QPushButton::clicked, this, &RiconosciutoQQPP::CmdVidimaTutti_Click);
    connect(Command1, &QPushButton::clicked, this, &RiconosciutoQQPP::Command1_Click);
    connect(CmdImportaRiconosciutoExcel, &QToolButton::clicked, this,
            &RiconosciutoQQPP::CmdImportaRiconosciutoExcel_Click);
    connect(SSCommandHelp, &QToolButton::clicked, this, &RiconosciutoQQPP::SSCommandHelp_Click);
    connect(SSCommandEsci, &QPushButton::clicked, this, &QDialog::reject);

    // Opening: the activity, the sort lists, the grid, then the commands the lock allows.
    Esegui([this] {
        CaricaDatiAttivita();
        CaricaComboCriteri();
        // If this throws FineProgramma, the button settings below are skipped and Esegui records
        // the end of the program.
        PopolaGrigliaQQPP();
        // With the statement already transmitted, editing, checking and stamping everything are
        // switched off. Otherwise stamping everything is offered only while no recognised amount
        // exists yet, because it would set the amounts of the whole project at once.
        if (m_ctx.RendicontoTrasmesso) {
            cmdModifica->setEnabled(false);
            cmdVerifica->setEnabled(false);
            CmdVidimaTutti->setEnabled(false);
        } else {
            CmdVidimaTutti->setEnabled(!EsisteImportoRiconosciuto(m_ctx));
        }
    });
    resize(1100, 620);
}

// Runs a command so that these two exceptions do not cross Qt's event loop. A FineProgramma is
// kept in m_fine and the window is rejected, which ends exec; a platform::Errore is shown and the
// window stays open. Steps of the command after the failing call are not run, and steps already
// done are not undone here.
void RiconosciutoQQPP::Esegui(const std::function<void()>& comando)
{
    try {
        comando();
    } catch (const platform::FineProgramma& fine) {
        m_fine = fine;
        reject();
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
    }
}

// The upper labels come from the context, so they are filled even when the activity has no record;
// in that case the five labels that depend on the record are cleared.
void RiconosciutoQQPP::CaricaDatiAttivita()
{
    lblNumPratica->setText(TraSpazi(m_ctx.NumPratica));
    lblDataDetermina->setText(TraSpazi(m_ctx.DataDetermina));
    lblAnnGest->setText(TraSpazi(m_ctx.AnnGest));
    lblCodDiret->setText(TraSpazi(m_ctx.CodDiret));
    lblNumDetermina->setText(TraSpazi(m_ctx.NumDetermina));
    const std::optional<DatiAttivitaRiconosciuto> dati = LeggiDatiAttivita(m_ctx);
    if (!dati) {
        for (QLabel* etichetta : {lblProgetto, lblDataInizio, lblDataFine, lblStato, lblDescStato}) {
            etichetta->clear();
        }
        return;
    }
    lblProgetto->setText(QLatin1Char(' ') + dati->denCorso);
    lblDataInizio->setText(QLatin1Char(' ') + Data(dati->dataInizio));
    lblDataFine->setText(QLatin1Char(' ') + Data(dati->dataFine));
    lblStato->setText(QLatin1Char(' ') + Data(dati->statoAvanzamento));
    // toInt gives 0 for a null or non-numeric state, and the description is then the one for 0.
    lblDescStato->setText(section1::DescrizioneStatoAvanzamento(dati->statoAvanzamento.toInt()));
}

// The position of an entry in a list is what cmdOrdina_Click passes to ClausolaOrdinamento, so the
// lists must keep the order of CriteriOrdinamento, which needs at least CriteriOfferti elements.
// Clearing first avoids duplicates if this runs again. The lists start on their second, third and
// fourth entries.
void RiconosciutoQQPP::CaricaComboCriteri()
{
    const auto& criteri = CriteriOrdinamento();
    for (QComboBox* lista : {cmbCriterio1, cmbCriterio2, cmbCriterio3}) {
        lista->clear();
        for (int i = 0; i < CriteriOfferti; ++i) {
            lista->addItem(criteri.at(i).etichetta);
        }
    }
    cmbCriterio1->setCurrentIndex(1);
    cmbCriterio2->setCurrentIndex(2);
    cmbCriterio3->setCurrentIndex(3);
}

// Reads the rows and tries a second time only in debug mode. Outside it, the first failure shows
// the error, then the restart notice, and throws. In debug mode attempt 0 shows the error and
// loops, and a failure of attempt 1 throws. Callers can rely on a normal return meaning that the
// grid was loaded.
void RiconosciutoQQPP::PopolaGrigliaQQPP()
{
    for (int tentativo = 0;; ++tentativo) {
        try {
            // The rows are read before Imposta is called, so a failed read leaves the previous
            // rows in the model.
            m_modello->Imposta(LeggiQuoteRiconosciute(m_ctx, m_clausola));
            ImpostaLarghezzaColonne();
            return;
        } catch (const platform::Errore& errore) {
            m_ctx.messaggi.Mostra(platform::NumeroEDescrizione(errore));
            if (!m_ctx.ModalitaDebug() || tentativo > 0) {
                m_ctx.messaggi.Mostra(QStringLiteral("E' necessario riavviare l'applicativo"));
                throw platform::FineProgramma{1, QStringLiteral("caricamento delle quote parte non riuscito")};
            }
        }
    }
}

// Shares the columns between the two views and sizes them. The left view hides the auditor's two
// columns and those with a fraction of 0; the right one shows only the auditor's two. It runs
// after each load and each resize, since the widths depend on the viewports.
void RiconosciutoQQPP::ImpostaLarghezzaColonne()
{
    const auto delRevisore = [](int colonna) {
        return colonna == ModelloQuoteRiconosciute::ImportoAmmissibile ||
               colonna == ModelloQuoteRiconosciute::DocumentiVidimati;
    };
    // The fractions are of the whole grid, both views together.
    const int larghezza = FlexGrQQPP->viewport()->width() + FlexGrQQPPRiconosciuto->viewport()->width();
    for (int colonna = 0; colonna < ModelloQuoteRiconosciute::NumeroColonne; ++colonna) {
        const double frazione = ModelloQuoteRiconosciute::Larghezza(colonna);
        FlexGrQQPP->setColumnHidden(colonna, frazione == 0 || delRevisore(colonna));
        FlexGrQQPPRiconosciuto->setColumnHidden(colonna, !delRevisore(colonna));
        if (frazione > 0) {
            QTableView* griglia = delRevisore(colonna) ? FlexGrQQPPRiconosciuto : FlexGrQQPP;
            // With a total width of 1000, a fraction of 0.15 gives 150 pixels, while 0.005 gives 5
            // and is raised to 8.
            griglia->setColumnWidth(colonna, std::max(8, static_cast<int>(larghezza * frazione)));
        }
    }
    // A column never narrower than its heading; the grid scrolls sideways instead.
    frame::AllargaAlleIntestazioni(*FlexGrQQPP->horizontalHeader());
    // The auditor's columns take the width of their bold headings and a little room beside them (the
    // last one its default width, at least), whatever the window's width, so that no heading ends on
    // the column's edge.
    QHeaderView& intestazioni = *FlexGrQQPPRiconosciuto->horizontalHeader();
    const int importo = ModelloQuoteRiconosciute::ImportoAmmissibile;
    const int vidimati = ModelloQuoteRiconosciute::DocumentiVidimati;
    // Replaces the width the loop gave this column.
    intestazioni.resizeSection(importo, frame::LarghezzaIntestazione(intestazioni, importo) + 8);
    // The last column stretches, so its share is computed rather than set. With a default of 100,
    // a heading of 60 gives max(100, 68) = 100 and a heading of 120 gives max(100, 128) = 128.
    const int ultima =
        std::max(intestazioni.defaultSectionSize(), frame::LarghezzaIntestazione(intestazioni, vidimati) + 8);
    // Adds the scroll bar and both frame edges to the two columns, so that the stretched last
    // column ends up with at least the width worked out above.
    FlexGrQQPPRiconosciuto->setFixedWidth(intestazioni.sectionSize(importo) + ultima +
                                          FlexGrQQPPRiconosciuto->verticalScrollBar()->sizeHint().width() +
                                          2 * FlexGrQQPPRiconosciuto->frameWidth());
}

// Both tables must change together: they share the current cell, so one left enabled would let the
// row move during an edit.
void RiconosciutoQQPP::AbilitaGriglia(bool abilitata)
{
    FlexGrQQPP->setEnabled(abilitata);
    FlexGrQQPPRiconosciuto->setEnabled(abilitata);
}

// The constructor's load measures viewports that have not been laid out yet; this call sizes the
// columns again once the window has its real dimensions.
void RiconosciutoQQPP::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    ImpostaLarghezzaColonne();
}

// The left table's current index serves for both, as the selection model is shared. With no
// current cell, -1 and -1 are passed to the model.
void RiconosciutoQQPP::EvidenziaRiga()
{
    const QModelIndex corrente = FlexGrQQPP->currentIndex();
    m_modello->ImpostaCellaCorrente(corrente.isValid() ? corrente.row() : -1,
                                    corrente.isValid() ? corrente.column() : -1);
}

// Opens the edit frame on the current row. Two conditions stop it first: a report number already
// downloaded, and no current cell.
void RiconosciutoQQPP::cmdModifica_Click()
{
    Esegui([this] {
        if (rules::EsisteNumVerbale(m_ctx)) {
            m_ctx.messaggi.Mostra(QStringLiteral("E' già stato scaricato il Numero di verbale da parte del revisore "
                                                 "contabile. Nessuna modifica ai dati puo' essere apportata"));
            return;
        }
        const QModelIndex corrente = FlexGrQQPP->currentIndex();
        if (!corrente.isValid()) {
            m_ctx.messaggi.Mostra(QStringLiteral("Selezionare la riga desiderata."), QStringLiteral("TORVEXIN"),
                                  platform::Icona::Informazione);
            return;
        }
        const int riga = corrente.row();
        const QuotaRiconosciuta& quota = m_modello->Quota(riga);
        m_modifica = Modifica{riga,
                              corrente.column(),
                              quota.codGiustificativo,
                              quota.quotaParte.toDouble(),
                              quota.importoRiconosciuto.toDouble(),
                              quota.codMacroVoce.toInt()};
        // The grid stays disabled until ChiudiModifica, so the current row cannot drift away from
        // the one held in m_modifica.
        AbilitaGriglia(false);
        txtImportoQP->setText(m_modello->Testo(riga, ModelloQuoteRiconosciute::QuotaParte));
        txtImportoRicon->setText(m_modello->Testo(riga, ModelloQuoteRiconosciute::ImportoAmmissibile));
        txtVidimati->setText(m_modello->Testo(riga, ModelloQuoteRiconosciute::DocumentiVidimati));
        FrameCompila->show();
        // Computed again here because earlier commands may have written recognised amounts since
        // the window opened.
        CmdVidimaTutti->setEnabled(!m_ctx.RendicontoTrasmesso && !EsisteImportoRiconosciuto(m_ctx));
        txtImportoRicon->setFocus();
    });
}

// Validates both boxes, checks the amount against the rules, writes, and reloads. Any refusal
// returns before the write with the frame still open, so the operator can correct what was typed.
// It relies on m_modifica, which cmdModifica_Click fills.
void RiconosciutoQQPP::cmdConferma_Click()
{
    Esegui([this] {
        // An empty box is not zero: blank text leaves nuovo without a value, while "0" gives it
        // the value 0. Both are accepted and passed on as they are; the count of documents below
        // follows the same rule.
        std::optional<double> nuovo;
        if (!txtImportoRicon->text().trimmed().isEmpty()) {
            bool ok = false;
            const double importo = frame::LeggiNumeroDigitato(txtImportoRicon->text(), &ok);
            if (!ok || importo < 0) {
                m_ctx.messaggi.Mostra(QStringLiteral("L'importo riconosciuto indicato non è un importo valido."),
                                      QStringLiteral("TORVEXIN"), platform::Icona::Critico);
                txtImportoRicon->setFocus();
                return;
            }
            nuovo = importo;
        }
        std::optional<int> vidimati;
        if (!txtVidimati->text().trimmed().isEmpty()) {
            bool ok = false;
            // A failed conversion still stores 0 in the optional, so ok has to be tested before
            // the value is used.
            vidimati = txtVidimati->text().trimmed().toInt(&ok);
            if (!ok || *vidimati < 0) {
                m_ctx.messaggi.Mostra(QStringLiteral("Il numero di documenti vidimati indicato non è valido."),
                                      QStringLiteral("TORVEXIN"), platform::Icona::Critico);
                txtVidimati->setFocus();
                return;
            }
        }
        ControlloRiconosciuto controllo;
        controllo.quotaParte = m_modifica.quotaParte;
        controllo.primaDellaModifica = m_modifica.prima;
        controllo.nuovo = nuovo;
        controllo.codMacroVoce = m_modifica.codMacroVoce;
        // The totals of the cost category are read now, not when the edit began, so amounts
        // written in the meantime are counted. The quota's earlier amount and the new one travel
        // with them in controllo.
        controllo.sommaMacroVoce = SommaRiconosciutoQuoteMacroVoce(m_ctx, m_modifica.codMacroVoce);
        controllo.riconosciutoMacroVoce = LeggiRiconosciutoMacroVoce(m_ctx, m_modifica.codMacroVoce);
        if (const auto rifiuto = ControllaImportoRiconosciutoQP(controllo)) {
            rifiuto->Mostra(m_ctx.messaggi);
            return;
        }
        // The write comes first, then the reload that shows it, and only then is the frame closed.
        // If the reload throws, the amount has been written but the frame is not closed by this
        // path.
        AggiornaQuotaParteRiconosciuto(m_ctx, m_modifica.codGiustificativo, nuovo, vidimati);
        PopolaGrigliaQQPP();
        ChiudiModifica();
        // The cell is restored by its position, not by the quota's code, and the reloaded list may
        // be shorter. With 10 rows left, row 9 is restored and row 10 is not.
        if (m_modifica.riga < m_modello->rowCount()) {
            FlexGrQQPP->setCurrentIndex(m_modello->index(m_modifica.riga, m_modifica.colonna));
        }
        // Called directly because setCurrentIndex emits no signal when the current cell does not
        // change, and the reloaded model still needs to be told which one it is.
        EvidenziaRiga();
    });
}

// The common end of confirming and cancelling, and the reverse of what cmdModifica_Click did to
// the frame and the grid. Without the call to Salvate, keyPressEvent could still find changes
// pending on the next Escape.
void RiconosciutoQQPP::ChiudiModifica()
{
    // The amounts typed were written, or given up.
    m_digitate->Salvate({FrameCompila});
    FrameCompila->hide();
    AbilitaGriglia(true);
}

// Nothing was written during the edit, so closing the frame is enough. m_modifica keeps its old
// values until the next edit replaces them.
void RiconosciutoQQPP::cmdAnnulla_Click()
{
    ChiudiModifica();
}

// Copies the text just as the grid shows it; it is parsed and checked only on confirmation, like
// an amount typed by hand.
void RiconosciutoQQPP::cmdCopia_Click()
{
    txtImportoRicon->setText(txtImportoQP->text());
}

// The rows are read again only when the clause changes. It is stored in m_clausola before the
// reload, so the reloads after later edits keep the chosen order.
void RiconosciutoQQPP::cmdOrdina_Click()
{
    Esegui([this] {
        const QString clausola = ClausolaOrdinamento(cmbCriterio1->currentIndex(), cmbCriterio2->currentIndex(),
                                                     cmbCriterio3->currentIndex());
        if (clausola != m_clausola) {
            m_clausola = clausola;
            PopolaGrigliaQQPP();
        }
    });
}

// The two counts are taken through the context, not from the grid, and only turned into a message;
// no row is changed here.
void RiconosciutoQQPP::cmdVerifica_Click()
{
    Esegui([this] {
        MessaggioCompilazione(ContaNonCompilatiImporto(m_ctx), ContaNonCompilatiVidimati(m_ctx)).Mostra(m_ctx.messaggi);
    });
}

// Anything but an explicit yes leaves the data untouched, closing the question included. The
// operation works through the context on the stored quotas, so the grid has to be read again to
// show the result.
void RiconosciutoQQPP::CmdVidimaTutti_Click()
{
    Esegui([this] {
        if (m_ctx.messaggi.Mostra(QStringLiteral("Confermando l'operazione verra' vidimato l'importo complessivo di "
                                                 "tutte le quote parte presenti nella griglia (il numero di documenti "
                                                 "vidimati verrà posto a 1)."),
                                  QStringLiteral("Vidimazione"), platform::Icona::Nessuna,
                                  platform::Pulsanti::SiNo) != platform::Risposta::Si) {
            return;
        }
        VidimaTutteLeQuoteParte(m_ctx);
        PopolaGrigliaQQPP();
    });
}

// The grid is read again only when the function reports that it created a quota. The amount is
// asked through ChiediImporto, where nullopt stands for a cancelled question.
void RiconosciutoQQPP::Command1_Click()
{
    Esegui([this] {
        if (CreaQuotaCofinanziamento(m_ctx, ChiediImporto)) {
            PopolaGrigliaQQPP();
        }
    });
}

// The namespace in front of the call is required: inside this method the bare name would find the
// method itself, which takes no argument. No value and an empty list mean different things: the
// first skips the reload, the second reloads with no excluded rows to show.
void RiconosciutoQQPP::CmdImportaRiconosciutoExcel_Click()
{
    Esegui([this] {
        // A refusal by one of the locks skips the reload; anything after them reloads, then the rows
        // left out are listed.
        if (const std::optional<RigheEscluse> escluse = auditor::CmdImportaRiconosciutoExcel(m_ctx)) {
            PopolaGrigliaQQPP();
            if (!escluse->isEmpty()) {
                MostraRigheEscluse(*escluse, this);
            }
        }
    });
}

void RiconosciutoQQPP::ImpostaImmaginiPulsanti()
{
    SSCommandHelp->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
}

void RiconosciutoQQPP::SSCommandHelp_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

// F1 is handled before anything else. The question about pending amounts is asked only for the
// cancel key, thanks to the order of the two conditions; when the exit is allowed, QDialog handles
// the key and rejects the window.
void RiconosciutoQQPP::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        SSCommandHelp_Click();
        return;
    }
    // The window has no Escape of its own: amounts typed and not confirmed are not thrown away unasked.
    if (evento->matches(QKeySequence::Cancel) && !m_digitate->UscitaConsentita(m_ctx.messaggi)) {
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Runs the window and passes a request to end the program on to the caller as an exception.
void ApriRiconosciutoQQPP(platform::Contesto& ctx, QWidget* parent)
{
    std::optional<platform::FineProgramma> fine;
    {
        // The inner block destroys the window before anything is thrown, so the request must be
        // copied out into fine first.
        RiconosciutoQQPP finestra(ctx, parent);
        // A reject() called before exec would not keep the window from opening, so a load that
        // already asked for the end has to be tested here.
        if (!finestra.Fine()) {
            finestra.exec();
        }
        // Read again after exec, because a command run while the window was open may have stored a
        // request too.
        fine = finestra.Fine();
    }
    if (fine) {
        throw *fine;
    }
}

} // namespace auditor
