#pragma once

#include <optional>

#include <QString>

#include "platform/Contesto.h"

namespace shares {

// What an opener of the cost summary sets before showing it: the working area, which decides the
// shares that count, and the project shown first. An empty value leaves the program-wide one as
// earlier work left it; project 0 means "no project given" (the first listed one is shown).
struct AperturaRiepilogo
{
    std::optional<QString> areaLavoro;
    std::optional<long> idAttivitaRiepilogo;

    // The expense-document menu: its own area, the pratica's first activity.
    static AperturaRiepilogo DaMenuGiustificativi(platform::Contesto& ctx);
    // The quote-parte window: the documents' area and the current activity.
    static AperturaRiepilogo DaRendicon(const platform::Contesto& ctx);
    // The per-project distribution window: the activity it shows.
    static AperturaRiepilogo DaRendiconR(long idAttivitaMostrata);
    // The costs incurred of the periodic declaration: the project it leaves.
    static AperturaRiepilogo DaDichiarazioneCosti();
    // The periodic-declaration menu: the pratica's first activity.
    static AperturaRiepilogo DaMenuDichiarazione(platform::Contesto& ctx);
    // The final-report hub: no project given.
    static AperturaRiepilogo DaRendiconti();
    // The section-1 cost statement: the project it leaves.
    static AperturaRiepilogo DaSezione1();

    void Applica(platform::Contesto& ctx) const;
};

inline const QString AreaGiustificativi = QStringLiteral("GIUSTIFICATIVI");
inline const QString AreaRendiconto = QStringLiteral("RENDICONTO");

} // namespace shares
