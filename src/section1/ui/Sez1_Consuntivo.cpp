/*
 * Runs the section 1 dialog in either mode: the constructor builds the widgets and Form_Load fills
 * them, and the button handlers then check, save or delete through the rules functions and refresh
 * what is shown. In the auditor's mode m_righeRiconosciuto holds the recognised rows; the grid,
 * its totals and the flat-rate base are computed from it, so a handler changes the rows first and
 * redraws afterwards. Most database work passes through Esegui, which turns an error into a
 * message and a false result. Saved states are read again when needed, and they decide which
 * controls are usable.
 */
#include "section1/ui/Sez1_Consuntivo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "finalreport/SommeSezione1.h"
#include "frame/Formattazione.h"
#include "frame/Manutenzione.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "frame/ui/ModificheDigitate.h"
#include "home/ui/VociMenu.h"
#include "platform/Centesimi.h"
#include "platform/Errore.h"
#include "rules/RegoleBando.h"
#include "rules/SommeVoci.h"
#include "rules/StatoRendiconto.h"
#include "section1/ui/CaselleParametri.h"
#include "section1/ui/ModelloSezione1.h"
#include "shares/ui/RiepilogoCosti.h"

namespace section1 {

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString FormatoImporto = QStringLiteral("###,##0.00");

QString Importo(double valore)
{
    return frame::FormattaImporto(valore, FormatoImporto);
}

} // namespace

// m_digitate is created before Costruisci has added any field, so it starts from a dialog that is
// still empty.
Sez1_Consuntivo::Sez1_Consuntivo(platform::Contesto& ctx, Modalita modo, ApritoriSezione1 apritori, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_modo(modo), m_apritori(std::move(apritori)),
      m_digitate(new frame::ModificheDigitate(*this))
{
    setObjectName(QStringLiteral("Sez1_Consuntivo"));
    // Has to come before Form_Load, which writes straight to the widgets; their pointers have no
    // initial value in the class.
    Costruisci();
    m_caricata = Form_Load();
}

// True means only that the action ended without one of the two errors handled here. An action that
// shows a refusal and returns early also gives true, so a caller that needs the outcome must carry
// it out in a captured variable, as ControlloRiconosciuto does. Other exception types pass
// through.
bool Sez1_Consuntivo::Esegui(const std::function<void()>& azione)
{
    try {
        azione();
        return true;
    } catch (const rules::SportelloMancante& errore) {
        m_ctx.messaggi.Mostra(errore.Descrizione(), QString(), platform::Icona::Informazione);
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::NumeroEDescrizione(errore), QString(), platform::Icona::Critico);
    }
    return false;
}

// Repeats the whole step from its start on Retry, so a step given here must be repeatable: it
// should replace what it fills, not add to it. A missing SportelloMancante entry is not offered
// for retry and ends the step at once.
bool Sez1_Consuntivo::EseguiConRiprova(const std::function<void()>& caricamento)
{
    for (;;) {
        try {
            caricamento();
            return true;
        } catch (const rules::SportelloMancante& errore) {
            m_ctx.messaggi.Mostra(errore.Descrizione(), QString(), platform::Icona::Informazione);
            return false;
        } catch (const platform::Errore& errore) {
            // A real failure may be retried; Cancel leaves what was loaded so far.
            if (m_ctx.messaggi.Mostra(platform::NumeroEDescrizione(errore), QString(), platform::Icona::Critico,
                                      platform::Pulsanti::RiprovaAnnulla) != platform::Risposta::Riprova) {
                return false;
            }
        }
    }
}

// The result covers only the first two steps, header and call rows. The later ones can be given up
// with Cancel without changing it, and the window goes on with what was loaded.
bool Sez1_Consuntivo::Form_Load()
{
    bool riuscito = Esegui([this] { CaricaIntestazione(); });
    // Esegui stands to the left of &&, so the call rows are loaded even when the header failed.
    // With the operands swapped, a first failure would skip this step.
    riuscito = Esegui([this] {
                   rules::CaricaSportello(m_ctx);
                   CaricaRigheBando();
               }) &&
               riuscito;
    const bool consuntivo = m_modo == Modalita::Consuntivo;
    setWindowTitle(consuntivo ? QStringLiteral("Sez1 - Dati di Consuntivo")
                              : QStringLiteral("Sez1 - Dati Riconosciuto Certificato"));
    // Comes before the recognised part, because AggiornaCaselleImportoRcionoscibile reads the
    // approved total that this step writes in txtTotIstrutt18.
    EseguiConRiprova([this] { CaricaDatiIstruttoria(); });
    EseguiConRiprova([this] { CaricaParametri40(); });
    EseguiConRiprova([this, consuntivo] {
        // Read inside the step, so a retry works on fresh states.
        const StatiSalvati stati = LeggiStati();
        if (consuntivo) {
            // Once recognition has begun (state 59 or 60) or the loaded statement has been sent,
            // the operator can no longer edit the parameters the recognition starts from.
            if (stati.stato60 || stati.stato59 || m_ctx.RendicontoTrasmessoCaricato) {
                parametri40->Blocca(5);
            }
            lblConsuntivoSalvato->setVisible(stati.stato40);
            // The recognised part is not loaded in the operator's mode: m_righeRiconosciuto stays
            // empty there and this label is shown.
            lblSezioneNonAccessibile->show();
        } else {
            parametri40->Blocca(5);
            // The 59 layout is used only while state 59 stands alone. With 59 and 60 both saved
            // the argument is false and the 60 layout is loaded; with neither saved it is false as
            // well.
            CaricaParametri60(!stati.stato60 && stati.stato59);
            if (m_ctx.RendicontoTrasmesso) {
                parametri40->Blocca(5);
                parametri60->Blocca(4);
            }
            lblSezioneNonAccessibile->hide();
        }
    });
    // Keeps the tab widget from emitting currentChanged until the method ends, so choosing the
    // first tab triggers no handler; the controls are set once, by the explicit call below.
    const QSignalBlocker blocco(SSTab1);
    SSTab1->setCurrentIndex(consuntivo ? 1 : 2);
    Esegui([this] { ImpostaControlliPerModalita(); });
    return riuscito;
}

void Sez1_Consuntivo::CaricaIntestazione()
{
    lblDatoNprat->setText(frame::TraSpazi(m_ctx.NumPratica));
    lblDatodel->setText(frame::TraSpazi(m_ctx.DataDetermina));
    lblDatoAnnoGest->setText(frame::TraSpazi(m_ctx.AnnGest));
    lblDatoDirett->setText(frame::TraSpazi(m_ctx.CodDiret));
    lblDatoNdetermina->setText(frame::TraSpazi(m_ctx.NumDetermina));
    // The namespace is needed: inside the class the bare name means this method, not the free
    // function that reads the data. With no header row found, the project labels are emptied.
    const auto intestazione = section1::CaricaIntestazione(m_ctx);
    const QString spazio = QStringLiteral(" ");
    lblProgetto->setText(intestazione ? spazio + intestazione->denCorso : QString());
    lblDataInizio->setText(intestazione ? spazio + intestazione->dataInizio : QString());
    lblDataFine->setText(intestazione ? spazio + intestazione->dataFine : QString());
    lblStatoAvanz->setText(intestazione ? spazio + intestazione->statoAvanzamento : QString());
    lblDescStatoAvanz->setText(intestazione ? intestazione->descrizioneStato : QString());
}

// Decides which extra rows and flat-rate buttons the current call shows. Labels and their boxes
// are switched in pairs, so a new row needs both.
void Sez1_Consuntivo::CaricaRigheBando()
{
    const RigheBando righe = RigheBandoRiconosciuto(finalreport::ChiaveBandoCorrente(m_ctx),
                                                    finalreport::EsisteMacrovoce62a18(m_ctx));
    lblTutoraggio->setVisible(righe.tutoraggio);
    txtTotQQPP60TUTORAGGIO->setVisible(righe.tutoraggio);
    lblSportello->setText(righe.sportello);
    lblIntExt->setVisible(righe.intExtVisibile);
    lblIntExt->setText(righe.intExt);
    cmdQPcifFORFAIT->setVisible(righe.cif);
    cmdNotaCIF->setVisible(righe.cif);
    Label7->setVisible(righe.tirocinio);
    txtTotQQPP60TIROCINIO->setVisible(righe.tirocinio);
    lblPercAgg->setVisible(righe.percentuale);
    txtTotQQPPpercentuale->setVisible(righe.percentuale);
    if (righe.percentuale) {
        lblPercAgg->setText(QStringLiteral("percentuale aggiuntiva (30%):"));
    }
}

// Fills the approved-cost grid and adds up the same rows for its total, so the two cannot differ.
// The first cell of a row stays empty and the text starts at column 1; the blank rows appended
// after the items add nothing to the total.
void Sez1_Consuntivo::CaricaDatiIstruttoria()
{
    const GrigliaIstruttoria griglia = PopolaSpesaIstruttoria(m_ctx);
    QList<QStringList> righe;
    platform::SommaImporti totale;
    for (const RigaVoce& voce : griglia.voci) {
        righe.append({QString(), QString::number(voce.codice), voce.descrizione, Importo(voce.importo)});
        totale.Aggiungi(voce.importo);
    }
    for (int vuota = 0; vuota < griglia.righeVuote; ++vuota) {
        righe.append(QStringList());
    }
    modelloIstruttoria->Imposta(righe);
    // An activity without approved lines shows an empty grid and an empty total.
    txtTotIstrutt18->setText(griglia.voci.empty()
                                 ? QString()
                                 : frame::FormattaImporto(totale.Valore(), QStringLiteral("##,##0.00")));
}

// Called at load and again after a deletion in cmdCancella_Click. The grid is replaced as a whole,
// so repeated calls do not pile up rows.
void Sez1_Consuntivo::CaricaParametri40()
{
    parametri40->Carica(LeggiParametri(m_ctx, 40));
    const GrigliaConsuntivo griglia = PopolaSpesaConsuntivoPPU(m_ctx);
    QList<QStringList> righe;
    for (const RigaConsuntivo& riga : griglia.righe) {
        righe.append({QString(), QString::number(riga.codice), riga.descrizione, riga.testoImporto});
    }
    modelloConsuntivo->Imposta(righe);
    if (!griglia.righe.empty()) {
        txtTotCons40->setText(Importo(griglia.totale));
    }
}

// The order matters. The layout flag and the model's format come first, because the grid takes its
// column positions and row width from them; the rows are read next and drawn; the parameter
// amounts come last, since they need the loaded parameters and write into rows already drawn.
void Sez1_Consuntivo::CaricaParametri60(bool stato59)
{
    parametri60->Carica(LeggiParametri(m_ctx, stato59 ? 59 : 60), stato59 ? 4 : 5);
    m_layout59 = stato59;
    modelloRiconosciuto->ImpostaFormato(stato59 ? Formato59 : Formato60);
    m_larghezzeRiconosciuto->ImpostaFrazioni(stato59 ? Larghezze59 : Larghezze60);
    m_righeRiconosciuto = VociRiconosciuto(m_ctx, stato59);
    PopolaGrigliaRiconosciuto();
    PopolaSpesaRiconosciutoTotaleParametri();
    // The recognisable-amount boxes are worked out at load only for the 60 layout.
    if (!stato59) {
        AggiornaCaselleImportoRcionoscibile();
    }
}

// Redraws the grid from m_righeRiconosciuto without reading the database, so callers refresh the
// rows first. Row i of the grid is element i of the vector, which cmdRiconVoce_Click and the
// parameter totals rely on.
void Sez1_Consuntivo::PopolaGrigliaRiconosciuto()
{
    // The 59 layout has the parameter amount in column 3, which moves the share and the recognised
    // amount to 4 and 5; in the 60 layout they are in 3 and 4.
    const int colonnaQuote = m_layout59 ? 4 : 3;
    const int colonnaRiconosciuto = m_layout59 ? 5 : 4;
    QList<QStringList> righe;
    platform::SommaImporti quote;
    platform::SommaImporti riconosciuto;
    for (const RigaRiconosciuto& r : m_righeRiconosciuto) {
        QStringList riga(modelloRiconosciuto->columnCount());
        riga[1] = QString::number(r.codice);
        riga[2] = r.descrizione;
        riga[colonnaQuote] = Importo(r.quoteParte);
        // An amount not yet entered shows as an empty cell, while an entered zero shows as a
        // formatted number; in the total both count as 0. Rows of 100, 0 and not entered total
        // 100, yet only the last keeps the grid incomplete in ControlloRiconosciuto.
        riga[colonnaRiconosciuto] = r.riconosciuto ? Importo(*r.riconosciuto) : QString();
        quote.Aggiungi(r.quoteParte);
        riconosciuto.Aggiungi(r.riconosciuto.value_or(0));
        righe.append(riga);
    }
    // Taken before the rows are replaced and put back only if that row still exists, so a refresh
    // keeps the user's place.
    const int evidenziata = modelloRiconosciuto->RigaEvidenziata();
    const int colonna = modelloRiconosciuto->ColonnaEvidenziata();
    modelloRiconosciuto->Imposta(righe);
    if (evidenziata >= 0 && evidenziata < modelloRiconosciuto->rowCount()) {
        modelloRiconosciuto->Evidenzia(evidenziata, colonna);
    }
    txtTotQQPP60->setText(Importo(quote.Valore()));
    txtTotRicon60->setText(Importo(riconosciuto.Valore()));
}

// Spreads the parameter line totals over the macro cost items. An item with no rule for it gets a
// message, an empty cell and 0 in the total, and the loop goes on, so several such items give
// several messages.
void Sez1_Consuntivo::PopolaSpesaRiconosciutoTotaleParametri()
{
    platform::SommaImporti totale;
    const std::array<double, 5> linee = parametri60->TotaliLinee();
    for (size_t i = 0; i < m_righeRiconosciuto.size(); ++i) {
        RigaRiconosciuto& r = m_righeRiconosciuto[i];
        r.parametri = CalcolaImportoParametriMacroVoce(r.codice, linee);
        if (!r.parametri) {
            m_ctx.messaggi.Mostra(MessaggioVoceNonPrevista(r.codice, m_ctx.CodMisura, m_ctx.CodAzione));
        }
        // Only the 59 layout has a column for these amounts; in the 60 layout they show up just in
        // the total below.
        if (m_layout59) {
            modelloRiconosciuto->ImpostaCella(static_cast<int>(i), 3, r.parametri ? Importo(*r.parametri) : QString());
        }
        totale.Aggiungi(r.parametri.value_or(0));
    }
    txtTotParam60->setText(Importo(totale.Valore()));
}

// The recognisable total is both input and output: its present text goes into the calculation and
// is then overwritten by the result. The percentage box keeps its old text when no new value is
// returned.
void Sez1_Consuntivo::AggiornaCaselleImportoRcionoscibile()
{
    const finalreport::CaselleRiconoscibile caselle = finalreport::AggiornaCaselleImportoRcionoscibile(
        m_ctx, txtTotIstrutt18->text(), txtTotQQPP60Riconoscibile->text());
    txtTotQQPP60TIROCINIO->setText(caselle.tirocinio);
    txtTotQQPP60TUTORAGGIO->setText(caselle.tutoraggio);
    if (caselle.percentuale) {
        txtTotQQPPpercentuale->setText(*caselle.percentuale);
    }
    txtTotQQPP60Riconoscibile->setText(caselle.riconoscibile);
}

// The notice that the shares are complete shows only when both counts are zero: 2 shares without a
// recognised amount and 0 without stamped documents give 2 and hide it. CmdConfer_Click later
// chooses its closing message by this label.
void Sez1_Consuntivo::AggiornaAvvisoCompilazioneQQPP()
{
    lblCompilazioneQQPP->setVisible(finalreport::ContaQuoteParteSenzaRiconosciuto(m_ctx) +
                                        finalreport::ContaQuoteParteSenzaVidimati(m_ctx) ==
                                    0);
}

StatiSalvati Sez1_Consuntivo::LeggiStati()
{
    // The values are matched to the fields by position, 40, 59, 60, so their order has to follow
    // the struct.
    return {rules::VerificaStato40(m_ctx), rules::VerificaStato59(m_ctx), rules::VerificaStato60(m_ctx)};
}

void Sez1_Consuntivo::ImpostaCancella(bool abilitato)
{
    cmdCancella->setEnabled(abilitato);
}

// Applies the rules for the current tab, mode and saved states. An optional left empty means the
// control stays as it is, not that it is hidden; "Cancella" and "Conferma" are set on each call.
void Sez1_Consuntivo::ImpostaControlliPerModalita()
{
    const StatoControlli s =
        section1::ImpostaControlliPerModalita(SSTab1->currentIndex(), m_modo, LeggiStati(), m_ctx.RendicontoTrasmesso);
    if (s.qqppVisibile) {
        cmdQQPP->setVisible(*s.qqppVisibile);
    }
    if (s.riepilogoVisibile) {
        cmdRiepilogoCosti->setVisible(*s.riepilogoVisibile);
    }
    if (s.riconVoceVisibile) {
        cmdRiconVoce->setVisible(*s.riconVoceVisibile);
    }
    if (s.riconVoceAbilitato) {
        cmdRiconVoce->setEnabled(*s.riconVoceAbilitato);
    }
    ImpostaCancella(s.cancellaAbilitato);
    CmdConfer->setEnabled(s.conferAbilitato);
    if (s.frame60Visibili) {
        FrameSpese60->setVisible(*s.frame60Visibili);
        parametri60->frameDestinatari->setVisible(*s.frame60Visibili);
        parametri60->frameParametri->setVisible(*s.frame60Visibili);
    }
    if (s.aggiornaAvvisoQQPP) {
        AggiornaAvvisoCompilazioneQQPP();
    }
}

void Sez1_Consuntivo::SSTab1_Click()
{
    // The rules read the saved states, so even a change of tab can meet a database error.
    Esegui([this] { ImpostaControlliPerModalita(); });
}

void Sez1_Consuntivo::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        cmdAiuto_Click();
        return;
    }
    // The window has no Escape of its own: Escape leaves as "Esci" does only when nothing typed
    // waits to be saved; otherwise, asked, it leaves without saving, or stays.
    if (evento->matches(QKeySequence::Cancel)) {
        if (!m_digitate->Presenti()) {
            // Goes through this class's own reject and so through CmdEsci_Click, which may save
            // before leaving.
            reject();
        } else if (m_digitate->UscitaConsentita(m_ctx.messaggi)) {
            // Qualified on purpose: the base version closes at once and skips CmdEsci_Click, which
            // in state 60 would save the typed values the user has just agreed to leave.
            QDialog::reject();
        }
        return;
    }
    QDialog::keyPressEvent(evento);
}

void Sez1_Consuntivo::cmdAiuto_Click()
{
    m_ctx.messaggi.Mostra(
        QStringLiteral("Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova nella cartella ") +
        m_ctx.CartellaProgramma());
}

// The work area is set before either window opens. Without an opener of its own the summary falls
// back on the shares window, whereas cmdQQPP_Click reports a missing opener as not available.
void Sez1_Consuntivo::cmdRiepilogoCosti_Click()
{
    m_ctx.AreaLavoro = QStringLiteral("RENDICONTO");
    Esegui([this] {
        if (m_apritori.RiepilogoCosti) {
            m_apritori.RiepilogoCosti(this);
        } else {
            shares::ApriRiepilogoCosti(m_ctx, shares::AperturaRiepilogo::DaSezione1(), this);
        }
    });
}

void Sez1_Consuntivo::cmdQQPP_Click()
{
    if (!m_apritori.RiconosciutoQQPP) {
        home::MostraNonDisponibile(m_ctx.messaggi, cmdQQPP->text());
        return;
    }
    Esegui([this] {
        // The refresh below counts on this call returning only when the shares window is closed;
        // returning earlier would reread the old amounts.
        m_apritori.RiconosciutoQQPP(this);
        // Only the shares are reread, item by item; the recognised amounts in the rows stay as
        // they were. The controls are set last because the notice on the shares may have changed
        // too.
        for (RigaRiconosciuto& r : m_righeRiconosciuto) {
            r.quoteParte = rules::SommaRiconosciutoMacroVoce(m_ctx, r.codice);
        }
        PopolaGrigliaRiconosciuto();
        AggiornaCaselleImportoRcionoscibile();
        ImpostaControlliPerModalita();
    });
}

void Sez1_Consuntivo::SpesaRiconosciutoFlexGr_Click()
{
    const QModelIndex corrente = SpesaRiconosciutoFlexGr->currentIndex();
    // With no valid cell the position becomes -1, -1, the "no row" that cmdRiconVoce_Click tests
    // for.
    modelloRiconosciuto->Evidenzia(corrente.isValid() ? corrente.row() : -1,
                                   corrente.isValid() ? corrente.column() : -1);
}

// Opens the entry frame on the highlighted row, and does nothing without one. The texts come from
// the grid cells, so the columns follow the layout: 4 and 5 for 59, 3 and 4 for 60.
void Sez1_Consuntivo::cmdRiconVoce_Click()
{
    const int riga = modelloRiconosciuto->RigaEvidenziata();
    if (riga < 0 || riga >= static_cast<int>(m_righeRiconosciuto.size())) {
        return;
    }
    // Locked while the frame is open, so the user cannot pick another row under the entry;
    // confirming or cancelling unlocks it.
    SpesaRiconosciutoFlexGr->setEnabled(false);
    m_rigaEntrata = riga;
    m_colonnaEntrata = modelloRiconosciuto->ColonnaEvidenziata();
    m_codiceEntrata = m_righeRiconosciuto[static_cast<size_t>(riga)].codice;
    txtImportoQP->setText(modelloRiconosciuto->Cella(riga, m_layout59 ? 4 : 3));
    txtImportoRicon->setText(modelloRiconosciuto->Cella(riga, m_layout59 ? 5 : 4));
    FrameCompila->show();
    txtImportoRicon->setFocus();
}

// Checks the typed amount against its share and saves it for the item remembered in
// m_codiceEntrata. A refused amount or a database error leaves the frame open and the grid locked,
// so the entry can be corrected or cancelled.
void Sez1_Consuntivo::cmdConferma_Click()
{
    const EsitoImportoMV esito = ControllaImportoRiconosciutoMV(finalreport::ChiaveBandoCorrente(m_ctx),
                                                                m_codiceEntrata, txtImportoRicon->text(),
                                                                txtImportoQP->text());
    if (!esito.messaggio.isEmpty()) {
        m_ctx.messaggi.Mostra(esito.messaggio);
        return;
    }
    const bool salvato = Esegui([this, &esito] {
        SalvaRiconosciutoMV(m_ctx, m_codiceEntrata, esito.importo);
        if (m_codiceEntrata == 62 && esito.importo) {
            txtImportoRicon->setText(frame::FormattaImporto(*esito.importo, QStringLiteral("###,###.00")));
        }
        // Rereads every row, not just the one saved, so the grid shows what is stored.
        for (RigaRiconosciuto& r : m_righeRiconosciuto) {
            r.riconosciuto = LeggiRiconosciutoMV(m_ctx, r.codice);
        }
        PopolaGrigliaRiconosciuto();
        AggiornaCaselleImportoRcionoscibile();
    });
    if (!salvato) {
        return;
    }
    // Uses the position remembered when the frame was opened, so the highlight returns to the item
    // just entered.
    modelloRiconosciuto->Evidenzia(m_rigaEntrata, m_colonnaEntrata);
    m_digitate->Salvate({FrameCompila});
    FrameCompila->hide();
    SpesaRiconosciutoFlexGr->setEnabled(true);
}

void Sez1_Consuntivo::cmdAnnulla_Click()
{
    // Nothing is stored here: the discarded text is marked as settled so that it does not count as
    // waiting to be saved when the user leaves with Escape.
    m_digitate->Salvate({FrameCompila});
    FrameCompila->hide();
    SpesaRiconosciutoFlexGr->setEnabled(true);
}

void Sez1_Consuntivo::cmdCopia_Click()
{
    // Fills the box only; the amount is still checked and stored by cmdConferma_Click.
    txtImportoRicon->setText(txtImportoQP->text());
}

// Works on the rows in memory, and amounts not entered count as 0. With 1000 on item 11, 200 on
// 17, 50 on 62 and one item empty, the result is 1000.
double Sez1_Consuntivo::SommaRiconosciutoGriglia() const
{
    platform::SommaImporti s;
    for (const RigaRiconosciuto& r : m_righeRiconosciuto) {
        if (r.codice != 17 && r.codice != 62) {
            s.Aggiungi(r.riconosciuto.value_or(0));
        }
    }
    return s.Valore();
}

// Applies the Quinto calculation whatever the call, while cmdQPcifFORFAIT_Click takes the
// calculation from the call and the action.
double Sez1_Consuntivo::calcolaImportoCIF() const
{
    return ImportoCIF(CalcoloCIF::Quinto, LeggiBaseCIF(m_ctx, SommaRiconosciutoGriglia()));
}

void Sez1_Consuntivo::cmdNotaCIF_Click()
{
    const QStringList righe =
        NotaCIF(finalreport::ChiaveBandoCorrente(m_ctx).Breve(), m_ctx.CodAzione);
    // A call without a note gives an empty list, and then no box appears.
    if (!righe.isEmpty()) {
        m_ctx.messaggi.Mostra(righe.join(Crlf), TitoloNotaCIF, platform::Icona::Informazione);
    }
}

// Creates the flat-rate share after a confirmation. The same calculation and base serve both the
// check and the amount, so what is created is exactly what was checked.
void Sez1_Consuntivo::cmdQPcifFORFAIT_Click()
{
    if (m_ctx.messaggi.Mostra(DomandaCreaCIF(), TitoloCreaCIF, platform::Icona::Nessuna, platform::Pulsanti::SiNo) !=
        platform::Risposta::Si) {
        return;
    }
    Esegui([this] {
        const CalcoloCIF calcolo =
            CalcoloCIFBando(finalreport::ChiaveBandoCorrente(m_ctx).Breve(), m_ctx.CodAzione);
        const BaseCIF base = LeggiBaseCIF(m_ctx, SommaRiconosciutoGriglia());
        const QString rifiuto = RifiutoImportoCIF(calcolo, base);
        if (!rifiuto.isEmpty()) {
            m_ctx.messaggi.Mostra(rifiuto, TitoloCreaCIF, platform::Icona::Esclamazione);
            return;
        }
        CreaQuotaCIF(m_ctx, ImportoCIF(calcolo, base));
        // Both amounts are reread, since the new share may change the share total as well as the
        // recognised amount of an item.
        for (RigaRiconosciuto& r : m_righeRiconosciuto) {
            r.quoteParte = rules::SommaRiconosciutoMacroVoce(m_ctx, r.codice);
            r.riconosciuto = LeggiRiconosciutoMV(m_ctx, r.codice);
        }
        PopolaGrigliaRiconosciuto();
    });
}

bool Sez1_Consuntivo::ControlloRiconosciuto()
{
    // Starts as a refusal, so a database error inside Esegui also stops the save.
    bool accetta = false;
    Esegui([this, &accetta] {
        DatiControlloRiconosciuto dati = RaccogliDatiControllo(m_ctx, SommaRiconosciutoGriglia());
        for (const RigaRiconosciuto& r : m_righeRiconosciuto) {
            // Can only turn the flag off: a single row without a recognised amount makes the grid
            // incomplete, whatever the others hold.
            dati.grigliaCompleta = dati.grigliaCompleta && r.riconosciuto.has_value();
        }
        // The checks receive the totals as displayed, so the boxes must be up to date before this
        // method is called.
        dati.testoTR = txtTotRicon60->text();
        dati.testoTQ = txtTotQQPP60->text();
        dati.testoTA = txtTotQQPP60Riconoscibile->text();
        dati.testoTI = txtTotIstrutt18->text();
        const EsitoControlloRiconosciuto esito = section1::ControlloRiconosciuto(dati);
        // Messages are shown whatever the outcome, so an accepted statement may still bring up
        // warnings.
        for (const MessaggioSezione1& messaggio : esito.messaggi) {
            m_ctx.messaggi.Mostra(messaggio.testo, messaggio.titolo, messaggio.icona);
        }
        if (esito.accetta) {
            AggiornaAvvisoCompilazioneQQPP();
        }
        accetta = esito.accetta;
    });
    return accetta;
}

// In the operator's mode the checks run in order, dates, call parameters, then typed values, and
// the first refusal ends the action before anything is written. The returns inside the lambda
// leave only the lambda.
void Sez1_Consuntivo::CmdConfer_Click()
{
    if (m_modo == Modalita::Consuntivo) {
        Esegui([this] {
            // The current activity's own dates, not the header's project row.
            if (!DateAttivitaPresenti(m_ctx)) {
                m_ctx.messaggi.Mostra(
                    QStringLiteral("La data di inizio attività o la data di fine attività non sono valorizzate.") +
                        Crlf + QStringLiteral("Non è possibile procedere al salvataggio del consuntivo.") + Crlf +
                        QStringLiteral("Riscaricare la pratica per acqusire questi dati"),
                    QStringLiteral("DATI INCOMPLETI"), platform::Icona::Critico);
                return;
            }
            if (!finalreport::ControlloParametriConsuntivo(m_ctx)) {
                return;
            }
            const ParametriDigitati parametri = parametri40->Leggi();
            const QString rifiuto = VerificaParametriDigitati(parametri);
            if (!rifiuto.isEmpty()) {
                m_ctx.messaggi.Mostra(rifiuto, TitoloControlloParametri, platform::Icona::Critico);
                return;
            }
            SalvaConsuntivo(m_ctx, parametri);
            // Follows the save, so that if saving fails the typed values still count as unsaved.
            m_digitate->Salvate({parametri40->frameDestinatari, parametri40->frameParametri});
            lblConsuntivoSalvato->show();
            ImpostaCancella(true);
            m_ctx.messaggi.Mostra(QStringLiteral("Salvataggio dati effettuato."), QStringLiteral("TORVEXIN"),
                                  platform::Icona::Informazione);
            // Last on purpose: an error in the copy is reported after the statement has been saved
            // and does not undo it.
            frame::SalvaCopiaBaseDati(m_ctx, QStringLiteral("CO"));
        });
        return;
    }
    // "Cancella" follows what is saved: a refusal by the checks saves nothing, so it stays as the
    // stored recognition has it, and only a save enables it.
    if (!SalvaRiconosciutoConControllo()) {
        return;
    }
    ImpostaCancella(true);
    m_ctx.messaggi.Mostra(
        !lblCompilazioneQQPP->isHidden()
            ? QStringLiteral("Salvataggio effettuato. La compilazione dei dati Riconosciuto Certificato è completa.")
            : QStringLiteral("Salvataggio dei Parametri e dei destinatari effettuato. Occorre completare la gestione "
                             "delle QuoteParte."),
        QStringLiteral("TORVEXIN"), platform::Icona::Informazione);
}

// Shared by "Conferma" and "Esci". False covers a refused check, wrong parameters and a database
// error alike, and in each case the caller must leave the window as it is.
bool Sez1_Consuntivo::SalvaRiconosciutoConControllo()
{
    if (!ControlloRiconosciuto()) {
        return false;
    }
    const ParametriDigitati parametri = parametri60->Leggi();
    const QString rifiuto = VerificaParametriDigitati(parametri);
    if (!rifiuto.isEmpty()) {
        m_ctx.messaggi.Mostra(rifiuto, TitoloControlloParametri, platform::Icona::Critico);
        return false;
    }
    return Esegui([this, &parametri] {
        SalvaRiconosciuto(m_ctx, parametri);
        m_digitate->Salvate({parametri60->frameDestinatari, parametri60->frameParametri});
    });
}

// Empties only the boxes on screen; the stored values are deleted separately by cmdCancella_Click.
void Sez1_Consuntivo::SvuotaParametri40()
{
    for (QLineEdit* casella : {parametri40->txtF1M, parametri40->txtF1F, parametri40->txtF1MF}) {
        casella->clear();
    }
    for (int i = 0; i < 4; ++i) {
        parametri40->txtOre[i]->clear();
        parametri40->txtImpUnit[i]->clear();
        parametri40->txtImpTot[i]->clear();
    }
}

void Sez1_Consuntivo::SvuotaParametri60()
{
    for (QLineEdit* casella : {parametri60->txtF1M, parametri60->txtF1F, parametri60->txtF1MF}) {
        casella->clear();
    }
    for (int i = 0; i < 4; ++i) {
        parametri60->txtOre[i]->clear();
        parametri60->txtImpTot[i]->clear();
    }
}

void Sez1_Consuntivo::cmdCancella_Click()
{
    const QString intestazione = QStringLiteral("Confermando la cancellazione verranno azzerati:");
    Esegui([this, &intestazione] {
        if (m_modo == Modalita::Consuntivo) {
            // Without a saved statement, or with one already sent, there is nothing the operator
            // may delete, and the click ends without a message.
            if (!rules::VerificaStato40(m_ctx) || m_ctx.RendicontoTrasmessoCaricato) {
                return;
            }
            // The recognition is built on this statement, so the statement cannot be deleted once
            // the recognition has begun.
            if (rules::VerificaStato59(m_ctx) || rules::VerificaStato60(m_ctx)) {
                m_ctx.messaggi.Mostra(QStringLiteral("Non è possibile effettuare la cancellazione di questi dati.") +
                                          Crlf +
                                          QStringLiteral("E' già stata effettuata in parte o completamente la gestione "
                                                         "del Riconosciuto."),
                                      QStringLiteral("TORVEXIN"), platform::Icona::Critico);
                return;
            }
            if (m_ctx.messaggi.Mostra(QStringLiteral("Confermando la cancellazione verranno azzerati") + Crlf +
                                          QStringLiteral(" i valori specificati ") + Crlf +
                                          QStringLiteral("Procedere con la cancellazione?"),
                                      QStringLiteral("Conferma cancellazione dati consuntivo"),
                                      platform::Icona::Informazione, platform::Pulsanti::SiNo) != platform::Risposta::Si) {
                return;
            }
            // The stored data goes first, so the reload below reads the state after the deletion.
            CancellaConsuntivo40(m_ctx);
            SvuotaParametri40();
            CaricaParametri40();
            m_digitate->Salvate({parametri40->frameDestinatari, parametri40->frameParametri});
            lblConsuntivoSalvato->hide();
            ImpostaCancella(false);
            return;
        }
        // Read once and used throughout: it selects the checks, the wording of the question, what
        // CancellaRiconosciuto removes and how the window is refreshed.
        const bool stato60 = rules::VerificaStato60(m_ctx);
        if (!stato60 && !rules::VerificaStato59(m_ctx)) {
            return;
        }
        if (stato60 && m_ctx.RendicontoTrasmessoCaricato) {
            return;
        }
        if (stato60 && rules::EsisteNumVerbale(m_ctx)) {
            m_ctx.messaggi.Mostra(QStringLiteral("E' già stato scaricato il Numero di verbale da parte del revisore "
                                                 "contabile. Nessuna modifica ai dati puo' essere apportata"));
            return;
        }
        QString domanda = intestazione + Crlf;
        if (!stato60) {
            domanda += QStringLiteral(" - i parametri specificati ed il numero di destinatari") + Crlf;
        }
        domanda += QStringLiteral(" - gli importi riconosciuti delle quote parte") + Crlf +
                   QStringLiteral("   ed il numero di documenti vidimati") + Crlf +
                   QStringLiteral(" - gli importi riconosciuti a livello di Macro Voce") + Crlf +
                   QStringLiteral("Procedere con la cancellazione?");
        if (m_ctx.messaggi.Mostra(domanda, QStringLiteral("Conferma cancellazione dati riconosciuto"),
                                  platform::Icona::Esclamazione, platform::Pulsanti::SiNo) != platform::Risposta::Si) {
            return;
        }
        CancellaRiconosciuto(m_ctx, stato60);
        m_digitate->Salvate({parametri60->frameDestinatari, parametri60->frameParametri});
        if (stato60) {
            CaricaParametri60(false);
            ImpostaCancella(false);
            SvuotaParametri60();
        } else {
            SvuotaParametri60();
            // The rows stay in place: the recognised amounts are cleared in memory and the shares
            // are reread, so the grid can be redrawn without loading the items again.
            for (RigaRiconosciuto& r : m_righeRiconosciuto) {
                r.riconosciuto.reset();
                r.quoteParte = rules::SommaRiconosciutoMacroVoce(m_ctx, r.codice);
            }
            PopolaGrigliaRiconosciuto();
            ImpostaCancella(false);
        }
    });
}

// In the auditor's mode with state 60 saved, leaving saves again after the full checks, and a
// refusal keeps the window open, as does a failure to read the state. In any other case the window
// closes without saving.
void Sez1_Consuntivo::CmdEsci_Click()
{
    if (m_modo == Modalita::Riconosciuto) {
        bool stato60 = false;
        if (!Esegui([this, &stato60] { stato60 = rules::VerificaStato60(m_ctx); })) {
            return;
        }
        if (stato60 && !SalvaRiconosciutoConControllo()) {
            return;
        }
    }
    // Must name the base class: plain reject() is the override below, which calls this method
    // again without end.
    QDialog::reject();
}

// QDialog also calls reject when the window is closed from its title bar, so that way out passes
// the same checks as "Esci".
void Sez1_Consuntivo::reject()
{
    CmdEsci_Click();
}

void ApriSez1_Consuntivo(platform::Contesto& ctx, Modalita modo, const ApritoriSezione1& apritori, QWidget* parent)
{
    Sez1_Consuntivo finestra(ctx, modo, apritori, parent);
    // Blocks until the window closes; the dialog is then destroyed with its unsaved fields, so a
    // caller finds the results only in what was stored.
    finestra.exec();
}

} // namespace section1
