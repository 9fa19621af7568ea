/*
 * Lets the user pick a folder and holds its path for the opener; it reads and writes no files
 * itself. The path in Dir1 is provisional and may be picked again and again: cmdSeleziona_Click
 * copies it to the result and accepts, CmdEsci_Click empties the result and rejects.
 */
#include "frame/ui/frmPercorso.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/TrasferimentoDatabase.h"
#include "frame/ui/CostruzioneFinestre.h"

namespace frame {

frmPercorso::frmPercorso(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmPercorso"));
    setWindowTitle(QStringLiteral("Seleziona il computer"));

    // The mode is read once, here, so it must be set in the context before the window is built.
    // Any mode other than the package import gets the export wording, and Dir1_Click reuses this
    // label as the text of the folder picker.
    const QString testo =
        m_ctx.ModalitaImpostazioni == ModalitaImportaPacchetto
            ? QStringLiteral("Selezionare il percorso dove risiede il file di importazione")
            : QStringLiteral("Selezionare il percorso di destinazione del file di esportazione");
    Label1 = Controllo(new QLabel(testo, this), QStringLiteral("Label1"));
    Dir1 =
        Controllo(new QLineEdit(QDir::toNativeSeparators(QDir::currentPath()), this), QStringLiteral("Dir1"));
    // With typing ruled out, the box can hold only the starting folder or one returned by the
    // picker.
    Dir1->setReadOnly(true);
    Dir1_Scegli =
        Controllo(new QPushButton(QStringLiteral("Sfoglia..."), this), QStringLiteral("Dir1_Scegli"));
    cmdSeleziona =
        Controllo(new QPushButton(QStringLiteral("Seleziona"), this), QStringLiteral("cmdSeleziona"));
    CmdEsci = Controllo(new QPushButton(QStringLiteral("Esci"), this), QStringLiteral("CmdEsci"));
    for (QPushButton* pulsante : {Dir1_Scegli, cmdSeleziona, CmdEsci}) {
        pulsante->setAutoDefault(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    auto* riga = new QHBoxLayout;
    riga->addWidget(Dir1, 1);
    riga->addWidget(Dir1_Scegli);
    layout->addLayout(riga);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdSeleziona);
    pulsanti->addWidget(CmdEsci);
    layout->addLayout(pulsanti);

    connect(Dir1_Scegli, &QPushButton::clicked, this, &frmPercorso::Dir1_Click);
    connect(cmdSeleziona, &QPushButton::clicked, this, &frmPercorso::cmdSeleziona_Click);
    connect(CmdEsci, &QPushButton::clicked, this, &frmPercorso::CmdEsci_Click);
}

void frmPercorso::Dir1_Click()
{
    // A cancelled picker leaves the folder where it was.
    const QString cartella = m_ctx.selettori.ScegliCartella(Label1->text());
    if (!cartella.isEmpty()) {
        Dir1->setText(QDir::toNativeSeparators(cartella));
    }
}

void frmPercorso::cmdSeleziona_Click()
{
    // The starting folder counts as a choice too: pressing Seleziona without browsing returns it.
    m_cartellaDestinazione = Dir1->text();
    accept();
}

void frmPercorso::CmdEsci_Click()
{
    // Clearing matters when the same window is shown again after an earlier choice, whose folder
    // would otherwise still be returned.
    m_cartellaDestinazione.clear();
    reject();
}

} // namespace frame
