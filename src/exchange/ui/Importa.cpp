/*
 * Runs the import of an exchange file from a modal window: choice of file, two stop options, then
 * a wait panel with progress and a stop button. The chosen path lives in the text of lblSelezFile,
 * where NessunFile means none. The run takes place on the window's own thread and handles pending
 * events as it reports progress, so clicks and close requests arrive in the middle of it. The flag
 * m_inCorso guards against those: while it is set, a second start is ignored and the window
 * refuses to close.
 */
#include "exchange/ui/Importa.h"

#include <algorithm>
#include <limits>

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "server/ui/PannelloAttesa.h"

namespace exchange {

using frame::Controllo;

namespace {

// The exchange files' names begin with TORVEXIN in any letter case: the filter spells every case,
// since the file dialog matches patterns as the file system does.
const QString FiltroImport =
    QStringLiteral("File di importazione TORVEXIN ([Tt][Oo][Rr][Vv][Ee][Xx][Ii][Nn]*);;Tutti i files (*)");

// Auto-default is switched off so that Enter pressed elsewhere in the dialog does not set off one
// of these buttons.
QPushButton* PulsanteImmagine(const QString& testo, const QString& immagine, const QString& nome,
                              QWidget* genitore)
{
    auto* pulsante = Controllo(new QPushButton(testo, genitore), nome);
    pulsante->setIcon(frame::Immagini::Icona(immagine));
    pulsante->setIconSize(QSize(32, 32));
    pulsante->setAutoDefault(false);
    return pulsante;
}

} // namespace

// A null opzioni or visualizzatore selects the window's own Qt object; a pointer that is given
// takes its place, and its object stays the caller's to delete.
Importa::Importa(platform::Contesto& ctx, FasiImportazione fasi, QWidget* parent, OpzioniImport* opzioni,
                 VisualizzatoreLog* visualizzatore)
    : QDialog(parent), m_ctx(ctx), m_fasi(std::move(fasi)), m_opzioniQt(this), m_visualizzatoreQt(this),
      m_opzioni(opzioni != nullptr ? *opzioni : static_cast<OpzioniImport&>(m_opzioniQt)),
      m_visualizzatore(visualizzatore != nullptr ? *visualizzatore
                                                 : static_cast<VisualizzatoreLog&>(m_visualizzatoreQt))
{
    setObjectName(QStringLiteral("Importa"));
    setWindowTitle(TitoloImporta);
    setModal(true);

    // Everything the user may not touch during a run goes under this one widget, so a single
    // setEnabled covers it. The wait panel is a child of the window instead, which keeps the stop
    // button usable.
    m_comandi = Controllo(new QWidget(this), QStringLiteral("fraComandi"));
    auto* file =
        Controllo(new QGroupBox(QStringLiteral("File da importare"), m_comandi), QStringLiteral("fraFile"));
    cmdSelezFile = Controllo(new QToolButton(file), QStringLiteral("cmdSelezFile"));
    cmdSelezFile->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdSelezFile->setIconSize(QSize(24, 24));
    cmdSelezFile->setToolTip(QStringLiteral("Seleziona il file contenente i dati da importare"));
    lblFileSelezionato = Controllo(new QLabel(QStringLiteral("File selezionato:"), file),
                                   QStringLiteral("lblFileSelezionato"));
    lblSelezFile = frame::EtichettaValore(QStringLiteral("lblSelezFile"));
    lblSelezFile->setParent(file);
    lblSelezFile->setWordWrap(true);
    // A path holding characters such as "<" and ">" is shown literally and not read as rich text.
    lblSelezFile->setTextFormat(Qt::PlainText);
    lblSelezFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblSelezFile->setMinimumWidth(360);
    auto* righeFile = new QHBoxLayout(file);
    righeFile->addWidget(cmdSelezFile, 0, Qt::AlignTop);
    righeFile->addWidget(lblFileSelezionato, 0, Qt::AlignTop);
    righeFile->addWidget(lblSelezFile, 1);

    auto* opzioniBox =
        Controllo(new QGroupBox(QStringLiteral("Opzioni"), m_comandi), QStringLiteral("fraOpzioni"));
    chkErrMsg = Controllo(new QCheckBox(QStringLiteral("Arresta ad ogni messaggio di errore"), opzioniBox),
                          QStringLiteral("chkErrMsg"));
    chkSovrascrittura =
        Controllo(new QCheckBox(QStringLiteral("Arresta in caso di sovrascrittura."), opzioniBox),
                  QStringLiteral("chkSovrascrittura"));
    auto* righeOpzioni = new QVBoxLayout(opzioniBox);
    // As wide as their texts: a click beside a box's text does not tick it.
    righeOpzioni->addWidget(chkErrMsg, 0, Qt::AlignLeft);
    righeOpzioni->addWidget(chkSovrascrittura, 0, Qt::AlignLeft);

    cmdImport = PulsanteImmagine(QStringLiteral("Importa il file selezionato"), QStringLiteral("imgImporta"),
                                 QStringLiteral("cmdImport"), m_comandi);
    cmdAiuto = PulsanteImmagine(QStringLiteral("Aiuto"), QStringLiteral("imgHelp"),
                                QStringLiteral("cmdAiuto"), m_comandi);
    cmdEsci = PulsanteImmagine(QStringLiteral("Torna alla schermata principale"), QStringLiteral("imgExit"),
                               QStringLiteral("cmdEsci"), m_comandi);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdImport);
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addWidget(cmdEsci);

    auto* comandi = new QVBoxLayout(m_comandi);
    comandi->setContentsMargins(0, 0, 0, 0);
    comandi->addWidget(file);
    comandi->addWidget(opzioniBox);
    comandi->addLayout(pulsanti);

    Panel_Attesa = new server::PannelloAttesa(this);
    Panel_Attesa->setObjectName(QStringLiteral("Panel_Attesa"));
    Panel_Attesa->LblInf->setText(QStringLiteral("Importazione in corso, attendere..."));
    Panel_Attesa->LblInf2->hide();
    Panel_Attesa->PrgBar->setObjectName(QStringLiteral("ProgressBar1"));
    cmdBlocca = Controllo(new QPushButton(QStringLiteral("blocca importazione"), Panel_Attesa),
                          QStringLiteral("cmdBlocca"));
    cmdBlocca->setAutoDefault(false);
    // Places the button only when the panel's layout is a box layout; with another kind it stays a
    // child of the panel outside the layout.
    if (auto* pannello = qobject_cast<QBoxLayout*>(Panel_Attesa->layout())) {
        pannello->addWidget(cmdBlocca, 0, Qt::AlignRight);
    }
    m_stato.avanzamento.Imposta(
        [this](qint64 valore, qint64 totale) { MostraAvanzamento(valore, totale); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_comandi);
    layout->addWidget(Panel_Attesa);
    new frame::AltezzaAdattata(*this);

    connect(cmdSelezFile, &QToolButton::clicked, this, &Importa::cmdSelezFile_Click);
    connect(chkErrMsg, &QCheckBox::clicked, this, &Importa::chkErrMsg_Click);
    connect(cmdAiuto, &QPushButton::clicked, this, &Importa::cmdAiuto_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &Importa::close);
    connect(cmdImport, &QPushButton::clicked, this, &Importa::cmdImport_Click);
    connect(cmdBlocca, &QPushButton::clicked, this, &Importa::cmdBlocca_Click);

    // The load: no run under way, no file, stop at each error (which asks before each overwrite).
    Panel_Attesa->hide();
    lblSelezFile->setText(NessunFile);
    chkErrMsg->setChecked(true);
    // Called by hand because setChecked does not emit clicked, the signal this slot is connected
    // to. The call ticks and locks the overwrite box to match.
    chkErrMsg_Click();
    m_stato.FermaSuErrore = true;
}

void Importa::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_primaAttivazione) {
        // After the window has appeared, as the first activation of the window does.
        QTimer::singleShot(0, this, &Importa::Form_Activate);
    }
}

void Importa::Form_Activate()
{
    // Each show before the first activation queues another call, so the flag is tested again here:
    // the first call clears it and later ones return. The file dialog thus opens by itself once.
    if (!m_primaAttivazione) {
        return;
    }
    m_primaAttivazione = false;
    cmdSelezFile->click();
}

QString Importa::ScegliFileImport()
{
    const QString scelto = m_ctx.selettori.ScegliFile(
        QStringLiteral("Seleziona il file contenente i dati da importare..."), FiltroImport);
    // A cancelled dialog becomes NessunFile, the same value the label holds when there is no file,
    // so callers have one case to test.
    return scelto.isEmpty() ? NessunFile : scelto;
}

void Importa::cmdSelezFile_Click()
{
    const QString scelto = ScegliFileImport();
    // A cancelled choice keeps the file chosen before.
    if (scelto != NessunFile) {
        lblSelezFile->setText(scelto);
    }
}

// Stopping at errors implies stopping at overwrites, so ticking this box ticks the other and locks
// it. Unticking only unlocks the other box, which keeps its tick until the user changes it.
void Importa::chkErrMsg_Click()
{
    if (chkErrMsg->isChecked()) {
        chkSovrascrittura->setChecked(true);
        chkSovrascrittura->setEnabled(false);
        m_stato.FermaSuSovrascrittura = true;
    } else {
        chkSovrascrittura->setEnabled(true);
    }
}

// Registers the same progress callback again, this time with the given interval.
void Importa::IntervalloAvanzamento(int millisecondi)
{
    m_stato.avanzamento.Imposta([this](qint64 valore, qint64 totale) { MostraAvanzamento(valore, totale); },
                                millisecondi);
}

void Importa::MostraAvanzamento(qint64 valore, qint64 totale)
{
    // The bar counts in int: a total beyond it is shown in larger units.
    constexpr qint64 Massimo = std::numeric_limits<int>::max();
    // The added 1 makes the unit large enough for the scaled total to fit an int. A total of
    // 3000000000 gives 3000000000 / 2147483647 + 1 = 2, so the bar runs to 1500000000 and a value
    // of 1000000000 stands at 500000000.
    const qint64 unita = totale > Massimo ? totale / Massimo + 1 : 1;
    // A total of 0 is raised to 1, since a range of 0 to 0 would turn the bar into a busy
    // indicator.
    Panel_Attesa->PrgBar->setRange(0, static_cast<int>(std::max<qint64>(totale, 1) / unita));
    Panel_Attesa->PrgBar->setValue(static_cast<int>(valore / unita));
    // The window paints and answers meanwhile: the stop button above all.
    QCoreApplication::processEvents();
}

void Importa::cmdBlocca_Click()
{
    if (!m_inCorso) {
        return;
    }
    // This only records the request and returns to the run, which is still on the call stack below
    // this click. The button stays disabled until the panel is next shown for a run.
    m_stato.avanzamento.RichiediBlocco();
    cmdBlocca->setEnabled(false);
}

void Importa::cmdAiuto_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

void Importa::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        cmdAiuto_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void Importa::closeEvent(QCloseEvent* evento)
{
    // A run under way ends by itself: the window stays until then.
    if (m_inCorso) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

// Escape reaches a QDialog through reject without passing through closeEvent, so the running
// import has to be guarded here as well.
void Importa::reject()
{
    if (!m_inCorso) {
        QDialog::reject();
    }
}

void Importa::cmdImport_Click()
{
    // Events are handled during a run, so this slot could be entered again before the first call
    // has returned.
    if (m_inCorso) {
        return;
    }
    if (lblSelezFile->text() == NessunFile) {
        m_ctx.messaggi.Mostra(QStringLiteral("Selezionare il file con i dati da importare."), TitoloImporta,
                              platform::Icona::Critico);
        cmdSelezFile->setFocus();
        return;
    }
    if (!chkErrMsg->isChecked()) {
        chkSovrascrittura->setEnabled(true);
    }
    // The path and both options are copied here, so the run works from the values they had at the
    // start.
    const ParametriImportazione parametri{lblSelezFile->text(), chkErrMsg->isChecked(),
                                          chkSovrascrittura->isChecked()};
    AttesaImportazione attesa;
    // Each run starts with an empty bar and a working stop button, even when the previous one was
    // stopped and left the button disabled.
    attesa.Mostra = [this] {
        Panel_Attesa->PrgBar->setRange(0, 1);
        Panel_Attesa->PrgBar->setValue(0);
        cmdBlocca->setEnabled(true);
        Panel_Attesa->show();
    };
    attesa.Nascondi = [this] { Panel_Attesa->hide(); };
    attesa.Cedi = [] { QCoreApplication::processEvents(); };

    // The window's commands wait for the run's end.
    m_inCorso = true;
    m_comandi->setEnabled(false);
    CorsaImportazione corsa{m_ctx, m_stato, m_opzioni, m_visualizzatore};
    try {
        m_esito = EseguiImport(corsa, parametri, m_fasi, attesa);
    } catch (...) {
        // Whatever is thrown, the window must become usable again before the exception goes on:
        // with m_inCorso left set, it could neither be closed nor start another run.
        m_comandi->setEnabled(true);
        m_inCorso = false;
        Panel_Attesa->hide();
        throw;
    }
    m_comandi->setEnabled(true);
    m_inCorso = false;
}

void ApriImporta(platform::Contesto& ctx, QWidget* parent)
{
    // The window lives on the stack and exec returns when it closes, so it is destroyed here along
    // with its run state, and the next opening starts afresh.
    Importa finestra(ctx, FasiProgramma(), parent);
    finestra.exec();
}

} // namespace exchange
