/*
 * Lays out and drives a dialog that pages through reports read once from the context. The
 * constructor builds the widgets and leaves the values empty; the first showing queues
 * Form_Activate, which fills the heading, loads m_verbali and picks the starting position. After
 * that the four arrow buttons go through VaiA, which sets m_posizione, redraws the boxes and then
 * the buttons, in that order. Positions count from 1, and 0 stands for an empty list, so the index
 * into the vector is the position minus one.
 */
#include "checklists/ui/MonitoraggioItinere.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"

namespace checklists {

using frame::Controllo;

MonitoraggioItinere::MonitoraggioItinere(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("MonitoraggioItinere"));
    setWindowTitle(QStringLiteral("Monitoraggio in itinere"));
    auto valore = [](const char* nome) { return frame::EtichettaValore(QString::fromLatin1(nome)); };
    lblDirettiva = valore("lblDirettiva");
    lblNumPratica = valore("lblNumPratica");
    lblNumDetermina = valore("lblNumDetermina");
    lblDataDetermina = valore("lblDataDetermina");
    lblConvenzioneRep = valore("lblConvenzioneRep");
    lblProgrConvenzione = valore("lblProgrConvenzione");
    LblObiettivo = valore("LblObiettivo");
    auto* criteri = Controllo(new QGroupBox(QStringLiteral(" Criteri Selezionati "), this), QStringLiteral("Frame1"));
    auto* grigliaCriteri = new QGridLayout(criteri);
    frame::DisponiCoppie(*grigliaCriteri,
                         {{new QLabel(QStringLiteral("Direttiva")), lblDirettiva},
                          {new QLabel(QStringLiteral("N. pratica")), lblNumPratica},
                          {new QLabel(QStringLiteral("N. determina")), lblNumDetermina},
                          {new QLabel(QStringLiteral("del")), lblDataDetermina},
                          {new QLabel(QStringLiteral("Num. Prot. Atto ")), lblConvenzioneRep},
                          {new QLabel(QStringLiteral("Convenzione")), lblProgrConvenzione},
                          {new QLabel(QStringLiteral("Obiettivo")), LblObiettivo}},
                         4);

    // Read-only boxes refuse typing but still let the user select and copy, and setText or clear
    // from code works on them, which MostraVerbale depends on.
    auto casella = [this](const char* nome) {
        auto* c = Controllo(new QLineEdit(this), QString::fromLatin1(nome));
        c->setReadOnly(true);
        return c;
    };
    auto area = [this](const char* nome) {
        auto* a = Controllo(new QPlainTextEdit(this), QString::fromLatin1(nome));
        a->setReadOnly(true);
        // Room for four lines in the widget's own font plus 12 pixels: a line spacing of 16 gives
        // 76.
        a->setMinimumHeight(a->fontMetrics().lineSpacing() * 4 + 12);
        return a;
    };
    txtNumVerbale = casella("txtNumVerbale");
    txtDataVerbale = casella("txtDataVerbale");
    txtTipoVerbaleDesc = casella("txtTipoVerbaleDesc");
    txtNote = area("txtNote");
    TxtOss = area("TxtOss");
    TxtEsito = casella("TxtEsito");
    auto* verbale = Controllo(new QGroupBox(this), QStringLiteral("FrameVerbale"));
    // The grid is installed on the group box, so each addWidget below makes that box the parent:
    // the fields move there from the dialog, and the labels, created without a parent, gain an
    // owner.
    auto* grigliaVerbale = new QGridLayout(verbale);
    auto etichetta = [](const char* testo) { return new QLabel(QString::fromUtf8(testo)); };
    grigliaVerbale->addWidget(etichetta("Numero verbale"), 0, 0);
    grigliaVerbale->addWidget(txtNumVerbale, 0, 1);
    grigliaVerbale->addWidget(etichetta("Data verbale"), 0, 2);
    grigliaVerbale->addWidget(txtDataVerbale, 0, 3);
    grigliaVerbale->addWidget(etichetta("Tipo verbale"), 1, 0);
    // Row span 1 and column span 3: the box covers columns 1 to 3, as the two text areas do.
    grigliaVerbale->addWidget(txtTipoVerbaleDesc, 1, 1, 1, 3);
    grigliaVerbale->addWidget(etichetta("Note"), 2, 0, Qt::AlignTop);
    grigliaVerbale->addWidget(txtNote, 2, 1, 1, 3);
    grigliaVerbale->addWidget(etichetta("Osservazioni"), 3, 0, Qt::AlignTop);
    grigliaVerbale->addWidget(TxtOss, 3, 1, 1, 3);
    grigliaVerbale->addWidget(etichetta("Esito ispezione"), 4, 0);
    grigliaVerbale->addWidget(TxtEsito, 4, 1);
    // Columns 1 and 3 share the spare width equally, while the label columns keep their natural
    // width.
    grigliaVerbale->setColumnStretch(1, 1);
    grigliaVerbale->setColumnStretch(3, 1);

    auto pulsante = [this](const char* nome, const char* immagine) {
        auto* p = Controllo(new QToolButton(this), QString::fromLatin1(nome));
        p->setIcon(frame::Immagini::Icona(QString::fromLatin1(immagine)));
        p->setIconSize(QSize(32, 32));
        return p;
    };
    cmdFirst = pulsante("cmdFirst", "imgPrimo");
    cmdPrevious = pulsante("cmdPrevious", "imgDietro");
    cmdNext = pulsante("cmdNext", "imgAvanti");
    cmdLast = pulsante("cmdLast", "imgUltimo");
    cmdAiuto = pulsante("cmdAiuto", "imgHelp");
    CmdAnnul = pulsante("CmdAnnul", "imgExit");
    cmdFirst->setToolTip(QStringLiteral("Primo"));
    cmdPrevious->setToolTip(QStringLiteral("Precedente"));
    cmdNext->setToolTip(QStringLiteral("Successivo"));
    cmdLast->setToolTip(QStringLiteral("Ultimo"));
    cmdAiuto->setToolTip(QStringLiteral("Aiuto"));
    CmdAnnul->setToolTip(QStringLiteral("Chiudi"));
    // Starts empty; AggiornaNavigazione writes the counter once there are at least two reports.
    lblPosizioneRecord = frame::Etichetta(QString(), QStringLiteral("lblPosizioneRecord"));
    // Has no parent yet; the addLayout call below hands it to the dialog's main layout.
    auto* comandi = new QHBoxLayout;
    comandi->addWidget(cmdFirst);
    comandi->addWidget(cmdPrevious);
    comandi->addWidget(lblPosizioneRecord);
    comandi->addWidget(cmdNext);
    comandi->addWidget(cmdLast);
    comandi->addStretch(1);
    comandi->addWidget(cmdAiuto);
    comandi->addWidget(CmdAnnul);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteri);
    // The stretch of 1 gives the report group the extra height when the window grows.
    layout->addWidget(verbale, 1);
    layout->addLayout(comandi);

    connect(cmdFirst, &QToolButton::clicked, this, [this] { cmdFirst_Click(); });
    connect(cmdPrevious, &QToolButton::clicked, this, [this] { cmdPrevious_Click(); });
    connect(cmdNext, &QToolButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdLast, &QToolButton::clicked, this, [this] { cmdLast_Click(); });
    connect(cmdAiuto, &QToolButton::clicked, this, [this] { cmdAiuto_Click(); });
    connect(CmdAnnul, &QToolButton::clicked, this, [this] { CmdAnnul_Click(); });
    // expandedTo takes the larger value in each dimension: a minimum hint of 800 x 500 gives 800 x
    // 560.
    resize(QSize(760, 560).expandedTo(minimumSizeHint()));
    new frame::AltezzaAdattata(*this, true);
}

// The zero timer lets the showing finish before Form_Activate runs from the event loop. Two
// showings before the loop turns queue two calls, and the second one returns at the flag test in
// Form_Activate. With the dialog as context, a pending call is dropped if the dialog is destroyed.
void MonitoraggioItinere::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_primaAttivazione) {
        QTimer::singleShot(0, this, &MonitoraggioItinere::Form_Activate);
    }
}

// F1 stops here; other keys must reach QDialog, which closes the window on Escape.
void MonitoraggioItinere::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        cmdAiuto_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void MonitoraggioItinere::Form_Activate()
{
    if (!m_primaAttivazione) {
        return;
    }
    // Cleared before the reading below, so that a call arriving meanwhile returns at once and the
    // fill runs a single time.
    m_primaAttivazione = false;
    // The code goes through a number, which drops leading zeros: "007" and "2012" read "7 - 2012".
    // A code that is not a number reads 0.
    lblDirettiva->setText(frame::TraSpazi(QString::number(m_ctx.CodDiret.toInt()) + QStringLiteral(" - ") + m_ctx.AnnGest));
    lblNumPratica->setText(frame::TraSpazi(m_ctx.NumPratica));
    lblNumDetermina->setText(frame::TraSpazi(m_ctx.NumDetermina));
    lblDataDetermina->setText(frame::TraSpazi(m_ctx.DataDetermina));
    lblConvenzioneRep->setText(frame::TraSpazi(m_ctx.ConvenzioneRep));
    lblProgrConvenzione->setText(frame::TraSpazi(QString::number(m_ctx.ProgrConvenzione)));
    LblObiettivo->setText(frame::TraSpazi(m_ctx.Obiettivo));
    m_verbali = LeggiVerbaliMonitoraggio(m_ctx);
    m_posizione = m_verbali.empty() ? 0 : 1;
    // With one report or none there is nowhere to go, so arrows and counter disappear. A single
    // report is still shown; with none the boxes stay empty, as they were built.
    if (m_verbali.size() <= 1) {
        NascondiNavigazione();
        lblPosizioneRecord->hide();
        if (!m_verbali.empty()) {
            MostraVerbale();
        }
        return;
    }
    MostraVerbale();
    // All four buttons go on first, then AggiornaNavigazione turns off the two that lead
    // backwards, since the position is 1. In the opposite order those two would stay enabled.
    AbilitaNavigazione();
    AggiornaNavigazione();
}

void MonitoraggioItinere::MostraVerbale()
{
    // Every box is emptied first, so that nothing of the report shown before stays beside this one.
    for (QLineEdit* casella : {txtNumVerbale, txtDataVerbale, txtTipoVerbaleDesc, TxtEsito}) {
        casella->clear();
    }
    txtNote->clear();
    TxtOss->clear();
    // Position 0, the empty list, ends here with the boxes blank, and the access below stays
    // inside the vector.
    if (m_posizione < 1 || m_posizione > Numero()) {
        return;
    }
    const VerbaleMonitoraggio& verbale = m_verbali.at(static_cast<std::size_t>(m_posizione - 1));
    txtNumVerbale->setText(verbale.numVerbale);
    txtDataVerbale->setText(verbale.dataVerbale);
    txtTipoVerbaleDesc->setText(verbale.tipoVerbaleDesc);
    txtNote->setPlainText(verbale.note);
    TxtOss->setPlainText(verbale.osservazioni);
    TxtEsito->setText(verbale.esito);
}

// Takes the base picture name and adds a D for the disabled look: "imgPrimo" becomes "imgPrimoD".
// Pass the name without the D, and keep a picture under both names.
void MonitoraggioItinere::Abilita(QToolButton* pulsante, const QString& immagine, bool abilitato)
{
    pulsante->setEnabled(abilitato);
    pulsante->setIcon(frame::Immagini::Icona(abilitato ? immagine : immagine + QLatin1Char('D')));
}

void MonitoraggioItinere::NascondiNavigazione()
{
    for (QToolButton* pulsante : {cmdFirst, cmdPrevious, cmdNext, cmdLast}) {
        pulsante->hide();
    }
}

void MonitoraggioItinere::AbilitaNavigazione()
{
    Abilita(cmdFirst, QStringLiteral("imgPrimo"), true);
    Abilita(cmdPrevious, QStringLiteral("imgDietro"), true);
    Abilita(cmdNext, QStringLiteral("imgAvanti"), true);
    Abilita(cmdLast, QStringLiteral("imgUltimo"), true);
}

// Matches the buttons and the counter to m_posizione. Of three reports, position 3 turns off the
// forward pair, 1 the backward pair, and 2 leaves all four on with the counter "( 2 / 3 )". A
// count of one or less is handled first, because a lone report is both first and last.
void MonitoraggioItinere::AggiornaNavigazione()
{
    if (Numero() <= 1) {
        NascondiNavigazione();
        return;
    }
    if (m_posizione == Numero()) {
        Abilita(cmdFirst, QStringLiteral("imgPrimo"), true);
        Abilita(cmdPrevious, QStringLiteral("imgDietro"), true);
        Abilita(cmdNext, QStringLiteral("imgAvanti"), false);
        Abilita(cmdLast, QStringLiteral("imgUltimo"), false);
    } else if (m_posizione == 1) {
        Abilita(cmdFirst, QStringLiteral("imgPrimo"), false);
        Abilita(cmdPrevious, QStringLiteral("imgDietro"), false);
        Abilita(cmdNext, QStringLiteral("imgAvanti"), true);
        Abilita(cmdLast, QStringLiteral("imgUltimo"), true);
    } else {
        AbilitaNavigazione();
    }
    lblPosizioneRecord->setText(QStringLiteral("( ") + QString::number(m_posizione) + QStringLiteral(" / ") +
                                QString::number(Numero()) + QStringLiteral(" )"));
}

// Does not check its argument: callers pass 1 to Numero(). The position must change before the two
// calls, as both read it.
void MonitoraggioItinere::VaiA(int posizione)
{
    m_posizione = posizione;
    MostraVerbale();
    AggiornaNavigazione();
}

void MonitoraggioItinere::cmdFirst_Click()
{
    // Positions 0 and 1 do nothing. The test is needed besides the disabled button, since the
    // handler is public and can be called directly.
    if (m_posizione >= 2) {
        VaiA(1);
    }
}

void MonitoraggioItinere::cmdPrevious_Click()
{
    if (m_posizione >= 2) {
        VaiA(m_posizione - 1);
    }
}

void MonitoraggioItinere::cmdNext_Click()
{
    // Also covers the empty list, where 0 < 0 fails, and a lone report, where 1 < 1 fails.
    if (m_posizione < Numero()) {
        VaiA(m_posizione + 1);
    }
}

void MonitoraggioItinere::cmdLast_Click()
{
    // Already at the end means no redraw.
    if (m_posizione < Numero()) {
        VaiA(Numero());
    }
}

// Tells the user where the guide is, with the folder in the platform's own separators; it does not
// open the document.
void MonitoraggioItinere::cmdAiuto_Click()
{
    m_ctx.messaggi.Mostra(QStringLiteral("Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova "
                                         "nella cartella ") +
                          QDir::toNativeSeparators(m_ctx.CartellaProgramma()));
}

void MonitoraggioItinere::CmdAnnul_Click()
{
    // Goes through QDialog's close handling, so a dialog run with exec() ends as rejected.
    close();
}

} // namespace checklists
