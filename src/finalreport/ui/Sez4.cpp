/*
 * Lets the operator enter the advances received for a project and shows the expense total next to
 * them. Construction builds the controls and then loads them, so all data are in place before the
 * window appears. Reading, summing, checking and writing the amounts is left to free functions
 * that take the context or the typed text; the window passes values between them and the boxes. A
 * platform::Errore from a read or a write ends in a message, and the window remains usable.
 * Confirmation goes in one direction: check the text, write the amount, close through the base
 * class.
 */
#include "finalreport/ui/Sez4.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "finalreport/Anticipi.h"
#include "frame/Formattazione.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/Immagini.h"
#include "platform/Errore.h"

namespace finalreport {

using frame::Controllo;

namespace {

const QString TitoloErrori = QStringLiteral("RENDICONTI");

} // namespace

// The base class receives the object names for the confirm and cancel buttons, which it owns.
// Form_Load must come after every control is created and placed, because it writes to the labels,
// the box and the button.
Sez4::Sez4(platform::Contesto& ctx, QWidget* parent)
    : FinestraFrontespizio(ctx, QStringLiteral("CmdConf"), QStringLiteral("CmdAnn"), parent)
{
    setObjectName(QStringLiteral("Sez4"));
    setWindowTitle(QStringLiteral("Sez.4 Autocertificazione di Responsabilità"));

    auto* criteri = new QGroupBox(QStringLiteral(" Criteri Selezionati "), this);
    lblNprat = frame::EtichettaValore(QStringLiteral("lblNprat"));
    lblDirettiva = frame::EtichettaValore(QStringLiteral("lblDirettiva"));
    lblAnnoGest = frame::EtichettaValore(QStringLiteral("lblAnnoGest"));
    auto* grigliaCriteri = new QGridLayout(criteri);
    frame::DisponiCoppie(*grigliaCriteri,
                         {{new QLabel(QStringLiteral("N. pratica")), lblNprat},
                          {new QLabel(QStringLiteral("Direttiva/ Bando")), lblDirettiva},
                          {new QLabel(QStringLiteral("Anno Gestione")), lblAnnoGest}},
                         3);

    FraSez4 = Controllo(new QGroupBox(QStringLiteral(" Autocertificazione di Responsabilità "), this),
                        QStringLiteral("FraSez4"));
    TxtAnticipiE = Controllo(new QLineEdit(FraSez4), QStringLiteral("TxtAnticipiE"));
    // QLineEdit also cuts text set by code to this length. The pattern used on loading,
    // ##,###,##0.00, is 13 characters long, so an amount of that size fits.
    TxtAnticipiE->setMaxLength(20);
    TxtAnticipiE->setAlignment(Qt::AlignRight);
    frame::InstallaFiltroTasti(TxtAnticipiE, ctx.messaggi, frame::TipoFiltro::Numerico)
        ->ImpostaIntervallo(frame::IntervalloImporto(NomeCampoAnticipi));
    lblTotaleE = frame::EtichettaValore(QStringLiteral("lblTotaleE"));
    lblTotaleE->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* grigliaImporti = new QGridLayout(FraSez4);
    grigliaImporti->addWidget(new QLabel(QStringLiteral("Anticipi/Acconti ricevuti:"), FraSez4), 0, 0);
    grigliaImporti->addWidget(TxtAnticipiE, 0, 1);
    grigliaImporti->addWidget(new QLabel(QStringLiteral("Totale spese dimostrabili:"), FraSez4), 1, 0);
    grigliaImporti->addWidget(lblTotaleE, 1, 1);
    grigliaImporti->setColumnStretch(1, 1);

    // These are second names for widgets inherited from the base class, not new buttons;
    // RigaPulsanti lays out the row.
    CmdConf = m_conferma;
    CmdAnn = m_annulla;
    cmdAiuto = m_aiuto;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteri);
    layout->addWidget(FraSez4);
    layout->addLayout(RigaPulsanti());

    // Without this registration eventFilter would not see the box's events, and the amount would
    // stay as typed when the user leaves it.
    TxtAnticipiE->installEventFilter(this);
    connect(CmdConf, &QPushButton::clicked, this, &Sez4::CmdConf_Click);

    Form_Load();
    Dimensiona(560);
}

void Sez4::Form_Load()
{
    lblAnnoGest->setText(m_ctx.AnnGest);
    // toInt drops leading zeros and gives 0 for text that is not a number: " 012 " is shown as 12,
    // an empty code as 0.
    lblDirettiva->setText(QString::number(m_ctx.CodDiret.trimmed().toInt()));
    lblNprat->setText(m_ctx.NumPratica);
    if (m_ctx.RendicontoTrasmesso) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("Per l'attività selezionata è già stato stampato il mod. R/1 in "
                           "definitivo.\r\nNon sarà pertanto possibile apportare alcuna "
                           "modifica alla situazione di rendiconto già dichiarata/certificata"),
            QStringLiteral("Rendiconto già trasmesso"), platform::Icona::Informazione);
        // Disabling the group also disables the amount box inside it. The confirm button lies
        // outside the group, so it needs its own call.
        FraSez4->setEnabled(false);
        CmdConf->setEnabled(false);
    }
    // Runs in the locked case too, so that the declared amounts can still be consulted.
    CaricaDati();
}

// The advances and the total are loaded independently: if reading the advances fails, the box
// keeps its content and the total is still computed.
void Sez4::CaricaDati()
{
    try {
        const std::optional<double> anticipi = LeggiAnticipi(m_ctx);
        // No stored amount gives an empty box, which keeps "never entered" distinct from a stored
        // zero, shown with its decimals.
        TxtAnticipiE->setText(anticipi ? frame::FormattaImporto(*anticipi, QStringLiteral("##,###,##0.00"))
                                       : QString());
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(QStringLiteral("Sez4(CaricaDati) - ") + platform::NumeroEDescrizione(errore),
                              TitoloErrori, platform::Icona::Critico);
    }
    const QString totale = CalcolaTotale();
    bool numero = false;
    // The total arrives as text and is read back as a number before TotaleMostrato formats it;
    // text that does not read as a number leaves a blank label.
    const double valore = frame::LeggiNumeroDigitato(totale, &numero);
    lblTotaleE->setText(numero ? TotaleMostrato(valore) : QStringLiteral(" "));
}

// Catches the failure here, so CaricaDati can go on and fill the label with whatever text comes
// back.
QString Sez4::CalcolaTotale()
{
    try {
        return TestoTotaleSpese(SommaSpeseDimostrabili(m_ctx));
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(QStringLiteral("Sez4(CalcolaTotale) - ") + platform::NumeroEDescrizione(errore),
                              TitoloErrori, platform::Icona::Critico);
        return QString();
    }
}

void Sez4::TxtAnticipiE_LostFocus()
{
    frame::FormattaCasellaImporto(TxtAnticipiE, QStringLiteral("###,##0.00"));
}

// Reformats before the box itself handles the event, then passes the event on, so the base class's
// answer decides whether the box still receives it.
bool Sez4::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == TxtAnticipiE && frame::UscitaDellUtente(evento)) {
        TxtAnticipiE_LostFocus();
    }
    return FinestraFrontespizio::eventFilter(oggetto, evento);
}

void Sez4::CmdConf_Click()
{
    // Works on the text as it stands in the box. A non-empty refusal is both the signal and the
    // message: nothing is written and the focus returns to the box for correction.
    const ImportoDigitato importo = LeggiAnticipiDigitati(TxtAnticipiE->text());
    if (!importo.rifiuto.isEmpty()) {
        m_ctx.messaggi.Mostra(importo.rifiuto, QStringLiteral("TORVEXIN"), platform::Icona::Critico);
        TxtAnticipiE->setFocus();
        return;
    }
    try {
        ScriviAnticipi(m_ctx, importo.valore);
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(QStringLiteral("Sez4(Conferma) - ") + platform::NumeroEDescrizione(errore),
                              TitoloErrori, platform::Icona::Critico);
        // Leaving here skips ChiudiSalvato, so a failed write keeps the window open with the typed
        // amount.
        return;
    }
    ChiudiSalvato();
}

void Sez4::CmdAnn_Click()
{
    Esci();
}

void ApriSez4(platform::Contesto& ctx, QWidget* parent)
{
    // The window lives on the stack: exec blocks until it closes, and its controls are destroyed
    // on return.
    Sez4 finestra(ctx, parent);
    finestra.exec();
}

} // namespace finalreport
