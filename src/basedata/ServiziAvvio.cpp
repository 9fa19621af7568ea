#include "basedata/ServiziAvvio.h"

#include "frame/Formattazione.h"
#include "platform/Database.h"
#include "platform/Errore.h"

namespace basedata {

void LeggiForfaitCIF(platform::Contesto& ctx)
{
    if (!ctx.DatabaseAperto) {
        return;
    }
    // Any failure (no operator row, an older file without the field) keeps the value as it was.
    try {
        platform::Istruzione lettura(*ctx.DatabaseAperto, QStringLiteral("SELECT ForfaitCIF FROM Operatore"));
        if (lettura.Avanza()) {
            ctx.ForfaitCIF = frame::FormattaCampo(lettura.Valore(0), QStringLiteral("str"));
        }
    } catch (const platform::Errore&) {
        return;
    }
}

} // namespace basedata
