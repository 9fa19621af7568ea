#pragma once

#include <functional>

#include <QElapsedTimer>

#include "frame/AvanzamentoCaricamento.h"
#include "frame/Manutenzione.h"

namespace frame {

class Avvio;

// The start-up form as the loads' progress window: file, table, record count, bar and wait
// panel. Labels are repainted at once when the file or table changes; the record count at most
// every 50 ms, so that long files are not slowed down by painting.
class AvanzamentoAvvio : public AvanzamentoCaricamento
{
public:
    explicit AvanzamentoAvvio(Avvio& avvio);
    ~AvanzamentoAvvio() override;

    void File(const QString& percorso) override;
    void Tabella(const QString& nome) override;
    void TestoRecord(const QString& testo) override;
    void Barra(int minimo, int massimo, int valore) override;
    void Avanza() override;
    int ValoreBarra() const override { return m_valore; }
    int MassimoBarra() const override { return m_massimo; }
    // The loads' wait panel, with its caption "Controllo dati in corso...".
    void MostraAttesa(bool visibile) override;
    void MostraFinestra(const QString& didascalia, const QString& titolo, const QString& attendere) override;
    // Shows the window with the wait panel and its text, at its size with the panel from the start,
    // for work that runs beside an event loop: the window is not waited for.
    void MostraFinestraConAttesa(const QString& didascalia, const QString& titolo, const QString& attendere,
                                 const QString& pannello);
    void CursoreAttesa(bool attivo) override;
    void NascondiFinestra();

private:
    void AggiornaBarra(bool subito);
    void ImpostaTesti(const QString& didascalia, const QString& titolo, const QString& attendere);
    // Shows the window, when hidden, and paints it before the load that follows goes on.
    void MostraDipinta();

    Avvio& m_avvio;
    int m_minimo = 0;
    int m_massimo = 0;
    int m_valore = 0;
    int m_cursori = 0;
    QElapsedTimer m_ultimoDisegno;
};

// The start-up form as the daily maintenance's wait window: caption, title, "Attendere..." and
// the wait panel with its own text while the compaction runs; at the end the panel and the form
// are hidden. finestra gives the form's progress object, made when first needed.
AttesaManutenzione AttesaManutenzioneAvvio(std::function<AvanzamentoAvvio&()> finestra);

} // namespace frame
