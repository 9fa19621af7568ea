// The item editor and the print of the check-list window.

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "checklists/DatiCheckList.h"
#include "checklists/RegoleVoce.h"
#include "checklists/StampaCheckList.h"
#include "checklists/ui/CheckList.h"
#include "frame/Formattazione.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/Immagini.h"
#include "home/ui/ModelloRighe.h"
#include "platform/Report.h"
#include "rules/RicerchePratica.h"

namespace checklists {

using frame::Controllo;

namespace {

// The box has no parent here; it gets one when CostruisciVoce puts it in the layout. Read-only
// stops typing but not setText, so MostraVoce can still fill it.
QLineEdit* CasellaSolaLettura(const QString& nome)
{
    auto* casella = Controllo(new QLineEdit, nome);
    casella->setReadOnly(true);
    return casella;
}

// Clearing first lets the same list be filled again without doubling its entries. Only the text
// goes into the combo box, in the order of voci; the way back to the code is a lookup by text, as
// in ValoriDaSalvare.
void RiempiLista(QComboBox* lista, const QList<VoceLista>& voci)
{
    lista->clear();
    for (const VoceLista& voce : voci) {
        lista->addItem(voce.testo);
    }
}

// Goes from stored code to text with TestoDiCodice, then from text to position with an exact,
// case-sensitive search. A text that is not in the list gives -1, which becomes 0, so the first
// entry is shown instead of an empty box.
void Seleziona(QComboBox* lista, const QList<VoceLista>& voci, const QString& codice)
{
    const int indice = lista->findText(TestoDiCodice(voci, codice));
    lista->setCurrentIndex(indice < 0 ? 0 : indice);
}

} // namespace

// Creates the editor's widgets, keeps them in the window's public pointers and lays them out on a
// grid of four columns. The panel is returned without a parent, so the caller has to place it. The
// other methods of the editor use these pointers unchecked and can run only after this one.
QWidget* CheckList::CostruisciVoce()
{
    auto* voce = Controllo(new QWidget, QStringLiteral("FrameVoce"));
    txtNumCheckList = CasellaSolaLettura(QStringLiteral("txtNumCheckList"));
    txtNumSeqItem = CasellaSolaLettura(QStringLiteral("txtNumSeqItem"));
    txtIndice = CasellaSolaLettura(QStringLiteral("txtIndice"));
    txtIndicatore = CasellaSolaLettura(QStringLiteral("txtIndicatore"));
    txtBloccante = CasellaSolaLettura(QStringLiteral("txtBloccante"));
    txtDescControllo = Controllo(new QPlainTextEdit, QStringLiteral("txtDescControllo"));
    txtDescControllo->setReadOnly(true);
    // Drop-downs only: a typed text would leave the stored code unchanged yet mark the item done.
    CmbVerifica = Controllo(new QComboBox, QStringLiteral("CmbVerifica"));
    CmbEsito = Controllo(new QComboBox, QStringLiteral("CmbEsito"));
    CmbVerifica->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    CmbEsito->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    RiempiLista(CmbVerifica, VociVerifica());
    RiempiLista(CmbEsito, VociEsito());
    txtMotivazione = Controllo(new QPlainTextEdit, QStringLiteral("txtMotivazione"));
    txtRaccomandazione = Controllo(new QPlainTextEdit, QStringLiteral("txtRaccomandazione"));
    for (QPlainTextEdit* note : {txtMotivazione, txtRaccomandazione}) {
        // The note is the filter's parent, so the two are destroyed together. The limit set here
        // acts on the field; ValoriDaSalvare checks the length again on the normalised text.
        auto* filtro = new frame::FiltroTasti(m_ctx.messaggi, {frame::TipoFiltro::Descrittivo}, note);
        filtro->ImpostaLunghezzaMassima(LunghezzaMassimaNote);
        // Tab moves on to the next field instead of writing a tab character into the note.
        note->setTabChangesFocus(true);
    }
    // The grid above takes the spare height; the texts keep a few lines.
    for (QPlainTextEdit* area : {txtDescControllo, txtMotivazione, txtRaccomandazione}) {
        // Three to five lines of the current font, plus 12 pixels. With a line spacing of 16 the
        // area can go from 60 to 92 pixels.
        area->setMinimumHeight(area->fontMetrics().lineSpacing() * 3 + 12);
        area->setMaximumHeight(area->fontMetrics().lineSpacing() * 5 + 12);
    }
    lblSituazioneVoceLista = frame::Etichetta(QString(), QStringLiteral("lblSituazioneVoceLista"));
    CmdConfer = Controllo(new QPushButton(QStringLiteral("Conferma")), QStringLiteral("CmdConfer"));
    cmdCancella = Controllo(new QPushButton(QStringLiteral("Cancella")), QStringLiteral("cmdCancella"));

    auto etichetta = [](const char* testo, const char* nome) {
        return frame::Etichetta(QString::fromUtf8(testo), QString::fromLatin1(nome));
    };
    auto* griglia = new QGridLayout(voce);
    griglia->setContentsMargins(0, 0, 0, 0);
    auto* codici = new QHBoxLayout;
    const QList<QPair<QLabel*, QLineEdit*>> caselle = {
        {etichetta("N. Check List", "lblNumCheckList"), txtNumCheckList},
        {etichetta("Posiz.", "lblNumSeqItem"), txtNumSeqItem},
        {etichetta("Indice", "lblIndice"), txtIndice},
        {etichetta("Indicatore", "lblIndicatore"), txtIndicatore},
        {etichetta("Bloccante", "lblBloccante"), txtBloccante}};
    // The boxes share the spare width equally through their stretch of 1, while the captions keep
    // their natural size.
    for (const auto& [didascalia, casella] : caselle) {
        codici->addWidget(didascalia);
        codici->addWidget(casella, 1);
    }
    griglia->addLayout(codici, 0, 0, 1, 4);
    griglia->addWidget(etichetta("Controllo", "lblDescControllo"), 1, 0);
    griglia->addWidget(txtDescControllo, 1, 1, 1, 3);
    griglia->addWidget(etichetta("Verifica", "lblVerifica"), 2, 0);
    griglia->addWidget(CmbVerifica, 2, 1);
    griglia->addWidget(etichetta("Esito", "lblEsito"), 2, 2);
    griglia->addWidget(CmbEsito, 2, 3);
    griglia->addWidget(etichetta("Motivazioni/ Prescrizioni / Note", "lblMotivazione"), 3, 0, 1, 2);
    griglia->addWidget(etichetta("Raccomandazione", "lblRaccomandazione"), 3, 2, 1, 2);
    griglia->addWidget(txtMotivazione, 4, 0, 1, 2);
    griglia->addWidget(txtRaccomandazione, 4, 2, 1, 2);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(lblSituazioneVoceLista, 1);
    pulsanti->addWidget(CmdConfer);
    pulsanti->addWidget(cmdCancella);
    griglia->addLayout(pulsanti, 5, 0, 1, 4);
    // Only the second and fourth columns stretch, so the two lists and the two notes below them
    // widen evenly with the window.
    griglia->setColumnStretch(1, 1);
    griglia->setColumnStretch(3, 1);
    return voce;
}

// Refilling the list drops the current choice and goes back to the first entry, so an item already
// shown has to be shown again afterwards.
void CheckList::CaricaComboEsito()
{
    RiempiLista(CmbEsito, VociEsito());
}

void CheckList::CaricaComboVerifica()
{
    RiempiLista(CmbVerifica, VociVerifica());
}

// Fills the editor from the current row of the grid's model, not from the database. After a save
// the grid must therefore be reloaded before this is called, or the old answers come back on
// screen.
void CheckList::MostraVoce()
{
    // With no current check list the method ends here and leaves the fields and buttons as they
    // are.
    if (m_scarico.NumCheckListCorrente == 0) {
        return;
    }
    const int riga = home::RigaCorrente(GrdLIstaCheck);
    // No current row: the fields are emptied and the commands disabled, so that nothing can be
    // confirmed without an item behind it.
    if (riga < 0) {
        for (QLineEdit* casella : {txtNumCheckList, txtNumSeqItem, txtIndice, txtIndicatore, txtBloccante}) {
            casella->clear();
        }
        for (QPlainTextEdit* area : {txtDescControllo, txtMotivazione, txtRaccomandazione}) {
            area->clear();
        }
        CmbVerifica->setCurrentIndex(0);
        CmbEsito->setCurrentIndex(0);
        AbilitaComandiVoce(false);
        return;
    }
    const auto cella = [this, riga](int colonna) { return m_modello->Cella(riga, colonna); };
    txtNumCheckList->setText(QString::number(m_scarico.NumCheckListCorrente));
    txtNumSeqItem->setText(cella(ColNumSequenzaItem));
    txtIndice->setText(cella(ColCodIndice));
    txtIndicatore->setText(cella(ColCodIndicatore));
    txtDescControllo->setPlainText(cella(ColDescControllo));
    txtBloccante->setText(cella(ColFlagBloccante));
    Seleziona(CmbVerifica, VociVerifica(), cella(ColVerifica));
    Seleziona(CmbEsito, VociEsito(), cella(ColEsito));
    txtMotivazione->setPlainText(cella(ColMotivazione));
    txtRaccomandazione->setPlainText(cella(ColRaccomandazioni));
    // Only "S" counts as compiled; an empty cell or any other value reads as not compiled.
    lblSituazioneVoceLista->setText(cella(ColVoceCompleta) == QLatin1String("S")
                                        ? QStringLiteral("Voce scheda compilata.")
                                        : QStringLiteral("Voce scheda NON compilata."));
    // Once the report is transmitted the item is still shown in full, but the commands that write
    // stay disabled.
    AbilitaComandiVoce(!m_ctx.RendicontoTrasmesso);
}

// Hands the texts on screen to the rule function, which answers with the reason for refusal or an
// empty string when the item is acceptable. The namespace prefix is required: without it the name
// would resolve to this method, which hides the free function.
bool CheckList::VerificaVoce()
{
    const QString rifiuto = checklists::VerificaVoce(
        {CmbVerifica->currentText(), CmbEsito->currentText(), txtMotivazione->toPlainText(),
         txtRaccomandazione->toPlainText()});
    if (!rifiuto.isEmpty()) {
        m_ctx.messaggi.Mostra(rifiuto);
        return false;
    }
    return true;
}

// The operation comes from the context, the rest of the key from the read-only boxes filled by
// MostraVoce. The key is valid only while the item shown belongs to the current operation, which
// is why the commands call OperazioneSceltaOAvviso first.
ChiaveVoce CheckList::VoceMostrata() const
{
    return {m_ctx.IdOperazione, txtIndice->text(), txtIndicatore->text(), txtNumSeqItem->text()};
}

std::optional<ValoriVoce> CheckList::ValoriDaSalvare()
{
    QString motivazione = txtMotivazione->toPlainText();
    QString raccomandazione = txtRaccomandazione->toPlainText();
    // Normalising comes before the length check so that the check measures the very text that will
    // be stored, not the one typed.
    motivazione = frame::NormalizzaTestoTrasmissione(motivazione);
    raccomandazione = frame::NormalizzaTestoTrasmissione(raccomandazione);
    const QString troppoLungo = VerificaLunghezzaNote(motivazione, raccomandazione);
    if (!troppoLungo.isEmpty()) {
        m_ctx.messaggi.Mostra(troppoLungo, QString(), platform::Icona::Esclamazione);
        return std::nullopt;
    }
    // The lists hold only texts, so the codes to store are looked up again from the entries
    // chosen.
    return ValoriVoce{CodiceDiTesto(VociVerifica(), CmbVerifica->currentText()),
                      CodiceDiTesto(VociEsito(), CmbEsito->currentText()), motivazione, raccomandazione};
}

void CheckList::MostraCompilazioneVoce(const QString& flag)
{
    lblSituazioneVoceLista->setText(flag == QLatin1String("S") ? QStringLiteral("Voce scheda compilata.")
                                                               : QStringLiteral("Voce scheda NON compilata."));
}

// Returns false, with nothing written, when a note is too long. A database error is not caught
// here but passes to the caller. The label changes only after the write, so a failed save leaves
// the previous state on screen.
bool CheckList::SalvaVoce(const QString& flag)
{
    const std::optional<ValoriVoce> valori = ValoriDaSalvare();
    if (!valori) {
        return false;
    }
    checklists::SalvaVoce(m_ctx, VoceMostrata(), *valori, flag);
    MostraCompilazioneVoce(flag);
    return true;
}

void CheckList::AggiornaSituazioneScheda()
{
    // A list is compiled only once its items are there and written; none chosen is none compiled.
    if (m_ctx.IdOperazione == 0 || !EsistonoVociOperazione(m_ctx, m_ctx.IdOperazione, PeriodoFinale)) {
        lblSituazioneCheckList->setText(QStringLiteral("Check List NON compilata."));
        return;
    }
    // A single incomplete item is enough for the first text; the second needs a count of zero,
    // which means something only because the test above has ruled out a list without items.
    lblSituazioneCheckList->setText(ContaVociIncomplete(m_ctx, m_ctx.IdOperazione) > 0
                                        ? QStringLiteral("Check List NON compilata integralmente.")
                                        : QStringLiteral("Check List compilata integralmente."));
}

void CheckList::AggiornaSituazionePratica()
{
    // The list of operations has an empty entry, so a count of 1 still means no operation; from 2
    // on there is at least one to check.
    if (cmbCorsi->count() < 2) {
        lblSituazioneCheckListPratica->setText(QStringLiteral("Check List NON compilate."));
        return;
    }
    lblSituazioneCheckListPratica->setText(
        rules::VerificaCheckListCompleta(m_ctx, m_ctx.NumPratica, PeriodoFinale)
            ? QStringLiteral("Check List compilate integralmente per la pratica.")
            : QStringLiteral("Check List NON compilate integralmente per la pratica."));
}

// Resets the answers only. Index, indicator and position stay, because VoceMostrata reads them to
// find the item to overwrite when cmdCancella_Click saves the emptied answers.
void CheckList::PulisciVoce()
{
    CmbVerifica->setCurrentIndex(0);
    CmbEsito->setCurrentIndex(0);
    txtMotivazione->clear();
    txtRaccomandazione->clear();
}

// Goes further than PulisciVoce: the item's description and its index and indicator are cleared
// too, so the confirm and delete commands, which test the description, do nothing until another
// item is shown.
void CheckList::SvuotaCampiVoce()
{
    for (QLineEdit* casella : {txtNumCheckList, txtIndice, txtIndicatore, txtBloccante}) {
        casella->clear();
    }
    for (QPlainTextEdit* area : {txtDescControllo, txtMotivazione, txtRaccomandazione}) {
        area->clear();
    }
    for (QComboBox* lista : {CmbVerifica, CmbEsito}) {
        if (lista->count() > 0) {
            lista->setCurrentIndex(0);
        }
    }
    lblSituazioneVoceLista->clear();
}

// One switch for the two buttons of the item and the automatic compilation, which writes items as
// well. The icon is changed by hand together with the state, so the two must be set here and not
// separately.
void CheckList::AbilitaComandiVoce(bool abilitati)
{
    CmdConfer->setEnabled(abilitati);
    cmdCancella->setEnabled(abilitati);
    cmdCompilaAll->setEnabled(abilitati);
    cmdCompilaAll->setIcon(
        frame::Immagini::Icona(abilitati ? QStringLiteral("imgAutocertificato") : QStringLiteral("imgAutocertificatoD")));
}

// OperazioneScelta gives 0 also when the operation shown in the list is not the current one. A
// true result therefore guarantees that m_ctx.IdOperazione is the operation the user sees, and the
// commands can use it directly.
bool CheckList::OperazioneSceltaOAvviso()
{
    if (OperazioneScelta() != 0) {
        return true;
    }
    m_ctx.messaggi.Mostra(TestoNessunaOperazione);
    return false;
}

void CheckList::CmdConfer_Click()
{
    // The order matters: with no item shown the click is ignored silently, then a missing
    // operation and finally a refused answer each give their own message.
    if (txtDescControllo->toPlainText().isEmpty() || !OperazioneSceltaOAvviso() || !VerificaVoce()) {
        return;
    }
    // The row is noted before the grid is reloaded, so that TornaARiga can bring the user back to
    // the same item.
    const int riga = home::RigaCorrente(GrdLIstaCheck);
    try {
        const std::optional<ValoriVoce> valori = ValoriDaSalvare();
        if (!valori) {
            return;
        }
        // The item and the sheet's completion flag are stored together or not at all.
        ConfermaVoce(m_ctx, VoceMostrata(), *valori);
        MostraCompilazioneVoce(QStringLiteral("S"));
        AggiornaSituazioneScheda();
        AggiornaSituazionePratica();
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
        // Leaving before the reload keeps the answers typed on screen, so the user can try again
        // after a database error.
        return;
    }
    // The editor reads from the model, so the grid is reloaded first, then the row is restored and
    // only then is the item shown again.
    CaricaGriglia();
    TornaARiga(riga);
    GrdLIstaCheck_Click();
}

void CheckList::cmdCancella_Click()
{
    if (txtDescControllo->toPlainText().isEmpty() || !OperazioneSceltaOAvviso()) {
        return;
    }
    if (m_ctx.messaggi.Mostra(QStringLiteral("Cancellare i dati inseriti per la voce selzionata?"),
                              QStringLiteral("Cancellazione dati"), platform::Icona::Nessuna,
                              platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return;
    }
    const int riga = home::RigaCorrente(GrdLIstaCheck);
    // The fields are emptied before saving because SalvaVoce takes its values from them: what gets
    // stored is the first entry of both lists and two empty notes, with flag "N".
    PulisciVoce();
    try {
        SalvaVoce(QStringLiteral("N"));
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
        return;
    }
    CaricaGriglia();
    TornaARiga(riga);
    MostraVoce();
    AggiornaSituazioneScheda();
    AggiornaSituazionePratica();
}

// Sets a positive answer on the items of the current operation, but only after the sheets of all
// the activities have been acquired and the user has agreed.
void CheckList::cmdCompilaAll_Click()
{
    if (!OperazioneSceltaOAvviso()) {
        return;
    }
    if (!VerificaSchedeAcquisite(m_ctx)) {
        m_ctx.messaggi.Mostra(QStringLiteral("Non sono state acquisite le schede di tutte le attività.\n"
                                             "Funzionalità non disponibile."),
                              QStringLiteral("Compilazione automatica non attiva."), platform::Icona::Informazione);
        return;
    }
    const QString terzaRiga = QStringLiteral("Successivamente sarà possibile intervenire solo sulle voci con verifica "
                                             "ed esito diversi e specificare le eventuali osservazioni e "
                                             "raccomandazioni.");
    // This one value picks both the question and what CompilaPositivo does, so text and effect
    // must stay in step: true rewrites every item and removes the notes, false fills only the
    // items not yet compiled. It looks at the whole project, while the writing concerns the
    // current operation: with operation A complete and B not, it is false for both.
    const bool tutteCompilate = rules::VerificaCheckListCompleta(m_ctx, m_ctx.NumPratica, PeriodoFinale);
    const QString testo =
        tutteCompilate
            ? QStringLiteral("Tutte le schede risultano già compilate. Confermando l'operazione per tutte le voci "
                             "della scheda verrà impostato Verifica SI ed Esito Positivo.\n"
                             "Le eventuali motivazioni e Raccomandazioni verranno rimosse.\n") +
                  terzaRiga + QStringLiteral("\nProcedere?")
            : QStringLiteral("Confermando l'operazione per tutte le voci della scheda non ancora compilate verranno "
                             "impostati\nVerifica 'SI' ed Esito 'Positivo'.\n") +
                  terzaRiga + QStringLiteral("\nProcedere?");
    if (m_ctx.messaggi.Mostra(testo, QStringLiteral("Compilazione Positiva Automatica"), platform::Icona::Nessuna,
                              platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return;
    }
    try {
        CompilaPositivo(m_ctx, m_ctx.IdOperazione, tutteCompilate);
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
        return;
    }
    // With an empty grid there is no row to go back to and no item to show again; the two
    // situation labels are refreshed in either case.
    if (m_modello->rowCount() > 0) {
        const int riga = home::RigaCorrente(GrdLIstaCheck);
        CaricaGriglia();
        TornaARiga(riga);
        GrdLIstaCheck_Click();
    }
    AggiornaSituazioneScheda();
    AggiornaSituazionePratica();
}

void CheckList::cmdStOneCheckList_Click()
{
    if (OperazioneScelta() == 0) {
        m_ctx.messaggi.Mostra(QStringLiteral("Nessuna attività selezionata."));
        return;
    }
    if (m_ctx.messaggi.Mostra(QStringLiteral("Confermando l'operazione verrà prodotta la stampa della check list.\n"
                                             "Procedere?"),
                              QStringLiteral("Conferma stampa check list"), platform::Icona::Nessuna,
                              platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return;
    }
    // The check at the top ensures that the context's operation is the one shown. The report
    // object belongs to the window and must already exist, since it is dereferenced here without a
    // test.
    StampaCheckList(m_ctx, *CrtRptStampe, m_ctx.IdOperazione, PeriodoFinale, QStringLiteral("Bozza"));
}

void CheckList::cmdStAllCheckList_Click()
{
    // The print of every check list of the project is not offered: the button stays without action.
}

} // namespace checklists
