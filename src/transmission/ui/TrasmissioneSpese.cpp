/*
 * Sends the periodic expense declaration or saves its attachment as a file, and records either
 * action among the transmitted declarations. Both actions pass the same preliminary checks on the
 * local data; sending then also asks the central archive about the period, and goes on to the
 * upload window only when the answer allows it. Project, period and attachment name all come from
 * the shared context, which the address window fills with the name before a copy. Registration
 * follows the upload or the copy, and the source file is deleted only after that.
 */
#include "transmission/ui/TrasmissioneSpese.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "declaration/ui/DiariTrasmissioni.h"
#include "declaration/ui/StampaDichiarazionediSpesa.h"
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

using frame::Controllo;

namespace {

const QString TitoloFloppy = QStringLiteral("Errore sul floppy disk");

} // namespace

TrasmissioneSpese::TrasmissioneSpese(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TrasmissioneSpese"));
    setWindowTitle(QStringLiteral("Trasmissione Dichiarazione Periodica Spese"));
    // Set before the buttons are connected. The mode passed here tells the shared upload and
    // address windows that they work for the expense declaration and not for the final report.
    frmInet = [this] { return ApriFrmInet(m_ctx, ModalitaSpese, this); };
    IndMail = [this] { return ApriIndMail(m_ctx, ModalitaSpese, this); };

    frmCriteridiTrasmissione = Controllo(new QGroupBox(this), QStringLiteral("frmCriteridiTrasmissione"));
    // The value labels are created without a parent; adding them to the grid, which is installed
    // on the group box, makes the box their owner.
    lblDatoAnnoSolare = frame::EtichettaValore(QStringLiteral("lblDatoAnnoSolare"));
    lblTrimestre = Controllo(new QLabel(frmCriteridiTrasmissione), QStringLiteral("lblTrimestre"));
    lblDatoDirettiva = frame::EtichettaValore(QStringLiteral("lblDatoDirettiva"));
    lblDatoAnnoGestione = frame::EtichettaValore(QStringLiteral("lblDatoAnnoGestione"));
    lblDatoNumPratica = frame::EtichettaValore(QStringLiteral("lblDatoNumPratica"));
    auto* griglia = new QGridLayout(frmCriteridiTrasmissione);
    const std::pair<const char*, QLabel*> righe[] = {{"Anno Solare", lblDatoAnnoSolare},
                                                     {"Direttiva", lblDatoDirettiva},
                                                     {"Anno gestione", lblDatoAnnoGestione},
                                                     {"Num. Pratica", lblDatoNumPratica}};
    int riga = 0;
    for (const auto& [didascalia, valore] : righe) {
        griglia->addWidget(new QLabel(QString::fromUtf8(didascalia), frmCriteridiTrasmissione), riga, 0);
        griglia->addWidget(valore, riga, 1);
        ++riga;
    }
    // Row 0 is the row of "Anno Solare", the first entry of the table above, so the period stands
    // beside its year. Reordering the table would part the two.
    griglia->addWidget(lblTrimestre, 0, 2);
    griglia->setColumnStretch(1, 1);

    // The buttons are picked by index below, so the order of the entries must match those lines as
    // well as the rows wanted on screen. Here help comes before exit, the reverse of the final
    // report's window.
    const VoceComando voci[] = {
        CreaVoce(this, QStringLiteral("SSCommandSend"), QStringLiteral("imgMail"), QStringLiteral("Label5"),
                 QStringLiteral("Invio delle Spese alla Regione Ostrevia tramite INTERNET")),
        CreaVoce(this, QStringLiteral("SSCommandSalva"), QStringLiteral("imgSalva"), QStringLiteral("Label1"),
                 QStringLiteral("Copia del file della trasmissione")),
        CreaVoce(this, QStringLiteral("SSCommandDiario"), QStringLiteral("imgDiario"),
                 QStringLiteral("Label2"), QStringLiteral("Visualizza diario delle trasmissioni")),
        CreaVoce(this, QStringLiteral("SSCommandAiuto"), QStringLiteral("imgHelp"), QStringLiteral("lblHelp"),
                 QStringLiteral("Aiuto")),
        CreaVoce(this, QStringLiteral("SSCommandEsci"), QStringLiteral("imgExit"), QStringLiteral("lblEsci"),
                 QStringLiteral("Esci"))};
    SSCommandSend = voci[0].pulsante;
    SSCommandSalva = voci[1].pulsante;
    SSCommandDiario = voci[2].pulsante;
    SSCommandAiuto = voci[3].pulsante;
    SSCommandEsci = voci[4].pulsante;
    connect(SSCommandSend, &QToolButton::clicked, this, &TrasmissioneSpese::SSCommandSend_Click);
    connect(SSCommandSalva, &QToolButton::clicked, this, &TrasmissioneSpese::SSCommandSalva_Click);
    connect(SSCommandDiario, &QToolButton::clicked, this, &TrasmissioneSpese::SSCommandDiario_Click);
    connect(SSCommandAiuto, &QToolButton::clicked, this, &TrasmissioneSpese::SSCommandAiuto_Click);
    connect(SSCommandEsci, &QToolButton::clicked, this, &TrasmissioneSpese::SSCommandEsci_Click);
    auto* comandi = new QGridLayout;
    riga = 0;
    for (const VoceComando& voce : voci) {
        comandi->addWidget(voce.pulsante, riga, 0);
        comandi->addWidget(voce.didascalia, riga, 1);
        ++riga;
    }
    comandi->setColumnStretch(1, 1);
    auto* principale = new QVBoxLayout(this);
    principale->addWidget(frmCriteridiTrasmissione);
    principale->addLayout(comandi);
    Panel_Attesa = CreaPannelloAttesa(this, QString());
    principale->addWidget(Panel_Attesa);
    // The labels are filled before the window is sized, so that sizeHint takes their texts into
    // account.
    CaricaEtichette();
    resize(520, sizeHint().height());
    // The captions wrap: the height follows them.
    new frame::AltezzaAdattata(*this);
}

// Copies the current period and project from the context into the labels. It runs once, from the
// constructor, so a later change of the context does not show in an open window.
void TrasmissioneSpese::CaricaEtichette()
{
    const QString suffisso = declaration::SuffissoPeriodo(m_ctx.EtichettaPeriodo);
    // Without a suffix for the kind of period the label stays blank, rather than showing a bare
    // period with nothing to say what it counts.
    if (!suffisso.isEmpty()) {
        lblTrimestre->setText(m_ctx.Periodo + suffisso);
    }
    lblDatoAnnoGestione->setText(frame::TraSpazi(m_ctx.AnnGest));
    lblDatoAnnoSolare->setText(frame::TraSpazi(m_ctx.AnnoSolare));
    lblDatoNumPratica->setText(frame::TraSpazi(m_ctx.NumPratica));
    // The directive code is trimmed first, so that spaces stored around it do not add to those of
    // the display format.
    lblDatoDirettiva->setText(frame::TraSpazi(m_ctx.CodDiret.trimmed()));
}

// The first two checks are absolute: a declaration not printed or a missing questionnaire stops
// the action with a message. The third only asks, and the user's Ok lets a period be transmitted
// again. Database errors are not caught here; both slots that call this method catch them.
bool TrasmissioneSpese::Verifica_Trasm_Salva()
{
    if (!DichiarazioneStampata(m_ctx)) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("Non è possibile effettuare la Trasmissione\nNon risulta registrata "
                           "la stampa della dichiarazione dei costi per il periodo selezionato."),
            QStringLiteral("Controllo stampa"), platform::Icona::Critico);
        return false;
    }
    if (QuestionarioMancante(m_ctx)) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("Impossibile procedere.\nPer il periodo selezionato è necessario "
                           "compilare il questionario semestrale sulle attività."),
            QStringLiteral("Stampa non effettuabile."), platform::Icona::Critico);
        return false;
    }
    // This looks at the local register alone. The central archive is asked separately, and only on
    // the sending path, where a period already present cannot be overridden.
    if (PeriodoGiaRegistrato(m_ctx)) {
        return m_ctx.messaggi.Mostra(
                   QStringLiteral("Risulta essere già stata effettuata una trasmissione per "
                                  "questo periodo.\nProcedere comunque?"),
                   QStringLiteral("Informazioni"), platform::Icona::Nessuna,
                   platform::Pulsanti::OkAnnulla) == platform::Risposta::Ok;
    }
    return true;
}

const QString TrasmissioneSpese::TestoAttesaArchivi = QStringLiteral(
    "Controllo sugli archivi centrali in corso...\nAttendere la risposta del server.");

// Goes through the local checks, the user's consent to connect, the query to the central archive,
// the upload and the registration, in that order. Each refusal returns before the next step, and
// an error from any of them ends in the single handler at the bottom.
void TrasmissioneSpese::SSCommandSend_Click()
{
    try {
        if (!Verifica_Trasm_Salva()) {
            return;
        }
        if (m_ctx.messaggi.Mostra(
                QStringLiteral("Attivazione collegamento con Internet.\nProcedere solo dopo aver "
                               "aperto la connessione \ncon il vostro Provider."),
                QStringLiteral("Trasmissione dati"), platform::Icona::Informazione,
                platform::Pulsanti::OkAnnulla) != platform::Risposta::Ok) {
            return;
        }
        m_ctx.messaggi.Mostra(QStringLiteral("Verrà ora effettuato un controllo sugli archivi centrali."),
                              QStringLiteral("Verifica sulla trasmissibilità."),
                              platform::Icona::Informazione);
        // Starts from the value that stops the procedure, so only an actual answer from the
        // archive can let it continue.
        StatoPeriodo stato = StatoPeriodo::NonVerificato;
        {
            // The wait notice lives only inside these braces: it ends as soon as the answer
            // arrives, or when an error leaves the block, and so before any of the messages that
            // follow.
            const AttesaInFinestra attesa(*this, *Panel_Attesa, TestoAttesaArchivi);
            stato = VerificaPeriodoTrasmesso(m_ctx);
        }
        // An archive that could not be consulted counts as a refusal: without knowing whether the
        // period is there, nothing is sent.
        if (stato == StatoPeriodo::NonVerificato) {
            return;
        }
        if (stato == StatoPeriodo::GiaPresente) {
            m_ctx.messaggi.Mostra(
                QStringLiteral("Il periodo ") + m_ctx.Periodo + QStringLiteral(" - ") + m_ctx.AnnoSolare +
                    QStringLiteral(" risulta già presente sugli archivi centrali.Non è possibile "
                                   "procedere ad un nuovo invio."),
                QStringLiteral("Trasmissione non effettuabile"), platform::Icona::Informazione);
            return;
        }
        // The register is written only when the upload window reports success. The description
        // marks the entry as a sending, while the copy uses a different one under the same
        // declaration type.
        if (frmInet()) {
            RegistraTrasmissioneDichiarazione(m_ctx, TipoDichiarazioneSpese, DescrizioneInvio);
        }
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QStringLiteral("Trasmissione dati"),
                              platform::Icona::Critico);
    }
}

bool TrasmissioneSpese::PassoCopia(const std::function<void()>& azione)
{
    for (;;) {
        try {
            azione();
            return true;
        } catch (const platform::Errore& errore) {
            // A full disk and a device that fails may be put right and retried; the copy leaves the
            // target as it was, so there is nothing to delete first.
            QString invito;
            // Only these two errors get an invitation to change the disk, and with it a retry. Any
            // other error leaves the text empty, which is the signal below to report it and give
            // up at once.
            if (errore.Numero() == platform::Errore::DiscoPieno) {
                invito = QStringLiteral(" - Inserire un altro floppy e premere OK");
            } else if (errore.Numero() == platform::Errore::ErroreIngressoUscita) {
                invito = QStringLiteral(" - Inserire un floppy e premere OK");
            }
            if (invito.isEmpty()) {
                m_ctx.messaggi.Mostra(platform::TestoErrore(errore), TitoloFloppy,
                                      platform::Icona::Esclamazione);
                return false;
            }
            // Ok goes round the loop and runs the action again from the beginning. For example, a
            // full disk followed by Ok and a successful second run returns true; a full disk
            // followed by Annulla returns false.
            if (m_ctx.messaggi.Mostra(errore.Descrizione() + invito, TitoloFloppy,
                                      platform::Icona::Esclamazione,
                                      platform::Pulsanti::OkAnnulla) != platform::Risposta::Ok) {
                return false;
            }
        }
    }
}

// Runs the checks, asks for the address and the version control, lets the user choose a target,
// then copies, registers and removes the source. Leaving at any point before the copy changes
// neither the chosen target nor the register.
void TrasmissioneSpese::SSCommandSalva_Click()
{
    try {
        if (!Verifica_Trasm_Salva()) {
            return;
        }
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), TitoloFloppy, platform::Icona::Esclamazione);
        return;
    }
    // The address is asked for before the version question, but its outcome is judged only after
    // it. A refusal therefore shows its message when the version step has let the procedure go on.
    const bool confermata = IndMail();
    if (!VersionePrimaDellaCopia(
            m_ctx, *this, *Panel_Attesa, VarianteVersione::Dichiarazione,
            QStringLiteral(
                "Si desidera controllare se questa versione dell'applicativo è abilitata alla "
                "trasmissione? Qualunque sia l'esito del controllo, sarà comunque possibile effettuare "
                "la copia. Per effettuare il controllo è necessario che sia attiva la connessione ad "
                "Internet."),
            QStringLiteral(
                "La presente versione dell'applicativo non è abilitata alla trasmissione, "
                "oppure si è verificato un errore durante il controllo sul server del "
                "K.M.V.\nNel primo caso, scaricare ed installare il più presto possibile la "
                "versione più recente. Nel secondo caso, contattare il servizio di "
                "assistenza del K.M.V. Continuare comunque l'operazione di copia?"))) {
        return;
    }
    if (!confermata) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("E' necessario specificare un indirizzo di posta\nelettronica per "
                           "poter procedere al salvataggio dei dati."),
            QStringLiteral("Salvataggio Dati"), platform::Icona::Esclamazione);
        return;
    }
    // The name comes from the address window through the context. With an empty name there is no
    // attachment to copy, so the procedure ends before the picker opens.
    if (m_ctx.FileTrasmissione.isEmpty()) {
        return;
    }
    const QString destinazione =
        m_ctx.selettori.ScegliFileDaSalvare(QStringLiteral("Copia del file della "
                                                           "trasmissione"),
                                            QDir::homePath(), m_ctx.FileTrasmissione);
    if (destinazione.isEmpty()) {
        return;
    }
    const QString sorgente = m_ctx.PercorsoInCartellaProgramma(m_ctx.FileTrasmissione);
    // True when the user picked the attachment itself as the target. There is then nothing to
    // copy, and deleting the source at the end would destroy the only file.
    const bool stessoFile =
        QFileInfo(sorgente).absoluteFilePath() == QFileInfo(destinazione).absoluteFilePath();
    // Stays true when the copy is skipped because source and target coincide, so that case goes
    // straight on to the registration.
    bool riuscita = true;
    {
        frame::Clessidra clessidra;
        if (!stessoFile) {
            riuscita = PassoCopia([&] {
                // Recording the folder and copying form one step: after a retry both are done
                // again.
                frame::RegistraCartellaArchivio(m_ctx, QFileInfo(destinazione).absolutePath());
                platform::FileSicuro::Copia(sorgente, destinazione, m_ctx.SondaFile);
            });
        }
    }
    // The && keeps an abandoned copy out of the register, since its right side runs only when the
    // file is in place. The registration goes through the same retry rules as the copy.
    riuscita = riuscita && PassoCopia([&] {
                   RegistraTrasmissioneDichiarazione(m_ctx, TipoDichiarazioneSpese, DescrizioneCopia);
               });
    // This covers an abandoned registration too. In that case the file already copied stays at the
    // target, and the source is kept as well.
    if (!riuscita) {
        // A copy given up closes the window.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    m_ctx.messaggi.Mostra(QStringLiteral("Copia effettuata.\nLa trasmissione è stata registrata \ntra le "
                                         "trasmissioni effettuate."),
                          QString(), platform::Icona::Informazione);
    // Removed only after copy and registration have succeeded, so any earlier way out still finds
    // the attachment in the program folder.
    if (!stessoFile) {
        QFile::remove(sorgente);
    }
}

void TrasmissioneSpese::SSCommandDiario_Click()
{
    // The diary is opened modally on the stack, so it is gone before this window, its parent, can
    // be destroyed.
    declaration::DiarioTrasmDichiaraz diario(m_ctx, this);
    diario.exec();
}

void TrasmissioneSpese::SSCommandAiuto_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

void TrasmissioneSpese::SSCommandEsci_Click()
{
    accept();
}

void TrasmissioneSpese::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        frame::MostraPercorsoGuida(m_ctx);
        return;
    }
    // Only F1 is handled here; the base class must still receive the other keys, or Escape would
    // no longer close the window.
    QDialog::keyPressEvent(evento);
}

void ApriTrasmissioneSpese(platform::Contesto& ctx, QWidget* parent)
{
    TrasmissioneSpese finestra(ctx, parent);
    finestra.exec();
}

} // namespace transmission
