#pragma once

#include <algorithm>
#include <functional>

#include <QElapsedTimer>
#include <QtGlobal>

// The progress of an import, for its window: the bar runs over the rows the run's steps walk, each
// step taking as many places as it has rows to walk, and advances by each row; the window is shown
// the bar, and handles what waits (its painting, the stop button), at a steady pace rather than at
// every row. The user's request to stop, taken meanwhile, is kept here until the run acts on it.
namespace exchange {

class AvanzamentoImportazione
{
public:
    // Shows the bar at valore of totale (0 to totale) and lets the window handle its events.
    using Mostra = std::function<void(qint64 valore, qint64 totale)>;

    // The window's display, and the least time between two showings (0: a look at every row, each
    // one shown).
    void Imposta(Mostra mostra, int intervalloMs = 50)
    {
        m_mostra = std::move(mostra);
        m_intervallo = intervalloMs;
        m_maschera = intervalloMs == 0 ? 0 : OgniRighe - 1;
    }

    // A run starts: nothing walked, no stop asked.
    void Azzera()
    {
        Inizia(0);
        m_bloccoRichiesto = false;
    }
    // Its steps will walk totale rows in all.
    void Inizia(qint64 totale);
    // A step starts that walks that many rows: its places follow the step's before. The caller
    // looks then (Guarda).
    void Fase(qint64 righe);
    // One row of the step. True every few rows: the caller then looks (Guarda), so that a row costs
    // an increment.
    bool Riga() { return (++m_righeFase & m_maschera) == 0; }
    // Shows the bar when the interval has passed since the last showing.
    void Guarda();

    qint64 Valore() const { return m_inizioFase + std::min(m_righeFase, m_ampiezzaFase); }
    qint64 Totale() const { return m_totale; }

    // The stop button of the window: the run stops at its next look.
    void RichiediBlocco() { m_bloccoRichiesto = true; }
    bool BloccoRichiesto() const { return m_bloccoRichiesto; }

private:
    static constexpr qint64 OgniRighe = 16;

    Mostra m_mostra;
    int m_intervallo = 50;
    qint64 m_maschera = OgniRighe - 1;
    QElapsedTimer m_orologio;
    qint64 m_totale = 0;
    qint64 m_inizioFase = 0;
    qint64 m_ampiezzaFase = 0;
    qint64 m_righeFase = 0;
    bool m_bloccoRichiesto = false;
};

} // namespace exchange
