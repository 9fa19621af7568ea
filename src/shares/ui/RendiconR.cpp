#include "shares/ui/RendiconR.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "documents/ui/ElencoGiustificativi.h"
#include "frame/Formattazione.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/Immagini.h"
#include "platform/Centesimi.h"
#include "platform/Errore.h"
#include "shares/ui/RiepilogoCosti.h"

namespace shares {

using frame::Controllo;

namespace {

constexpr int ContestoAiuto = 30600;
const QString FormatoImporto = QStringLiteral("###,##0.00");
const QString FormatoTotale = QStringLiteral("##,###,###,##0.00");
const QString Nessuno = QStringLiteral("nessuno");
const QString Navigazione = QStringLiteral("Navigazione");
const QString Inserzione = QStringLiteral("Inserzione");
const QString Modifica = QStringLiteral("Modifica");
const QString Annulla = QStringLiteral("ANNULLA");

QString Testo(const QVariant& valore)
{
    return frame::FormattaCampo(valore, QStringLiteral("str"));
}

QLabel* Valore(QWidget* genitore, const QString& nome)
{
    auto* etichetta = Controllo(new QLabel(genitore), nome);
    etichetta->setFrameShape(QFrame::StyledPanel);
    etichetta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return etichetta;
}

} // namespace

RendiconR::RendiconR(platform::Contesto& ctx, ApritoriRendiconR apritori, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_apritori(std::move(apritori))
{
    setObjectName(QStringLiteral("RendiconR"));
    setWindowTitle(QStringLiteral("Rilevazione Spese - Quote Parte"));

    // Criteria.
    auto* criteri =
        Controllo(new QGroupBox(QStringLiteral(" Criteri Selezionati "), this), QStringLiteral("Frame1"));
    lblDirettiva = Valore(criteri, QStringLiteral("lblDirettiva"));
    lblAnnoGestione = Valore(criteri, QStringLiteral("lblAnnoGestione"));
    lblNumPratica = Valore(criteri, QStringLiteral("lblNumPratica"));
    lblNumDetermina = Valore(criteri, QStringLiteral("lblNumDetermina"));
    lblDataDetermina = Valore(criteri, QStringLiteral("lblDataDetermina"));
    auto* grigliaCriteri = new QGridLayout(criteri);
    const QStringList etichette = {QStringLiteral("Dirett./ Bando"), QStringLiteral("Anno Gest."),
                                   QStringLiteral("N. pratica"), QStringLiteral("N. determina"),
                                   QStringLiteral("del")};
    const QList<QLabel*> valori = {lblDirettiva, lblAnnoGestione, lblNumPratica, lblNumDetermina,
                                   lblDataDetermina};
    for (int i = 0; i < valori.size(); ++i) {
        grigliaCriteri->addWidget(new QLabel(etichette.at(i), criteri), 0, i);
        grigliaCriteri->addWidget(valori.at(i), 1, i);
        grigliaCriteri->setColumnStretch(i, 1);
    }

    // The document.
    auto* giustificativo =
        Controllo(new QGroupBox(QStringLiteral(" Giustificativo di spesa "), this), QStringLiteral("Frame2"));
    QGroupBox* g = giustificativo;
    cmdSelGiustif = Controllo(new QPushButton(QStringLiteral("Seleziona Giustificativo"), g),
                              QStringLiteral("cmdSelGiustif"));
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
    gg->setColumnStretch(1, 1);
    gg->setColumnStretch(3, 1);
    gg->setColumnStretch(5, 1);

    // The cost item.
    auto* voce = Controllo(new QGroupBox(QStringLiteral(" Voce di Spesa "), this), QStringLiteral("Frame3"));
    Picture3 = Controllo(new QWidget(voce), QStringLiteral("Picture3"));
    CmbVocediSpesa = Controllo(new QComboBox(Picture3), QStringLiteral("CmbVocediSpesa"));
    cmbSottoVocediSpesa = Controllo(new QComboBox(Picture3), QStringLiteral("cmbSottoVocediSpesa"));
    for (QComboBox* elenco : {CmbVocediSpesa, cmbSottoVocediSpesa}) {
        elenco->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        elenco->setMinimumContentsLength(40);
    }
    cmbMacrovoce = Controllo(new QComboBox(Picture3), QStringLiteral("cmbMacrovoce"));
    cmbVoce = Controllo(new QComboBox(Picture3), QStringLiteral("cmbVoce"));
    cmbMacrovoce->hide();
    cmbVoce->hide();
    auto* gv = new QGridLayout(Picture3);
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
    txtCodGiustificativo->setReadOnly(true);
    txt_importoEuro = Controllo(new QLineEdit(q), QStringLiteral("txt_importoEuro"));
    txt_QuotaRimanenteEuro = Controllo(new QLineEdit(q), QStringLiteral("txt_QuotaRimanenteEuro"));
    txt_QuotaRimanenteEuro->setReadOnly(true);
    for (QLineEdit* casella : {txtCodGiustificativo, txt_importoEuro, txt_QuotaRimanenteEuro}) {
        casella->setAlignment(Qt::AlignRight);
        casella->setMinimumWidth(
            casella->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999,99  ")));
    }
    frame::InstallaFiltroTasti(txt_importoEuro, ctx.messaggi, frame::TipoFiltro::Numerico);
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
    cmdPrimo = Controllo(new QPushButton(QStringLiteral("<< primo"), barra), QStringLiteral("cmdPrimo"));
    cmdPrecedente =
        Controllo(new QPushButton(QStringLiteral("< precedente"), barra), QStringLiteral("cmdPrecedente"));
    cmdSuccessivo =
        Controllo(new QPushButton(QStringLiteral("successivo >"), barra), QStringLiteral("cmdSuccessivo"));
    cmdUltimo = Controllo(new QPushButton(QStringLiteral("ultimo >>"), barra), QStringLiteral("cmdUltimo"));
    lblNumRec = Controllo(new QLabel(QStringLiteral("0 di 0"), barra), QStringLiteral("lblNumRec"));
    lblNumRec->setAlignment(Qt::AlignCenter);
    auto* lb = new QHBoxLayout(barra);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->addWidget(cmdPrimo);
    lb->addWidget(cmdPrecedente);
    lb->addWidget(lblNumRec, 1);
    lb->addWidget(cmdSuccessivo);
    lb->addWidget(cmdUltimo);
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

    // Commands; the captions keep their blanks.
    Cmd_Inserzione = Controllo(new QPushButton(QStringLiteral("      Nuova    Quota Parte"), this),
                               QStringLiteral("Cmd_Inserzione"));
    Cmd_Modifica = Controllo(new QPushButton(QStringLiteral("    Modifica Quota Parte"), this),
                             QStringLiteral("Cmd_Modifica"));
    Cmd_Salva = Controllo(new QPushButton(QStringLiteral("      Salva     Quota Parte"), this),
                          QStringLiteral("Cmd_Salva"));
    Cmd_Cancella = Controllo(new QPushButton(QStringLiteral("     Elimina  Quota Parte"), this),
                             QStringLiteral("Cmd_Cancella"));
    cmd_Annulla = Controllo(new QPushButton(QStringLiteral("Annulla"), this), QStringLiteral("cmd_Annulla"));
    cmdRiepilogo =
        Controllo(new QPushButton(QStringLiteral("Riepilogo Costi"), this), QStringLiteral("cmdRiepilogo"));
    CmdEsci = Controllo(new QPushButton(QStringLiteral("Esci"), this), QStringLiteral("CmdEsci"));
    CmdEsci->setIcon(frame::Immagini::Icona(QStringLiteral("imgExit")));
    cmdAiuto = Controllo(new QToolButton(this), QStringLiteral("cmdAiuto"));
    cmdAiuto->setIconSize(QSize(24, 24));
    cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    Panel_Attesa = Controllo(new QLabel(QStringLiteral("Estrazione dati in corso..."), this),
                             QStringLiteral("Panel_Attesa"));
    Panel_Attesa->setAlignment(Qt::AlignCenter);
    Panel_Attesa->setFrameShape(QFrame::Panel);
    Panel_Attesa->setFrameShadow(QFrame::Raised);
    Panel_Attesa->hide();
    for (QPushButton* p : {cmdSelGiustif, Cmd_Inserzione, Cmd_Modifica, Cmd_Salva, Cmd_Cancella, cmd_Annulla,
                           cmdRiepilogo, CmdEsci, cmdPrimo, cmdPrecedente, cmdSuccessivo, cmdUltimo}) {
        p->setAutoDefault(false);
    }
    Cmd_Salva->setEnabled(false);
    cmd_Annulla->setEnabled(false);
    auto* comandi = new QHBoxLayout;
    for (QPushButton* p : {Cmd_Inserzione, Cmd_Modifica, Cmd_Salva, Cmd_Cancella, cmd_Annulla}) {
        comandi->addWidget(p);
    }
    auto* uscita = new QHBoxLayout;
    uscita->addWidget(cmdAiuto);
    uscita->addStretch();
    uscita->addWidget(cmdRiepilogo);
    uscita->addWidget(CmdEsci);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteri);
    layout->addWidget(giustificativo);
    layout->addWidget(voce);
    layout->addWidget(Panel_Attesa);
    layout->addWidget(quota);
    layout->addLayout(comandi);
    layout->addLayout(uscita);
    new frame::AltezzaAdattata(*this);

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
    connect(CmbVocediSpesa, &QComboBox::activated, this, &RendiconR::CmbVocediSpesa_Click);
    connect(cmbSottoVocediSpesa, &QComboBox::activated, this, &RendiconR::cmbSottoVocediSpesa_Click);

    Form_Load();
}

void RendiconR::Form_Load()
{
    PulsantiAbilitati();
    m_ctx.PrimaAttivazioneQP = true;
    m_ctx.DialogoChiuso.clear();
    m_ctx.EsitoDialogo.clear();
    lblProgrGiustificativo->clear();
    try {
        const std::vector<VoceVisuale> macroVoci = MacroVociVisuali(m_ctx);
        const QSignalBlocker blocco(CmbVocediSpesa);
        for (const VoceVisuale& v : macroVoci) {
            CmbVocediSpesa->addItem(v.testo);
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

void RendiconR::AbilitaComandi(bool attivi)
{
    for (QPushButton* p : {Cmd_Inserzione, Cmd_Modifica, Cmd_Salva, Cmd_Cancella}) {
        p->setEnabled(attivi);
    }
}

void RendiconR::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_primaAttivazione) {
        m_primaAttivazione = false;
        Form_Activate();
    }
}

void RendiconR::Form_Activate()
{
    Panel_Attesa->show();
    if (m_ctx.PrimaAttivazioneQP) {
        m_ctx.PrimaAttivazioneQP = false;
        // The activity picker then opens without a preselected activity.
        m_ctx.IdAttivitaSelezionata = -1;
        lblAnnoGestione->setText(m_ctx.AnnGest);
        lblDirettiva->setText(m_ctx.CodDiret.trimmed());
        lblNumPratica->setText(m_ctx.NumPratica);
        lblNumDetermina->setText(m_ctx.NumDetermina);
        lblDataDetermina->setText(m_ctx.DataDetermina);
        MostraPrimoGiustificativo();
        LeggiCodiciVoce();
        CaricaQuoteGiustificativo();
        ModalitaOperazione = Navigazione;
    }
    Panel_Attesa->hide();
}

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

void RendiconR::cmdSelGiustif_Click()
{
    {
        const frame::Clessidra clessidra;
        m_ctx.ChiamanteCerca = QStringLiteral("RENDICONR");
        // A picker closed by its window frame answers nothing.
        m_ctx.GiustSceltoProgr.clear();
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
        lblImportoEuro->setText(numero ? frame::FormattaImporto(importo, FormatoTotale) : QString());
        ImpostaQuietanza(Testo(frame::LeggiData(m_ctx.GiustSceltoDataQuietanza)));
        DisponiPerTipo();
        Panel_Attesa->show();
        LeggiCodiciVoce();
        CaricaQuoteGiustificativo();
        Panel_Attesa->hide();
        ModalitaOperazione = Navigazione;
        return;
    }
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
    ModalitaOperazione = Navigazione;
    Panel_Attesa->hide();
}

void RendiconR::SelezionaMacroVoce(int indice)
{
    {
        const QSignalBlocker blocco(CmbVocediSpesa);
        CmbVocediSpesa->setCurrentIndex(indice);
    }
    CmbVocediSpesa_Click();
}

void RendiconR::SelezionaVoce(int indice)
{
    {
        const QSignalBlocker blocco(cmbSottoVocediSpesa);
        cmbSottoVocediSpesa->setCurrentIndex(indice);
    }
    cmbSottoVocediSpesa_Click();
}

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
        const QSignalBlocker blocco(cmbSottoVocediSpesa);
        cmbSottoVocediSpesa->clear();
        cmbVoce->clear();
        for (const VoceVisuale& v : voci) {
            cmbSottoVocediSpesa->addItem(v.testo);
            cmbVoce->addItem(QString::number(v.codice));
        }
        cmbSottoVocediSpesa->setCurrentIndex(cmbSottoVocediSpesa->count() > 0 ? 0 : -1);
    }
    // The voce step, without a load of its own: the macro-voce step loads once below.
    cmbSottoVocediSpesa->setToolTip(cmbSottoVocediSpesa->currentText());
    cmbVoce->setCurrentIndex(cmbSottoVocediSpesa->currentIndex());
    LeggiCodiciVoce();
    if (!m_ctx.PrimaAttivazioneQP && !InserimentoInCorso) {
        CaricaQuoteGiustificativo();
    }
}

void RendiconR::cmbSottoVocediSpesa_Click()
{
    const frame::Clessidra clessidra;
    cmbSottoVocediSpesa->setToolTip(cmbSottoVocediSpesa->currentText());
    cmbVoce->setCurrentIndex(cmbSottoVocediSpesa->currentIndex());
    LeggiCodiciVoce();
    if (!m_ctx.PrimaAttivazioneQP && !InserimentoInCorso) {
        CaricaQuoteGiustificativo();
    }
}

void RendiconR::LeggiCodiciVoce()
{
    CodiceMacroVoce = cmbMacrovoce->currentIndex() < 0 ? QString() : cmbMacrovoce->currentText();
    CodiceVoceCosto = cmbVoce->currentIndex() < 0 ? QString() : cmbVoce->currentText();
}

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
        txt_importoEuro->setText(frame::FormattaImporto(q.QuotaParteEuro, FormatoImporto));
        txt_QuotaRimanenteEuro->setText(frame::FormattaImporto(q.ImportoRimanenteEuro, FormatoImporto));
        ImpostaAttivita(QString::number(q.IdAttivita), q.ProgrAttivita, q.AnnoInizio, q.DenCorso);
    }
    lblNumRec->setText(QString::number(m_corrente + 1) + QStringLiteral(" di ") +
                       QString::number(m_quote.size()));
}

void RendiconR::ImpostaAttivita(const QString& id, const QString& progr, const QString& anno,
                                const QString& titolo)
{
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
        if (!casella->text().isEmpty()) {
            frame::FormattaCasellaImporto(casella, FormatoImporto);
        }
    }
}

void RendiconR::VaiA(int indice)
{
    if (m_quote.empty() || !DataGridGiustificativi->isEnabled()) {
        return;
    }
    MostraQuota(std::clamp(indice, 0, static_cast<int>(m_quote.size()) - 1));
    FormattaImporti();
}

void RendiconR::VaiAQuota(long codGiustificativo)
{
    for (std::size_t i = 0; i < m_quote.size(); ++i) {
        if (m_quote[i].CodGiustificativo == codGiustificativo) {
            MostraQuota(static_cast<int>(i));
            return;
        }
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

void RendiconR::Cmd_Inserzione_Click()
{
    const QString verificaDati = QStringLiteral("Verifica Dati");
    const QString progr = lblProgrGiustificativo->text();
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
        m_ctx.messaggi.Mostra(QStringLiteral("Nessuna voce di costo selezionata: non è possibile registrare "
                                             "quote parte."),
                              QStringLiteral("Quote Parte"), platform::Icona::Informazione);
        return;
    }
    ChiaveQuotaPrecedente = m_corrente < 0 ? Nessuno : txtCodGiustificativo->text();
    VoceSpesaPrecedente = CmbVocediSpesa->currentText();
    SottoVoceSpesaPrecedente = cmbSottoVocediSpesa->currentText();
    ModalitaOperazione = Inserzione;
    InserimentoInCorso = true;
    StatoModifica(true);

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
        m_ctx.EsitoDialogo = Annulla;
    }
    if (m_ctx.DialogoChiuso == QLatin1String("SELCORSOQP")) {
        m_ctx.DialogoChiuso.clear();
    }
    if (m_ctx.EsitoDialogo == Annulla) {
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
    txtCodGiustificativo->clear();
    txt_importoEuro->clear();
    txt_importoEuro->setReadOnly(false);
    FormattaImporti();
    txt_importoEuro->setFocus();
}

void RendiconR::Cmd_Modifica_Click()
{
    try {
        if (const EsitoVerifica rifiuto =
                VerificaModificaQuotaR(m_ctx, txtCodGiustificativo->text().toLong())) {
            Mostra(*rifiuto);
            return;
        }
    } catch (const platform::Errore& errore) {
        MostraErrore(errore);
        return;
    }
    ImportoQuotaPrecedente = LeggiImportoQuota(txt_importoEuro->text()).value_or(0);
    ChiaveQuotaPrecedente = QString::number(m_corrente);
    StatoModifica(false);
    ModalitaOperazione = Modifica;
    txt_importoEuro->setFocus();
}

void RendiconR::Cmd_Salva_Click()
{
    const frame::Clessidra clessidra;
    const bool inserzione = ModalitaOperazione == Inserzione;
    const bool modifica = ModalitaOperazione == Modifica;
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
    EsitoSalvataggio esito;
    try {
        esito = SalvaQuotaR(m_ctx, r);
    } catch (const platform::Errore& errore) {
        // Nothing was written: the window stays in its mode with the amount typed.
        MostraErrore(errore);
        return;
    }
    if (esito.rifiuto) {
        Mostra(*esito.rifiuto);
        return;
    }
    ModalitaOperazione = Navigazione;
    if (inserzione) {
        InserimentoInCorso = false;
        LeggiCodiciVoce();
        CaricaQuoteGiustificativo();
    } else {
        RicaricaElenco();
    }
    VaiAQuota(esito.codGiustificativo);
    FormattaImporti();
    ImpostaNavigazione();
}

void RendiconR::Cmd_Cancella_Click()
{
    const long codice = txtCodGiustificativo->text().toLong();
    try {
        if (const EsitoVerifica rifiuto = VerificaCancellazioneQuotaR(m_ctx, codice)) {
            Mostra(*rifiuto);
            return;
        }
    } catch (const platform::Errore& errore) {
        MostraErrore(errore);
        return;
    }
    if (m_ctx.messaggi.Mostra(QStringLiteral("Confermi cancellazione ?"),
                              QStringLiteral("Cancella Quota Parte"), platform::Icona::Nessuna,
                              platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return;
    }
    const long vicina = QuotaDopoCancellazione(m_quote, codice);
    {
        const frame::Clessidra clessidra;
        try {
            if (const EsitoVerifica rifiuto = CancellaQuotaR(m_ctx, codice)) {
                Mostra(*rifiuto);
                return;
            }
        } catch (const platform::Errore& errore) {
            MostraErrore(errore);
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
        MostraQuota(-1);
        VaiAQuota(vicina);
    }
    FormattaImporti();
}

void RendiconR::cmd_Annulla_Click()
{
    if (m_ctx.EsitoDialogo != Annulla &&
        m_ctx.messaggi.Mostra(QStringLiteral("Confermi l'annullamento dell'operazione?"),
                              QStringLiteral("Quote Parte"), platform::Icona::Nessuna,
                              platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return;
    }
    if (ModalitaOperazione == Inserzione) {
        const int macro = CmbVocediSpesa->findText(VoceSpesaPrecedente);
        if (macro >= 0) {
            SelezionaMacroVoce(macro);
        }
        const int voce = cmbSottoVocediSpesa->findText(SottoVoceSpesaPrecedente);
        if (voce >= 0) {
            SelezionaVoce(voce);
        }
        RicaricaElenco();
        MostraQuota(m_quote.empty() ? -1 : 0);
        if (ChiaveQuotaPrecedente != Nessuno) {
            VaiAQuota(ChiaveQuotaPrecedente.toLong());
        }
        InserimentoInCorso = false;
        ImpostaNavigazione();
    } else if (ModalitaOperazione == Modifica) {
        MostraQuota(ChiaveQuotaPrecedente.toInt());
        ImpostaNavigazione();
    }
    FormattaImporti();
}

void RendiconR::cmdRiepilogo_Click()
{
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

void RendiconR::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        cmdAiuto_Click();
        return;
    }
    // Esc leaves only through Esci, and only while it is enabled.
    if (evento->key() == Qt::Key_Escape) {
        if (CmdEsci->isEnabled()) {
            CmdEsci_Click();
        }
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool RendiconR::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == txt_importoEuro && evento->type() == QEvent::FocusOut) {
        UscitaImportoEuro();
    }
    // A locked amount box takes no typing, so its key filter has nothing to say.
    if (oggetto == txt_importoEuro && evento->type() == QEvent::KeyPress && txt_importoEuro->isReadOnly()) {
        const QString testo = static_cast<QKeyEvent*>(evento)->text();
        if (!testo.isEmpty() && testo.at(0).isPrint()) {
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

bool RendiconR::UscitaImportoEuro()
{
    if (txt_importoEuro->text().isEmpty() || txt_importoEuro->isReadOnly()) {
        return true;
    }
    if (LeggiImportoQuota(txt_importoEuro->text())) {
        frame::FormattaCasellaImporto(txt_importoEuro, FormatoImporto);
        return true;
    }
    m_ctx.messaggi.Mostra(QStringLiteral("Formato dell'importo non valido"),
                          QStringLiteral("Importo in Euro"), platform::Icona::Critico);
    txt_importoEuro->setFocus();
    return false;
}

void RendiconR::Mostra(const Rifiuto& rifiuto)
{
    m_ctx.messaggi.Mostra(rifiuto.testo, rifiuto.titolo, rifiuto.icona);
    if (!rifiuto.focus.isEmpty()) {
        if (auto* controllo = findChild<QWidget*>(rifiuto.focus)) {
            controllo->setFocus();
        }
    }
}

void RendiconR::MostraErrore(const platform::Errore& errore)
{
    m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QStringLiteral("Quote Parte"),
                          platform::Icona::Critico);
}

void ApriRendiconR(platform::Contesto& ctx, ApritoriRendiconR apritori, QWidget* parent)
{
    RendiconR finestra(ctx, std::move(apritori), parent);
    finestra.exec();
}

} // namespace shares
