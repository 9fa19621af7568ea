/*
 * Fills a read-only window with the criteria frame and the grid of group services, leaving layout
 * and error display of the grid to the base class.
 */
#include "finalreport/ui/ServiziDiGruppo.h"

#include <QGroupBox>
#include <QBoxLayout>

#include "platform/Errore.h"
#include "platform/Messaggi.h"

namespace finalreport {

ServiziDiGruppo::ServiziDiGruppo(platform::Contesto& ctx, QWidget* parent)
    : GrigliaAllegati(ctx, QStringLiteral("FlexGrGruppi"), true, parent)
{
    setObjectName(QStringLiteral("ServiziDiGruppo"));
    setWindowTitle(QStringLiteral("Sez.5A: Allegati (Servizi Destinatario)"));
    m_cornice->setObjectName(QStringLiteral("frameGruppi"));
    m_cornice->setTitle(QStringLiteral("Gruppi da attivare"));
    ImpostaImmaginiPulsanti();
    try {
        // CreaCriteri also loads its data and may throw; the window then opens without the frame,
        // but still with its grid.
        m_corpo->insertWidget(0, CreaCriteri());
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::NumeroEDescrizione(errore));
    }
    ImpostaIntestazioneGriglia(QStringLiteral("|^N. Serv.|^Cod. Serv.|<Descrizione Servizio|^N. Ore|^N. Gruppi"));
    RiempiGriglia([this] { return CaricaServiziDiGruppo(m_ctx); });
    // Five fractions for five data columns, about 0.96 of the width; column 0 takes another 0.02.
    ImpostaLarghezzeColonne({1.0 / 12, 1.0 / 12, 5.0 / 8, 1.0 / 12, 1.0 / 12});
}

} // namespace finalreport
