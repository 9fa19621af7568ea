#pragma once

#include <QString>

namespace frame {

// What a load shows on the start-up form while it works: the file, the table, the records
// written and the progress bar. The start-up form implements it; the loads take it from there,
// and tests and tools use the silent default.
class AvanzamentoCaricamento
{
public:
    virtual ~AvanzamentoCaricamento() = default;
    virtual void File(const QString& percorso) {}
    virtual void Tabella(const QString& nome) {}
    void Record(int numero) { TestoRecord(QString::number(numero)); }
    virtual void TestoRecord(const QString& testo) {}
    virtual void Barra(int minimo, int massimo, int valore) {}
    virtual void Avanza() {} // one step of the progress bar
    virtual int ValoreBarra() const { return 0; }
    virtual int MassimoBarra() const { return 0; }
    virtual void MostraAttesa(bool visibile) {} // the "Controllo dati in corso..." panel
    // Shows the form (not modal) with a caption; a null titolo or attendere leaves that label.
    virtual void MostraFinestra(const QString& didascalia, const QString& titolo, const QString& attendere) {}
    virtual void CursoreAttesa(bool attivo) {}
};

} // namespace frame
