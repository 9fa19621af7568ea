/*
 * Shows the costs of a pratica in two linked grids: a summary by cost item for the chosen project
 * and, below it, the shares that make up the selected item. ApriRiepilogoCosti applies the opening
 * data to the context, and Form_Load then fills the criteria, the filters and the project list.
 * Choosing a project reloads the summary, the shares of its first row and the total; moving in the
 * summary reloads the shares only. The queries on shares and the total use the filters in
 * m_criteri, read once at opening. While m_mossaProgramma is set, the signal handlers ignore moves
 * made by the code. A request to end the program raised inside the event loop is stored, closes
 * the window and is thrown again by the opener.
 */
#include "shares/ui/RiepilogoCosti.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/Formattazione.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "platform/FineProgramma.h"
#include "shares/ui/GrigliaFrazioni.h"
#include "shares/ui/ModelloQuoteRiepilogo.h"
#include "shares/ui/ModelloRiepilogo.h"

namespace shares {

namespace {

using frame::Controllo;
using frame::Etichetta;
using frame::EtichettaValore;
using frame::TraSpazi;

// A failed read is offered again a few times; after that the step gives up as after a refusal.
constexpr int TentativiLettura = 3;

// Runs the read until it succeeds or the third attempt fails, with a message after each failure,
// the last included. Only platform::Errore is caught; other exceptions go through to the caller.
// The callers assign their result inside the read, so after a false return the target variable
// still has the value it had before, for example an empty list. The read may run several times and
// must therefore bear repetition.
template <typename Lettura>
bool LeggiConRiprova(platform::Messaggi& messaggi, const QString& nome, Lettura lettura)
{
    for (int tentativo = 1;; ++tentativo) {
        try {
            lettura();
            return true;
        } catch (const platform::Errore&) {
            frame::SegnalaErroreRecordset(messaggi, nome);
            if (tentativo >= TentativiLettura) {
                return false;
            }
        }
    }
}

// Tells rows with a code from rows without one. The text must be a whole number once trimmed: " 12
// " passes, while "" and "1,5" don't.
bool EnNumerico(const QString& testo)
{
    bool ok = false;
    testo.trimmed().toLongLong(&ok);
    return ok;
}

// The button starts without a parent and gets one when the layout that holds it is installed on
// the window. An empty text gives an icon-only button; otherwise the text goes under the icon.
QToolButton* PulsanteImmagine(const QString& nome, const QString& testo)
{
    auto* pulsante = Controllo(new QToolButton, nome);
    pulsante->setText(testo);
    pulsante->setToolButtonStyle(testo.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    pulsante->setIconSize(QSize(32, 32));
    pulsante->setAutoRaise(false);
    return pulsante;
}

} // namespace

// Builds the window without reading data; the opener calls Form_Load afterwards. Both models are
// children of the window, so Qt deletes them with it.
RiepilogoCosti::RiepilogoCosti(platform::Contesto& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_servizio(ctx), m_riepilogo(new ModelloRiepilogo(this)),
      m_quote(new ModelloQuoteRiepilogo(this))
{
    setObjectName(QStringLiteral("RiepilogoCosti"));
    setWindowTitle(QStringLiteral("Riepilogo Costi"));
    CostruisciControlli();
}

RiepilogoCosti::~RiepilogoCosti() = default;

// The widgets are created without a parent and are adopted through the layouts, so one that is
// created here but never added to a layout would have no owner. The signals are connected last,
// when both grids have their models.
void RiepilogoCosti::CostruisciControlli()
{
    frmCriteriSelezionati = Controllo(new QGroupBox(QStringLiteral("Criteri Selezionati")),
                                      QStringLiteral("frmCriteriSelezionati"));
    lblAnnoSolare = Controllo(new QLabel(QStringLiteral("Anno Solare")), QStringLiteral("lblAnnoSolare"));
    lblDatoAnnoSolare = EtichettaValore(QStringLiteral("lblDatoAnnoSolare"));
    lblPeriodo = Controllo(new QLabel(QStringLiteral("Quadrimestre Solare")), QStringLiteral("lblPeriodo"));
    lblDatoTrimestreSolare = EtichettaValore(QStringLiteral("lblDatoTrimestreSolare"));
    lblAnnoGest = Controllo(new QLabel(QStringLiteral("Anno Gestione")), QStringLiteral("lblAnnoGest"));
    lblDatoAnnoGest = EtichettaValore(QStringLiteral("lblDatoAnnoGest"));
    lblDirett = Controllo(new QLabel(QStringLiteral("Direttiva / Bando")), QStringLiteral("lblDirett"));
    lblDatoDirett = EtichettaValore(QStringLiteral("lblDatoDirett"));
    lblNprat = Controllo(new QLabel(QStringLiteral("N. pratica")), QStringLiteral("lblNprat"));
    lblDatoNprat = EtichettaValore(QStringLiteral("lblDatoNprat"));
    lblNdetermina = Controllo(new QLabel(QStringLiteral("N. determina")), QStringLiteral("lblNdetermina"));
    lblDatoNdetermina = EtichettaValore(QStringLiteral("lblDatoNdetermina"));
    lbldel = Controllo(new QLabel(QStringLiteral("del")), QStringLiteral("lbldel"));
    lblDatodel = EtichettaValore(QStringLiteral("lblDatodel"));
    lblNprotAttodiAdesione = Controllo(new QLabel(QStringLiteral("N. prot. Atto di Adesione")),
                                       QStringLiteral("lblNprotAttodiAdesione"));
    lblDatoNprotAttodiAdesione = EtichettaValore(QStringLiteral("lblDatoNprotAttodiAdesione"));
    Label3 = Controllo(new QLabel(QStringLiteral("Progetto")), QStringLiteral("Label3"));
    lblProgetto = EtichettaValore(QStringLiteral("lblProgetto"));

    auto* criteri = new QGridLayout(frmCriteriSelezionati);
    criteri->addWidget(lblAnnoSolare, 0, 0);
    criteri->addWidget(lblDatoAnnoSolare, 0, 1);
    criteri->addWidget(lblPeriodo, 0, 2);
    criteri->addWidget(lblDatoTrimestreSolare, 0, 3);
    criteri->addWidget(lblAnnoGest, 0, 4);
    criteri->addWidget(lblDatoAnnoGest, 0, 5);
    criteri->addWidget(lblDirett, 0, 6);
    criteri->addWidget(lblDatoDirett, 0, 7);
    criteri->addWidget(lblNprat, 1, 0);
    criteri->addWidget(lblDatoNprat, 1, 1);
    criteri->addWidget(lblNdetermina, 1, 2);
    criteri->addWidget(lblDatoNdetermina, 1, 3);
    criteri->addWidget(lbldel, 1, 4);
    criteri->addWidget(lblDatodel, 1, 5);
    criteri->addWidget(lblNprotAttodiAdesione, 1, 6);
    criteri->addWidget(lblDatoNprotAttodiAdesione, 1, 7);
    criteri->addWidget(Label3, 2, 0);
    criteri->addWidget(lblProgetto, 2, 1, 1, 7);
    // The odd columns hold the values and take the spare width; the captions in the even ones keep
    // their size.
    for (int colonna : {1, 3, 5, 7}) {
        criteri->setColumnStretch(colonna, 1);
    }

    frmProgetto = Controllo(new QGroupBox, QStringLiteral("frmProgetto"));
    lblScrittaProgetto =
        Controllo(new QLabel(QStringLiteral("Progetto")), QStringLiteral("lblScrittaProgetto"));
    lblScrittaProgrAttivita =
        Controllo(new QLabel(QStringLiteral("Progr. Attivita - Anno Inizio - Denominazione")),
                  QStringLiteral("lblScrittaProgrAttivita"));
    cmbProgetto = Controllo(new QComboBox, QStringLiteral("cmbProgetto"));
    cmbProgetto->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbProgetto->setMinimumContentsLength(30);
    lblScrittaAsseMisura = Controllo(new QLabel(QStringLiteral("Asse, Misura, Linea, Azione, Sub Azione")),
                                     QStringLiteral("lblScrittaAsseMisura"));
    lblAsse = EtichettaValore(QStringLiteral("lblAsse"));
    lblMisura = EtichettaValore(QStringLiteral("lblMisura"));
    lblLinea = EtichettaValore(QStringLiteral("lblLinea"));
    lblAzione = EtichettaValore(QStringLiteral("lblAzione"));
    lblSubAzione = EtichettaValore(QStringLiteral("lblSubAzione"));

    auto* progetto = new QGridLayout(frmProgetto);
    progetto->addWidget(lblScrittaProgrAttivita, 0, 1);
    progetto->addWidget(lblScrittaProgetto, 1, 0);
    progetto->addWidget(cmbProgetto, 1, 1);
    progetto->addWidget(lblScrittaAsseMisura, 0, 2);
    auto* codici = new QHBoxLayout;
    // Numbers the commas between the five codes. The first code has none before it, so the object
    // names run from lblScrittaVirgola_0 to lblScrittaVirgola_3.
    int virgola = 0;
    for (QLabel* codice : {lblAsse, lblMisura, lblLinea, lblAzione, lblSubAzione}) {
        if (codice != lblAsse) {
            codici->addWidget(Controllo(new QLabel(QStringLiteral(",")),
                                        QStringLiteral("lblScrittaVirgola_%1").arg(virgola++)));
        }
        codice->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral(" 000 ")));
        codici->addWidget(codice);
    }
    codici->addStretch();
    progetto->addLayout(codici, 1, 2);
    progetto->setColumnStretch(1, 3);
    progetto->setColumnStretch(2, 1);

    Label1 = Controllo(
        new QLabel(QStringLiteral("Riepilogo dei costi attribuiti alle voci e alle macrovoci di spesa")),
        QStringLiteral("Label1"));
    FlexGrCostisostenuti = Controllo(new GrigliaFrazioni, QStringLiteral("FlexGrCostisostenuti"));
    // setModel gives the grid a new selection model, and the connections below attach to that one.
    // The model must therefore be set before them and not be replaced later, or moves in the grid
    // would no longer load the shares.
    FlexGrCostisostenuti->setModel(m_riepilogo);
    // A click selects a single cell. These settings bind only the user, so SelezionaRigaRiepilogo
    // can still highlight a whole row from code.
    FlexGrCostisostenuti->setSelectionMode(QAbstractItemView::SingleSelection);
    FlexGrCostisostenuti->setSelectionBehavior(QAbstractItemView::SelectItems);
    FlexGrCostisostenuti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlexGrCostisostenuti->setMinimumHeight(160);
    Label2 = Controllo(new QLabel(QStringLiteral("Elenco delle quote parti che compongono la voce di spesa "
                                                 "selezionata nella tabella di riepilogo")),
                       QStringLiteral("Label2"));
    FlexGrGiustificativi = Controllo(new GrigliaFrazioni, QStringLiteral("FlexGrGiustificativi"));
    FlexGrGiustificativi->setModel(m_quote);
    // The model paints the current cell and row itself.
    FlexGrGiustificativi->setSelectionMode(QAbstractItemView::NoSelection);
    FlexGrGiustificativi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlexGrGiustificativi->setMinimumHeight(140);

    Label4 = Controllo(new QLabel(QStringLiteral("Totale delle spese")), QStringLiteral("Label4"));
    lblCosti = EtichettaValore(QStringLiteral("lblCosti"));
    lblCosti->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCosti->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    lblCosti->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral(" 000.000.000,00 ")));
    imgEuro = Controllo(new QLabel, QStringLiteral("imgEuro"));
    SSCommandHelp = PulsanteImmagine(QStringLiteral("SSCommandHelp"), QString());
    SSCommandEsci = PulsanteImmagine(QStringLiteral("SSCommandEsci"), QStringLiteral("Esci"));

    auto* piede = new QHBoxLayout;
    piede->addWidget(Label4);
    piede->addWidget(lblCosti);
    piede->addWidget(imgEuro);
    piede->addStretch();
    piede->addWidget(SSCommandHelp);
    piede->addWidget(SSCommandEsci);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frmCriteriSelezionati);
    layout->addWidget(frmProgetto);
    layout->addWidget(Label1);
    // Spare height is split three to two between the summary and the list of shares.
    layout->addWidget(FlexGrCostisostenuti, 3);
    layout->addWidget(Label2);
    layout->addWidget(FlexGrGiustificativi, 2);
    layout->addLayout(piede);
    // Wide enough for the summary's description column, tall enough for both grids, at any font size.
    const int riga = fontMetrics().height();
    // The size grows with the font: a line height of 16 pixels gives 928 by 640. It is then cut
    // down to the free area of the screen, if there is one.
    QSize misura(riga * 58, riga * 40);
    if (const QScreen* schermo = screen()) {
        misura = misura.boundedTo(schermo->availableGeometry().size());
    }
    // The minimum is applied after the screen limit and so wins over it: on a very small screen
    // the window may exceed the screen, but its controls aren't squeezed below their minimum.
    resize(misura.expandedTo(minimumSizeHint()));

    IntestaGrigliaRiepilogo();
    IntestaGrigliaGiustificativi();

    // currentIndexChanged also fires when the code clears or fills the list, hence the check of
    // the flag. The call goes through Protetto because it reads data and may show messages, which
    // can end the program.
    connect(cmbProgetto, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_mossaProgramma) {
            Protetto([this] { cmbProgetto_Click(); });
        }
    });
    // Only the user's moves run the drill-down and the painting; the program's own moves run
    // with m_mossaProgramma set.
    connect(FlexGrCostisostenuti->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& corrente) {
                if (!m_mossaProgramma && corrente.isValid()) {
                    Protetto([this] { FlexGrCostisostenuti_RowColChange(); });
                }
            });
    // This handler only passes the cell on to the model, without queries or messages, so it runs
    // outside Protetto.
    connect(FlexGrGiustificativi->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& corrente) {
                if (!m_mossaProgramma && corrente.isValid()) {
                    FlexGrGiustificativi_RowColChange(corrente.row(), corrente.column());
                }
            });
    connect(SSCommandHelp, &QToolButton::clicked, this, &RiepilogoCosti::SSCommandHelp_Click);
    connect(SSCommandEsci, &QToolButton::clicked, this, &RiepilogoCosti::SSCommandEsci_Click);
}

// The order matters: the filters in m_criteri must be ready before CaricaProgetti, which already
// loads the summary, the shares and the total of the project it picks. It runs before exec(), so
// an exception that ends the program goes straight to the opener's caller, without Protetto.
void RiepilogoCosti::Form_Load()
{
    // The project asked for by the opener; CaricaProgetti looks for it in the list to preselect
    // it.
    m_idProgettoScelto = m_ctx.IdAttivitaRiepilogo;
    CaricaImmaginiPulsanti();
    CaricaCriteriSelezionati();
    // The working area's filters are read once, with the period of the moment.
    if (!LeggiConRiprova(m_ctx.messaggi, QStringLiteral("rstQuoteParteAttribuiteAlProgetto"),
                         [this] { m_criteri = CriteriDaContesto(m_ctx); })) {
        // Reached after three failed reads. The filters are then built from values already in the
        // context, so the queries that follow still have criteria to work with.
        m_criteri =
            CriteriPerArea(m_ctx.AreaLavoro, false, m_ctx.AnnoSolare, m_ctx.Periodo, m_ctx.DataFinePeriodo);
    }
    CaricaProgetti();
    // The first row was made current with m_mossaProgramma set, so its signal did nothing. This
    // direct call does for that row what a move by the user would do, including the check on the
    // macro-voce.
    FlexGrCostisostenuti_RowColChange();
    // With a project shown, cmbProgetto_Click has already worked out the total. Without one it
    // never got that far, so the total is computed here from the activity in the context.
    if (ProgettoMostrato() == nullptr) {
        CalcolaTotaleSpese();
    }
    // In these two areas the year and period are hidden, captions and values alike. The labels
    // were filled all the same; only their visibility changes.
    const bool periodoVisibile = m_ctx.AreaLavoro != AreaGiustificativi && m_ctx.AreaLavoro != AreaRendiconto;
    for (QLabel* etichetta : {lblAnnoSolare, lblDatoAnnoSolare, lblPeriodo, lblDatoTrimestreSolare}) {
        etichetta->setVisible(periodoVisibile);
    }
    cmbProgetto->setFocus();
}

void RiepilogoCosti::CaricaImmaginiPulsanti()
{
    SSCommandHelp->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    SSCommandEsci->setIcon(frame::Immagini::Icona(QStringLiteral("imgExit")));
    const QPixmap euro = frame::Immagini::Immagine(QStringLiteral("imgEuro"));
    // Without the picture the label shows the euro sign as text, so the total keeps its currency
    // mark.
    if (euro.isNull()) {
        imgEuro->setText(QStringLiteral("€"));
    } else {
        imgEuro->setPixmap(euro);
    }
}

void RiepilogoCosti::CaricaCriteriSelezionati()
{
    lblDatoAnnoSolare->setText(TraSpazi(m_ctx.AnnoSolare));
    lblPeriodo->setText(frame::DidascaliaPeriodo(m_ctx.EtichettaPeriodo));
    lblDatoTrimestreSolare->setText(TraSpazi(m_ctx.Periodo));
    lblDatoAnnoGest->setText(TraSpazi(m_ctx.AnnGest));
    lblDatoDirett->setText(TraSpazi(m_ctx.CodDiret));
    lblDatoNprat->setText(TraSpazi(m_ctx.NumPratica));
    lblDatoNdetermina->setText(TraSpazi(m_ctx.NumDetermina));
    lblDatodel->setText(TraSpazi(m_ctx.DataDetermina));
    lblDatoNprotAttodiAdesione->setText(TraSpazi(m_ctx.NumProtAtto));
    // Stays invalid if all the attempts fail. An invalid or null title leaves the label empty; any
    // other is shown after one leading space.
    QVariant titolo;
    LeggiConRiprova(m_ctx.messaggi, QStringLiteral("rstProgettidellaPratica"),
                    [&] { titolo = m_servizio.DenCorsoPrimoProgetto(m_ctx.NumPratica); });
    lblProgetto->setText(titolo.isNull() || !titolo.isValid() ? QString()
                                                              : QLatin1Char(' ') + titolo.toString());
}

// Fills the project list and shows one entry. On a failed read or an empty list it returns before
// cmbProgetto_Click, leaving no current project; Form_Load then computes the total itself. Unlike
// the other lists in this window, this one is read once, with no retry.
void RiepilogoCosti::CaricaProgetti()
{
    // Clearing the list changes its index and would fire the signal. The list and the vector are
    // emptied together because ProgettoMostrato uses the position in one as an index into the
    // other.
    m_mossaProgramma = true;
    cmbProgetto->clear();
    m_elencoProgetti.clear();
    m_mossaProgramma = false;
    try {
        m_elencoProgetti = m_servizio.ElencoProgetti(m_ctx.NumPratica, m_ctx.AnnGest);
    } catch (const platform::Errore&) {
        // Yes leaves the list empty and nothing picked; No ends the program.
        frame::SegnalaErroreRecordset(m_ctx.messaggi, QStringLiteral("rstProgettidellaPratica"));
        return;
    }
    if (m_elencoProgetti.empty()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Non ci sono Progetti Disponibili. "),
                              platform::Messaggi::TitoloApplicazione);
        return;
    }
    // The first project is the fallback. If the wanted id is in the third place, scelto becomes 2;
    // if it isn't in the list, it stays 0.
    int scelto = 0;
    // Adding the first item to an empty combo box makes it current, which would load project 0
    // before the wanted one is known. The flag covers the whole filling and the final choice.
    m_mossaProgramma = true;
    for (std::size_t i = 0; i < m_elencoProgetti.size(); ++i) {
        cmbProgetto->addItem(m_elencoProgetti[i].Testo());
        if (m_elencoProgetti[i].idAttivita == m_idProgettoScelto) {
            scelto = static_cast<int>(i);
        }
    }
    cmbProgetto->setCurrentIndex(scelto);
    m_mossaProgramma = false;
    // Called by hand because the signal was held back. With the flag off it still couldn't be
    // relied on: setting index 0 when 0 is already current emits nothing.
    cmbProgetto_Click();
}

// Gives null when nothing is picked (index -1) or when the index lies beyond the vector. The
// pointer refers to an element of m_elencoProgetti and holds only until CaricaProgetti refills
// that vector, so callers use it at once and don't store it.
const ProgettoRiepilogo* RiepilogoCosti::ProgettoMostrato() const
{
    const int indice = cmbProgetto->currentIndex();
    if (indice < 0 || indice >= static_cast<int>(m_elencoProgetti.size())) {
        return nullptr;
    }
    return &m_elencoProgetti[indice];
}

void RiepilogoCosti::cmbProgetto_Click()
{
    const ProgettoRiepilogo* progetto = ProgettoMostrato();
    if (progetto == nullptr) {
        return;
    }
    lblAsse->setText(TraSpazi(progetto->asse));
    lblLinea->setText(TraSpazi(progetto->codMisura));
    lblMisura->setText(TraSpazi(progetto->misura));
    lblAzione->setText(TraSpazi(progetto->codAzione));
    lblSubAzione->setText(TraSpazi(progetto->codSubAzione));
    // Must be set before the calls below: RiepilogoPerVoce and CaricaGiustificativiVoce query by
    // this id, not by the position in the list.
    m_idProgettoScelto = progetto->idAttivita;
    RiepilogoPerVoce();
    // RiepilogoPerVoce leaves a current cell only when it has picked the first row, so reading row
    // 0 here means reading the current row. With no current cell the shares are not loaded.
    const QModelIndex corrente = FlexGrCostisostenuti->currentIndex();
    if (corrente.isValid()) {
        CaricaGiustificativiVoce(m_riepilogo->Testo(0, 1), m_riepilogo->Testo(0, 2));
        DimensionaColonneGiustificativi();
    }
    // The total follows the project shown.
    CalcolaTotaleSpese();
}

// Reloads the summary for m_idProgettoScelto and decides which row is current. It leaves the
// loading of shares to cmbProgetto_Click, but empties the lower grid when the summary is empty, so
// that no shares of the previous project stay under it.
void RiepilogoCosti::RiepilogoPerVoce()
{
    const ProgettoRiepilogo* progetto = ProgettoMostrato();
    // The azione of the project decides whether the service is asked to list macro-voce 60; with
    // no project shown it is not.
    const bool elenca60 = progetto != nullptr && progetto->CodiceAzione() == AzioneConMacroVoce60;
    std::vector<RigaRiepilogo> righe;
    LeggiConRiprova(m_ctx.messaggi, QStringLiteral("rstQuoteParteAttribuiteAlProgetto"),
                    [&] { righe = m_servizio.RiepilogoPerVoce(m_idProgettoScelto, m_criteri, elenca60); });
    // Both facts are taken now because the rows are moved into the model just below, and the
    // vector can't be relied on after that.
    const bool conTotali =
        std::any_of(righe.begin(), righe.end(), [](const RigaRiepilogo& riga) { return riga.macroVoce; });
    const bool vuoto = righe.empty();
    m_mossaProgramma = true;
    m_riepilogo->Carica(std::move(righe));
    IntestaGrigliaRiepilogo();
    if (vuoto) {
        m_quote->Carica({});
        IntestaGrigliaGiustificativi();
    }
    // Row 1 is picked only when a macro-voce total was written; otherwise no row is current.
    if (conTotali) {
        SelezionaRigaRiepilogo(0, true);
    } else {
        // Removes the current cell as well as the selection. cmbProgetto_Click sees this through
        // currentIndex() and skips the shares.
        FlexGrCostisostenuti->selectionModel()->clear();
    }
    m_mossaProgramma = false;
    DimensionaColonneRiepilogo();
    DimensionaColonneGiustificativi();
}

void RiepilogoCosti::SelezionaRigaRiepilogo(int riga, bool interaRiga)
{
    // The earlier value is restored rather than set to false. RiepilogoPerVoce calls this with the
    // flag already on and still needs it on afterwards; a plain reset would end its protection
    // halfway.
    const bool prima = m_mossaProgramma;
    m_mossaProgramma = true;
    QItemSelectionModel* selezione = FlexGrCostisostenuti->selectionModel();
    // NoUpdate moves the current cell without touching the selection, which changes only when the
    // whole row is asked for.
    selezione->setCurrentIndex(m_riepilogo->index(riga, 0), QItemSelectionModel::NoUpdate);
    if (interaRiga) {
        selezione->select(QItemSelection(m_riepilogo->index(riga, 0),
                                         m_riepilogo->index(riga, ModelloRiepilogo::NumeroColonne - 1)),
                          QItemSelectionModel::ClearAndSelect);
    }
    m_mossaProgramma = prima;
}

// Loads the lower grid with the shares of one cost item. A macro-voce that isn't a number, or a
// read that fails three times, leaves the grid as it was. An empty voce stands for the macro-voce
// as a whole.
void RiepilogoCosti::CaricaGiustificativiVoce(const QString& macroVoce, const QString& voce)
{
    if (!EnNumerico(macroVoce)) {
        return;
    }
    // No value means no voce was given, which differs from a voce with code 0.
    std::optional<int> codVoce;
    if (!voce.isEmpty()) {
        codVoce = voce.trimmed().toInt();
    }
    std::vector<QuotaRiepilogo> quote;
    if (!LeggiConRiprova(m_ctx.messaggi, QStringLiteral("rstGiustificativiAttribuitiAlProgetto"), [&] {
            quote = m_servizio.QuoteVoce(m_idProgettoScelto, m_criteri, macroVoce.trimmed().toInt(), codVoce);
        })) {
        return;
    }
    const bool prima = m_mossaProgramma;
    m_mossaProgramma = true;
    if (quote.empty()) {
        // With no shares to show, the answer only decides how the grid is emptied: Yes goes
        // through SvuotaCelle, No through SoloIntestazione. Neither closes the window.
        const platform::Risposta risposta = m_ctx.messaggi.Mostra(
            QStringLiteral("Non ci sono Costi Consuntivati Disponibili.\r\n Continuare ?"),
            platform::Messaggi::TitoloApplicazione, platform::Icona::Nessuna, platform::Pulsanti::SiNo);
        if (risposta == platform::Risposta::Si) {
            m_quote->SvuotaCelle();
        } else {
            m_quote->SoloIntestazione();
        }
    } else {
        m_quote->Carica(std::move(quote));
        IntestaGrigliaGiustificativi();
    }
    m_mossaProgramma = prima;
    // Sets the first column again to a fiftieth of the grid, the same fraction used in
    // DimensionaColonneGiustificativi: 990 pixels give 19.8, rounded to 20.
    FlexGrGiustificativi->setColumnWidth(0,
                                         static_cast<int>(std::lround(FlexGrGiustificativi->width() / 50.0)));
}

// Loads the shares for the current summary row. Column 1 holds the macro-voce and column 2 the
// voce: with both numeric the shares of that voce are loaded, with only the first numeric those of
// the whole macro-voce, after a check that some exist. A row without a numeric macro-voce leaves
// the lower grid alone.
void RiepilogoCosti::FlexGrCostisostenuti_RowColChange()
{
    // Fewer than two data rows: nothing to move between.
    if (m_riepilogo->rowCount() < 2) {
        return;
    }
    const QModelIndex corrente = FlexGrCostisostenuti->currentIndex();
    if (!corrente.isValid()) {
        return;
    }
    const QString macroVoce = m_riepilogo->Testo(corrente.row(), 1);
    const QString voce = m_riepilogo->Testo(corrente.row(), 2);
    if (!EnNumerico(macroVoce)) {
        return;
    }
    if (EnNumerico(voce)) {
        CaricaGiustificativiVoce(macroVoce, voce);
    } else {
        // The check goes by pratica and macro-voce, not by project or filters. It can therefore
        // succeed while CaricaGiustificativiVoce finds nothing for the chosen project and shows
        // its own message.
        bool esistono = false;
        try {
            esistono = m_servizio.EsistonoQuoteMacroVoce(m_ctx.NumPratica, macroVoce.toInt());
        } catch (const platform::Errore&) {
            frame::SegnalaErroreRecordset(m_ctx.messaggi, QStringLiteral("cmd"));
            return;
        }
        // The question is asked only when the check found nothing. Yes empties the cells and
        // stops; No goes on to the load below, as when shares exist.
        if (!esistono && m_ctx.messaggi.Mostra(
                             QStringLiteral("Non ci sono  Macro Voci di Costo Disponibili.\r\n Continuare ?"),
                             platform::Messaggi::TitoloApplicazione, platform::Icona::Nessuna,
                             platform::Pulsanti::SiNo) == platform::Risposta::Si) {
            m_quote->SvuotaCelle();
            return;
        }
        CaricaGiustificativiVoce(macroVoce, QString());
    }
    DimensionaColonneGiustificativi();
}

void RiepilogoCosti::FlexGrGiustificativi_RowColChange(int riga, int colonna)
{
    m_quote->ImpostaCellaCorrente(riga, colonna);
}

// Shows the total for one activity under the filters in m_criteri. The activity is the project
// shown or, without one, the activity the window was opened for; if that id is 0, the current
// activity of the context is used.
void RiepilogoCosti::CalcolaTotaleSpese()
{
    const ProgettoRiepilogo* progetto = ProgettoMostrato();
    long id = progetto != nullptr ? progetto->idAttivita : m_ctx.IdAttivitaRiepilogo;
    if (id == 0) {
        id = m_ctx.IdAttivita;
    }
    try {
        const std::optional<double> totale = m_servizio.CalcolaTotaleSpese(id, m_criteri);
        // An empty total is a zero amount, written as every other ("0,00").
        lblCosti->setText(frame::FormattaImporto(totale.value_or(0.0), QStringLiteral("###,##0.00")));
    } catch (const platform::Errore& errore) {
        // Clears the amount first, so the total of the project shown before can't be taken for
        // that of the new one.
        lblCosti->clear();
        m_ctx.messaggi.Mostra(QStringLiteral("Errore in Form.RiepilogoCosti::CalcolaTotaleSpese :") +
                                  QString::number(errore.Numero()) + QStringLiteral(" - ") +
                                  errore.Descrizione(),
                              platform::Messaggi::TitoloApplicazione, platform::Icona::Critico);
    }
}

void RiepilogoCosti::IntestaGrigliaRiepilogo()
{
    FlexGrCostisostenuti->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

void RiepilogoCosti::DimensionaColonneRiepilogo()
{
    // The five fractions add up to about 0.91, with two thirds going to the description.
    FlexGrCostisostenuti->ImpostaFrazioni({1.0 / 50, 2.0 / 50, 2.0 / 50, 6.0 / 9, 1.0 / 7});
}

void RiepilogoCosti::IntestaGrigliaGiustificativi()
{
    FlexGrGiustificativi->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

void RiepilogoCosti::DimensionaColonneGiustificativi()
{
    // Wider than the window: the grid scrolls sideways.
    std::vector<double> frazioni{1.0 / 50, 2.0 / 50, 2.0 / 50};
    // Keeps the three narrow columns and gives each further one a sixth. The first three take 0.1
    // together, so six more columns are enough to pass the full width (0.1 + 1.0).
    frazioni.resize(ModelloQuoteRiepilogo::NumeroColonne, 1.0 / 6);
    FlexGrGiustificativi->ImpostaFrazioni(std::move(frazioni));
}

void RiepilogoCosti::SSCommandHelp_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

void RiepilogoCosti::SSCommandEsci_Click()
{
    // Ends exec(). The opener ignores the result code, so closing with accept or reject differs
    // only in that code; what counts for it is whether Fine() holds a value.
    accept();
}

void RiepilogoCosti::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        frame::MostraPercorsoGuida(m_ctx);
        return;
    }
    // Other keys do nothing here: the window closes only through "Esci" or its close box.
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Runs a handler called from a Qt signal. An exception must not travel through Qt's event loop, so
// the request to end the program is copied into m_fine and the window is closed. Other exception
// types are not caught here; the handlers deal with failed reads themselves.
void RiepilogoCosti::Protetto(const std::function<void()>& azione)
{
    try {
        azione();
    } catch (const platform::FineProgramma& fine) {
        // The end of the program leaves the event loop first; the opener passes it on.
        m_fine = fine;
        reject();
    }
}

// Opens the summary modally. The opening data is applied first, because Form_Load takes the work
// area, the criteria and the project to preselect from the context.
void ApriRiepilogoCosti(platform::Contesto& ctx, const AperturaRiepilogo& apertura, QWidget* parent)
{
    apertura.Applica(ctx);
    RiepilogoCosti finestra(ctx, parent);
    finestra.Form_Load();
    finestra.exec();
    if (finestra.Fine()) {
        // Throws a copy of the stored request, so the exception stays valid after the window is
        // destroyed on the way out. By then exec() has returned and no event loop of this window
        // is left to cross.
        throw *finestra.Fine();
    }
}

} // namespace shares
