/*
 * Builds and runs the modal editor of one expense document, from an empty or stored record to the
 * checked write. The constructor creates the boxes, their filters and connections; Attivazione
 * then runs at the first show and again after the search and site windows, and decides whether the
 * boxes are emptied, loaded or left as typed. The document type drives which boxes are enabled,
 * and a box that gets disabled loses its text. A save goes from DallaFinestra through
 * VerificaGiustificativo to ScriviGiustificativo. The shared context m_ctx carries the mode, the
 * key and the return flags in, and the outcome for the calling list out, which done writes as the
 * window closes.
 */
#include "documents/ui/Fatture.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "documents/SedeGiustificativo.h"
#include "documents/ui/ElencoConRicerca.h"
#include "documents/ui/SedeGiust.h"
#include "frame/Formattazione.h"
#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/Immagini.h"
#include "rules/RicerchePratica.h"

namespace documents {

using frame::Controllo;

namespace {

// Qt input mask: each "0" takes an optional digit, the slashes are fixed and "_" shows an empty
// place. It is set on a date box only while the box has the focus; see EntrataData and UscitaData.
const QString MascheraData = QStringLiteral("00/00/0000;_");
const QString FormatoImporto = QStringLiteral("###,##0.00");
// QPlainTextEdit has no maximum length of its own, so this limit is handed to the key filter of
// Txt_descr.
const int LunghezzaDescrizione = 200;

QLineEdit* Casella(QWidget* genitore, const QString& nome, int lunghezza)
{
    // The limit also holds for text set by code: QLineEdit cuts a longer string passed to setText,
    // so a box must be at least as long as the stored value it shows.
    auto* casella = Controllo(new QLineEdit(genitore), nome);
    casella->setMaxLength(lunghezza);
    return casella;
}

// "descriptive filter, then upper case": the descriptive filter refuses "#" and Enter with its
// message; the upper-case one turns what it keeps into capitals.
frame::FiltroTasti* FiltroDescrittivoMaiuscolo(QWidget* casella, platform::Messaggi& messaggi)
{
    return frame::InstallaFiltroTasti(casella, messaggi,
                                      {frame::TipoFiltro::Descrittivo, frame::TipoFiltro::Maiuscolo});
}

// A stored amount as the editor shows it; FormattaImporto leaves a NULL empty.
QString TestoImporto(const QVariant& valore)
{
    return frame::FormattaImporto(valore, FormatoImporto);
}

} // namespace

// Runs the editor on the stack until it closes. The result of exec() is not used as the answer,
// because ApriSede can write the document while the window stays open and the user may then leave
// with the cancel command.
bool ApriFatture(platform::Contesto& ctx, QWidget* parent)
{
    Fatture editor(ctx, parent);
    editor.exec();
    return editor.DocumentoScritto();
}

// Read from the application palette at each call, in its Active group, so that the colour follows
// the current style and is not the one of a disabled widget.
QColor Fatture::ColoreAbilitato()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

// Sets state and background together. Disabling also empties a line or text box, so a value that
// does not fit the document type cannot stay behind and be saved; enabling leaves the text alone.
// Call it before loading values, not after. Where a disabled box must keep its text, as for the
// locked receipt date, setEnabled is called directly instead.
void Fatture::ImpostaCampoEditor(QWidget* campo, bool abilitato, const QColor& colore)
{
    campo->setEnabled(abilitato);
    QPalette tavolozza = campo->palette();
    // Without a colour group the colour applies to the active, inactive and disabled states alike,
    // so the box looks the same whether or not the window is in front.
    tavolozza.setColor(QPalette::Base, colore);
    campo->setPalette(tavolozza);
    if (!abilitato) {
        if (auto* riga = qobject_cast<QLineEdit*>(campo)) {
            riga->clear();
        } else if (auto* testo = qobject_cast<QPlainTextEdit*>(campo)) {
            testo->clear();
        }
    }
}

// Only builds the window and fills the two choosers: no document is read here. Reading waits for
// Attivazione, at the first show.
Fatture::Fatture(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("Fatture"));
    setWindowTitle(ctx.NuovoGiustificativo ? QStringLiteral("NUOVO Giustificativo")
                                           : QStringLiteral("MODIFICA Giustificativo"));

    Frame1 = Controllo(new QGroupBox(this), QStringLiteral("Frame1"));
    auto etichetta = [this](const char* nome, const QString& testo) {
        return Controllo(new QLabel(testo, Frame1), QString::fromLatin1(nome));
    };

    // Created in tab order: Qt's focus chain follows the order of creation.
    cmb_Fattura = Controllo(new QComboBox(Frame1), QStringLiteral("cmb_Fattura"));
    txtNumFattura = Casella(Frame1, QStringLiteral("txtNumFattura"), 20);
    MaskData = Casella(Frame1, QStringLiteral("MaskData"), 10);
    txtMeseRif = Casella(Frame1, QStringLiteral("txtMeseRif"), 20);
    txtNumFatturaRif = Casella(Frame1, QStringLiteral("txtNumFatturaRif"), 20);
    txtDataRif = Casella(Frame1, QStringLiteral("txtDataRif"), 20);
    cmdCercaFattura =
        Controllo(new QPushButton(QStringLiteral("Ricerca"), Frame1), QStringLiteral("cmdCercaFattura"));
    Txt_descr = Controllo(new QPlainTextEdit(Frame1), QStringLiteral("Txt_descr"));
    auto* riferimento = new QGroupBox(QStringLiteral("Riferimento:"), Frame1);
    txtRiferimento_CodFisc = Casella(riferimento, QStringLiteral("txtRiferimento_CodFisc"), 16);
    cmdCercaRif =
        Controllo(new QPushButton(QStringLiteral("Cerca Rif."), riferimento), QStringLiteral("cmdCercaRif"));
    txt_Fornitore = Casella(riferimento, QStringLiteral("txt_Fornitore"), 200);
    CmbCodPag = Controllo(new QComboBox(Frame1), QStringLiteral("CmbCodPag"));
    TxtAltroPag = Casella(Frame1, QStringLiteral("TxtAltroPag"), 30);
    txtImponibileTotEuro = Casella(Frame1, QStringLiteral("txtImponibileTotEuro"), 20);
    txtIVATotEuro = Casella(Frame1, QStringLiteral("txtIVATotEuro"), 20);
    txtAltriOneriEuro = Casella(Frame1, QStringLiteral("txtAltriOneriEuro"), 20);
    maskDataQuietanza = Casella(Frame1, QStringLiteral("maskDataQuietanza"), 10);
    txt_importoEuro = Casella(Frame1, QStringLiteral("txt_importoEuro"), 25);
    txtProgrGiustificativo = Casella(Frame1, QStringLiteral("txtProgrGiustificativo"), 6);

    // These two labels are never shown to the user: they hold the key and the remaining amount of
    // the invoice that a credit note refers to. DallaFinestra reads them back as data, and
    // ElencoFatture receives the key label to work on.
    lblChiaveFatturaRif = Controllo(new QLabel(this), QStringLiteral("lblChiaveFatturaRif"));
    lblImportoRimanenteRif = Controllo(new QLabel(this), QStringLiteral("lblImportoRimanenteRif"));
    lblChiaveFatturaRif->hide();
    lblImportoRimanenteRif->hide();
    lblBloccaDataQuietanza =
        etichetta("lblBloccaDataQuietanza",
                  QStringLiteral("(data non modificabile in quanto collegato a DPS stampata)"));
    QPalette rosso = lblBloccaDataQuietanza->palette();
    rosso.setColor(QPalette::WindowText, Qt::red);
    lblBloccaDataQuietanza->setPalette(rosso);
    lblBloccaDataQuietanza->setWordWrap(true);
    lblBloccaDataQuietanza->hide();
    lblAltroDesc = etichetta(
        "lblAltroDesc",
        QStringLiteral(
            "(*) E' necessario indicare il numero identificativo del giustificativo. Ad esempio: per le "
            "ricevute riportare il numero della ricevuta; per gli scontrini fiscali inserire il "
            "numero di battitura; per le ritenute d'acconto il numero progressivo; ecc...\n"
            "Nel caso in cui non sia possibile identificarlo, inserire un numero di fantasia da "
            "annotare sul cartaceo."));
    lblAltroDesc->setWordWrap(true);
    lblAltroDesc->hide();
    lblImponibile = etichetta("lblImponibile", QStringLiteral("Imponibile totale"));

    m_lblNumFattura = etichetta("lblNumFattura", QStringLiteral("Num. Documento (*)"));
    m_lblData = etichetta("lblData", QStringLiteral("del"));
    m_lblMese = etichetta("lblMeseRif", QStringLiteral("Cedolino del mese di"));
    m_lblFormatoMese = etichetta("lblFormatoMese", QStringLiteral("(mm/aaaa)"));
    m_lblNumFatturaRif = etichetta("lblNumFatturaRif", QStringLiteral("Numero Fattura di riferimento"));
    m_lblDataRif = etichetta("lblDataRif", QStringLiteral("del"));
    m_lblIVA = etichetta("lblIVA", QStringLiteral("IVA totale"));

    for (QLineEdit* importo : {txtImponibileTotEuro, txtIVATotEuro, txtAltriOneriEuro, txt_importoEuro}) {
        importo->setAlignment(Qt::AlignRight);
    }
    // Filled by code and not typed: the referenced invoice comes from the search, the total from
    // CalcolaTotale, the identifier from the load or the save. Read-only survives the later calls
    // to ImpostaCampiPerTipo, which change only the enabled state.
    for (QLineEdit* sola : {txtNumFatturaRif, txtDataRif, txt_importoEuro, txtProgrGiustificativo}) {
        sola->setReadOnly(true);
    }
    // Passed as enabled but with the disabled colour: the box looks locked, yet its text is not
    // cleared.
    ImpostaCampoEditor(txtProgrGiustificativo, true, ColoreDisabilitato());
    txtProgrGiustificativo->setFocusPolicy(Qt::NoFocus);
    // Tab moves on to the next box instead of being typed into the description.
    Txt_descr->setTabChangesFocus(true);
    Txt_descr->setFixedHeight(Txt_descr->fontMetrics().lineSpacing() * 3 + 12);
    MaskData->setMinimumWidth(MaskData->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    maskDataQuietanza->setMinimumWidth(MaskData->minimumWidth());
    // The widest amount and the key must show whole at any font size.
    const int larghezzaImporto =
        txt_importoEuro->fontMetrics().horizontalAdvance(QStringLiteral("9.999.999.999,99")) + 16;
    for (QLineEdit* importo : {txtImponibileTotEuro, txtIVATotEuro, txtAltriOneriEuro, txt_importoEuro}) {
        importo->setMinimumWidth(larghezzaImporto);
    }
    // A tax code has 16 characters, letters among them: the widest still show whole.
    txtRiferimento_CodFisc->setMinimumWidth(
        txtRiferimento_CodFisc->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWW00W00W000W")) + 16);
    txtProgrGiustificativo->setMinimumWidth(
        txtProgrGiustificativo->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);

    for (QWidget* casella : std::initializer_list<QWidget*>{txtNumFattura, txt_Fornitore, TxtAltroPag,
                                                            txtNumFatturaRif, txtRiferimento_CodFisc}) {
        FiltroDescrittivoMaiuscolo(casella, ctx.messaggi);
    }
    FiltroDescrittivoMaiuscolo(Txt_descr, ctx.messaggi)->ImpostaLunghezzaMassima(LunghezzaDescrizione);
    frame::InstallaFiltroTasti(txtMeseRif, ctx.messaggi, frame::TipoFiltro::Descrittivo);
    for (QLineEdit* data : {MaskData, maskDataQuietanza}) {
        frame::InstallaFiltroTasti(data, ctx.messaggi, frame::TipoFiltro::Numerico);
        // The window itself watches the focus of these boxes: eventFilter puts the mask on when
        // the user enters and takes it off when he leaves.
        data->installEventFilter(this);
        frame::CursoreDataAlClic(data);
    }
    // The name paired with each box is the one used in its range message. That of the first box is
    // replaced by ImpostaCampiPerTipo whenever the type changes its label.
    const std::pair<QLineEdit*, QString> importi[] = {{txtImponibileTotEuro, lblImponibile->text()},
                                                      {txtIVATotEuro, m_lblIVA->text()},
                                                      {txtAltriOneriEuro, QStringLiteral("Altri oneri")}};
    for (const auto& [importo, nome] : importi) {
        frame::InstallaFiltroTasti(importo, ctx.messaggi, frame::TipoFiltro::Importo)
            ->ImpostaIntervallo(frame::IntervalloImporto(nome));
        importo->installEventFilter(this);
        // textChanged fires for text set by code as well as for typing, so loading, emptying or
        // disabling an amount box brings the total up to date without a separate call.
        connect(importo, &QLineEdit::textChanged, this, &Fatture::CalcolaTotale);
    }

    auto* g = new QGridLayout(Frame1);
    g->addWidget(etichetta("lblTipo", QStringLiteral("Tipo Giustificativo")), 0, 0);
    g->addWidget(cmb_Fattura, 0, 1, 1, 3);
    g->addWidget(etichetta("lblProgr", QStringLiteral("ID Giustificativo")), 0, 4);
    g->addWidget(txtProgrGiustificativo, 0, 5);
    g->addWidget(m_lblNumFattura, 1, 0);
    g->addWidget(txtNumFattura, 1, 1);
    g->addWidget(m_lblData, 1, 2);
    g->addWidget(MaskData, 1, 3);
    g->addWidget(lblAltroDesc, 2, 0, 1, 6);
    g->addWidget(m_lblMese, 3, 0);
    g->addWidget(txtMeseRif, 3, 1);
    g->addWidget(m_lblFormatoMese, 3, 2, 1, 2);
    g->addWidget(m_lblNumFatturaRif, 4, 0);
    g->addWidget(txtNumFatturaRif, 4, 1);
    g->addWidget(m_lblDataRif, 4, 2);
    g->addWidget(txtDataRif, 4, 3);
    g->addWidget(cmdCercaFattura, 4, 4);
    g->addWidget(etichetta("lblDescrizione", QStringLiteral("Descrizione")), 5, 0, Qt::AlignTop);
    g->addWidget(Txt_descr, 5, 1, 1, 5);
    auto* gr = new QGridLayout(riferimento);
    gr->addWidget(new QLabel(QStringLiteral("Cod. Fisc. o P.IVA"), riferimento), 0, 0);
    gr->addWidget(txtRiferimento_CodFisc, 0, 1);
    gr->addWidget(cmdCercaRif, 0, 2, Qt::AlignLeft);
    gr->addWidget(new QLabel(QStringLiteral("Cognome/Nome o Denominazione"), riferimento), 1, 0);
    gr->addWidget(txt_Fornitore, 1, 1, 1, 2);
    gr->setColumnStretch(2, 1);
    g->addWidget(riferimento, 6, 0, 1, 6);
    g->addWidget(etichetta("lblCodPag", QStringLiteral("Modalità di pagamento:")), 7, 0);
    g->addWidget(CmbCodPag, 7, 1, 1, 3);
    g->addWidget(TxtAltroPag, 7, 4, 1, 2);
    g->addWidget(lblImponibile, 8, 0);
    g->addWidget(txtImponibileTotEuro, 8, 1);
    g->addWidget(m_lblIVA, 8, 2);
    g->addWidget(txtIVATotEuro, 8, 3);
    g->addWidget(etichetta("lblAltriOneri", QStringLiteral("Altri oneri")), 8, 4);
    g->addWidget(txtAltriOneriEuro, 8, 5);
    g->addWidget(etichetta("lblQuietanza", QStringLiteral("Quietanzato in data")), 9, 0);
    g->addWidget(maskDataQuietanza, 9, 1);
    g->addWidget(etichetta("lblTotale", QStringLiteral("IMPORTO TOTALE")), 9, 4);
    g->addWidget(txt_importoEuro, 9, 5);
    g->addWidget(lblBloccaDataQuietanza, 10, 0, 1, 6);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);

    cmdIntest =
        Controllo(new QPushButton(QStringLiteral("Intestatario e Sede"), this), QStringLiteral("cmdIntest"));
    cmdGiustificativi =
        Controllo(new QPushButton(QStringLiteral("Sede Giust."), this), QStringLiteral("cmdGiustificativi"));
    Cmd_Salva = Controllo(new QPushButton(QStringLiteral("Conferma"), this), QStringLiteral("Cmd_Salva"));
    cmd_Annulla =
        Controllo(new QPushButton(QStringLiteral("Annulla/Esci"), this), QStringLiteral("cmd_Annulla"));
    cmdAiuto = Controllo(new QToolButton(this), QStringLiteral("cmdAiuto"));
    cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    cmdAiuto->setIconSize(QSize(24, 24));
    // With auto-default off, Enter does not trigger these four as the dialog's default button, so
    // a save or a cancel is not started by chance while typing.
    for (QPushButton* pulsante : {cmdIntest, cmdGiustificativi, Cmd_Salva, cmd_Annulla}) {
        pulsante->setAutoDefault(false);
    }
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdIntest);
    pulsanti->addWidget(cmdGiustificativi);
    pulsanti->addWidget(Cmd_Salva);
    pulsanti->addWidget(cmd_Annulla);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(pulsanti);
    resize(820, 560);
    new frame::AltezzaAdattata(*this);

    // The connections come before the choosers are filled: inserting the first item into an empty
    // combo box makes it current and emits currentIndexChanged. The slots therefore run during
    // construction, and every box, label and key filter they touch must already exist at this
    // point.
    connect(cmb_Fattura, &QComboBox::currentIndexChanged, this, &Fatture::cmb_Fattura_Click);
    connect(CmbCodPag, &QComboBox::currentIndexChanged, this, &Fatture::CmbCodPag_Click);
    connect(txtProgrGiustificativo, &QLineEdit::textChanged, this, &Fatture::txtProgrGiustificativo_Change);
    connect(Txt_descr, &QPlainTextEdit::textChanged, this, &Fatture::Txt_descr_Change);
    connect(cmdCercaFattura, &QPushButton::clicked, this, &Fatture::cmdCercaFattura_Click);
    connect(cmdCercaRif, &QPushButton::clicked, this, &Fatture::cmdCercaRif_Click);
    connect(cmdIntest, &QPushButton::clicked, this, &Fatture::cmdIntest_Click);
    connect(cmdGiustificativi, &QPushButton::clicked, this, &Fatture::cmdGiustificativi_Click);
    connect(Cmd_Salva, &QPushButton::clicked, this, &Fatture::Cmd_Salva_Click);
    connect(cmd_Annulla, &QPushButton::clicked, this, &Fatture::cmd_Annulla_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, &Fatture::cmdAiuto_Click);

    cmb_Fattura->addItems(VociTipiGiustificativo(ctx));
    CmbCodPag->addItems(VociModalitaPagamento(ctx));
    if (cmb_Fattura->count() > 0) {
        cmb_Fattura->setCurrentIndex(0);
    }
    if (CmbCodPag->count() > 0) {
        CmbCodPag->setCurrentIndex(0);
    }
    // Called by hand so that TxtAltroPag gets its state and colour even when the list of payment
    // modes is empty and no signal has been emitted.
    CmbCodPag_Click();
    // Clears what an earlier window may have left in the shared context. A leftover return flag
    // would make the first Attivazione skip the loading or emptying of the boxes.
    ctx.RitornoDaElencoRiferimenti = false;
    ctx.RitornoDaElencoFatture = false;
    ctx.ProgrGiustificativoSalvato.clear();
}

// Qt can deliver more than one show event to the same window, for instance when it is restored.
// Only the first may start the loading, or the text typed so far would be replaced by the stored
// one.
void Fatture::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_primaAttivazione) {
        m_primaAttivazione = false;
        Attivazione();
    }
}

// Brings the window in line with the context. A new document gets a free type chooser and empty
// boxes; an existing one has its type fixed and its values read. After a search window neither
// emptying nor loading takes place, so that what was typed survives; after the site window no
// return flag is set, so an existing document is read again.
void Fatture::Attivazione()
{
    // The flags are read and cleared at once: they are good for a single return, and one left set
    // would block the next load.
    const bool ritorno = m_ctx.RitornoDaElencoRiferimenti || m_ctx.RitornoDaElencoFatture;
    m_ctx.RitornoDaElencoRiferimenti = false;
    m_ctx.RitornoDaElencoFatture = false;
    if (m_ctx.NuovoGiustificativo) {
        cmb_Fattura->setEnabled(true);
        // Runs before the boxes are emptied or loaded, since it clears those that the type does
        // not use. On the return from a search it keeps the text of the enabled ones.
        ImpostaCampiPerTipo(CodiceTipo(cmb_Fattura->currentText()));
        if (!ritorno) {
            SvuotaCampi();
        }
    } else {
        cmb_Fattura->setEnabled(false);
        // Once this window has saved, the type comes from the value for the saved document and no
        // longer from the one chosen in the list.
        const QString tipo = m_salvatoQui ? m_ctx.TipoGiustificativoSalvato : m_ctx.TipoGiustificativoScelto;
        const int codice = CodiceTipo(tipo);
        for (int i = 0; i < cmb_Fattura->count(); ++i) {
            // Types are compared by code and not by text, so the wording of the item need not
            // match the wording in the context.
            if (CodiceTipo(cmb_Fattura->itemText(i)) == codice) {
                cmb_Fattura->setCurrentIndex(i);
                break;
            }
        }
        lblAltroDesc->hide();
        // Needed here because cmb_Fattura_Click returns at once for an existing document:
        // selecting the item above does not set the boxes.
        ImpostaCampiPerTipo(codice);
        if (!ritorno) {
            CaricaDocumento();
        }
    }
    // The caller's outcome is emptied while the editor is in use, so that a mark from an earlier
    // run is not taken for this one; done writes the new value at the close.
    if (m_ctx.ChiamanteFatture == QLatin1String("CERCA")) {
        m_ctx.EsitoFatturePerCerca.clear();
    } else if (m_ctx.ChiamanteFatture == QLatin1String("CERCADAMAIN")) {
        m_ctx.EsitoFatturePerCercaDaMain.clear();
    }
    if (m_ctx.NuovoGiustificativo) {
        cmb_Fattura->setFocus();
        return;
    }
    for (QLineEdit* importo : {txtImponibileTotEuro, txtIVATotEuro, txtAltriOneriEuro}) {
        if (!importo->text().isEmpty()) {
            frame::FormattaCasellaImporto(importo, FormatoImporto);
        }
    }
    // The focus goes to the first box in use: the number for most types, the month for a payslip,
    // whose number box is disabled. isEnabled also looks at the parents, so when the flat-rate
    // lock has disabled Frame1 none of the three is chosen.
    for (QWidget* campo : std::initializer_list<QWidget*>{txtNumFattura, txtMeseRif, Txt_descr}) {
        if (campo->isEnabled() && campo->focusPolicy() != Qt::NoFocus) {
            campo->setFocus();
            break;
        }
    }
}

// Empties the boxes and also forgets the loaded document, so that DallaFinestra does not pass on
// stored totals or partner data belonging to another one. The total is not in the list because it
// follows from the amounts through their textChanged signal.
void Fatture::SvuotaCampi()
{
    for (QLineEdit* campo : {txtProgrGiustificativo, txtNumFattura, MaskData, txtMeseRif, txtNumFatturaRif,
                             txtDataRif, txtRiferimento_CodFisc, txt_Fornitore, TxtAltroPag,
                             txtImponibileTotEuro, txtIVATotEuro, txtAltriOneriEuro, maskDataQuietanza}) {
        // The mask goes first: a masked box that is cleared still returns its slashes as text and
        // would not count as empty.
        campo->setInputMask(QString());
        campo->clear();
    }
    Txt_descr->clear();
    lblChiaveFatturaRif->clear();
    lblImportoRimanenteRif->clear();
    m_caricato.reset();
    m_fatturaRifCaricata.clear();
    m_ripristinaData = false;
    m_ripristinaDataQuietanza = false;
}

// Reads the document named by the context key and shows it. The order matters: setting the
// identifier triggers the check on printed shares, and the payment mode must be set before its
// free text. A key with no stored document leaves the editor empty.
void Fatture::CaricaDocumento()
{
    m_caricato = LeggiGiustificativo(m_ctx, m_ctx.ChiaveGiustificativo);
    if (!m_caricato) {
        SvuotaCampi();
        return;
    }
    const Giustificativo& g = *m_caricato;
    txtProgrGiustificativo->setText(g.progr);
    txtNumFattura->setText(g.numFattura);
    for (QLineEdit* data : {MaskData, maskDataQuietanza}) {
        // The stored dates are written without the mask; EntrataData puts it back when the user
        // enters the box.
        data->setInputMask(QString());
    }
    m_dataCaricata = TestoData(g.data);
    // Arms a single restore of the loaded date, used by EntrataData. An absent date arms nothing.
    m_ripristinaData = !m_dataCaricata.isEmpty();
    MaskData->setText(m_dataCaricata);
    m_dataQuietanzaCaricata = TestoData(g.dataQuietanza);
    m_ripristinaDataQuietanza = !m_dataQuietanzaCaricata.isEmpty();
    maskDataQuietanza->setText(m_dataQuietanzaCaricata);
    txtMeseRif->setText(g.meseRiferimento.toString());
    Txt_descr->setPlainText(g.descrizione);
    txtRiferimento_CodFisc->setText(g.codFisc);
    txt_Fornitore->setText(g.riferimento);
    txtImponibileTotEuro->setText(TestoImporto(g.imponibile));
    txtIVATotEuro->setText(TestoImporto(g.iva));
    txtAltriOneriEuro->setText(TestoImporto(g.altriOneri));
    for (int i = 0; i < CmbCodPag->count(); ++i) {
        // The stored code is trimmed before the comparison, so padding blanks do not prevent a
        // match. With no match the chooser keeps its current item.
        if (CodicePagamento(CmbCodPag->itemText(i)) == g.codPag.trimmed()) {
            CmbCodPag->setCurrentIndex(i);
            break;
        }
    }
    // Shown even when the payment rule has just disabled the box.
    TxtAltroPag->setText(g.altroPag);
    lblChiaveFatturaRif->setText(g.accreditoProgr);
    lblChiaveFatturaRif_Change();
    // Remembers the invoice already linked in the stored document, so that the checks, which
    // receive it through DallaFinestra, can tell it from one chosen now.
    m_fatturaRifCaricata = g.accreditoProgr;
}

// Decides which boxes belong to the type. With TipoCedolino, documento is false: number, date and
// VAT are disabled and emptied, the month is enabled and the taxable amount is labelled "Costo
// Aziendale". With TipoNotaAccredito both documento and nota are true, so the number and date stay
// in use and the referenced invoice is added. The remaining types have the number and date only.
void Fatture::ImpostaCampiPerTipo(int codice)
{
    // A code outside the known range leaves the boxes as they are.
    if (codice < TipoFattura || codice > TipoNotaAccredito) {
        return;
    }
    const QColor abilitato = ColoreAbilitato();
    const QColor disabilitato = ColoreDisabilitato();
    auto imposta = [&](QWidget* campo, bool si) {
        ImpostaCampoEditor(campo, si, si ? abilitato : disabilitato);
    };
    const bool documento = codice != TipoCedolino;
    const bool nota = codice == TipoNotaAccredito;
    m_lblNumFattura->setEnabled(documento);
    m_lblData->setEnabled(documento);
    imposta(txtNumFattura, documento);
    imposta(MaskData, documento);
    // The box has just been emptied, but with the mask still on its text would be the bare
    // slashes.
    if (!documento) {
        MaskData->setInputMask(QString());
    }
    m_lblMese->setEnabled(!documento);
    m_lblFormatoMese->setEnabled(!documento);
    imposta(txtMeseRif, !documento);
    m_lblNumFatturaRif->setEnabled(nota);
    m_lblDataRif->setEnabled(nota);
    imposta(txtNumFatturaRif, nota);
    imposta(txtDataRif, nota);
    if (!nota) {
        // Only a credit note carries an invoice: another type must not write one.
        lblChiaveFatturaRif->clear();
        lblImportoRimanenteRif->clear();
    }
    cmdCercaFattura->setEnabled(nota);
    lblImponibile->setText(documento ? QStringLiteral("Imponibile totale")
                                     : QStringLiteral("Costo Aziendale"));
    // A number too large is refused under the name the box shows.
    txtImponibileTotEuro->findChild<frame::FiltroTasti*>()->ImpostaIntervallo(
        frame::IntervalloImporto(lblImponibile->text()));
    m_lblIVA->setEnabled(documento);
    imposta(txtIVATotEuro, documento);
}

// For a new document only: the type of a stored one cannot change, and its boxes are set by
// Attivazione. Changing the type empties the boxes that the new type does not use, while the
// others keep what was typed.
void Fatture::cmb_Fattura_Click()
{
    if (!m_ctx.NuovoGiustificativo) {
        return;
    }
    ImpostaCampoEditor(maskDataQuietanza, true, ColoreAbilitato());
    lblBloccaDataQuietanza->hide();
    const int codice = CodiceTipo(cmb_Fattura->currentText());
    ImpostaCampiPerTipo(codice);
    lblAltroDesc->setVisible(codice == TipoAltroDocumento);
}

// Code "5" is the payment mode that needs a free description, so it opens TxtAltroPag and moves
// the focus there. Any other code disables the box and thereby empties it.
void Fatture::CmbCodPag_Click()
{
    const QString codice = CodicePagamento(CmbCodPag->currentText());
    if (codice == QLatin1String("5")) {
        ImpostaCampoEditor(TxtAltroPag, true, ColoreAbilitato());
        TxtAltroPag->setFocus();
    } else {
        ImpostaCampoEditor(TxtAltroPag, false, ColoreDisabilitato());
    }
}

// QLabel has no signal for a changed text, so whoever sets the key must call this by hand, as
// CaricaDocumento and cmdCercaFattura_Click do. An empty key and a key with no stored document
// both clear the number, date and remaining amount.
void Fatture::lblChiaveFatturaRif_Change()
{
    const QString chiave = lblChiaveFatturaRif->text();
    const std::optional<Giustificativo> fattura =
        chiave.isEmpty() ? std::nullopt : LeggiGiustificativo(m_ctx, chiave);
    if (fattura) {
        txtNumFatturaRif->setText(fattura->numFattura);
        txtDataRif->setText(TestoData(fattura->data));
        lblImportoRimanenteRif->setText(QString::number(fattura->rimanente, 'f', 2));
    } else {
        txtNumFatturaRif->clear();
        txtDataRif->clear();
        lblImportoRimanenteRif->clear();
    }
}

// Runs when the identifier changes by a load, a save or an emptying. If shares of the document
// have been printed, the receipt date is locked and the red note explains why; an empty identifier
// asks nothing of the database and unlocks the date.
void Fatture::txtProgrGiustificativo_Change()
{
    const QString chiave = txtProgrGiustificativo->text();
    const bool bloccata = !chiave.isEmpty() && rules::EsistonoQuoteStampate(m_ctx, chiave);
    // The date stays: only its change is refused.
    maskDataQuietanza->setEnabled(!bloccata);
    lblBloccaDataQuietanza->setVisible(bloccata);
}

void Fatture::Txt_descr_Change()
{
    // The key filter keeps the description within its length.
    const QString testo = Txt_descr->toPlainText();
    // The flat-rate document is recognised by its description alone. The whole frame and the
    // holder button are then disabled, while "Sede Giust.", "Conferma" and the cancel button stay
    // available.
    const bool forfettario = testo.contains(DescrizioneForfettariaPartner);
    Frame1->setEnabled(!forfettario);
    cmdIntest->setEnabled(!forfettario);
}

void Fatture::CalcolaTotale()
{
    txt_importoEuro->setText(
        CalcolaImportoTotale(txtImponibileTotEuro->text(), txtIVATotEuro->text(), txtAltriOneriEuro->text()));
}

// Installed on the two date boxes and the three amount boxes only, all of them QLineEdit, which is
// what makes the static_cast valid. A new kind of watched widget would need its own branch. The
// event is then passed on, so the box still handles its own focus.
bool Fatture::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (frame::FocusDellUtente(evento)) {
        auto* casella = static_cast<QLineEdit*>(oggetto);
        const bool entrata = evento->type() == QEvent::FocusIn;
        if (oggetto == MaskData || oggetto == maskDataQuietanza) {
            entrata ? EntrataData(casella) : UscitaData(casella);
        } else if (!entrata) {
            UscitaImporto(casella);
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Puts the mask on for typing. The text is taken before the mask is set and written again after,
// so that the date is laid out in the masked places with the cursor at the start.
void Fatture::EntrataData(QLineEdit* casella)
{
    const QString testo = casella->text();
    casella->setInputMask(MascheraData);
    casella->setText(testo);
    // A reference, so that clearing it below clears the flag of the right box. The restore is used
    // up at the first entry, even if the date was present: a date the user deletes later stays
    // deleted at the next entry.
    bool& ripristina = casella == MaskData ? m_ripristinaData : m_ripristinaDataQuietanza;
    if (ripristina) {
        ripristina = false;
        if (DataVuota(casella->displayText())) {
            casella->setText(casella == MaskData ? m_dataCaricata : m_dataQuietanzaCaricata);
        }
    }
    casella->setCursorPosition(0);
}

// The shown text is read while the mask is still on, then the mask is removed. A date with no
// digits becomes a truly empty box and not a row of slashes. Nothing is validated here: a date
// typed in part goes back into the box as it is.
void Fatture::UscitaData(QLineEdit* casella)
{
    const QString mostrato = frame::TestoMostrato(casella);
    casella->setInputMask(QString());
    casella->setText(DataVuota(mostrato) ? QString() : mostrato);
}

// Used in place of text() because a date box may still wear its mask when the values are
// collected, if the focus has not left it.
QString Fatture::TestoDataMaschera(const QLineEdit* casella) const
{
    return frame::TestoMostrato(casella);
}

// Formats a valid amount when the user leaves the box. An invalid one raises a message and takes
// the focus back. An empty box is accepted here, and so is any text when the currency is not
// "EURO".
void Fatture::UscitaImporto(QLineEdit* casella)
{
    if (m_ctx.Valuta != QLatin1String("EURO") || casella->text().isEmpty()) {
        return;
    }
    bool ok = false;
    LeggiImporto(casella->text(), &ok);
    if (ok) {
        frame::FormattaCasellaImporto(casella, FormatoImporto);
        return;
    }
    // A number too large is named with the box's field, as its key filter names it.
    const auto* filtro = casella->findChild<frame::FiltroTasti*>();
    const QString troppo = filtro != nullptr && filtro->Intervallo()
                               ? frame::VerificaIntervallo(casella->text(), *filtro->Intervallo())
                               : QString();
    m_ctx.messaggi.Mostra(troppo.isEmpty() ? QStringLiteral("Formato dell'importo non valido") : troppo,
                          QStringLiteral("Importo in Euro"), platform::Icona::Critico);
    casella->setFocus();
}

// Takes a snapshot of the window for the checks and the write. Amounts and dates stay as text, so
// that the checks see what the user sees. The stored total, partner data and payment text are
// added only when a document was loaded; a new one keeps the defaults of DatiEditor.
DatiEditor Fatture::DallaFinestra() const
{
    DatiEditor d;
    d.nuovo = m_ctx.NuovoGiustificativo;
    d.salvataggioPerSede = m_salvataggioPerSede;
    d.tipo = cmb_Fattura->currentText();
    d.progr = txtProgrGiustificativo->text();
    d.numFattura = txtNumFattura->text();
    d.data = TestoDataMaschera(MaskData);
    d.meseRif = txtMeseRif->text();
    d.numFatturaRif = txtNumFatturaRif->text();
    d.chiaveFatturaRif = lblChiaveFatturaRif->text();
    d.importoRimanenteRif = lblImportoRimanenteRif->text().toDouble();
    d.descrizione = Txt_descr->toPlainText();
    d.fornitore = txt_Fornitore->text();
    d.codFisc = txtRiferimento_CodFisc->text();
    d.imponibile = txtImponibileTotEuro->text();
    d.iva = txtIVATotEuro->text();
    d.altriOneri = txtAltriOneriEuro->text();
    // Relative to the frame: the flat-rate lock disables the frame, not the boxes.
    d.ivaAbilitata = txtIVATotEuro->isEnabledTo(Frame1);
    d.altriOneriAbilitati = txtAltriOneriEuro->isEnabledTo(Frame1);
    d.dataQuietanza = TestoDataMaschera(maskDataQuietanza);
    d.codPag = CmbCodPag->currentText();
    d.altroPag = TxtAltroPag->text();
    d.fatturaRifCaricata = m_fatturaRifCaricata;
    if (m_caricato) {
        d.totaleMemorizzato = m_caricato->totale;
        d.grupOpePartner = m_caricato->grupOpePartner;
        d.operatorePartner = m_caricato->operatorePartner;
        d.altroPagMemorizzato = m_caricato->altroPag;
    }
    return d;
}

// Checks, writes and, unless called by ApriSede, closes. The result reaches ApriSede through
// m_salvataggioRiuscito, reset first so that an early return counts as a failure.
void Fatture::Cmd_Salva_Click()
{
    m_salvataggioRiuscito = false;
    DatiEditor dati = DallaFinestra();
    ControlloGiustificativo controllo;
    {
        // The inner block ends the wait cursor before a message is shown. In the try block below,
        // stack unwinding does the same before the handler runs.
        frame::Clessidra clessidra;
        controllo = VerificaGiustificativo(dati, FontiDelRegistro(m_ctx));
    }
    // The empty VAT and other charges filled by the checks show on screen too.
    if (txtIVATotEuro->text() != dati.iva) {
        txtIVATotEuro->setText(dati.iva);
    }
    if (txtAltriOneriEuro->text() != dati.altriOneri) {
        txtAltriOneriEuro->setText(dati.altriOneri);
    }
    // Nothing is written for the flat-rate document, yet the flag says success, because ApriSede
    // must still be able to open the site window. The notice is shown only for a direct save.
    if (controllo.esito == EsitoRegole::Forfettario) {
        m_salvataggioRiuscito = true;
        if (!m_salvataggioPerSede) {
            m_ctx.messaggi.Mostra(
                QStringLiteral("Il giustificativo della gestione forfetaria dei costi indiretti è aggiornato "
                               "automaticamente dal programma: non viene modificato."),
                QStringLiteral("Verifica Dati"), platform::Icona::Informazione);
        }
        return;
    }
    if (controllo.esito == EsitoRegole::Rifiutato) {
        const Rifiuto& rifiuto = *controllo.rifiuto;
        m_ctx.messaggi.Mostra(rifiuto.messaggio, rifiuto.titolo, platform::Icona::Critico);
        // The refused field is looked up by its Qt object name, so renaming a box's object breaks
        // the link with the rules. If no widget has that name, the message is shown and the focus
        // stays where it is.
        if (auto* campo = findChild<QWidget*>(rifiuto.campo)) {
            campo->setFocus();
        }
        return;
    }
    QString numero;
    try {
        frame::Clessidra clessidra;
        numero = ScriviGiustificativo(m_ctx, dati);
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(frame::ConMotivo(QStringLiteral("Salvataggio del giustificativo non riuscito: "
                                                              "nessun dato è stato modificato."),
                                               errore.Descrizione()),
                              QStringLiteral("Verifica Dati"), platform::Icona::Critico);
        return;
    }
    // An empty number means that the document was no longer there to update. The window stays open
    // with the typed values.
    if (numero.isEmpty()) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("Il giustificativo non è più presente in base dati: nessun dato è "
                           "stato salvato."),
            QStringLiteral("Verifica Dati"), platform::Icona::Critico);
        return;
    }
    m_scritto = true;
    m_salvatoQui = true;
    m_salvataggioRiuscito = true;
    // From here on the window holds a stored document: the new identifier starts the check on
    // printed shares, and the re-read record and the linked invoice become the basis for the next
    // save from this same window.
    txtProgrGiustificativo->setText(numero);
    m_caricato = LeggiGiustificativo(m_ctx, numero);
    m_fatturaRifCaricata = lblChiaveFatturaRif->text();
    // A save for the site window must leave the editor open. Otherwise the outcome is set before
    // accept(), since done reads it during that call.
    if (!m_salvataggioPerSede) {
        m_esitoFatture = QStringLiteral("CONFERMA");
        m_chiusuraConsentita = true;
        accept();
    }
}

// The site window works on a stored document, so the editor is saved first and a refused save
// opens nothing. The flag m_salvataggioPerSede keeps the editor open and silences the flat-rate
// notice; it must be dropped afterwards, or "Conferma" would save without closing.
void Fatture::ApriSede(const QString& modalita)
{
    m_salvataggioPerSede = true;
    Cmd_Salva_Click();
    if (m_salvataggioRiuscito) {
        m_ctx.ModalitaSedeGiust = modalita;
        m_ctx.UscitaSedeConsentita = true;
        SedeGiust sede(m_ctx, txtProgrGiustificativo->text(), this);
        sede.exec();
    }
    m_salvataggioPerSede = false;
    if (m_salvataggioRiuscito) {
        // No return flag is set here, unlike after the searches, so an existing document is loaded
        // again from its stored values.
        Attivazione();
    }
}

void Fatture::cmdIntest_Click()
{
    ApriSede(QStringLiteral("Intestatario"));
}

void Fatture::cmdGiustificativi_Click()
{
    ApriSede(QStringLiteral("Sede"));
}

void Fatture::cmdCercaFattura_Click()
{
    // Set before the list opens so that the Attivazione below keeps the typed values, whether or
    // not an invoice was chosen.
    m_ctx.RitornoDaElencoFatture = true;
    const QString prima = lblChiaveFatturaRif->text();
    ElencoFatture elenco(m_ctx, txtNumFatturaRif, lblChiaveFatturaRif, this);
    elenco.exec();
    // The invoice's data are read again only if the key has changed.
    if (lblChiaveFatturaRif->text() != prima) {
        lblChiaveFatturaRif_Change();
    }
    Attivazione();
}

void Fatture::cmdCercaRif_Click()
{
    // Same rule as for the invoice search: the flag protects the typed values. The name and tax
    // code boxes are handed to the list to be filled.
    m_ctx.RitornoDaElencoRiferimenti = true;
    ElencoRiferimenti elenco(m_ctx, txt_Fornitore, txtRiferimento_CodFisc, this);
    elenco.exec();
    Attivazione();
}

// Returns true when the window may close. A new document passes without a check; for an existing
// one the stored payslip is examined, not the text on screen, and a duplicate keeps the window
// open with the focus on the tax code.
bool Fatture::VerificaDuplicatoCedolino()
{
    if (m_ctx.NuovoGiustificativo) {
        return true;
    }
    if (!CedolinoMemorizzatoDuplicato(m_ctx, txtProgrGiustificativo->text())) {
        return true;
    }
    m_ctx.messaggi.Mostra(MessaggioDuplicatoCedolino, QStringLiteral("Verifica Dati"),
                          platform::Icona::Critico);
    txtRiferimento_CodFisc->setFocus();
    return false;
}

// Leaves only after a yes and after the duplicate check. The base class reject() is called
// directly, as the one of this class would lead back to this command.
void Fatture::cmd_Annulla_Click()
{
    if (m_ctx.messaggi.Mostra(QStringLiteral("Confermi annullamento operazione?"), QStringLiteral("Annulla"),
                              platform::Icona::Nessuna, platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return;
    }
    if (!VerificaDuplicatoCedolino()) {
        return;
    }
    m_esitoFatture = QStringLiteral("ANNULLA");
    m_chiusuraConsentita = true;
    QDialog::reject();
}

void Fatture::cmdAiuto_Click()
{
    m_ctx.messaggi.Mostra(
        QStringLiteral(
            "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova nella cartella ") +
        m_ctx.CartellaProgramma());
}

void Fatture::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        cmdAiuto_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// The dialog's close event also goes through reject(), and the window stays open if it is still
// visible afterwards. Answering no to the question therefore cancels the closing as well.
void Fatture::reject()
{
    // Esc and the close box run the cancel command.
    if (m_chiusuraConsentita) {
        QDialog::reject();
    } else {
        cmd_Annulla_Click();
    }
}

// Every way of closing ends here, through accept() or reject(). "CONFERMA" leaves the mark
// "FATTURE" in the value of the calling list and "ANNULLA" leaves it empty; for any other caller
// nothing is written. This comes before the base call, which ends the modal loop and gives control
// back to the caller.
void Fatture::done(int risultato)
{
    if (m_esitoFatture == QLatin1String("CONFERMA") || m_esitoFatture == QLatin1String("ANNULLA")) {
        const QString marca =
            m_esitoFatture == QLatin1String("CONFERMA") ? QStringLiteral("FATTURE") : QString();
        if (m_ctx.ChiamanteFatture == QLatin1String("CERCA")) {
            m_ctx.EsitoFatturePerCerca = marca;
        } else if (m_ctx.ChiamanteFatture == QLatin1String("CERCADAMAIN")) {
            m_ctx.EsitoFatturePerCercaDaMain = marca;
        }
    }
    QDialog::done(risultato);
}

} // namespace documents
