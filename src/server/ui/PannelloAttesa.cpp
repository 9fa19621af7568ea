/*
 * Shows the user how a transfer is going, with a fixed caption, a stage text and a progress bar.
 * Osservatore() hands out callbacks that write the stage to LblInf2 and the amount read to PrgBar,
 * and AzzeraBarra() puts the bar back to empty between uses.
 */
#include "server/ui/PannelloAttesa.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "frame/ui/CostruzioneFinestre.h"

namespace server {

using frame::Controllo;

PannelloAttesa::PannelloAttesa(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PanAttesa"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    LblInf =
        Controllo(new QLabel(QStringLiteral("Aggiornamento Base Dati in corso, attendere prego ..."), this),
                  QStringLiteral("LblInf"));
    LblInf2 = Controllo(new QLabel(this), QStringLiteral("LblInf2"));
    LblInf->setWordWrap(true);
    LblInf2->setWordWrap(true);
    PanBar = Controllo(new QFrame(this), QStringLiteral("PanBar"));
    PanBar->setFrameShape(QFrame::Panel);
    PanBar->setFrameShadow(QFrame::Sunken);
    PrgBar = Controllo(new QProgressBar(PanBar), QStringLiteral("PrgBar"));
    // The range is 0 to 1 because Qt shows a moving busy indicator when minimum and maximum are
    // both 0.
    PrgBar->setRange(0, 1);
    PrgBar->setValue(0);
    auto* barra = new QVBoxLayout(PanBar);
    barra->setContentsMargins(2, 2, 2, 2);
    barra->addWidget(PrgBar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblInf);
    layout->addWidget(LblInf2);
    layout->addWidget(PanBar);
}

// Both callbacks capture this, so the panel must outlive the observer and every copy of it.
platform::OsservatoreTrasferimento PannelloAttesa::Osservatore()
{
    platform::OsservatoreTrasferimento osservatore;
    osservatore.Fase = [this](platform::FaseTrasferimento fase) {
        switch (fase) {
        case platform::FaseTrasferimento::Connessione:
            MostraInformazione(QStringLiteral("Connessione al Server ... "));
            break;
        case platform::FaseTrasferimento::Scaricamento:
            MostraInformazione(QStringLiteral("... Downloading in corso ... "));
            break;
        case platform::FaseTrasferimento::Disconnessione:
            MostraInformazione(QStringLiteral("Disconnessione dal Server ... "));
            break;
        }
    };
    osservatore.Avanzamento = [this](int valore, int massimo) {
        // The range goes first, because QProgressBar ignores a value outside its current range.
        // With massimo 8, valore 2 shows 25%.
        PrgBar->setRange(0, massimo);
        PrgBar->setValue(valore);
    };
    return osservatore;
}

void PannelloAttesa::MostraInformazione(const QString& testo)
{
    LblInf2->setText(testo);
    // repaint() draws at once, while an ordinary update would wait for the event loop and might
    // appear after the stage has passed.
    LblInf2->repaint();
}

void PannelloAttesa::AzzeraBarra()
{
    PrgBar->setRange(0, 1);
    PrgBar->setValue(0);
}

} // namespace server
