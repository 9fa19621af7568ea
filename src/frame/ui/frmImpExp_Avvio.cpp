/*
 * Asks how the program should start and turns the answer into a value of ctx.ModalitaAvvio, a
 * change of database or a wish to end the program. The constructor builds the controls and reads
 * the transfer history, which decides whether the undo option is offered and what closing the
 * window means. The option slots just show or hide the path row; nothing happens until
 * cmdConferma_Click acts on the checked option. A slot that ends the program stores m_fine and
 * closes the window, and ConcludiSeRichiesto throws it once exec() has returned.
 */
#include "frame/RoutineComuni.h"
#include "frame/ui/frmImpExp_Avvio.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "frame/SceltaDatabase.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Frm_Impostazioni.h"
#include "platform/Errore.h"

namespace frame {

namespace {

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

const QString TitoloFinestra = QStringLiteral("Seleziona modalità d'avvio");

} // namespace

frmImpExp_Avvio::frmImpExp_Avvio(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmImpExp_Avvio"));
    setWindowTitle(TitoloFinestra);

    optProcedi = Controllo(
        new QRadioButton(QStringLiteral("Procedi con l'installazione di una nuova base dati"), this),
        QStringLiteral("optProcedi"));
    optImporta =
        Controllo(new QRadioButton(QStringLiteral("Importa base dati su questa postazione di lavoro"), this),
                  QStringLiteral("optImporta"));
    optSelDB = Controllo(
        new QRadioButton(QStringLiteral("Seleziona una base dati esistente su questa postazione di lavoro"),
                         this),
        QStringLiteral("optSelDB"));
    txtDatabase = Controllo(new QLineEdit(this), QStringLiteral("txtDatabase"));
    cmdSfoglia = Controllo(new QPushButton(QStringLiteral("Sfoglia"), this), QStringLiteral("cmdSfoglia"));
    optForza = Controllo(
        new QRadioButton(QStringLiteral("Annulla operazione di esportazione effettuata in precedenza "
                                        "sulla base dati corrente"),
                         this),
        QStringLiteral("optForza"));
    // The option says what it does, without naming the operating system the user returns to.
    optEsci =
        Controllo(new QRadioButton(QStringLiteral("Esci dall'applicativo"), this), QStringLiteral("optEsci"));
    // The button carries its action's name.
    cmdConferma = Controllo(new QPushButton(QStringLiteral("Conferma"), this), QStringLiteral("cmdConferma"));
    cmdAiuto = Controllo(new QPushButton(QStringLiteral("Aiuto "), this), QStringLiteral("cmdAiuto"));
    // Push buttons in a QDialog are auto-default, so Enter in the path box would click one of
    // them; with this off it does not.
    for (QPushButton* pulsante : {cmdSfoglia, cmdConferma, cmdAiuto}) {
        pulsante->setAutoDefault(false);
    }
    // The group is exclusive, so cmdConferma_Click finds at most one option checked. None is
    // checked here, and confirming without a choice does nothing.
    auto* gruppo = new QButtonGroup(this);
    for (QRadioButton* opzione : {optProcedi, optImporta, optSelDB, optForza, optEsci}) {
        gruppo->addButton(opzione);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(optProcedi);
    layout->addWidget(optImporta);
    layout->addWidget(optSelDB);
    auto* percorso = new QHBoxLayout;
    percorso->addSpacing(20);
    percorso->addWidget(txtDatabase, 1);
    percorso->addWidget(cmdSfoglia);
    layout->addLayout(percorso);
    layout->addWidget(optForza);
    layout->addWidget(optEsci);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdConferma);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdAiuto);
    layout->addLayout(pulsanti);

    connect(optProcedi, &QRadioButton::clicked, this, &frmImpExp_Avvio::optProcedi_Click);
    connect(optImporta, &QRadioButton::clicked, this, &frmImpExp_Avvio::optImporta_Click);
    connect(optSelDB, &QRadioButton::clicked, this, &frmImpExp_Avvio::optSelDB_Click);
    connect(optForza, &QRadioButton::clicked, this, &frmImpExp_Avvio::optForza_Click);
    connect(optEsci, &QRadioButton::clicked, this, &frmImpExp_Avvio::optEsci_Click);
    connect(cmdSfoglia, &QPushButton::clicked, this, &frmImpExp_Avvio::cmdSfoglia_Click);
    connect(cmdConferma, &QPushButton::clicked, this, &frmImpExp_Avvio::cmdConferma_Click);
    connect(cmdAiuto, &QPushButton::clicked, this, &frmImpExp_Avvio::cmdAiuto_Click);

    MostraScelta(false);
    // An error must not leave the constructor, or the user would get no window at all. After a
    // failed read m_esportata keeps its initial false, so optForza stays hidden.
    try {
        m_esportata = VerificaStoricoImpExp(m_ctx);
        m_chiusuraComeUscita = m_esportata;
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), TitoloFinestra, Icona::Critico);
        // The database may be an exported one: closing must not lead to a first installation.
        m_chiusuraComeUscita = true;
    }
    optForza->setVisible(m_esportata);
}

// The result of exec() is ignored because the outcome lies in ctx.ModalitaAvvio and m_fine. The
// throw comes after the modal loop has ended, and unwinding destroys the window.
void frmImpExp_Avvio::Apri(platform::Contesto& ctx, QWidget* parent)
{
    frmImpExp_Avvio finestra(ctx, parent);
    finestra.exec();
    finestra.ConcludiSeRichiesto();
}

void frmImpExp_Avvio::ConcludiSeRichiesto() const
{
    if (m_fine) {
        throw *m_fine;
    }
}

// Override cursors form a stack, so one restore may uncover another. The loop empties it, and a
// wait cursor set before the opening does not stay over the window.
void frmImpExp_Avvio::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    while (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::restoreOverrideCursor();
    }
}

void frmImpExp_Avvio::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        cmdAiuto_Click();
        return;
    }
    // Escape must reach the base class, which turns it into reject().
    QDialog::keyPressEvent(evento);
}

// Hiding the row does not clear it: a path already chosen is there again when the user returns to
// optSelDB.
void frmImpExp_Avvio::MostraScelta(bool visibile)
{
    txtDatabase->setVisible(visibile);
    cmdSfoglia->setVisible(visibile);
}

void frmImpExp_Avvio::optProcedi_Click()
{
    MostraScelta(false);
}

void frmImpExp_Avvio::optImporta_Click()
{
    MostraScelta(false);
}

void frmImpExp_Avvio::optSelDB_Click()
{
    MostraScelta(true);
}

void frmImpExp_Avvio::optForza_Click()
{
    MostraScelta(false);
}

void frmImpExp_Avvio::optEsci_Click()
{
    MostraScelta(false);
}

void frmImpExp_Avvio::cmdSfoglia_Click()
{
    const QString scelto = m_ctx.selettori.ScegliFile(QStringLiteral("Scegliere il database"),
                                                      QStringLiteral("Base dati dell'applicativo (*.mdb)"));
    // A cancel keeps the previous choice, which the box then shows again.
    if (!scelto.isEmpty()) {
        m_fileScelto = scelto;
    }
    // The box gets the display form of the path and the tooltip its companion text, while
    // m_fileScelto keeps the path as the selector gave it. SelezionaBaseDati therefore passes on
    // both.
    const PercorsoMostrato mostrato = MostraPercorso(m_fileScelto);
    txtDatabase->setText(mostrato.testo);
    txtDatabase->setToolTip(mostrato.suggerimento);
}

void frmImpExp_Avvio::cmdConferma_Click()
{
    if (optProcedi->isChecked()) {
        if (!m_esportata) {
            // First run: the opener goes on to the download of a project.
            accept();
            return;
        }
        // On an exported database the settings window does the installation. If it closes without
        // asking for the end of the program, this window stays open for another choice.
        Frm_Impostazioni impostazioni(m_ctx, ModalitaInstalla, this);
        impostazioni.exec();
        if (impostazioni.FineProgrammaRichiesta()) {
            TerminaProgramma(QStringLiteral("nuova installazione"));
        }
    } else if (optEsci->isChecked()) {
        Esci();
    } else if (optImporta->isChecked()) {
        m_ctx.ModalitaAvvio = QStringLiteral("Avvio_Importa");
        accept();
    } else if (optForza->isChecked()) {
        // The mode is set only after the export has been undone. On failure the window stays open
        // and ctx.ModalitaAvvio is unchanged.
        try {
            AnnullaEsportazione(m_ctx);
        } catch (const platform::Errore& errore) {
            m_ctx.messaggi.Mostra(platform::TestoErrore(errore), TitoloFinestra, Icona::Critico);
            return;
        }
        m_ctx.ModalitaAvvio = QStringLiteral("Forzatura");
        accept();
    } else if (optSelDB->isChecked()) {
        SelezionaBaseDati();
    }
}

// Any answer other than Si leaves the window open with its options as they were.
void frmImpExp_Avvio::Esci()
{
    if (m_ctx.messaggi.Mostra(QStringLiteral("Sei sicuro?"), QStringLiteral("TORVEXIN"), Icona::Informazione,
                              Pulsanti::SiNo) == Risposta::Si) {
        TerminaProgramma(QStringLiteral("uscita dalla scelta della modalità d'avvio"));
    }
}

// When the database is not adopted the window stays open, so the user can browse again or pick
// another option.
void frmImpExp_Avvio::SelezionaBaseDati()
{
    // This window has always left a file that vanished meanwhile without a word.
    if (AdottaBaseDatiScelta(m_ctx, txtDatabase->text(), m_fileScelto, false)) {
        TerminaProgramma(QStringLiteral("base dati scelta"));
    }
}

void frmImpExp_Avvio::cmdAiuto_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

void frmImpExp_Avvio::reject()
{
    // With the end already recorded, closing goes straight through; otherwise Esci would ask its
    // question again.
    if (m_fine) {
        QDialog::reject();
        return;
    }
    // Going on from an exported database would start a first-installation download into it.
    if (m_chiusuraComeUscita) {
        Esci();
        return;
    }
    QDialog::reject();
}

// m_fine is set before done(), so whatever runs during the closing already sees the wish. Calling
// done() directly also avoids reject() and its confirmation.
void frmImpExp_Avvio::TerminaProgramma(const QString& motivo)
{
    m_fine = platform::FineProgramma{0, motivo};
    done(QDialog::Rejected);
}

} // namespace frame
