#pragma once

#include <functional>

#include "finalreport/ui/GrigliaAllegati.h"

class QPushButton;

namespace finalreport {

// "Sez.5A: Allegati (Servizi Destinatario)": the participant of ctx.CodFiscaleDestinatario with
// personal data, withdrawal and substitution, and the services received; "Stampa" prints the path.
class ServiziDestinatario : public GrigliaAllegati
{
    Q_OBJECT
public:
    explicit ServiziDestinatario(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* lblCodFiscale;
    QLabel* lblCognome;
    QLabel* lblNome;
    QLabel* lblDataNasc;
    QLabel* lblRitirato;
    QLabel* lblMotivazione;
    QLabel* lblDataRitiro;
    QLabel* lblSostDa;
    QLabel* lblSostituisce;
    QPushButton* cmdStampaServizi;

    // The path print the button opens; tests replace it.
    std::function<void()> apriStampa;

public slots:
    void cmdStampaServizi_Click();
};

} // namespace finalreport
