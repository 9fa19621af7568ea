/*
 * Asks whether to print the personalised path of the current recipient or those of all the
 * project's recipients, and prints them. Both choices first prepare the data through a free
 * function and then run the same report, restricted to one tax code at a time. The context
 * supplies the current recipient and carries the StampaEseguita flag between the print routines
 * and this dialog.
 */
#include "finalreport/ui/TipoStampaPercorso.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "finalreport/AllegatiSez5.h"
#include "frame/StampaReport.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "platform/Errore.h"
#include "platform/Messaggi.h"
#include "platform/ui/ReportQt.h"

namespace finalreport {

namespace {

// Builds a selection with a single field and value pair, which limits the report to one person.
platform::SelezioneReport SelezionePersona(const QString& codFiscale)
{
    return {{QStringLiteral("CodFiscale"), codFiscale}};
}

} // namespace

// A report passed in becomes the dialog's property and is used for every print; a null one is
// replaced by a ReportQt with this dialog as parent.
TipoStampaPercorso::TipoStampaPercorso(platform::Contesto& ctx, QWidget* parent,
                                       std::unique_ptr<platform::Report> crpt)
    : QDialog(parent), m_ctx(ctx), m_report(crpt ? std::move(crpt) : std::make_unique<platform::ReportQt>(ctx, this))
{
    setObjectName(QStringLiteral("TipoStampaPercorso"));
    setWindowTitle(QStringLiteral("Stampa"));
    auto* Image1 = frame::Controllo(new QLabel, QStringLiteral("Image1"));
    Image1->setPixmap(frame::Immagini::Immagine(QStringLiteral("imgStampa")));
    Label1 = frame::Etichetta(QStringLiteral("Si vuole stampare solo il percorso personalizzato del destinatario "
                                             "corrente o di tutti i destinatari associati al progetto?"),
                              QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    cmdStampaCorrente =
        frame::Controllo(new QPushButton(QStringLiteral("Corrente")), QStringLiteral("cmdStampaCorrente"));
    CmdStampaTutti = frame::Controllo(new QPushButton(QStringLiteral("Tutti")), QStringLiteral("CmdStampaTutti"));
    cmdAnnulla = frame::Controllo(new QPushButton(QStringLiteral("Annulla/Esci")), QStringLiteral("cmdAnnulla"));

    auto* testo = new QHBoxLayout;
    testo->addWidget(Image1);
    testo->addWidget(Label1, 1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdStampaCorrente);
    pulsanti->addWidget(CmdStampaTutti);
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdAnnulla);
    auto* layout = new QVBoxLayout(this);
    // The labels and buttons were created without a parent; adding their rows to the dialog's
    // layout makes them its children, and so it deletes them.
    layout->addLayout(testo);
    layout->addLayout(pulsanti);
    resize(480, 150);
    new frame::AltezzaAdattata(*this);

    connect(cmdStampaCorrente, &QPushButton::clicked, this, &TipoStampaPercorso::cmdStampaCorrente_Click);
    connect(CmdStampaTutti, &QPushButton::clicked, this, &TipoStampaPercorso::CmdStampaTutti_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &TipoStampaPercorso::cmdAnnulla_Click);
}

TipoStampaPercorso::~TipoStampaPercorso() = default;

// Preparation comes first, and its failure leaves before the flag is set and before the report
// runs, so nothing is printed from data that were not prepared.
void TipoStampaPercorso::cmdStampaCorrente_Click()
{
    try {
        StampaPercorsi(m_ctx, QStringLiteral("Corrente"));
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::NumeroEDescrizione(errore));
        return;
    }
    m_ctx.StampaEseguita = true;
    frame::StampaReportSelezione(m_ctx, ReportPercorsi, SelezionePersona(m_ctx.CodFiscaleDestinatario), *m_report);
}

void TipoStampaPercorso::CmdStampaTutti_Click()
{
    try {
        // StampaPercorsiTutti supplies the tax codes and this callback prints one person for each
        // call. The flag it returns is read after the print, so it tells the caller how that
        // person's print went.
        StampaPercorsiTutti(m_ctx, [this](const QString& codFiscale) {
            frame::StampaReportStampante(m_ctx, ReportPercorsi, SelezionePersona(codFiscale), *m_report);
            return m_ctx.StampaEseguita;
        });
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::NumeroEDescrizione(errore));
    }
}

// Neither print button closes the dialog, so the user can print the current recipient and then all
// of them before leaving here.
void TipoStampaPercorso::cmdAnnulla_Click()
{
    reject();
}

} // namespace finalreport
