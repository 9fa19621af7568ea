/*
 * Lets the user pick a database file and runs the import of teachers from it, with a progress bar
 * and one closing message. Browsing stores the path, and importing does nothing until there is
 * one. The import runs inside the click handler, with the controls disabled around it, and reports
 * through a callback that moves the bar. A platform error is turned into the same result type as a
 * normal outcome, so both end in the same message box.
 */
#include "exchange/ui/FrmImpDocenti.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "exchange/ImportazioneDocenti.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "platform/Errore.h"
#include "platform/Messaggi.h"

namespace exchange {

using frame::Controllo;

namespace {

const QString FiltroTavrune = QStringLiteral("DataBase Tavrune (Tavrune_2.mdb)");

} // namespace

FrmImpDocenti::FrmImpDocenti(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmImpDocenti"));
    setWindowTitle(TitoloImportDocenti);
    setModal(true);

    lblAiuto = Controllo(
        new QLabel(QStringLiteral("Questa funzione importa le anagrafiche dei docenti gestite dal programma "
                                  "Tavrune. Selezionare il DataBase dal quale importare i dati tramite il tasto "
                                  "'SFOGLIA', dopodichè premere il tasto 'IMPORT'."),
                   this),
        QStringLiteral("lblAiuto"));
    lblAiuto->setWordWrap(true);
    lblAiuto->setFrameShape(QFrame::StyledPanel);
    lblAiuto->setMargin(6);
    lblDataBase = Controllo(new QLabel(QStringLiteral("DataBase selezionato"), this), QStringLiteral("lblDataBase"));
    txtPercorsoDB = Controllo(new QLineEdit(this), QStringLiteral("txtPercorsoDB"));
    txtPercorsoDB->setReadOnly(true);
    txtPercorsoDB->setMinimumWidth(320);
    lblDataBase->setBuddy(txtPercorsoDB);
    CmdSfoglia = Controllo(new QPushButton(QStringLiteral("Sfoglia"), this), QStringLiteral("CmdSfoglia"));
    ChkSovrascrivi = Controllo(new QCheckBox(QStringLiteral("Sovrascrivi Docenti già presenti"), this),
                               QStringLiteral("ChkSovrascrivi"));
    CmdImporta = Controllo(new QPushButton(QStringLiteral("Import"), this), QStringLiteral("CmdImporta"));
    CmdEsci = Controllo(new QPushButton(QStringLiteral("Esci"), this), QStringLiteral("CmdEsci"));
    // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter could
    // press one of them, even start the import.
    for (QPushButton* pulsante : {CmdSfoglia, CmdImporta, CmdEsci}) {
        pulsante->setAutoDefault(false);
    }
    PanBar = Controllo(new QFrame(this), QStringLiteral("PanBar"));
    PanBar->setFrameShape(QFrame::StyledPanel);
    PrgBar = Controllo(new QProgressBar(PanBar), QStringLiteral("PrgBar"));
    // A range of 0 to 1 at value 0 draws an empty bar; a range of 0 to 0 would show Qt's busy
    // animation instead.
    PrgBar->setRange(0, 1);
    PrgBar->setValue(0);
    PrgBar->setTextVisible(false);

    connect(CmdSfoglia, &QPushButton::clicked, this, [this] { cmdSfoglia_Click(); });
    connect(CmdImporta, &QPushButton::clicked, this, [this] { cmdImporta_Click(); });
    connect(CmdEsci, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblAiuto);
    auto* percorso = new QHBoxLayout;
    percorso->addWidget(lblDataBase);
    percorso->addWidget(txtPercorsoDB, 1);
    percorso->addWidget(CmdSfoglia);
    layout->addLayout(percorso);
    layout->addWidget(ChkSovrascrivi);
    auto* barra = new QHBoxLayout(PanBar);
    barra->addWidget(PrgBar);
    layout->addWidget(PanBar);
    auto* comandi = new QHBoxLayout;
    comandi->addStretch(1);
    comandi->addWidget(CmdImporta);
    comandi->addWidget(CmdEsci);
    layout->addLayout(comandi);
}

void FrmImpDocenti::cmdSfoglia_Click()
{
    const QString scelto = m_ctx.selettori.ScegliFile(TitoloImportDocenti, FiltroTavrune);
    // A cancelled dialog keeps the file chosen before.
    if (scelto.isEmpty()) {
        return;
    }
    // The path is kept as the dialog gave it, while the text box gets a copy with the platform's
    // separators. The import reads m_percorso and not the box.
    m_percorso = scelto;
    txtPercorsoDB->setText(QDir::toNativeSeparators(scelto));
}

void FrmImpDocenti::cmdImporta_Click()
{
    if (m_percorso.isEmpty()) {
        return;
    }
    // The same list serves to disable and to enable again, so a control added here is covered on
    // both sides of the run.
    const QList<QWidget*> comandi = {CmdSfoglia, CmdImporta, CmdEsci, ChkSovrascrivi};
    for (QWidget* comando : comandi) {
        comando->setEnabled(false);
    }
    EsitoImportDocenti esito;
    try {
        // The range must be set before the value: QProgressBar ignores a value outside its range,
        // so with the starting range of 0 to 1 a first report of 5 out of 200 would not show.
        esito = ImportaDocenti(m_ctx, m_percorso, ChkSovrascrivi->isChecked(), [this](int valore, int massimo) {
            PrgBar->setRange(0, massimo);
            PrgBar->setValue(valore);
        });
    } catch (const platform::Errore& e) {
        esito.messaggio = QStringLiteral("Errore durante l'importazione dei docenti: nessun docente è stato "
                                         "importato.\n") +
                          platform::NumeroEDescrizione(e);
        // Set here so that the message below takes the exclamation icon, as it does for a result
        // the import itself marks this way.
        esito.illeggibile = true;
    }
    for (QWidget* comando : comandi) {
        comando->setEnabled(true);
    }
    m_ctx.messaggi.Mostra(esito.messaggio, TitoloImportDocenti,
                          esito.illeggibile ? platform::Icona::Esclamazione : platform::Icona::Informazione);
    // Emptied only after the message is closed, so the bar keeps its last position while the user
    // reads the outcome.
    PrgBar->setValue(0);
}

void ApriFrmImpDocenti(platform::Contesto& ctx, QWidget* parent)
{
    FrmImpDocenti finestra(ctx, parent);
    finestra.exec();
}

} // namespace exchange
