/*
 * Builds the controls of the distribution window and ties them to the class's slots. The
 * constructor works from top to bottom: criteria, document, cost item, share and commands each get
 * their box or row, then the outer layout stacks them and the signals are connected. The shared
 * builders CreaCriteri, CreaBarra and CreaComandi hand back structs of pointers, which are copied
 * into the public members so that the behaviour code reaches every control by name. Form_Load runs
 * as the last step, once every control pointer is set.
 */
#include "shares/ui/RendiconR.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/Immagini.h"

// The controls of the distribution window and their layout; its behaviour is in RendiconR.cpp.
namespace shares {

using frame::Controllo;

namespace {

// A value shown in a sunken frame, selectable for copying.
QLabel* Valore(QWidget* genitore, const QString& nome)
{
    // The constructor also hands this function to CreaCriteri, so a change here reaches whatever
    // labels that builder makes with it as well as the values of the document and share boxes.
    auto* etichetta = Controllo(new QLabel(genitore), nome);
    etichetta->setFrameShape(QFrame::StyledPanel);
    etichetta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return etichetta;
}

} // namespace

// The context is held by reference and must outlive the window. The openers are taken by value and
// moved into the member, so the window keeps its own copy of the callbacks.
RendiconR::RendiconR(platform::Contesto& ctx, ApritoriRendiconR apritori, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_apritori(std::move(apritori))
{
    setObjectName(QStringLiteral("RendiconR"));
    setWindowTitle(QStringLiteral("Rilevazione Spese - Quote Parte"));

    // Criteria.
    m_criteri = CreaCriteri(this, QStringLiteral("Anno Gest."), Valore);
    // These members are second names for the labels held in m_criteri, not new widgets: a text set
    // through one is seen through the other.
    lblDirettiva = m_criteri.lblDirettiva;
    lblAnnoGestione = m_criteri.lblAnnoGestione;
    lblNumPratica = m_criteri.lblNumPratica;
    lblNumDetermina = m_criteri.lblNumDetermina;
    lblDataDetermina = m_criteri.lblDataDetermina;
    // The column count is read from the finished grid, so the columns share the width equally
    // however many CreaCriteri laid out.
    for (int colonna = 0; colonna < m_criteri.griglia->columnCount(); ++colonna) {
        m_criteri.griglia->setColumnStretch(colonna, 1);
    }

    // The document.
    auto* giustificativo =
        Controllo(new QGroupBox(QStringLiteral(" Giustificativo di spesa "), this), QStringLiteral("Frame2"));
    QGroupBox* g = giustificativo;
    cmdSelGiustif = Controllo(new QPushButton(QStringLiteral("Seleziona Giustificativo"), g),
                              QStringLiteral("cmdSelGiustif"));
    // This label and lblCodTipo carry values for the code, not for the user. They have a parent
    // but no place in the grid, so without hide() they would appear in the top left corner of the
    // box when the window is shown.
    lblProgrGiustificativo = Controllo(new QLabel(g), QStringLiteral("lblProgrGiustificativo"));
    lblProgrGiustificativo->hide();
    lblCodTipo = Controllo(new QLabel(g), QStringLiteral("lblCodTipo"));
    lblCodTipo->hide();
    lblTipo = Valore(g, QStringLiteral("lblTipo"));
    lblDescr = Valore(g, QStringLiteral("lblDescr"));
    lblDescr->setWordWrap(true);
    lblNumFattura =
        Controllo(new QLabel(QStringLiteral("Numero Documento"), g), QStringLiteral("lblNumFattura"));
    lblNumFatturaVal = Valore(g, QStringLiteral("lblNumFatturaVal"));
    lblDataDel = Controllo(new QLabel(QStringLiteral("del"), g), QStringLiteral("lblDataDel"));
    lblData = Valore(g, QStringLiteral("lblData"));
    lblMeseCedolino =
        Controllo(new QLabel(QStringLiteral("Cedolino del mese di"), g), QStringLiteral("lblMeseCedolino"));
    lblMeseRif = Valore(g, QStringLiteral("lblMeseRif"));
    lblRif = Valore(g, QStringLiteral("lblRif"));
    lblRifCodFisc = Valore(g, QStringLiteral("lblRifCodFisc"));
    lblImportoEuro = Valore(g, QStringLiteral("lblImportoEuro"));
    lblImportoEuro->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblFLAGQuietanza = Controllo(new QLabel(g), QStringLiteral("lblFLAGQuietanza"));
    lblDataQ = Valore(g, QStringLiteral("lblDataQ"));
    // Wide enough for the longest type, number and amount at any font size.
    for (QLabel* valore :
         {lblTipo, lblNumFatturaVal, lblData, lblMeseRif, lblImportoEuro, lblDataQ, lblRifCodFisc}) {
        valore->setMinimumWidth(valore->fontMetrics().horizontalAdvance(QStringLiteral("NOTA DI CREDITO  ")));
    }
    // The texts pass through fromUtf8 because some captions hold accented letters, such as "Progr.
    // Attività" further down.
    auto etichetta = [](const char* testo, QWidget* genitore) {
        return new QLabel(QString::fromUtf8(testo), genitore);
    };
    auto* gg = new QGridLayout(g);
    gg->addWidget(cmdSelGiustif, 0, 0, 1, 2);
    gg->addWidget(etichetta("Tipo Giustificativo", g), 1, 0);
    gg->addWidget(lblTipo, 1, 1);
    gg->addWidget(lblNumFattura, 1, 2);
    gg->addWidget(lblNumFatturaVal, 1, 3);
    gg->addWidget(lblDataDel, 1, 4);
    gg->addWidget(lblData, 1, 5);
    gg->addWidget(lblMeseCedolino, 2, 2);
    gg->addWidget(lblMeseRif, 2, 3);
    gg->addWidget(etichetta("Descrizione Giustificativo", g), 3, 0);
    gg->addWidget(lblDescr, 3, 1, 1, 5);
    gg->addWidget(etichetta("Cognome/Nome o Denom.", g), 4, 0);
    gg->addWidget(lblRif, 4, 1, 1, 3);
    gg->addWidget(etichetta("Cod.Fisc. o P.IVA", g), 4, 4);
    gg->addWidget(lblRifCodFisc, 4, 5);
    gg->addWidget(etichetta("Importo totale", g), 5, 0);
    gg->addWidget(lblImportoEuro, 5, 1);
    gg->addWidget(lblFLAGQuietanza, 5, 2, 1, 2);
    gg->addWidget(lblDataQ, 5, 4, 1, 2);
    // Captions sit mostly in the even columns and values in the odd ones, so only 1, 3 and 5
    // stretch: extra width goes to the values while the captions keep their natural size.
    gg->setColumnStretch(1, 1);
    gg->setColumnStretch(3, 1);
    gg->setColumnStretch(5, 1);

    // The cost item.
    auto* voce = Controllo(new QGroupBox(QStringLiteral(" Voce di Spesa "), this), QStringLiteral("Frame3"));
    Picture3 = Controllo(new QWidget(voce), QStringLiteral("Picture3"));
    CmbVocediSpesa = Controllo(new QComboBox(Picture3), QStringLiteral("CmbVocediSpesa"));
    cmbSottoVocediSpesa = Controllo(new QComboBox(Picture3), QStringLiteral("cmbSottoVocediSpesa"));
    // The width follows a fixed length of 40 characters instead of the longest item, so a long
    // description loaded later can't widen the window.
    for (QComboBox* elenco : {CmbVocediSpesa, cmbSottoVocediSpesa}) {
        elenco->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        elenco->setMinimumContentsLength(40);
    }
    // Like the hidden labels, these two lists are children of Picture3 but stay out of its grid.
    // Since they match the visible lists by position, sorting, adding or removing items in one
    // list alone would pair descriptions with the wrong codes.
    cmbMacrovoce = Controllo(new QComboBox(Picture3), QStringLiteral("cmbMacrovoce"));
    cmbVoce = Controllo(new QComboBox(Picture3), QStringLiteral("cmbVoce"));
    cmbMacrovoce->hide();
    cmbVoce->hide();
    auto* gv = new QGridLayout(Picture3);
    // Picture3 already sits inside the margins of the group box; its own would indent the lists a
    // second time.
    gv->setContentsMargins(0, 0, 0, 0);
    gv->addWidget(etichetta("Macrovoce di spesa", Picture3), 0, 0);
    gv->addWidget(CmbVocediSpesa, 0, 1);
    gv->addWidget(etichetta("Voce di spesa", Picture3), 1, 0);
    gv->addWidget(cmbSottoVocediSpesa, 1, 1);
    gv->setColumnStretch(1, 1);
    auto* lv = new QVBoxLayout(voce);
    lv->addWidget(Picture3);

    // The share.
    auto* quota =
        Controllo(new QGroupBox(QStringLiteral(" Quota Parte "), this), QStringLiteral("FrameQuotaParte"));
    QGroupBox* q = quota;
    txtCodGiustificativo = Controllo(new QLineEdit(q), QStringLiteral("txtCodGiustificativo"));
    // The key and the remaining amount are filled by the program, so both are read-only; of the
    // three boxes only txt_importoEuro takes typing.
    txtCodGiustificativo->setReadOnly(true);
    txt_importoEuro = Controllo(new QLineEdit(q), QStringLiteral("txt_importoEuro"));
    txt_QuotaRimanenteEuro = Controllo(new QLineEdit(q), QStringLiteral("txt_QuotaRimanenteEuro"));
    txt_QuotaRimanenteEuro->setReadOnly(true);
    for (QLineEdit* casella : {txtCodGiustificativo, txt_importoEuro, txt_QuotaRimanenteEuro}) {
        casella->setAlignment(Qt::AlignRight);
        casella->setMinimumWidth(
            casella->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999,99  ")));
    }
    // The amount keys, as in every box that shows an amount: it can be typed as it is shown.
    frame::InstallaFiltroTasti(txt_importoEuro, ctx.messaggi, frame::TipoFiltro::Importo)
        ->ImpostaIntervallo(IntervalloImportoQuota());
    // Qt runs event filters starting from the last one installed, so the window's own eventFilter
    // sees the events of this box before filters installed on it earlier. Swapping the two
    // installations would change that order.
    txt_importoEuro->installEventFilter(this);
    lblIdAttivita = Controllo(new QLabel(q), QStringLiteral("lblIdAttivita"));
    lblIdAttivita->hide();
    lblProgrAttivita = Valore(q, QStringLiteral("lblProgrAttivita"));
    lblAnnoInizio = Valore(q, QStringLiteral("lblAnnoInizio"));
    lblQualiCap = Valore(q, QStringLiteral("lblQualiCap"));
    lblQualiCap->setWordWrap(true);
    DataGridGiustificativi = Controllo(new QWidget(q), QStringLiteral("DataGridGiustificativi"));
    DataGridGiustificativi->setToolTip(QStringLiteral("Barra di navigazione Quote Parte sul Giustificativo"));
    QWidget* barra = DataGridGiustificativi;
    const BarraQuote navigazione = CreaBarra(barra);
    cmdPrimo = navigazione.cmdPrimo;
    cmdPrecedente = navigazione.cmdPrecedente;
    cmdSuccessivo = navigazione.cmdSuccessivo;
    cmdUltimo = navigazione.cmdUltimo;
    lblNumRec = navigazione.lblNumRec;
    // The row of buttons comes back from CreaBarra as a layout still to be attached. setLayout
    // gives it to the bar, which from then on owns it; the margins are cleared so that the bar
    // lines up with the fields above.
    barra->setLayout(navigazione.riga);
    navigazione.riga->setContentsMargins(0, 0, 0, 0);
    auto* gq = new QGridLayout(q);
    gq->addWidget(etichetta("Chiave Quota Parte", q), 0, 0);
    gq->addWidget(txtCodGiustificativo, 0, 1);
    gq->addWidget(etichetta("Imp. Quota Parte", q), 0, 2);
    gq->addWidget(txt_importoEuro, 0, 3);
    gq->addWidget(etichetta("Quota Rimanente", q), 0, 4);
    gq->addWidget(txt_QuotaRimanenteEuro, 0, 5);
    gq->addWidget(etichetta("Progr. Attività", q), 1, 0);
    gq->addWidget(lblProgrAttivita, 1, 1);
    gq->addWidget(etichetta("Anno Inizio", q), 1, 2);
    gq->addWidget(lblAnnoInizio, 1, 3);
    gq->addWidget(etichetta("Denom.", q), 2, 0);
    gq->addWidget(lblQualiCap, 2, 1, 1, 5);
    gq->addWidget(barra, 3, 0, 1, 6);
    gq->setColumnStretch(1, 1);
    gq->setColumnStretch(3, 1);
    gq->setColumnStretch(5, 1);

    // Commands.
    const ComandiQuote c =
        CreaComandi(this, QStringLiteral("      Salva     Quota Parte"), OrdineComandi::SalvaPrimaDiElimina);
    Cmd_Inserzione = c.Cmd_Inserzione;
    Cmd_Modifica = c.Cmd_Modifica;
    Cmd_Salva = c.Cmd_Salva;
    Cmd_Cancella = c.Cmd_Cancella;
    cmd_Annulla = c.cmd_Annulla;
    cmdRiepilogo = c.cmdRiepilogo;
    CmdEsci = c.CmdEsci;
    CmdEsci->setIcon(frame::Immagini::Icona(QStringLiteral("imgExit")));
    cmdAiuto = c.cmdAiuto;
    Panel_Attesa = c.Panel_Attesa;
    // Push buttons in a QDialog are auto-default, so pressing Enter in the amount box could
    // otherwise click this one and open the document picker.
    cmdSelGiustif->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_criteri.riquadro);
    layout->addWidget(giustificativo);
    layout->addWidget(voce);
    layout->addWidget(Panel_Attesa);
    layout->addWidget(quota);
    layout->addLayout(c.comandi);
    layout->addLayout(c.uscita);
    new frame::AltezzaAdattata(*this);

    // Each button leads straight to the slot of the same name. The connections need the pointers
    // copied above, so a control added to the window must be created before this block.
    connect(cmdSelGiustif, &QPushButton::clicked, this, &RendiconR::cmdSelGiustif_Click);
    connect(Cmd_Inserzione, &QPushButton::clicked, this, &RendiconR::Cmd_Inserzione_Click);
    connect(Cmd_Modifica, &QPushButton::clicked, this, &RendiconR::Cmd_Modifica_Click);
    connect(Cmd_Salva, &QPushButton::clicked, this, &RendiconR::Cmd_Salva_Click);
    connect(Cmd_Cancella, &QPushButton::clicked, this, &RendiconR::Cmd_Cancella_Click);
    connect(cmd_Annulla, &QPushButton::clicked, this, &RendiconR::cmd_Annulla_Click);
    connect(cmdRiepilogo, &QPushButton::clicked, this, &RendiconR::cmdRiepilogo_Click);
    connect(CmdEsci, &QPushButton::clicked, this, &RendiconR::CmdEsci_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, &RendiconR::cmdAiuto_Click);
    connect(cmdPrimo, &QPushButton::clicked, this, &RendiconR::cmdPrimo_Click);
    connect(cmdPrecedente, &QPushButton::clicked, this, &RendiconR::cmdPrecedente_Click);
    connect(cmdSuccessivo, &QPushButton::clicked, this, &RendiconR::cmdSuccessivo_Click);
    connect(cmdUltimo, &QPushButton::clicked, this, &RendiconR::cmdUltimo_Click);
    // The activated signal comes only from a choice by the user, also when the same item is chosen
    // again. Filling the lists or setting their index from code therefore doesn't run these slots,
    // which currentIndexChanged would do.
    connect(CmbVocediSpesa, &QComboBox::activated, this, &RendiconR::CmbVocediSpesa_Click);
    connect(cmbSottoVocediSpesa, &QComboBox::activated, this, &RendiconR::cmbSottoVocediSpesa_Click);

    // Must stay last: it runs on the complete window, with every pointer set, every layout in
    // place and every signal connected.
    Form_Load();
}

} // namespace shares
