/*
 * Runs the window where a document's amount is split into shares on an activity and a cost item.
 * The constructor builds the controls and calls Form_Load, which fills the macro list and decides
 * the read-only lock; the first show then runs Form_Activate, which picks the activity and loads
 * its shares into m_quote. MostraQuota copies one record into the boxes, and later steps read the
 * boxes rather than the record. Insert and modify switch the buttons with ComandiInModifica, and
 * Salva or Annulla bring them back with ImpostaNavigazione. The context object carries the
 * activity, the macro code and the first-activation flag between these steps.
 */
#include "shares/ui/Rendicon.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/Formattazione.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/Immagini.h"
#include "platform/Errore.h"
#include "rules/RegoleBando.h"
#include "rules/StatoRendiconto.h"
#include "schema/Modello.h"
#include "shares/ui/FinestraQuote.h"

namespace shares {

using frame::Controllo;

namespace {

// AggiornaStatoPagamento compares the label's text with this constant to decide whether the
// payment date is visible, so both places must use the same string.
const QString Quietanzato = QStringLiteral("Giustificativo quietanzato in data");
const QString NonQuietanzato = QStringLiteral("Giustificativo non quietanzato");

// Turns a stored value into the text of a date box. Null gives an empty text, a string is parsed
// first and comes back unchanged if it is not a readable date, and a date with time loses its
// time: 5 March 2004 10:30 becomes "05/03/2004".
QString TestoData(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull()) {
        return QString();
    }
    QVariant data = valore;
    if (valore.typeId() == QMetaType::QString) {
        data = frame::LeggiData(valore.toString());
        if (!data.isValid()) {
            return valore.toString();
        }
    }
    const QDate giorno = data.typeId() == QMetaType::QDateTime ? data.toDateTime().date() : data.toDate();
    return giorno.toString(QStringLiteral("dd/MM/yyyy"));
}

// Creates a read-only box owned by its parent widget. The amount box is the only one made writable
// later, during an insert or a modification; the hidden boxes hold values that other methods read
// back, such as the share's code, the document type and the period.
QLineEdit* Casella(QWidget* genitore, const QString& nome, bool visibile = true)
{
    auto* casella = Controllo(new QLineEdit(genitore), nome);
    casella->setReadOnly(true);
    casella->setVisible(visibile);
    return casella;
}

// The width at which a line shows the text whole: the text, the line's own margins (two pixels a
// side and the cursor) and the frame its style draws around them.
int LarghezzaPerTesto(const QLineEdit* casella, const QString& testo)
{
    QStyleOptionFrame opzione;
    opzione.initFrom(casella);
    opzione.lineWidth =
        casella->hasFrame() ? casella->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opzione, casella) : 0;
    opzione.state |= QStyle::State_Sunken;
    const QMargins margini = casella->textMargins();
    const QSize contenuto(casella->fontMetrics().horizontalAdvance(testo) + 2 * 2 + 1 + margini.left() +
                              margini.right(),
                          casella->fontMetrics().height() + margini.top() + margini.bottom());
    // The style turns the size of the text area into the outer size of the box, so the result can
    // go straight to setMinimumWidth.
    return casella->style()->sizeFromContents(QStyle::CT_LineEdit, &opzione, contenuto, casella).width();
}

// A list item's code, the item data the lists carry.
QString CodiceVoce(const QComboBox* elenco)
{
    // With nothing selected the code is empty, and RicaricaElenco takes an empty code as no shares
    // to load.
    return elenco->currentIndex() < 0 ? QString() : elenco->currentData().toString();
}

} // namespace

// The order matters: the controls must exist before they are laid out and connected, and Form_Load
// comes last because it fills and enables them. The shares are not loaded here but at the first
// show.
Rendicon::Rendicon(platform::Contesto& ctx, ApritoriRendicon apritori, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_apritori(std::move(apritori))
{
    setObjectName(QStringLiteral("Rendicon"));
    setWindowTitle(QStringLiteral("Rilevazione Spese - Quote Parte"));

    // Criteria.
    m_criteri =
        CreaCriteri(this, QStringLiteral("Anno Gestione"), [](QWidget* genitore, const QString& nome) {
            return Controllo(new QLabel(genitore), nome);
        });
    QGroupBox* criteri = m_criteri.riquadro;
    lblDirettiva = m_criteri.lblDirettiva;
    lblAnnoGestione = m_criteri.lblAnnoGestione;
    lblNumPratica = m_criteri.lblNumPratica;
    lblNumDetermina = m_criteri.lblNumDetermina;
    lblDataDetermina = m_criteri.lblDataDetermina;
    lblProgetto = Controllo(new QLabel(criteri), QStringLiteral("lblProgetto"));
    lblProgetto->setWordWrap(true);
    m_criteri.griglia->addWidget(new QLabel(QStringLiteral("Progetto"), criteri), 2, 0);
    m_criteri.griglia->addWidget(lblProgetto, 2, 1, 1, 4);

    // Project and cost item.
    auto* selezione = Controllo(new QGroupBox(QStringLiteral(" Selezionare Progetto e Voce di Costo "), this),
                                QStringLiteral("Frame2"));
    Picture2 = Controllo(new QWidget(selezione), QStringLiteral("Picture2"));
    lblCombo =
        Controllo(new QLabel(QStringLiteral("Progr. Attività - Anno di inizio - Denominazione"), Picture2),
                  QStringLiteral("lblCombo"));
    cmbCorsi = Controllo(new QComboBox(Picture2), QStringLiteral("cmbCorsi"));
    Label19 = Controllo(new QLabel(QStringLiteral("Componente"), Picture2), QStringLiteral("Label19"));
    lblComp = Controllo(new QLabel(Picture2), QStringLiteral("lblComp"));
    lblDenComp = Controllo(new QLabel(Picture2), QStringLiteral("lblDenComp"));
    auto* pannello = new QHBoxLayout(Picture2);
    pannello->setContentsMargins(0, 0, 0, 0);
    // The activity list stays hidden but still drives the window: Form_Activate selects its first
    // entry and CaricaDatiAttivita reads its index.
    for (QWidget* w : std::initializer_list<QWidget*>{lblCombo, cmbCorsi, Label19, lblComp, lblDenComp}) {
        pannello->addWidget(w);
        w->hide();
    }
    Picture2->hide();
    CmbVocediSpesa = Controllo(new QComboBox(selezione), QStringLiteral("CmbVocediSpesa"));
    cmbSottoVocediSpesa = Controllo(new QComboBox(selezione), QStringLiteral("cmbSottoVocediSpesa"));
    for (QComboBox* elenco : {CmbVocediSpesa, cmbSottoVocediSpesa}) {
        // The width comes from a fixed number of characters and not from the entries, so a long
        // description cannot stretch the window.
        elenco->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        elenco->setMinimumContentsLength(40);
    }
    auto* grigliaSelezione = new QGridLayout(selezione);
    grigliaSelezione->addWidget(Picture2, 0, 0, 1, 2);
    grigliaSelezione->addWidget(new QLabel(QStringLiteral("Macrovoce di spesa"), selezione), 1, 0);
    grigliaSelezione->addWidget(CmbVocediSpesa, 1, 1);
    grigliaSelezione->addWidget(new QLabel(QStringLiteral("Voce di spesa"), selezione), 2, 0);
    grigliaSelezione->addWidget(cmbSottoVocediSpesa, 2, 1);
    grigliaSelezione->setColumnStretch(1, 1);

    // The share.
    FrameQuotaParte =
        Controllo(new QGroupBox(QStringLiteral(" Quota Parte "), this), QStringLiteral("FrameQuotaParte"));
    QGroupBox* q = FrameQuotaParte;
    q->installEventFilter(this);
    txtCodGiustificativo = Casella(q, QStringLiteral("txtCodGiustificativo"), false);
    txtProgrGiustificativo = Casella(q, QStringLiteral("txtProgrGiustificativo"), false);
    txt_Giustif = Casella(q, QStringLiteral("txt_Giustif"));
    txt_TipoGiustif = Casella(q, QStringLiteral("txt_TipoGiustif"));
    txtCodTipoGiustif = Casella(q, QStringLiteral("txtCodTipoGiustif"), false);
    lblNumFattura =
        Controllo(new QLabel(QStringLiteral("Numero Documento"), q), QStringLiteral("lblNumFattura"));
    txtNumFattura = Casella(q, QStringLiteral("txtNumFattura"));
    lblData = Controllo(new QLabel(QStringLiteral("Del"), q), QStringLiteral("lblData"));
    MaskData = Casella(q, QStringLiteral("MaskData"));
    MaskData->setEnabled(false);
    Label16 = Controllo(new QLabel(QStringLiteral("Cedolino del mese di"), q), QStringLiteral("Label16"));
    txtMeseRif = Casella(q, QStringLiteral("txtMeseRif"));
    txt_Fornitore = Casella(q, QStringLiteral("txt_Fornitore"));
    txtRiferimento_CodFisc = Casella(q, QStringLiteral("txtRiferimento_CodFisc"));
    // Sixteen characters of a tax code, of the widest letter, in sight at any font size.
    txtRiferimento_CodFisc->setMinimumWidth(LarghezzaPerTesto(txtRiferimento_CodFisc, QString(16, QLatin1Char('W'))));
    txt_ImportoTotale = Casella(q, QStringLiteral("txt_ImportoTotale"));
    txtImportoTot = Casella(q, QStringLiteral("txtImportoTot"), false);
    txt_QuotaRimanenteEuro = Casella(q, QStringLiteral("txt_QuotaRimanenteEuro"));
    txt_importoEuro = Casella(q, QStringLiteral("txt_importoEuro"));
    for (QLineEdit* importo : {txt_ImportoTotale, txt_QuotaRimanenteEuro, txt_importoEuro}) {
        importo->setAlignment(Qt::AlignRight);
    }
    // Wide enough for the largest amount at any font size.
    for (QLineEdit* casella :
         {txt_ImportoTotale, txt_QuotaRimanenteEuro, txt_importoEuro, txtNumFattura, MaskData, txtMeseRif}) {
        casella->setMinimumWidth(
            casella->fontMetrics().horizontalAdvance(QStringLiteral("NOTA DI CREDITO  ")));
    }
    // Every document type whole, with the box's margins and frame.
    int tipoPiuLargo = 0;
    for (const QString& tipo : schema::DescrizioniTipiGiustificativo) {
        tipoPiuLargo = std::max(tipoPiuLargo, LarghezzaPerTesto(txt_TipoGiustif, tipo));
    }
    txt_TipoGiustif->setMinimumWidth(tipoPiuLargo);
    // The type filter restricts what can be typed and the interval bounds the amount, here the one
    // allowed for a share.
    frame::InstallaFiltroTasti(txt_importoEuro, ctx.messaggi, frame::TipoFiltro::Importo)
        ->ImpostaIntervallo(IntervalloImportoQuota());
    // Qt calls the filter installed last first, so this window sees the amount box's events ahead
    // of filters installed on it earlier.
    txt_importoEuro->installEventFilter(this);
    lblStato = Controllo(new QLabel(NonQuietanzato, q), QStringLiteral("lblStato"));
    maskDataQuietanza = Casella(q, QStringLiteral("maskDataQuietanza"));
    maskDataQuietanza->setEnabled(false);
    txtPeriodoTrasmesso = Casella(q, QStringLiteral("txtPeriodoTrasmesso"), false);
    lblBloccaQP = Controllo(new QLabel(TestoQuotaBloccata, q), QStringLiteral("lblBloccaQP"));
    lblBloccaQP->setWordWrap(true);
    lblBloccaQP->setStyleSheet(QStringLiteral("color: red"));
    txtPeriodoTrasmessoVideo = Casella(q, QStringLiteral("txtPeriodoTrasmessoVideo"));
    txtPeriodoTrasmessoVideo->setMaximumWidth(90);
    chkDelega =
        Controllo(new QCheckBox(QStringLiteral("Quota Parte Delegata"), q), QStringLiteral("chkDelega"));
    chkCostiPersonale =
        Controllo(new QCheckBox(QStringLiteral("Quota Parte relativa a Costi del Personale"), q),
                  QStringLiteral("chkCostiPersonale"));
    chkCofinanziamento = Controllo(new QCheckBox(QStringLiteral("Quota Parte in Cofinanziamento"), q),
                                   QStringLiteral("chkCofinanziamento"));
    const BarraQuote barra = CreaBarra(q);
    cmdPrimo = barra.cmdPrimo;
    cmdPrecedente = barra.cmdPrecedente;
    cmdSuccessivo = barra.cmdSuccessivo;
    cmdUltimo = barra.cmdUltimo;
    lblNumRec = barra.lblNumRec;
    lblNumRec->setToolTip(QStringLiteral("Barra di navigazione Quote Parte sul Progetto"));

    auto* g = new QGridLayout(q);
    auto etichetta = [q](const char* testo) { return new QLabel(QString::fromUtf8(testo), q); };
    g->addWidget(etichetta("Descrizione Giustificativo"), 0, 0);
    g->addWidget(txt_Giustif, 0, 1, 1, 5);
    g->addWidget(etichetta("Tipo Giustificativo"), 1, 0);
    g->addWidget(txt_TipoGiustif, 1, 1);
    g->addWidget(lblNumFattura, 1, 2);
    g->addWidget(txtNumFattura, 1, 3);
    g->addWidget(lblData, 1, 4);
    g->addWidget(MaskData, 1, 5);
    g->addWidget(Label16, 2, 2);
    g->addWidget(txtMeseRif, 2, 3);
    auto* riferimento = new QGroupBox(QStringLiteral("Riferimento:"), q);
    auto* gr = new QGridLayout(riferimento);
    gr->addWidget(new QLabel(QStringLiteral("Cognome/Nome o Denom."), riferimento), 0, 0);
    gr->addWidget(txt_Fornitore, 0, 1);
    gr->addWidget(new QLabel(QStringLiteral("Cod.Fisc. o P.IVA"), riferimento), 0, 2);
    gr->addWidget(txtRiferimento_CodFisc, 0, 3);
    gr->setColumnStretch(1, 1);
    g->addWidget(riferimento, 3, 0, 1, 6);
    g->addWidget(etichetta("Importo Totale Giustificativo"), 4, 0);
    g->addWidget(txt_ImportoTotale, 4, 1);
    g->addWidget(etichetta("Quota Rimanente"), 4, 2);
    g->addWidget(txt_QuotaRimanenteEuro, 4, 3);
    g->addWidget(etichetta("Imp. Quota Parte"), 4, 4);
    g->addWidget(txt_importoEuro, 4, 5);
    g->addWidget(lblStato, 5, 0, 1, 2);
    g->addWidget(maskDataQuietanza, 5, 2);
    g->addWidget(chkDelega, 6, 0, 1, 2);
    g->addWidget(chkCostiPersonale, 6, 2, 1, 2);
    g->addWidget(chkCofinanziamento, 6, 4, 1, 2);
    g->addWidget(lblBloccaQP, 7, 0, 1, 4);
    g->addWidget(txtPeriodoTrasmessoVideo, 7, 4);
    g->addLayout(barra.riga, 8, 0, 1, 6);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);

    // Commands.
    const ComandiQuote c = CreaComandi(this, QStringLiteral("Salva"), OrdineComandi::EliminaPrimaDiSalva);
    Cmd_Inserzione = c.Cmd_Inserzione;
    Cmd_Modifica = c.Cmd_Modifica;
    Cmd_Cancella = c.Cmd_Cancella;
    Cmd_Salva = c.Cmd_Salva;
    cmd_Annulla = c.cmd_Annulla;
    cmdRiepilogo = c.cmdRiepilogo;
    CmdEsci = c.CmdEsci;
    cmdAiuto = c.cmdAiuto;
    Panel_Attesa = c.Panel_Attesa;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteri);
    layout->addWidget(selezione);
    layout->addWidget(Panel_Attesa);
    layout->addWidget(FrameQuotaParte);
    layout->addLayout(c.comandi);
    layout->addLayout(c.uscita);

    connect(Cmd_Inserzione, &QPushButton::clicked, this, &Rendicon::Cmd_Inserzione_Click);
    connect(Cmd_Modifica, &QPushButton::clicked, this, &Rendicon::Cmd_Modifica_Click);
    connect(Cmd_Cancella, &QPushButton::clicked, this, &Rendicon::Cmd_Cancella_Click);
    connect(Cmd_Salva, &QPushButton::clicked, this, &Rendicon::Cmd_Salva_Click);
    connect(cmd_Annulla, &QPushButton::clicked, this, &Rendicon::cmd_Annulla_Click);
    connect(cmdRiepilogo, &QPushButton::clicked, this, &Rendicon::cmdRiepilogo_Click);
    connect(CmdEsci, &QPushButton::clicked, this, &Rendicon::CmdEsci_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, &Rendicon::cmdAiuto_Click);
    connect(cmdPrimo, &QPushButton::clicked, this, &Rendicon::cmdPrimo_Click);
    connect(cmdPrecedente, &QPushButton::clicked, this, &Rendicon::cmdPrecedente_Click);
    connect(cmdSuccessivo, &QPushButton::clicked, this, &Rendicon::cmdSuccessivo_Click);
    connect(cmdUltimo, &QPushButton::clicked, this, &Rendicon::cmdUltimo_Click);
    // The activated signal comes only from a choice by the user, not from an index changed in
    // code. Code that moves one of these lists must therefore run the matching step itself, as
    // Form_Activate does with cmbCorsi_Click.
    connect(CmbVocediSpesa, &QComboBox::activated, this, &Rendicon::CmbVocediSpesa_Click);
    connect(cmbSottoVocediSpesa, &QComboBox::activated, this, &Rendicon::cmbSottoVocediSpesa_Click);
    connect(cmbCorsi, &QComboBox::activated, this, &Rendicon::cmbCorsi_Click);

    Form_Load();
}

// Prepares the window before it is shown: fills the macro list, puts the controls in their resting
// state and works out whether the window is read-only. Nothing here needs the activity, which is
// chosen later in Form_Activate.
void Rendicon::Form_Load()
{
    Panel_Attesa->show();
    PulsantiAbilitati();
    // Set before the macro list is filled: selecting its first entry runs the list handlers, which
    // must not load shares while no activity has been chosen yet.
    m_ctx.PrimaAttivazioneQP = true;
    m_ctx.DialogoChiuso.clear();
    m_ctx.EsitoDialogo.clear();
    bool senzaVoci = false;
    bool senzaSportello = false;
    try {
        const std::vector<VoceCosto> macroVoci = CaricaMacroVoci(m_ctx);
        // Signals are held back while the list is rebuilt, so nothing reacts to a half-filled
        // list; the selection is made once, after the loop.
        const QSignalBlocker blocco(CmbVocediSpesa);
        CmbVocediSpesa->clear();
        for (const VoceCosto& voce : macroVoci) {
            CmbVocediSpesa->addItem(voce.Testo(), QString::number(voce.codice));
        }
        senzaVoci = macroVoci.empty();
    } catch (const rules::SportelloMancante& mancante) {
        m_ctx.messaggi.Mostra(mancante.Descrizione(), QStringLiteral("Quote Parte"),
                              platform::Icona::Esclamazione);
        senzaSportello = true;
    } catch (const platform::Errore& errore) {
        MostraErrore(errore);
        senzaVoci = true;
    }
    if (CmbVocediSpesa->count() > 0) {
        SelezionaMacroVoce(0);
    }
    txt_importoEuro->setReadOnly(true);
    for (QCheckBox* flag : {chkDelega, chkCostiPersonale, chkCofinanziamento}) {
        flag->setEnabled(false);
    }
    InserimentoInCorso = false;
    ModalitaOperazione.clear();
    txtCodGiustificativo->clear();

    // The read-only lock holds until the window closes.
    bool riconosciuto = false;
    // A statement already transmitted locks the window by itself, so the two state checks are run
    // only when that is not the case.
    if (!m_ctx.RendicontoTrasmesso) {
        try {
            const bool stato59 = rules::VerificaStato59(m_ctx);
            const bool stato60 = rules::VerificaStato60(m_ctx);
            riconosciuto = stato59 || stato60;
        } catch (const platform::Errore& errore) {
            MostraErrore(errore);
        }
    }
    // The first reason that applies wins, so only one lock message comes from this chain. The case
    // without a sportello sets the lock silently, because its message was shown when the exception
    // was caught.
    if (const EsitoVerifica blocco = VerificaBloccoPratica(m_ctx.RendicontoTrasmesso, riconosciuto)) {
        m_bloccoSolaLettura = true;
        Mostra(*blocco);
    } else if (senzaSportello) {
        m_bloccoSolaLettura = true;
    } else if (senzaVoci) {
        m_bloccoSolaLettura = true;
        m_ctx.messaggi.Mostra(
            QStringLiteral("Il bando del progetto non ammette alcuna voce di costo per lo "
                           "sportello dell'attività: non è possibile registrare quote parte."),
            QStringLiteral("Quote Parte"), platform::Icona::Informazione);
    }
    BloccaComandiModifica();
    Panel_Attesa->hide();
}

// Applies the read-only lock to the commands that change data. It looks only at the lock and not
// at the share on screen, so a later AggiornaPeriodo may still turn off Modifica and Cancella for
// a share whose period is blocked.
void Rendicon::BloccaComandiModifica()
{
    const bool attivi = !m_bloccoSolaLettura;
    for (QPushButton* p : {Cmd_Inserzione, Cmd_Modifica, Cmd_Cancella}) {
        p->setEnabled(attivi);
    }
    // Salva ends an insert or a modification: only those turn it on.
    Cmd_Salva->setEnabled(false);
}

void Rendicon::PulsantiAbilitati()
{
    cmdAiuto->setEnabled(true);
    CmdEsci->setEnabled(true);
    cmdRiepilogo->setEnabled(true);
}

void Rendicon::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // A window can receive several show events, for instance after being hidden, but the first
    // load must happen once. The flag is cleared before the call so that a show event arriving
    // during the load does not start it again.
    if (m_primaAttivazione) {
        m_primaAttivazione = false;
        Form_Activate();
    }
}

void Rendicon::Form_Activate()
{
    Panel_Attesa->show();
    if (m_ctx.PrimaAttivazioneQP) {
        // Cleared before the load: from here on a change of cost item reloads the shares, which
        // the list handlers skip while the flag is set.
        m_ctx.PrimaAttivazioneQP = false;
        m_ctx.ChiaveSelezionata.clear();
        MostraCriteri(m_ctx, m_criteri);
        try {
            CaricaAttivita();
            if (cmbCorsi->count() > 0) {
                cmbCorsi->setCurrentIndex(0);
                // The activity's step reads the cost item and loads its shares.
                cmbCorsi_Click();
            } else {
                FillGiustificativi();
                // Without an activity no share can be stored, so the window becomes read-only. If
                // Form_Load had already locked it the user has been told why, and no second
                // message appears.
                if (!m_bloccoSolaLettura) {
                    m_bloccoSolaLettura = true;
                    BloccaComandiModifica();
                    m_ctx.messaggi.Mostra(
                        QStringLiteral("La pratica selezionata non ha attività formative: non è "
                                       "possibile registrare quote parte."),
                        QStringLiteral("Quote Parte"), platform::Icona::Informazione);
                }
            }
        } catch (const platform::Errore& errore) {
            MostraErrore(errore);
        }
    }
    Panel_Attesa->hide();
    try {
        lblProgetto->setText(TitoloProgetto(m_ctx));
    } catch (const platform::Errore& errore) {
        MostraErrore(errore);
    }
}

void Rendicon::CaricaAttivita()
{
    // The qualified name calls the namespace function and not this method. The combo entries are
    // added in the same order as ElencoAttivita, so a combo index is also an index into the
    // vector; CaricaDatiAttivita relies on that.
    ElencoAttivita = shares::CaricaAttivita(m_ctx);
    const QSignalBlocker blocco(cmbCorsi);
    cmbCorsi->clear();
    for (const Attivita& attivita : ElencoAttivita) {
        cmbCorsi->addItem(attivita.Testo());
    }
}

void Rendicon::cmbCorsi_Click()
{
    const frame::Clessidra clessidra;
    cmbCorsi->setToolTip(cmbCorsi->currentText());
    // The activity's data must reach the context first, and the codes must be read from the lists
    // next, because RicaricaElenco uses the activity id and both codes to fetch the shares.
    CaricaDatiAttivita();
    LeggiCodiciVoce();
    FillGiustificativi();
    ModalitaOperazione = ModoNavigazione;
}

void Rendicon::CaricaDatiAttivita()
{
    const int indice = cmbCorsi->currentIndex();
    if (indice < 0 || indice >= static_cast<int>(ElencoAttivita.size())) {
        return;
    }
    shares::CaricaDatiAttivita(m_ctx, ElencoAttivita[static_cast<std::size_t>(indice)]);
    lblDenComp->setText(m_ctx.DescrizioneComponente);
    lblComp->setText(QString::number(m_ctx.Componente));
}

void Rendicon::SelezionaMacroVoce(int indice)
{
    // The handler goes along as a callback because changing the index in code does not emit
    // activated, the only signal the handler is connected to.
    SelezionaElemento(CmbVocediSpesa, indice, [this] { CmbVocediSpesa_Click(); });
}

void Rendicon::SelezionaVoce(int indice)
{
    SelezionaElemento(cmbSottoVocediSpesa, indice, [this] { cmbSottoVocediSpesa_Click(); });
}

// Rebuilds the list of cost items for the chosen macro item, selects the first one and then shows
// its shares. If the load fails the item list is left empty, so CodiceVoceCosto becomes empty too
// and the shares of the previous macro item do not stay on screen.
void Rendicon::CmbVocediSpesa_Click()
{
    const frame::Clessidra clessidra;
    CmbVocediSpesa->setToolTip(CmbVocediSpesa->currentText());
    std::vector<VoceCosto> voci;
    try {
        voci = CaricaVoci(m_ctx, CodiceVoce(CmbVocediSpesa).toInt());
    } catch (const platform::Errore& errore) {
        MostraErrore(errore);
    }
    {
        const QSignalBlocker blocco(cmbSottoVocediSpesa);
        cmbSottoVocediSpesa->clear();
        for (const VoceCosto& voce : voci) {
            cmbSottoVocediSpesa->addItem(voce.Testo(), QString::number(voce.codice));
        }
    }
    if (cmbSottoVocediSpesa->count() > 0) {
        SelezionaVoce(0);
    }
    LeggiCodiciVoce();
    // No reload during an insert, since the boxes then hold the picked document and
    // FillGiustificativi would overwrite them with an existing share. The same test guards
    // cmbSottoVocediSpesa_Click.
    if (!m_ctx.PrimaAttivazioneQP && !InserimentoInCorso) {
        FillGiustificativi();
    }
    m_ctx.Cod_MacroVoce = CodiceMacroVoce;
}

void Rendicon::cmbSottoVocediSpesa_Click()
{
    const frame::Clessidra clessidra;
    cmbSottoVocediSpesa->setToolTip(cmbSottoVocediSpesa->currentText());
    LeggiCodiciVoce();
    if (!m_ctx.PrimaAttivazioneQP && !InserimentoInCorso) {
        FillGiustificativi();
    }
}

// Copies the selected codes from the lists into the fields that loading and saving use. It has to
// run after either list changes, or the fields would still name the previous cost item.
void Rendicon::LeggiCodiciVoce()
{
    CodiceMacroVoce = CodiceVoce(CmbVocediSpesa);
    CodiceVoceCosto = CodiceVoce(cmbSottoVocediSpesa);
    m_ctx.Cod_MacroVoce = CodiceMacroVoce;
}

// Fetches the shares of the current activity and cost item. The list is emptied first, so a failed
// query leaves no shares instead of those of another item. The method does not touch m_corrente,
// which may then point past the end: callers must go on to MostraQuota before using it.
void Rendicon::RicaricaElenco()
{
    m_quote.clear();
    if (CodiceMacroVoce.isEmpty() || CodiceVoceCosto.isEmpty() || ElencoAttivita.empty()) {
        return;
    }
    try {
        m_quote = ElencoQuote(m_ctx, m_ctx.IdAttivita, CodiceMacroVoce.toInt(), CodiceVoceCosto.toInt());
    } catch (const platform::Errore& errore) {
        MostraErrore(errore);
    }
}

// Reloads the shares and shows the first one, or clears the boxes when there is none. The flags
// come after MostraQuota because they are read for the record at m_corrente.
void Rendicon::FillGiustificativi()
{
    RicaricaElenco();
    NumeroQuote = static_cast<int>(m_quote.size());
    if (!m_quote.empty()) {
        lblStato->show();
        PosizioneCorrente = 1;
        MostraQuota(0);
        FormattaImporti();
        AggiornaContatore();
        FlagDopoCaricamento();
        return;
    }
    PosizioneCorrente = 0;
    MostraQuota(-1);
    FormattaImporti();
    // AggiornaStatoPagamento, run inside MostraQuota, shows the status label again, so hiding it
    // must come after that call.
    lblStato->hide();
    maskDataQuietanza->hide();
    Cmd_Salva->setEnabled(false);
    lblNumRec->setText(TestoContatore(0, 0));
    AzzeraFlag();
}

void Rendicon::MostraQuota(int indice)
{
    // An index outside the list becomes -1, meaning no share. With three shares, 0 to 2 are
    // accepted while 3 and -1 both clear the boxes. This keeps the later reads of m_quote at
    // m_corrente inside the vector.
    m_corrente = indice >= 0 && indice < static_cast<int>(m_quote.size()) ? indice : -1;
    if (m_corrente < 0) {
        for (QLineEdit* casella :
             {txtCodGiustificativo, txtProgrGiustificativo, txt_Giustif, txt_TipoGiustif, txtCodTipoGiustif,
              txtNumFattura, MaskData, txtMeseRif, txt_Fornitore, txtRiferimento_CodFisc, txt_ImportoTotale,
              txtImportoTot, txt_QuotaRimanenteEuro, txt_importoEuro, maskDataQuietanza,
              txtPeriodoTrasmesso}) {
            casella->clear();
        }
    } else {
        const QuotaParte& q = m_quote[static_cast<std::size_t>(m_corrente)];
        txtCodGiustificativo->setText(QString::number(q.CodGiustificativo));
        txtProgrGiustificativo->setText(q.ProgrGiustificativo);
        txt_Giustif->setText(q.Descrizione);
        txt_TipoGiustif->setText(q.DescrTipo);
        txtCodTipoGiustif->setText(q.TipoGiustif);
        txtNumFattura->setText(q.NumFattura);
        MaskData->setText(TestoData(q.Data));
        txtMeseRif->setText(q.MeseRiferimento);
        txt_Fornitore->setText(q.Riferimento);
        txtRiferimento_CodFisc->setText(q.Riferimento_CodFisc);
        txt_ImportoTotale->setText(frame::FormattaImporto(q.ImportoTotaleEuro, FormatoImportoQuota));
        txtImportoTot->setText(frame::FormattaImporto(q.ImportoTotaleEuro, FormatoImportoQuota));
        txt_QuotaRimanenteEuro->setText(frame::FormattaImporto(q.ImportoRimanenteEuro, FormatoImportoQuota));
        txt_importoEuro->setText(frame::FormattaImporto(q.QuotaParteEuro, FormatoImportoQuota));
        maskDataQuietanza->setText(TestoData(q.DataQuietanza));
        txtPeriodoTrasmesso->setText(q.PeriodoStampato);
    }
    // These three steps read the type, payment date and period back from the boxes, so they must
    // run after the boxes are filled or cleared.
    DisponiPerTipo();
    AggiornaStatoPagamento();
    AggiornaPeriodo();
}

// Shows a document just chosen for a new share, using the texts the picker returned. It leaves
// alone the share's own code, amount and period, which Cmd_Inserzione_Click clears, and does not
// change m_corrente, since there is no record in m_quote yet.
void Rendicon::MostraDocumento(const documents::GiustificativoScelto& d)
{
    txtProgrGiustificativo->setText(d.ProgrGiustificativo);
    txt_TipoGiustif->setText(d.TipoGiustif);
    txtCodTipoGiustif->setText(d.CodTipoGiustif);
    txtNumFattura->setText(d.NumFattura);
    MaskData->setText(d.Data);
    txtMeseRif->setText(d.MeseRiferimento);
    txt_Giustif->setText(d.Descrizione);
    txtRiferimento_CodFisc->setText(d.Riferimento_CodFisc);
    txt_Fornitore->setText(d.Riferimento);
    txt_QuotaRimanenteEuro->setText(d.QuotaRimanente);
    maskDataQuietanza->setText(d.DataQuietanza);
    txt_ImportoTotale->setText(d.ImportoTotale);
    DisponiPerTipo();
    AggiornaStatoPagamento();
}

// Chooses the visible boxes from the type code. Type "2" shows only the month, types "1", "3" and
// "4" only the number and the date, and anything else, including the empty code of a cleared
// window, shows both sets.
void Rendicon::DisponiPerTipo()
{
    const QString tipo = txtCodTipoGiustif->text();
    const bool cedolino = tipo == QLatin1String("2");
    const bool documento =
        tipo == QLatin1String("1") || tipo == QLatin1String("3") || tipo == QLatin1String("4");
    const bool altro = !cedolino && !documento;
    lblNumFattura->setVisible(!cedolino);
    txtNumFattura->setVisible(!cedolino);
    lblData->setVisible(!cedolino);
    MaskData->setVisible(!cedolino);
    Label16->setVisible(cedolino || altro);
    txtMeseRif->setVisible(cedolino || altro);
}

void Rendicon::AggiornaStatoPagamento()
{
    const QString testo = maskDataQuietanza->text();
    // A date box may hold the bare mask instead of a date, which counts as not paid just like an
    // empty text.
    const bool pagato = !testo.isEmpty() && testo != QLatin1String("__/__/____");
    lblStato->setText(pagato ? Quietanzato : NonQuietanzato);
    lblStato->show();
    maskDataQuietanza->setVisible(lblStato->text() == Quietanzato);
}

bool Rendicon::QuotaMostrataBloccata() const
{
    return PeriodoBloccato(txtPeriodoTrasmesso->text());
}

// Shows or hides the lock notice for the period in the hidden box and sets Modifica and Cancella
// to match. They are turned back on only if the window itself is not read-only, so moving from a
// blocked share to a free one cannot lift the window's lock.
void Rendicon::AggiornaPeriodo()
{
    const QString periodo = txtPeriodoTrasmesso->text();
    if (PeriodoBloccato(periodo)) {
        txtPeriodoTrasmessoVideo->setText(PeriodoVideo(periodo));
        lblBloccaQP->show();
        txtPeriodoTrasmessoVideo->show();
        Cmd_Modifica->setEnabled(false);
        Cmd_Cancella->setEnabled(false);
        return;
    }
    txtPeriodoTrasmessoVideo->clear();
    lblBloccaQP->hide();
    txtPeriodoTrasmessoVideo->hide();
    if (!m_bloccoSolaLettura) {
        Cmd_Modifica->setEnabled(true);
        Cmd_Cancella->setEnabled(true);
    }
}

void Rendicon::AggiornaContatore()
{
    // The counter starts from one while m_corrente starts from zero: index 2 of five shares is
    // shown as position 3, and -1, no share, gives position 0.
    PosizioneCorrente = m_corrente + 1;
    NumeroQuote = static_cast<int>(m_quote.size());
    lblNumRec->setText(TestoContatore(PosizioneCorrente, m_quote.size()));
}

void Rendicon::AzzeraFlag()
{
    for (QCheckBox* flag : {chkDelega, chkCostiPersonale, chkCofinanziamento}) {
        flag->setChecked(false);
    }
}

void Rendicon::FlagDopoCaricamento()
{
    MostraFlag(true);
}

void Rendicon::FlagDopoSpostamento()
{
    MostraFlag(false);
}

// Ticks the boxes from the flags stored for the current share. After a load each flag needs both
// that the rules admit it and that it exists for the share; after a move only its existence is
// checked. The admission test comes first, so a flag that is not admitted costs no lookup of the
// share.
void Rendicon::MostraFlag(bool verificaAmmissione)
{
    if (m_corrente < 0) {
        AzzeraFlag();
        return;
    }
    const QuotaParte& q = m_quote[static_cast<std::size_t>(m_corrente)];
    try {
        chkDelega->setChecked(
            (!verificaAmmissione || rules::VerificaVoceDelegabile(m_ctx, q.Cod_MacroVoce, q.Cod_VoceCosto)) &&
            rules::EsisteQuotaDelegata(m_ctx, q.IdAttivita, q.ProgrGiustificativo, q.Cod_MacroVoce,
                                       q.Cod_VoceCosto));
        chkCostiPersonale->setChecked((!verificaAmmissione || rules::AmmetteCostiPersonale(m_ctx)) &&
                                      rules::EsisteQuotaCostoPersonale(m_ctx, q.IdAttivita,
                                                                       q.ProgrGiustificativo, q.Cod_MacroVoce,
                                                                       q.Cod_VoceCosto));
        chkCofinanziamento->setChecked((!verificaAmmissione || rules::AmmetteCofinanziamento(m_ctx)) &&
                                       rules::EsisteQuotaCofinanziamento(m_ctx, q.IdAttivita,
                                                                         q.ProgrGiustificativo,
                                                                         q.Cod_MacroVoce, q.Cod_VoceCosto));
    } catch (const platform::Errore& errore) {
        MostraErrore(errore);
    }
}

void Rendicon::AbilitaFlag()
{
    const int macroVoce = CodiceMacroVoce.toInt();
    // The voce code is the text of the list before its first "-".
    const int voce = cmbSottoVocediSpesa->currentText().section(QLatin1Char('-'), 0, 0).trimmed().toInt();
    try {
        chkDelega->setEnabled(rules::VerificaVoceDelegabile(m_ctx, macroVoce, voce));
    } catch (const platform::Errore& errore) {
        MostraErrore(errore);
        // If the check fails the delegation flag stays off, so it cannot be chosen without a
        // confirmed rule.
        chkDelega->setEnabled(false);
    }
    chkCostiPersonale->setEnabled(rules::AmmetteCostiPersonale(m_ctx));
    chkCofinanziamento->setEnabled(rules::AmmetteCofinanziamento(m_ctx));
}

void Rendicon::FormattaImporti()
{
    for (QLineEdit* casella : {txt_importoEuro, txt_QuotaRimanenteEuro, txt_ImportoTotale}) {
        // Empty boxes are skipped, so with no share on screen the amounts stay blank.
        if (!casella->text().isEmpty()) {
            frame::FormattaCasellaImporto(casella, FormatoImportoQuota);
        }
        casella->update();
    }
}

bool Rendicon::VerificaGiustificativoForfetario() const
{
    return DocumentoForfetario(txt_Giustif->text());
}

// Undoes ComandiInModifica and makes the amount and the flags read-only again. It reads the period
// of the share on screen, so the share must be displayed before this is called. The four arrows
// are not handled here: those who turned them off turn them on again.
void Rendicon::ImpostaNavigazione()
{
    txt_importoEuro->setReadOnly(true);
    Picture2->setEnabled(true);
    m_elencoAbilitato = true;
    CmbVocediSpesa->setEnabled(true);
    const bool attivi = !m_bloccoSolaLettura;
    Cmd_Inserzione->setEnabled(attivi);
    Cmd_Modifica->setEnabled(attivi && !QuotaMostrataBloccata());
    Cmd_Cancella->setEnabled(attivi && !QuotaMostrataBloccata());
    CmdEsci->setEnabled(true);
    cmdRiepilogo->setEnabled(true);
    Cmd_Salva->setEnabled(false);
    cmd_Annulla->setEnabled(false);
    for (QCheckBox* flag : {chkDelega, chkCostiPersonale, chkCofinanziamento}) {
        flag->setEnabled(false);
    }
}

// Common step of the four arrows. Indexes past the ends are brought back inside: on the last of
// five shares, Next asks for 5 and gets 4, and on the first, Previous asks for -1 and gets 0. The
// empty list must be turned away first, as clamp needs an upper bound not below the lower one.
// During an insert the arrows stay enabled, and m_elencoAbilitato is what makes them do nothing.
void Rendicon::VaiA(int indice)
{
    if (m_quote.empty() || !m_elencoAbilitato) {
        return;
    }
    MostraQuota(std::clamp(indice, 0, static_cast<int>(m_quote.size()) - 1));
    FormattaImporti();
    AggiornaContatore();
    FlagDopoSpostamento();
}

// Finds a share by its code, which survives a reload while a position may not. If the code is not
// found the display is left as it is, so callers first show the share, or the empty state, that
// they want as a fallback.
void Rendicon::VaiAQuota(long codGiustificativo)
{
    if (const int posizione = PosizioneQuota(m_quote, codGiustificativo); posizione >= 0) {
        MostraQuota(posizione);
        AggiornaContatore();
    }
}

void Rendicon::cmdPrimo_Click()
{
    VaiA(0);
}

void Rendicon::cmdPrecedente_Click()
{
    VaiA(m_corrente - 1);
}

void Rendicon::cmdSuccessivo_Click()
{
    VaiA(m_corrente + 1);
}

void Rendicon::cmdUltimo_Click()
{
    VaiA(static_cast<int>(m_quote.size()) - 1);
}

void Rendicon::Cmd_Inserzione_Click()
{
    if (CodiceVoceCosto.isEmpty() || ElencoAttivita.empty()) {
        AvvisaNessunaVoce(m_ctx.messaggi);
        return;
    }
    // The period belongs to the share that was on screen, not to the one being created.
    // AggiornaPeriodo can turn Modifica and Cancella on, so it must run before ComandiInModifica
    // turns them off.
    txtPeriodoTrasmesso->clear();
    AggiornaPeriodo();
    // During an insert this field holds the share's code, because a cancel reloads the list.
    // Cmd_Modifica_Click stores a position in the same field, so it can be read only together with
    // ModalitaOperazione.
    ChiaveQuotaPrecedente =
        m_corrente < 0 ? NessunaQuota
                       : QString::number(m_quote[static_cast<std::size_t>(m_corrente)].CodGiustificativo);
    VoceSpesaPrecedente = CmbVocediSpesa->currentText();
    SottoVoceSpesaPrecedente = cmbSottoVocediSpesa->currentText();
    ModalitaOperazione = ModoInserzione;
    // From here the list handlers stop reloading shares, which lets the user change the cost item
    // without losing the picked document.
    InserimentoInCorso = true;
    ComandiInModifica();

    m_ctx.ChiamanteCerca = QStringLiteral("RENDICON");
    std::optional<documents::GiustificativoScelto> scelto;
    // The opener is optional: without one the user gets a message, and since nothing was chosen
    // the insert ends through the same cancel path as a closed picker.
    if (m_apritori.Cerca) {
        scelto = m_apritori.Cerca(m_ctx, this);
    } else {
        NonDisponibile(QStringLiteral("Cerca"));
    }
    m_ctx.DialogoChiuso.clear();
    if (!scelto) {
        // The picker closed without a document: back where the window was, without a question.
        m_ctx.EsitoDialogo = EsitoAnnulla;
        // ModalitaOperazione is already ModoInserzione, so this takes the insert branch and
        // restores the lists, the share and the buttons saved above.
        cmd_Annulla_Click();
        m_ctx.EsitoDialogo.clear();
        return;
    }
    m_ctx.EsitoDialogo.clear();
    m_ctx.ChiaveSelezionata = scelto->ProgrGiustificativo;
    MostraDocumento(*scelto);
    // A new share has no code yet; the empty box makes Cmd_Salva_Click pass 0.
    txtCodGiustificativo->clear();
    txt_importoEuro->clear();
    txt_importoEuro->setReadOnly(false);
    txt_importoEuro->setFocus();
    // Only the macro list is locked. The item list stays usable, and its handler keeps
    // CodiceVoceCosto up to date for the save.
    CmbVocediSpesa->setEnabled(false);
    AzzeraFlag();
    AbilitaFlag();
}

// Leaves only Salva and Annulla among the commands, so an insert or a modification has to be ended
// before the window is closed with its button or another command starts. ImpostaNavigazione is the
// way back.
void Rendicon::ComandiInModifica()
{
    m_elencoAbilitato = false;
    Cmd_Cancella->setEnabled(false);
    Cmd_Inserzione->setEnabled(false);
    Cmd_Modifica->setEnabled(false);
    Cmd_Salva->setEnabled(true);
    cmd_Annulla->setEnabled(true);
    Picture2->setEnabled(false);
    CmdEsci->setEnabled(false);
    cmdRiepilogo->setEnabled(false);
}

void Rendicon::Cmd_Modifica_Click()
{
    // The recognised-amount query runs only when there are shares and a macro code; otherwise the
    // flag is simply false. A refusal or an error leaves the window in navigation, since nothing
    // has been switched yet.
    if (!EseguiComando(m_ctx.messaggi, this, [&] {
            const bool riconosciuto =
                !m_quote.empty() && !CodiceMacroVoce.isEmpty() &&
                EsisteRiconosciutoMacroVoce(m_ctx, m_ctx.IdAttivita, CodiceMacroVoce.toInt());
            return VerificaModifica(m_quote.empty() || m_corrente < 0, riconosciuto);
        })) {
        return;
    }
    DisponiPerTipo();
    // The amount before the change is kept as a number, with 0 for a text that cannot be read as
    // one.
    ImportoQuotaPrecedente = LeggiImportoQuota(txt_importoEuro->text()).value_or(0);
    txt_importoEuro->setReadOnly(false);
    txt_importoEuro->setFocus();
    // A position is enough here: a cancelled modification does not reload m_quote, so the index
    // still points to the same share.
    ChiaveQuotaPrecedente = QString::number(m_corrente);
    ModalitaOperazione = ModoModifica;
    ComandiInModifica();
    for (QPushButton* p : {cmdPrimo, cmdPrecedente, cmdSuccessivo, cmdUltimo}) {
        p->setEnabled(false);
    }
    AbilitaFlag();
}

void Rendicon::Cmd_Salva_Click()
{
    const frame::Clessidra clessidra;
    const bool inserzione = ModalitaOperazione == ModoInserzione;
    // Only an insert or a modification can be saved; in any other mode the command does nothing.
    if (!inserzione && ModalitaOperazione != ModoModifica) {
        return;
    }
    RichiestaQuota r;
    r.modalita = inserzione ? Modalita::Inserzione : Modalita::Modifica;
    // Empty during an insert, so the code is 0; a modification sends the code of the share on
    // screen.
    r.codGiustificativo = txtCodGiustificativo->text().toLong();
    r.progrGiustificativo = txtProgrGiustificativo->text();
    r.codMacroVoce = CodiceMacroVoce.toInt();
    r.codVoceCosto = CodiceVoceCosto.toInt();
    r.testoImporto = txt_importoEuro->text();
    r.delegata = chkDelega->isChecked();
    r.costoPersonale = chkCostiPersonale->isChecked();
    r.cofinanziamento = chkCofinanziamento->isChecked();
    r.testoMacroVoce = CmbVocediSpesa->currentText();
    r.testoVoce = cmbSottoVocediSpesa->currentText();
    // Refused or failed, nothing was written: the window stays in its mode with the amount typed.
    EsitoSalvataggio esito;
    if (!EseguiComando(m_ctx.messaggi, this, [&] {
            // The outcome is kept outside the lambda because the code of the saved share is needed
            // afterwards to find it in the reloaded list.
            esito = SalvaQuota(m_ctx, r);
            return esito.rifiuto;
        })) {
        return;
    }
    ModalitaOperazione = ModoNavigazione;
    if (inserzione) {
        // Cleared before the reload so that the list handlers work normally again. The codes are
        // read once more because the user may have changed the item during the insert. The reload
        // then shows the first share of that item, which need not be the new one.
        InserimentoInCorso = false;
        LeggiCodiciVoce();
        FillGiustificativi();
        FormattaImporti();
    } else {
        RicaricaElenco();
        // Clears the display first, so that if the saved share is not in the reloaded list the old
        // values do not remain.
        MostraQuota(-1);
        VaiAQuota(esito.codGiustificativo);
        FormattaImporti();
        // For a forfetario document the total shown is the sum of its shares, which the
        // modification may have changed, so it is calculated again and replaces the value loaded
        // with the record. It comes after FormattaImporti, so the text is shown as returned.
        if (VerificaGiustificativoForfetario()) {
            try {
                txt_ImportoTotale->setText(CalcolaSommaQuoteParte(m_ctx, txtProgrGiustificativo->text()));
            } catch (const platform::Errore& errore) {
                MostraErrore(errore);
            }
            txt_importoEuro->update();
        }
    }
    // Comes after the share is displayed, because Modifica and Cancella depend on its period.
    ImpostaNavigazione();
    for (QPushButton* p : {cmdPrimo, cmdPrecedente, cmdSuccessivo, cmdUltimo}) {
        p->setEnabled(true);
    }
    AggiornaContatore();
}

// Deletes the share on screen in a fixed order: check that it may go, ask for confirmation, choose
// the share to show next, delete, reload. Stopping at any step before the deletion leaves the list
// as it was.
void Rendicon::Cmd_Cancella_Click()
{
    const long codice = txtCodGiustificativo->text().toLong();
    if (!EseguiComando(m_ctx.messaggi, this, [&] { return VerificaCancellazioneQuota(m_ctx, codice); })) {
        return;
    }
    if (!ConfermaCancellazione(m_ctx.messaggi)) {
        AggiornaContatore();
        return;
    }
    // Must be worked out while the deleted share is still in m_quote, since its place in the list
    // is lost after the reload. A result of 0 means that no share is left to show.
    const long prossima = QuotaDopoCancellazione(m_quote, codice);
    {
        // The inner block ends the wait state once the list is reloaded, before the message that
        // every share is gone.
        const frame::Clessidra clessidra;
        if (!EseguiComando(m_ctx.messaggi, this, [&] { return CancellaQuota(m_ctx, codice); })) {
            return;
        }
        RicaricaElenco();
    }
    if (prossima == 0) {
        MostraQuota(-1);
        AzzeraFlag();
        // Hidden after MostraQuota, which shows the status label each time it runs.
        lblStato->hide();
        maskDataQuietanza->hide();
        m_ctx.messaggi.Mostra(
            QStringLiteral(
                "Tutte le quote parti per il progetto e la voce di costo selezionati sono state cancellate."),
            QStringLiteral("Elimina Quota Parte"), platform::Icona::Informazione);
    } else {
        MostraQuota(-1);
        VaiAQuota(prossima);
        FlagDopoSpostamento();
    }
    FormattaImporti();
    AggiornaContatore();
}

// Leaves an insert or a modification without saving. An insert may have changed the lists and
// replaced the boxes, so the lists, the shares and the position are all restored; a modification
// changed only what is on screen, so showing the same record again is enough.
void Rendicon::cmd_Annulla_Click()
{
    if (!ConfermaAnnullamento(m_ctx)) {
        return;
    }
    if (ModalitaOperazione == ModoInserzione) {
        // InserimentoInCorso is still true here, so the handlers update the codes without loading
        // shares. The macro item comes first because its handler rebuilds the item list in which
        // the second text is looked up. The single reload follows with the restored codes.
        RipristinaElemento(CmbVocediSpesa, VoceSpesaPrecedente, [this] { CmbVocediSpesa_Click(); });
        RipristinaElemento(cmbSottoVocediSpesa, SottoVoceSpesaPrecedente,
                           [this] { cmbSottoVocediSpesa_Click(); });
        RicaricaElenco();
        if (ChiaveQuotaPrecedente != NessunaQuota) {
            // The first share is the fallback if the earlier one is no longer in the reloaded
            // list.
            MostraQuota(0);
            VaiAQuota(ChiaveQuotaPrecedente.toLong());
            FlagDopoSpostamento();
        } else {
            MostraQuota(-1);
            lblStato->hide();
            maskDataQuietanza->hide();
        }
        AggiornaContatore();
        InserimentoInCorso = false;
        ImpostaNavigazione();
    } else if (ModalitaOperazione == ModoModifica) {
        // The field holds a position here. Reading the record again discards the typed amount, and
        // FlagDopoSpostamento does the same for the flags.
        MostraQuota(ChiaveQuotaPrecedente.toInt());
        FlagDopoSpostamento();
        ImpostaNavigazione();
        for (QPushButton* p : {cmdPrimo, cmdPrecedente, cmdSuccessivo, cmdUltimo}) {
            p->setEnabled(true);
        }
    }
    FormattaImporti();
}

void Rendicon::cmdRiepilogo_Click()
{
    // The area and the activity travel in the context, so they must be set before the summary
    // window is opened.
    m_ctx.AreaLavoro = QStringLiteral("GIUSTIFICATIVI");
    m_ctx.IdAttivitaRiepilogo = m_ctx.IdAttivita;
    m_ctx.messaggi.Mostra(QStringLiteral("Vengono visualizzate tutte le quote parte presenti negli archivi."),
                          QStringLiteral("Criteri di estrazione dei dati"), platform::Icona::Informazione);
    if (m_apritori.RiepilogoCosti) {
        m_apritori.RiepilogoCosti(m_ctx, this);
    } else {
        NonDisponibile(QStringLiteral("Riepilogo Costi"));
    }
}

void Rendicon::cmdAiuto_Click()
{
    frame::ApriPaginaGuida(m_ctx, QStringLiteral("KMV-doc-RilSpese.html"));
}

void Rendicon::CmdEsci_Click()
{
    reject();
}

void Rendicon::keyPressEvent(QKeyEvent* evento)
{
    // Keys not handled by the shared routine go on to QDialog, which keeps its usual keyboard
    // behaviour.
    if (!TastoFinestraQuote(
            evento, CmdEsci, [this] { cmdAiuto_Click(); }, [this] { CmdEsci_Click(); })) {
        QDialog::keyPressEvent(evento);
    }
}

// Returning true stops an event of the amount box when the shared routine has dealt with it. A
// click on the group box itself only moves the focus to the description; the event still goes on,
// so normal handling is not lost.
bool Rendicon::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == txt_importoEuro &&
        EventoCasellaImporto(txt_importoEuro, evento, [this] { UscitaImportoEuro(); })) {
        return true;
    }
    if (oggetto == FrameQuotaParte && evento->type() == QEvent::MouseButtonPress) {
        txt_Giustif->setFocus();
    }
    return QDialog::eventFilter(oggetto, evento);
}

// The exit check of the amount applies only when the currency is EURO; with any other the result
// is true without looking at the text.
bool Rendicon::UscitaImportoEuro()
{
    return m_ctx.Valuta != QLatin1String("EURO") || UscitaCasellaImporto(m_ctx.messaggi, txt_importoEuro);
}

void Rendicon::Mostra(const Rifiuto& rifiuto)
{
    MostraRifiuto(m_ctx.messaggi, this, rifiuto);
}

void Rendicon::MostraErrore(const platform::Errore& errore)
{
    MostraErroreQuote(m_ctx.messaggi, errore);
}

void Rendicon::NonDisponibile(const QString& funzione)
{
    m_ctx.messaggi.Mostra(QStringLiteral("La funzione \"%1\" non è ancora disponibile in questa versione del "
                                         "programma.")
                              .arg(funzione),
                          QString(), platform::Icona::Informazione);
}

// Opens the window modally and returns when it is closed. The window lives on the stack and is
// destroyed here, so neither the openers nor the context should keep a pointer to it.
void ApriRendicon(platform::Contesto& ctx, const ApritoriRendicon& apritori, QWidget* parent)
{
    Rendicon finestra(ctx, apritori, parent);
    finestra.exec();
}

} // namespace shares
