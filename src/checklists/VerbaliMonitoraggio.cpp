/*
 * Reads the monitoring reports of the context's current project into texts ready for display, with
 * one bound query and one pass over its rows.
 */
#include "checklists/VerbaliMonitoraggio.h"

#include "frame/Formattazione.h"
#include "platform/Database.h"

namespace checklists {

std::vector<VerbaleMonitoraggio> LeggiVerbaliMonitoraggio(platform::Contesto& ctx)
{
    platform::Istruzione s(ctx.BaseDatiAperta(),
                           QStringLiteral("SELECT NumVerbale, DataVerbale, TipoVerbaleDesc, NoteIspettore, "
                                          "Osservazioni, EsitoIspezione FROM VerbaliMonitoraggio "
                                          "WHERE NumPratica = ? ORDER BY NumVerbale"));
    // Parameters are counted from 1, the columns read below from 0.
    s.Lega(1, ctx.NumPratica);
    const QString str = QStringLiteral("str");
    std::vector<VerbaleMonitoraggio> verbali;
    while (s.Avanza()) {
        // A null number becomes an empty text and not 0. The columns are read by position, so the
        // SELECT list and these indexes must change together.
        verbali.push_back({s.EnNullo(0) ? QString() : QString::number(s.Intero(0)),
                           frame::FormattaCampo(s.Valore(1), str), s.Testo(2),
                           frame::FormattaCampo(s.Valore(3), str), frame::FormattaCampo(s.Valore(4), str),
                           frame::FormattaCampo(s.Valore(5), str)});
    }
    return verbali;
}

} // namespace checklists
