/*
 * Runs the dialog for the final sheet of an activity, built on the semi-annual answers already
 * stored. CaricaAttivita takes the first answered code, narrows the objectives catalogue to that
 * code's prefix and loads grid and sheet; an empty catalogue sets m_nessunaAttivita, and the
 * dialog is then not shown or closes. RendicontoTrasmesso in the shared context makes the window
 * read-only: opening, switching activity, saving and leaving test it. PuoLasciare guards the exit
 * and the change of activity, using SaveModif to find unsaved changes and m_salvataggioRiuscito to
 * learn whether a save went through.
 */
#include "questionnaires/ui/frmQuestionarioFinale.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "questionnaires/RegoleGriglia.h"
#include "questionnaires/ui/TestataQuestionario.h"
#include "questionnaires/ui/SchedaRisposteFinale.h"

namespace questionnaires {

namespace {

const QString kTitolo = QStringLiteral("TORVEXIN");
constexpr int kContestoAiuto = 20800;

// The answer controls the read-only state disables, in order.
QStringList ControlliBloccati()
{
    // Gathers 81 names, built anew at each call. The grid and cmdSalva are not among them, so
    // DisabilitaControlli locks those two itself. The loops count from 0: the second one gives
    // txtB_0 to txtB_6, while txtB_31 stands apart and is added by hand.
    QStringList nomi = {QStringLiteral("TxtA1"), QStringLiteral("OptA2_S"), QStringLiteral("OptA2_N"),
                        QStringLiteral("FrmA3"), QStringLiteral("TxtA4")};
    for (int i = 0; i < 32; ++i) {
        nomi << ElementoSerie(QStringLiteral("ChkB"), i);
    }
    for (int i = 0; i <= 6; ++i) {
        nomi << QStringLiteral("txtB_%1").arg(i);
    }
    nomi << QStringLiteral("txtB_31") << QStringLiteral("txtC_1") << QStringLiteral("txtC_2m")
         << QStringLiteral("txtC_2f") << QStringLiteral("txtC_3m") << QStringLiteral("txtC_3f")
         << QStringLiteral("txtC_4m") << QStringLiteral("txtC_4f") << QStringLiteral("txtC_5");
    for (int i = 0; i < 6; ++i) {
        nomi << ElementoSerie(QStringLiteral("ChkD"), i);
    }
    nomi << QStringLiteral("TxtD_a") << QStringLiteral("CmbD1") << QStringLiteral("TxtD2_m")
         << QStringLiteral("TxtD2_f") << QStringLiteral("TxtD2_1") << QStringLiteral("TxtD3")
         << QStringLiteral("TxtD4") << QStringLiteral("OptE_S") << QStringLiteral("OptE_N")
         << QStringLiteral("TxtE");
    for (int i = 0; i < 10; ++i) {
        nomi << ElementoSerie(QStringLiteral("chkG"), i);
    }
    nomi << QStringLiteral("TxtG_a") << QStringLiteral("TxtH");
    return nomi;
}

} // namespace

// DatabaseAperto is dereferenced in the initialiser, so the context needs an open database, and it
// must outlive the window, which keeps a reference to it.
frmQuestionarioFinale::frmQuestionarioFinale(platform::Contesto& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_questionari(*ctx.DatabaseAperto)
{
    CostruisciFinestra();
}

frmQuestionarioFinale::~frmQuestionarioFinale() = default;

void frmQuestionarioFinale::CostruisciFinestra()
{
    setObjectName(QStringLiteral("frmQuestionarioFinale"));
    setWindowTitle(QStringLiteral(" Scheda finale sulle attività realizzate"));
    auto* principale = new QVBoxLayout(this);

    m_testata = AggiungiTestata(this, principale, CmbSelezioneProgetto, true);
    lblAnnoSol = m_testata.lblAnnoSol;
    lblTipoPeriodo = m_testata.lblTipoPeriodo;
    lblPeriodo = m_testata.lblPeriodo;
    lblAnnoGest = m_testata.lblAnnoGest;
    lblDirettiva = m_testata.lblDirettiva;
    lblNprat = m_testata.lblNprat;
    lblNumDetermina = m_testata.lblNumDetermina;
    lblDataDetermina = m_testata.lblDataDetermina;
    lblNProt = m_testata.lblNProt;

    const QString titoli[6] = {
        QStringLiteral("Attività previste (1)"),    QStringLiteral("Attività previste (2)"),
        QStringLiteral("Prodotti Realizzati"),      QStringLiteral("Autovalutazione dei risultati"),
        QStringLiteral("Diffusione dei risultati"), QStringLiteral("Annotazioni / Osservazioni")};
    QWidget* pagine[6];
    SSTab1 = CreaSchede(this, titoli, pagine);
    auto* primaPagina = new QVBoxLayout(pagine[0]);
    // The grid receives this window as its policy object and can call VerificaUnSoloObiettivo on
    // it. The model is put in final mode here, before Form_Load gives it rows.
    grdQuest = new GrigliaObiettivi(*this, pagine[0]);
    grdQuest->Modello().ImpostaFinale(true);
    grdQuest->setMinimumHeight(grdQuest->fontMetrics().lineSpacing() * 10);
    primaPagina->addWidget(grdQuest, 1);
    m_scheda = new SchedaRisposteFinale(m_ctx.messaggi, pagine, this);
    principale->addWidget(SSTab1, 1);

    const PulsantiQuestionario pulsanti = AggiungiPulsanti(this, principale);
    cmdHelp = pulsanti.cmdHelp;
    cmdSalva = pulsanti.cmdSalva;
    CmdEsci = pulsanti.CmdEsci;

    connect(cmdSalva, &QPushButton::clicked, this, &frmQuestionarioFinale::cmdSalva_Click);
    connect(CmdEsci, &QPushButton::clicked, this, &frmQuestionarioFinale::CmdEsci_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmQuestionarioFinale::cmdHelp_Click);
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmQuestionarioFinale::SSTab1_Click);
    connect(CmbSelezioneProgetto, &QComboBox::currentIndexChanged, this,
            &frmQuestionarioFinale::CambioAttivita);
    DimensionaFinestra(this);
}

QWidget* frmQuestionarioFinale::Controllo(const QString& nome) const
{
    if (QWidget* c = m_scheda->Controllo(nome)) {
        return c;
    }
    return findChild<QWidget*>(nome);
}

long frmQuestionarioFinale::IdAttivitaCorrente() const
{
    return m_indiceCorrente >= 0 && m_indiceCorrente < static_cast<int>(m_elenco.size())
               ? m_elenco[m_indiceCorrente].idAttivita
               : 0;
}

void frmQuestionarioFinale::MostraErrore(const QString& procedura, const platform::Errore& errore)
{
    QApplication::restoreOverrideCursor();
    m_ctx.messaggi.Mostra(QStringLiteral("Errore in ") + procedura + QStringLiteral(" - ") +
                              platform::NumeroEDescrizione(errore),
                          kTitolo, platform::Icona::Critico);
}

bool frmQuestionarioFinale::Apri()
{
    // EspandiPrimaRiga, called by Form_Activate, can throw as well; that error is caught here and
    // also reported under Form_Load.
    try {
        Form_Load();
        return Form_Activate();
    } catch (const platform::Errore& errore) {
        // A database that cannot be read leaves nothing to show.
        MostraErrore(QStringLiteral("Form_Load"), errore);
        return false;
    }
}

void frmQuestionarioFinale::Form_Load()
{
    MostraSelezione(m_testata, m_ctx);
    SSTab1->setCurrentIndex(0);
    grdQuest->NascondiCombo();
    CaricaProgetti();
    if (!m_nessunaAttivita) {
        m_cambioInCorso = true;
        CmbSelezioneProgetto->setCurrentIndex(0);
        m_cambioInCorso = false;
        m_indiceCorrente = 0;
        CaricaAttivita();
    }
    // Comes last because CaricaAttivita can still turn m_nessunaAttivita to true. It also covers
    // an empty list, for which CaricaAttivita is not called.
    grdQuest->ImpostaNessunaAttivita(m_nessunaAttivita);
}

void frmQuestionarioFinale::CaricaProgetti()
{
    m_cambioInCorso = true;
    CmbSelezioneProgetto->clear();
    // Emptied before the query, so if that throws and the program goes on, m_nessunaAttivita ends
    // up true and Form_Activate reports that there is nothing to work on.
    m_elenco.clear();
    try {
        m_elenco = m_questionari.ElencoAttivitaFinale(m_ctx.NumPratica, m_ctx.AnnGest);
    } catch (const platform::Errore&) {
        // Yes goes on with nothing listed; No ends the program.
        frame::SegnalaErroreRecordset(m_ctx.messaggi, QStringLiteral("rstProgettidellaPratica"));
    }
    for (const Attivita& a : m_elenco) {
        CmbSelezioneProgetto->addItem(a.testo);
    }
    m_cambioInCorso = false;
    m_nessunaAttivita = m_elenco.empty();
}

void frmQuestionarioFinale::CaricaAttivita()
{
    grdQuest->NascondiCombo();
    const long id = IdAttivitaCorrente();
    // Keeps the first five characters: an eight-character code loses its last three, and an empty
    // code gives an empty prefix. The empty prefix skips CatalogoFinale and leaves the catalogue
    // empty.
    m_prefissoObiettivo = m_questionari.PrimoCodiceRisposto(id).left(5);
    const std::vector<RispostaGriglia> risposte = m_questionari.RisposteGriglia(id);
    std::vector<VoceCatalogo> catalogo =
        m_prefissoObiettivo.isEmpty()
            ? std::vector<VoceCatalogo>{}
            : CatalogoFinale(m_questionari.Catalogo(), risposte, m_prefissoObiettivo);
    // No answered code, or a prefix that names no objective: nothing to work on.
    m_nessunaAttivita = catalogo.empty();
    grdQuest->ImpostaNessunaAttivita(m_nessunaAttivita);
    // The catalogue is moved into the model, so it must be tested for emptiness before this line.
    grdQuest->Modello().Carica(std::move(catalogo), risposte);
    // Stops before the sheet is loaded and the baseline taken, so both keep their old content. The
    // change check does not compare them, because PuoLasciare returns on m_nessunaAttivita before
    // it calls SaveModif.
    if (m_nessunaAttivita) {
        return;
    }
    CaricaQuestionarioFinale();
    m_baseGriglia = grdQuest->Modello().Istantanea();
}

void frmQuestionarioFinale::CaricaQuestionarioFinale()
{
    m_scheda->Azzera();
    if (const std::optional<QVariantMap> riga = m_questionari.RigaSchedaFinale(IdAttivitaCorrente())) {
        m_scheda->Carica(*riga);
    }
}

void frmQuestionarioFinale::MessaggioRendiconto()
{
    // Shown at opening and again on a save attempt. It does no locking itself, which is left to
    // DisabilitaControlli and to the test in cmdSalva_Click.
    m_ctx.messaggi.Mostra(
        QStringLiteral("Per l'attività selezionata è già stato stampato il mod. R/1 in "
                       "definitivo.\r\nNon sarà pertanto possibile apportare alcuna modifica "
                       "alla situazione di rendiconto già dichiarata/certificata"),
        QStringLiteral("Rendiconto già trasmesso"), platform::Icona::Informazione);
}

bool frmQuestionarioFinale::Form_Activate()
{
    QApplication::restoreOverrideCursor();
    if (m_nessunaAttivita) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("Per nessun progetto è stato compilato correttamente il questionario semestrale."),
            kTitolo, platform::Icona::Critico);
        return false;
    }
    if (m_ctx.RendicontoTrasmesso) {
        MessaggioRendiconto();
        DisabilitaControlli();
    }
    EspandiPrimaRiga();
    return true;
}

void frmQuestionarioFinale::EspandiPrimaRiga()
{
    // An empty catalogue has been ruled out by the callers before this point. If row 0 is still
    // missing, the invalid index is turned into a platform::Errore, which ends in the handler of
    // Apri at opening or of CambioAttivita on a change.
    const QModelIndex obiettivo = grdQuest->Modello().IndiceRiga(0);
    if (!obiettivo.isValid()) {
        throw platform::Errore(platform::Errore::IndiceFuoriIntervallo,
                               QStringLiteral("Indice non incluso nell'intervallo"));
    }
    grdQuest->EspandiObiettivo(obiettivo);
}

void frmQuestionarioFinale::DisabilitaControlli()
{
    // Names that Controllo cannot resolve are skipped without notice, so a renamed control would
    // stay editable.
    for (const QString& nome : ControlliBloccati()) {
        if (QWidget* c = Controllo(nome)) {
            c->setEnabled(false);
        }
    }
    // Nothing may be written over a report printed in definitive form.
    cmdSalva->setEnabled(false);
    grdQuest->ImpostaBloccata(true);
}

void frmQuestionarioFinale::CambioAttivita(int indice)
{
    if (m_cambioInCorso || indice == m_indiceCorrente || indice < 0) {
        return;
    }
    // The shown and the stored activity never differ: leave the current one as the exit does first.
    if (!PuoLasciare()) {
        m_cambioInCorso = true;
        CmbSelezioneProgetto->setCurrentIndex(m_indiceCorrente);
        m_cambioInCorso = false;
        return;
    }
    // Moved after PuoLasciare has agreed, because its comparison and its save use the old index.
    // Going from item 1 to item 3, they work on m_elenco[1].
    m_indiceCorrente = indice;
    try {
        CaricaAttivita();
        // The new activity may have no usable code even though the list is not empty.
        // Form_Activate then shows its message, and the window closes through the base class, past
        // the change check.
        if (m_nessunaAttivita) {
            Form_Activate();
            QDialog::reject();
            return;
        }
        // The read-only state again over the new sheet; its message was shown at the opening.
        if (m_ctx.RendicontoTrasmesso) {
            DisabilitaControlli();
        }
        EspandiPrimaRiga();
    } catch (const platform::Errore& errore) {
        // Half a load must not be saved under the new activity: the window closes.
        MostraErrore(QStringLiteral("CaricaQuestionarioFinale"), errore);
        QDialog::reject();
    }
}

void frmQuestionarioFinale::SSTab1_Click(int scheda)
{
    // Hides the grid's combo when tab 0, which holds the grid, is left: going from 0 to 3 does it,
    // going from 3 to 4 does not.
    if (m_schedaPrecedente == 0 && scheda != 0) {
        grdQuest->NascondiCombo();
    }
    m_schedaPrecedente = scheda;
}

void frmQuestionarioFinale::cmdHelp_Click()
{
    frame::MostraAiuto(m_ctx, kContestoAiuto);
}

// --- the rule of one objective ---

bool frmQuestionarioFinale::VerificaUnSoloObiettivo(const QString& codice)
{
    try {
        const long id = IdAttivitaCorrente();
        // Asks the database, not the rows on screen. If no final values are stored under another
        // objective, the entry is allowed without a question.
        if (!m_questionari.ValoriFinaliAltriObiettivi(id, Obiettivo(codice))) {
            return true;
        }
        const platform::Risposta risposta = m_ctx.messaggi.Mostra(
            QStringLiteral("E' possibile indicare la percentuale di realizzazione per un solo obiettivo.\r\n"
                           "Per procedere al salvataggio è necessario cancellare le voci precedentemente "
                           "inserite.\r\n"
                           "Si desidera procedere con la cancellazione? I dati cancellati non potranno più "
                           "essere recuperati."),
            kTitolo, platform::Icona::Esclamazione, platform::Pulsanti::SiNo);
        if (risposta != platform::Risposta::Si) {
            return false;
        }
        // Only the final values go: the semi-annual answers and their rows stay.
        m_questionari.CancellaValoriFinali(id);
        // Database and screen are emptied together, ahead of the save, so answering No on leaving
        // does not bring the deleted values back.
        grdQuest->Modello().SvuotaValori();
        return true;
    } catch (const platform::Errore& errore) {
        MostraErrore(QStringLiteral("VerificaUnSoloObiettivoFinale"), errore);
        return false;
    }
}

// --- save ---

void frmQuestionarioFinale::cmdSalva_Click()
{
    // Cleared first, so that an early return below reads as a failed save to PuoLasciare.
    m_salvataggioRiuscito = false;
    if (m_ctx.RendicontoTrasmesso) {
        MessaggioRendiconto();
        return;
    }
    // A box that holds no number its column takes is named before anything is read.
    if (const std::optional<NumeroRifiutato> rifiuto = VerificaNumeriFinali(m_scheda->Valori())) {
        Errore(TrovaVoceFinale(rifiuto->controllo)->scheda, rifiuto->messaggio, rifiuto->controllo);
        return;
    }
    if (!VerifRec()) {
        return;
    }
    std::vector<std::pair<QString, QString>> valori;
    for (const RigaGriglia& r : grdQuest->Modello().Righe()) {
        // Takes level 2 rows whose value is more than blanks. The value is handed over as typed,
        // not trimmed, and unlike in the semi-annual save no description goes with it.
        if (r.livello == 2 && !r.valore.trimmed().isEmpty()) {
            valori.emplace_back(r.codice, r.valore);
        }
    }
    if (valori.empty()) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("E' obbligatorio indicare almeno un'azione di un obiettivo nella griglia."),
            kTitolo, platform::Icona::Critico);
        SSTab1->setCurrentIndex(0);
        return;
    }
    try {
        // Local to the try block, so it is destroyed before the catch body shows its message.
        frame::Clessidra clessidra;
        m_questionari.SalvaFinale(IdAttivitaCorrente(), valori, m_scheda->Colonne());
    } catch (const platform::Errore& errore) {
        QApplication::restoreOverrideCursor();
        m_ctx.messaggi.Mostra(QStringLiteral("Errore n.") + QString::number(errore.Numero()) +
                                  QStringLiteral("\r\n") + errore.Descrizione(),
                              kTitolo, platform::Icona::Critico);
        return;
    }
    m_salvataggioRiuscito = true;
    // The saved grid becomes the new reference, so that leaving now finds it unchanged. The sheet
    // needs no such step, as SaveModif reads its record from the database.
    m_baseGriglia = grdQuest->Modello().Istantanea();
    m_ctx.messaggi.Mostra(QStringLiteral("Questionario salvato"), kTitolo, platform::Icona::Informazione);
}

// --- change check and exit ---

bool frmQuestionarioFinale::SaveModif()
{
    try {
        // True from this method means unchanged. The grid snapshot is compared first, as it needs
        // no query here; a difference there ends the check.
        if (grdQuest->Modello().Istantanea() != m_baseGriglia) {
            return false;
        }
        const std::optional<QVariantMap> riga = m_questionari.RigaSchedaFinale(IdAttivitaCorrente());
        const ValoriFinali valori = m_scheda->Valori();
        // Screen values are keyed by voce.nome and stored ones by voce.colonna, so the two names
        // must not be swapped. One differing entry is enough to report a change.
        for (const VoceFinale& voce : VociSchedaFinale()) {
            // Without a stored record the sheet is compared with its opening state.
            const bool diverso =
                riga ? DifferisceFinale(voce, valori.value(voce.nome), riga->value(voce.colonna))
                     : DifferisceDaIniziale(voce, valori.value(voce.nome));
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

bool frmQuestionarioFinale::PuoLasciare()
{
    // Evaluated from left to right: a read-only window or one without an activity may be left
    // without comparing anything, and a true SaveModif means there is nothing to save.
    if (m_ctx.RendicontoTrasmesso || m_nessunaAttivita || SaveModif()) {
        return true;
    }
    const platform::Risposta risposta = m_ctx.messaggi.Mostra(
        QStringLiteral("Sono stati modificati uno o più dati della domanda\r\nSalvare le modifiche ?"),
        QStringLiteral("Domande di iscrizione"), platform::Icona::Informazione,
        platform::Pulsanti::SiNoAnnulla);
    if (risposta == platform::Risposta::Si) {
        // The rules are checked before the save is started, and cmdSalva_Click checks them once
        // more together with the numbers and the grid.
        if (!VerifRec()) {
            return false;
        }
        // Closed only when the save went through: a refused or failed save keeps the window.
        cmdSalva_Click();
        return m_salvataggioRiuscito;
    }
    // No gives the changes up and leaves; Cancel yields false and stays.
    return risposta == platform::Risposta::No;
}

void frmQuestionarioFinale::CmdEsci_Click()
{
    if (PuoLasciare()) {
        QDialog::reject();
    }
}

void frmQuestionarioFinale::reject()
{
    // Esc and the close box leave through the exit's change check.
    CmdEsci_Click();
}

void ApriQuestionarioFinale(platform::Contesto& ctx, QWidget* parent)
{
    // The window lives on the stack: exec blocks until it is closed, and it is destroyed on
    // return. If Apri gives false, it is not shown.
    frmQuestionarioFinale finestra(ctx, parent);
    if (finestra.Apri()) {
        finestra.exec();
    }
}

} // namespace questionnaires
