#pragma once

#include <optional>

#include "auditor/MessaggioRifiuto.h"
#include "platform/Contesto.h"

// The checks of the auditor's menu: each entry asks the project rules before it opens its window.
namespace auditor {

enum class VoceRiconosciuto
{
    AnagRev,
    SeleRev,
    MonitItinere,
    CheckList,
    Riconosciuto,
    StampaVerbale,
    DatiVerbale,
    CertifRev
};

// The first refusal of the entry, or nothing when its window may open. The recognised-amounts
// entry puts section 1 in auditor mode first, so a refusal leaves that mode set. The record print
// and the certification make their own checks once opened.
std::optional<MessaggioRifiuto> ControllaVoceRiconosciuto(platform::Contesto& ctx, VoceRiconosciuto voce);

} // namespace auditor
