/*
 * Takes the user through the request for an auditor: download the server's date, change it if
 * needed, send the request, ask the server again whether it holds it, and only then record the
 * date locally. A download must come first, as it sets m_dataScaricata and m_dataServer, the
 * earliest date accepted. The date box is state as well: once disabled, it means the request has
 * already been made. The service calls go through Esegui, which keeps the transfer's outcome in
 * m_ultimoTrasferimento for MostraFallimento to tell.
 */
#include "auditor/ui/RichiestaRevisore.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "auditor/ServizioRichiestaRevisore.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "platform/Errore.h"
#include "platform/RichiestaServizio.h"

namespace auditor {

using frame::Controllo;

namespace {

const QString Titolo = platform::Messaggi::TitoloApplicazione;
const QString Connessione = QStringLiteral("Attivazione collegamento con Internet.\r\n"
                                           "Procedere solo dopo aver aperto la connessione \r\n"
                                           "con il vostro Provider.");
const QString RiprovaAssistenza = QStringLiteral("E' possibile rieffettuare l'operazione. Se il problema persiste "
                                                 "contattare l'assistenza riportando questo messaggio.");

} // namespace

// pagina is only handed on to m_accesso, which later supplies the id for sending;
// ApriRichiestaRevisore does not pass one.
RichiestaRevisore::RichiestaRevisore(platform::Contesto& ctx, QWidget* parent, platform::PaginaWeb* pagina)
    : QDialog(parent), m_ctx(ctx), m_accesso(ctx, this, pagina)
{
    setObjectName(QStringLiteral("RichiestaRevisore"));
    setWindowTitle(QStringLiteral("Richiesta del Revisore"));

    auto* titolo = new QLabel(QStringLiteral("RICHIESTA REVISORE"));
    QFont carattere = titolo->font();
    carattere.setBold(true);
    carattere.setPointSizeF(carattere.pointSizeF() * 1.3);
    titolo->setFont(carattere);
    titolo->setAlignment(Qt::AlignCenter);

    lblDirettiva = frame::EtichettaValore(QStringLiteral("lblDirettiva"));
    lblNumPratica = frame::EtichettaValore(QStringLiteral("lblNumPratica"));
    lblAnnoGestione = frame::EtichettaValore(QStringLiteral("lblAnnoGestione"));
    auto* pratica = new QGridLayout;
    pratica->addWidget(new QLabel(QStringLiteral("Direttiva")), 0, 0);
    pratica->addWidget(lblDirettiva, 0, 1);
    pratica->addWidget(new QLabel(QStringLiteral("Num. Pratica")), 0, 2);
    pratica->addWidget(lblNumPratica, 0, 3);
    pratica->addWidget(new QLabel(QStringLiteral("Anno gestione")), 0, 4);
    pratica->addWidget(lblAnnoGestione, 0, 5);
    pratica->setColumnStretch(3, 1);

    auto* istruzioni = new QLabel(QStringLiteral("E' necessario effettuare lo scarico della data di sistema e, se "
                                                 "necessario, modificarla."));
    istruzioni->setWordWrap(true);
    auto* FrData = new QGroupBox(QStringLiteral("Data richiesta"));
    maskDataRichiesta = Controllo(new QLineEdit, QStringLiteral("maskDataRichiesta"));
    // The mask's slashes stay in the box even when no digit has been typed, so its text is not
    // empty; TestoData deals with that.
    maskDataRichiesta->setInputMask(QStringLiteral("99/99/9999"));
    maskDataRichiesta->setMaximumWidth(110);
    CmdDataSistema = Controllo(new QPushButton(QStringLiteral("Data Sistema")), QStringLiteral("CmdDataSistema"));
    CmdDataSistema->setToolTip(QStringLiteral("effettua lo scarico della data di sistema del Server della Regione."));
    auto* data = new QHBoxLayout(FrData);
    data->addWidget(maskDataRichiesta);
    data->addWidget(CmdDataSistema);
    data->addStretch(1);
    auto* spiegazione = new QLabel(QStringLiteral("(La data rappresenta il giorno a partire dal quale Il revisore "
                                                  "puo' presentarsi per la certificazione delle spese)."));
    spiegazione->setWordWrap(true);

    cmdSend = Controllo(new QPushButton(QStringLiteral("Invia")), QStringLiteral("cmdSend"));
    auto* descrizioneInvio = new QLabel(QStringLiteral("Invio tramite INTERNET della richiesta di un revisore "
                                                       "incaricato della certificazione del totale riconosciuto."));
    descrizioneInvio->setWordWrap(true);
    auto* invio = new QHBoxLayout;
    invio->addWidget(cmdSend);
    invio->addWidget(descrizioneInvio, 1);

    LblInf2 = Controllo(new QLabel, QStringLiteral("LblInf2"));
    lblPecPPUeCantieri = Controllo(new QLabel, QStringLiteral("lblPecPPUeCantieri"));
    lblPecPPUeCantieri->setWordWrap(true);

    CmdEsci = Controllo(new QPushButton(QStringLiteral("Annulla Trasmissione / Esci")), QStringLiteral("CmdEsci"));
    cmdAiuto = Controllo(new QPushButton(QStringLiteral("Aiuto")), QStringLiteral("cmdAiuto"));
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter in the date box
    // could press one of them. With this off, a request starts only from a button the user really
    // pressed.
    for (QPushButton* pulsante : {CmdDataSistema, cmdSend, CmdEsci, cmdAiuto}) {
        pulsante->setAutoDefault(false);
    }
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addStretch(1);
    pulsanti->addWidget(CmdEsci);

    // The widgets above were mostly created without a parent. Entering this layout, directly or
    // through a nested one, makes them children of the dialog, which then destroys them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titolo);
    layout->addLayout(pratica);
    layout->addWidget(istruzioni);
    layout->addWidget(FrData);
    layout->addWidget(spiegazione);
    layout->addLayout(invio);
    layout->addWidget(LblInf2);
    layout->addWidget(lblPecPPUeCantieri);
    layout->addLayout(pulsanti);

    connect(CmdDataSistema, &QPushButton::clicked, this, &RichiestaRevisore::CmdDataSistema_Click);
    connect(cmdSend, &QPushButton::clicked, this, &RichiestaRevisore::cmdSend_Click);
    connect(CmdEsci, &QPushButton::clicked, this, &RichiestaRevisore::CmdEsci_Click);
    connect(cmdAiuto, &QPushButton::clicked, this, &RichiestaRevisore::cmdAiuto_Click);

    lblAnnoGestione->setText(m_ctx.AnnGest);
    lblNumPratica->setText(m_ctx.NumPratica);
    // The conversion to a number drops leading zeros, so 05 is shown as 5; a code that is not a
    // number would show 0.
    lblDirettiva->setText(QString::number(m_ctx.CodDiret.toInt()));
    cmdSend->setIcon(frame::Immagini::Icona(QStringLiteral("imgSend")));
    CmdEsci->setIcon(frame::Immagini::Icona(QStringLiteral("imgExit")));
    cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    const QString promemoria = PromemoriaPec(m_ctx.CodDiret, m_ctx.AnnGest, IndirizzoPecControlli(m_ctx));
    lblPecPPUeCantieri->setText(promemoria);
    // Without a reminder the label is hidden, so it takes no room in the layout.
    lblPecPPUeCantieri->setVisible(!promemoria.isEmpty());
    // Tall enough for the reminder's lines at any font.
    resize(620, 420);
    new frame::AltezzaAdattata(*this);
}

// Gives the date as written, slashes included, or an empty text when the box holds only the mask.
// The slashes are removed just for the test: "//" gives an empty text, while 05/03/2007 comes back
// unchanged. A date typed in part is returned too, and the callers check it.
QString RichiestaRevisore::TestoData() const
{
    const QString testo = maskDataRichiesta->text();
    return QString(testo).remove(QLatin1Char('/')).trimmed().isEmpty() ? QString() : testo;
}

// Turns the four buttons off while a request runs, so that no second one starts and the window is
// not left through them. The calls are not counted: a single Occupato(false) turns all four on
// again, so they must not be nested. repaint() draws the change at once, since the work that
// follows may keep the event loop waiting.
void RichiestaRevisore::Occupato(bool occupato)
{
    for (QPushButton* pulsante : {CmdDataSistema, cmdSend, CmdEsci, cmdAiuto}) {
        pulsante->setEnabled(!occupato);
    }
    repaint();
}

// uscire changes only the advice in the message; the window stays open in both cases.
void RichiestaRevisore::MostraErroreScarico(bool uscire)
{
    MostraFallimento(
        QStringLiteral("Si è verificato un errore in fase di scarico dei dati.\r\n") +
            (uscire ? QStringLiteral("E' possibile uscire e ritentare l'operazione.")
                    : QStringLiteral("E' possibile ritentare l'operazione.")) +
            QStringLiteral("\r\nSe il problema persiste contattare l'assistenza riportando questo "
                           "messaggio."),
        QStringLiteral("Richiesta non effettuabile"));
}

// Tells a failure with the details of the last transfer when that left an error code, and as a
// plain message otherwise; titolo is used only in the second case. It trusts m_ultimoTrasferimento
// to belong to the operation that just failed, so whoever starts an operation must have set or
// reset it.
void RichiestaRevisore::MostraFallimento(const QString& testo, const QString& titolo)
{
    if (m_ultimoTrasferimento.codiceErrore != 0) {
        platform::MostraErroreTrasmissione(m_ctx, m_ultimoTrasferimento, m_ultimoIndirizzo, testo);
        return;
    }
    m_ctx.messaggi.Mostra(testo, titolo, platform::Icona::Critico);
}

// Runs one request and gives its answer, or nothing if it failed. It shows the progress in LblInf2
// but no error message, and leaves the last progress text there: the callers clear the label and
// choose the words for the failure.
std::optional<QString> RichiestaRevisore::Esegui(const platform::RichiestaServizio& richiesta)
{
    platform::OsservatoreTrasferimento osservatore;
    // The callback works on this window's label, and the observer lives only as long as this call.
    // Each phase is repainted at once, because the next one may begin before the event loop gets
    // to draw the text.
    osservatore.Fase = [this](platform::FaseTrasferimento fase) {
        switch (fase) {
        case platform::FaseTrasferimento::Connessione:
            LblInf2->setText(QStringLiteral("Connessione al Server ... "));
            break;
        case platform::FaseTrasferimento::Scaricamento:
            LblInf2->setText(QStringLiteral("... Downloading in corso ... "));
            break;
        case platform::FaseTrasferimento::Disconnessione:
            LblInf2->setText(QStringLiteral("Disconnessione dal Server ... "));
            break;
        }
        LblInf2->repaint();
    };
    // A failure is told by the caller, in its words; a transfer error too.
    platform::RichiestaServizio silenziosa = richiesta;
    silenziosa.erroreTrasmissioneDalChiamante = true;
    Occupato(true);
    const platform::EsitoServizio esito = platform::EseguiRichiesta(m_ctx, silenziosa, osservatore);
    Occupato(false);
    // Recorded before the outcome is tested, so a failure finds its details. A success is recorded
    // too: if its answer then proves unusable, the message does not carry the error of an older
    // transfer.
    m_ultimoTrasferimento = esito.trasferimento;
    m_ultimoIndirizzo = richiesta.indirizzo;
    if (!esito.riuscita) {
        return std::nullopt;
    }
    return esito.risposta;
}

// Asks the server for its date and reads three cases from the answer, in this order: no adhesion
// act, so no request can be made; a request already held centrally, whose date is recorded here;
// no request yet, which opens the date box with the server's date. Only the last sets
// m_dataScaricata, without which cmdSend_Click refuses to send.
void RichiestaRevisore::CmdDataSistema_Click()
{
    if (m_ctx.messaggi.Mostra(QStringLiteral("Confermando l'operazione verrà eseguito lo scarico della data di sistema "
                                             "del Server della Regione Ostrevia.\r\n"
                                             "Assicurarsi che la connessione ad Internet sia attiva. Proseguire?"),
                              QStringLiteral("Richiesta Revisore"), platform::Icona::Informazione,
                              platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return;
    }
    const std::optional<QString> risposta = Esegui(RichiestaDataSistema(m_ctx));
    if (!risposta) {
        LblInf2->clear();
        MostraErroreScarico(false);
        return;
    }
    // An answer without any '#' is not split into fields: the transfer succeeded, but the content
    // is not what is expected.
    if (!risposta->contains(QLatin1Char('#'))) {
        LblInf2->clear();
        MostraErroreScarico(true);
        return;
    }
    const RispostaDataSistema campi = LeggiRispostaDataSistema(*risposta);
    LblInf2->clear();
    if (campi.attoAdesione.isEmpty()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Per la pratica ") + m_ctx.NumPratica +
                                  QStringLiteral(" non risulta essere stato trasmesso l'atto di adesione.\r\n"
                                                 "Non è quindi possibile inviare la richiesta del revisore."),
                              Titolo);
        return;
    }
    if (!campi.richiestaCentrale.isEmpty()) {
        // The central date is recorded as it is: a text that is no date would be recorded as nothing.
        if (!DataGiornoMeseAnno(campi.richiestaCentrale)) {
            MostraErroreScarico(false);
            return;
        }
        m_ctx.messaggi.Mostra(QStringLiteral("La richiesta del Revisore risulta già effettuata. La data trasmessa "
                                             "risulta essere\r\n") +
                                  campi.richiestaCentrale +
                                  QStringLiteral("\r\nNon è necessario nè consentito ritrasmettere.\r\n"
                                                 "Nel caso in cui la data non fosse quella prevista occorre "
                                                 "contattare direttamente il funzionario competente."),
                              Titolo);
        // The date goes into the box before it is recorded, because RegistraDataRichiestaRevisore
        // reads it from there. Disabling the box afterwards is what makes cmdSend_Click refuse a
        // second request.
        maskDataRichiesta->setText(campi.richiestaCentrale);
        RegistraDataRichiestaRevisore();
        maskDataRichiesta->setEnabled(false);
        m_dataScaricata = false;
        return;
    }
    const std::optional<QDate> dataServer = DataGiornoMeseAnno(campi.dataServer);
    if (!dataServer) {
        MostraErroreScarico(false);
        return;
    }
    // The server's date is kept apart from the box: the user may change the text, while
    // m_dataServer remains the lower limit checked before sending. The box is filled anew at each
    // successful download, so a date typed earlier is replaced.
    m_dataServer = *dataServer;
    m_dataScaricata = true;
    maskDataRichiesta->setText(m_dataServer.toString(QStringLiteral("dd/MM/yyyy")));
    maskDataRichiesta->setEnabled(true);
}

// Checks first what needs no connection, from the request already made to the date's limit, then
// asks for confirmation, and only then sends, verifies and records. Any step that fails ends the
// method with nothing recorded and the box still enabled, so the user can try again.
void RichiestaRevisore::cmdSend_Click()
{
    if (!maskDataRichiesta->isEnabled()) {
        m_ctx.messaggi.Mostra(QStringLiteral("La richiesta risulta già effettuata. Non è possibile ritrasmettere"),
                              QStringLiteral("Riciesta già inviata."), platform::Icona::Critico);
        return;
    }
    if (TestoData().isEmpty() || !m_dataScaricata) {
        m_ctx.messaggi.Mostra(QStringLiteral("Occorre scaricare la data di sistema utilizzando il tasto 'Data "
                                             "Sistema' e quindi modificarla se necessario."),
                              QStringLiteral("Nessuna data immessa."), platform::Icona::Critico);
        return;
    }
    const std::optional<QDate> data = DataGiornoMeseAnno(TestoData());
    if (!data) {
        m_ctx.messaggi.Mostra(QStringLiteral("La data specificata non è corretta"),
                              QStringLiteral("Controllo sulla data immessa"), platform::Icona::Critico);
        return;
    }
    // The server's own day is allowed: with 10/05/2007 downloaded, 10/05/2007 passes and
    // 09/05/2007 is refused. The comparison is between dates, not texts.
    if (*data < m_dataServer) {
        m_ctx.messaggi.Mostra(QStringLiteral("Non è possibile indicare una data anteriore al ") +
                                  m_dataServer.toString(QStringLiteral("dd/MM/yyyy")),
                              QStringLiteral("Controllo sulla data immessa"), platform::Icona::Critico);
        return;
    }
    if (m_ctx.messaggi.Mostra(Connessione, QStringLiteral("Trasmissione dati"), platform::Icona::Informazione,
                              platform::Pulsanti::OkAnnulla) != platform::Risposta::Ok) {
        return;
    }
    // The second question is asked only in debug mode, where the request is really sent as well;
    // any answer but yes stops here.
    if (m_ctx.ModalitaDebug() &&
        m_ctx.messaggi.Mostra(QStringLiteral("Attenzione CONFERMANDO (anche in modalità debug) la trasmissione viene "
                                             "effettuata."),
                              QStringLiteral("VISIBILE SOLO IN DEBUG"), platform::Icona::Nessuna,
                              platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return;
    }
    // Each failure of the two requests is told once, by what it left undone.
    if (!InviaRichiestaRevisore()) {
        MostraFallimento(
            QStringLiteral("Si è verificato un errore in fase di invio dei dati. La richiesta del "
                           "revisore non è stata inviata.\r\n") +
                RiprovaAssistenza,
            Titolo);
        return;
    }
    // A completed transfer is not enough: the request counts as made only when the server, asked
    // again, gives back a date for it.
    if (!VerificaDataSistema()) {
        MostraFallimento(
            QStringLiteral("Si è verificato un errore in fase di invio dei dati. La richiesta del "
                           "revisore non è stata acquisita.\r\n") +
                RiprovaAssistenza,
            Titolo);
        return;
    }
    // Recorded after the verification, which may have replaced the text in the box with the
    // central date: that is the date to store.
    RegistraDataRichiestaRevisore();
    maskDataRichiesta->setEnabled(false);
    m_ctx.messaggi.Mostra(QStringLiteral("La richiesta del revisore è stata inviata ed acquisita correttamente."),
                          Titolo);
    frame::MostraMessaggioDebug(m_ctx, QStringLiteral("pensare a creare un documento (PDF?) che attesti l'avvenuta "
                                                      "comunicazione."));
}

// Obtains an id and sends the request with it. A true answer means only that the transfer
// succeeded; whether the server holds the request is for VerificaDataSistema to find out.
bool RichiestaRevisore::InviaRichiestaRevisore()
{
    const QString dataRichiesta = FormatoSQLOracleENG(TestoData());
    // The id is not obtained through Esegui, so it leaves no outcome here. Without this reset, a
    // failed authentication would be told with the error of an earlier transfer, such as a date
    // download that did not succeed.
    m_ultimoTrasferimento = {};
    Occupato(true);
    const QString id = m_accesso.RichiestaIdZelmo();
    Occupato(false);
    // Without an id the request is not sent at all.
    if (id.isEmpty()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Autenticazione non riuscita"), QStringLiteral("Autenticazione"),
                              platform::Icona::Critico);
        return false;
    }
    const std::optional<QString> risposta = Esegui(RichiestaInvioRevisore(m_ctx, dataRichiesta, id));
    LblInf2->clear();
    return risposta.has_value();
}

// Repeats the call used to download the date, but looks at the date of the request held centrally
// and not at the server's day. A failed transfer, an answer without '#', and a central date that
// is missing or is no date all count as not acquired.
bool RichiestaRevisore::VerificaDataSistema()
{
    const std::optional<QString> risposta = Esegui(RichiestaDataSistema(m_ctx));
    LblInf2->clear();
    if (!risposta) {
        return false;
    }
    LblInf2->clear();
    if (!risposta->contains(QLatin1Char('#'))) {
        return false;
    }
    const RispostaDataSistema campi = LeggiRispostaDataSistema(*risposta);
    if (campi.richiestaCentrale.isEmpty() || !DataGiornoMeseAnno(campi.richiestaCentrale)) {
        return false;
    }
    // A different date is not a failure: the central one wins. If 12/05/2007 was sent and the
    // server holds 10/05/2007, the user is told, the box becomes 10/05/2007 and the answer is
    // still true, so the caller records 10/05/2007.
    if (campi.richiestaCentrale != TestoData()) {
        m_ctx.messaggi.Mostra(QStringLiteral("La data presente sul database centrale \r\n") + campi.richiestaCentrale +
                                  QStringLiteral("\r\nè diversa da quella inviata\r\n") + TestoData() +
                                  QStringLiteral("\r\nLa data locale verrà sostituita."),
                              Titolo);
        maskDataRichiesta->setText(campi.richiestaCentrale);
    }
    return true;
}

// Records the date standing in the box, so the callers must put the right one there first. Both
// check the central date before calling; a text that is no date would end here without a message.
void RichiestaRevisore::RegistraDataRichiestaRevisore()
{
    const std::optional<QDate> data = DataGiornoMeseAnno(TestoData());
    if (!data) {
        return;
    }
    try {
        // The prefix selects the free function that does the recording; this method shares its
        // name and would otherwise be found first. A platform::Errore from it is shown here and
        // goes no further.
        auditor::RegistraDataRichiestaRevisore(m_ctx, *data);
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), Titolo, platform::Icona::Critico);
    }
}

void RichiestaRevisore::CmdEsci_Click()
{
    // Closing a visible dialog rejects it, which ends the exec() of ApriRichiestaRevisore.
    close();
}

void RichiestaRevisore::cmdAiuto_Click()
{
    frame::MostraAiuto(m_ctx, 6000);
}

// The window lives on the stack and exec() blocks until it is closed. A date downloaded but not
// sent is lost with it, so the next opening starts again from the download.
void ApriRichiestaRevisore(platform::Contesto& ctx, QWidget* parent)
{
    RichiestaRevisore finestra(ctx, parent);
    finestra.exec();
}

} // namespace auditor
