/*
 * Runs the dialog in which the user picks one project of the current file number and moves on to
 * its declared costs, with the totals by macro-voce shown beneath the choice.
 * ApriSelezionaProgetto builds the window, loads it with Form_Load and then runs it modally;
 * showing it triggers Form_Activate, which refreshes the confirmation notices. The shared state is
 * the Contesto: the chosen project's id is written to IdAttivitaRiepilogo, and the confirmation
 * query and the costs window are handed the context rather than the id. Combo rows and
 * m_elencoProgetti run in parallel, so a combo index is also a list index. A request to end the
 * program raised by the Avanti button is held until the modal loop has closed, then thrown again.
 */
#include "declaration/ui/SelezionaProgetto.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "declaration/AnnullamentoDichiarazione.h"
#include "declaration/ui/DichiarazioneCosti.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "platform/Errore.h"
#include "shares/ui/ColoriGriglia.h"
#include "shares/ui/GrigliaFrazioni.h"

namespace declaration {

using frame::Controllo;
using frame::Etichetta;
using frame::EtichettaValore;
using frame::TraSpazi;

// The project's totals: an empty fixed column, the macro-voce code as shown, its description and
// the amount.
class ModelloTotaliPratica : public QAbstractTableModel
{
public:
    // The headings array and both lists given to ImpostaFrazioni hold one entry per column, so a
    // change here has to be carried to them and to the switches on the column.
    static constexpr int NumeroColonne = 4;

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the rows wholesale with a copy of the caller's vector. The reset pair must enclose
    // the assignment, because attached views drop their cached indexes and row count on it.
    void Carica(const std::vector<TotaleMacroVoce>& totali)
    {
        beginResetModel();
        m_totali = totali;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A valid parent means a cell, and cells of a flat table have no children; answering with
        // the full count there would describe a tree.
        return parent.isValid() ? 0 : static_cast<int>(m_totali.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : NumeroColonne;
    }

    QVariant data(const QModelIndex& indice, int ruolo) const override
    {
        // Rows outside the current list yield an empty value, so an index kept from before a
        // shorter reload cannot read past the end of the vector. With no totals loaded the row
        // count is 0 and each index stops here.
        if (!indice.isValid() || indice.row() >= rowCount()) {
            return {};
        }
        const TotaleMacroVoce& totale = m_totali[static_cast<std::size_t>(indice.row())];
        switch (ruolo) {
        case Qt::DisplayRole:
            switch (indice.column()) {
            case 1:
                return totale.codVisuale.toString();
            case 2:
                return totale.descrizione.toString();
            case 3:
                return totale.TestoImporto();
            // Column 0 is the fixed column: it has no text and is told apart by its background
            // alone.
            default:
                return QString();
            }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Allineamento(indice.column()));
        case Qt::BackgroundRole:
            return indice.column() == 0 ? QVariant(shares::ColoreColonnaFissa()) : QVariant();
        default:
            return {};
        }
    }

    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo) const override
    {
        // Vertical headers get no text from the model, and the range check protects the array
        // access below.
        if (orientamento != Qt::Horizontal || sezione < 0 || sezione >= NumeroColonne) {
            return {};
        }
        // The code column's heading is ten blanks rather than an empty string, so the heading
        // still has a text width of its own if a view sizes the column by its contents.
        static const QString intestazioni[NumeroColonne] = {QString(), QString(10, QLatin1Char(' ')),
                                                            QStringLiteral("Descrizione "),
                                                            QStringLiteral("Importo ")};
        if (ruolo == Qt::DisplayRole) {
            return intestazioni[sezione];
        }
        if (ruolo == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Allineamento(sezione));
        }
        return {};
    }

private:
    // Serves both cells and headings, which keeps a heading aligned with its column: codes
    // centred, amounts to the right, the rest to the left.
    static Qt::Alignment Allineamento(int colonna)
    {
        switch (colonna) {
        case 1:
            return Qt::AlignCenter;
        case 3:
            return Qt::AlignRight | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
        }
    }

    std::vector<TotaleMacroVoce> m_totali;
};

namespace {

// Builds a bold coloured notice that starts hidden. Visibility is decided later by the
// confirmation checks, so no notice shows before its state is known.
QLabel* Avviso(const QString& testo, const QString& nome, const QColor& colore)
{
    auto* etichetta = Etichetta(testo, nome);
    QFont carattere = etichetta->font();
    carattere.setBold(true);
    etichetta->setFont(carattere);
    QPalette colori = etichetta->palette();
    colori.setColor(QPalette::WindowText, colore);
    etichetta->setPalette(colori);
    etichetta->hide();
    return etichetta;
}

} // namespace

// Builds the controls without reading any data; Form_Load must follow before the window is shown.
// The model has the dialog as its parent, so Qt deletes it with the window.
SelezionaProgetto::SelezionaProgetto(platform::Contesto& ctx,
                                     std::function<void(QWidget*)> apriDichiarazioneCosti, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_apriDichiarazioneCosti(std::move(apriDichiarazioneCosti)),
      m_modello(new ModelloTotaliPratica(this))
{
    setObjectName(QStringLiteral("SelezionaProgetto"));
    setWindowTitle(QStringLiteral("Seleziona Progetto"));
    CostruisciControlli();
}

SelezionaProgetto::~SelezionaProgetto() = default;

void SelezionaProgetto::CostruisciControlli()
{
    frmCriteriSelezionati = Controllo(new QGroupBox(QStringLiteral("Criteri Selezionati")),
                                      QStringLiteral("frmCriteriSelezionati"));
    lblAnnoSolare = Etichetta(QStringLiteral("Anno Solare"), QStringLiteral("lblAnnoSolare"));
    lblDatoAnnoSolare = EtichettaValore(QStringLiteral("lblDatoAnnoSolare"));
    lblPeriodo = Etichetta(QStringLiteral("Periodo Solare"), QStringLiteral("lblPeriodo"));
    lblDatoTrimestreSolare = EtichettaValore(QStringLiteral("lblDatoTrimestreSolare"));
    lblNprat = Etichetta(QStringLiteral("N. pratica"), QStringLiteral("lblNprat"));
    lblDatoNprat = EtichettaValore(QStringLiteral("lblDatoNprat"));
    lblNdetermina = Etichetta(QStringLiteral("N. determina"), QStringLiteral("lblNdetermina"));
    lblDatoNdetermina = EtichettaValore(QStringLiteral("lblDatoNdetermina"));
    lbldel = Etichetta(QStringLiteral("del"), QStringLiteral("lbldel"));
    lblDatodel = EtichettaValore(QStringLiteral("lblDatodel"));
    lblNprotAttodiAdesione =
        Etichetta(QStringLiteral("N. prot. Atto di Adesione"), QStringLiteral("lblNprotAttodiAdesione"));
    lblDatoNprotAttodiAdesione = EtichettaValore(QStringLiteral("lblDatoNprotAttodiAdesione"));
    lblDirett = Etichetta(QStringLiteral("Dirett./ Bando"), QStringLiteral("lblDirett"));
    lblDatoDirett = EtichettaValore(QStringLiteral("lblDatoDirett"));
    lblAnnoGest = Etichetta(QStringLiteral("Anno Gest."), QStringLiteral("lblAnnoGest"));
    lblDatoAnnoGest = EtichettaValore(QStringLiteral("lblDatoAnnoGest"));

    auto* criteri = new QGridLayout(frmCriteriSelezionati);
    const QList<QPair<QLabel*, QLabel*>> coppie = {{lblAnnoSolare, lblDatoAnnoSolare},
                                                   {lblPeriodo, lblDatoTrimestreSolare},
                                                   {lblDirett, lblDatoDirett},
                                                   {lblAnnoGest, lblDatoAnnoGest},
                                                   {lblNprat, lblDatoNprat},
                                                   {lblNdetermina, lblDatoNdetermina},
                                                   {lbldel, lblDatodel},
                                                   {lblNprotAttodiAdesione, lblDatoNprotAttodiAdesione}};
    frame::DisponiCoppie(*criteri, coppie, 4);

    frmProgetto = Controllo(new QGroupBox(QStringLiteral(" Selezionare Progetto che si desidera gestire ")),
                            QStringLiteral("frmProgetto"));
    lblScrittaProgetti = Etichetta(QStringLiteral("Progr. Attività - Anno di inizio - Denominazione"),
                                   QStringLiteral("lblScrittaProgetti"));
    CmbSelezioneProgetto = Controllo(new QComboBox, QStringLiteral("CmbSelezioneProgetto"));
    // The combo's width follows the fixed minimum of 30 characters instead of its longest entry,
    // so a long project title cannot force the whole window wider.
    CmbSelezioneProgetto->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CmbSelezioneProgetto->setMinimumContentsLength(30);
    auto* progetto = new QVBoxLayout(frmProgetto);
    progetto->addWidget(lblScrittaProgetti);
    progetto->addWidget(CmbSelezioneProgetto);

    frmTotali =
        Controllo(new QGroupBox(QStringLiteral(" Totali della pratica ")), QStringLiteral("frmTotali"));
    FlexGrTotalidellaPratica =
        Controllo(new shares::GrigliaFrazioni, QStringLiteral("FlexGrTotalidellaPratica"));
    FlexGrTotalidellaPratica->setModel(m_modello);
    FlexGrTotalidellaPratica->setSelectionMode(QAbstractItemView::SingleSelection);
    FlexGrTotalidellaPratica->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlexGrTotalidellaPratica->setMinimumHeight(fontMetrics().height() * 10);
    lblScrittaTotale = Etichetta(QStringLiteral("Totale della pratica"), QStringLiteral("lblScrittaTotale"));
    lblDatoTotaledellapratica = EtichettaValore(QStringLiteral("lblDatoTotaledellapratica"));
    lblDatoTotaledellapratica->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Reserves room for an amount in the hundreds of millions, measured in the current font, so
    // the label does not change width as ordinary totals are loaded.
    lblDatoTotaledellapratica->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral(" 000.000.000,00 ")));
    auto* totale = new QHBoxLayout;
    totale->addStretch();
    totale->addWidget(lblScrittaTotale);
    totale->addWidget(lblDatoTotaledellapratica);
    auto* totali = new QVBoxLayout(frmTotali);
    totali->addWidget(FlexGrTotalidellaPratica);
    totali->addLayout(totale);

    lblDichiarazioneCompletata =
        Avviso(QString(12, QLatin1Char(' ')) +
                   QStringLiteral("DICHIARAZIONE DEI COSTI COMPLETATA PER LA PRATICA SELEZIONATA") +
                   QString(19, QLatin1Char(' ')) +
                   QStringLiteral("e' possibile stampare la Dichiarazione Periodica delle Spese"),
               QStringLiteral("lblDichiarazioneCompletata"), QColor(0, 128, 0));
    lblDichiarazioneCompletata->setWordWrap(true);
    LblDichiarazConfermata = Avviso(QStringLiteral("DICHIARAZIONE CONFERMATA"),
                                    QStringLiteral("LblDichiarazConfermata"), QColor(0, 0, 192));
    lblDichiarazioneNONconfermata =
        Avviso(QStringLiteral("DICHIARAZIONE NON CONFERMATA"),
               QStringLiteral("lblDichiarazioneNONconfermata"), QColor(192, 0, 0));

    SSCommandConferma =
        Controllo(new QPushButton(QStringLiteral("Avanti")), QStringLiteral("SSCommandConferma"));
    SSCommandEsci = Controllo(new QPushButton(QStringLiteral("Esci")), QStringLiteral("SSCommandEsci"));
    // Push buttons in a QDialog are auto-default unless told otherwise; switching this off keeps
    // Enter from pressing Avanti or Esci while the focus is elsewhere.
    for (QPushButton* pulsante : {SSCommandConferma, SSCommandEsci}) {
        pulsante->setAutoDefault(false);
    }
    SSCommandHelp = Controllo(new QToolButton, QStringLiteral("SSCommandHelp"));
    SSCommandHelp->setIconSize(QSize(32, 32));
    auto* stati = new QVBoxLayout;
    stati->addWidget(LblDichiarazConfermata);
    stati->addWidget(lblDichiarazioneNONconfermata);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addLayout(stati);
    pulsanti->addStretch();
    pulsanti->addWidget(SSCommandHelp);
    pulsanti->addWidget(SSCommandConferma);
    pulsanti->addWidget(SSCommandEsci);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frmCriteriSelezionati);
    layout->addWidget(frmProgetto);
    // The totals box is the one row with a stretch factor, so extra height goes to the grid.
    layout->addWidget(frmTotali, 1);
    layout->addWidget(lblDichiarazioneCompletata);
    layout->addLayout(pulsanti);

    // The size is counted in text lines so that it follows the font: a line height of 16 pixels
    // asks for 768 by 544. It is then cut to the available screen area, and last raised to the
    // layout's minimum, which therefore wins even on a screen smaller than that.
    const int riga = fontMetrics().height();
    QSize misura(riga * 48, riga * 34);
    if (const QScreen* schermo = screen()) {
        misura = misura.boundedTo(schermo->availableGeometry().size());
    }
    resize(misura.expandedTo(minimumSizeHint()));
    // The completed declaration's notice wraps on several lines: the window grows to keep the totals whole.
    new frame::AltezzaAdattata(*this, true);

    // Clearing and filling the combo also change its index; the flag keeps those changes from
    // overwriting the remembered project and querying its confirmation.
    connect(CmbSelezioneProgetto, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_riempimento) {
            CmbSelezioneProgetto_Click();
        }
    });
    // The handler goes through Protetto because an exception must not travel up through Qt's event
    // loop.
    connect(SSCommandConferma, &QPushButton::clicked, this,
            [this] { Protetto([this] { SSCommandConferma_Click(); }); });
    connect(SSCommandEsci, &QPushButton::clicked, this, &SelezionaProgetto::SSCommandEsci_Click);
    connect(SSCommandHelp, &QToolButton::clicked, this, &SelezionaProgetto::SSCommandHelp_Click);
}

// The order matters: the total is set to 0 first because the totals load leaves it untouched on
// failure or when there are no rows. The projects come last, since restoring the remembered one
// runs the selection handler and updates the confirmation notices.
void SelezionaProgetto::Form_Load()
{
    SSCommandHelp->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    SSCommandConferma->setIcon(frame::Immagini::Icona(QStringLiteral("ImgAggUno")));
    MostraCriteriSelezionati();
    lblDatoTotaledellapratica->setText(QStringLiteral("0"));
    CaricaQuotePartePerCorso();
    CaricaProgetti();
}

void SelezionaProgetto::MostraCriteriSelezionati()
{
    lblDatoAnnoSolare->setText(TraSpazi(m_ctx.AnnoSolare));
    lblDatoTrimestreSolare->setText(TraSpazi(m_ctx.Periodo));
    lblDatoNprat->setText(TraSpazi(m_ctx.NumPratica));
    lblDatoNdetermina->setText(TraSpazi(m_ctx.NumDetermina));
    lblDatodel->setText(TraSpazi(m_ctx.DataDetermina));
    lblDatoNprotAttodiAdesione->setText(TraSpazi(m_ctx.NumProtAtto));
    // A numeric code is shown without leading zeros or surrounding blanks, so "007" appears as
    // "7". Text that does not parse as a number, an empty code included, is shown as it stands.
    bool numerico = false;
    const qlonglong direttiva = m_ctx.CodDiret.trimmed().toLongLong(&numerico);
    lblDatoDirett->setText(TraSpazi(numerico ? QString::number(direttiva) : m_ctx.CodDiret));
    lblDatoAnnoGest->setText(TraSpazi(m_ctx.AnnGest));
    lblPeriodo->setText(frame::DidascaliaPeriodo(m_ctx.EtichettaPeriodo));
}

// False means that the read failed and was already reported, which lets callers tell a failure
// from a successful read with no rows. On failure the caller's vector is not assigned.
bool SelezionaProgetto::CaricaTotali(std::vector<TotaleMacroVoce>& totali)
{
    try {
        totali = TotaliPratica(m_ctx);
        return true;
    } catch (const platform::Errore&) {
        // Yes abandons the fill; No ends the program.
        frame::SegnalaErroreRecordset(m_ctx.messaggi, QStringLiteral("rstQuotePartePerCorso"));
        return false;
    }
}

// Grid and overall total are refreshed from the same vector, so the figure below always belongs to
// the rows above it.
void SelezionaProgetto::MostraTotali(const std::vector<TotaleMacroVoce>& totali)
{
    m_modello->Carica(totali);
    lblDatoTotaledellapratica->setText(TestoTotalePratica(totali));
}

// The load done at opening. An empty result passes silently here, unlike in CaricaTotaliPratica,
// and leaves the grid as it was.
void SelezionaProgetto::CaricaQuotePartePerCorso()
{
    std::vector<TotaleMacroVoce> totali;
    if (!CaricaTotali(totali) || totali.empty()) {
        return;
    }
    MostraTotali(totali);
    // The shares add up to about 0.975 of the width (0.02 + 0.0625 + 0.75 + 0.143), with most of
    // it going to the description.
    FlexGrTotalidellaPratica->ImpostaFrazioni({1.0 / 50, 1.0 / 16, 3.0 / 4, 1.0 / 7});
}

// Reloads the totals and tells the user when there are none; in that case, as after a failed read,
// the rows and total already on display stay.
void SelezionaProgetto::CaricaTotaliPratica()
{
    std::vector<TotaleMacroVoce> totali;
    if (!CaricaTotali(totali)) {
        return;
    }
    if (totali.empty()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Non ci sono Progetti Disponibili. "));
        return;
    }
    MostraTotali(totali);
    // The first three columns take 0.02 + 0.125 + 0.625 = 0.77, and the amount gets the remaining
    // 0.23, so the shares fill the width exactly.
    const double primi = 1.0 / 50 + 1.0 / 8 + 5.0 / 8;
    FlexGrTotalidellaPratica->ImpostaFrazioni({1.0 / 50, 1.0 / 8, 5.0 / 8, 1.0 - primi});
}

// Combo and list are emptied together before the query, so a failure or an empty result leaves
// both empty and the index checks elsewhere treat it as no selection.
void SelezionaProgetto::CaricaProgetti()
{
    m_riempimento = true;
    CmbSelezioneProgetto->clear();
    m_elencoProgetti.clear();
    m_riempimento = false;
    try {
        m_elencoProgetti = ProgettiPratica(m_ctx);
    } catch (const platform::Errore&) {
        frame::SegnalaErroreRecordset(m_ctx.messaggi, QStringLiteral("rstProgettidellaPratica"));
        return;
    }
    if (m_elencoProgetti.empty()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Non sono presenti quote parte. "));
        return;
    }
    // Stays at -1 when no project carries the remembered id, and the combo is then left without a
    // selection. If several entries shared the id, the last would be taken.
    int ricordato = -1;
    m_riempimento = true;
    for (std::size_t i = 0; i < m_elencoProgetti.size(); ++i) {
        CmbSelezioneProgetto->addItem(m_elencoProgetti[i].Testo());
        if (m_elencoProgetti[i].idAttivita == m_ctx.IdAttivitaRiepilogo) {
            ricordato = static_cast<int>(i);
        }
    }
    // The combo picks its first entry by itself: nothing is picked until the remembered one is.
    CmbSelezioneProgetto->setCurrentIndex(-1);
    m_riempimento = false;
    // Done with the flag lowered so that the selection handler runs. With ids 4, 7, 9 and 7
    // remembered, the index goes from -1 to 1 and the handler fires once. Going through -1 also
    // matters for the first row: setting 0 on a combo already at 0 would emit no signal.
    if (ricordato >= 0) {
        CmbSelezioneProgetto->setCurrentIndex(ricordato);
    }
}

// The id goes into the context before the labels are refreshed, because the confirmation query
// receives nothing but the context. An index of -1 leaves the previously remembered project in
// place.
void SelezionaProgetto::CmbSelezioneProgetto_Click()
{
    const int indice = CmbSelezioneProgetto->currentIndex();
    if (indice < 0 || indice >= static_cast<int>(m_elencoProgetti.size())) {
        return;
    }
    m_ctx.IdAttivitaRiepilogo = m_elencoProgetti[static_cast<std::size_t>(indice)].idAttivita;
    ImpostaEtichetteConferma();
}

bool SelezionaProgetto::ProgettiConfermati()
{
    // The qualification is needed: inside the class, the member of the same name hides the free
    // function.
    return declaration::ProgettiConfermati(m_ctx);
}

// A failed query is reported with its number and description and then counts as not confirmed, so
// the red notice appears.
bool SelezionaProgetto::DichiarazioneConfermata()
{
    try {
        return declaration::DichiarazioneConfermata(m_ctx);
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(QStringLiteral("Errore in Form.SelezionaProgetto::DichiarazioneConfermata :") +
                                  QString::number(errore.Numero()) + QStringLiteral(" - ") +
                                  errore.Descrizione(),
                              platform::Messaggi::TitoloApplicazione, platform::Icona::Critico);
        return false;
    }
}

// Exactly one of the two notices is visible afterwards, whether or not a project is selected.
void SelezionaProgetto::ImpostaEtichetteConferma()
{
    const bool confermata = DichiarazioneConfermata();
    LblDichiarazConfermata->setVisible(confermata);
    lblDichiarazioneNONconfermata->setVisible(!confermata);
}

// Runs when the window is shown and again after the costs window returns. The completed notice
// depends on the projects' confirmation, the other two on the declaration's.
void SelezionaProgetto::Form_Activate()
{
    lblDichiarazioneCompletata->setVisible(ProgettiConfermati());
    ImpostaEtichetteConferma();
}

// Without a valid selection it offers to choose one: Yes moves the focus to the combo, any other
// answer just returns, and the costs window is not opened in either case.
void SelezionaProgetto::SSCommandConferma_Click()
{
    const int indice = CmbSelezioneProgetto->currentIndex();
    if (indice < 0 || indice >= static_cast<int>(m_elencoProgetti.size())) {
        if (m_ctx.messaggi.Mostra(
                QStringLiteral("Per accedere alla funzione occorre selezionare un progetto. \r\n"
                               "Selezionarlo ora?"),
                QStringLiteral("Nessun Progetto"), platform::Icona::Nessuna,
                platform::Pulsanti::SiNo) == platform::Risposta::Si) {
            CmbSelezioneProgetto->setFocus();
        }
        return;
    }
    // The opener is passed just the parent widget, so the project reaches the costs window through
    // the context and must be stored before the call.
    m_ctx.IdAttivitaRiepilogo = m_elencoProgetti[static_cast<std::size_t>(indice)].idAttivita;
    // Calling an empty std::function would throw; with no opener set, the button merely refreshes
    // the notices.
    if (m_apriDichiarazioneCosti) {
        m_apriDichiarazioneCosti(this);
    }
    // Back from the costs window: a confirmation or a cancellation made there shows at once.
    Form_Activate();
}

void SelezionaProgetto::SSCommandEsci_Click()
{
    accept();
}

void SelezionaProgetto::SSCommandHelp_Click()
{
    frame::MostraAiuto(m_ctx, 30001);
}

// Qt also sends show events when a minimized window is restored, so the notices are queried again
// then, not just at the first opening.
void SelezionaProgetto::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    Form_Activate();
}

// Keeps a copy of the end-of-program request and closes the dialog, so that exec returns normally
// and the request can be raised again outside the event loop. Other exceptions are not caught
// here.
void SelezionaProgetto::Protetto(const std::function<void()>& azione)
{
    try {
        azione();
    } catch (const platform::FineProgramma& fine) {
        m_fine = fine;
        reject();
    }
}

// Blocks until the window closes. The opener may hold the context by reference because it lives
// inside the dialog, which is destroyed before this function returns.
void ApriSelezionaProgetto(platform::Contesto& ctx, QWidget* parent)
{
    SelezionaProgetto finestra(
        ctx,
        [&ctx](QWidget* genitore) {
            ApriDichiarazioneCosti(ctx, ApritoriCostiSostenuti::DelProgramma(ctx), genitore);
        },
        parent);
    // Loading happens before the modal loop, so an exception that leaves it goes straight to the
    // caller without passing through Protetto.
    finestra.Form_Load();
    finestra.exec();
    // The dialog's result code is not used: a stored request is what separates an ordinary exit
    // from one that must end the program.
    if (finestra.Fine()) {
        throw *finestra.Fine();
    }
}

} // namespace declaration
