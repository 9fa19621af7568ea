/*
 * Fills a grid with the registry's auditors and lets the user pick one, by hand or through a
 * surname search that only moves the current row. The grid and m_elenco are filled once, in the
 * constructor and in the same order, so a position in one is a row in the other; the search
 * depends on this. The choice leaves through m_scelto, which starts as the key given and changes
 * only on confirmation.
 */
#include "auditor/ui/RevElenco.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/LarghezzaIntestazione.h"
#include "home/ui/ModelloRighe.h"

namespace auditor {

using frame::Controllo;

RevElenco::RevElenco(platform::Contesto& ctx, const QString& idRevisore, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_scelto(idRevisore)
{
    setObjectName(QStringLiteral("RevElenco"));
    setWindowTitle(QStringLiteral("Elenco Revisori in anagrafe"));
    m_modello = new home::ModelloRighe(
        {QStringLiteral("Codice Fiscale"), QStringLiteral("Cognome"), QStringLiteral("Nome"),
         QStringLiteral("Progressivo")},
        this);
    GrdAllievi = home::CreaGriglia(this, m_modello, QStringLiteral("GrdAllievi"));
    txtRicCognome = Controllo(new QLineEdit(this), QStringLiteral("txtRicCognome"));
    frame::InstallaFiltroTasti(txtRicCognome, ctx.messaggi, frame::TipoFiltro::Maiuscolo);
    // Installed after the key filter, so it sees Enter before the filter drops it.
    txtRicCognome->installEventFilter(this);
    cmdCerca2 = Controllo(new QPushButton(QStringLiteral("Cerca"), this), QStringLiteral("cmdCerca2"));
    CmdSele2 = Controllo(new QPushButton(QStringLiteral("Conferma"), this), QStringLiteral("CmdSele2"));
    CmdEsci2 = Controllo(new QPushButton(QStringLiteral("Annulla"), this), QStringLiteral("CmdEsci2"));
    connect(cmdCerca2, &QPushButton::clicked, this, &RevElenco::CercaRevisore);
    connect(CmdSele2, &QPushButton::clicked, this, &RevElenco::CmdSele2_Click);
    connect(CmdEsci2, &QPushButton::clicked, this, &RevElenco::CmdEsci2_Click);

    auto* ricerca = new QHBoxLayout;
    ricerca->addWidget(new QLabel(QStringLiteral("Cognome"), this));
    ricerca->addWidget(txtRicCognome, 1);
    ricerca->addWidget(cmdCerca2);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdSele2);
    pulsanti->addWidget(CmdEsci2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GrdAllievi, 1);
    layout->addLayout(ricerca);
    layout->addLayout(pulsanti);

    // The row to open on is noted while the rows are built. Only the first match counts, and -1
    // stays when the key given is not in the list.
    m_elenco = ElencoRevisori(ctx.BaseDatiAperta());
    QList<QStringList> righe;
    int corrente = -1;
    for (const Revisore& revisore : m_elenco) {
        if (revisore.idRevisore == idRevisore && corrente < 0) {
            corrente = static_cast<int>(righe.size());
        }
        righe << QStringList{revisore.codiceFiscale, revisore.cognome, revisore.nome, revisore.idRevisore};
    }
    m_modello->Imposta(righe);
    // The names whole.
    GrdAllievi->resizeColumnsToContents();
    frame::AllargaAlleIntestazioni(*GrdAllievi->horizontalHeader());
    home::ImpostaRigaCorrente(GrdAllievi, corrente);
    resize(560, 420);
}

bool RevElenco::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Both Enter keys start the search. Returning true ends the event here, so it reaches neither
    // the key filter nor the dialog, where Enter could press a button.
    if (oggetto == txtRicCognome && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            CercaRevisore();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void RevElenco::CercaRevisore()
{
    frame::Clessidra clessidra;
    // The namespace prefix is needed: the bare name would find this slot instead of the free
    // function. A negative answer leaves the current row where it was.
    const int trovato = auditor::CercaRevisore(m_elenco, txtRicCognome->text());
    if (trovato < 0) {
        m_ctx.messaggi.Mostra(QStringLiteral("Nessun Revisore trovato "));
        return;
    }
    home::ImpostaRigaCorrente(GrdAllievi, trovato);
}

void RevElenco::CmdSele2_Click()
{
    const int riga = home::RigaCorrente(GrdAllievi);
    if (riga < 0 || m_modello->Cella(riga, 0).isEmpty()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Selezionare un Revisore oppure Uscire"));
        return;
    }
    // Column 3 carries the auditor's key. It is stored before accept(), so the caller finds it as
    // soon as the dialog ends.
    m_scelto = m_modello->Cella(riga, 3);
    accept();
}

void RevElenco::CmdEsci2_Click()
{
    reject();
}

} // namespace auditor
