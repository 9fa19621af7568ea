/*
 * Exports the current database into a zip package or installs one from such a package, then asks
 * for the program to end. Each transfer slot first collects folders and confirmations in
 * m_cartelle, and only then is the database closed and the work handed to frmZip_ImpExp::Esegui.
 * ctx.EsitoImportExport carries the request into that call and the outcome back. A completed
 * transfer ends in TerminaProgramma, which records m_fine, closes the window and signals the
 * opener.
 */
#include "frame/RoutineComuni.h"
#include "frame/ui/frmImportExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "frame/Manutenzione.h"
#include "frame/PuliziaAvvio.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/frmPercorso.h"
#include "frame/ui/frmZip_ImpExp.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"

namespace frame {

namespace {

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

const QString TitoloImporta = QStringLiteral("Importa base dati");
const QString TitoloEsporta = QStringLiteral("Esporta base dati");
// The file dialog's filter of both directions.
const QString FiltroPacchetto = QStringLiteral("Backup Predefinito (Export_TORVEXIN.zip)");

// Covers both a missing database object and one that exists but is closed. With an open database
// it does nothing, so it can be called without knowing what the transfer left behind.
void RiapriSeChiusa(platform::Contesto& ctx)
{
    if (!ctx.DatabaseAperto || !ctx.DatabaseAperto->Aperto()) {
        RiapriBaseDati(ctx);
    }
}

// Closes the database but keeps the object in the context, which is why RiapriSeChiusa tests
// Aperto() and not just the pointer.
void Chiudi(platform::Contesto& ctx)
{
    if (ctx.DatabaseAperto) {
        ctx.DatabaseAperto->Chiudi();
    }
}

} // namespace

frmImportExport::frmImportExport(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmImportExport"));
    setWindowTitle(QStringLiteral(" IMPORTA / ESPORTA"));

    // The buttons carry the action's name.
    CmdEsporta = Controllo(new QPushButton(QStringLiteral("Esporta"), this), QStringLiteral("CmdEsporta"));
    Label1 = Controllo(new QLabel(QStringLiteral("Esporta Base Dati corrente su un altro computer"), this),
                       QStringLiteral("Label1"));
    cmdImporta = Controllo(new QPushButton(QStringLiteral("Importa"), this), QStringLiteral("cmdImporta"));
    Label5 = Controllo(new QLabel(QStringLiteral("Importa Base Dati su questo Computer"), this),
                       QStringLiteral("Label5"));
    cmdAiuto = Controllo(new QPushButton(QStringLiteral("Aiuto "), this), QStringLiteral("cmdAiuto"));
    CmdEsci = Controllo(new QPushButton(QStringLiteral("Esci "), this), QStringLiteral("CmdEsci"));
    // Without this, Enter could click an auto-default button and start a transfer the user did not
    // ask for.
    for (QPushButton* pulsante : {CmdEsporta, cmdImporta, cmdAiuto, CmdEsci}) {
        pulsante->setAutoDefault(false);
    }

    auto* layout = new QGridLayout(this);
    layout->addWidget(CmdEsporta, 0, 0);
    layout->addWidget(Label1, 0, 1);
    layout->addWidget(cmdImporta, 1, 0);
    layout->addWidget(Label5, 1, 1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addWidget(CmdEsci);
    layout->addLayout(pulsanti, 2, 0, 1, 2);

    connect(CmdEsporta, &QPushButton::clicked, this, &frmImportExport::CmdEsporta_Click);
    connect(cmdImporta, &QPushButton::clicked, this, &frmImportExport::cmdImporta_Click);
    connect(cmdAiuto, &QPushButton::clicked, this, &frmImportExport::cmdAiuto_Click);
    connect(CmdEsci, &QPushButton::clicked, this, &frmImportExport::CmdEsci_Click);
}

// The window deletes itself on closing, so the returned pointer is valid only until then. The
// reduction to the import comes before show(), so the full window never appears in import start
// mode.
frmImportExport* frmImportExport::Apri(platform::Contesto& ctx, QWidget* parent)
{
    auto* finestra = new frmImportExport(ctx, parent);
    finestra->setAttribute(Qt::WA_DeleteOnClose);
    if (ctx.ModalitaAvvio == ModalitaAvvioImporta) {
        finestra->SoloImportazione();
    }
    finestra->show();
    return finestra;
}

// Hidden widgets take no room in the grid, so the export row collapses, and adjustSize() then
// shrinks the window to what remains.
void frmImportExport::SoloImportazione()
{
    CmdEsporta->hide();
    Label1->hide();
    adjustSize();
}

void frmImportExport::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        cmdAiuto_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Every question comes before the database is closed, so a cancel at any of them leaves it open
// and needs no recovery.
void frmImportExport::CmdEsporta_Click()
{
    m_cartelle.CartellaDestinazione.clear();
    m_ctx.messaggi.Mostra(QStringLiteral("Selezionare il percorso nel quale memorizzare il file\n"
                                         "compresso (Export_TORVEXIN.zip) contenente tutti i file\n"
                                         "necessari per esportare la base dati corrente"),
                          TitoloImporta, Icona::Informazione);
    // The package's name is fixed: only its folder is chosen.
    const QString cartella = m_ctx.selettori.ScegliCartella(TitoloEsporta);
    if (cartella.isEmpty()) {
        return;
    }
    // The package name is added before the folder is derived, because CartellaDiPercorso takes a
    // file path. The import passes it the picked file, so both directions hold their folder in the
    // same form.
    m_cartelle.CartellaDestinazione = CartellaDiPercorso(QDir(cartella).filePath(FilePacchetto));
    if (m_cartelle.CartellaDestinazione.isEmpty()) {
        return;
    }
    // An older package is replaced only once the new one is complete, after the last answer.
    if (QFileInfo::exists(QDir(cartella).filePath(FilePacchetto)) &&
        m_ctx.messaggi.Mostra(
            QStringLiteral(
                "Nel percorso indicato, è già presente un file di esportazione. Sovrascrivere il file?"),
            TitoloEsporta, Icona::Esclamazione, Pulsanti::SiNo) != Risposta::Si) {
        return;
    }
    if (m_ctx.messaggi.Mostra(QStringLiteral("La base dati verrà esportata su: ") +
                                  m_cartelle.CartellaDestinazione + QStringLiteral("\nConfermi?"),
                              TitoloEsporta, Icona::Esclamazione, Pulsanti::SiNo) != Risposta::Si) {
        return;
    }
    try {
        // The order matters: the database is closed while the package is made, then reopened
        // because RegistraEsportazione works on it, and closed again before the program ends. The
        // request must be in EsitoImportExport before Esegui, since the same field is read
        // afterwards as the outcome.
        Chiudi(m_ctx);
        m_ctx.EsitoImportExport = RichiestaEsporta;
        frmZip_ImpExp::Esegui(m_ctx, m_cartelle, this);
        RiapriSeChiusa(m_ctx);
        // Any outcome other than EsportaOK stops here: the export is not recorded, the database is
        // open again and the program goes on.
        if (m_ctx.EsitoImportExport != EsportaOK) {
            return;
        }
        RegistraEsportazione(m_ctx, m_cartelle.CartellaDestinazione);
        Chiudi(m_ctx);
    } catch (const platform::Errore& errore) {
        MostraErrore(errore);
        return;
    }
    m_ctx.messaggi.Mostra(QStringLiteral("ESPORTAZIONE COMPLETATA\nL'applicativo verrà terminato."),
                          QStringLiteral("TORVEXIN"), Icona::Esclamazione);
    TerminaProgramma(QStringLiteral("esportazione completata"));
}

// CartellaDestinazione serves twice: it first holds the folder of the picked package, which then
// moves to CartellaOrigine, and after that the folder to import into. The database stays open
// until ImportaNellaDestinazione, so the early returns have nothing to reopen.
void frmImportExport::cmdImporta_Click()
{
    m_cartelle.CartellaDestinazione.clear();
    m_ctx.ModalitaImpostazioni = ModalitaImportaPacchetto;
    m_ctx.messaggi.Mostra(QStringLiteral("Selezionare il percorso nel quale è memorizzato il file\n"
                                         "compresso (Export_TORVEXIN.zip) contenente la base\n"
                                         "dati esportata in precedenza"),
                          TitoloImporta, Icona::Informazione);
    const QString file = m_ctx.selettori.ScegliFile(TitoloImporta, FiltroPacchetto);
    if (file.isEmpty()) {
        return;
    }
    // The separators are converted first so that fileName() finds the last part:
    // C:\Temp\Export_TORVEXIN.zip gives Export_TORVEXIN.zip. The comparison is exact, so a renamed
    // package such as "Export_TORVEXIN (1).zip" is refused.
    if (QFileInfo(QDir::fromNativeSeparators(file)).fileName() != FilePacchetto) {
        m_ctx.messaggi.Mostra(QStringLiteral("File per l'importazione non valido."),
                              QStringLiteral("Importazione"), Icona::Critico);
        return;
    }
    m_cartelle.CartellaDestinazione = CartellaDiPercorso(file);
    m_ctx.ModalitaImpostazioni.clear();
    if (m_cartelle.CartellaDestinazione.isEmpty()) {
        return;
    }
    if (m_ctx.messaggi.Mostra(QStringLiteral("La base dati verrà importata da: ") +
                                  m_cartelle.CartellaDestinazione +
                                  QStringLiteral("\nEventuali basi dati locali verranno perse.\nConfermi?"),
                              TitoloImporta, Icona::Esclamazione, Pulsanti::SiNo) != Risposta::Si) {
        return;
    }
    // Up to here only the file's name was checked. Its presence is tested before the user is asked
    // for a destination.
    if (!QFileInfo::exists(
            QDir(QDir::fromNativeSeparators(m_cartelle.CartellaDestinazione)).filePath(FilePacchetto))) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("Non è presente il file necessario all'importazione: Export_TORVEXIN.zip"),
            QStringLiteral("TORVEXIN"), Icona::Critico);
        return;
    }
    // From here on the picked folder is the source, and the destination is free for the next
    // choice.
    m_cartelle.CartellaOrigine = m_cartelle.CartellaDestinazione;
    m_ctx.messaggi.Mostra(QStringLiteral("Selezionare il percorso nel quale importare la base dati.\n"
                                         "ATTENZIONE: Eventuali basi dati esistenti nel percorso\n"
                                         "indicato saranno cancellate."),
                          TitoloImporta, Icona::Informazione);
    m_cartelle.CartellaDestinazione.clear();
    {
        // The folder is read whatever exec() returned; an empty one means nothing was chosen and
        // ends the import. The block destroys the dialog before the import starts.
        frmPercorso percorso(m_ctx, this);
        percorso.exec();
        m_cartelle.CartellaDestinazione = percorso.CartellaDestinazione();
    }
    if (m_cartelle.CartellaDestinazione.isEmpty()) {
        return;
    }

    // A refusal, a failed import and an exception all leave installato false, so they share one
    // path that reopens the database.
    bool installato = false;
    try {
        installato = ImportaNellaDestinazione();
    } catch (const platform::Errore& errore) {
        MostraErrore(errore);
    }
    if (!installato) {
        // Reopening can fail too, and this slot is called from Qt's event loop, which no exception
        // may cross.
        try {
            RiapriSeChiusa(m_ctx);
        } catch (const platform::Errore& errore) {
            MostraErrore(errore);
        }
        return;
    }
    m_ctx.messaggi.Mostra(QStringLiteral("IMPORTAZIONE COMPLETATA\nL'applicativo verrà terminato."),
                          QStringLiteral("TORVEXIN"), Icona::Esclamazione);
    // This removes only the working copy made in the destination. The user's package survives
    // because equal source and destination folders were refused earlier.
    QFile::remove(QDir(QDir::fromNativeSeparators(m_cartelle.CartellaDestinazione)).filePath(FilePacchetto));
    TerminaProgramma(QStringLiteral("importazione completata"));
}

// Returns false when the user or a check stops the import and lets platform::Errore pass; the
// caller reopens the database in both cases.
bool frmImportExport::ImportaNellaDestinazione()
{
    Chiudi(m_ctx);
    // With equal folders the package would be copied onto itself, and the later removal of the
    // copy would delete the user's original.
    if (StessaCartella(m_cartelle.CartellaDestinazione, m_cartelle.CartellaOrigine)) {
        m_ctx.messaggi.Mostra(
            QStringLiteral(
                "Il percorso di origine e quello di destinazione coincidono. Impossibile continuare."),
            TitoloImporta, Icona::Critico);
        return false;
    }
    const QString copia =
        QDir(QDir::fromNativeSeparators(m_cartelle.CartellaDestinazione)).filePath(FilePacchetto);
    if (QFileInfo::exists(copia) &&
        m_ctx.messaggi.Mostra(
            QStringLiteral(
                "Nella posizione specificata è già presente un file di esportazione. Sovrascriverlo?"),
            TitoloImporta, Icona::Esclamazione, Pulsanti::SiNo) != Risposta::Si) {
        return false;
    }
    // The package holds the database: readable by its owner only, as the archive it copies.
    RegistraCartellaArchivio(m_ctx, QFileInfo(copia).absolutePath());
    platform::FileSicuro::Copia(
        QDir(QDir::fromNativeSeparators(m_cartelle.CartellaOrigine)).filePath(FilePacchetto), copia, m_ctx.SondaFile,
        true);
    // As in the export, the field holds the request before the call and the outcome after it;
    // anything but ImportaOK counts as a failure.
    m_ctx.EsitoImportExport = RichiestaImporta;
    frmZip_ImpExp::Esegui(m_ctx, m_cartelle, this);
    if (m_ctx.EsitoImportExport != ImportaOK) {
        // Nothing of a failed import stays in the destination.
        QFile::remove(copia);
        return false;
    }
    ScriviLogImportazione(m_cartelle);
    return true;
}

// In import start mode leaving means ending the program, so it is confirmed first, and any answer
// but Si keeps the window open. Otherwise the base class's reject() is called by name: this
// class's own would call back here without end.
void frmImportExport::CmdEsci_Click()
{
    if (m_ctx.ModalitaAvvio == ModalitaAvvioImporta) {
        if (m_ctx.messaggi.Mostra(
                QStringLiteral("Terminando l'importazione il programma verrà terminato.\nUscire?"),
                QStringLiteral("Importazione base dati"), Icona::Critico, Pulsanti::SiNo) == Risposta::Si) {
            TerminaProgramma(QStringLiteral("uscita dall'importazione"));
        }
        return;
    }
    QDialog::reject();
}

void frmImportExport::reject()
{
    // Once the end is recorded the window closes without asking again.
    if (m_fine) {
        QDialog::reject();
        return;
    }
    CmdEsci_Click();
}

void frmImportExport::cmdAiuto_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

// Shows number and description on two lines: an error numbered 70 gives "Errore 70" with its
// description below.
void frmImportExport::MostraErrore(const platform::Errore& errore)
{
    m_ctx.messaggi.Mostra(QStringLiteral("Errore ") + QString::number(errore.Numero()) + QLatin1Char('\n') +
                              errore.Descrizione(),
                          QStringLiteral("Errore"), Icona::Critico);
}

// m_fine is set before the signal, so the opener's slot can read Fine(). Emitting after done() is
// possible although the window is deleted on close, because Qt defers that deletion to the event
// loop. The window is thus already hidden when the opener reacts.
void frmImportExport::TerminaProgramma(const QString& motivo)
{
    m_fine = platform::FineProgramma{0, motivo};
    QDialog::done(QDialog::Rejected);
    emit ProgrammaDaTerminare();
}

} // namespace frame
