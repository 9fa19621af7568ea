/*
 * Lets the user pick an activity, or the overall data of the act, and opens the matching window.
 * Form_Activate fills the list on first showing and runs again after each window opened from here
 * closes, to refresh the completion message and serve a request to reopen section 1. Choosing an
 * entry copies its keys into the shared context, which the windows opened next work from;
 * CmdConfer_Click checks the choice before going on. The mode taken from the context at
 * construction decides texts, list content and checks. Closing runs a cleanup once.
 */
#include "finalreport/ui/Sez1_SelCorso.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "finalreport/RegoleSezione1.h"
#include "finalreport/Sezione1Corso.h"
#include "finalreport/ui/ControlliSezione1.h"
#include "finalreport/ui/Sez1_DatiComplessivi_P.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "home/ui/VociMenu.h"
#include "platform/Errore.h"

namespace finalreport {

using frame::Controllo;

namespace {

constexpr int ContestoAiuto = 20700;

} // namespace

// Builds the widgets and sets the mode's texts but reads no list yet; that waits for the first
// Form_Activate. `sezione1` is kept as the action that opens section 1 and may be empty, a case
// CmdConfer_Click handles.
Sez1_SelCorso::Sez1_SelCorso(platform::Contesto& ctx, std::function<void()> sezione1, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_sezione1(std::move(sezione1)), m_modo(ctx.ModalitaSezione1)
{
    setObjectName(QStringLiteral("Sez1_SelCorso"));
    const CriteriSezione1 criteri =
        CreaCriteriSezione1(this, {QStringLiteral("Label1"), QStringLiteral("Label9"), QStringLiteral("Label10"),
                                   QStringLiteral("Label11"), QStringLiteral("Label12"), QStringLiteral("Label13")});
    // Kept as a member because the labels are filled later, by MostraCriteriSezione1 in
    // Form_Activate.
    m_criteri = criteri;
    lblDirettiva = criteri.lblDirettiva;
    lblAnnoGest = criteri.lblAnnoGest;
    lblNprat = criteri.lblNprat;
    lblNumDetermina = criteri.lblNumDetermina;
    lblDataDetermina = criteri.lblDataDetermina;
    lblNProt = criteri.lblNProt;

    auto* pannello = Controllo(new QFrame(this), QStringLiteral("PanSelCorso"));
    pannello->setFrameShape(QFrame::StyledPanel);
    auto* scelta = new QGridLayout(pannello);
    scelta->addWidget(frame::Etichetta(QStringLiteral("Selezionare la schermata che si intende visualizzare :"),
                                       QStringLiteral("Label8")),
                      0, 0, 1, 3);
    optDatiComplessivi =
        Controllo(new QRadioButton(QStringLiteral("Dati Complessivi dell'Atto di Adesione")), QStringLiteral("optDatiComplessivi"));
    optDatiConsuntivo = Controllo(new QRadioButton, QStringLiteral("optDatiConsuntivo"));
    lblTitolo = frame::Etichetta(QString(), QStringLiteral("lblTitolo"));
    Label2 = frame::Etichetta(QStringLiteral("Progetto"), QStringLiteral("Label2"));
    lblCombo = frame::Etichetta(QStringLiteral("Progr. Attività - Anno di inizio - Accorp. - Denominazione"),
                                QStringLiteral("lblCombo"));
    cmbCorsi = Controllo(new QComboBox, QStringLiteral("cmbCorsi"));
    cmbCorsi->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbCorsi->setMinimumContentsLength(50);
    Label19 = frame::Etichetta(QStringLiteral("Componente"), QStringLiteral("Label19"));
    lblComp = frame::EtichettaValore(QStringLiteral("lblComp"));
    lblDenComp = frame::EtichettaValore(QStringLiteral("lblDenComp"));
    lblRendicontato = frame::Etichetta(QString(), QStringLiteral("lblRendicontato"));
    lblRendicontato->setAlignment(Qt::AlignCenter);
    LblMsg = frame::Etichetta(QString(), QStringLiteral("LblMsg"));
    LblMsg->setWordWrap(true);
    scelta->addWidget(optDatiComplessivi, 1, 0, 1, 3);
    scelta->addWidget(optDatiConsuntivo, 2, 0, 1, 3);
    scelta->addWidget(lblTitolo, 3, 0, 1, 3);
    scelta->addWidget(lblCombo, 4, 1, 1, 2);
    scelta->addWidget(Label2, 5, 0);
    scelta->addWidget(cmbCorsi, 5, 1, 1, 2);
    scelta->addWidget(Label19, 6, 0);
    scelta->addWidget(lblComp, 6, 1);
    scelta->addWidget(lblDenComp, 6, 2);
    scelta->addWidget(lblRendicontato, 7, 0, 1, 3);
    scelta->addWidget(LblMsg, 8, 0, 1, 3);
    scelta->setColumnStretch(2, 1);

    CmdConfer = Controllo(new QPushButton(QStringLiteral("Avanti")), QStringLiteral("CmdConfer"));
    CmdAnnul = Controllo(new QPushButton(QStringLiteral("Esci")), QStringLiteral("CmdAnnul"));
    cmdAiuto = Controllo(new QToolButton, QStringLiteral("cmdAiuto"));
    CmdConfer->setIcon(frame::Immagini::Icona(QStringLiteral("ImgAggUno")));
    CmdAnnul->setIcon(frame::Immagini::Icona(QStringLiteral("imgExit")));
    cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    cmdAiuto->setEnabled(true);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addStretch(1);
    pulsanti->addWidget(CmdConfer);
    pulsanti->addWidget(CmdAnnul);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteri.Frame6);
    layout->addWidget(pannello);
    layout->addLayout(pulsanti);

    // currentIndexChanged also fires when code moves the selection, not just the user.
    // CaricaComboCorsi therefore blocks signals while filling, and optDatiComplessivi_Click relies
    // on the signal to clear the component labels.
    connect(cmbCorsi, &QComboBox::currentIndexChanged, this, &Sez1_SelCorso::cmbCorsi_Click);
    // The two radio buttons share a parent and so exclude each other. Listening to this one covers
    // both directions: choosing the other button unchecks it and runs the same slot.
    connect(optDatiComplessivi, &QRadioButton::toggled, this, &Sez1_SelCorso::optDatiComplessivi_Click);
    connect(CmdConfer, &QPushButton::clicked, this, &Sez1_SelCorso::CmdConfer_Click);
    connect(CmdAnnul, &QPushButton::clicked, this, &Sez1_SelCorso::CmdAnnul_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, &Sez1_SelCorso::cmdAiuto_Click);

    // Form_Load: the texts of the mode.
    if (m_modo == ModoConsuntivo) {
        // Only these two modes set texts; under another value the title, the heading and the
        // completion message would stay empty.
        setWindowTitle(QStringLiteral("Sez. 1 - Dati di Consuntivo"));
        optDatiConsuntivo->setText(QStringLiteral("Dati Analitici sui progetti svolti (Sez.1)"));
        lblTitolo->setText(QStringLiteral("Selezionare il progetto per cui si desidera gestire i dati di consuntivo :"));
        LblMsg->setText(QStringLiteral("Compilazione della Sez.1 completata per tutti i progetti della pratica selezionata"));
    } else if (m_modo == ModoRiconosciuto) {
        setWindowTitle(QStringLiteral("Sez. 1 - Dati Riconosciuto Certificato -   Selezione Progetto"));
        optDatiConsuntivo->setText(
            QStringLiteral("Dati Analitici sulle Attività Formative effettivamente svolte (Sez. 1 - Riconosciuto)"));
        lblTitolo->setText(QStringLiteral("Selezionare il progetto :"));
        LblMsg->setText(QStringLiteral("Compilazione dei dati di Riconosciuto completata per tutte le attività della "
                                       "pratica selezionata"));
    }
    if (m_ctx.DirettivaMultiop) {
        Label19->hide();
        lblComp->hide();
        lblDenComp->hide();
    }
    LblMsg->setVisible(false);
    // Both flags live in the shared context and could still be set from an earlier window. Left
    // standing, a reopening request would make the first Form_Activate go straight to
    // CmdConfer_Click.
    m_ctx.RiaperturaSezione1 = false;
    m_ctx.Sezione1Riaperta = false;
}

// Qt sends a show event at every showing, so the flag limits this route to the first one. Later
// activations come from CmdConfer_Click, which calls Form_Activate directly.
void Sez1_SelCorso::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!m_attivata) {
        Form_Activate();
    }
}

// The block under m_attivata runs once: criteria, list, default choice and the warnings of the
// recognised-data mode. What follows it runs at each call, because a window just closed may have
// changed the activities' state or asked for a reopening.
void Sez1_SelCorso::Form_Activate()
{
    if (!m_attivata) {
        // Set before the work starts, so that a further show event arriving meanwhile, for
        // instance while a message box is open, does not load everything twice.
        m_attivata = true;
        MostraCriteriSezione1(m_criteri, m_ctx);
        CaricaComboCorsi();
        cmbCorsi->setCurrentIndex(0);
        // Called by hand because the first item added has already made index 0 current: setting 0
        // again changes nothing and emits no signal.
        cmbCorsi_Click();
        optDatiConsuntivo->setChecked(true);
        optDatiConsuntivo->setFocus();
        if (m_modo == ModoRiconosciuto) {
            // The blank first entry counts too, so a count of 1 means that no activity is listed.
            if (cmbCorsi->count() <= 1) {
                m_ctx.messaggi.Mostra(QStringLiteral("Nessuna attività è ancora stata gestita in Sez.1 - Consuntivo. "
                                                     "E' possibile certificare solo le attività già consuntivate "
                                                     "(rendicontate o ritirate)."),
                                      QStringLiteral("Funzionalità non disponibile"), platform::Icona::Critico);
                close();
                return;
            }
            try {
                // The blank entry is subtracted before comparing. With 4 entries there are 3
                // activities to certify; if the act has 5, 3 < 5 and the notice appears, while
                // with 3 it does not.
                if (cmbCorsi->count() - 1 < ContaAttivitaPratica(m_ctx)) {
                    m_ctx.messaggi.Mostra(
                        QStringLiteral("ATTENZIONE: non tutte le attività della pratica sono state ancora gestite in "
                                       "Sez.1 - Consuntivo. Sarà possibile certificare esclusivamente le attività già "
                                       "consuntivate (rendicontate o ritirate)."),
                        QStringLiteral("Dati Riconosciuto Certificato"), platform::Icona::Informazione);
                }
            } catch (const platform::Errore& errore) {
                // A failed count costs just the notice; the activation carries on.
                MostraErrore(QStringLiteral("Form_Activate"), errore);
            }
        }
    }
    LblMsg->setVisible(Tutti_Gestiti());
    if (m_ctx.RiaperturaSezione1) {
        // The request must be cleared before the call: CmdConfer_Click ends by calling
        // Form_Activate again, and a flag still set would reopen section 1 without end. Each new
        // request from section 1 gives one more nested round, on the activity still selected in
        // the list.
        m_ctx.RiaperturaSezione1 = false;
        m_ctx.Sezione1Riaperta = true;
        CmdConfer_Click();
    }
}

// Keeps IdAttivitaCorsi parallel to the combo box, with 0 standing for the blank entry. Two
// activities with ids 71 and 85 give {0, 71, 85}, so index 2 leads to 85. Any sorting or insertion
// in one must be matched in the other.
void Sez1_SelCorso::CaricaComboCorsi()
{
    // Adding the first item changes the current index; without the block cmbCorsi_Click would run
    // while the list is still being built.
    cmbCorsi->blockSignals(true);
    cmbCorsi->clear();
    cmbCorsi->addItem(QString());
    IdAttivitaCorsi = {0};
    try {
        for (const VoceElencoCorsi& voce : finalreport::CaricaComboCorsi(m_ctx, m_modo)) {
            cmbCorsi->addItem(voce.testo);
            IdAttivitaCorsi.push_back(voce.idAttivita);
        }
    } catch (const platform::Errore& errore) {
        MostraErrore(QStringLiteral("CaricaComboCorsi"), errore);
    }
    cmbCorsi->blockSignals(false);
}

void Sez1_SelCorso::cmbCorsi_Click()
{
    cmbCorsi->setToolTip(cmbCorsi->currentText());
    if (cmbCorsi->currentIndex() > 0) {
        MostraDatiCorso();
    } else {
        // The blank entry clears the labels but not the context, which keeps the last activity
        // chosen. CmdConfer_Click therefore tests the index rather than the context.
        lblComp->clear();
        lblDenComp->clear();
        lblRendicontato->clear();
    }
}

// Gets the keys by parsing the entry's text and the id from IdAttivitaCorsi at the same index. An
// unreadable text changes neither context nor labels. The caller guarantees an index above 0.
void Sez1_SelCorso::MostraDatiCorso()
{
    const std::optional<VoceCorso> voce = LeggiVoceCorso(cmbCorsi->currentText());
    if (!voce) {
        return;
    }
    m_ctx.ProgrAttivita = voce->progrAttivita;
    m_ctx.AnnoInizio = voce->annoInizio;
    m_ctx.ProgrAccorp = voce->progrAccorp;
    m_ctx.DenCorso = voce->denCorso;
    m_ctx.IdAttivita = IdAttivitaCorsi.at(static_cast<size_t>(cmbCorsi->currentIndex()));
    try {
        // The parent course and component reach the context only if this reading succeeds; the
        // keys above are already written by then.
        const DatiCorsoScelto dati = LeggiDatiCorsoScelto(m_ctx, m_ctx.IdAttivita);
        m_ctx.IdCorsoPadre = dati.idCorsoPadre;
        m_ctx.Componente = dati.componente;
        m_ctx.DescrizioneComponente = dati.descrizioneComponente;
        lblDenComp->setText(dati.descrizioneComponente);
        lblComp->setText(QString::number(dati.componente));
        // The status shown follows the mode: certification for recognised data, reporting
        // otherwise.
        lblRendicontato->setText(
            StatoSelezione(m_modo, m_modo == ModoRiconosciuto ? dati.certificato : dati.rendicontato));
    } catch (const platform::Errore& errore) {
        MostraErrore(QStringLiteral("MostraDatiCorso"), errore);
    }
    CmdConfer->setEnabled(true);
}

void Sez1_SelCorso::optDatiComplessivi_Click()
{
    const bool complessivi = optDatiComplessivi->isChecked();
    lblTitolo->setEnabled(!complessivi);
    Label2->setEnabled(!complessivi);
    lblCombo->setEnabled(!complessivi);
    Label19->setEnabled(!complessivi);
    if (complessivi) {
        // Going back to the blank entry means that an activity must be chosen again after
        // returning to the analytic data.
        cmbCorsi->setCurrentIndex(0);
        lblRendicontato->clear();
    }
    cmbCorsi->setEnabled(!complessivi);
}

bool Sez1_SelCorso::Tutti_Gestiti()
{
    try {
        return finalreport::Tutti_Gestiti(m_ctx, m_modo);
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(QStringLiteral("Sez1_SelCorso (Tutti_Gestiti) - ") + platform::NumeroEDescrizione(errore),
                              QStringLiteral("Contattare il K.M.V."), platform::Icona::Critico);
        // A failed check counts as not complete, so the completion message stays hidden.
        return false;
    }
}

// Either shows the overall data or checks the chosen activity and opens section 1. Both routes
// call Form_Activate once the opened window has closed; a refusal or an error returns before that
// and leaves the selection as it is.
void Sez1_SelCorso::CmdConfer_Click()
{
    if (optDatiComplessivi->isChecked()) {
        QApplication::processEvents();
        if (m_ctx.Decentrato == QLatin1String("P")) {
            Sez1_DatiComplessivi_P finestra(m_ctx, this);
            finestra.exec();
            Form_Activate();
        }
        return;
    }
    // The blank entry is not parsed at all. It and an unreadable text both end as an empty value
    // and get the same message.
    const std::optional<VoceCorso> voce =
        cmbCorsi->currentIndex() > 0 ? LeggiVoceCorso(cmbCorsi->currentText()) : std::nullopt;
    if (!voce) {
        m_ctx.messaggi.Mostra(QStringLiteral("Selezionare un progetto"), QStringLiteral("Selezione Progetto"),
                              platform::Icona::Critico);
        cmbCorsi->setFocus();
        return;
    }
    m_ctx.ProgrAttivita = voce->progrAttivita;
    m_ctx.AnnoInizio = voce->annoInizio;
    m_ctx.DenCorso = voce->denCorso;
    try {
        const EsitoAvanti esito = VerificaAvanti(m_ctx, m_modo, IdAttivitaCorsi.at(static_cast<size_t>(cmbCorsi->currentIndex())),
                                                 voce->progrAccorp);
        // A refusal may come without a message, in which case the window just stays open.
        if (!esito.apri) {
            if (!esito.messaggio.Vuoto()) {
                m_ctx.messaggi.Mostra(esito.messaggio.testo, esito.messaggio.titolo, esito.messaggio.icona);
            }
            return;
        }
    } catch (const platform::Errore& errore) {
        MostraErrore(QStringLiteral("CmdConfer_Click"), errore);
        return;
    }
    if (m_sezione1) {
        m_sezione1();
    } else {
        home::MostraNonDisponibile(m_ctx.messaggi, QStringLiteral("Sez. 1 - Dati di Consuntivo"));
    }
    // Picks up a reopening request left by section 1 and refreshes the completion message.
    Form_Activate();
}

void Sez1_SelCorso::CmdAnnul_Click()
{
    close();
}

void Sez1_SelCorso::cmdAiuto_Click()
{
    frame::MostraAiuto(m_ctx, ContestoAiuto);
}

// The cleanup hangs here because QDialog brings its ways of closing, including Esc and close(),
// through done(). The flag is set before Form_Unload, so a second call, even during its message
// box, does not repeat the cleanup.
void Sez1_SelCorso::done(int esito)
{
    if (!m_chiusa) {
        m_chiusa = true;
        Form_Unload();
    }
    QDialog::done(esito);
}

// Both outcomes other than success are told and then dropped, so a failed cleanup does not keep
// the window from closing.
void Sez1_SelCorso::Form_Unload()
{
    try {
        if (!PulisciProgettiNonGestiti(m_ctx, m_modo)) {
            // The call's project structure is unknown: told, nothing touched, the program goes on.
            m_ctx.messaggi.Mostra(TestoStrutturaIgnota, platform::Messaggi::TitoloApplicazione,
                                  platform::Icona::Critico);
        }
    } catch (const platform::Errore& errore) {
        MostraErrore(QStringLiteral("Form_Unload"), errore);
    }
}

void Sez1_SelCorso::MostraErrore(const QString& routine, const std::exception& errore)
{
    // A platform error is shown with its number and description; other exceptions have just their
    // what() text.
    const auto* proprio = dynamic_cast<const platform::Errore*>(&errore);
    m_ctx.messaggi.Mostra(QStringLiteral("Sez1_SelCorso(") + routine + QStringLiteral(") - ") +
                              (proprio ? platform::NumeroEDescrizione(*proprio) : QString::fromUtf8(errore.what())),
                          windowTitle(), platform::Icona::Critico);
}

// Runs the window modally and returns when it closes. The window keeps a reference to the context,
// which must outlive this call.
void ApriSez1_SelCorso(platform::Contesto& ctx, std::function<void()> sezione1, QWidget* parent)
{
    Sez1_SelCorso finestra(ctx, std::move(sezione1), parent);
    finestra.exec();
}

} // namespace finalreport
