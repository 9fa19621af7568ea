#pragma once

#include <array>
#include <functional>

#include <QString>

#include "platform/Contesto.h"

namespace basedata {

// The fields of the last split base-data line, positions 0 to 50.
using CampiRecord = std::array<QString, 51>;

// What a load shows on the start-up form while it works: the file, the table, the records
// written and the progress bar. The windows implement it; tests and tools use the silent default.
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

// One load run: the program's context, the progress display, and the values the loaders hand
// on to each other and to the run.
struct CorsaCaricamento
{
    platform::Contesto& ctx;
    AvanzamentoCaricamento& avanzamento;
    QString ErroreCaricamento{};  // why the last loader failed
    QString NumPraticaCaricata{}; // project of the last line the activities load wrote
    QString AnnGestCaricata{};    // its management year
};

// The shape of every base-data table loader: reads the file at percorso into the table; false
// (with ErroreCaricamento set) when it fails. It writes inside the run's transaction.
using Caricatore =
    std::function<bool(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)>;

} // namespace basedata
