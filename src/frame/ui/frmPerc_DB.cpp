/*
 * Asks for a parent folder and a name, then creates the folder the two make together.
 * cmdCrea_Click tests the name and the joined path before it touches the disk; each failure shows
 * a message and leaves the dialog open with the input intact. The path is stored for the opener
 * and the dialog accepted only once the folder has been created.
 */
#include "frame/ui/frmPerc_DB.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/ui/CostruzioneFinestre.h"
#include "platform/FileSicuro.h"

namespace frame {

namespace {

const QString TitoloNuovaInstallazione = QStringLiteral("Nuova Installazione");

} // namespace

frmPerc_DB::frmPerc_DB(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmPerc_DB"));
    setWindowTitle(QStringLiteral(" Percorso della nuova installazione"));

    Label1 = Controllo(
        new QLabel(QStringLiteral(" Selezionare il percorso di destinazione della nuova cartella:"), this),
        QStringLiteral("Label1"));
    // The box starts on the process's current folder and can be edited by hand, so cmdCrea_Click
    // works on whatever text it holds, typed or picked.
    Dir1 =
        Controllo(new QLineEdit(QDir::toNativeSeparators(QDir::currentPath()), this), QStringLiteral("Dir1"));
    cmdSfogliaDir1 =
        Controllo(new QPushButton(QStringLiteral("Sfoglia..."), this), QStringLiteral("cmdSfogliaDir1"));
    Label2 = Controllo(new QLabel(QStringLiteral(" Indicare il nome della nuova cartella:"), this),
                       QStringLiteral("Label2"));
    txtDir = Controllo(new QLineEdit(QStringLiteral("Nuova_Installazione"), this), QStringLiteral("txtDir"));
    cmdCrea = Controllo(new QPushButton(QStringLiteral("Crea"), this), QStringLiteral("cmdCrea"));
    cmdAnnulla = Controllo(new QPushButton(QStringLiteral("Annulla"), this), QStringLiteral("cmdAnnulla"));
    // Keeps Enter in either text box from pressing a button, which for cmdCrea would mean creating
    // a folder.
    for (QPushButton* pulsante : {cmdSfogliaDir1, cmdCrea, cmdAnnulla}) {
        pulsante->setAutoDefault(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    auto* riga = new QHBoxLayout;
    riga->addWidget(Dir1, 1);
    riga->addWidget(cmdSfogliaDir1);
    layout->addLayout(riga);
    layout->addWidget(Label2);
    layout->addWidget(txtDir);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdCrea);
    pulsanti->addWidget(cmdAnnulla);
    layout->addLayout(pulsanti);

    connect(cmdSfogliaDir1, &QPushButton::clicked, this, &frmPerc_DB::Dir1_Click);
    connect(cmdCrea, &QPushButton::clicked, this, &frmPerc_DB::cmdCrea_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmPerc_DB::cmdAnnulla_Click);
}

void frmPerc_DB::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The suggested name is selected each time the window is shown, so the first key typed
    // replaces it.
    txtDir->setFocus();
    txtDir->selectAll();
}

void frmPerc_DB::Dir1_Click()
{
    const QString cartella = m_ctx.selettori.ScegliCartella(
        QStringLiteral("Selezionare il percorso di destinazione della nuova cartella"));
    // An empty result keeps the folder already in the box.
    if (!cartella.isEmpty()) {
        Dir1->setText(cartella);
    }
}

void frmPerc_DB::cmdCrea_Click()
{
    const QString nome = txtDir->text();
    // Trimming serves this test only: a name of blanks is refused, while any other name goes on
    // exactly as typed, outer spaces included.
    if (nome.trimmed().isEmpty()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Indicare un nome per la nuova cartella."),
                              TitoloNuovaInstallazione, platform::Icona::Critico);
        return;
    }
    // With "C:\Dati" and "Nuova_Installazione" this gives "C:\Dati\Nuova_Installazione" on
    // Windows.
    const QString percorso = QDir::toNativeSeparators(QDir(Dir1->text()).filePath(nome));
    // True for a file of that name as well as for a folder. The names "." and "..", which hold no
    // separator, are also stopped here when the parent folder exists, as they lead to existing
    // folders.
    if (QFileInfo::exists(percorso)) {
        m_ctx.messaggi.Mostra(
            QStringLiteral(
                "Cartella già esistente. Specificare un nome o un percorso diverso da quello attuale."),
            TitoloNuovaInstallazione, platform::Icona::Critico);
        return;
    }
    // One level only, and a name, not a path; the folder will hold the database.
    const bool nomeSemplice = !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\'));
    // The name is tested first and the || stops there, so "Uno\Due" never reaches CreaCartella.
    // Both causes end in the same message.
    if (!nomeSemplice ||
        !platform::FileSicuro::CreaCartella(percorso, platform::FileSicuro::Livelli::SoloUltimo)) {
        m_ctx.messaggi.Mostra(QStringLiteral("Impossibile creare la cartella\n") + percorso,
                              TitoloNuovaInstallazione, platform::Icona::Critico);
        return;
    }
    m_ctx.messaggi.Mostra(QStringLiteral("Cartella per la nuova installazione creata."),
                          TitoloNuovaInstallazione, platform::Icona::Informazione);
    // The closing separator lets a file name be appended directly, as in
    // "C:\Dati\Nuova_Installazione\" plus the name. It is set before accept(), since the opener
    // reads it once exec() returns.
    m_creata = percorso + QDir::separator();
    accept();
}

void frmPerc_DB::cmdAnnulla_Click()
{
    reject();
}

} // namespace frame
