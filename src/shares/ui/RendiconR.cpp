/*
 * Drives the dialog that shows the shares of one expense document on one cost item, a share at a
 * time, and adds, changes or deletes them. The document label and the two cost-item codes form the
 * key with which CaricaQuoteGiustificativo fills m_quote; MostraQuota then puts one element of it
 * on screen. Form_Load must run before the first showing, because it raises the PrimaAttivazioneQP
 * flag that holds back list loads until Form_Activate does the first one. Inserting and changing
 * go through StatoModifica, and Salva or Annulla lead back through ImpostaNavigazione. The labels
 * and boxes are working state too: commands read keys and amounts back from them, while the
 * pickers answer through the shared context.
 */
#include "shares/ui/RendiconR.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "documents/ui/ElencoGiustificativi.h"
#include "frame/Formattazione.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "platform/Centesimi.h"
#include "platform/Errore.h"
#include "shares/ui/RiepilogoCosti.h"

namespace shares {

namespace {

constexpr int ContestoAiuto = 30600;
const QString FormatoTotale = QStringLiteral("##,###,###,##0.00");

QString Testo(const QVariant& valore)
{
    return frame::FormattaCampo(valore, QStringLiteral("str"));
}

} // namespace

// Prepares the controls without loading any share. The cost items are filled and selected here,
// but the document and its list wait for Form_Activate. A failed read of the macro items is
// reported and leaves the combo empty, so no cost item gets selected.
void RendiconR::Form_Load()
{
    PulsantiAbilitati();
    // Must be set before SelezionaMacroVoce below: cmbSottoVocediSpesa_Click checks it and skips
    // the list load, since no document is on screen yet.
    m_ctx.PrimaAttivazioneQP = true;
    m_ctx.DialogoChiuso.clear();
    m_ctx.EsitoDialogo.clear();
    lblProgrGiustificativo->clear();
    try {
        const std::vector<VoceVisuale> macroVoci = MacroVociVisuali(m_ctx);
        // Qt makes the first item added to an empty combo current, which would signal before the
        // matching code has been added to cmbMacrovoce. The handler runs once afterwards, through
        // SelezionaMacroVoce.
        const QSignalBlocker blocco(CmbVocediSpesa);
        for (const VoceVisuale& v : macroVoci) {
            CmbVocediSpesa->addItem(v.testo);
            // The two combos run in parallel: the code at position i belongs to the text at
            // position i. Both must be filled in the same order, because the handlers match them
            // by index alone.
            cmbMacrovoce->addItem(QString::number(v.codice));
        }
    } catch (const platform::Errore& errore) {
        MostraErrore(errore);
    }
    if (CmbVocediSpesa->count() > 0) {
        SelezionaMacroVoce(0);
    }
    InserimentoInCorso = false;
    ModalitaOperazione.clear();
    txtCodGiustificativo->clear();
    txt_importoEuro->setReadOnly(true);
    DisponiPerTipo();
    ImpostaQuietanza(QString());
    // The R/1 lock holds until the window closes.
    m_bloccoR1 = m_ctx.RendicontoTrasmesso;
    AbilitaComandi(!m_bloccoR1);
    if (m_bloccoR1) {
        Mostra(*VerificaBloccoPratica(true, false));
    }
}

void RendiconR::PulsantiAbilitati()
{
    cmdAiuto->setEnabled(true);
    CmdEsci->setEnabled(true);
    cmdRiepilogo->setEnabled(true);
}

// Also switches Salva on, although no edit is under way after loading; Cmd_Salva_Click therefore
// has a branch for being pressed outside insert and change mode.
void RendiconR::AbilitaComandi(bool attivi)
{
    for (QPushButton* p : {Cmd_Inserzione, Cmd_Modifica, Cmd_Salva, Cmd_Cancella}) {
        p->setEnabled(attivi);
    }
}

void RendiconR::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // A dialog gets a show event each time it is shown again, for example after being hidden; the
    // flag keeps the first load from being repeated and the user's position from being lost.
    if (m_primaAttivazione) {
        m_primaAttivazione = false;
        Form_Activate();
    }
}

void RendiconR::Form_Activate()
{
    Panel_Attesa->show();
    if (m_ctx.PrimaAttivazioneQP) {
        // Lowered before the load, so that from here on a change of cost item reloads the list by
        // itself.
        m_ctx.PrimaAttivazioneQP = false;
        // The activity picker then opens without a preselected activity.
        m_ctx.IdAttivitaSelezionata = -1;
        MostraCriteri(m_ctx, m_criteri);
        MostraPrimoGiustificativo();
        // The order matters: CaricaQuoteGiustificativo builds its key from the document label set
        // just above and from the codes read here.
        LeggiCodiciVoce();
        CaricaQuoteGiustificativo();
        ModalitaOperazione = ModoNavigazione;
    }
    Panel_Attesa->hide();
}

// A failed read and an archive with no document end the same way, with primo empty and the
// document area blank; the failure is reported first.
void RendiconR::MostraPrimoGiustificativo()
{
    std::optional<DocumentoSpesa> primo;
    try {
        primo = PrimoGiustificativo(m_ctx);
    } catch (const platform::Errore& errore) {
        MostraErrore(errore);
    }
    if (primo) {
        MostraDocumento(*primo, true);
    } else {
        SvuotaDocumento();
    }
}

// With dalPrimo, month, reference and fiscal code pass through the field formatting as well;
// otherwise they are shown as they come. The type label is set before DisponiPerTipo, which reads
// it to decide what is visible.
void RendiconR::MostraDocumento(const DocumentoSpesa& d, bool dalPrimo)
{
    lblMeseRif->setText(dalPrimo ? Testo(d.MeseRiferimento) : d.MeseRiferimento);
    lblNumFatturaVal->setText(Testo(d.NumFattura));
    lblDescr->setText(d.Descrizione);
    lblTipo->setText(d.DescrTipo);
    lblCodTipo->setText(d.TipoGiustif);
    lblData->setText(Testo(d.Data));
    lblRifCodFisc->setText(dalPrimo ? Testo(d.Riferimento_CodFisc) : d.Riferimento_CodFisc);
    lblRif->setText(dalPrimo ? Testo(d.Riferimento) : d.Riferimento);
    lblImportoEuro->setText(frame::FormattaImporto(d.ImportoTotaleEuro, FormatoTotale));
    ImpostaQuietanza(Testo(d.DataQuietanza));
    lblProgrGiustificativo->setText(d.ProgrGiustificativo);
    DisponiPerTipo();
}

// Blank means that no document is selected: the empty lblProgrGiustificativo makes the next list
// load yield nothing and makes Cmd_Inserzione_Click refuse. The payment label is emptied too,
// rather than set to "Non quietanzato", which would describe a document.
void RendiconR::SvuotaDocumento()
{
    for (QLabel* etichetta :
         {lblMeseRif, lblProgrGiustificativo, lblNumFatturaVal, lblDescr, lblTipo, lblCodTipo, lblData,
          lblRifCodFisc, lblRif, lblImportoEuro, lblFLAGQuietanza, lblDataQ}) {
        etichetta->clear();
    }
    lblDataQ->hide();
    DisponiPerTipo();
}

// An empty date is what stands for "not paid"; the date label is then cleared as well as hidden,
// so no earlier document's date stays in it.
void RendiconR::ImpostaQuietanza(const QString& data)
{
    if (data.isEmpty()) {
        lblFLAGQuietanza->setText(QStringLiteral("Non quietanzato"));
        lblDataQ->clear();
        lblDataQ->hide();
        return;
    }
    lblFLAGQuietanza->setText(QStringLiteral("Quietanzato in data"));
    lblDataQ->setText(data);
    lblDataQ->show();
}

// Works from the text of lblCodTipo, so callers set that label first. Type "2" shows the month,
// types "1", "3" and "4" show number and date, and any other value, including an empty one, hides
// both groups.
void RendiconR::DisponiPerTipo()
{
    const QString tipo = lblCodTipo->text();
    const bool cedolino = tipo == QLatin1String("2");
    // A credit note shows its own number and date, as an invoice does.
    const bool documento =
        tipo == QLatin1String("1") || tipo == QLatin1String("3") || tipo == QLatin1String("4");
    lblMeseCedolino->setVisible(cedolino);
    lblMeseRif->setVisible(cedolino);
    for (QLabel* etichetta : {lblNumFattura, lblNumFatturaVal, lblDataDel, lblData}) {
        etichetta->setVisible(documento);
    }
}

// Handles three outcomes of the picker: a document was chosen, nothing was chosen and the shown
// document still exists, or the shown document is gone. The first and the last reload the shares;
// the middle one just refreshes the document's labels.
void RendiconR::cmdSelGiustif_Click()
{
    {
        const frame::Clessidra clessidra;
        m_ctx.ChiamanteCerca = QStringLiteral("RENDICONR");
        // A picker closed by its window frame answers nothing.
        m_ctx.GiustSceltoProgr.clear();
        // Cleared beforehand so that a key left by an earlier use of the picker is not taken for a
        // deletion made this time.
        m_ctx.ChiaveCancellata.clear();
        if (m_apritori.Cerca) {
            m_apritori.Cerca(m_ctx, this);
        } else {
            documents::ApriCerca(m_ctx, QStringLiteral("RENDICONR"), this);
        }
    }
    const frame::Clessidra clessidra;
    if (!m_ctx.GiustSceltoProgr.isEmpty()) {
        lblCodTipo->setText(m_ctx.GiustSceltoCodTipo);
        if (m_ctx.GiustSceltoCodTipo == QLatin1String("2")) {
            lblMeseRif->setText(m_ctx.GiustSceltoMeseRiferimento);
        } else {
            lblNumFatturaVal->setText(m_ctx.GiustSceltoNumFattura);
            lblData->setText(Testo(frame::LeggiData(m_ctx.GiustSceltoData)));
        }
        lblProgrGiustificativo->setText(m_ctx.GiustSceltoProgr);
        lblDescr->setText(m_ctx.GiustSceltoDescrizione);
        lblTipo->setText(m_ctx.GiustSceltoTipo);
        lblRifCodFisc->setText(m_ctx.GiustSceltoRifCodFisc);
        lblRif->setText(m_ctx.GiustSceltoRiferimento);
        bool numero = false;
        const double importo = frame::LeggiNumeroDigitato(m_ctx.GiustSceltoImporto, &numero);
        // An amount that cannot be read as a number leaves the label blank instead of showing a
        // zero total.
        lblImportoEuro->setText(numero ? frame::FormattaImporto(importo, FormatoTotale) : QString());
        ImpostaQuietanza(Testo(frame::LeggiData(m_ctx.GiustSceltoDataQuietanza)));
        DisponiPerTipo();
        Panel_Attesa->show();
        LeggiCodiciVoce();
        CaricaQuoteGiustificativo();
        Panel_Attesa->hide();
        ModalitaOperazione = ModoNavigazione;
        return;
    }
    // Nothing was chosen, but the picker may have changed or deleted the document on screen, so it
    // is read again by its key. With no document on screen there is nothing to check.
    const QString mostrato = lblProgrGiustificativo->text();
    if (mostrato.isEmpty()) {
        return;
    }
    try {
        if (const std::optional<DocumentoSpesa> documento = LeggiGiustificativo(m_ctx, mostrato)) {
            MostraDocumento(*documento, false);
            return;
        }
        // The shown document was deleted in the picker: the one its list moved to takes its place.
        std::optional<DocumentoSpesa> sostituto;
        if (!m_ctx.ChiaveCancellata.isEmpty()) {
            sostituto = LeggiTipoGiustificativo(m_ctx, m_ctx.ChiaveCancellata);
        }
        if (sostituto) {
            MostraDocumento(*sostituto, false);
        } else {
            SvuotaDocumento();
        }
    } catch (const platform::Errore& errore) {
        MostraErrore(errore);
        SvuotaDocumento();
    }
    Panel_Attesa->show();
    LeggiCodiciVoce();
    CaricaQuoteGiustificativo();
    ModalitaOperazione = ModoNavigazione;
    Panel_Attesa->hide();
}

void RendiconR::SelezionaMacroVoce(int indice)
{
    SelezionaElemento(CmbVocediSpesa, indice, [this] { CmbVocediSpesa_Click(); });
}

void RendiconR::SelezionaVoce(int indice)
{
    SelezionaElemento(cmbSottoVocediSpesa, indice, [this] { cmbSottoVocediSpesa_Click(); });
}

// Refills the second-level combo for the chosen macro item and selects its first entry. If the
// read fails, voci stays empty, the index becomes -1 and the codes read afterwards are empty,
// which leads to an empty list rather than to the shares of the previous item.
void RendiconR::CmbVocediSpesa_Click()
{
    const frame::Clessidra clessidra;
    CmbVocediSpesa->setToolTip(CmbVocediSpesa->currentText());
    cmbMacrovoce->setCurrentIndex(CmbVocediSpesa->currentIndex());
    std::vector<VoceVisuale> voci;
    try {
        voci = VociVisuali(m_ctx, cmbMacrovoce->currentText().toInt());
    } catch (const platform::Errore& errore) {
        MostraErrore(errore);
    }
    {
        // Without the blocker, clearing and refilling would run the voce handler with cmbVoce only
        // partly filled, and could load the list several times.
        const QSignalBlocker blocco(cmbSottoVocediSpesa);
        cmbSottoVocediSpesa->clear();
        cmbVoce->clear();
        for (const VoceVisuale& v : voci) {
            cmbSottoVocediSpesa->addItem(v.testo);
            cmbVoce->addItem(QString::number(v.codice));
        }
        cmbSottoVocediSpesa->setCurrentIndex(cmbSottoVocediSpesa->count() > 0 ? 0 : -1);
    }
    // The voce step, which loads the list once for both.
    cmbSottoVocediSpesa_Click();
}

void RendiconR::cmbSottoVocediSpesa_Click()
{
    const frame::Clessidra clessidra;
    cmbSottoVocediSpesa->setToolTip(cmbSottoVocediSpesa->currentText());
    cmbVoce->setCurrentIndex(cmbSottoVocediSpesa->currentIndex());
    LeggiCodiciVoce();
    // During an insertion the user may pick another cost item for the new share: the codes follow
    // the choice, but the list keeps the key it was loaded with, so that Annulla can return to it.
    if (!m_ctx.PrimaAttivazioneQP && !InserimentoInCorso) {
        CaricaQuoteGiustificativo();
    }
}

// No selection gives an empty string, not a code. The difference matters because toInt would turn
// it into 0; CaricaQuoteGiustificativo and Cmd_Inserzione_Click test for the empty string.
void RendiconR::LeggiCodiciVoce()
{
    CodiceMacroVoce = cmbMacrovoce->currentIndex() < 0 ? QString() : cmbMacrovoce->currentText();
    CodiceVoceCosto = cmbVoce->currentIndex() < 0 ? QString() : cmbVoce->currentText();
}

// Reads again with the key stored at the last full load, not with the codes now selected, and does
// not touch the display: callers must show a share afterwards. The list is emptied first, so after
// a failed read it is empty rather than out of date.
void RendiconR::RicaricaElenco()
{
    m_quote.clear();
    if (m_progrElenco.isEmpty()) {
        return;
    }
    try {
        m_quote = ElencoQuoteGiustificativo(m_ctx, m_progrElenco, m_macroElenco, m_voceElenco);
    } catch (const platform::Errore& errore) {
        MostraErrore(errore);
    }
}

// Fixes the list key from the current document and cost item, loads, and shows the first share or
// none. Later calls to RicaricaElenco reuse this key until the next call here.
void RendiconR::CaricaQuoteGiustificativo()
{
    m_progrElenco = lblProgrGiustificativo->text();
    m_macroElenco = CodiceMacroVoce.toInt();
    m_voceElenco = CodiceVoceCosto.toInt();
    // No voce listed: the list is empty, whatever the document.
    if (CodiceMacroVoce.isEmpty() || CodiceVoceCosto.isEmpty()) {
        m_progrElenco.clear();
    }
    RicaricaElenco();
    MostraQuota(m_quote.empty() ? -1 : 0);
    FormattaImporti();
}

// Sets m_corrente, and any index outside the list becomes -1, meaning no share: boxes and activity
// are then blank. The counter is one-based, so index 2 in a list of 5 passes 3 and 5, and no share
// passes 0.
void RendiconR::MostraQuota(int indice)
{
    m_corrente = indice >= 0 && indice < static_cast<int>(m_quote.size()) ? indice : -1;
    if (m_corrente < 0) {
        txtCodGiustificativo->clear();
        txt_importoEuro->clear();
        txt_QuotaRimanenteEuro->clear();
        ImpostaAttivita(QString(), QString(), QString(), QString());
    } else {
        const QuotaPratica& q = m_quote[static_cast<std::size_t>(m_corrente)];
        txtCodGiustificativo->setText(QString::number(q.CodGiustificativo));
        txt_importoEuro->setText(frame::FormattaImporto(q.QuotaParteEuro, FormatoImportoQuota));
        txt_QuotaRimanenteEuro->setText(frame::FormattaImporto(q.ImportoRimanenteEuro, FormatoImportoQuota));
        ImpostaAttivita(QString::number(q.IdAttivita), q.ProgrAttivita, q.AnnoInizio, q.DenCorso);
    }
    lblNumRec->setText(TestoContatore(m_corrente + 1, m_quote.size()));
}

void RendiconR::ImpostaAttivita(const QString& id, const QString& progr, const QString& anno,
                                const QString& titolo)
{
    // Compared before the label is overwritten. The activity id kept for the summary is updated
    // when the shown activity number changes; clearing a shown activity sets it to 0, since an
    // empty id converts to 0.
    const bool cambiata = lblProgrAttivita->text() != progr;
    lblIdAttivita->setText(id);
    lblProgrAttivita->setText(progr);
    lblAnnoInizio->setText(anno);
    lblQualiCap->setText(titolo);
    if (cambiata) {
        m_ctx.IdAttivitaRiepilogo = id.toLong();
    }
}

void RendiconR::FormattaImporti()
{
    for (QLineEdit* casella : {txt_importoEuro, txt_QuotaRimanenteEuro}) {
        // Empty boxes are left alone, so that "no share" stays blank.
        if (!casella->text().isEmpty()) {
            frame::FormattaCasellaImporto(casella, FormatoImportoQuota);
        }
    }
}

// The index may fall outside the list and is brought back to its ends: with 5 shares, Successivo
// on the last asks for 5 and gets 4, and Precedente on the first asks for -1 and gets 0. The empty
// list must be ruled out first, because std::clamp needs a lower bound no greater than the upper
// one. The disabled grid marks an edit in progress, during which moving would discard the typed
// amount.
void RendiconR::VaiA(int indice)
{
    if (m_quote.empty() || !DataGridGiustificativi->isEnabled()) {
        return;
    }
    MostraQuota(std::clamp(indice, 0, static_cast<int>(m_quote.size()) - 1));
    FormattaImporti();
}

// Finds the share by its code, since positions shift after a reload. A code not in the list leaves
// the display as it is.
void RendiconR::VaiAQuota(long codGiustificativo)
{
    if (const int posizione = PosizioneQuota(m_quote, codGiustificativo); posizione >= 0) {
        MostraQuota(posizione);
    }
}

void RendiconR::cmdPrimo_Click()
{
    VaiA(0);
}

void RendiconR::cmdPrecedente_Click()
{
    VaiA(m_corrente - 1);
}

void RendiconR::cmdSuccessivo_Click()
{
    VaiA(m_corrente + 1);
}

void RendiconR::cmdUltimo_Click()
{
    VaiA(static_cast<int>(m_quote.size()) - 1);
}

// Counterpart of StatoModifica: a control switched in one must be switched back in the other. The
// R/1 lock is applied again here, otherwise leaving an edit would enable the change commands on a
// locked pratica.
void RendiconR::ImpostaNavigazione()
{
    txt_importoEuro->setReadOnly(true);
    cmdSelGiustif->setEnabled(true);
    Picture3->setEnabled(true);
    DataGridGiustificativi->setEnabled(true);
    for (QPushButton* p : {Cmd_Cancella, Cmd_Inserzione, Cmd_Modifica}) {
        p->setEnabled(!m_bloccoR1);
    }
    Cmd_Salva->setEnabled(false);
    cmd_Annulla->setEnabled(false);
    CmdEsci->setEnabled(true);
    CmdEsci->setIcon(frame::Immagini::Icona(QStringLiteral("imgExit")));
    cmdRiepilogo->setEnabled(true);
}

// Locks everything that could change the document or the shown share while an amount is being
// typed, leaving Salva and Annulla as the ways out. Picture3 stays enabled for an insertion and is
// disabled for a change.
void RendiconR::StatoModifica(bool inserzione)
{
    txt_importoEuro->setReadOnly(false);
    cmdSelGiustif->setEnabled(false);
    Picture3->setEnabled(inserzione);
    DataGridGiustificativi->setEnabled(false);
    for (QPushButton* p : {Cmd_Cancella, Cmd_Inserzione, Cmd_Modifica}) {
        p->setEnabled(false);
    }
    Cmd_Salva->setEnabled(true);
    cmd_Annulla->setEnabled(true);
    CmdEsci->setEnabled(false);
    CmdEsci->setIcon(frame::Immagini::Icona(QStringLiteral("imgExitD")));
    cmdRiepilogo->setEnabled(false);
}

// Checks that there is a document, that some of its amount is left and that a cost item is
// selected, then saves the state for Annulla, enters insert mode and opens the activity picker.
// The amount is typed afterwards and written by Cmd_Salva_Click.
void RendiconR::Cmd_Inserzione_Click()
{
    const QString verificaDati = QStringLiteral("Verifica Dati");
    const QString progr = lblProgrGiustificativo->text();
    // Stays empty both when no document is shown and when the query finds none, so a single test
    // covers the two cases. A failed query returns at once and is not reported as a missing
    // document.
    std::optional<double> rimanente;
    if (!progr.isEmpty()) {
        const frame::Clessidra clessidra;
        try {
            rimanente = RimanenteGiustificativo(m_ctx, progr);
        } catch (const platform::Errore& errore) {
            MostraErrore(errore);
            return;
        }
    }
    if (!rimanente) {
        Mostra(Rifiuto{QStringLiteral("Prima di poter inserire una quota parte è necessario selezionare un "
                                      "giustificativo di spesa."),
                       verificaDati, platform::Icona::Critico, QStringLiteral("cmdSelGiustif")});
        return;
    }
    if (platform::ConfrontaImporti(*rimanente, 0) <= 0) {
        Mostra(Rifiuto{QStringLiteral("L'intero importo totale del giustificativo selezionato è già stato "
                                      "distribuito su una o più quote parte. Selezionare un altro "
                                      "giustificativo."),
                       verificaDati, platform::Icona::Critico, QStringLiteral("cmdSelGiustif")});
        return;
    }
    if (CodiceVoceCosto.isEmpty()) {
        AvvisaNessunaVoce(m_ctx.messaggi);
        return;
    }
    // In insert mode this holds the code of the share on screen, or NessunaQuota;
    // Cmd_Modifica_Click stores a list position in the same field. cmd_Annulla_Click reads it
    // according to the mode.
    ChiaveQuotaPrecedente = m_corrente < 0 ? NessunaQuota : txtCodGiustificativo->text();
    VoceSpesaPrecedente = CmbVocediSpesa->currentText();
    SottoVoceSpesaPrecedente = cmbSottoVocediSpesa->currentText();
    ModalitaOperazione = ModoInserzione;
    // Raised before the picker opens, so that a change of cost item no longer reloads the list.
    InserimentoInCorso = true;
    StatoModifica(true);

    // Carries the document and the current activity into the picker, and brings back the chosen
    // activity and the remaining amount, which are copied to the window after an "OK".
    home::CampiQuotaParte campi;
    campi.lblProgrGiustificativo = progr;
    campi.lblDescr = lblDescr->text();
    campi.lblData = lblData->text();
    campi.lblIdAttivita = lblIdAttivita->text();
    campi.lblProgrAttivita = lblProgrAttivita->text();
    campi.lblAnnoInizio = lblAnnoInizio->text();
    campi.lblQualiCap = lblQualiCap->text();
    campi.txt_QuotaRimanenteEuro = txt_QuotaRimanenteEuro->text();
    m_ctx.EsitoDialogo.clear();
    try {
        if (m_apritori.SelCorsoQP) {
            m_apritori.SelCorsoQP(m_ctx, campi, this);
        } else {
            home::SelCorsoQP picker(m_ctx, campi, this);
            picker.exec();
        }
    } catch (const platform::Errore& errore) {
        MostraErrore(errore);
        // A picker that fails is treated as cancelled, so the window leaves insert mode by the
        // same path.
        m_ctx.EsitoDialogo = EsitoAnnulla;
    }
    if (m_ctx.DialogoChiuso == QLatin1String("SELCORSOQP")) {
        m_ctx.DialogoChiuso.clear();
    }
    if (m_ctx.EsitoDialogo == EsitoAnnulla) {
        // Back where the window was, without a question.
        cmd_Annulla_Click();
        m_ctx.EsitoDialogo.clear();
        return;
    }
    const bool confermata = m_ctx.EsitoDialogo == QLatin1String("OK");
    m_ctx.EsitoDialogo.clear();
    if (!confermata) {
        return;
    }
    ImpostaAttivita(campi.lblIdAttivita, campi.lblProgrAttivita, campi.lblAnnoInizio, campi.lblQualiCap);
    txt_QuotaRimanenteEuro->setText(campi.txt_QuotaRimanenteEuro);
    // The new share has no code yet. The empty box also drops the code of the share shown before,
    // so the save request carries 0.
    txtCodGiustificativo->clear();
    txt_importoEuro->clear();
    txt_importoEuro->setReadOnly(false);
    FormattaImporti();
    txt_importoEuro->setFocus();
}

void RendiconR::Cmd_Modifica_Click()
{
    if (!EseguiComando(m_ctx.messaggi, this, [&] {
            return VerificaModificaQuotaR(m_ctx, txtCodGiustificativo->text().toLong());
        })) {
        return;
    }
    ImportoQuotaPrecedente = LeggiImportoQuota(txt_importoEuro->text()).value_or(0);
    // The position in the list, not the share's code: for the third share it is "2". It remains
    // valid because the list is not reloaded while a change is open.
    ChiaveQuotaPrecedente = QString::number(m_corrente);
    StatoModifica(false);
    ModalitaOperazione = ModoModifica;
    txt_importoEuro->setFocus();
}

// Builds the request from what the window shows and leaves edit mode once the write has succeeded.
// Outside insert and change mode it writes nothing: it asks for an amount if the box is empty,
// otherwise it just restores the navigation state.
void RendiconR::Cmd_Salva_Click()
{
    const frame::Clessidra clessidra;
    const bool inserzione = ModalitaOperazione == ModoInserzione;
    const bool modifica = ModalitaOperazione == ModoModifica;
    if (!inserzione && !modifica) {
        // Before any edit: nothing to write.
        if (txt_importoEuro->text().isEmpty()) {
            Mostra(Rifiuto{QStringLiteral("Attenzione manca l'importo della quota parte ."),
                           QStringLiteral("Verifica dati"), platform::Icona::Critico,
                           QStringLiteral("txt_importoEuro")});
            return;
        }
        ImpostaNavigazione();
        return;
    }
    if (inserzione && lblIdAttivita->text().isEmpty()) {
        Mostra(Rifiuto{QStringLiteral("Selezionare un'attività formativa: annullare l'operazione di "
                                      "inserimento e ripeterla."),
                       QStringLiteral("Verifica dati"), platform::Icona::Critico, QString()});
        return;
    }
    RichiestaQuotaR r;
    r.modalita = inserzione ? Modalita::Inserzione : Modalita::Modifica;
    r.codGiustificativo = txtCodGiustificativo->text().toLong();
    r.progrGiustificativo = lblProgrGiustificativo->text();
    r.idAttivita = lblIdAttivita->text().toLong();
    r.codMacroVoce = CodiceMacroVoce.toInt();
    r.codVoceCosto = CodiceVoceCosto.toInt();
    r.testoImporto = txt_importoEuro->text();
    r.descrizione = lblDescr->text();
    r.data = lblData->text();
    r.progrAttivita = lblProgrAttivita->text();
    r.annoInizio = lblAnnoInizio->text();
    r.testoMacroVoce = CmbVocediSpesa->currentText();
    r.testoVoce = cmbSottoVocediSpesa->currentText();
    // Refused or failed, nothing was written: the window stays in its mode with the amount typed.
    EsitoSalvataggio esito;
    if (!EseguiComando(m_ctx.messaggi, this, [&] {
            esito = SalvaQuotaR(m_ctx, r);
            return esito.rifiuto;
        })) {
        return;
    }
    ModalitaOperazione = ModoNavigazione;
    if (inserzione) {
        InserimentoInCorso = false;
        // The cost item may have been changed during the insertion, so the list moves to the item
        // of the new share. A change keeps its cost item, and reloading with the stored key is
        // enough.
        LeggiCodiciVoce();
        CaricaQuoteGiustificativo();
    } else {
        RicaricaElenco();
    }
    // Shows the saved share by the code that the save returned; for an insertion this replaces the
    // first share, which the load has just shown.
    VaiAQuota(esito.codGiustificativo);
    FormattaImporti();
    ImpostaNavigazione();
}

void RendiconR::Cmd_Cancella_Click()
{
    const long codice = txtCodGiustificativo->text().toLong();
    if (!EseguiComando(m_ctx.messaggi, this, [&] { return VerificaCancellazioneQuotaR(m_ctx, codice); })) {
        return;
    }
    if (!ConfermaCancellazione(m_ctx.messaggi)) {
        return;
    }
    // Must be found before the deletion, while the list still contains the share and its
    // neighbours. 0 means that no other share is left to show.
    const long vicina = QuotaDopoCancellazione(m_quote, codice);
    {
        const frame::Clessidra clessidra;
        if (!EseguiComando(m_ctx.messaggi, this, [&] { return CancellaQuotaR(m_ctx, codice); })) {
            return;
        }
        RicaricaElenco();
    }
    if (vicina == 0) {
        MostraQuota(-1);
        m_ctx.messaggi.Mostra(QStringLiteral("Tutte le quote parti per il giustificativo, la voce e la "
                                             "sottovoce di spesa selezionati sono state cancellate."),
                              QStringLiteral("Elimina Quota Parte"), platform::Icona::Informazione);
    } else {
        // Clears the display first, so that if the neighbour is not in the reloaded list, for
        // example after a failed read, the deleted share does not stay on screen.
        MostraQuota(-1);
        VaiAQuota(vicina);
    }
    FormattaImporti();
}

// Undoes an edit from the saved state, unless the user declines. An insertion gets back its cost
// item, list and share; a change shows the unchanged list element again, which overwrites the
// typed amount.
void RendiconR::cmd_Annulla_Click()
{
    if (!ConfermaAnnullamento(m_ctx)) {
        return;
    }
    if (ModalitaOperazione == ModoInserzione) {
        // The macro item comes first, because its handler refills the second combo and selects the
        // first entry; restoring the voce earlier would be lost. InserimentoInCorso is still true
        // here, so neither handler reloads the list and the single reload below does it.
        RipristinaElemento(CmbVocediSpesa, VoceSpesaPrecedente, [this] { CmbVocediSpesa_Click(); });
        RipristinaElemento(cmbSottoVocediSpesa, SottoVoceSpesaPrecedente,
                           [this] { cmbSottoVocediSpesa_Click(); });
        RicaricaElenco();
        MostraQuota(m_quote.empty() ? -1 : 0);
        if (ChiaveQuotaPrecedente != NessunaQuota) {
            VaiAQuota(ChiaveQuotaPrecedente.toLong());
        }
        InserimentoInCorso = false;
        ImpostaNavigazione();
    } else if (ModalitaOperazione == ModoModifica) {
        MostraQuota(ChiaveQuotaPrecedente.toInt());
        ImpostaNavigazione();
    }
    FormattaImporti();
}

void RendiconR::cmdRiepilogo_Click()
{
    // Takes the activity of the share on screen; with none shown the empty label gives id 0.
    const AperturaRiepilogo apertura = AperturaRiepilogo::DaRendiconR(lblIdAttivita->text().toLong());
    if (m_apritori.RiepilogoCosti) {
        m_apritori.RiepilogoCosti(m_ctx, apertura, this);
    } else {
        ApriRiepilogoCosti(m_ctx, apertura, this);
    }
}

void RendiconR::cmdAiuto_Click()
{
    frame::MostraAiuto(m_ctx, ContestoAiuto);
}

void RendiconR::CmdEsci_Click()
{
    reject();
}

// Keys that the shared helper does not take go on to QDialog, which keeps its standard handling of
// them.
void RendiconR::keyPressEvent(QKeyEvent* evento)
{
    if (!TastoFinestraQuote(
            evento, CmdEsci, [this] { cmdAiuto_Click(); }, [this] { CmdEsci_Click(); })) {
        QDialog::keyPressEvent(evento);
    }
}

// Returning true stops the event before the amount box sees it. Events that the helper does not
// consume, and those of other objects, go to the base class.
bool RendiconR::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == txt_importoEuro &&
        EventoCasellaImporto(txt_importoEuro, evento, [this] { UscitaImportoEuro(); })) {
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

bool RendiconR::UscitaImportoEuro()
{
    return UscitaCasellaImporto(m_ctx.messaggi, txt_importoEuro);
}

void RendiconR::Mostra(const Rifiuto& rifiuto)
{
    MostraRifiuto(m_ctx.messaggi, this, rifiuto);
}

void RendiconR::MostraErrore(const platform::Errore& errore)
{
    MostraErroreQuote(m_ctx.messaggi, errore);
}

// Blocks until the window closes. The dialog lives on the stack and keeps a reference to the
// context, which must therefore outlive this call.
void ApriRendiconR(platform::Contesto& ctx, ApritoriRendiconR apritori, QWidget* parent)
{
    RendiconR finestra(ctx, std::move(apritori), parent);
    finestra.exec();
}

} // namespace shares
