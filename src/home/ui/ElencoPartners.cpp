/*
 * Builds two dialogs around a grid of partners: one to choose a partner, the other only to look.
 * Each constructor runs its query once, loads the rows into a ModelloRighe and gives that model to
 * the grid. The choosing dialog reads the highlighted row back from the model by column position,
 * checks it, and hands the choice to its caller through three fields of the shared context. The
 * other takes its project texts and activity id from the same context, so these must be set before
 * it is constructed.
 */
#include "home/ui/ElencoPartners.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "home/ServizioHome.h"
#include "home/ui/ModelloRighe.h"

namespace home {

using frame::Controllo;

namespace {

// The parent passed in owns the button, so neither dialog deletes it.
QToolButton* PulsanteAiuto(QWidget* genitore)
{
    auto* aiuto = Controllo(new QToolButton(genitore), QStringLiteral("cmdAiuto"));
    aiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    aiuto->setIconSize(QSize(24, 24));
    return aiuto;
}

} // namespace

ElencoPartners::ElencoPartners(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("ElencoPartners"));
    setWindowTitle(QStringLiteral("Elenco degli operatori che costituiscono la rete"));
    Label1 = Controllo(new QLabel(QStringLiteral("Seleziona un operatore"), this), QStringLiteral("Label1"));
    // CmdSele2_Click reads these columns by index (0 group, 1 number, 2 name, 3 end of validity),
    // so their order must stay that of the rows from PartnerProgetto.
    m_modello = new ModelloRighe(
        {QStringLiteral("Op."), QString(), QStringLiteral("Denominazione"), QStringLiteral("Stato")}, this);
    // The "Stato" marks are written when the window first shows, from the end of validity.
    m_modello->Imposta(PartnerProgetto(ctx));
    GrdLista = CreaGriglia(this, m_modello, QStringLiteral("GrdLista"));
    CmdSele2 = Controllo(new QPushButton(QStringLiteral("Conferma"), this), QStringLiteral("CmdSele2"));
    CmdEsci2 = Controllo(new QPushButton(QStringLiteral("Annulla"), this), QStringLiteral("CmdEsci2"));
    cmdAiuto = PulsanteAiuto(this);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdSele2);
    pulsanti->addWidget(CmdEsci2);
    // Tab meets the buttons as they are drawn.
    frame::OrdineTab({cmdAiuto, CmdSele2, CmdEsci2});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(GrdLista, 1);
    layout->addLayout(pulsanti);
    resize(620, 380);
    // Widths are measured from the cells, so the rows must already be in the model.
    GrdLista->resizeColumnsToContents();
    connect(CmdSele2, &QPushButton::clicked, this, &ElencoPartners::CmdSele2_Click);
    connect(CmdEsci2, &QPushButton::clicked, this, &ElencoPartners::CmdEsci2_Click);
    // The first row starts as the current one, so Conferma acts on it when the user has not moved.
    ImpostaRigaCorrente(GrdLista, 0);
}

void ElencoPartners::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    CmdSele2->setFocus();
}

void ElencoPartners::CmdSele2_Click()
{
    const int riga = RigaCorrente(GrdLista);
    // A blank group counts as no selection: the dialog stays open and the context keeps its
    // earlier values.
    if (m_modello->Cella(riga, 0).isEmpty()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Selezionare un Partner oppure uscire"),
                              QStringLiteral("Verifica dati"), platform::Icona::Critico);
        return;
    }
    // Any text in this column refuses the row. No date is compared, so an end of validity still in
    // the future blocks the partner too.
    if (!m_modello->Cella(riga, 3).isEmpty()) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("Il Partner evidenziato non è selezionabile in quanto non più valido. "
                           "Effettuare una selezione diversa o annullare."),
            QStringLiteral("Verifica dati"), platform::Icona::Critico);
        return;
    }
    // The context is written only after both checks and before accept(), so a caller that sees the
    // dialog accepted finds all three fields set.
    m_ctx.GrupOpePartnerScelto = m_modello->Cella(riga, 0);
    // toLong gives 0 when the text is not a number; " 12 " becomes 12.
    m_ctx.OperatorePartnerScelto = m_modello->Cella(riga, 1).trimmed().toLong();
    m_ctx.DenominazionePartnerScelto = m_modello->Cella(riga, 2);
    accept();
}

void ElencoPartners::CmdEsci2_Click()
{
    reject();
}

frmElePartners::frmElePartners(platform::Contesto& ctx, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmElePartners"));
    setWindowTitle(QStringLiteral(" Inizio Attività - Elenco Partners"));
    lblDenProg = Controllo(new QLabel(ctx.DescrizioneProgettoPartner, this), QStringLiteral("lblDenProg"));
    lblDenProg->setWordWrap(true);
    lblAnnoGest = Controllo(new QLabel(ctx.AnnGest, this), QStringLiteral("lblAnnoGest"));
    // Only the displayed copy is trimmed; the code in the context keeps its blanks.
    lblDirettiva = Controllo(new QLabel(ctx.CodDiret.trimmed(), this), QStringLiteral("lblDirettiva"));
    m_modello = new ModelloRighe({QStringLiteral("Gruppo"), QStringLiteral("Codice"),
                                  QStringLiteral("Denominazione"), QStringLiteral("IdAttivita")},
                                 this);
    // Needs an open database, as the pointer is dereferenced here. The context is used only during
    // construction and not kept, so later changes to it do not reach this window.
    m_modello->Imposta(PartnerAttivita(*ctx.DatabaseAperto, ctx.IdAttivitaPartner));
    GrdDet = CreaGriglia(this, m_modello, QStringLiteral("GrdDet"));
    CmdEsci = Controllo(new QPushButton(QStringLiteral("Esci"), this), QStringLiteral("CmdEsci"));
    cmdAiuto = PulsanteAiuto(this);
    cmdAiuto->setText(QStringLiteral("Aiuto"));
    cmdAiuto->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* intestazione = new QGridLayout;
    intestazione->addWidget(new QLabel(QStringLiteral("Progetto"), this), 0, 0);
    intestazione->addWidget(lblDenProg, 0, 1);
    intestazione->addWidget(new QLabel(QStringLiteral("Anno Gestione"), this), 1, 0);
    intestazione->addWidget(lblAnnoGest, 1, 1);
    intestazione->addWidget(new QLabel(QStringLiteral("Direttiva/Bando"), this), 2, 0);
    intestazione->addWidget(lblDirettiva, 2, 1);
    intestazione->setColumnStretch(1, 1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdEsci);
    // Tab meets the buttons as they are drawn.
    frame::OrdineTab({cmdAiuto, CmdEsci});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(intestazione);
    layout->addWidget(GrdDet, 1);
    layout->addLayout(pulsanti);
    resize(620, 380);
    GrdDet->resizeColumnsToContents();
    // Leaving always ends in reject, since there is no choice to report.
    connect(CmdEsci, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace home
