#pragma once

#include <functional>

#include "exchange/ui/FinestraScambio.h"

class QToolButton;

namespace exchange {

// The windows the menu opens, each modally and owned by the menu; the program's own unless a test
// gives others.
struct ApritoriScambio
{
    std::function<void(QWidget*)> Esporta;
    std::function<void(QWidget*)> Importa;
};

// "Importa / Esporta": the exchange menu of the home window. It stays open while the export or the
// import window is shown and after it closes; only its exit closes it.
class ImportaEsporta : public FinestraScambio
{
    Q_OBJECT
public:
    ImportaEsporta(platform::Contesto& ctx, ApritoriScambio apritori = {}, QWidget* parent = nullptr);

    QToolButton* CmdEsporta;
    QToolButton* cmdImporta;
    QToolButton* CmdEsci;
    home::EtichettaMenu* lblEsporta;
    home::EtichettaMenu* lblImporta;
    home::EtichettaMenu* lblEsci;

public slots:
    void CmdEsporta_Click();
    void cmdImporta_Click();
    void CmdEsci_Click();

private:
    ApritoriScambio m_apritori;
};

// Opens the menu modally (the home window's data-exchange button).
void ApriImportaEsporta(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace exchange
