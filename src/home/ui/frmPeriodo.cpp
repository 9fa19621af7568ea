/*
 * Asks for the calendar year and the period of the expenditure declaration and leaves the choice
 * in the shared context. Choosing a year loads the call's periods, and once both are chosen the
 * end of the period is computed and stored at once, before any confirmation. Conferma then stores
 * the year and period themselves, whereas Annulla, Escape and the close box empty them, so an
 * empty AnnoSolare and Periodo tell the opener that nothing was chosen. The summary list is
 * reloaded at each show.
 */
#include "home/ui/frmPeriodo.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "home/RegoleHome.h"
#include "home/ServizioHome.h"
#include "rules/RicerchePratica.h"

namespace home {

using frame::Controllo;

frmPeriodo::frmPeriodo(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmPeriodo"));
    setWindowTitle(QStringLiteral(" Impostazione criteri"));
    Label1 = Controllo(new QLabel(QStringLiteral("Impostare il periodo della dichiarazione di spesa"), this),
                       QStringLiteral("Label1"));
    QFont grassetto = Label1->font();
    grassetto.setBold(true);
    Label1->setFont(grassetto);
    Label7 = Controllo(new QLabel(QStringLiteral("Anno Solare :"), this), QStringLiteral("Label7"));
    cmbAnnoSolare = Controllo(new QComboBox(this), QStringLiteral("cmbAnnoSolare"));
    lblPeriodo = Controllo(new QLabel(QStringLiteral("Periodo :"), this), QStringLiteral("lblPeriodo"));
    cmbPeriodo = Controllo(new QComboBox(this), QStringLiteral("cmbPeriodo"));
    // Reserves room for this label text, so the grid does not shift when cmbAnnoSolare_Click
    // changes the label.
    lblPeriodo->setMinimumWidth(
        lblPeriodo->fontMetrics().horizontalAdvance(QStringLiteral("Quadrimestre Solare :")));
    lblDesc = Controllo(new QLabel(DescrizioneFineIniziale, this), QStringLiteral("lblDesc"));
    lblDesc->setWordWrap(true);
    Label2 = Controllo(
        new QLabel(QStringLiteral(
                       " NOTA IMPORTANTE: Se viene selezionato un periodo per il quale è già stata prodotta "
                       "la stampa non verranno prese in considerazione le eventuali nuove quote parte "
                       "inserite successivamente anche se la loro data di quietanza rientra nel periodo "
                       "scelto. Esse verranno prese in conto nel periodo successivo non ancora stampato."),
                   this),
        QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    frmRiepilogo =
        Controllo(new QGroupBox(QStringLiteral("Riepilogo DD.PP.SS."), this), QStringLiteral("frmRiepilogo"));
    Label3 =
        Controllo(new QLabel(QStringLiteral("Periodo - stampato"), frmRiepilogo), QStringLiteral("Label3"));
    lstRiepilogo = Controllo(new QListWidget(frmRiepilogo), QStringLiteral("lstRiepilogo"));
    // A fixed-pitch font gives every character the same width, so padded text lines up from row to
    // row.
    lstRiepilogo->setFont(QFont(QStringLiteral("Monospace")));
    auto* riepilogo = new QVBoxLayout(frmRiepilogo);
    riepilogo->addWidget(Label3);
    riepilogo->addWidget(lstRiepilogo);
    CmdConfer = Controllo(new QPushButton(QStringLiteral("Conferma"), this), QStringLiteral("CmdConfer"));
    CmdAnnul = Controllo(new QPushButton(QStringLiteral("Annulla/Esci"), this), QStringLiteral("CmdAnnul"));
    cmdAiuto = Controllo(new QToolButton(this), QStringLiteral("cmdAiuto"));
    cmdAiuto->setIconSize(QSize(24, 24));

    auto* scelta = new QGridLayout;
    scelta->addWidget(Label7, 0, 0);
    scelta->addWidget(cmbAnnoSolare, 0, 1);
    scelta->addWidget(lblPeriodo, 1, 0);
    scelta->addWidget(cmbPeriodo, 1, 1);
    scelta->setColumnStretch(2, 1);
    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(Label1);
    sinistra->addLayout(scelta);
    sinistra->addWidget(lblDesc);
    sinistra->addWidget(Label2);
    sinistra->addStretch();
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(sinistra, 3);
    corpo->addWidget(frmRiepilogo, 2);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdConfer);
    pulsanti->addWidget(CmdAnnul);
    pulsanti->addWidget(cmdAiuto);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addLayout(pulsanti);
    resize(680, 360);
    // The word-wrapped notes need more lines with a larger font.
    new frame::AltezzaAdattata(*this);

    // QComboBox emits activated only when the user picks an entry, so filling the boxes or setting
    // their index in code does not run these slots.
    connect(cmbAnnoSolare, &QComboBox::activated, this, &frmPeriodo::cmbAnnoSolare_Click);
    connect(cmbPeriodo, &QComboBox::activated, this, &frmPeriodo::cmbPeriodo_Click);
    connect(CmdConfer, &QPushButton::clicked, this, &frmPeriodo::CmdConfer_Click);
    connect(CmdAnnul, &QPushButton::clicked, this, &frmPeriodo::CmdAnnul_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, &frmPeriodo::cmdAiuto_Click);
    Form_Load();
}

// Builds the call's key from code and management year. A numeric code loses blanks and leading
// zeros, so "007 " with 2016 gives "7-2016"; a code that is not a number is only trimmed.
QString frmPeriodo::ChiaveBando() const
{
    bool numero = false;
    const int codice = m_ctx.CodDiret.trimmed().toInt(&numero);
    return (numero ? QString::number(codice) : m_ctx.CodDiret.trimmed()) + QLatin1Char('-') + m_ctx.AnnGest;
}

void frmPeriodo::Form_Load()
{
    AggiungiPeriodiLiberi(m_ctx);
    cmbAnnoSolare->clear();
    cmbPeriodo->clear();
    cmbAnnoSolare->addItems(AnniSolari(m_ctx.Oggi()));
    // Adding items to an empty combo box selects the first one; -1 undoes that, so the user has to
    // choose a year.
    cmbAnnoSolare->setCurrentIndex(-1);
    cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
}

void frmPeriodo::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    Form_Activate();
}

// Clears the list first, since the window may be shown more than once and the lines would
// otherwise appear twice.
void frmPeriodo::Form_Activate()
{
    lstRiepilogo->clear();
    lstRiepilogo->addItems(RiepilogoDichiarazioni(*m_ctx.DatabaseAperto, m_ctx.NumPratica));
}

// Reloads the periods for the call and tries to keep the one already chosen. At the first choice
// of a year no period is selected yet, so the box stays without a selection and nothing is
// computed.
void frmPeriodo::cmbAnnoSolare_Click()
{
    const QStringList periodi =
        PeriodiBando(*m_ctx.DatabaseAperto, m_ctx.CodDiret.trimmed().toInt(), m_ctx.AnnGest);
    // Must be read before the box is cleared below, which would lose the text.
    const QString periodoPrecedente = cmbPeriodo->count() > 0 ? cmbPeriodo->currentText() : QString();
    {
        const QSignalBlocker blocco(cmbPeriodo);
        cmbPeriodo->clear();
        cmbPeriodo->addItems(periodi);
        cmbPeriodo->setCurrentIndex(-1);
        const QString etichettaPrecedente = lblPeriodo->text();
        lblPeriodo->setText(EtichettaPeriodoDichiarazione(static_cast<int>(periodi.size())));
        // A changed label means another kind of period, where the old text has no counterpart, so
        // the first entry is taken. With the same label the old text is looked up: going from 2015
        // to 2016 with the second period chosen selects the second again, and a text no longer in
        // the list gives -1, no selection.
        if (!periodoPrecedente.isEmpty()) {
            cmbPeriodo->setCurrentIndex(
                lblPeriodo->text() != etichettaPrecedente ? 0 : cmbPeriodo->findText(periodoPrecedente));
        }
    }
    // The end depends on the year too, so a period that was kept still needs a new calculation.
    if (cmbPeriodo->currentIndex() >= 0) {
        CalcolaFinePeriodo();
    }
}

// The end of the period needs both choices, so nothing is computed until a year is selected.
void frmPeriodo::cmbPeriodo_Click()
{
    if (cmbAnnoSolare->currentIndex() >= 0) {
        CalcolaFinePeriodo();
    }
}

// Hands the two choices to the free function of the same name and spreads its result over the
// description label and the context. The label text is passed as the kind of period, so lblPeriodo
// must be up to date before this runs, and rewording it would alter the calculation.
void frmPeriodo::CalcolaFinePeriodo()
{
    // The home:: qualifier is needed because the member function hides the free function of the
    // same name.
    const FinePeriodoCalcolata fine =
        home::CalcolaFinePeriodo(ChiaveBando(), lblPeriodo->text(), cmbAnnoSolare->currentText(),
                                 cmbPeriodo->currentText(), m_ctx.Oggi());
    lblDesc->setText(fine.descrizione);
    m_ctx.FinePeriodo = fine.finePeriodo;
    // An invalid date does not overwrite the context: DataFinePeriodo keeps its earlier value,
    // although FinePeriodo has already been replaced.
    if (fine.dataFinePeriodo.isValid()) {
        m_ctx.DataFinePeriodo = fine.dataFinePeriodo;
    }
    if (lblPeriodo->text() == QLatin1String("Anno :")) {
        frame::MostraMessaggioDebug(
            m_ctx, QStringLiteral("Se vuoi modificare la data di estrazione, puoi farlo qui"));
    }
}

void frmPeriodo::CmdConfer_Click()
{
    // Both fields are written before the check below, which is given only the context and so must
    // find the new choice there.
    m_ctx.AnnoSolare = cmbAnnoSolare->currentText();
    m_ctx.Periodo = cmbPeriodo->currentText();
    // This is a warning and not a refusal: the dialog is accepted after the message too.
    if (rules::VerificaPeriodoChiuso(m_ctx)) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("Attenzione: è stato selezionato un periodo futuro. Non sarà possibile "
                           "effettuare la stampa e al trasmissione della dichiarazione di spesa."));
    }
    // Tells closeEvent that a button has already settled the outcome, so the year and period just
    // stored are not emptied. CmdAnnul_Click sets it as well, so it does not by itself mean that
    // the choice was confirmed.
    m_confermata = true;
    accept();
}

// Empties the year and period in the context, including values that were there before the window
// opened. The end of period stored by CalcolaFinePeriodo is not touched.
void frmPeriodo::CmdAnnul_Click()
{
    m_ctx.AnnoSolare.clear();
    m_ctx.Periodo.clear();
    m_confermata = true;
    reject();
}

void frmPeriodo::closeEvent(QCloseEvent* evento)
{
    // The close box leaves like "Annulla/Esci": the declaration must not open on an old period.
    if (!m_confermata) {
        m_ctx.AnnoSolare.clear();
        m_ctx.Periodo.clear();
    }
    QDialog::closeEvent(evento);
}

void frmPeriodo::cmdAiuto_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

void frmPeriodo::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        cmdAiuto_Click();
        return;
    }
    // QDialog would answer Escape with a plain reject(); going through CmdAnnul_Click also empties
    // the year and period.
    if (evento->key() == Qt::Key_Escape) {
        CmdAnnul_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

} // namespace home
