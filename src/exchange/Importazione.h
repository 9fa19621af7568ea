#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "exchange/CorsaImportazione.h"

// The import of an exchange file, from the log's opening to the closing summary, in a fixed order:
// the log, the intake checks with the safety copy, then the document, credit-note and share
// stages, each a list of steps that answer true to go on. Everything from the first staging step
// to the last delete of the staging tables runs in one transaction: a stop, a failure or an error
// anywhere rolls it back, and the safety copy is then put back as well.
namespace exchange {

// One step of a stage: the routine's name (for messages) and the routine.
struct FaseImportazione
{
    QString nome;
    std::function<bool(CorsaImportazione&)> esegui;
};

// The steps, in the order they run. The listings of rejected rows and the deletes between the
// stages are the pipeline's own.
struct FasiImportazione
{
    // Staging, checks and merge of the document lines. A false answer cancels the import.
    std::vector<FaseImportazione> giustificativi;
    // The same for the credit-note lines, after the document rows not imported are deleted.
    std::vector<FaseImportazione> noteAccredito;
    // Staging and checks of the share lines; a false answer cancels the import.
    std::vector<FaseImportazione> quoteParte;
    // The merge of the shares; a false answer ends in the unexpected-error ending.
    FaseImportazione importaQuoteParte;
};

// The steps of the program, by the names of its routines.
FasiImportazione FasiProgramma();

// What the window does around the run: show and hide the wait panel, and let pending window events
// through so that it is painted. Any may be empty.
struct AttesaImportazione
{
    std::function<void()> Mostra;
    std::function<void()> Nascondi;
    std::function<void()> Cedi;
};

// The options of a run as the window's boxes stand when it starts.
struct ParametriImportazione
{
    QString percorso; // the chosen file, as the window shows it
    bool arrestaSuErrore = true;
    bool arrestaSuSovrascrittura = true;
};

enum class EsitoImportazione
{
    LogNonAperto,     // the user declined to replace the log, or it could not be written: nothing done
    FileRifiutato,    // the intake checks refused the file: summary "Importazione fallita"
    Annullata,        // a step stopped: rolled back, put back, the log's cancellation block
    ErroreImprevisto, // the share merge failed or an error escaped a step: rolled back, put back
    Completata,       // committed, flat-rate documents recreated, summary "importazione terminata."
};

// Runs the import of the chosen file with the run's values in corsa.stato (emptied first).
EsitoImportazione EseguiImport(CorsaImportazione& corsa, const ParametriImportazione& parametri,
                               const FasiImportazione& fasi, const AttesaImportazione& attesa = {});

} // namespace exchange
