/*
 * Shows and saves the final data of one activity: either its duration and expenses, or, when it is
 * not reported, the cause and date of its suppression. The constructor builds the controls, and
 * the first show loads the activity's row and sets the controls by course type and by the stored
 * answer. Much of the display is driven by the tick box, whose handler switches between the two
 * halves both for the user and during the load. Confirm checks the input, saves it and closes.
 * Every way out through done() refreshes the status label of the selection window, which must
 * therefore outlive this one.
 */
#include "finalreport/ui/Sez1_Consuntivo_P.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "finalreport/ui/ControlliSezione1.h"
#include "finalreport/ui/Sez1_SelCorso.h"
#include "frame/Formattazione.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/Immagini.h"
#include "platform/Errore.h"
#include "shares/AperturaRiepilogo.h"
#include "shares/ui/RiepilogoCosti.h"

namespace finalreport {

using frame::Controllo;

namespace {

// These texts are compared with m_ctx.TipoCorso to choose frames and fields, so they must match
// the values stored there to the letter.
const QString Principale = QStringLiteral("CORSO PRINCIPALE");
const QString Accorpato = QStringLiteral("CORSO ACCORPATO");
const QString DiProgetto = QStringLiteral("CORSO DI PROGETTO");
const QString Intervento = QStringLiteral("INTERVENTO HANDICAP");

// MostraCausaleEData cuts this text at fixed positions, so a change of the date format here must
// be carried over there.
QString TestoData(const QVariant& data)
{
    return frame::FormattaCampo(data, QStringLiteral("dat"));
}

} // namespace

// The mode comes from ctx.ModalitaSezione1, which has to be set before the window is built, since
// title and help topic are chosen in here. An empty riepilogo is accepted: cmdRiepilogo_Click then
// opens the cost summary itself.
Sez1_Consuntivo_P::Sez1_Consuntivo_P(platform::Contesto& ctx, Sez1_SelCorso& selezione, std::function<void()> riepilogo,
                                     QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_selezione(selezione), m_riepilogo(std::move(riepilogo)),
      m_modo(ctx.ModalitaSezione1)
{
    setObjectName(QStringLiteral("Sez1_Consuntivo_P"));
    setWindowTitle(QStringLiteral("Sez. 1 - Dati di Consuntivo"));

    m_criteri = CreaCriteriSezione1(this, {QStringLiteral("Label4"), QStringLiteral("Label3"), QStringLiteral("Label10"),
                                           QStringLiteral("Label1"), QStringLiteral("Label12"), QStringLiteral("Label13")});
    lblAnnoGest = m_criteri.lblAnnoGest;
    lblDirettiva = m_criteri.lblDirettiva;
    lblNprat = m_criteri.lblNprat;
    lblNumDetermina = m_criteri.lblNumDetermina;
    lblDataDetermina = m_criteri.lblDataDetermina;
    lblNProt = m_criteri.lblNProt;

    auto* progetto = Controllo(new QGroupBox(QStringLiteral(" Progetto Selezionato "), this), QStringLiteral("Frame1"));
    lblAttivitaFormativa = frame::EtichettaValore(QStringLiteral("lblAttivitaFormativa"));
    lblDataInizio = frame::EtichettaValore(QStringLiteral("lblDataInizio"));
    lblDataFine = frame::EtichettaValore(QStringLiteral("lblDataFine"));
    lblStatoAvanzam = frame::EtichettaValore(QStringLiteral("lblStatoAvanzam"));
    lblStatoAvanzDesc = frame::EtichettaValore(QStringLiteral("lblStatoAvanzDesc"));
    // The date boxes keep the width of a date while empty.
    for (QLabel* data : {lblDataInizio, lblDataFine}) {
        data->setMinimumWidth(data->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000  ")));
    }
    auto* grigliaProgetto = new QGridLayout(progetto);
    grigliaProgetto->addWidget(frame::Etichetta(QStringLiteral("Progetto"), QStringLiteral("Label2")), 0, 0);
    grigliaProgetto->addWidget(lblAttivitaFormativa, 0, 1, 1, 5);
    grigliaProgetto->addWidget(frame::Etichetta(QStringLiteral("Data Inizio"), QStringLiteral("Label9")), 1, 0);
    grigliaProgetto->addWidget(lblDataInizio, 1, 1);
    grigliaProgetto->addWidget(frame::Etichetta(QStringLiteral("Data Fine"), QStringLiteral("Label11")), 1, 2);
    grigliaProgetto->addWidget(lblDataFine, 1, 3);
    grigliaProgetto->addWidget(frame::Etichetta(QStringLiteral("Stato Avanzamento"), QStringLiteral("Label5")), 2, 0);
    grigliaProgetto->addWidget(lblStatoAvanzam, 2, 1);
    grigliaProgetto->addWidget(lblStatoAvanzDesc, 2, 2, 1, 4);
    grigliaProgetto->setColumnStretch(5, 1);

    Frame11 = Controllo(new QGroupBox(QStringLiteral(" Spese "), this), QStringLiteral("Frame11"));
    dbGridSpese_C = CreaGrigliaSpese(QStringLiteral("dbGridSpese_C"), Frame11);
    (new QVBoxLayout(Frame11))->addWidget(dbGridSpese_C);

    Frame10 = Controllo(new QGroupBox(this), QStringLiteral("Frame10"));
    txtTotOre_C = Controllo(new QLineEdit(Frame10), QStringLiteral("txtTotOre_C"));
    txtTotOre_C->setMaxLength(5);
    txtTotOre_C->setAlignment(Qt::AlignRight);
    frame::InstallaFiltroTasti(txtTotOre_C, ctx.messaggi, frame::TipoFiltro::Numerico);
    auto* durata = new QHBoxLayout(Frame10);
    durata->addWidget(frame::Etichetta(QStringLiteral("Durata del progetto in giorni"), QStringLiteral("Label8")));
    durata->addWidget(txtTotOre_C);
    durata->addStretch(1);

    Frame8 = Controllo(new QGroupBox(this), QStringLiteral("Frame8"));
    // Holds the tick box and the suppression fields together, so that enabling or disabling this
    // one widget governs them as a group.
    Picture1 = Controllo(new QFrame(Frame8), QStringLiteral("Picture1"));
    chkNonRendicontato = Controllo(new QCheckBox(QStringLiteral("Non Rendicontato")), QStringLiteral("chkNonRendicontato"));
    Label26 = frame::Etichetta(QStringLiteral("Causale"), QStringLiteral("Label26"));
    cmbCausaleSoppr = Controllo(new QComboBox, QStringLiteral("cmbCausaleSoppr"));
    // Sizes the box for 30 characters instead of its longest entry, so long causes do not stretch
    // the window.
    cmbCausaleSoppr->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbCausaleSoppr->setMinimumContentsLength(30);
    Label25 = frame::Etichetta(QStringLiteral("Data Soppr."), QStringLiteral("Label25"));
    txtDataSopprGG = Controllo(new QLineEdit, QStringLiteral("txtDataSopprGG"));
    txtDataSopprMM = Controllo(new QLineEdit, QStringLiteral("txtDataSopprMM"));
    txtDataSopprAA = Controllo(new QLineEdit, QStringLiteral("txtDataSopprAA"));
    Label23 = frame::Etichetta(QStringLiteral("/"), QStringLiteral("Label23"));
    Label24 = frame::Etichetta(QStringLiteral("/"), QStringLiteral("Label24"));
    for (const auto& [data, lunghezza] :
         {std::pair{txtDataSopprGG, 2}, std::pair{txtDataSopprMM, 2}, std::pair{txtDataSopprAA, 4}}) {
        // A plain copy of the pointer, because before C++20 a lambda cannot capture a structured
        // binding, and the one below needs the box.
        QLineEdit* casella = data;
        casella->setMaxLength(lunghezza);
        // Wide enough for two digits more than can be typed: four zeros for day and month, six for
        // the year.
        casella->setFixedWidth(casella->fontMetrics().horizontalAdvance(QString(lunghezza + 2, QLatin1Char('0'))));
        frame::InstallaFiltroTasti(casella, ctx.messaggi, frame::TipoFiltro::Numerico);
        // Lets eventFilter tidy the text when the user leaves the box. It is separate from the key
        // filter installed just above.
        casella->installEventFilter(this);
        connect(casella, &QLineEdit::textChanged, this, [this, casella] { DataSoppr_Change(casella); });
    }
    auto* soppressione = new QHBoxLayout(Picture1);
    soppressione->setContentsMargins(0, 0, 0, 0);
    soppressione->addWidget(chkNonRendicontato);
    soppressione->addWidget(Label26);
    soppressione->addWidget(cmbCausaleSoppr, 1);
    soppressione->addWidget(Label25);
    soppressione->addWidget(txtDataSopprGG);
    soppressione->addWidget(Label23);
    soppressione->addWidget(txtDataSopprMM);
    soppressione->addWidget(Label24);
    soppressione->addWidget(txtDataSopprAA);
    // Default wording; CaricaConsuntivoAttivita replaces it when a cause or a progress description
    // is stored.
    lblNonRendicontato = frame::Etichetta(
        QStringLiteral("ATTIVITA' FORMATIVA RITIRATA DALL'OPERATORE IN FASE DI RENDICONTO"), QStringLiteral("lblNonRendicontato"));
    lblNonRendicontato->setWordWrap(true);
    auto* riquadro = new QVBoxLayout(Frame8);
    riquadro->addWidget(Picture1);
    riquadro->addWidget(lblNonRendicontato);

    cmdRiepilogo = Controllo(new QPushButton(QStringLiteral("Riepilogo Costi")), QStringLiteral("cmdRiepilogo"));
    CmdAnnul = Controllo(new QPushButton(QStringLiteral("Indietro")), QStringLiteral("CmdAnnul"));
    CmdConfer = Controllo(new QPushButton(QStringLiteral("Conferma")), QStringLiteral("CmdConfer"));
    cmdAiuto = Controllo(new QToolButton, QStringLiteral("cmdAiuto"));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addWidget(cmdRiepilogo);
    pulsanti->addStretch(1);
    pulsanti->addWidget(CmdConfer);
    pulsanti->addWidget(CmdAnnul);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_criteri.Frame6);
    layout->addWidget(progetto);
    layout->addWidget(Frame11, 1);
    layout->addWidget(Frame10);
    layout->addWidget(Frame8);
    layout->addLayout(pulsanti);

    // toggled fires when the state really changes, by mouse or by code, so the load can use the
    // same handler as the user. Like the two connections below, it also marks the data as modified
    // during the load; Form_Activate clears that mark at its end.
    connect(chkNonRendicontato, &QCheckBox::toggled, this, &Sez1_Consuntivo_P::chkNonRendicontato_Click);
    connect(cmbCausaleSoppr, &QComboBox::currentTextChanged, this, [this] { m_datiModificati = true; });
    connect(txtTotOre_C, &QLineEdit::textChanged, this, &Sez1_Consuntivo_P::txtTotOre_C_Change);
    connect(CmdConfer, &QPushButton::clicked, this, &Sez1_Consuntivo_P::CmdConfer_Click);
    connect(CmdAnnul, &QPushButton::clicked, this, &Sez1_Consuntivo_P::CmdAnnul_Click);
    connect(cmdRiepilogo, &QPushButton::clicked, this, &Sez1_Consuntivo_P::cmdRiepilogo_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, &Sez1_Consuntivo_P::cmdAiuto_Click);

    // Form_Load.
    cmdAiuto->setEnabled(true);
    cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    CmdAnnul->setIcon(frame::Immagini::Icona(QStringLiteral("ImgRimUno")));
    // A mode other than these two keeps the title given at the top of the constructor.
    if (m_modo == ModoConsuntivo) {
        setWindowTitle(QStringLiteral("Sez. 1 - Dati di Consuntivo"));
        m_contestoAiuto = 20700;
    } else if (m_modo == ModoRiconosciuto) {
        setWindowTitle(QStringLiteral("Sez. 1 - Dati Riconosciuto Certificato"));
        m_contestoAiuto = 20700;
    }
    // Lets the next Form_Activate run; that method clears the flag as soon as it has shown the
    // criteria. Without this line the window would open with no data.
    m_ctx.PrimaAttivazioneQP = true;
    // Must come after the combo box exists and before the load, which looks up the stored cause in
    // this list.
    CaricaCausaliSoppressione();
    lblNonRendicontato->hide();
    MostraSoppressione(false);
}

// Qt sends a show event each time the window reappears; m_attivata keeps the load to the first
// one, so later shows do not overwrite what the user typed.
void Sez1_Consuntivo_P::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!m_attivata) {
        Form_Activate();
    }
}

// Loads the window in a fixed order: the row, the course type, whether the activity can be
// reported, then the fields. Each step reads what the previous ones left in m_riga,
// m_ctx.TipoCorso and m_attivitaRendicontabile. After that come the locks for the recognised mode
// and for a report already transmitted.
void Sez1_Consuntivo_P::Form_Activate()
{
    if (m_attivata || !m_ctx.PrimaAttivazioneQP) {
        return;
    }
    // Set before anything that can fail or open a message box, so neither an error nor a second
    // show event starts the load again.
    m_attivata = true;
    MostraCriteriSezione1(m_criteri, m_ctx);
    m_ctx.PrimaAttivazioneQP = false;
    lblAttivitaFormativa->setText(m_selezione.cmbCorsi->currentText());
    try {
        // The row kept here serves the later methods as a snapshot; only the duration is refreshed
        // in it afterwards, by MostraDurataCorso.
        m_riga = LeggiRigaCorso(m_ctx, m_ctx.IdAttivita);
        const TipoCorsoRisolto tipo = DeterminaTipoCorso(m_riga.tipoAttivita, m_riga.progrAccorp, m_ctx.StrutturaProgetto);
        if (tipo.strutturaIgnota) {
            // Refused, not the end of the program: the window only shows and can be left.
            m_ctx.messaggi.Mostra(TestoStrutturaIgnota, QStringLiteral("PELVAN"), platform::Icona::Critico);
            // CmdConfer_Click tests this too, so nothing can be saved even if the button were
            // enabled again. The return also skips the notice about a transmitted report.
            m_rifiutata = true;
            for (QWidget* controllo : std::initializer_list<QWidget*>{Frame10, Frame8, Frame11, CmdConfer}) {
                controllo->setEnabled(false);
            }
            return;
        }
        // When no type is worked out, TipoCorso keeps the value it already had.
        if (tipo.tipo) {
            m_ctx.TipoCorso = *tipo.tipo;
        }
        MostraStato();
        // Has to follow the assignment of TipoCorso, which it takes as input, and precede the
        // load, which branches on the result.
        m_attivitaRendicontabile = CalcolaAttivitaRendicontabile(m_ctx, m_ctx.TipoCorso, m_riga);
        if (m_modo == ModoConsuntivo || m_modo == ModoRiconosciuto) {
            CaricaConsuntivoAttivita();
        }
        // Done after the load because the tick box handler enables Frame10, and Frame11 too unless
        // the course is merged; the other way round these locks could be undone.
        if (m_modo == ModoRiconosciuto) {
            Frame10->setEnabled(false);
            Frame11->setEnabled(false);
        }
    } catch (const platform::Errore& errore) {
        MostraErrore(QStringLiteral("Form_Activate"), errore);
    }
    // Outside the try block, so a transmitted report is locked even when the load failed. The
    // input controls are disabled one by one, which holds even if their frames are enabled again;
    // the cost summary and the help stay usable.
    if (m_ctx.RendicontoTrasmesso) {
        m_ctx.messaggi.Mostra(QStringLiteral("Per l'attività selezionata è già stato stampato il mod. R/1 in definitivo.\r\n"
                                             "Non sarà pertanto possibile apportare alcuna modifica alla situazione di "
                                             "rendiconto già dichiarata/certificata"),
                              QStringLiteral("Rendiconto già trasmesso"), platform::Icona::Informazione);
        CmdAnnul->setText(QStringLiteral("Esci"));
        CmdAnnul->setFocus();
        for (QWidget* controllo : std::initializer_list<QWidget*>{txtTotOre_C, chkNonRendicontato, cmbCausaleSoppr,
                                                                  txtDataSopprGG, txtDataSopprMM, txtDataSopprAA,
                                                                  CmdConfer}) {
            controllo->setEnabled(false);
        }
        m_consuntivoEsistente = false;
    }
    // Filling the controls fired their change signals. Clearing the mark last means that only
    // later changes count when CmdConfer_Click decides whether the certified data must be
    // reconfirmed.
    m_datiModificati = false;
}

void Sez1_Consuntivo_P::MostraStato()
{
    // Reads the row again instead of using m_riga, so the status shown is the one stored now. An
    // error goes up to the caller, which shows it.
    const RigaCorsoSezione1 riga = LeggiRigaCorso(m_ctx, m_ctx.IdAttivita);
    lblStatoAvanzam->setText(riga.stato.statoAvanzamento.toString());
    lblStatoAvanzDesc->setText(riga.descrizioneStato);
}

void Sez1_Consuntivo_P::CaricaCausaliSoppressione()
{
    cmbCausaleSoppr->clear();
    // The blank entry at index 0 stands for "no cause": SvuotaSoppressione selects it and
    // ControllaDatiConsuntivo refuses it. It is also what remains if the load below fails.
    cmbCausaleSoppr->addItem(QString());
    try {
        // The qualified name is needed: the member of the same name would hide the function of the
        // namespace.
        cmbCausaleSoppr->addItems(finalreport::CaricaCausaliSoppressione(m_ctx));
    } catch (const platform::Errore& errore) {
        MostraErrore(QStringLiteral("CaricaCausaliSoppressione"), errore);
    }
}

// Changes visibility only; the contents stay until SvuotaSoppressione empties them, and the tick
// box itself is not touched.
void Sez1_Consuntivo_P::MostraSoppressione(bool visibile)
{
    for (QWidget* controllo : std::initializer_list<QWidget*>{Label26, cmbCausaleSoppr, Label25, txtDataSopprGG,
                                                              txtDataSopprMM, txtDataSopprAA, Label23, Label24}) {
        controllo->setVisible(visibile);
    }
}

void Sez1_Consuntivo_P::SvuotaSoppressione()
{
    cmbCausaleSoppr->setCurrentIndex(0);
    txtDataSopprGG->clear();
    txtDataSopprMM->clear();
    txtDataSopprAA->clear();
}

// The stored cause and suppression date into their controls; a cause outside the list is added to it.
void Sez1_Consuntivo_P::MostraCausaleEData()
{
    const QString voce = VoceCausaleSoppressione(m_ctx, m_riga.stato.causaleSoppressione);
    // With no entry for the stored cause the selection stays as it is.
    if (!voce.isEmpty()) {
        int indice = cmbCausaleSoppr->findText(voce);
        // Appending puts the entry last: with a blank and four causes in the list the count
        // becomes 6 and the new entry has index 5. Without this a stored cause missing from the
        // list could not be shown or saved again.
        if (indice < 0) {
            cmbCausaleSoppr->addItem(voce);
            indice = cmbCausaleSoppr->count() - 1;
        }
        cmbCausaleSoppr->setCurrentIndex(indice);
    }
    // The cuts expect two digits, a separator, two digits, a separator and four digits:
    // "07/03/2001" gives "07" from 0, "03" from 3 and "2001" from 6. An empty text empties the
    // three boxes.
    const QString data = TestoData(m_riga.dataSoppressione);
    txtDataSopprGG->setText(data.mid(0, 2));
    txtDataSopprMM->setText(data.mid(3, 2));
    txtDataSopprAA->setText(data.mid(6, 4));
}

// Runs chkNonRendicontato_Click only if the state changes. Asking for the state the box already
// has does nothing, and callers that need the handler must first set the opposite.
void Sez1_Consuntivo_P::ImpostaSpunta(bool spuntata)
{
    chkNonRendicontato->setChecked(spuntata);
}

// Lays out the window for the state of the box. Ticked hides duration and expenses and chooses
// between the suppression fields and the explanatory label; unticked does the reverse and empties
// the suppression fields. In both cases duration and expenses are then loaded again.
void Sez1_Consuntivo_P::chkNonRendicontato_Click()
{
    try {
        if (chkNonRendicontato->isChecked()) {
            Frame10->hide();
            Frame11->hide();
            MostraStato();
            // Three cases: a reportable activity shows the suppression fields for the user to
            // fill; one neither reportable nor Concluso(35) shows them already filled from the
            // row; one not reportable but Concluso(35) shows just the label, with the fields
            // emptied.
            if (m_attivitaRendicontabile) {
                MostraSoppressione(true);
                lblNonRendicontato->hide();
            } else if (!m_riga.stato.Concluso(35)) {
                MostraSoppressione(true);
                lblNonRendicontato->hide();
                lblDataInizio->setText(TestoData(m_riga.dataInizio));
                lblDataFine->setText(TestoData(m_riga.dataFine));
                MostraCausaleEData();
                cmbCausaleSoppr->setEnabled(true);
                txtDataSopprGG->setEnabled(true);
                txtDataSopprMM->setEnabled(true);
                txtDataSopprAA->setEnabled(true);
                // The activity cannot be reported, so the user may not untick the box and go back
                // to duration and expenses.
                chkNonRendicontato->setEnabled(false);
            } else {
                MostraSoppressione(false);
                SvuotaSoppressione();
                lblNonRendicontato->show();
            }
        } else {
            Frame10->show();
            Frame10->setEnabled(true);
            // A merged course has no expenses of its own in this window, so its grid stays hidden.
            const bool accorpato = m_ctx.TipoCorso == Accorpato;
            Frame11->setVisible(!accorpato);
            Frame11->setEnabled(!accorpato);
            MostraSoppressione(false);
            SvuotaSoppressione();
            lblNonRendicontato->hide();
        }
        m_datiModificati = true;
        // Puts back the stored duration, so one typed but not yet confirmed is lost when the box
        // is toggled.
        MostraDurataCorso();
        // Emptied first, because PopolaGrigliaSpese hands over its rows without clearing the grid;
        // toggling would otherwise list the expenses twice.
        SvuotaGrigliaSpese(dbGridSpese_C);
        PopolaGrigliaSpese();
    } catch (const platform::Errore& errore) {
        MostraErrore(QStringLiteral("chkNonRendicontato_Click"), errore);
    }
}

void Sez1_Consuntivo_P::CaricaDatiCorso()
{
    // A handicap intervention shows no dates here; for the other types the end date comes from the
    // row.
    lblDataFine->setText(m_ctx.TipoCorso == Intervento ? QString() : TestoData(m_riga.dataFine));
    if (m_ctx.TipoCorso == Principale || m_ctx.TipoCorso == Intervento || m_ctx.TipoCorso == DiProgetto) {
        PopolaGrigliaSpese();
    } else if (m_ctx.TipoCorso == Accorpato) {
        Frame11->hide();
    }
}

void Sez1_Consuntivo_P::MostraDurataCorso()
{
    // Only the duration is taken from the new reading; the rest of m_riga stays as first loaded.
    m_riga.rendGiorni = LeggiRigaCorso(m_ctx, m_ctx.IdAttivita).rendGiorni;
    // Null gives an empty box, which keeps "never entered" apart from a stored 0. Setting the text
    // also passes through txtTotOre_C_Change.
    txtTotOre_C->setText(m_riga.rendGiorni.isNull() ? QString() : m_riga.rendGiorni.toString());
}

void Sez1_Consuntivo_P::AbilitaDurata(bool abilita)
{
    txtTotOre_C->setEnabled(abilita);
}

void Sez1_Consuntivo_P::PopolaGrigliaSpese()
{
    // As with the causes, the qualified call reaches the function of the namespace that reads the
    // rows, not this method.
    AggiungiRigheSpese(dbGridSpese_C, finalreport::PopolaGrigliaSpese(m_ctx, m_ctx.IdAttivita));
}

// Turns the stored answer, "S", "N" or empty, into the state of the controls. An activity that
// cannot be reported is ticked whatever the answer. Main and project courses are filled directly,
// while merged courses and handicap interventions force a run of the tick box handler. Any other
// type keeps the controls as they are.
void Sez1_Consuntivo_P::CaricaConsuntivoAttivita()
{
    chkNonRendicontato->setEnabled(true);
    const QVariant& rendicontato = m_riga.rendicontato;
    const bool vuoto = CampoVuoto(rendicontato);
    const bool esse = !rendicontato.isNull() && rendicontato.toString() == QLatin1String("S");
    const bool enne = !rendicontato.isNull() && rendicontato.toString() == QLatin1String("N");
    if (!m_attivitaRendicontabile) {
        // The warning appears while neither an answer nor a cause is stored; once one has been
        // saved, reopening the window does not repeat it.
        if (frame::FormattaCampo(rendicontato, QStringLiteral("str")).isEmpty() &&
            frame::FormattaCampo(m_riga.stato.causaleSoppressione, QStringLiteral("str")).isEmpty()) {
            m_ctx.messaggi.Mostra(
                QStringLiteral("ATTENZIONE: l'attività selezionata risulta NON CONCLUSA. \r\n\r\nSe questa situazione è "
                               "corretta per l'attività dovranno essere specificate una data ed una causale di "
                               "soppressione.\r\nIn caso contrario verificare l'avvenuta comunicazione della 'fine "
                               "attività' ed effettuare l'aggiornamento della pratica."),
                QStringLiteral("Sez.1 - Consuntivo"), platform::Icona::Informazione);
        }
        // The label gets its text before the box is ticked, since the handler may show it at once.
        // The cause wins over the progress status; with neither, the default wording stays.
        if (!m_riga.descrizioneCausale.isEmpty()) {
            lblNonRendicontato->setText(QStringLiteral("CAUSALE SOPPRESSIONE: ") + m_riga.descrizioneCausale);
        } else if (!m_riga.descrizioneStato.isEmpty()) {
            lblNonRendicontato->setText(QStringLiteral("STATO AVANZAMENTO: ") + m_riga.descrizioneStato);
        }
        m_consuntivoEsistente = false;
        ImpostaSpunta(true);
        // Once Concluso(35) holds, there is no suppression to enter, so the whole group is locked.
        Picture1->setEnabled(!m_riga.stato.Concluso(35));
        return;
    }
    Picture1->setEnabled(true);
    const QString& tipo = m_ctx.TipoCorso;
    if (tipo == Principale || tipo == DiProgetto) {
        AbilitaDurata(true);
        lblDataInizio->setText(TestoData(m_riga.dataInizio));
        lblDataFine->setText(TestoData(m_riga.dataFine));
        if (esse || vuoto) {
            // On a first load the box is already unticked, so the handler does not run; that is
            // why duration and expenses are filled here directly.
            ImpostaSpunta(false);
            if (!m_riga.rendGiorni.isNull()) {
                txtTotOre_C->setText(m_riga.rendGiorni.toString());
            }
            PopolaGrigliaSpese();
        } else if (enne) {
            Frame10->setEnabled(false);
            Frame11->setEnabled(false);
            // Ticking comes first because it shows the suppression fields. For a reportable
            // activity the handler does not fill them, so the stored cause and date are written
            // afterwards.
            ImpostaSpunta(true);
            MostraCausaleEData();
        }
        return;
    }
    if (tipo != Accorpato && tipo != Intervento) {
        return;
    }
    // Among the two types left, the duration can be edited for a merged course but not for a
    // handicap intervention.
    AbilitaDurata(tipo == Accorpato);
    if (tipo == Accorpato) {
        Frame11->hide();
        lblDataInizio->setText(TestoData(m_riga.dataInizio));
        lblDataFine->setText(TestoData(m_riga.dataFine));
    } else {
        lblDataInizio->clear();
        lblDataFine->clear();
    }
    CaricaDatiCorso();
    if (vuoto || esse) {
        // The lookup runs only when the answer is empty; with "S" the final data are taken as
        // existing without asking.
        const bool trovato = vuoto && EsisteConsuntivo(m_ctx, m_ctx.IdAttivita);
        // The box starts unticked, so a lone false would change nothing. Ticking and then
        // unticking makes the handler run and ends with the layout for a reported activity.
        ImpostaSpunta(true);
        ImpostaSpunta(false);
        SvuotaSoppressione();
        if (tipo == Accorpato) {
            MostraDurataCorso();
        }
        if (esse || trovato) {
            m_consuntivoEsistente = true;
        }
    } else if (enne) {
        m_consuntivoEsistente = false;
        // The mirror case: false first guarantees that true is a change, so the handler runs and
        // leaves the suppression fields visible for the cause and date written next.
        ImpostaSpunta(false);
        ImpostaSpunta(true);
        MostraCausaleEData();
    }
    if (tipo == Intervento) {
        // Tested after the branches above because they settle m_consuntivoEsistente. A reopened
        // section, a stored answer, existing final data or a transmitted report each leave the
        // project's row alone.
        if (!m_ctx.Sezione1Riaperta && vuoto && !m_consuntivoEsistente && !m_ctx.RendicontoTrasmesso) {
            // The project's final-report row is created when missing instead of ending the program.
            AssicuraRendiconto(m_ctx);
        }
        if (chkNonRendicontato->isChecked()) {
            cmbCausaleSoppr->setFocus();
        }
    }
}

void Sez1_Consuntivo_P::txtTotOre_C_Change()
{
    // The setText below fires textChanged again; the guard makes that inner call return at once
    // instead of formatting the text a second time.
    if (m_formattando) {
        return;
    }
    m_formattando = true;
    const QString formattato = FormattaDurata(txtTotOre_C->text());
    // Rewriting only when the text differs leaves the cursor where it was for input that is
    // already well formed.
    if (formattato != txtTotOre_C->text()) {
        txtTotOre_C->setText(formattato);
        txtTotOre_C->setCursorPosition(formattato.size());
    }
    m_formattando = false;
    m_datiModificati = true;
}

void Sez1_Consuntivo_P::DataSoppr_Change(QLineEdit* casella)
{
    m_datiModificati = true;
    // Moves on only while the user is typing in the box: texts set by the load find it without
    // focus. "0" in the day box stays there, "07" jumps to the month. The year has no next box.
    if (!casella->hasFocus() || casella->text().size() != 2) {
        return;
    }
    if (casella == txtDataSopprGG) {
        txtDataSopprMM->setFocus();
    } else if (casella == txtDataSopprMM) {
        txtDataSopprAA->setFocus();
    }
}

// Receives the events of the three date boxes and normalises the text when the user leaves one:
// day and month through FormattaDueCifre, the year through CompletaAnno. The event is then passed
// on, so the box still handles losing the focus.
bool Sez1_Consuntivo_P::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (frame::UscitaDellUtente(evento)) {
        if (oggetto == txtDataSopprGG || oggetto == txtDataSopprMM) {
            auto* casella = static_cast<QLineEdit*>(oggetto);
            casella->setText(FormattaDueCifre(casella->text()));
        } else if (oggetto == txtDataSopprAA) {
            txtDataSopprAA->setText(CompletaAnno(txtDataSopprAA->text()));
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Checks only the half of the window in use: the duration when the box is unticked, the cause and
// then the date when it is ticked. The first failure is reported, takes the focus and ends the
// check, so the user corrects one field at a time.
bool Sez1_Consuntivo_P::ControllaDatiConsuntivo()
{
    if (!chkNonRendicontato->isChecked()) {
        if (!DurataPositiva(txtTotOre_C->text())) {
            m_ctx.messaggi.Mostra(QStringLiteral("Indicare un valore positivo per la durata del progetto."),
                                  QStringLiteral("Controllo dati"), platform::Icona::Critico);
            txtTotOre_C->setFocus();
            return false;
        }
        return true;
    }
    if (cmbCausaleSoppr->currentText().isEmpty()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Indicare la causale soppressione"), QStringLiteral("Verifica Dati"),
                              platform::Icona::Critico);
        cmbCausaleSoppr->setFocus();
        return false;
    }
    // CmdConfer_Click builds the date to save with the same call on the same boxes, so a change to
    // one must be made to the other.
    if (!DataSoppressione(txtDataSopprGG->text(), txtDataSopprMM->text(), txtDataSopprAA->text()).isValid()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Indicare una data di soppressione valida"), QStringLiteral("Verifica Dati"),
                              platform::Icona::Critico);
        txtDataSopprGG->setFocus();
        return false;
    }
    return true;
}

// Checks, saves and closes, in that order. A failed check or save returns early and keeps the
// window open with the input intact.
void Sez1_Consuntivo_P::CmdConfer_Click()
{
    if (m_modo != ModoConsuntivo || m_rifiutata) {
        // The recognised data are confirmed elsewhere: here Confirm never saves them.
        return;
    }
    if (!ControllaDatiConsuntivo()) {
        return;
    }
    StatoAttivitaDaSalvare stato;
    stato.nonRendicontato = chkNonRendicontato->isChecked();
    // A text without a code, such as the blank entry left by an unticked box, is saved as 0.
    stato.causale = CodiceCausale(cmbCausaleSoppr->currentText()).value_or(0);
    stato.dataSoppressione = DataSoppressione(txtDataSopprGG->text(), txtDataSopprMM->text(), txtDataSopprAA->text());
    stato.durata = txtTotOre_C->text();
    try {
        // True only if the flag is "S", something was changed since the load, and the certified
        // data had been filled in. The last test reads the data, and being last it runs only when
        // the other two hold. The result goes to the save and decides the notice after it.
        const bool azzera = m_ctx.DirettivaPresente == QLatin1String("S") && m_datiModificati &&
                            CertificatoCompilato(m_ctx, m_ctx.IdAttivita);
        SalvaStatoAttivita(m_ctx, m_ctx.IdAttivita, m_ctx.TipoCorso, stato, azzera);
        if (azzera) {
            m_ctx.messaggi.Mostra(
                QStringLiteral("Sono stati modificati dati di consuntivo di un'attività per la quale è già stata compilata "
                               "la Sez.1 - Dati Riconosciuto Certificato del mod. R/1 di rendiconto. I dati già inseriti "
                               "non sono stati cancellati, ma sarà necessario riconfermarli."),
                QStringLiteral("Sez1. - Dati di Consuntivo"), platform::Icona::Informazione);
        }
    } catch (const platform::Errore& errore) {
        MostraErrore(QStringLiteral("SalvaStatoAttivita"), errore);
        return;
    }
    // Reached only after a successful save; the two deletion methods set the same flag to true
    // instead.
    m_ctx.RiaperturaSezione1 = false;
    accept();
}

void Sez1_Consuntivo_P::CmdAnnul_Click()
{
    // Closing a visible dialog goes through reject() to done(), so Chiudi still runs. Unconfirmed
    // changes are dropped without a question.
    close();
}

void Sez1_Consuntivo_P::cmdRiepilogo_Click()
{
    // Set before the choice below, so both ways of opening the summary find the activity in the
    // context.
    m_ctx.IdAttivitaRiepilogo = m_ctx.IdAttivita;
    if (m_riepilogo) {
        m_riepilogo();
        return;
    }
    // Only the activity is handed over; the working area stays as it is.
    shares::ApriRiepilogoCosti(m_ctx, shares::AperturaRiepilogo{std::nullopt, m_ctx.IdAttivita}, this);
}

void Sez1_Consuntivo_P::cmdAiuto_Click()
{
    frame::MostraAiuto(m_ctx, m_contestoAiuto);
}

// Deletes the final data after the user has agreed, then closes. A transmitted report is left
// untouched, without a message.
void Sez1_Consuntivo_P::CancellaDatiConsuntivo()
{
    if (m_ctx.RendicontoTrasmesso) {
        return;
    }
    try {
        const std::vector<MessaggioSezione1> avvisi = AvvisiCancellaConsuntivo(m_ctx, m_ctx.IdAttivita, m_ctx.TipoCorso);
        // Each warning is a question of its own and one refusal stops everything: with two
        // warnings, Yes and then No deletes nothing.
        for (const MessaggioSezione1& avviso : avvisi) {
            if (m_ctx.messaggi.Mostra(avviso.testo, avviso.titolo, platform::Icona::Nessuna, platform::Pulsanti::SiNo) !=
                platform::Risposta::Si) {
                return;
            }
        }
        // The general confirmation is asked only when there were no warnings, so the user always
        // answers at least one question before the deletion.
        if (avvisi.empty() && m_ctx.messaggi.Mostra(TestoConfermaCancellazione, TitoloCancellaConsuntivo,
                                                    platform::Icona::Nessuna, platform::Pulsanti::SiNo) !=
                                  platform::Risposta::Si) {
            return;
        }
        finalreport::CancellaDatiConsuntivo(m_ctx, m_ctx.IdAttivita);
    } catch (const platform::Errore& errore) {
        MostraErrore(QStringLiteral("CancellaDatiConsuntivo"), errore);
        return;
    }
    // Set only once the deletion has succeeded; after an error the window stays open and the flag
    // unchanged.
    m_ctx.RiaperturaSezione1 = true;
    close();
}

// Follows the same steps as CancellaDatiConsuntivo for the recognised data, with its own warnings,
// title and deletion; a change to the order of questions belongs in both.
void Sez1_Consuntivo_P::CancellaDatiRiconosciuto()
{
    if (m_ctx.RendicontoTrasmesso) {
        return;
    }
    try {
        const std::vector<MessaggioSezione1> avvisi =
            AvvisiCancellaRiconosciuto(m_ctx, m_ctx.IdAttivita, m_ctx.TipoCorso);
        for (const MessaggioSezione1& avviso : avvisi) {
            if (m_ctx.messaggi.Mostra(avviso.testo, avviso.titolo, platform::Icona::Nessuna, platform::Pulsanti::SiNo) !=
                platform::Risposta::Si) {
                return;
            }
        }
        if (avvisi.empty() && m_ctx.messaggi.Mostra(TestoConfermaCancellazione, TitoloCancellaRiconosciuto,
                                                    platform::Icona::Nessuna, platform::Pulsanti::SiNo) !=
                                  platform::Risposta::Si) {
            return;
        }
        finalreport::CancellaDatiRiconosciuto(m_ctx, m_ctx.IdAttivita);
    } catch (const platform::Errore& errore) {
        MostraErrore(QStringLiteral("CancellaDatiRiconosciuto"), errore);
        return;
    }
    m_ctx.RiaperturaSezione1 = true;
    close();
}

// QDialog brings both accept() and reject() here, which makes it the one place for the closing
// work after a confirm, a cancel or a deletion.
void Sez1_Consuntivo_P::done(int esito)
{
    if (!m_chiusa) {
        // Set before the call, because Chiudi may open a message box and a second done() could
        // arrive while it is on screen.
        m_chiusa = true;
        Chiudi();
    }
    QDialog::done(esito);
}

// ChiudiConsuntivo and ChiudiRiconosciuto: the status line of the selection window.
void Sez1_Consuntivo_P::Chiudi()
{
    // Runs after any save or deletion, so the answer read here is the stored one and the label
    // agrees with it. An error is shown but does not stop the window from closing.
    try {
        if (m_modo == ModoConsuntivo) {
            m_selezione.lblRendicontato->setText(
                StatoChiusura(m_modo, LeggiCampoCorso(m_ctx, m_ctx.IdAttivita, QStringLiteral("Rendicontato"))));
        } else if (m_modo == ModoRiconosciuto) {
            // Comes before the label is updated; if it fails, the label keeps its old text.
            SvuotaTabelleRiconosciuto(m_ctx);
            m_selezione.lblRendicontato->setText(
                StatoChiusura(m_modo, LeggiCampoCorso(m_ctx, m_ctx.IdAttivita, QStringLiteral("Certificato"))));
        }
    } catch (const platform::Errore& errore) {
        MostraErrore(QStringLiteral("Form_Unload"), errore);
    }
}

// Names the failing routine in the text, for example "Sez1_Consuntivo_P(Form_Unload) - " followed
// by number and description. The box takes the window's title, so it also tells which mode was
// open.
void Sez1_Consuntivo_P::MostraErrore(const QString& routine, const platform::Errore& errore)
{
    m_ctx.messaggi.Mostra(QStringLiteral("Sez1_Consuntivo_P(") + routine + QStringLiteral(") - ") +
                              platform::NumeroEDescrizione(errore),
                          windowTitle(), platform::Icona::Critico);
}

} // namespace finalreport
