#pragma once

#include <QString>
#include <QVariantList>

#include "platform/Contesto.h"
#include "rules/Comune.h"

// The key the final report's own rows share (Rendiconti, Rendiconti_Frontespizio_Sez3): the
// operator and the project of the current selection.
namespace finalreport {

inline const QString CondizioneRendiconto =
    QStringLiteral(" WHERE GrupOpe = ? AND Operatore = ? AND AnnGest = ? AND NumPratica = ?");

inline QVariantList ChiaveRendiconto(const platform::Contesto& ctx)
{
    return {ctx.GrupOpe, rules::interno::Numero(ctx.Operatore), ctx.AnnGest, ctx.NumPratica};
}

} // namespace finalreport
