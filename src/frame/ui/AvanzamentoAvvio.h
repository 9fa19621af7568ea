#pragma once

#include <QElapsedTimer>

#include "basedata/Caricamento.h"

namespace frame {

class Avvio;

// The start-up form as the loads' progress window: file, table, record count, bar and wait
// panel. Labels are repainted at once when the file or table changes; the record count at most
// every 50 ms, so that long files are not slowed down by painting.
class AvanzamentoAvvio : public basedata::AvanzamentoCaricamento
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
    void MostraAttesa(bool visibile) override;
    void MostraFinestra(const QString& didascalia, const QString& titolo, const QString& attendere) override;
    void CursoreAttesa(bool attivo) override;

private:
    void AggiornaBarra(bool subito);

    Avvio& m_avvio;
    int m_minimo = 0;
    int m_massimo = 0;
    int m_valore = 0;
    int m_cursori = 0;
    QElapsedTimer m_ultimoDisegno;
};

} // namespace frame
