#pragma once

#include "finalreport/ui/GrigliaAllegati.h"

namespace finalreport {

// The group services of the current activity, under "Gruppi da attivare"; it changes nothing.
class ServiziDiGruppo : public GrigliaAllegati
{
    Q_OBJECT
public:
    explicit ServiziDiGruppo(platform::Contesto& ctx, QWidget* parent = nullptr);
};

} // namespace finalreport
