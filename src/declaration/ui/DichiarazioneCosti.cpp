/*
 * Shows, for one activity and period, the approved amount and the costs incurred of each
 * macro-voce, and lets the user open the cost summary or cancel the declaration.
 * ApriDichiarazioneCosti drives the window: construction only builds the controls, Form_Load reads
 * the data, and exec then shows it. The rows live in m_righe and are filled in two passes,
 * approved amounts first and costs second, with a copy handed to the table model after each.
 * Form_Activate keeps the cancel button in step with the declaration's state. A request to end the
 * program raised by the cost summary is stored while the event loop unwinds and thrown again by
 * the opener.
 */
#include "declaration/ui/DichiarazioneCosti.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "declaration/AnnullamentoDichiarazione.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "home/ui/VociMenu.h"
#include "platform/Errore.h"
#include "shares/AperturaRiepilogo.h"
#include "shares/ServizioRiepilogo.h"
#include "shares/ui/ColoriGriglia.h"
#include "shares/ui/GrigliaFrazioni.h"
#include "shares/ui/RiepilogoCosti.h"

namespace declaration {

using frame::Controllo;
using frame::Etichetta;
using frame::EtichettaValore;
using frame::TraSpazi;

// The grid: an empty fixed column, the macro-voce code, its description, the approved amount
// and the costs incurred.
class ModelloCostiSostenuti : public QAbstractTableModel
{
public:
    // Sizes the heading array and bounds the header sections. The column cases in data and
    // Allineamento, and the width fractions set by the window, must agree with it.
    static constexpr int NumeroColonne = 5;

    using QAbstractTableModel::QAbstractTableModel;

    // Takes its own copy of the rows, so later changes to the window's vector stay invisible until
    // this is called again. The reset pair makes the attached views drop their old indexes and
    // read everything anew.
    void Carica(const std::vector<RigaCostiSostenuti>& righe)
    {
        beginResetModel();
        m_righe = righe;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A valid parent is a cell, and cells in a flat table have no children, so the answer
        // there must be 0.
        return parent.isValid() ? 0 : static_cast<int>(m_righe.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : NumeroColonne;
    }

    QVariant data(const QModelIndex& indice, int ruolo) const override
    {
        // Guards the vector access below: an index past the last row gets an empty value instead
        // of reading outside m_righe.
        if (!indice.isValid() || indice.row() >= rowCount()) {
            return {};
        }
        const RigaCostiSostenuti& riga = m_righe[static_cast<std::size_t>(indice.row())];
        // Only text, alignment and background are answered. The other roles return an empty
        // QVariant, which leaves the view to its defaults.
        switch (ruolo) {
        case Qt::DisplayRole:
            switch (indice.column()) {
            case 1:
                return riga.TestoCodice();
            case 2:
                return riga.TestoDescrizione();
            case 3:
                return riga.TestoApprovato();
            case 4:
                return riga.TestoCosti();
            default:
                return QString();
            }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Allineamento(indice.column()));
        case Qt::BackgroundRole:
            // Only column 0 is coloured, so that it looks like the fixed column of a grid. The
            // other columns keep the view's own background.
            return indice.column() == 0 ? QVariant(shares::ColoreColonnaFissa()) : QVariant();
        default:
            return {};
        }
    }

    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo) const override
    {
        // There are no row headings, and the section must be checked here because it indexes the
        // array below.
        if (orientamento != Qt::Horizontal || sezione < 0 || sezione >= NumeroColonne) {
            return {};
        }
        // Built once on the first valid request and shared by later ones. The text of column 1 is
        // eleven blanks, so it shows no caption but still has a width.
        static const QString intestazioni[NumeroColonne] = {
            QString(), QString(11, QLatin1Char(' ')), QStringLiteral("Descrizione "),
            QStringLiteral("Spese approvate"), QStringLiteral("Costi sostenuti ")};
        if (ruolo == Qt::DisplayRole) {
            return intestazioni[sezione];
        }
        if (ruolo == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Allineamento(sezione));
        }
        return {};
    }

private:
    // Used by both data and headerData, so a heading always lines up with its cells: the code is
    // centred, the two amounts go right and the rest goes left.
    static Qt::Alignment Allineamento(int colonna)
    {
        switch (colonna) {
        case 1:
            return Qt::AlignCenter;
        case 3:
        case 4:
            return Qt::AlignRight | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
        }
    }

    std::vector<RigaCostiSostenuti> m_righe;
};

namespace {

// A failed read after Yes is tried once more at most, so that a lasting failure cannot hold the
// user in a loop of questions.
constexpr int TentativiLettura = 2;

// The button is created without a parent and gets one when its layout is installed on the dialog.
QPushButton* Pulsante(const QString& testo, const QString& nome, const QString& suggerimento = QString())
{
    auto* pulsante = Controllo(new QPushButton(testo), nome);
    pulsante->setToolTip(suggerimento);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
    // of them, possibly the one that cancels the declaration.
    pulsante->setAutoDefault(false);
    return pulsante;
}

} // namespace

ApritoriCostiSostenuti ApritoriCostiSostenuti::DelProgramma(platform::Contesto& ctx)
{
    ApritoriCostiSostenuti apritori;
    // The context is captured by reference, so it must outlive each copy of the returned openers.
    apritori.RiepilogoCosti = [&ctx](QWidget* genitore) {
        shares::ApriRiepilogoCosti(ctx, shares::AperturaRiepilogo::DaDichiarazioneCosti(), genitore);
    };
    return apritori;
}

// Reads no data, so Form_Load must be called before the window is shown. The model is a child of
// the dialog and is destroyed with it.
DichiarazioneCosti::DichiarazioneCosti(platform::Contesto& ctx, ApritoriCostiSostenuti apritori,
                                       QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_apritori(std::move(apritori)), m_modello(new ModelloCostiSostenuti(this))
{
    setObjectName(QStringLiteral("DichiarazioneCosti"));
    setWindowTitle(QStringLiteral("Spese Sostenute / Dichiarazione Costi"));
    CostruisciControlli();
}

DichiarazioneCosti::~DichiarazioneCosti() = default;

// Creates the controls without a parent, then lets the layouts adopt them once the outer one is
// set on the dialog. The signals are connected last, when every button exists.
void DichiarazioneCosti::CostruisciControlli()
{
    frmCriteriSelezionati = Controllo(new QGroupBox(QStringLiteral("Criteri Selezionati")),
                                      QStringLiteral("frmCriteriSelezionati"));
    lblAnnoSolare = Etichetta(QStringLiteral("Anno Solare"), QStringLiteral("lblAnnoSolare"));
    lblDatoAnnoSolare = EtichettaValore(QStringLiteral("lblDatoAnnoSolare"));
    lblPeriodo = Etichetta(QStringLiteral("Quadrimestre Solare"), QStringLiteral("lblPeriodo"));
    lblDatoTrimestreSolare = EtichettaValore(QStringLiteral("lblDatoTrimestreSolare"));
    lblDirett = Etichetta(QStringLiteral("Direttiva / Bando"), QStringLiteral("lblDirett"));
    lblDatoDirett = EtichettaValore(QStringLiteral("lblDatoDirett"));
    lblAnnoGest = Etichetta(QStringLiteral("Anno Gestione"), QStringLiteral("lblAnnoGest"));
    lblDatoAnnoGest = EtichettaValore(QStringLiteral("lblDatoAnnoGest"));
    lblNprat = Etichetta(QStringLiteral("N. pratica"), QStringLiteral("lblNprat"));
    lblDatoNprat = EtichettaValore(QStringLiteral("lblDatoNprat"));
    lblNdetermina = Etichetta(QStringLiteral("N. determina"), QStringLiteral("lblNdetermina"));
    lblDatoNdetermina = EtichettaValore(QStringLiteral("lblDatoNdetermina"));
    lbldel = Etichetta(QStringLiteral("del"), QStringLiteral("lbldel"));
    lblDatodel = EtichettaValore(QStringLiteral("lblDatodel"));
    lblNprotAttodiAdesione =
        Etichetta(QStringLiteral("N. prot. Atto di Adesione"), QStringLiteral("lblNprotAttodiAdesione"));
    lblDatoNprotAttodiAdesione = EtichettaValore(QStringLiteral("lblDatoNprotAttodiAdesione"));
    lblScrittaProgetto = Etichetta(QStringLiteral("Progetto"), QStringLiteral("lblScrittaProgetto"));
    lblProgetto = EtichettaValore(QStringLiteral("lblProgetto"));

    auto* criteri = new QGridLayout(frmCriteriSelezionati);
    // The order here is the order on screen. Eight pairs, four to a line, fill rows 0 and 1 of the
    // grid.
    const QList<QPair<QLabel*, QLabel*>> coppie = {{lblAnnoSolare, lblDatoAnnoSolare},
                                                   {lblPeriodo, lblDatoTrimestreSolare},
                                                   {lblAnnoGest, lblDatoAnnoGest},
                                                   {lblDirett, lblDatoDirett},
                                                   {lblNprat, lblDatoNprat},
                                                   {lblNdetermina, lblDatoNdetermina},
                                                   {lbldel, lblDatodel},
                                                   {lblNprotAttodiAdesione, lblDatoNprotAttodiAdesione}};
    frame::DisponiCoppie(*criteri, coppie, 4);
    criteri->addWidget(lblScrittaProgetto, 2, 0);
    // The project name takes row 2 and spans columns 1 to 7, the rest of a line made of four label
    // and value pairs.
    criteri->addWidget(lblProgetto, 2, 1, 1, 7);

    frmSpese = Controllo(new QGroupBox(QStringLiteral(" Spese ")), QStringLiteral("frmSpese"));
    SpesaIstruttoriaFlexGr = Controllo(new shares::GrigliaFrazioni, QStringLiteral("SpesaIstruttoriaFlexGr"));
    SpesaIstruttoriaFlexGr->setModel(m_modello);
    SpesaIstruttoriaFlexGr->setSelectionMode(QAbstractItemView::SingleSelection);
    SpesaIstruttoriaFlexGr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SpesaIstruttoriaFlexGr->setMinimumHeight(fontMetrics().height() * 12);
    auto* spese = new QVBoxLayout(frmSpese);
    spese->addWidget(SpesaIstruttoriaFlexGr);

    lblScrittaTotaleApprovate =
        Etichetta(QStringLiteral("Totale Spese Approvate"), QStringLiteral("lblScrittaTotaleApprovate"));
    lblDatoTotaledellapraticaIstruttoria =
        EtichettaValore(QStringLiteral("lblDatoTotaledellapraticaIstruttoria"));
    lblScrittaTotaleCosti =
        Etichetta(QStringLiteral("Totale Costi Sostenuti"), QStringLiteral("lblScrittaTotaleCosti"));
    lblCosti = EtichettaValore(QStringLiteral("lblCosti"));
    // The width of a sample amount in the current font keeps both totals wide enough for nine
    // integer digits and the same size whatever they show.
    const int larghezzaImporto = fontMetrics().horizontalAdvance(QStringLiteral(" 000.000.000,00 "));
    for (QLabel* totale : {lblDatoTotaledellapraticaIstruttoria, lblCosti}) {
        totale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totale->setMinimumWidth(larghezzaImporto);
    }
    auto* totali = new QGridLayout;
    totali->addWidget(lblScrittaTotaleApprovate, 0, 1);
    totali->addWidget(lblDatoTotaledellapraticaIstruttoria, 0, 2);
    totali->addWidget(lblScrittaTotaleCosti, 1, 1);
    totali->addWidget(lblCosti, 1, 2);
    // The empty column 0 takes up the spare width and pushes the totals to the right edge.
    totali->setColumnStretch(0, 1);

    cmdRiepilogo = Pulsante(QStringLiteral("Riepilogo Costi"), QStringLiteral("cmdRiepilogo"));
    CmdAnnullaDichiarazione = Pulsante(QStringLiteral("Annulla"), QStringLiteral("CmdAnnullaDichiarazione"),
                                       QStringLiteral("Cancella la Dichiarazione"));
    cmdConferma = Pulsante(QStringLiteral("Conferma"), QStringLiteral("cmdConferma"),
                           QStringLiteral("Conferma la dichiarazione"));
    SSCommandHelp = Controllo(new QToolButton, QStringLiteral("SSCommandHelp"));
    SSCommandHelp->setIconSize(QSize(32, 32));
    SSCommandEsci = Pulsante(QStringLiteral("Esci"), QStringLiteral("SSCommandEsci"));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdRiepilogo);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdAnnullaDichiarazione);
    pulsanti->addWidget(cmdConferma);
    pulsanti->addWidget(SSCommandHelp);
    pulsanti->addWidget(SSCommandEsci);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frmCriteriSelezionati);
    layout->addWidget(frmSpese, 1);
    layout->addLayout(totali);
    layout->addLayout(pulsanti);

    const int riga = fontMetrics().height();
    QSize misura(riga * 60, riga * 32);
    // The wanted size follows the font: a line height of 16 gives 960 by 512 pixels. It is first
    // cut to the free area of the screen and then raised to the minimum the layout needs, so the
    // minimum wins if the two conflict.
    if (const QScreen* schermo = screen()) {
        misura = misura.boundedTo(schermo->availableGeometry().size());
    }
    resize(misura.expandedTo(minimumSizeHint()));

    // Goes through Protetto because the cost summary can ask to end the program, and an exception
    // must not travel through Qt's event loop.
    connect(cmdRiepilogo, &QPushButton::clicked, this,
            [this] { Protetto([this] { cmdRiepilogo_Click(); }); });
    connect(CmdAnnullaDichiarazione, &QPushButton::clicked, this,
            &DichiarazioneCosti::CmdAnnullaDichiarazione_Click);
    connect(cmdConferma, &QPushButton::clicked, this, &DichiarazioneCosti::cmdConferma_Click);
    connect(SSCommandHelp, &QToolButton::clicked, this, &DichiarazioneCosti::SSCommandHelp_Click);
    connect(SSCommandEsci, &QPushButton::clicked, this, &DichiarazioneCosti::SSCommandEsci_Click);
}

// The order matters: the approved amounts create the rows, and the costs are then added to those
// same rows. Called by the opener before exec, so its messages appear before the window does.
void DichiarazioneCosti::Form_Load()
{
    SSCommandHelp->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    MostraCriteriSelezionati();
    // Stays on screen when there are no rows or the read fails, because the total is only replaced
    // when rows were found.
    lblDatoTotaledellapraticaIstruttoria->setText(QStringLiteral("0"));
    CaricaCostiIstruttoria();
    CaricaCostiSostenuti();
    // Only the confirm button is blocked. The cancel button depends on Form_Activate and the cost
    // summary stays available.
    if (m_ctx.RendicontoTrasmesso) {
        cmdConferma->setEnabled(false);
        m_ctx.messaggi.Mostra(
            QStringLiteral("Per la pratica selezionata è già stato stampato il mod. R/1.\r\n"
                           "Non è possibile effettuare dichiarazioni."));
    }
}

// Called on each show and again after the cost summary closes, since the window stays shown behind
// it and gets no new show event.
void DichiarazioneCosti::Form_Activate()
{
    try {
        CmdAnnullaDichiarazione->setEnabled(DichiarazioneConfermata(m_ctx));
    } catch (const platform::Errore& errore) {
        // If the state cannot be read the command is switched off, so nothing can be cancelled on
        // an unknown state.
        CmdAnnullaDichiarazione->setEnabled(false);
        m_ctx.messaggi.Mostra(QStringLiteral("Errore in Form.DichiarazioneCosti::Form_Activate :") +
                                  QString::number(errore.Numero()) + QStringLiteral(" - ") +
                                  errore.Descrizione(),
                              platform::Messaggi::TitoloApplicazione, platform::Icona::Critico);
    }
}

void DichiarazioneCosti::MostraCriteriSelezionati()
{
    lblDatoAnnoSolare->setText(TraSpazi(m_ctx.AnnoSolare));
    lblDatoTrimestreSolare->setText(TraSpazi(m_ctx.Periodo));
    lblDatoNprat->setText(TraSpazi(m_ctx.NumPratica));
    lblDatodel->setText(TraSpazi(m_ctx.DataDetermina));
    lblDatoNprotAttodiAdesione->setText(TraSpazi(m_ctx.NumProtAtto));
    lblDatoAnnoGest->setText(TraSpazi(m_ctx.AnnGest));
    bool numerico = false;
    // A numeric code loses blanks and leading zeros, so "007" shows as "7". A code such as "12A"
    // does not convert and is shown as it stands.
    const qlonglong direttiva = m_ctx.CodDiret.trimmed().toLongLong(&numerico);
    lblDatoDirett->setText(TraSpazi(numerico ? QString::number(direttiva) : m_ctx.CodDiret));
    lblDatoNdetermina->setText(TraSpazi(m_ctx.NumDetermina));
    lblPeriodo->setText(frame::DidascaliaPeriodo(m_ctx.EtichettaPeriodo));
    try {
        lblProgetto->setText(DenominazioneProgetto(m_ctx, m_ctx.IdAttivitaRiepilogo));
    } catch (const platform::Errore&) {
        // The project name is only informative, so a failed read leaves it blank without a message
        // and the load goes on.
        lblProgetto->clear();
    }
}

void DichiarazioneCosti::CaricaCostiIstruttoria()
{
    for (int tentativo = 1;; ++tentativo) {
        try {
            // The namespace is needed: the member function has the same name and would hide the
            // free one.
            m_righe = declaration::CaricaCostiIstruttoria(m_ctx, m_ctx.IdAttivitaRiepilogo);
            break;
        } catch (const platform::Errore& errore) {
            // No ends the program; after Yes only debug mode tries again.
            frame::SegnalaErroreRecordset(m_ctx.messaggi, QStringLiteral("rstCostiIstruttoria"));
            // With a limit of 2, debug mode reads again after the first failure and gives up after
            // the second. Outside debug mode the first failure is already final.
            if (!m_ctx.ModalitaDebug() || tentativo >= TentativiLettura) {
                // Clearing both copies leaves an empty grid, and the empty vector makes
                // CaricaCostiSostenuti return at once.
                m_righe.clear();
                m_modello->Carica(m_righe);
                return;
            }
            m_ctx.messaggi.Mostra(errore.Descrizione());
        }
    }
    m_modello->Carica(m_righe);
    if (!m_righe.empty()) {
        lblDatoTotaledellapraticaIstruttoria->setText(TotaleSpeseApprovate(m_righe));
    }
    // One share of the width for each model column: 0.02, 0.0625, 0.6, 0.15 and 0.15. They add up
    // to 0.9825, just under the full width.
    SpesaIstruttoriaFlexGr->ImpostaFrazioni({1.0 / 50, 1.0 / 16, 3.0 / 5, 6.0 / 40, 6.0 / 40});
}

void DichiarazioneCosti::CaricaCostiSostenuti()
{
    // No rows: nothing to fill, and the costs total stays empty.
    if (m_righe.empty()) {
        return;
    }
    // Unlike the first read, this one is tried again outside debug mode too, still at most twice
    // in all.
    for (int tentativo = 1;; ++tentativo) {
        try {
            // Adds the costs to the rows already loaded instead of returning new ones, which is
            // why the approved amounts must come first.
            declaration::CaricaCostiSostenuti(m_ctx, m_ctx.IdAttivitaRiepilogo, m_righe);
            break;
        } catch (const platform::Errore&) {
            frame::SegnalaErroreRecordset(m_ctx.messaggi, QStringLiteral("rstCostiSostenuti"));
            if (tentativo >= TentativiLettura) {
                // The model still holds the copy made after the first read, so the approved
                // amounts stay visible and the costs total stays blank.
                return;
            }
        }
    }
    // The model works on its own copy, so the costs reach the grid only through this second load.
    m_modello->Carica(m_righe);
    lblCosti->setText(TotaleCostiSostenuti(m_righe));
}

void DichiarazioneCosti::cmdRiepilogo_Click()
{
    // Set before the opener runs, so that the work area is already in the context when the summary
    // is built.
    m_ctx.AreaLavoro = shares::AreaDichiarazioneSpesa;
    if (m_apritori.RiepilogoCosti) {
        m_apritori.RiepilogoCosti(this);
    } else {
        home::MostraNonDisponibile(m_ctx.messaggi, QStringLiteral("Riepilogo Costi"));
    }
    // The declaration may have changed while the summary was open, so the cancel button is checked
    // again. An exception from the opener skips this, and Protetto then closes the window.
    Form_Activate();
}

void DichiarazioneCosti::CmdAnnullaDichiarazione_Click()
{
    // A refused period stops here, before AnnullaDichiarazione is called.
    if (!VerificaPeriodoAnnullabile(m_ctx)) {
        return;
    }
    // The grid and totals stay as they were loaded.
    if (AnnullaDichiarazione(m_ctx)) {
        // Once the declaration is cancelled there is nothing more to cancel, so the button goes
        // off without reading the state again. If the cancellation does not go through, it stays
        // enabled.
        CmdAnnullaDichiarazione->setEnabled(false);
    }
}

void DichiarazioneCosti::cmdConferma_Click()
{
    accept();
}

void DichiarazioneCosti::SSCommandHelp_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

void DichiarazioneCosti::SSCommandEsci_Click()
{
    accept();
}

// Form_Load has already run by the first show, so the button is set after the data is in place.
void DichiarazioneCosti::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    Form_Activate();
}

void DichiarazioneCosti::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        SSCommandHelp_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Stops only FineProgramma; other exceptions pass through. It keeps the request in m_fine, where
// Fine() exposes it.
void DichiarazioneCosti::Protetto(const std::function<void()>& azione)
{
    try {
        azione();
    } catch (const platform::FineProgramma& fine) {
        // The end of the program leaves the event loop first; the opener passes it on.
        m_fine = fine;
        // Ends exec, so control returns to ApriDichiarazioneCosti, which finds the stored request.
        reject();
    }
}

void ApriDichiarazioneCosti(platform::Contesto& ctx, ApritoriCostiSostenuti apritori, QWidget* parent)
{
    DichiarazioneCosti finestra(ctx, std::move(apritori), parent);
    // Runs outside Protetto: a request to end the program made during the load goes straight to
    // the caller and the window is never shown.
    finestra.Form_Load();
    finestra.exec();
    if (finestra.Fine()) {
        // Throws a copy, which stays valid while the window is destroyed on the way out.
        throw *finestra.Fine();
    }
}

} // namespace declaration
