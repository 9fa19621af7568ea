/*
 * Lets the user choose between two ways of assigning expense documents and opens the matching
 * window through a callback supplied by the creator. Confirming shows a wait panel and cursor,
 * runs the callback and closes the dialog as accepted; Esci rejects it. One flag, shared by the
 * confirm handler and the routine that ends the wait, makes the wait end once, whichever caller
 * comes first.
 */
#include "shares/ui/SelMetodoImp.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"

namespace shares {

namespace {

using frame::Controllo;

constexpr int ContestoAiutoFinestra = 30300;
constexpr int ArgomentoAiuto = 30600;

QLabel* Nota(const QString& testo, const QString& nome)
{
    auto* nota = Controllo(new QLabel(testo), nome);
    // The notes sit under their option's text.
    nota->setIndent(24);
    return nota;
}

} // namespace

SelMetodoImp::SelMetodoImp(platform::Contesto& ctx, ApritoriMetodoImp apritori, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_apritori(std::move(apritori))
{
    setObjectName(QStringLiteral("SelMetodoImp"));
    setWindowTitle(QStringLiteral("Rilevazione Spese - metodo di imputazione"));

    Label1 = Controllo(new QLabel(QStringLiteral("Selezionare il metodo di imputazione delle quote parte:")),
                       QStringLiteral("Label1"));
    optGsuAF = Controllo(new QRadioButton(QStringLiteral("   giustificativi di spesa sulle attività")),
                         QStringLiteral("optGsuAF"));
    Label2 = Nota(QStringLiteral("(assegnazione dei giustificativi di spesa ad un progetto)"),
                  QStringLiteral("Label2"));
    optAFsuG = Controllo(new QRadioButton(QStringLiteral("   attività sui giustificativi di spesa")),
                         QStringLiteral("optAFsuG"));
    Label3 = Nota(QStringLiteral("(assegnazione di un giustificativo di spesa ai progetti)"),
                  QStringLiteral("Label3"));
    CmdConfer = Controllo(new QPushButton(QStringLiteral("Conferma")), QStringLiteral("CmdConfer"));
    CmdAnnul = Controllo(new QPushButton(QStringLiteral("Esci")), QStringLiteral("CmdAnnul"));
    cmdAiuto = Controllo(new QToolButton, QStringLiteral("cmdAiuto"));
    cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    cmdAiuto->setIconSize(QSize(32, 32));
    cmdAiuto->setToolTip(QStringLiteral("Aiuto"));
    // With autoDefault off on both, QDialog picks neither button as the one Enter presses.
    CmdConfer->setAutoDefault(false);
    CmdAnnul->setAutoDefault(false);

    Panel_Attesa = Controllo(new QFrame, QStringLiteral("Panel_Attesa"));
    Panel_Attesa->setFrameShape(QFrame::Panel);
    Panel_Attesa->setFrameShadow(QFrame::Raised);
    auto* attesa = new QHBoxLayout(Panel_Attesa);
    attesa->addWidget(new QLabel(QStringLiteral("Estrazione dati in corso...")), 0, Qt::AlignCenter);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdConfer);
    pulsanti->addWidget(CmdAnnul);

    // The layouts make this dialog the parent of the controls. The radio buttons exclude each
    // other because they share that parent, so moving one into another container would break the
    // exclusion.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(optGsuAF);
    layout->addWidget(Label2);
    layout->addWidget(optAFsuG);
    layout->addWidget(Label3);
    layout->addWidget(Panel_Attesa);
    layout->addLayout(pulsanti);

    connect(CmdConfer, &QPushButton::clicked, this, &SelMetodoImp::CmdConfer_Click);
    connect(CmdAnnul, &QPushButton::clicked, this, &SelMetodoImp::CmdAnnul_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, &SelMetodoImp::cmdAiuto_Click);

    // Load.
    Panel_Attesa->hide();
    m_contestoAiuto = ContestoAiutoFinestra;
    optGsuAF->setChecked(true);
}

void SelMetodoImp::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    CmdConfer->setFocus();
}

void SelMetodoImp::CmdConfer_Click()
{
    Panel_Attesa->show();
    // Paints the panel now, since the opener called below may block before control returns to this
    // event loop.
    QApplication::processEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_inAttesa = true;
    // The opened window's own event loop runs this once it shows: the wait ends at its first
    // activation.
    QTimer::singleShot(0, this, [this] { FineAttesa(); });
    const bool rendicon = optGsuAF->isChecked();
    // An empty std::function means no window was supplied for this choice and leads to the
    // message.
    const std::function<void()>& apri = rendicon ? m_apritori.Rendicon : m_apritori.RendiconR;
    if (apri) {
        apri();
    } else {
        // Ends the wait first, so the message does not appear under the wait cursor.
        FineAttesa();
        m_ctx.messaggi.Mostra(
            QStringLiteral("La funzione \"%1\" non è ancora disponibile in questa versione del programma.")
                .arg(rendicon ? optGsuAF->text().trimmed() : optAFsuG->text().trimmed()),
            QString(), platform::Icona::Informazione);
    }
    // Covers an opener that returned without running an event loop; if the wait is already over,
    // this does nothing. The dialog closes as accepted even when only the message was shown.
    FineAttesa();
    accept();
}

// Qt stacks override cursors, so each one set needs one restore. The first call after a confirm
// clears the flag and restores the cursor; a later one finds it false and leaves cursors set
// elsewhere alone.
void SelMetodoImp::FineAttesa()
{
    if (m_inAttesa) {
        m_inAttesa = false;
        Panel_Attesa->hide();
        QApplication::restoreOverrideCursor();
    }
}

void SelMetodoImp::CmdAnnul_Click()
{
    reject();
}

void SelMetodoImp::cmdAiuto_Click()
{
    frame::MostraAiuto(m_ctx, ArgomentoAiuto);
}

} // namespace shares
