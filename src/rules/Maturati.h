#pragma once

#include <cstdint>

#include <QString>

#include "platform/Contesto.h"

// The accrued public amount of each cost code of an activity, grouped into the macro cost items of
// the final report.
namespace rules {

// Adds one TblMaturatiParziali row per cost code of the current activity (quadrimester 99), in one
// transaction. A missing grouping, an unknown activity kind, counting code or call structure, or a
// database error shows its message and gives false with no row added; the caller empties the table.
bool CaricaMaturatiParziali(platform::Contesto& ctx);

// The accrued amount of one cost code, by the call's structure (ctx.StrutturaProgetto) and the
// activity kind. Year 0 means every year. An unknown kind or structure raises ErroreMaturato.
double CalcolaMaturatoVoce(platform::Contesto& ctx, long idAttivita, int annoSolare, int quadrimestre,
                           int codGruppo, int codSpesa, const QString& tipoAttivita);
// The accrued amount by the cost code's counting rule (1, 4, 10, 99), with or without the
// activities merged into this one; 0 when the activity has no value row. An unknown counting code
// raises ErroreMaturato.
double CalcolaMaturato(platform::Contesto& ctx, long idAttivita, int annoSolare, int quadrimestre,
                       int codGruppo, int codSpesa, bool conAccorpate);

// A data condition the computation cannot handle: the message to show and its title.
struct ErroreMaturato
{
    QString testo;
    QString titolo;
};

} // namespace rules
