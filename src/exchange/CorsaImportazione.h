#pragma once

#include <QString>

#include "exchange/StatoImportazione.h"
#include "platform/Contesto.h"

// What every stage of an import works with: the program's context, the run's values, and the two
// ways the run talks to the user besides message boxes (the import's dialog and the log viewer).
// The windows give their own implementations; the tests script them.
namespace exchange {

// The buttons of the dialog's errors face.
enum class SceltaErrore
{
    Si,     // go on and show the next errors
    No,     // go on without showing further errors
    Blocca, // "blocca importazione"
};

// The two overwrite faces of the dialog: a document, or a share.
enum class FacciaSovrascrittura
{
    Giustificativo,
    QuotaParte,
};

// The import's dialog, frmOpzioniImport, modal.
class OpzioniImport
{
public:
    virtual ~OpzioniImport() = default;
    // The errors face with the whole text it shows (TestoFacciaErrori); closing the window counts
    // as "Sì".
    virtual SceltaErrore MostraErrore(const QString& testo) = 0;
    // The overwrite face for the key; answers RispostaSi, RispostaNo, RispostaSiTutti or
    // RispostaNoTutti. Closing the window counts as "No".
    virtual QString ChiediSovrascrittura(FacciaSovrascrittura faccia, const QString& chiave) = 0;
};

// Shows a log file to the user, read-only, and returns when the user has closed it. Throws
// platform::Errore when the file cannot be shown.
class VisualizzatoreLog
{
public:
    virtual ~VisualizzatoreLog() = default;
    virtual void Mostra(const QString& percorso) = 0;
};

struct CorsaImportazione
{
    platform::Contesto& ctx;
    StatoImportazione& stato;
    OpzioniImport& opzioni;
    VisualizzatoreLog& visualizzatore;

    // The open database; throws when none is open.
    platform::Database& db() { return ctx.BaseDatiAperta(); }
};

// Looks at the progress of the run (AvanzamentoImportazione::Guarda) and acts on a stop asked in
// the window: "L'importazione è stata annullata." and MessaggioBloccoImport "BLOCCA IMPORT", which
// the steps test after each row.
void GuardaAvanzamento(CorsaImportazione& corsa);

// One row of a step walked: advances the bar and, every few rows, looks.
inline void AvanzaRiga(CorsaImportazione& corsa)
{
    if (corsa.stato.avanzamento.Riga()) {
        GuardaAvanzamento(corsa);
    }
}

// The title of the import window and of its own messages.
inline const QString TitoloImporta = QStringLiteral("Importa Dati Esterni");

} // namespace exchange
