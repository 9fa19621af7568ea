/*
 * Builds a top-level window of labels and buttons and turns each click into the opening of a frame
 * window or the end of the program. The constructor wires the buttons to their slots; the first
 * show may go straight to the transfer window, depending on the start mode. Requests to end arrive
 * as an exception, a signal or a close event, and all meet in TerminaProgramma. The context is
 * held by reference, so it must outlive the window.
 */
#include "app/FinestraPrincipaleProvvisoria.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/ui/Frm_Impostazioni.h"
#include "frame/ui/frmBackup.h"
#include "frame/ui/frmImportExport.h"
#include "frame/ui/frmOpzioni.h"
#include "platform/FineProgramma.h"

namespace app {

namespace {

QPushButton* Pulsante(const QString& nome, const QString& testo, QWidget* genitore)
{
    // The parent owns the button, so no one deletes it by hand.
    auto* pulsante = new QPushButton(testo, genitore);
    pulsante->setObjectName(nome);
    return pulsante;
}

} // namespace

FinestraPrincipaleProvvisoria::FinestraPrincipaleProvvisoria(platform::Contesto& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Orvalda"));
    auto* layout = new QVBoxLayout(this);
    auto* versione = new QLabel(ctx.VersioneProgramma, this);
    versione->setObjectName(QStringLiteral("lblVersione"));
    auto* operatore = new QLabel(ctx.DenominazioneOperatore, this);
    operatore->setObjectName(QStringLiteral("lblOperatore"));
    CmdSeleDB = Pulsante(QStringLiteral("CmdSeleDB"),
                         QStringLiteral("Selezione Base Dati / Nuova Installazione"), this);
    cmdImportExport = Pulsante(QStringLiteral("cmdImportExport"),
                               QStringLiteral("Importa / Esporta su un altro computer la Base Dati"), this);
    cmdBackup = Pulsante(QStringLiteral("cmdBackup"), QStringLiteral("Backup / Ripristino"), this);
    cmdOpzioni = Pulsante(QStringLiteral("cmdOpzioni"), QStringLiteral("Opzioni"), this);
    CmdEsci = Pulsante(QStringLiteral("CmdEsci"), QStringLiteral("Esci"), this);
    layout->addWidget(versione);
    layout->addWidget(operatore);
    for (QPushButton* pulsante : {CmdSeleDB, cmdImportExport, cmdBackup, cmdOpzioni}) {
        layout->addWidget(pulsante);
    }
    // The stretch takes the spare height and keeps the exit button at the bottom, apart from the
    // others.
    layout->addStretch();
    layout->addWidget(CmdEsci);
    connect(CmdSeleDB, &QPushButton::clicked, this, &FinestraPrincipaleProvvisoria::CmdSeleDB_Click);
    connect(cmdImportExport, &QPushButton::clicked, this,
            &FinestraPrincipaleProvvisoria::cmdImportExport_Click);
    connect(cmdBackup, &QPushButton::clicked, this, &FinestraPrincipaleProvvisoria::cmdBackup_Click);
    connect(cmdOpzioni, &QPushButton::clicked, this, &FinestraPrincipaleProvvisoria::cmdOpzioni_Click);
    connect(CmdEsci, &QPushButton::clicked, this, &FinestraPrincipaleProvvisoria::CmdEsci_Click);
    frame::CaricaOpzioniMenu(ctx);
    resize(460, 320);
}

void FinestraPrincipaleProvvisoria::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Qt sends a show event each time the window reappears, so the start mode is looked at on the
    // first one only.
    if (!m_primaAttivazione) {
        return;
    }
    m_primaAttivazione = false;
    // Import start mode: the database is about to be replaced, so only the transfer is offered.
    if (m_ctx.ModalitaAvvio == QLatin1String("Avvio_Importa")) {
        for (QPushButton* pulsante : {CmdSeleDB, cmdImportExport, cmdBackup, cmdOpzioni}) {
            pulsante->hide();
        }
        cmdImportExport_Click();
    }
}

void FinestraPrincipaleProvvisoria::CmdSeleDB_Click()
{
    // The settings window can ask for the end by throwing; it is caught here because exceptions
    // must not cross Qt's event loop.
    try {
        frame::Frm_Impostazioni::Apri(m_ctx, m_ctx.ModalitaImpostazioni, this);
    } catch (const platform::FineProgramma& fine) {
        TerminaProgramma(fine.codice);
    }
}

void FinestraPrincipaleProvvisoria::cmdImportExport_Click()
{
    frame::frmImportExport* finestra = frame::frmImportExport::Apri(m_ctx, this);
    // Apri can return null, and then there is no window whose request to end could be listened to.
    if (finestra != nullptr) {
        connect(finestra, &frame::frmImportExport::ProgrammaDaTerminare, this,
                [this] { TerminaProgramma(0); });
    }
}

void FinestraPrincipaleProvvisoria::cmdBackup_Click()
{
    frame::frmBackup* finestra = frame::frmBackup::Apri(m_ctx, this);
    if (finestra != nullptr) {
        connect(finestra, &frame::frmBackup::ProgrammaDaTerminare, this, [this] { TerminaProgramma(0); });
    }
}

void FinestraPrincipaleProvvisoria::cmdOpzioni_Click()
{
    // exec() returns only when the dialog is closed, so it can live on the stack.
    frame::frmOpzioni finestra(m_ctx, this);
    finestra.exec();
}

void FinestraPrincipaleProvvisoria::CmdEsci_Click()
{
    // Goes through closeEvent, so the button and the window's own close control end the program
    // the same way.
    close();
}

void FinestraPrincipaleProvvisoria::TerminaProgramma(int codice)
{
    // The program can end with no database open, hence the test.
    if (m_ctx.DatabaseAperto) {
        m_ctx.DatabaseAperto->Chiudi();
    }
    // Only tells the event loop to stop: control returns to the caller, and the code becomes the
    // result of exec().
    QApplication::exit(codice);
}

void FinestraPrincipaleProvvisoria::closeEvent(QCloseEvent* evento)
{
    evento->accept();
    TerminaProgramma(0);
}

} // namespace app
