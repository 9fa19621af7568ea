#include "exchange/AvanzamentoImportazione.h"

#include "exchange/CorsaImportazione.h"

namespace exchange {

void AvanzamentoImportazione::Inizia(qint64 totale)
{
    m_totale = totale;
    m_inizioFase = 0;
    m_ampiezzaFase = 0;
    m_righeFase = 0;
    m_orologio.invalidate();
}

void AvanzamentoImportazione::Fase(qint64 righe)
{
    m_inizioFase = std::min(m_inizioFase + m_ampiezzaFase, m_totale);
    m_ampiezzaFase = std::max<qint64>(righe, 0);
    m_righeFase = 0;
}

void AvanzamentoImportazione::Guarda()
{
    if (!m_mostra) {
        return;
    }
    if (m_orologio.isValid() && m_orologio.elapsed() < m_intervallo) {
        return;
    }
    m_orologio.start();
    m_mostra(Valore(), m_totale);
}

void GuardaAvanzamento(CorsaImportazione& corsa)
{
    StatoImportazione& stato = corsa.stato;
    stato.avanzamento.Guarda();
    // A stop asked in the window is what "blocca importazione" of the errors face does: told once,
    // then the step in hand ends after its row and the run is undone whole.
    if (stato.avanzamento.BloccoRichiesto() && !stato.ImportBloccato()) {
        corsa.ctx.messaggi.Mostra(QStringLiteral("L'importazione è stata annullata."));
        stato.MessaggioBloccoImport = BloccaImport;
    }
}

} // namespace exchange
