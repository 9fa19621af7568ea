#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "platform/Contesto.h"

// The promoter's direct co-financing of a call 71-2016 project: one "other" document of the
// operator per activity and its one share on cost item 17-99, recognised in full.
namespace auditor {

inline const QString DescrizioneCofinanziamento =
    QStringLiteral("COFINANZIAMENTO DIRETTO DA PARTE DEL SOGGETTO PROMOTORE");

// The typed amount in the Italian writing ("12,5", "1.200,50"); a text without a comma has its
// points read as the decimal comma ("12.5" gives 12.5). Nothing when it is not a number.
std::optional<double> LeggiImportoCofinanziamento(const QString& risposta);

// The operator's tax code, empty when not given; a missing operator is an error.
QString LeggiCodiceFiscaleOperatore(platform::Contesto& ctx);

// Makes the activity's co-financing document hold the amount: found by the operator, the type,
// the description and the activity's number, it takes the amount, a remaining amount of 0 and the
// operator's current name; when there is none it is created. Returns its number. Errors reach the
// caller (no end date, no operator, document numbers used up).
QString AggiornaGiustificativoCofinanziamento(platform::Contesto& ctx, long idAttivita, double importo);
// Inserts the activity's co-financing document with the next number over the whole table.
QString CreaGiustificativoCofinanziamentoDiretto(platform::Contesto& ctx, long idAttivita, double importo);
// Replaces the document's 17-99 share of the activity by one recognised in full with one
// vidimated document, then says so.
void CreaAggiornaQuotaParte1799(platform::Contesto& ctx, long idAttivita, double importo);

// The button "Crea Quota Cofinanziamento Diretto": its checks, the amount asked through
// chiediImporto (nothing: cancelled), the confirmation, then document and share in one
// transaction. True when they were written (the grid is then reloaded).
bool CreaQuotaCofinanziamento(platform::Contesto& ctx, const std::function<std::optional<QString>()>& chiediImporto);

} // namespace auditor
