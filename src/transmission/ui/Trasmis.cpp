/*
 * Offers the final report of the current project for upload or for saving as a file, and registers
 * the transmission once either has succeeded. Both paths begin by checking that the report has
 * been printed, then hand over to another window through a replaceable callback: the upload window
 * does the whole sending, while the address window leaves the name of the attachment in the shared
 * context for the copy to pick up. Registration comes after the upload or the copy, and the
 * attachment in the program folder is deleted last, so a step that fails or is abandoned leaves it
 * in place.
 */
#include "transmission/ui/Trasmis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "declaration/ui/DiariTrasmissioni.h"
#include "frame/PuliziaAvvio.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "transmission/ControlloVersione.h"
#include "transmission/InvioAllegato.h"
#include "transmission/RegistriTrasmissioni.h"
#include "transmission/ui/ComandiTrasmissione.h"
#include "transmission/ui/IndMail.h"
#include "transmission/ui/frmInet.h"

namespace transmission {

namespace {

// Only another name for the frame's constant, so the name of the folder is defined in one place.
const QString& CartellaCopie = frame::CartellaCopieTrasmissioni;

} // namespace

Trasmis::Trasmis(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("Trasmis"));
    setWindowTitle(QStringLiteral("Trasmissione dei dati di costo"));
    // Both callbacks are set before any button is connected, so a click finds something to call.
    // They capture this, and the windows they open become children of this one.
    frmInet = [this] { return ApriFrmInet(m_ctx, ModalitaRendiconto, this); };
    IndMail = [this] { return ApriIndMail(m_ctx, ModalitaRendiconto, this); };

    const CriteriProgetto criteri = CreaCriteriProgetto(this, ctx, QString());
    lblDirettiva = criteri.lblDirettiva;
    lblAnnoGestione = criteri.lblAnnoGestione;
    lblNumPratica = criteri.lblNumPratica;

    // The order of the entries matters twice: it gives the rows of the grid from top to bottom,
    // and the buttons are picked by index below. An entry inserted in the middle shifts the later
    // indices, for example cmdDiario from voci[2] to voci[3].
    const VoceComando voci[] = {
        CreaVoce(this, QStringLiteral("cmdSend"), QStringLiteral("imgMail"), QStringLiteral("lblSend"),
                 QStringLiteral("Invio dei dati di costo alla Regione Ostrevia tramite INTERNET")),
        CreaVoce(this, QStringLiteral("cmdSalva"), QStringLiteral("imgSalva"), QStringLiteral("lblSalva"),
                 QStringLiteral("Copia dei dati")),
        CreaVoce(this, QStringLiteral("cmdDiario"), QStringLiteral("imgDiario"), QStringLiteral("lblDiario"),
                 QStringLiteral("Visualizza diario delle Trasmissioni")),
        CreaVoce(this, QStringLiteral("CmdEsci"), QStringLiteral("imgExit"), QStringLiteral("lblEsci"),
                 QStringLiteral("Annulla Trasmissione / Esci")),
        CreaVoce(this, QStringLiteral("cmdAiuto"), QStringLiteral("imgHelp"), QStringLiteral("lblAiuto"),
                 QStringLiteral("Aiuto"))};
    cmdSend = voci[0].pulsante;
    cmdSalva = voci[1].pulsante;
    cmdDiario = voci[2].pulsante;
    CmdEsci = voci[3].pulsante;
    cmdAiuto = voci[4].pulsante;
    connect(cmdSend, &QToolButton::clicked, this, &Trasmis::cmdSend_Click);
    connect(cmdSalva, &QToolButton::clicked, this, &Trasmis::cmdSalva_Click);
    connect(cmdDiario, &QToolButton::clicked, this, &Trasmis::cmdDiario_Click);
    connect(CmdEsci, &QToolButton::clicked, this, &Trasmis::CmdEsci_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, &Trasmis::cmdAiuto_Click);
    auto* comandi = new QGridLayout;
    int riga = 0;
    for (const VoceComando& voce : voci) {
        comandi->addWidget(voce.pulsante, riga, 0);
        comandi->addWidget(voce.didascalia, riga, 1);
        ++riga;
    }
    comandi->setColumnStretch(1, 1);
    auto* principale = new QVBoxLayout(this);
    principale->addWidget(criteri.riquadro);
    principale->addLayout(comandi);
    Panel_Attesa = CreaPannelloAttesa(this, QString());
    principale->addWidget(Panel_Attesa);
    resize(520, sizeHint().height());
    // The captions wrap: the height follows them.
    new frame::AltezzaAdattata(*this);
}

// Asks the register whether the definitive print was made and, if not, tells the user and returns
// false. It does not catch errors: cmdSend_Click handles them in its own try block, cmdSalva_Click
// through its retry loop.
bool Trasmis::RendicontoStampato()
{
    if (VerificaStampaRendiconto(m_ctx)) {
        return true;
    }
    m_ctx.messaggi.Mostra(QStringLiteral("Il rendiconto non è stato stampato.\nNon è possibile trasmettere."),
                          QStringLiteral("Trasmissione Rendiconto non abilitata."), platform::Icona::Critico);
    return false;
}

void Trasmis::cmdSend_Click()
{
    try {
        if (!RendicontoStampato()) {
            return;
        }
        // The question appears only when an earlier transmission is registered, because && stops
        // at the first false operand. Any answer other than Ok leaves without opening the upload
        // window.
        if (RendicontoGiaTrasmesso(m_ctx) &&
            m_ctx.messaggi.Mostra(
                QStringLiteral("Il rendiconto risulta essere già stato trasmesso.\nSi vuole "
                               "procedere ad una ulteriore trasmissione?\nSi ricorda che la "
                               "trasmissione ha successo SOLO se\nsi riceve la E-MAIL di "
                               "conferma dal server centrale."),
                QStringLiteral("Trasmissione del Rendiconto"), platform::Icona::Nessuna,
                platform::Pulsanti::OkAnnulla) != platform::Risposta::Ok) {
            return;
        }
        // The transmission is registered only after a confirmed upload; closing the upload window
        // without sending returns false and leaves the register as it was. An error raised while
        // registering is shown by the handler below, but by then the data have been sent.
        if (frmInet()) {
            RegistraTrasmissioneRendiconto(m_ctx);
        }
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QStringLiteral("Trasmissione del Rendiconto"),
                              platform::Icona::Critico);
    }
}

void Trasmis::cmdSalva_Click()
{
    QString sorgente;
    QString destinazione;
    // Each step that fails is offered again, or abandoned: nothing is registered before the copy.
    const auto passo = [this](const std::function<void()>& azione) {
        for (;;) {
            try {
                azione();
                return true;
            } catch (const platform::Errore& errore) {
                if (m_ctx.messaggi.Mostra(
                        QStringLiteral("Errore ") + QString::number(errore.Numero()) + QLatin1Char('\n') +
                            errore.Descrizione(),
                        QStringLiteral("Errore nel salvataggio."), platform::Icona::Esclamazione,
                        platform::Pulsanti::RiprovaAnnulla) != platform::Risposta::Riprova) {
                    return false;
                }
            }
        }
    };
    // Two results are needed here. If the check raises an error and the user cancels, passo
    // returns false; if the check works but the report is not printed, passo returns true and
    // stampato stays false. Both cases end the copy.
    bool stampato = false;
    if (!passo([&] { stampato = RendicontoStampato(); }) || !stampato) {
        return;
    }
    if (!VersionePrimaDellaCopia(
            m_ctx, *this, *Panel_Attesa, VarianteVersione::Rendiconto,
            QStringLiteral(
                "Si desidera controllare se questa versione dell'applicativo è abilitata alla "
                "trasmissione? Qualunque sia l'esito del controllo, sarà comunque possibile effettuare "
                "la copia su dischetto. Per effettuare il controllo è necessario che sia attiva la "
                "connessione ad Internet."),
            QStringLiteral(
                "La presente versione dell'applicativo non è abilitata alla trasmissione, o si è "
                "verificato un problema durante il controllo sul server del K.M.V. Nel primo "
                "caso scaricare ed installare il più presto possibile la versione più recente. "
                "Nel secondo caso contattare il servizio di assistenza K.M.V. Continuare "
                "comunque l'operazione di copia su dischetto?"))) {
        return;
    }
    // A confirmed address is required because that window also leaves the attachment's name in
    // FileTrasmissione, which the rest of the copy relies on.
    if (!IndMail()) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("E' necessario specificare un indirizzo di posta\nelettronica per "
                           "poter procedere al salvataggio dei dati."),
            QStringLiteral("Salvataggio Dati"), platform::Icona::Esclamazione);
        return;
    }
    if (m_ctx.FileTrasmissione.isEmpty()) {
        return;
    }
    // The folder is created before the picker opens, since the picker is to start there.
    const QString cartella = m_ctx.PercorsoInCartellaProgramma(CartellaCopie);
    platform::FileSicuro::CreaCartella(cartella);
    destinazione = m_ctx.selettori.ScegliFileDaSalvare(QStringLiteral("Copia dei dati"), cartella,
                                                       m_ctx.FileTrasmissione);
    // An empty path means that the user chose no file. Nothing has been copied or registered yet,
    // so leaving here needs no undoing.
    if (destinazione.isEmpty()) {
        return;
    }
    sorgente = m_ctx.PercorsoInCartellaProgramma(m_ctx.FileTrasmissione);
    // The user may pick the attachment itself as the target. The copy is then skipped, the
    // transmission is still registered, and the final removal is skipped too, as it would delete
    // the only file.
    const bool stessoFile =
        QFileInfo(sorgente).absoluteFilePath() == QFileInfo(destinazione).absoluteFilePath();
    {
        // The braces end the hourglass before the registration step and the final message.
        frame::Clessidra clessidra;
        if (!stessoFile &&
            !passo([&] {
                // The chosen folder is recorded in the same step as the copy, so a retry after a
                // failed copy records it again.
                frame::RegistraCartellaArchivio(m_ctx, QFileInfo(destinazione).absolutePath());
                platform::FileSicuro::Copia(sorgente, destinazione, m_ctx.SondaFile);
            })) {
            return;
        }
    }
    // Reached only with the file in its place. If the user gives up here, the copy stays where it
    // was saved and the source is kept, so the operation can be started again.
    if (!passo([&] { RegistraTrasmissioneRendiconto(m_ctx); })) {
        return;
    }
    m_ctx.messaggi.Mostra(QStringLiteral("Copia effettuata.\nLa trasmissione è stata registrata tra le\nle "
                                         "trasmissioni effettuate."),
                          QString(), platform::Icona::Informazione);
    // The attachment in the program folder was only the source of the copy, and it goes last, when
    // the copy and its registration have both succeeded.
    if (!stessoFile) {
        QFile::remove(sorgente);
    }
}

void Trasmis::cmdDiario_Click()
{
    declaration::frmDiarioTrasm diario(m_ctx, this);
    diario.exec();
}

void Trasmis::CmdEsci_Click()
{
    accept();
}

void Trasmis::cmdAiuto_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

void Trasmis::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        frame::MostraPercorsoGuida(m_ctx);
        return;
    }
    // Other keys go to the base class, which keeps the usual dialog behaviour such as Escape
    // closing the window.
    QDialog::keyPressEvent(evento);
}

void ApriTrasmis(platform::Contesto& ctx, QWidget* parent)
{
    // The window lives on the stack: exec returns when it is closed, and it is destroyed before
    // the parent can be.
    Trasmis finestra(ctx, parent);
    finestra.exec();
}

} // namespace transmission
