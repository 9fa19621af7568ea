/*
 * Lets the user choose a management year, a directive and a project number, and saves them as the
 * current selection. The three lists form a cascade: a year reloads the directives, a directive
 * reloads the periods and projects, and a project refreshes the detail labels and the buttons. The
 * constructor fills the lists with their first entries, and the first show replays the selection
 * held in the context from the top down. Confirming saves and closes, while the side buttons save
 * and then open another window with this one still open. A hidden frame holds further controls
 * whose values the code still reads.
 */
#include "home/ui/Selezion.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/RoutineComuni.h"
#include "frame/SelezioneCorrente.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "home/SceltaCIF.h"
#include "platform/ui/Browser.h"

namespace home {

using frame::Controllo;

namespace {

// Selects the entry with that text, or the first entry when none has it.
void SelezionaOPrima(QComboBox* lista, const QString& testo)
{
    // An empty list gives -1, which means nothing is current. Setting the index in code does not
    // emit activated, so callers must run the matching handler themselves when the lists below
    // have to follow.
    const int indice = lista->findText(testo, Qt::MatchExactly);
    lista->setCurrentIndex(indice >= 0 ? indice : (lista->count() > 0 ? 0 : -1));
}

} // namespace

Selezion::Selezion(platform::Contesto& ctx, ApritoriFrontespizio apritori, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_apritori(std::move(apritori))
{
    setObjectName(QStringLiteral("Selezion"));
    setWindowTitle(QStringLiteral("Impostazione Criteri"));

    auto* principale = Controllo(new QGroupBox(this), QStringLiteral("Frame1"));
    lblTitolo = Controllo(new QLabel(QStringLiteral("Impostare i criteri di riferimento"), principale),
                          QStringLiteral("lblTitolo"));
    QFont grassetto = lblTitolo->font();
    grassetto.setBold(true);
    lblTitolo->setFont(grassetto);
    cmbAnnoGest = Controllo(new QComboBox(principale), QStringLiteral("cmbAnnoGest"));
    cmbDirett = Controllo(new QComboBox(principale), QStringLiteral("cmbDirett"));
    // Sizes the list for about 40 characters instead of its longest entry, so a long directive
    // does not stretch the window. The full text goes in the tooltip set by cmbDirett_Click.
    cmbDirett->setMinimumContentsLength(40);
    cmbDirett->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbNumPratica = Controllo(new QComboBox(principale), QStringLiteral("cmbNumPratica"));
    cmbNumPratica->setMinimumContentsLength(16);
    lblCodCUP = Controllo(new QLabel(principale), QStringLiteral("lblCodCUP"));
    lblIdOperazione = Controllo(new QLabel(principale), QStringLiteral("lblIdOperazione"));
    LblDet = Controllo(new QLabel(principale), QStringLiteral("LblDet"));
    lblDataDet = Controllo(new QLabel(principale), QStringLiteral("lblDataDet"));
    LblNumProt = Controllo(new QLabel(principale), QStringLiteral("LblNumProt"));
    lblDataProtAtto = Controllo(new QLabel(principale), QStringLiteral("lblDataProtAtto"));
    for (QLabel* valore : {lblCodCUP, lblIdOperazione, LblDet, lblDataDet, LblNumProt, lblDataProtAtto}) {
        valore->setMinimumWidth(110);
    }

    auto* griglia = new QGridLayout;
    auto etichetta = [principale](const QString& testo) { return new QLabel(testo, principale); };
    griglia->addWidget(etichetta(QStringLiteral("Anno Gestione :")), 0, 0);
    griglia->addWidget(cmbAnnoGest, 0, 1, 1, 3);
    griglia->addWidget(etichetta(QStringLiteral("Direttiva / Bando :")), 1, 0);
    griglia->addWidget(cmbDirett, 1, 1, 1, 3);
    griglia->addWidget(etichetta(QStringLiteral("N. pratica :")), 2, 0);
    griglia->addWidget(cmbNumPratica, 2, 1, 1, 3);
    griglia->addWidget(etichetta(QStringLiteral("Codice CUP:")), 3, 0);
    griglia->addWidget(lblCodCUP, 3, 1);
    griglia->addWidget(etichetta(QStringLiteral("Id Operazione:")), 3, 2);
    griglia->addWidget(lblIdOperazione, 3, 3);
    griglia->addWidget(etichetta(QStringLiteral("N. determina di approvazione :")), 4, 0);
    griglia->addWidget(LblDet, 4, 1);
    griglia->addWidget(etichetta(QStringLiteral("del")), 4, 2);
    griglia->addWidget(lblDataDet, 4, 3);
    griglia->addWidget(etichetta(QStringLiteral("N. protocollo atto di adesione:")), 5, 0);
    griglia->addWidget(LblNumProt, 5, 1);
    griglia->addWidget(etichetta(QStringLiteral("del")), 5, 2);
    griglia->addWidget(lblDataProtAtto, 5, 3);
    griglia->setColumnStretch(1, 1);
    griglia->setColumnStretch(3, 1);

    // Never shown: the period of the current selection is the declaration-period window's.
    frmControlliNascosti = Controllo(new QGroupBox(QStringLiteral("Controlli nascosti"), principale),
                                     QStringLiteral("frmControlliNascosti"));
    auto* etichettaAnno = Controllo(new QLabel(QStringLiteral("Anno Solare :"), frmControlliNascosti),
                                    QStringLiteral("lblAnnoSolare"));
    cmbAnnoSolare = Controllo(new QComboBox(frmControlliNascosti), QStringLiteral("cmbAnnoSolare"));
    lblPeriodo = Controllo(new QLabel(QStringLiteral("Periodo :"), frmControlliNascosti),
                           QStringLiteral("lblPeriodo"));
    cmbPeriodo = Controllo(new QComboBox(frmControlliNascosti), QStringLiteral("cmbPeriodo"));
    lblMsgIntest = Controllo(new QLabel(QStringLiteral("... (IN ATTESA)"), frmControlliNascosti),
                             QStringLiteral("lblMsgIntest"));
    CmbSceltaGestioneCIF =
        Controllo(new QComboBox(frmControlliNascosti), QStringLiteral("CmbSceltaGestioneCIF"));
    auto* lblForfait =
        Controllo(new QLabel(QStringLiteral("Modalità di gestione dei Costi Indiretti di Funzionamento"),
                             frmControlliNascosti),
                  QStringLiteral("lblForfait"));
    auto* Label10 = Controllo(
        new QLabel(QStringLiteral("La scelta della modalità di gestione dei CIF interessa tutte le pratiche "
                                  "gestite dall'operatore anche se gestite su postazioni diverse."),
                   frmControlliNascosti),
        QStringLiteral("Label10"));
    Label10->setWordWrap(true);
    auto* nascosti = new QGridLayout(frmControlliNascosti);
    nascosti->addWidget(etichettaAnno, 0, 0);
    nascosti->addWidget(cmbAnnoSolare, 0, 1);
    nascosti->addWidget(lblPeriodo, 1, 0);
    nascosti->addWidget(cmbPeriodo, 1, 1);
    nascosti->addWidget(lblMsgIntest, 2, 0, 1, 2);
    nascosti->addWidget(lblForfait, 3, 0, 1, 2);
    nascosti->addWidget(CmbSceltaGestioneCIF, 4, 0, 1, 2);
    nascosti->addWidget(Label10, 5, 0, 1, 2);
    // Hidden one by one as well as through the frame: Qt does not show an explicitly hidden child
    // along with its parent. If the frame were ever shown, only the CIF choice and its two texts
    // would appear. The list type is spelled out because the pointers are of different classes.
    for (QWidget* controllo : std::initializer_list<QWidget*>{etichettaAnno, cmbAnnoSolare, lblPeriodo,
                                                              cmbPeriodo, lblMsgIntest}) {
        controllo->hide();
    }
    // Hiding does not put these controls out of use. The year and period lists still feed the
    // heading message, and the CIF list still supplies the choice passed on by
    // CambiaSceltaGestioneCIF.
    frmControlliNascosti->hide();

    auto* layoutPrincipale = new QVBoxLayout(principale);
    layoutPrincipale->addWidget(lblTitolo);
    layoutPrincipale->addLayout(griglia);
    layoutPrincipale->addWidget(frmControlliNascosti);

    cmdDatiBancari =
        Controllo(new QPushButton(QStringLiteral("Dati Bancari"), this), QStringLiteral("cmdDatiBancari"));
    cmdGiustificativi = Controllo(new QPushButton(QStringLiteral("Giustificativi"), this),
                                  QStringLiteral("cmdGiustificativi"));
    cmdGiustificativi->setToolTip(QStringLiteral("Sede dove risiedono i Giustificativi"));
    cmdSedeLegale =
        Controllo(new QPushButton(QStringLiteral("Sede Legale"), this), QStringLiteral("cmdSedeLegale"));
    CmdConfer = Controllo(new QPushButton(QStringLiteral("Conferma"), this), QStringLiteral("CmdConfer"));
    CmdAnnul = Controllo(new QPushButton(QStringLiteral("Annulla/Esci"), this), QStringLiteral("CmdAnnul"));
    cmdAiuto = Controllo(new QToolButton(this), QStringLiteral("cmdAiuto"));
    cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    cmdAiuto->setIconSize(QSize(24, 24));
    // Return presses "Conferma": a side button saves the choice and opens its window, which only
    // its own click (or Return on it) asks for.
    CmdConfer->setDefault(true);
    for (QPushButton* laterale : {cmdDatiBancari, cmdGiustificativi, cmdSedeLegale}) {
        laterale->setAutoDefault(false);
    }
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdDatiBancari);
    pulsanti->addWidget(cmdGiustificativi);
    pulsanti->addWidget(cmdSedeLegale);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdConfer);
    pulsanti->addWidget(CmdAnnul);
    pulsanti->addWidget(cmdAiuto);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(principale);
    layout->addLayout(pulsanti);
    setTabOrder(cmbAnnoGest, cmbDirett);
    setTabOrder(cmbDirett, cmbNumPratica);

    // The signal activated comes only from a choice by the user, even when the same entry is
    // picked again. Index changes made by the code trigger nothing, which is why the loading
    // methods call these handlers directly.
    connect(cmbAnnoGest, &QComboBox::activated, this, &Selezion::cmbAnnoGest_Click);
    connect(cmbDirett, &QComboBox::activated, this, &Selezion::cmbDirett_Click);
    connect(cmbNumPratica, &QComboBox::activated, this, &Selezion::cmbNumPratica_Click);
    connect(cmbAnnoSolare, &QComboBox::activated, this, &Selezion::MostraMessaggioIntestazione);
    connect(cmbPeriodo, &QComboBox::activated, this, &Selezion::MostraMessaggioIntestazione);
    connect(CmdConfer, &QPushButton::clicked, this, &Selezion::CmdConfer_Click);
    connect(CmdAnnul, &QPushButton::clicked, this, &Selezion::CmdAnnul_Click);
    connect(cmdDatiBancari, &QPushButton::clicked, this, &Selezion::cmdDatiBancari_Click);
    connect(cmdGiustificativi, &QPushButton::clicked, this, &Selezion::cmdGiustificativi_Click);
    connect(cmdSedeLegale, &QPushButton::clicked, this, &Selezion::cmdSedeLegale_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, &Selezion::cmdAiuto_Click);

    // Must stay last: it fills the lists and runs the whole cascade, which touches the labels, the
    // hidden controls and the buttons made above.
    Form_Load();
}

// Fills the lists that do not depend on the saved selection, then starts the cascade from the
// first management year. Restoring the saved selection is left to Form_Activate.
void Selezion::Form_Load()
{
    m_primaAttivazione = true;
    cmbAnnoSolare->clear();
    cmbPeriodo->clear();
    const int annoCorrente = m_ctx.Oggi().year();
    // The range runs from 2009 to three years past the current one, both included. In 2024 that
    // gives 2009 to 2027, 19 entries.
    for (int anno = 2009; anno <= annoCorrente + 3; ++anno) {
        cmbAnnoSolare->addItem(QString::number(anno));
    }
    // A combo box makes its first entry current when it is filled from empty. Resetting to -1
    // leaves the year unset, and so the heading message blank, until the first show picks one.
    cmbAnnoSolare->setCurrentIndex(-1);
    CaricaAnniGestione();
}

void Selezion::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    Form_Activate();
}

// Replays the saved selection once, from the year down. The order is binding: each handler reloads
// the lists below it and selects their first entry, so a project set before the directive would be
// lost. Later shows return at once and keep what the user has chosen.
void Selezion::Form_Activate()
{
    if (!m_primaAttivazione) {
        return;
    }
    m_primaAttivazione = false;
    SelezionaOPrima(cmbAnnoSolare, m_ctx.AnnoSolare);
    MostraMessaggioIntestazione();
    SelezionaOPrima(cmbAnnoGest, m_ctx.AnnGest);
    cmbAnnoGest_Click();
    int indice = -1;
    // The list displays a description, so the saved code is looked up in m_direttive, whose rows
    // match the list's. A saved " 12 " is trimmed to "12" and matches the numeric code 12. An
    // unknown code falls back to the first directive.
    for (int i = 0; i < m_direttive.size(); ++i) {
        if (QString::number(m_direttive.at(i).codice) == m_ctx.CodDiret.trimmed()) {
            indice = i;
            break;
        }
    }
    cmbDirett->setCurrentIndex(indice >= 0 ? indice : (cmbDirett->count() > 0 ? 0 : -1));
    cmbDirett_Click();
    // Only the first character of the saved period is used for the match, the same part of the
    // text that is passed to DescrizioneStampaPeriodo. It has to follow cmbDirett_Click, which
    // empties and refills this list.
    const int periodo = cmbPeriodo->findText(m_ctx.Periodo.left(1), Qt::MatchStartsWith);
    if (periodo > 0) {
        cmbPeriodo->setCurrentIndex(periodo);
        MostraMessaggioIntestazione();
    }
    SelezionaOPrima(cmbNumPratica, m_ctx.NumPratica);
    // The labels show the project the list shows, even when the current one is not in it.
    MostraDatiDetermina();
    CmbSceltaGestioneCIF->clear();
    // The order counts, because the fixed index 1 set below must land on SceltaForfetizzati, in
    // step with the "S" put in the context.
    CmbSceltaGestioneCIF->addItems({SceltaNonOperata, SceltaForfetizzati, SceltaPuntuali});
    m_ctx.ForfaitCIF = QStringLiteral("S");
    CmbSceltaGestioneCIF->setCurrentIndex(1);
    // Kept as the starting choice, so that CambiaSceltaGestioneCIF can pass it on next to the one
    // then current.
    m_sceltaCIFAttivazione = CmbSceltaGestioneCIF->currentText();
}

// Turns the list position into a code, which holds only while m_direttive and the list have the
// same entries in the same order. The result is -1 when nothing is selected, and callers take any
// negative value as no directive.
int Selezion::CodiceDirettiva() const
{
    const int indice = cmbDirett->currentIndex();
    return indice >= 0 && indice < m_direttive.size() ? m_direttive.at(indice).codice : -1;
}

void Selezion::CaricaAnniGestione()
{
    {
        // Keeps the list from emitting signals while it is emptied and refilled. The inner block
        // ends the blocking before the handler is called, once, on the finished list.
        const QSignalBlocker blocco(cmbAnnoGest);
        cmbAnnoGest->clear();
        cmbAnnoGest->addItems(AnniGestione(*m_ctx.DatabaseAperto));
        cmbAnnoGest->setCurrentIndex(cmbAnnoGest->count() > 0 ? 0 : -1);
    }
    cmbAnnoGest_Click();
}

// The message comes after the reload because it depends on the directive and the period, and both
// may change with the year.
void Selezion::cmbAnnoGest_Click()
{
    CaricaDirettive();
    MostraMessaggioIntestazione();
}

void Selezion::CaricaDirettive()
{
    // With no year the directives become an empty list rather than staying as they were. The rest
    // of the method then clears the combo box, and the cascade empties the projects too.
    m_direttive = cmbAnnoGest->currentIndex() >= 0
                      ? Direttive(*m_ctx.DatabaseAperto, cmbAnnoGest->currentText())
                      : QList<Direttiva>();
    {
        const QSignalBlocker blocco(cmbDirett);
        cmbDirett->clear();
        for (const Direttiva& direttiva : m_direttive) {
            cmbDirett->addItem(direttiva.voce);
        }
        cmbDirett->setCurrentIndex(cmbDirett->count() > 0 ? 0 : -1);
    }
    cmbDirett_Click();
}

// Refills the periods for the directive, keeping the previous one where that makes sense, then
// refreshes the message and the projects. With no directive the period list is left untouched, but
// the message goes blank and the projects are emptied.
void Selezion::cmbDirett_Click()
{
    cmbDirett->setToolTip(cmbDirett->currentText());
    const int codice = CodiceDirettiva();
    if (codice >= 0) {
        // Has to be read before the list is cleared. It is empty when no period was selected, as
        // on the first load, and the new list then stays without a selection.
        const QString periodoPrecedente = cmbPeriodo->count() > 0 ? cmbPeriodo->currentText() : QString();
        cmbPeriodo->clear();
        const QStringList periodi = PeriodiBando(*m_ctx.DatabaseAperto, codice, cmbAnnoGest->currentText());
        cmbPeriodo->addItems(periodi);
        cmbPeriodo->setCurrentIndex(-1);
        // The label depends on how many periods there are, so the old text is saved to detect a
        // change in the kind of period. If going from 4 periods to 2 changes the label, the old
        // choice has no counterpart and the first entry is taken. If the label is the same, the
        // old text is looked up again, and nothing is selected when it is not found.
        const QString etichettaPrecedente = lblPeriodo->text();
        lblPeriodo->setText(frame::EtichettaPeriodoPerNumero(periodi.size()));
        if (!periodoPrecedente.isEmpty()) {
            if (lblPeriodo->text() != etichettaPrecedente) {
                cmbPeriodo->setCurrentIndex(cmbPeriodo->count() > 0 ? 0 : -1);
            } else {
                cmbPeriodo->setCurrentIndex(cmbPeriodo->findText(periodoPrecedente));
            }
        }
    }
    MostraMessaggioIntestazione();
    CaricaPratiche();
}

// Projects depend on both the year and the directive. Without a directive the list stays empty,
// and the handler still runs at the end, so the labels are cleared and the buttons disabled.
void Selezion::CaricaPratiche()
{
    const int codice = CodiceDirettiva();
    {
        const QSignalBlocker blocco(cmbNumPratica);
        cmbNumPratica->clear();
        if (codice >= 0) {
            cmbNumPratica->addItems(Pratiche(*m_ctx.DatabaseAperto, cmbAnnoGest->currentText(), codice));
        }
        cmbNumPratica->setCurrentIndex(cmbNumPratica->count() > 0 ? 0 : -1);
    }
    cmbNumPratica_Click();
}

void Selezion::cmbNumPratica_Click()
{
    MostraDatiDetermina();
    AggiornaAbilitazione();
}

// All six labels are rewritten on each call, so nothing of a previous project lingers when the
// record is not found or no project is selected.
void Selezion::MostraDatiDetermina()
{
    std::optional<DatiDetermina> dati;
    if (CodiceDirettiva() >= 0 && cmbNumPratica->currentIndex() >= 0) {
        dati = LeggiDatiDetermina(*m_ctx.DatabaseAperto, cmbAnnoGest->currentText(), CodiceDirettiva(),
                                  cmbNumPratica->currentText());
    }
    // A missing record falls back to default values, so the code below needs no second branch. The
    // two-space indent is added only when a record was read: a number 123 is shown with two spaces
    // before it.
    const DatiDetermina valori = dati.value_or(DatiDetermina{});
    const QString blanchi = dati ? QStringLiteral("  ") : QString();
    LblDet->setText(blanchi + valori.numDetermina);
    lblDataDet->setText(blanchi + valori.dataDetermina);
    LblNumProt->setText(blanchi + valori.numProtAtto);
    lblDataProtAtto->setText(blanchi + valori.dataProtAtto);
    lblCodCUP->setText(blanchi + valori.codiceCUP);
    lblIdOperazione->setText(blanchi + valori.idOperazione);
}

// Builds the text only when directive, management year, period and solar year are all set;
// otherwise, or with no description for the period, the label is emptied. If the description were
// 30/06 and the solar year 2014, the sentence would end in "30/06/2014".
void Selezion::MostraMessaggioIntestazione()
{
    QString testo;
    const int codice = CodiceDirettiva();
    if (codice >= 0 && !cmbAnnoGest->currentText().isEmpty() && !cmbPeriodo->currentText().isEmpty() &&
        !cmbAnnoSolare->currentText().isEmpty()) {
        const QString descrizione = DescrizioneStampaPeriodo(
            *m_ctx.DatabaseAperto, codice, cmbAnnoGest->currentText(), cmbPeriodo->currentText().left(1));
        if (!descrizione.isEmpty()) {
            testo = QStringLiteral("Inserire le spese quietanzate fino al ") + descrizione +
                    QLatin1Char('/') + cmbAnnoSolare->currentText();
        }
    }
    lblMsgIntest->setText(testo);
}

void Selezion::AggiornaAbilitazione()
{
    // Nothing to save without a project: a new or emptied database has none.
    const bool scelta = CodiceDirettiva() >= 0 && cmbNumPratica->currentIndex() >= 0;
    // These four buttons all save first, so they share the condition that SalvaImpostazioni tests.
    // Cancel and help save nothing and stay enabled.
    for (QPushButton* pulsante : {CmdConfer, cmdDatiBancari, cmdGiustificativi, cmdSedeLegale}) {
        pulsante->setEnabled(scelta);
    }
}

// Returns true only when the selection has been saved. No selection gives a silent false, while a
// platform error is shown to the user before giving false, so callers just stop without a message
// of their own.
bool Selezion::SalvaImpostazioni()
{
    if (CodiceDirettiva() < 0 || cmbNumPratica->currentIndex() < 0) {
        return false;
    }
    try {
        // The qualifier is needed: inside the class the plain name finds this member, which hides
        // the namespace function of the same name.
        home::SalvaImpostazioni(m_ctx, cmbAnnoGest->currentText(), CodiceDirettiva(),
                                cmbNumPratica->currentText());
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QStringLiteral("Impostazione Criteri"),
                              platform::Icona::Critico);
        return false;
    }
    return true;
}

void Selezion::CmdConfer_Click()
{
    // Tested here as well as in SalvaImpostazioni, because the check that follows already uses the
    // project number.
    if (CodiceDirettiva() < 0 || cmbNumPratica->currentIndex() < 0) {
        return;
    }
    // The notice is for information only and the confirmation goes on after it. What can keep the
    // dialog open is a failed save.
    if (R1DefinitivoStampato(*m_ctx.DatabaseAperto, cmbNumPratica->currentText())) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("Per la pratica selezionata è già stato stampato il mod. R/1 "
                           "definitivo.\r\nTutti i dati di rendiconto non saranno modificabili."),
            QStringLiteral("TORVEXIN"), platform::Icona::Informazione);
    }
    if (SalvaImpostazioni()) {
        accept();
    }
}

void Selezion::CmdAnnul_Click()
{
    reject();
}

// Shared path of the three side buttons. Saving comes first because the front-page row is created
// from the context, which must already hold the chosen project; a failed save opens nothing. The
// dialog is not closed here, so the user comes back to it afterwards.
void Selezion::ApriFrontespizio(const std::function<void()>& apri, bool& consentita, const QString& funzione)
{
    if (!SalvaImpostazioni()) {
        return;
    }
    CreaRigaFrontespizio(m_ctx);
    // The flag is a reference to a member of the context, a different one for each button. It is
    // set before the opener runs, so the window finds it already true.
    consentita = true;
    // An opener may be left unset. Calling an empty std::function would throw, so the user gets a
    // message with the function's name instead.
    if (apri) {
        apri();
    } else {
        m_ctx.messaggi.Mostra(
            QStringLiteral("La funzione \"%1\" non è ancora disponibile in questa versione del programma.")
                .arg(funzione),
            QString(), platform::Icona::Informazione);
    }
}

// Like the two handlers after it, this one only pairs an opener with its own exit flag and title.
// The flag and the opener must belong to the same window.
void Selezion::cmdDatiBancari_Click()
{
    ApriFrontespizio(m_apritori.Sezione3, m_ctx.UscitaDatiBancariConsentita, QStringLiteral("Dati Bancari"));
}

void Selezion::cmdGiustificativi_Click()
{
    ApriFrontespizio(m_apritori.SedeAmministrativa, m_ctx.UscitaSedeConsentita,
                     QStringLiteral("Sede dove risiedono i Giustificativi"));
}

void Selezion::cmdSedeLegale_Click()
{
    ApriFrontespizio(m_apritori.SedeLegale, m_ctx.UscitaSedeLegaleConsentita, QStringLiteral("Sede Legale"));
}

void Selezion::cmdAiuto_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

// F1 is handled in full here and not passed on. Other keys must reach QDialog, which presses the
// default button on Return and rejects on Escape.
void Selezion::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        cmdAiuto_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

namespace {

// The browser is a heavy control: it is made only when a login needs it.
class PaginaAccesso : public platform::PaginaWeb
{
public:
    // Only stores the parent for later use. The browser is created under that widget, and this
    // class never deletes it.
    explicit PaginaAccesso(QWidget* genitore) : m_genitore(genitore) {}
    platform::TestoPagina Apri(const QUrl& indirizzo, int secondiAttesa) override
    {
        // The first call creates the browser, hidden, and later calls reuse the same one. The
        // widget given as parent must therefore still exist whenever a page is opened.
        if (!m_browser) {
            m_browser = new platform::Browser(m_genitore);
            m_browser->setObjectName(QStringLiteral("WebBrowser1"));
            m_browser->hide();
        }
        return m_browser->Apri(indirizzo, secondiAttesa);
    }

private:
    QWidget* m_genitore;
    platform::Browser* m_browser = nullptr;
};

} // namespace

// Hands the change over to the namespace function, giving it the choice now in the list and the
// one recorded at activation so that it has both to work with.
void Selezion::CambiaSceltaGestioneCIF()
{
    // Made at the first change and kept in the member, so later changes use the same page object
    // and the browser inside it.
    if (!m_paginaAccesso) {
        m_paginaAccesso = std::make_unique<PaginaAccesso>(frmControlliNascosti);
    }
    // Lives for this call only and is given the page by reference, so the page has to exist before
    // this line.
    ServiziSceltaCIFRegione servizi(m_ctx, *m_paginaAccesso);
    home::CambiaSceltaGestioneCIF(m_ctx, servizi, CmbSceltaGestioneCIF->currentText(),
                                  m_sceltaCIFAttivazione);
}

} // namespace home
