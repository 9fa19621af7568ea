#pragma once

#include "exchange/ui/FinestraScambio.h"

class QLabel;
class QToolButton;

namespace exchange {

// "Esportazione Giustificativi e Quote Parte": writes the current project's documents, their credit
// notes and their shares into an exchange file and copies it into the folder the user chooses.
class Esporta : public FinestraScambio
{
    Q_OBJECT
public:
    Esporta(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* lblDirettiva;
    QLabel* lblAnnoGestione;
    QLabel* lblNumPratica;
    QToolButton* cmdSalva;
    QToolButton* cmdAiuto;
    QToolButton* CmdEsci;
    home::EtichettaMenu* lblSalva;
    home::EtichettaMenu* lblAiuto;
    home::EtichettaMenu* lblEsci;

public slots:
    void cmdSalva_Click();
    void cmdAiuto_Click();
    void CmdEsci_Click();
};

// Opens the export window modally (the exchange menu's export button).
void ApriEsporta(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace exchange
