#pragma once

#include <QString>

#include "exchange/CorsaImportazione.h"

// How the stages of an import show a refused row and ask before an overwrite, through the import's
// dialog (OpzioniImport), keeping the run's answers in its values.
namespace exchange {

// The text of the errors face: the row's message (MessaggioBloccoImport) and the three
// instructions.
QString TestoFacciaErrori(const QString& messaggioRiga);

// The common step of every stage that refuses a row while FermaSuErrore is true: sets
// MessaggioBloccoImport to "La riga <riga> con chiave <chiave>", "presenta il seguente errore:",
// "<<errore>>" and shows it in the errors face. "Sì" keeps FermaSuErrore, "No" clears it for the
// rest of the run, "blocca importazione" says "L'importazione è stata annullata." and leaves
// BloccaImport in MessaggioBloccoImport, which the stage tests after the row.
void MostraErroreRiga(CorsaImportazione& corsa, const QString& riga, const QString& chiave,
                      const QString& errore);

// Asks in the overwrite face whether the stored document (or share) of that key is to be replaced
// and keeps the answer in RispostaSovrascrittura, which it also returns. When to ask (the option,
// an earlier answer for all) is the merge's business.
QString ChiediSovrascrittura(CorsaImportazione& corsa, FacciaSovrascrittura faccia, const QString& chiave);

} // namespace exchange
