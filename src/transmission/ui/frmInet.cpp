/*
 * Takes the sender's address, builds the attachment for the calling mode and uploads it, from a
 * single modal window that serves both the final report and the expense declaration. The opening
 * function puts the mode into the shared context and clears the success flag; the send command
 * reads the first and sets the second, and the flag is what the caller gets back. While a request
 * is pending the commands are disabled and the window refuses to be dismissed.
 */
#include "transmission/ui/frmInet.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/RoutineComuni.h"
#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "platform/Errore.h"
#include "transmission/ControlloVersione.h"
#include "transmission/InvioAllegato.h"
#include "transmission/ui/ComandiTrasmissione.h"

namespace transmission {

using frame::Controllo;

namespace {

constexpr int ArgomentoAiuto = 6000;

} // namespace

frmInet::frmInet(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmInet"));
    setWindowTitle(QStringLiteral("Invio dati di costo"));

    auto* spiegazione =
        new QLabel(QStringLiteral("Cliccare il pulsante per l'invio dei dati di costo..."), this);
    auto* mittente = new QLabel(QStringLiteral("Mittente:"), this);
    txFrom = Controllo(new QLineEdit(this), QStringLiteral("txFrom"));
    mittente->setBuddy(txFrom);
    MostraIndirizzoAlFuoco(ctx, txFrom);

    const VoceComando invia = CreaVoce(this, QStringLiteral("Cmd_Send"), QStringLiteral("imgMail"),
                                       QStringLiteral("lblSend"), QStringLiteral("Invia"));
    const VoceComando aiuto = CreaVoce(this, QStringLiteral("cmdAiuto"), QStringLiteral("imgHelp"),
                                       QStringLiteral("lblAiuto"), QStringLiteral("Aiuto"));
    const VoceComando esci = CreaVoce(this, QStringLiteral("Cmd_Esci"), QStringLiteral("imgExit"),
                                      QStringLiteral("lblEsci"), QStringLiteral("Esci"));
    Cmd_Send = invia.pulsante;
    cmdAiuto = aiuto.pulsante;
    Cmd_Esci = esci.pulsante;
    connect(Cmd_Send, &QToolButton::clicked, this, &frmInet::Cmd_Send_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, &frmInet::cmdAiuto_Click);
    connect(Cmd_Esci, &QToolButton::clicked, this, &frmInet::Cmd_Esci_Click);

    // The text given here is only a starting value: MostraAttesa replaces it before showing the
    // panel.
    Panel_Attesa = CreaPannelloAttesa(this, TestoEstrazione);

    auto* indirizzo = new QGridLayout;
    indirizzo->addWidget(mittente, 0, 0);
    indirizzo->addWidget(txFrom, 0, 1);
    indirizzo->setColumnStretch(1, 1);
    auto* comandi = new QGridLayout;
    int colonna = 0;
    for (const VoceComando& voce : {invia, aiuto, esci}) {
        comandi->addWidget(voce.pulsante, 0, colonna, Qt::AlignHCenter);
        comandi->addWidget(voce.didascalia, 1, colonna, Qt::AlignHCenter);
        ++colonna;
    }
    auto* principale = new QVBoxLayout(this);
    principale->addWidget(spiegazione);
    principale->addLayout(indirizzo);
    principale->addWidget(Panel_Attesa);
    principale->addLayout(comandi);
    resize(440, sizeHint().height());
    // The captions wrap: the height follows them.
    new frame::AltezzaAdattata(*this);
}

void frmInet::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    txFrom->setFocus();
}

// Escape and the window's close button also arrive here in a QDialog, so this one test covers them
// together with Cmd_Esci. Accepting the dialog is not affected.
void frmInet::reject()
{
    // No leaving while a request waits: its answer decides the outcome.
    if (!m_occupata) {
        QDialog::reject();
    }
}

void frmInet::AbilitaComandi(bool abilita)
{
    // The flag and the controls change together: disabled buttons alone would not stop Escape,
    // which reject blocks through the flag.
    m_occupata = !abilita;
    // The casts give the list a single element type, which a braced list in a range for needs.
    for (QWidget* controllo : {static_cast<QWidget*>(Cmd_Send), static_cast<QWidget*>(Cmd_Esci),
                               static_cast<QWidget*>(cmdAiuto), static_cast<QWidget*>(txFrom)}) {
        controllo->setEnabled(abilita);
    }
}

const QString frmInet::TestoVersione = TestoAttesaVersione();
const QString frmInet::TestoEstrazione = QStringLiteral("Estrazione dati in corso...");
const QString frmInet::TestoInvio =
    QStringLiteral("Invio dei dati alla Regione in corso...\nAttendere la risposta del server.");

// The commands are disabled while a request waits: the panel says what the window waits for.
void frmInet::MostraAttesa(const QString& testo)
{
    Panel_Attesa->setText(testo);
    Panel_Attesa->show();
    // Lets the panel be painted before the caller starts its request. Pending clicks and keys are
    // handled here too, so the commands must already be disabled when this method is called.
    QCoreApplication::processEvents();
}

// Checks the address, then the version, builds the attachment and sends it. A version refused, an
// attachment not built or an error leaves the window open with its commands enabled again, so the
// user can retry; once the upload call has returned, the window closes whatever its result.
void frmInet::Cmd_Send_Click()
{
    frame::ControllaIndirizzoEmail(m_ctx, txFrom);
    // The check gives its verdict through this field of the context, so it must be read right
    // after the call.
    if (!m_ctx.EMailValida) {
        return;
    }
    const QString indirizzo = txFrom->text();
    SalvaIndirizzo(m_ctx, indirizzo);
    AbilitaComandi(false);
    bool inviato = false;
    try {
        // Declared inside the try block, so it is destroyed before the handler shows its message.
        frame::Clessidra clessidra;
        // In debug mode the version check is skipped, and the procedure starts from the
        // attachment.
        if (!m_ctx.ModalitaDebug()) {
            MostraAttesa(TestoVersione);
            const bool abilitata = controllaVersione(m_ctx, VarianteVersione::Rendiconto);
            Panel_Attesa->hide();
            if (!abilitata) {
                AbilitaComandi(true);
                return;
            }
        }
        // The steps that follow receive only the context and no address, so it is stored there
        // before they run.
        m_ctx.IndirizzoEMail = indirizzo;
        MostraAttesa(TestoEstrazione);
        const EsitoAllegato allegato = CreaAllegatoPer(m_ctx, m_ctx.ModalitaChiamata);
        Panel_Attesa->hide();
        if (!allegato.Riuscito()) {
            AbilitaComandi(true);
            return;
        }
        MostraAttesa(TestoInvio);
        inviato = inviaAllegato(m_ctx, allegato.nomeFile);
        Panel_Attesa->hide();
    } catch (const platform::Errore& errore) {
        Panel_Attesa->hide();
        // Every way out after the commands were disabled has to enable them again, otherwise the
        // window could be neither used nor closed.
        AbilitaComandi(true);
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QStringLiteral("Trasmissione dati alla Regione"),
                              platform::Icona::Critico);
        return;
    }
    // The flag is only ever raised here, never lowered. An upload that returns false still closes
    // the window, but the caller then receives false and registers nothing.
    if (inviato) {
        m_ctx.TrasmissioneRiuscita = true;
    }
    AbilitaComandi(true);
    accept();
}

void frmInet::Cmd_Esci_Click()
{
    reject();
}

void frmInet::cmdAiuto_Click()
{
    frame::MostraAiuto(m_ctx, ArgomentoAiuto);
}

bool ApriFrmInet(platform::Contesto& ctx, const QString& modalita, QWidget* parent)
{
    ctx.ModalitaChiamata = modalita;
    // Cleared before each opening: otherwise a success left by an earlier upload would be returned
    // even if the user closed this window without sending.
    ctx.TrasmissioneRiuscita = false;
    frmInet finestra(ctx, parent);
    finestra.exec();
    return ctx.TrasmissioneRiuscita;
}

} // namespace transmission
