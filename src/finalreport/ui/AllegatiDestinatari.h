#pragma once

#include <functional>

#include "finalreport/ui/GrigliaAllegati.h"

class QPushButton;

namespace finalreport {

// "Sez.5A: Allegati (Dati Fisici)": the participants of the current activity. It leads to the
// services of the chosen participant and to the activity's group services; it changes nothing.
class AllegatiDestinatari : public GrigliaAllegati
{
    Q_OBJECT
public:
    explicit AllegatiDestinatari(platform::Contesto& ctx, QWidget* parent = nullptr);

    QPushButton* cmdServizi;
    QPushButton* cmdGruppi;

    // The windows the two buttons open; tests replace them.
    std::function<void()> apriServizi;
    std::function<void()> apriGruppi;

public slots:
    void cmdServizi_Click();
    void cmdGruppi_Click();
};

void ApriAllegatiDestinatari(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace finalreport
