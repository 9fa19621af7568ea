#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "platform/Contesto.h"

// The key of the current project as the declaration's tables store it.
namespace declaration {

// A code the context holds as text, bound as the number it spells (or as the text when it spells
// none), as the tables store it.
inline QVariant Numero(const QString& testo)
{
    bool ok = false;
    const qlonglong valore = testo.trimmed().toLongLong(&ok);
    return ok ? QVariant(valore) : QVariant(testo);
}

// The rows of the current project, by its whole key; ChiavePratica gives the values of its marks.
inline const QString CondizionePratica = QStringLiteral(
    " WHERE GrupOpe = ? AND Operatore = ? AND CodDiret = ? AND AnnGest = ? AND NumPratica = ?");

inline QVariantList ChiavePratica(const platform::Contesto& ctx)
{
    return {ctx.GrupOpe, Numero(ctx.Operatore), Numero(ctx.CodDiret), ctx.AnnGest, ctx.NumPratica};
}

} // namespace declaration
