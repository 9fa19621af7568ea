/*
 * Downloads the reference tables with a single request and unpacks them, without any input from
 * the operator. The first show event queues the work, which then runs in one blocking sequence:
 * request, bundle written to the program folder, unpacking, bundle deleted. The window closes
 * itself at the end.
 */
#include "server/ui/FrmAggTabDecod.h"

#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "frame/ui/CostruzioneFinestre.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/RichiestaServizio.h"
#include "platform/TestoAnsi.h"
#include "server/ListaPratiche.h"
#include "server/Record.h"
#include "server/ui/PannelloAttesa.h"

namespace server {

using frame::Controllo;

FrmAggTabDecod::FrmAggTabDecod(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmAggTabDecod"));
    setWindowTitle(QStringLiteral("Aggiornamento tabelle di decodifica"));
    auto* PanPratiche = Controllo(new QFrame(this), QStringLiteral("PanPratiche"));
    PanPratiche->setFrameShape(QFrame::Panel);
    PanPratiche->setFrameShadow(QFrame::Raised);
    PanAttesa = new PannelloAttesa(PanPratiche);
    PanAttesa->hide();
    Label7 = Controllo(new QLabel(PanPratiche), QStringLiteral("Label7"));
    auto* pannello = new QVBoxLayout(PanPratiche);
    pannello->addWidget(PanAttesa);
    pannello->addWidget(Label7);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PanPratiche);
    setMinimumWidth(420);
}

// A window can be shown more than once, so the flag lets only the first show start a download. The
// zero timer puts the work off until the event loop runs, after the show event is over.
void FrmAggTabDecod::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_primaAttivazione) {
        m_primaAttivazione = false;
        QTimer::singleShot(0, this, &FrmAggTabDecod::Form_Activate);
    }
}

// Clearing the flag here too keeps a direct call made before the first show from being followed by
// a second download. repaint() draws the window at once, before the request holds up the event
// loop.
void FrmAggTabDecod::Form_Activate()
{
    m_primaAttivazione = false;
    repaint();
    ScaricaTabelle();
    accept();
}

bool FrmAggTabDecod::ScaricaTabelle()
{
    frame::Clessidra clessidra;
    PanAttesa->show();
    PanAttesa->AzzeraBarra();
    const platform::EsitoServizio esito =
        platform::EseguiRichiesta(m_ctx, RichiestaSoloTabelle(m_ctx), PanAttesa->Osservatore());
    if (!esito.riuscita) {
        return false;
    }
    const QString bundle = m_ctx.PercorsoInCartellaProgramma(FileBundleScaricato);
    try {
        // Encoding and writing are both inside the try, so an error of either is shown and ends
        // the download before the unpacking.
        platform::FileSicuro::Scrivi(bundle,
                                     platform::TestoAnsi::Codifica(esito.carico + QStringLiteral("\r\n")));
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), platform::Messaggi::TitoloApplicazione,
                              platform::Icona::Critico);
        return false;
    }
    PanAttesa->MostraInformazione(QStringLiteral("Elaborazione dati scaricati in corso ..."));
    const bool scompattato = ScompattaFileRicevuti(m_ctx);
    PanAttesa->MostraInformazione(QStringLiteral("Elaborazione dati scaricati completata."));
    // The bundle goes whether or not the unpacking succeeded, and only after it has been read.
    QFile::remove(bundle);
    return scompattato;
}

} // namespace server
