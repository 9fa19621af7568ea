/*
 * Runs the window that saves the data to a zip archive and restores it from one. While it is
 * loaded the home window is disabled and the database closed: Form_Load() does both, and
 * Form_Unload() undoes them on closing, on a refused load or on destruction. m_caricata tells
 * whether that undoing is still due. The confirm slots hand the work to EseguiBackup() and
 * RipristinaBackup() and report the outcome. If the database cannot be reopened, the window
 * records the end of the program in m_fine and emits ProgrammaDaTerminare().
 */
#include "frame/RoutineComuni.h"
#include "frame/ui/frmBackup.h"

#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "frame/CopiaSicurezza.h"
#include "frame/Manutenzione.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "platform/Errore.h"

namespace frame {

namespace {

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

const QString TitoloDialogo = QStringLiteral("File di Archivio");
// Two filters in Qt's form, separated by a double semicolon: the first matches only the default
// archive name, the second any zip file.
const QString FiltroArchivi = QStringLiteral("Backup Predefinito (TORVEXIN.zip);;WinZip File (*.zip)");
const QString SuggerimentoSfoglia = QStringLiteral("Scegli il database");

} // namespace

// Only builds the controls and connects them. The database and the home window are not touched
// until Form_Load(), so Apri() is the way to open a working window.
frmBackup::frmBackup(platform::Contesto& ctx, QWidget* principale, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_principale(principale)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Salvataggio/Recupero Dati"));

    SSTab1 = Controllo(new QTabWidget(this), QStringLiteral("SSTab1"));
    auto* schedaBackup = new QWidget(SSTab1);
    auto* schedaRecupero = new QWidget(SSTab1);
    SSTab1->addTab(schedaBackup, QStringLiteral(" Salvataggio Dati"));
    SSTab1->addTab(schedaRecupero, QStringLiteral("Recupero Dati"));

    Label1_0 =
        Controllo(new QLabel(QStringLiteral("File di Backup:"), schedaBackup), QStringLiteral("Label1_0"));
    txtFileBak = Controllo(new QLineEdit(schedaBackup), QStringLiteral("txtFileBak"));
    cmdSfogliaBak =
        Controllo(new QPushButton(QStringLiteral("..."), schedaBackup), QStringLiteral("cmdSfogliaBak"));
    cmdSfogliaBak->setToolTip(SuggerimentoSfoglia);
    // The confirm and exit buttons carry their action's name.
    cmdConfermaBak = Controllo(new QPushButton(QStringLiteral("Conferma"), schedaBackup),
                               QStringLiteral("cmdConfermaBak"));
    cmdEsci_0 = Controllo(new QPushButton(QStringLiteral("Esci"), schedaBackup), QStringLiteral("cmdEsci_0"));

    Label1_2 = Controllo(new QLabel(QStringLiteral("File .zip da ripristinare:"), schedaRecupero),
                         QStringLiteral("Label1_2"));
    txtFileZip = Controllo(new QLineEdit(schedaRecupero), QStringLiteral("txtFileZip"));
    cmdSfogliaZip =
        Controllo(new QPushButton(QStringLiteral("..."), schedaRecupero), QStringLiteral("cmdSfogliaZip"));
    cmdSfogliaZip->setToolTip(SuggerimentoSfoglia);
    optSost =
        Controllo(new QRadioButton(QStringLiteral("Sostituisci le basi dati recuperate a quelle corrente"),
                                   schedaRecupero),
                  QStringLiteral("optSost"));
    optSost->setToolTip(
        QStringLiteral("La base dati recuperata viene sostituita a quella corrente. Uscendo da "
                       "questa finestra sarà già possibile lavorare sul recupero appena effettuato."));
    optAll =
        Controllo(new QRadioButton(QStringLiteral("Sostituisci le basi dati correnti e conservane una copia "
                                                  "nella cartella \"BackupDB\""),
                                   schedaRecupero),
                  QStringLiteral("optAll"));
    // Replacing without keeping a copy is the initial choice; the group makes the two options
    // exclusive.
    optSost->setChecked(true);
    auto* gruppo = new QButtonGroup(this);
    gruppo->addButton(optSost);
    gruppo->addButton(optAll);
    cmdConfermaZip = Controllo(new QPushButton(QStringLiteral("Conferma"), schedaRecupero),
                               QStringLiteral("cmdConfermaZip"));
    cmdEsci_1 =
        Controllo(new QPushButton(QStringLiteral("Esci"), schedaRecupero), QStringLiteral("cmdEsci_1"));
    for (QPushButton* pulsante :
         {cmdSfogliaBak, cmdConfermaBak, cmdEsci_0, cmdSfogliaZip, cmdConfermaZip, cmdEsci_1}) {
        // In a QDialog a push button is auto-default, so Enter in a path box could press one of
        // them and, for example, start a backup. Switching this off leaves the start to an
        // explicit press.
        pulsante->setAutoDefault(false);
    }

    auto* backup = new QGridLayout(schedaBackup);
    backup->addWidget(Label1_0, 0, 0, 1, 2);
    backup->addWidget(txtFileBak, 1, 0);
    backup->addWidget(cmdSfogliaBak, 1, 1);
    auto* pulsantiBackup = new QHBoxLayout;
    pulsantiBackup->addStretch();
    pulsantiBackup->addWidget(cmdConfermaBak);
    pulsantiBackup->addWidget(cmdEsci_0);
    backup->addLayout(pulsantiBackup, 2, 0, 1, 2);
    // The empty row below takes the spare height and keeps the controls at the top of the tab.
    backup->setRowStretch(3, 1);

    auto* recupero = new QGridLayout(schedaRecupero);
    recupero->addWidget(Label1_2, 0, 0, 1, 2);
    recupero->addWidget(txtFileZip, 1, 0);
    recupero->addWidget(cmdSfogliaZip, 1, 1);
    recupero->addWidget(optSost, 2, 0, 1, 2);
    recupero->addWidget(optAll, 3, 0, 1, 2);
    auto* pulsantiRecupero = new QHBoxLayout;
    pulsantiRecupero->addStretch();
    pulsantiRecupero->addWidget(cmdConfermaZip);
    pulsantiRecupero->addWidget(cmdEsci_1);
    recupero->addLayout(pulsantiRecupero, 4, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);

    // Connected only after the tabs and buttons exist: adding the first tab already emits
    // currentChanged, and SSTab1_Click() uses buttons that are created later.
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmBackup::SSTab1_Click);
    connect(cmdSfogliaBak, &QPushButton::clicked, this, &frmBackup::cmdSfogliaBak_Click);
    connect(cmdSfogliaZip, &QPushButton::clicked, this, &frmBackup::cmdSfogliaZip_Click);
    connect(cmdConfermaBak, &QPushButton::clicked, this, &frmBackup::cmdConfermaBak_Click);
    connect(cmdConfermaZip, &QPushButton::clicked, this, &frmBackup::cmdConfermaZip_Click);
    connect(cmdEsci_0, &QPushButton::clicked, this, &frmBackup::cmdEsci_Click);
    connect(cmdEsci_1, &QPushButton::clicked, this, &frmBackup::cmdEsci_Click);
}

frmBackup::~frmBackup()
{
    // A window destroyed while loaded still gives the database and the home window back.
    if (m_caricata) {
        Form_Unload();
    }
}

// Returns the shown window, or null when the user gave up during loading. The window deletes
// itself on closing, so the caller must not delete it or use a plain pointer to it afterwards. It
// is created without a parent; the home window is passed only to be disabled and enabled again.
frmBackup* frmBackup::Apri(platform::Contesto& ctx, QWidget* principale)
{
    auto* finestra = new frmBackup(ctx, principale);
    finestra->setAttribute(Qt::WA_DeleteOnClose);
    if (!finestra->Form_Load()) {
        // The failed step has already called Form_Unload(), so m_caricata is false and the
        // destructor does not repeat it.
        delete finestra;
        return nullptr;
    }
    finestra->show();
    return finestra;
}

// Runs one step of the loading and, on a platform::Errore, asks whether to try again, for as long
// as the user says so. The step restarts from its beginning, so it must be repeatable. A refusal
// unloads the window before false is returned, and the caller has only to stop. Other exceptions
// pass through.
bool frmBackup::Passo(const std::function<void()>& passo)
{
    while (true) {
        try {
            passo();
            return true;
        } catch (const platform::Errore& errore) {
            // Any wait cursor is removed first, so that the question is shown with the normal
            // pointer.
            while (QGuiApplication::overrideCursor() != nullptr) {
                QGuiApplication::restoreOverrideCursor();
            }
            if (m_ctx.messaggi.Mostra(QStringLiteral("Si è verificato il seguente errore: ") +
                                          platform::NumeroEDescrizione(errore) +
                                          QStringLiteral("\nRitentare l'operazione?"),
                                      QStringLiteral("frmBackup_Load"), Icona::Critico,
                                      Pulsanti::RiprovaAnnulla) != Risposta::Riprova) {
                Form_Unload();
                return false;
            }
        }
    }
}

// Loads in three steps, each with its own retry, so a failure in a later one does not repeat the
// earlier ones. The home window is disabled before the database is closed, so that the user cannot
// start work there that needs it.
bool frmBackup::Form_Load()
{
    // Set before the first step, so that a load interrupted halfway still counts as one to undo.
    m_caricata = true;
    if (!Passo([this] {
            if (m_principale) {
                m_principale->setEnabled(false);
            }
        })) {
        return false;
    }
    if (!Passo([this] {
            // With no database open there is nothing to close and the step succeeds.
            if (m_ctx.DatabaseAperto) {
                m_ctx.DatabaseAperto->Chiudi();
            }
        })) {
        return false;
    }
    return Passo([this] {
        m_ctx.FileINI.SetSezione(QStringLiteral("BaseDati"));
        // Without a saved path both boxes start empty, and the confirm buttons then refuse to go
        // on.
        const QString fileBackup = m_ctx.FileINI.Leggi(ChiaveFileBackup, QString());
        txtFileBak->setText(fileBackup);
        txtFileZip->setText(fileBackup);
        SSTab1->setCurrentIndex(0);
    });
}

// Gives back what Form_Load() took: first the database, then the home window. Reached from done(),
// from the destructor and from a refused step in Passo().
void frmBackup::Form_Unload()
{
    // Cleared first, so that a close or a destruction that follows does not reopen the database a
    // second time.
    m_caricata = false;
    try {
        RiapriBaseDati(m_ctx);
    } catch (const platform::Errore& errore) {
        MostraErrore(errore, QString());
        // The failure is recorded and not thrown, because this code runs inside Qt's event
        // handling, which exceptions must not cross.
        m_fine = platform::FineProgramma{1, QStringLiteral("base dati non riaperta")};
    }
    if (m_principale) {
        m_principale->setEnabled(true);
    }
    if (m_fine) {
        // Emitted last, when the home window is enabled again and m_fine is already filled for
        // whoever receives the signal.
        emit ProgrammaDaTerminare();
    }
}

// Esci, Escape and the close box reach this point through reject(), so the unloading is written
// once here. It comes before the base class hides the dialog and lets it be deleted.
void frmBackup::done(int esito)
{
    if (m_caricata) {
        Form_Unload();
    }
    QDialog::done(esito);
}

void frmBackup::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        frame::MostraPercorsoGuida(m_ctx);
        // F1 ends here and is not passed on; other keys, Escape included, keep the dialog's usual
        // effect.
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Puts the focus on the browse button of the tab just shown. Each switch to the restore tab also
// writes its path box again, so a file picked there before going to the backup tab and back is
// replaced by the path of the backup box.
void frmBackup::SSTab1_Click(int scheda)
{
    if (scheda == 0) {
        cmdSfogliaBak->setFocus();
        return;
    }
    // The restore starts from the archive of the backup box, or from nothing.
    txtFileZip->setText(txtFileBak->text());
    cmdSfogliaZip->setFocus();
}

void frmBackup::cmdSfogliaBak_Click()
{
    // The archive's folder is chosen; its name is the default one, which the box lets the user change.
    const QString cartella = m_ctx.selettori.ScegliCartella(TitoloDialogo);
    // An empty answer leaves the path already in the box unchanged.
    if (!cartella.isEmpty()) {
        // The folder and the default file name are joined, then written with the platform's
        // separators, backslashes on Windows.
        txtFileBak->setText(QDir::toNativeSeparators(QDir(cartella).filePath(FileBackupPredefinito)));
    }
}

void frmBackup::cmdSfogliaZip_Click()
{
    const QString file = m_ctx.selettori.ScegliFile(TitoloDialogo, FiltroArchivi);
    if (!file.isEmpty()) {
        txtFileZip->setText(file);
    }
}

// Saves to the path in the box. There are two ways to fail: an exception shows the error and
// closes the window, while a result without success shows its reason and leaves the window open
// for another attempt.
void frmBackup::cmdConfermaBak_Click()
{
    // Only an empty box is refused here; a path that cannot be used shows up as a failure of the
    // backup itself.
    if (txtFileBak->text().isEmpty()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Selezionare prima un nome per l'Archivio di Backup."),
                              QStringLiteral("Errore"), Icona::Critico);
        cmdSfogliaBak->setFocus();
        return;
    }
    EsitoCopia esito;
    try {
        // Declared inside the try block, so it is destroyed before any of the messages below or in
        // the handler appears.
        Clessidra clessidra;
        // Confirm and exit stay disabled during the copy, so it can be neither started twice nor
        // left through this tab's button.
        cmdConfermaBak->setEnabled(false);
        cmdEsci_0->setEnabled(false);
        esito = EseguiBackup(m_ctx, txtFileBak->text());
    } catch (const platform::Errore& errore) {
        cmdConfermaBak->setEnabled(true);
        cmdEsci_0->setEnabled(true);
        MostraErrore(errore, QStringLiteral("Errore"));
        // Closing goes through done() and Form_Unload(), which reopens the database.
        reject();
        return;
    }
    if (esito.riuscito) {
        m_ctx.messaggi.Mostra(QStringLiteral("Backup eseguito con successo."), QString(),
                              Icona::Informazione);
    } else {
        m_ctx.messaggi.Mostra(ConMotivo(QStringLiteral("Backup fallito"), esito.motivo), QString(),
                              Icona::Critico);
    }
    cmdConfermaBak->setEnabled(true);
    cmdEsci_0->setEnabled(true);
}

// Restores from the archive in the box, with the same two kinds of failure as
// cmdConfermaBak_Click(). The window stays open after a success too; the database that Form_Load()
// closed is reopened by Form_Unload() when the window closes.
void frmBackup::cmdConfermaZip_Click()
{
    if (txtFileZip->text().isEmpty()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Nessun file da ripristinare selezionato."),
                              QStringLiteral("Errore"), Icona::Critico);
        cmdSfogliaZip->setFocus();
        return;
    }
    EsitoCopia esito;
    try {
        Clessidra clessidra;
        cmdConfermaZip->setEnabled(false);
        cmdEsci_1->setEnabled(false);
        // The last argument is true when the user chose to keep a copy of the current data, false
        // for a plain replacement.
        esito = RipristinaBackup(m_ctx, txtFileZip->text(), optAll->isChecked());
    } catch (const platform::Errore& errore) {
        cmdConfermaZip->setEnabled(true);
        cmdEsci_1->setEnabled(true);
        MostraErrore(errore, QString());
        // Even after a failed restore the window closes in the ordinary way, so reopening the
        // database is still tried, and a failure there ends the program.
        reject();
        return;
    }
    if (esito.riuscito) {
        m_ctx.messaggi.Mostra(QStringLiteral("Recupero eseguito con successo"), QString(),
                              Icona::Informazione);
    } else {
        m_ctx.messaggi.Mostra(ConMotivo(QStringLiteral("Recupero fallito"), esito.motivo), QString(),
                              Icona::Critico);
    }
    cmdConfermaZip->setEnabled(true);
    cmdEsci_1->setEnabled(true);
}

void frmBackup::cmdEsci_Click()
{
    reject();
}

// Shows the number on the first line and the description below it: number 53 gives "Errore 53",
// then its text. There is no retry here, unlike the question in Passo().
void frmBackup::MostraErrore(const platform::Errore& errore, const QString& titolo)
{
    m_ctx.messaggi.Mostra(QStringLiteral("Errore ") + QString::number(errore.Numero()) + QLatin1Char('\n') +
                              errore.Descrizione(),
                          titolo, Icona::Critico);
}

} // namespace frame
