#pragma once

#include <QString>

#include "platform/Contesto.h"

// Small lookups on the current project that many windows ask before they let the user go on.
// None changes data; a database error reaches the caller.
namespace rules {

// True when a share of that document number (of any operator) is frozen in a printed declaration.
bool EsistonoQuoteStampate(platform::Contesto& ctx, const QString& progrGiustificativo);
// True when the project has no instalment.
bool MancanoRatePratica(platform::Contesto& ctx, const QString& numPratica);
// True when the current period's declaration of the current project has been printed.
bool EsisteDichiarazioneStampata(platform::Contesto& ctx);
// Two blanks and the CUP code, or the title, of the project's first activity (two blanks alone
// when the field is NULL). A project without activities raises "no current record".
QString LeggiCodiceCUP(platform::Contesto& ctx);
QString LeggiDenCorso(platform::Contesto& ctx);
// The operation id of the project's first activity, 0 when NULL or empty; no activity is an error.
long LeggiIdOperazione(platform::Contesto& ctx);
// The agreement id of an operation, 0 when NULL or empty; an unknown operation is an error.
long LeggiIdConvenzione(platform::Contesto& ctx, long idOperazione);
bool VerificaVociCheckList();
// True when every operation of the current project has check-list items for the period and none of
// them is incomplete. The project argument is not used: the current project is.
bool VerificaCheckListCompleta(platform::Contesto& ctx, const QString& numPratica, const QString& periodo);
// True when the project's first final-report row names an auditor; no row is an error.
bool EsisteRevisore(platform::Contesto& ctx, const QString& numPratica);
// True when the selected declaration period starts after today. Periods are those of the call's
// own period type (three a year when the call lists none); an empty selection is not in the future.
bool VerificaPeriodoFuturo(platform::Contesto& ctx);
// The name other windows know it by.
inline bool VerificaPeriodoChiuso(platform::Contesto& ctx)
{
    return VerificaPeriodoFuturo(ctx);
}

} // namespace rules
