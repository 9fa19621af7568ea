/*
 * Lets the user pick an existing database file or create a new one in a folder, and ends the
 * program when the outcome requires it. The radio buttons decide what the shared buttons do:
 * browsing and saving lead to SalvaEsistente for an existing database and to NuovaInstallazione
 * for a new one. TerminaProgramma only records the end in m_fine and closes the dialog;
 * ConcludiSeRichiesto throws it once the dialog's event loop has finished. Code that runs the
 * dialog without Apri has to make that last call itself after exec().
 */
#include "frame/RoutineComuni.h"
#include "frame/ui/Frm_Impostazioni.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "frame/SceltaDatabase.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/frmPerc_DB.h"
#include "platform/Errore.h"

namespace frame {

namespace {

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

const QString TestoEsistente = QStringLiteral("Indicare il percorso completo del database selezionandolo "
                                              "dalla relativa finestra di dialogo premendo il "
                                              "pulsante 'Sfoglia...'");
const QString TestoNuova =
    QStringLiteral("Indicare il percorso ed il nome della cartella di destinazione della Nuova base dati.") +
    QStringLiteral(
        "Verificare che la cartella di destinazione esista altrimenti procedere prima alla sua creazione.");

} // namespace

Frm_Impostazioni::Frm_Impostazioni(platform::Contesto& ctx, const QString& modalita, QWidget* parent)
    : QDialog(parent), m_ctx(ctx)
{
    m_ctx.ModalitaImpostazioni = modalita;
    setObjectName(QStringLiteral("Frm_Impostazioni"));
    setWindowTitle(QStringLiteral("Impostazioni modalità di funzionamento"));

    Label1 = Controllo(
        new QLabel(QStringLiteral("Selezionare la base dati dell'operatore che si intende gestire "
                                  "oppure inserire Nuova Installazione per creare una nuova base dati"),
                   this),
        QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    opt_Esistente =
        Controllo(new QRadioButton(QStringLiteral("Esistente"), this), QStringLiteral("opt_Esistente"));
    opt_Nuova =
        Controllo(new QRadioButton(QStringLiteral("Nuova Installazione"), this), QStringLiteral("opt_Nuova"));
    // Set before the signals are connected; the instruction label is created below with the text
    // for this choice.
    opt_Esistente->setChecked(true);
    Label2 = Controllo(new QLabel(QStringLiteral("Percorso:"), this), QStringLiteral("Label2"));
    txtDatabase = Controllo(new QLineEdit(this), QStringLiteral("txtDatabase"));
    // The box only shows what the pickers chose: a new installation goes into the chosen folder,
    // so a typed path that differs from it would mislead.
    txtDatabase->setReadOnly(true);
    cmdSfoglia = Controllo(new QPushButton(QStringLiteral("Sfoglia..."), this), QStringLiteral("cmdSfoglia"));
    lblIstruzioniPercorso = Controllo(
        new QLabel(
            QStringLiteral(" Indicare il percorso completo del database selezionandolo dalla finestra di "
                           "dialogo premendo il pulsante 'Sfoglia...'"),
            this),
        QStringLiteral("lblIstruzioniPercorso"));
    lblIstruzioniPercorso->setWordWrap(true);

    // There is no folder list here: the folder of a new installation is a path, changed with
    // the system's folder picker.
    DirNuova = Controllo(new QWidget(this), QStringLiteral("DirNuova"));
    // Starts at the current folder, so this box is not empty even before the user has chosen
    // anything; Cmd_Ok_Click therefore tests txtDatabase instead.
    DirNuova_Percorso = Controllo(new QLineEdit(QDir::toNativeSeparators(QDir::currentPath()), DirNuova),
                                  QStringLiteral("DirNuova_Percorso"));
    DirNuova_Percorso->setReadOnly(true);
    // The boxes show paths: room for a usual one, rather than the narrow window the wrapped
    // instructions would otherwise settle for.
    for (QLineEdit* casella : {txtDatabase, DirNuova_Percorso}) {
        casella->setMinimumWidth(casella->fontMetrics().averageCharWidth() * 40);
    }
    DirNuova_Scegli = Controllo(new QPushButton(QStringLiteral("Scegli cartella..."), DirNuova),
                                QStringLiteral("DirNuova_Scegli"));
    auto* rigaDir = new QHBoxLayout(DirNuova);
    rigaDir->setContentsMargins(0, 0, 0, 0);
    rigaDir->addWidget(DirNuova_Percorso, 1);
    rigaDir->addWidget(DirNuova_Scegli);

    CmdDir1Close =
        Controllo(new QPushButton(QStringLiteral("Conferma"), this), QStringLiteral("CmdDir1Close"));
    // Appears only after DirNuova_Click has received a folder, so there is something to confirm.
    CmdDir1Close->hide();
    Cmd_Ok = Controllo(new QPushButton(QStringLiteral("Salva"), this), QStringLiteral("Cmd_Ok"));
    CmdEsci = Controllo(new QPushButton(QStringLiteral("Esci dall'installazione"), this),
                        QStringLiteral("CmdEsci"));
    cmdHelp = Controllo(new QPushButton(QStringLiteral("Help"), this), QStringLiteral("cmdHelp"));
    // Without this, Enter could press one of these buttons, and some of them create a database or
    // end the program.
    for (QPushButton* pulsante : {CmdDir1Close, Cmd_Ok, CmdEsci, cmdHelp, cmdSfoglia, DirNuova_Scegli}) {
        pulsante->setAutoDefault(false);
    }

    auto* layout = new QVBoxLayout(this);
    // The instructions change length and the folder row comes and goes with the choice.
    new AltezzaAdattata(*this);
    layout->addWidget(Label1);
    auto* opzioni = new QHBoxLayout;
    opzioni->addWidget(opt_Esistente);
    opzioni->addWidget(opt_Nuova);
    opzioni->addStretch();
    layout->addLayout(opzioni);
    auto* percorso = new QHBoxLayout;
    percorso->addWidget(Label2);
    percorso->addWidget(txtDatabase, 1);
    percorso->addWidget(cmdSfoglia);
    layout->addLayout(percorso);
    layout->addWidget(lblIstruzioniPercorso);
    layout->addWidget(DirNuova);
    layout->addWidget(CmdDir1Close, 0, Qt::AlignRight);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(Cmd_Ok);
    pulsanti->addWidget(CmdEsci);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdHelp);
    layout->addLayout(pulsanti);

    connect(opt_Esistente, &QRadioButton::clicked, this, &Frm_Impostazioni::opt_Esistente_Click);
    connect(opt_Nuova, &QRadioButton::clicked, this, &Frm_Impostazioni::opt_Nuova_Click);
    connect(cmdSfoglia, &QPushButton::clicked, this, &Frm_Impostazioni::cmdSfoglia_Click);
    connect(DirNuova_Scegli, &QPushButton::clicked, this, &Frm_Impostazioni::DirNuova_Click);
    connect(CmdDir1Close, &QPushButton::clicked, this, &Frm_Impostazioni::CmdDir1Close_Click);
    connect(Cmd_Ok, &QPushButton::clicked, this, &Frm_Impostazioni::Cmd_Ok_Click);
    connect(CmdEsci, &QPushButton::clicked, this, &Frm_Impostazioni::CmdEsci_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &Frm_Impostazioni::cmdHelp_Click);

    // Must come before the mode test: opt_Nuova_Click empties this box, and a path written
    // afterwards would pass for a chosen destination folder.
    txtDatabase->setText(m_ctx.PercorsoDatabase);
    if (modalita == ModalitaInstalla) {
        opt_Nuova->setChecked(true);
        // setChecked does not emit clicked, so the handler is called by hand to bring the
        // instructions and the path box in line with the choice.
        opt_Nuova_Click();
        opt_Esistente->hide();
    }
}

// Runs the dialog to its end and may throw platform::FineProgramma, which callers must let through
// for the program to end. After an ordinary close, Esc included, m_fine is empty and the call
// simply returns.
void Frm_Impostazioni::Apri(platform::Contesto& ctx, const QString& modalita, QWidget* parent)
{
    Frm_Impostazioni finestra(ctx, modalita, parent);
    finestra.exec();
    finestra.ConcludiSeRichiesto();
}

void Frm_Impostazioni::ConcludiSeRichiesto() const
{
    // Thrown here rather than in the slots, because Qt does not support exceptions passing through
    // its event loop, and the slots run inside exec().
    if (m_fine) {
        throw *m_fine;
    }
}

// This box, not txtDatabase, supplies the folder in which NuovaInstallazione creates the database.
QString Frm_Impostazioni::PercorsoDirNuova() const
{
    return DirNuova_Percorso->text();
}

void Frm_Impostazioni::ImpostaPercorsoDirNuova(const QString& cartella)
{
    DirNuova_Percorso->setText(cartella);
}

void Frm_Impostazioni::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Only the first showing hides the folder: it comes back active after every message box
    // and after the folder window, when the folder has just been offered.
    if (m_primaVolta) {
        m_primaVolta = false;
        DirNuova->hide();
        // Override cursors form a stack and each restore removes one, so the loop runs until none
        // is left; otherwise a wait cursor set before the dialog opened would stay over it.
        while (QGuiApplication::overrideCursor() != nullptr) {
            QGuiApplication::restoreOverrideCursor();
        }
    }
}

void Frm_Impostazioni::keyPressEvent(QKeyEvent* evento)
{
    // F1 is taken here whichever control leaves it unhandled; other keys keep the dialog's usual
    // behaviour, such as Esc to close.
    if (evento->key() == Qt::Key_F1) {
        cmdHelp_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void Frm_Impostazioni::opt_Esistente_Click()
{
    lblIstruzioniPercorso->setText(TestoEsistente);
    // The folder row and its confirm button serve only a new database.
    DirNuova->hide();
    CmdDir1Close->hide();
}

void Frm_Impostazioni::opt_Nuova_Click()
{
    lblIstruzioniPercorso->setText(TestoNuova);
    // An empty box is how Cmd_Ok_Click knows that no destination was chosen, so the path of an
    // existing database must not remain here.
    txtDatabase->clear();
}

// Browses for a file or for a folder, depending on the radio button. For a new database it first
// offers to create a folder, then shows the folder row whatever the answer, so that an existing
// folder can be picked there.
void Frm_Impostazioni::cmdSfoglia_Click()
{
    if (opt_Esistente->isChecked()) {
        const QString scelto = m_ctx.selettori.ScegliFile(
            QStringLiteral("Scegliere il database"), QStringLiteral("Base dati dell'applicativo (*.mdb)"));
        // A cancel keeps the previous choice, which the box then shows again.
        if (!scelto.isEmpty()) {
            m_fileScelto = scelto;
        }
        // The box receives a display text and a tooltip, while m_fileScelto keeps the path as it
        // was picked; SalvaEsistente passes on both the shown text and that path.
        const PercorsoMostrato mostrato = MostraPercorso(m_fileScelto);
        txtDatabase->setText(mostrato.testo);
        txtDatabase->setToolTip(mostrato.suggerimento);
        return;
    }
    if (m_ctx.messaggi.Mostra(QStringLiteral("Si desidera creare una nuova cartella?\n"
                                             "Dopo aver creato la cartella chiudere la finestra"
                                             " e selezionare nuovamente la cartella nel riquadro"
                                             " 'percorso'"),
                              QStringLiteral("Nuova Richiesta"), Icona::Informazione,
                              Pulsanti::OkAnnulla) == Risposta::Ok) {
        frmPerc_DB cartella(m_ctx, this);
        cartella.exec();
        // Leaving the folder window without creating anything returns an empty path, and both
        // boxes keep what they had.
        if (!cartella.CartellaCreata().isEmpty()) {
            txtDatabase->setText(cartella.CartellaCreata());
            ImpostaPercorsoDirNuova(cartella.CartellaCreata());
        }
    }
    DirNuova->show();
}

void Frm_Impostazioni::DirNuova_Click()
{
    const QString cartella =
        m_ctx.selettori.ScegliCartella(QStringLiteral("Percorso della nuova installazione"));
    // A cancelled picker changes nothing: an earlier choice and the state of the confirm button
    // remain.
    if (cartella.isEmpty()) {
        return;
    }
    // The two boxes change together: creation reads the folder from DirNuova_Percorso, while
    // Cmd_Ok_Click looks at txtDatabase to see whether one was chosen.
    ImpostaPercorsoDirNuova(cartella);
    txtDatabase->setText(cartella);
    CmdDir1Close->show();
}

// Returns true only when the database was created; each failure has already been explained to the
// user, so callers just stop. daSalva says that the call came from the save button and affects
// only the folder row after a refusal.
bool Frm_Impostazioni::NuovaInstallazione(bool daSalva)
{
    const QString cartella = PercorsoDirNuova();
    EsitoNuovaInstallazione esito;
    try {
        esito = CreaNuovaInstallazione(m_ctx, cartella);
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(QStringLiteral("Impossibile creare la nuova base dati nella cartella\n") +
                                  cartella + QLatin1Char('\n') + errore.Descrizione(),
                              QStringLiteral("Nuova Richiesta"), Icona::Critico);
        return false;
    }
    switch (esito) {
    case EsitoNuovaInstallazione::CartellaConBaseDati:
        m_ctx.messaggi.Mostra(
            QStringLiteral("Attenzione nella cartella specificata esiste già un file '.mdb'.\n"
                           "Impossibile crearne uno nuovo."),
            QStringLiteral("Nuova Proposta"), Icona::Critico);
        // After a refused save the folder row is hidden and comes back through the browse button;
        // after a refused confirm it stays, ready for another pick.
        if (daSalva) {
            DirNuova->hide();
        }
        return false;
    case EsitoNuovaInstallazione::ModelloMancante:
        m_ctx.messaggi.Mostra(
            QStringLiteral("Il file 'TORVEXIN.zzz' non è presente nella cartella\n") +
                QDir::toNativeSeparators(m_ctx.CartellaProgramma()) +
                QStringLiteral("\nContattare l'assistenza tecnica riportando il presente messaggio."),
            QStringLiteral("Nuova Richiesta Avvio Attivtà"), Icona::Critico);
        TerminaProgramma(QStringLiteral("modello della base dati mancante"));
        // TerminaProgramma returns normally, so the false is still needed: without it the callers
        // would go on to announce a database that was not created.
        return false;
    case EsitoNuovaInstallazione::Creata:
        break;
    }
    return true;
}

// Confirms the folder picked in the folder row. Success ends the program, because the new database
// is taken up at the next start; a failure leaves the dialog open.
void Frm_Impostazioni::CmdDir1Close_Click()
{
    if (!NuovaInstallazione(false)) {
        return;
    }
    m_ctx.messaggi.Mostra(QStringLiteral("Nuova base dati inserita nella cartella\n") + m_ctx.CartellaDati +
                              QStringLiteral("\nE' ora necessario riavviare l'applicativo e\n"
                                             "completare la fase di installazione."),
                          QStringLiteral("Nuova Richiesta"), Icona::Informazione);
    TerminaProgramma(QStringLiteral("nuova installazione"));
}

// Saves whichever choice is active. An existing database is left to SalvaEsistente; a new one
// needs a chosen folder first, and then its creation ends the program.
void Frm_Impostazioni::Cmd_Ok_Click()
{
    if (!opt_Nuova->isChecked()) {
        SalvaEsistente();
        return;
    }
    if (txtDatabase->text().isEmpty()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Selezionare una cartella di destinazione"),
                              QStringLiteral("Nuova Richiesta"), Icona::Informazione);
        return;
    }
    if (!NuovaInstallazione(true)) {
        return;
    }
    m_ctx.messaggi.Mostra(QStringLiteral("E' ora necessario riavviare l'applicativo ed effettuare la fase di "
                                         "installazione."),
                          QStringLiteral("Nuova Richiesta"), Icona::Informazione);
    // A database the context still holds open is closed before the end is requested; the pointer
    // is empty when none is open.
    if (m_ctx.DatabaseAperto) {
        m_ctx.DatabaseAperto->Chiudi();
    }
    TerminaProgramma(QStringLiteral("nuova installazione"));
}

void Frm_Impostazioni::SalvaEsistente()
{
    // A false result leaves the dialog open with the choice unchanged, so the user can correct it
    // or leave.
    if (AdottaBaseDatiScelta(m_ctx, txtDatabase->text(), m_fileScelto, true)) {
        TerminaProgramma(QStringLiteral("base dati scelta"));
    }
}

void Frm_Impostazioni::CmdEsci_Click()
{
    // The path alone is not enough: if the file has been moved or deleted, the program has no
    // database to work with and the question below is asked. With a file present the dialog closes
    // without setting m_fine, and the program goes on.
    if (!m_ctx.PercorsoDatabase.isEmpty() && QFileInfo(m_ctx.PercorsoDatabase).isFile()) {
        accept();
        return;
    }
    // Answering no returns to the dialog, where a database can still be chosen.
    if (m_ctx.messaggi.Mostra(QStringLiteral("Non è stata selezionata una base dati.\n"
                                             "Confermando la scelta si uscirà \n"
                                             "dall'applicativo.\n"
                                             "Confermi l'uscita?"),
                              QStringLiteral("Selezione base dati"), Icona::Informazione,
                              Pulsanti::SiNo) == Risposta::Si) {
        TerminaProgramma(QStringLiteral("nessuna base dati selezionata"));
    }
}

void Frm_Impostazioni::cmdHelp_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

// Asks for the end of the program without stopping the caller: done() makes exec() return once the
// current slot has finished, and ConcludiSeRichiesto then throws what was stored here. Code after
// this call still runs, so callers should have nothing left to do or return at once.
void Frm_Impostazioni::TerminaProgramma(const QString& motivo)
{
    m_fine = platform::FineProgramma{0, motivo};
    done(QDialog::Rejected);
}

} // namespace frame
