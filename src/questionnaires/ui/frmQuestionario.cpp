/*
 * Runs the dialog for the semi-annual sheet of one activity at a time, an objectives grid plus
 * pages of answers, both read from and written to m_questionari. Apri loads through Form_Load and
 * then applies the locks in Form_Activate; the window is to be shown if it returns true.
 * m_indiceCorrente, an index into m_elenco, decides which activity is loaded, compared, saved or
 * deleted. Leaving by the exit, by Esc or by another combo choice goes through PuoLasciare, which
 * compares the grid with m_baseGriglia and the sheet with the stored record.
 */
#include "questionnaires/ui/frmQuestionario.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "frame/RoutineComuni.h"
#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "platform/Errore.h"
#include "questionnaires/RegoleGriglia.h"
#include "questionnaires/ui/TestataQuestionario.h"
#include "questionnaires/ui/SchedaRisposte.h"
#include "rules/StatoRendiconto.h"

namespace questionnaires {

namespace {

const QString kTitolo = QStringLiteral("TORVEXIN");
const QString kStrumentiMostra = QStringLiteral("Visualizza strumenti utilizzati -->>");
const QString kStrumentiNascondi = QStringLiteral("Nascondi strumenti utilizzati <<--");
constexpr int kContestoAiuto = 30301;

// The controls the read-only state disables, in order.
const QStringList& ControlliBloccati()
{
    // Built on the first call and then reused. The names are looked up through Controllo, so a
    // renamed control silently drops out of the locking. cmdSalva is among them, which is what
    // stops saving in the read-only state.
    static const QStringList nomi = {
        "grdQuest",    "frmStrumenti", "ck2_1",   "ck2_2",       "ck2_3",   "ck2_4a",  "txt2_1", "txt2_2",
        "txt2_3",      "txt2_4",       "txt2_4a", "opt3_s",      "opt3_n",  "Frame1",  "Frame2", "Frame3",
        "Frame4",      "opt5_s",       "opt5_n",  "txt5_1Modif", "ck5_1",   "ck5_2",   "ck5_2a", "txt5_2a",
        "txt5_3NPers", "txt5_4Att",    "ck6_1",   "ck6_2",       "ck6_3",   "ck6_4",   "ck6_5",  "ck6_6",
        "ck6_7",       "ck6_8",        "ck6_9",   "ck6_10a",     "txt6_1a", "cmdSalva"};
    return nomi;
}

} // namespace

// The context is kept by reference and must outlive the window. DatabaseAperto is dereferenced
// here, so a database has to be open before the window is constructed.
frmQuestionario::frmQuestionario(platform::Contesto& ctx, VerificaBlocco verificaBlocco, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_verificaBlocco(std::move(verificaBlocco)),
      m_questionari(*ctx.DatabaseAperto)
{
    CostruisciFinestra();
}

frmQuestionario::~frmQuestionario() = default;

void frmQuestionario::CostruisciFinestra()
{
    setObjectName(QStringLiteral("frmQuestionario"));
    setWindowTitle(QStringLiteral(" Scheda semestrale sulle attività realizzate"));
    auto* principale = new QVBoxLayout(this);

    // This call also sets CmbSelezioneProgetto, which is connected at the end of the method. The
    // label members below are plain aliases of the pointers in m_testata.
    m_testata = AggiungiTestata(this, principale, CmbSelezioneProgetto, false);
    lblAnnoSol = m_testata.lblAnnoSol;
    lblTipoPeriodo = m_testata.lblTipoPeriodo;
    lblPeriodo = m_testata.lblPeriodo;
    lblAnnoGest = m_testata.lblAnnoGest;
    lblDirettiva = m_testata.lblDirettiva;
    lblNprat = m_testata.lblNprat;
    lblNumDetermina = m_testata.lblNumDetermina;
    lblDataDetermina = m_testata.lblDataDetermina;
    lblNProt = m_testata.lblNProt;

    const QString titoli[6] = {QStringLiteral("Obiettivi del progetto"),
                               QStringLiteral("Istituzioni di parità coinvolte"),
                               QStringLiteral("Personale coinvolto nella realizzazione del progetto"),
                               QStringLiteral("Attività di promozione"),
                               QStringLiteral("Attività di autovalutazione / monitoraggio interno"),
                               QStringLiteral("Criticità correlate a variabili esterne e/o interne")};
    QWidget* pagine[6];
    SSTab1 = CreaSchede(this, titoli, pagine);
    auto* primaPagina = new QVBoxLayout(pagine[0]);
    // The window passes itself as the grid's PoliticaGriglia, which is how the grid can reach
    // VerificaUnSoloObiettivo.
    grdQuest = new GrigliaObiettivi(*this, pagine[0]);
    grdQuest->setMinimumHeight(grdQuest->fontMetrics().lineSpacing() * 10);
    primaPagina->addWidget(grdQuest, 1);
    cmdVisStrum = frame::Controllo(new QPushButton(kStrumentiMostra, pagine[0]), "cmdVisStrum");
    // Buttons in a dialog are auto-default in Qt, so without this Enter could toggle the tools
    // frame.
    cmdVisStrum->setAutoDefault(false);
    auto* filaStrumenti = new QHBoxLayout;
    filaStrumenti->addWidget(cmdVisStrum);
    filaStrumenti->addStretch(1);
    primaPagina->addLayout(filaStrumenti);
    m_scheda = new SchedaRisposte(m_ctx.messaggi, pagine, this);
    frmStrumenti = m_scheda->Cornice(QStringLiteral("frmStrumenti"));
    frmStrumenti->hide();
    principale->addWidget(SSTab1, 1);

    const PulsantiQuestionario pulsanti = AggiungiPulsanti(this, principale);
    cmdHelp = pulsanti.cmdHelp;
    cmdSalva = pulsanti.cmdSalva;
    CmdEsci = pulsanti.CmdEsci;

    connect(cmdSalva, &QPushButton::clicked, this, &frmQuestionario::cmdSalva_Click);
    connect(CmdEsci, &QPushButton::clicked, this, &frmQuestionario::CmdEsci_Click);
    connect(cmdVisStrum, &QPushButton::clicked, this, &frmQuestionario::cmdVisStrum_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmQuestionario::cmdHelp_Click);
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmQuestionario::SSTab1_Click);
    connect(CmbSelezioneProgetto, &QComboBox::currentIndexChanged, this, &frmQuestionario::CambioAttivita);
    DimensionaFinestra(this);
}

// The sheet is asked first; a name it does not know is searched by object name among the window's
// children. The result is null if neither has it, so callers must test it.
QWidget* frmQuestionario::Controllo(const QString& nome) const
{
    if (QWidget* c = m_scheda->Controllo(nome)) {
        return c;
    }
    return findChild<QWidget*>(nome);
}

// An index outside the list gives 0 instead of an error: with three activities, index 2 gives the
// third id, while -1 and 3 give 0.
long frmQuestionario::IdAttivitaCorrente() const
{
    return m_indiceCorrente >= 0 && m_indiceCorrente < static_cast<int>(m_elenco.size())
               ? m_elenco[m_indiceCorrente].idAttivita
               : 0;
}

bool frmQuestionario::Apri()
{
    // Form_Activate relies on the flags and the list that Form_Load sets, so the order is fixed. A
    // platform::Errore from either is reported under the name Form_Load.
    try {
        Form_Load();
        return Form_Activate();
    } catch (const platform::Errore& errore) {
        // A database that cannot be read leaves nothing to show.
        MostraErrore(QStringLiteral("Form_Load"), errore);
        return false;
    }
}

void frmQuestionario::MostraErrore(const QString& procedura, const platform::Errore& errore)
{
    QApplication::restoreOverrideCursor();
    m_ctx.messaggi.Mostra(QStringLiteral("Errore in ") + procedura + QStringLiteral(" - ") +
                              platform::NumeroEDescrizione(errore),
                          kTitolo, platform::Icona::Critico);
}

void frmQuestionario::Form_Load()
{
    MostraSelezione(m_testata, m_ctx);
    SSTab1->setCurrentIndex(0);
    grdQuest->NascondiCombo();
    CaricaProgetti();
    grdQuest->ImpostaNessunaAttivita(m_nessunaAttivita);
    if (!m_nessunaAttivita) {
        // The flag makes CambioAttivita ignore this programmatic selection. Otherwise a change
        // signal would be taken for the user's choice and run the leaving checks before an
        // activity is loaded.
        m_cambioInCorso = true;
        CmbSelezioneProgetto->setCurrentIndex(0);
        m_cambioInCorso = false;
        m_indiceCorrente = 0;
        CaricaAttivita();
    }
}

void frmQuestionario::CaricaProgetti()
{
    // Clearing the combo and adding its first item both change its current index, so the signal is
    // muted for the whole refill.
    m_cambioInCorso = true;
    CmbSelezioneProgetto->clear();
    m_elenco.clear();
    try {
        m_elenco = m_questionari.ElencoAttivita(m_ctx.NumPratica, m_ctx.AnnGest);
    } catch (const platform::Errore&) {
        // Yes goes on with what was read; No ends the program.
        frame::SegnalaErroreRecordset(m_ctx.messaggi, QStringLiteral("rstProgettidellaPratica"));
    }
    // Items go in with the order of m_elenco, so combo index 2 is m_elenco[2]; IdAttivitaCorrente
    // depends on that match. If the query threw, the list is still empty from the clear above and
    // m_nessunaAttivita becomes true.
    for (const Attivita& a : m_elenco) {
        CmbSelezioneProgetto->addItem(a.testo);
    }
    m_cambioInCorso = false;
    m_nessunaAttivita = m_elenco.empty();
}

// Order matters here. The controls are enabled first because the previous activity may have been
// locked as final, and CaricaQuestionario may lock them again; enabling later would undo that
// lock. The lock on the whole questionnaire, m_bloccato, is not reapplied here: the caller does
// it.
void frmQuestionario::CaricaAttivita()
{
    m_risposteCancellate = false;
    m_finale = false;
    AbilitaControlli();
    grdQuest->NascondiCombo();
    const long id = IdAttivitaCorrente();
    grdQuest->Modello().Carica(m_questionari.Catalogo(), m_questionari.RisposteGriglia(id));
    CaricaQuestionario();
    m_baseGriglia = grdQuest->Modello().Istantanea();
}

void frmQuestionario::CaricaQuestionario()
{
    const long id = IdAttivitaCorrente();
    m_finale = m_questionari.QuestionarioFinale(id);
    if (m_finale) {
        m_ctx.messaggi.Mostra(QStringLiteral("Questionario finale già compilato per l'attività."), kTitolo,
                              platform::Icona::Critico);
    }
    // Cleared before loading, because an activity without a stored record has no row to overwrite
    // the answers of the one shown before.
    m_scheda->Azzera();
    if (const std::optional<QVariantMap> riga = m_questionari.RigaScheda(id)) {
        m_scheda->Carica(*riga);
    }
    // The read-only state comes after the load, so that the load's rules cannot open a box again.
    if (m_finale) {
        DisabilitaControlli();
    }
}

bool frmQuestionario::Form_Activate()
{
    QApplication::restoreOverrideCursor();
    if (m_nessunaAttivita) {
        m_ctx.messaggi.Mostra(QStringLiteral("Nessun progetto presente per la pratica."), kTitolo,
                              platform::Icona::Critico);
        return false;
    }
    QString motivo;
    // An empty check function counts as unlocked; testing it first avoids calling it, which would
    // throw std::bad_function_call. The check fills motivo, shown below as the message text.
    m_bloccato = m_verificaBlocco && m_verificaBlocco(m_ctx, motivo);
    if (m_bloccato) {
        m_ctx.messaggi.Mostra(motivo, QStringLiteral("Questionario già trasmesso"),
                              platform::Icona::Esclamazione);
        DisabilitaControlli();
    }
    grdQuest->ImpostaBloccata(m_bloccato);
    grdQuest->ImpostaValoriBloccati(m_ctx.RendicontoTrasmesso);
    EspandiObiettivoRisposte();
    return true;
}

void frmQuestionario::EspandiObiettivoRisposte()
{
    // The objective is derived from the code of the first stored answer, read from the database
    // rather than from the grid. With no answers nothing is expanded.
    const std::vector<RispostaGriglia> risposte = m_questionari.RisposteGriglia(IdAttivitaCorrente());
    if (risposte.empty()) {
        return;
    }
    grdQuest->EspandiObiettivo(grdQuest->Modello().TrovaObiettivo(Obiettivo(risposte.front().codice)));
}

void frmQuestionario::DisabilitaControlli()
{
    for (const QString& nome : ControlliBloccati()) {
        if (QWidget* c = Controllo(nome)) {
            c->setEnabled(false);
        }
    }
    grdQuest->NascondiCombo();
}

void frmQuestionario::AbilitaControlli()
{
    for (const QString& nome : ControlliBloccati()) {
        if (QWidget* c = Controllo(nome)) {
            c->setEnabled(true);
        }
    }
}

void frmQuestionario::CambioAttivita(int indice)
{
    // Three cases are ignored: changes made by the window itself, choosing the activity already
    // shown, and index -1, which Qt sends when the combo has no selection.
    if (m_cambioInCorso || indice == m_indiceCorrente || indice < 0) {
        return;
    }
    // The shown and the stored activity never differ: leave the current one as the exit does first.
    if (!PuoLasciare()) {
        // With activity 0 loaded and item 2 chosen, m_indiceCorrente is still 0 while PuoLasciare
        // runs, so a save goes to activity 0. If leaving is refused the combo is put back to 0,
        // muted so that this does not start another round.
        m_cambioInCorso = true;
        CmbSelezioneProgetto->setCurrentIndex(m_indiceCorrente);
        m_cambioInCorso = false;
        return;
    }
    m_indiceCorrente = indice;
    try {
        CaricaAttivita();
        // CaricaAttivita has just enabled the controls, so the questionnaire lock found at opening
        // is applied again.
        if (m_bloccato) {
            DisabilitaControlli();
        }
        grdQuest->ImpostaBloccata(m_bloccato);
        EspandiObiettivoRisposte();
    } catch (const platform::Errore& errore) {
        // Half a load must not be saved under the new activity: the window closes.
        MostraErrore(QStringLiteral("CaricaQuestionario"), errore);
        // Calls the base class directly: this window's own reject would run the change check, and
        // could offer to save, on a half-loaded activity.
        QDialog::reject();
    }
}

void frmQuestionario::cmdVisStrum_Click()
{
    // isHidden reports the frame's own state, whereas isVisible is also false when a parent is not
    // shown. Caption and state change together.
    if (frmStrumenti->isHidden()) {
        frmStrumenti->show();
        cmdVisStrum->setText(kStrumentiNascondi);
    } else {
        frmStrumenti->hide();
        cmdVisStrum->setText(kStrumentiMostra);
    }
}

void frmQuestionario::SSTab1_Click(int scheda)
{
    if (m_schedaPrecedente == 0 && scheda != 0) {
        grdQuest->NascondiCombo();
    }
    m_schedaPrecedente = scheda;
}

void frmQuestionario::cmdHelp_Click()
{
    frame::MostraAiuto(m_ctx, kContestoAiuto);
}

// --- the rule of one objective ---

bool frmQuestionario::VerificaUnSoloObiettivo(const QString& codice)
{
    try {
        return UnSoloObiettivo(codice);
    } catch (const platform::Errore& errore) {
        MostraErrore(QStringLiteral("VerificaUnSoloObiettivo"), errore);
        return false;
    }
}

// Works in two stages: first the stored answers under objectives other than that of codice, then,
// if there are none, the rows on screen, which may hold unsaved values. A conflict on screen is
// simply refused; a stored one can be resolved by deleting the stored answers.
bool frmQuestionario::UnSoloObiettivo(const QString& codice)
{
    const long id = IdAttivitaCorrente();
    if (!m_questionari.RisposteAltriObiettivi(id, Obiettivo(codice))) {
        if (!UnSoloObiettivoInGriglia(grdQuest->Modello().Righe())) {
            m_ctx.messaggi.Mostra(
                QStringLiteral(
                    "E' possibile indicare la percentuale di realizzazione per un solo obiettivo."),
                kTitolo, platform::Icona::Critico);
            return false;
        }
        m_risposteCancellate = false;
        return true;
    }
    const platform::Risposta risposta = m_ctx.messaggi.Mostra(
        QStringLiteral(
            "E' possibile indicare la percentuale di realizzazione per un solo obiettivo.\n"
            "Per procedere al salvataggio è necessario cancellare le voci precedentemente inserite.\n"
            "Si desidera procedere con la cancellazione? I dati cancellati non potranno più essere "
            "recuperati."),
        kTitolo, platform::Icona::Esclamazione, platform::Pulsanti::SiNo);
    if (risposta != platform::Risposta::Si) {
        m_risposteCancellate = false;
        return false;
    }
    // PuoLasciare reads this flag: the stored grid answers are gone before a save takes place, so
    // leaving without saving needs a further question.
    m_risposteCancellate = true;
    // Deleted at once, as the warning says.
    m_questionari.CancellaRisposteGriglia(id);
    grdQuest->Modello().AzzeraRisposte(grdQuest->currentIndex().siblingAtColumn(0));
    return true;
}

// --- save ---

void frmQuestionario::cmdSalva_Click()
{
    // A box that holds no number its column takes is named before anything is read.
    if (const std::optional<NumeroRifiutato> rifiuto = VerificaNumeri(m_scheda->Valori())) {
        const VoceScheda* voce = TrovaVoce(rifiuto->controllo);
        if (voce->contenitore == QLatin1String("frmStrumenti")) {
            MostraStrumenti();
        }
        Errore(voce->scheda, rifiuto->messaggio, rifiuto->controllo);
        m_salvataggioRiuscito = false;
        return;
    }
    if (!VerifRec()) {
        m_salvataggioRiuscito = false;
        return;
    }
    const std::vector<RigaGriglia> righe = grdQuest->Modello().Righe();
    // Checked before anything is written, so that a refused save deletes nothing.
    if (!AlmenoUnValore(righe)) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("E' obbligatorio indicare almeno un'azione di un obiettivo nella griglia."),
            kTitolo, platform::Icona::Critico);
        if (frmStrumenti->isVisible()) {
            cmdVisStrum_Click();
        }
        SSTab1->setCurrentIndex(0);
        m_salvataggioRiuscito = false;
        return;
    }
    const long id = IdAttivitaCorrente();
    try {
        frame::Clessidra clessidra;
        std::vector<RispostaGriglia> risposte;
        for (const RigaGriglia& r : righe) {
            // Level 2 rows with something in them are stored: a value of two blanks is dropped,
            // while a number with blanks around it passes and is handed over untrimmed.
            if (r.livello == 2 && !r.valore.trimmed().isEmpty()) {
                // Null and empty stay distinct in the description. With tipoA set, a null
                // description becomes an empty string and a filled one is kept; without it the
                // field is null even when the row has a description.
                risposte.push_back(
                    {r.codice,
                     r.tipoA ? (r.descrizione.isNull() ? QStringLiteral("") : r.descrizione) : QString(),
                     r.valore, QString()});
            }
        }
        m_questionari.Salva(id, risposte, m_scheda->Colonne());
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(QStringLiteral("Errore n.") + QString::number(errore.Numero()) +
                                  QStringLiteral("\r\n") + errore.Descrizione(),
                              kTitolo, platform::Icona::Critico);
        m_salvataggioRiuscito = false;
        return;
    }
    m_salvataggioRiuscito = true;
    m_risposteCancellate = false;
    // The new baseline makes the saved grid count as unchanged, so leaving right after a save asks
    // nothing about it.
    m_baseGriglia = grdQuest->Modello().Istantanea();
    m_ctx.messaggi.Mostra(QStringLiteral("Questionario salvato"), kTitolo, platform::Icona::Informazione);
}

// --- change check and exit ---

bool frmQuestionario::SaveModif()
{
    // True means nothing was changed. The grid is compared as a whole with its snapshot; the sheet
    // is compared item by item with a record read again from the database, and the first
    // difference ends the search.
    try {
        if (grdQuest->Modello().Istantanea() != m_baseGriglia) {
            return false;
        }
        const std::optional<QVariantMap> riga = m_questionari.RigaScheda(IdAttivitaCorrente());
        const ValoriSchermo valori = m_scheda->Valori();
        // Without a stored record the sheet is compared with its opening state.
        const ValoriSchermo iniziali = ValoriIniziali();
        for (const VoceScheda& voce : VociScheda()) {
            const bool diverso = riga ? Differisce(voce, valori.value(voce.nome), riga->value(voce.nome))
                                      : valori.value(voce.nome) != iniziali.value(voce.nome);
            if (diverso) {
                return false;
            }
        }
        return true;
    } catch (const platform::Errore& errore) {
        QApplication::restoreOverrideCursor();
        m_ctx.messaggi.Mostra(QStringLiteral("Errore in SaveModif - ") + QString::number(errore.Numero()) +
                                  QStringLiteral("\r\n") + errore.Descrizione(),
                              kTitolo, platform::Icona::Critico);
        // A check that failed cannot say nothing changed.
        return false;
    }
}

bool frmQuestionario::PuoLasciare()
{
    const long id = IdAttivitaCorrente();
    if (m_nessunaAttivita) {
        return true;
    }
    try {
        // A final questionnaire makes this one read-only, so there is nothing to ask. The database
        // is queried again instead of relying on m_finale.
        if (m_questionari.QuestionarioFinale(id)) {
            return true;
        }
        if (SaveModif()) {
            return true;
        }
        const platform::Risposta risposta = m_ctx.messaggi.Mostra(
            QStringLiteral("Sono stati modificati uno o più dati della domanda\r\nSalvare le modifiche ?"),
            QStringLiteral("Domande di iscrizione"), platform::Icona::Informazione,
            platform::Pulsanti::SiNoAnnulla);
        if (risposta == platform::Risposta::Si) {
            // The rules run here before the save, and cmdSalva_Click runs them again. It also has
            // refusals of its own, so the outcome is taken from m_salvataggioRiuscito and not
            // assumed.
            if (!VerifRec()) {
                return false;
            }
            cmdSalva_Click();
            return m_salvataggioRiuscito;
        }
        if (risposta != platform::Risposta::No) {
            return false;
        }
        // After a No, leaving is free unless m_risposteCancellate says that the stored grid
        // answers were deleted. In that case the sheet could remain stored without its grid, so
        // after a further confirmation its record is deleted too.
        if (!m_risposteCancellate) {
            return true;
        }
        const platform::Risposta uscire = m_ctx.messaggi.Mostra(
            QStringLiteral(
                "ATTENZIONE: Non è stato salvato nessun obiettivo nella griglia. Se si decide di uscire, "
                "verranno persi TUTTI i dati relativi al questionario dell'attività.\r\nUscire?"),
            QStringLiteral("ATTENZIONE"), platform::Icona::Critico, platform::Pulsanti::SiNo);
        if (uscire != platform::Risposta::Si) {
            return false;
        }
        m_questionari.CancellaScheda(id);
        return true;
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(QStringLiteral("Errore in CmdEsci_Click - ") +
                                  platform::NumeroEDescrizione(errore),
                              kTitolo, platform::Icona::Critico);
        return false;
    }
}

void frmQuestionario::CmdEsci_Click()
{
    // The qualified call is needed: a plain reject would come back here through the override below
    // and recurse without end.
    if (PuoLasciare()) {
        QDialog::reject();
    }
}

void frmQuestionario::reject()
{
    // Esc and the close box leave through the exit's change check.
    CmdEsci_Click();
}

VerificaBlocco VerificaBloccoRegole()
{
    return [](platform::Contesto& ctx, QString& messaggio) {
        const bool bloccato = rules::VerificaQuestionarioBloccato(ctx);
        // The text is written when the lock applies; otherwise the caller's string is left
        // untouched.
        if (bloccato) {
            messaggio = ctx.MessaggioBloccoQuestionario;
        }
        return bloccato;
    };
}

void ApriQuestionario(platform::Contesto& ctx, VerificaBlocco verificaBlocco, QWidget* parent)
{
    frmQuestionario finestra(ctx, std::move(verificaBlocco), parent);
    if (finestra.Apri()) {
        finestra.exec();
    }
}

} // namespace questionnaires
