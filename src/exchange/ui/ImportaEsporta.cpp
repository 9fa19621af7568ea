/*
 * Builds a menu of three entries whose clicks lead to the export window, the import window or the
 * exit. The two windows are opened through function objects held by the menu, so the slots need
 * not know which window they start. The constructor fills in the missing ones before any entry can
 * be clicked.
 */
#include "exchange/ui/ImportaEsporta.h"

#include <algorithm>

#include <QToolButton>
#include <QVBoxLayout>

#include "exchange/ui/Esporta.h"
#include "exchange/ui/Importa.h"
#include "home/ui/VociMenu.h"

namespace exchange {

ImportaEsporta::ImportaEsporta(platform::Contesto& ctx, ApritoriScambio apritori, QWidget* parent)
    : FinestraScambio(ctx, parent), m_apritori(std::move(apritori))
{
    setObjectName(QStringLiteral("ImportaEsporta"));
    setWindowTitle(QStringLiteral("Importa / Esporta"));
    // Calling an empty std::function throws, so each gap is filled here. The two are tested
    // separately: a caller may replace one opener and keep the program's own for the other.
    if (!m_apritori.Esporta) {
        m_apritori.Esporta = [this](QWidget* genitore) { ApriEsporta(m_ctx, genitore); };
    }
    if (!m_apritori.Importa) {
        m_apritori.Importa = [this](QWidget* genitore) { ApriImporta(m_ctx, genitore); };
    }

    AggiungiVoce(CmdEsporta, QStringLiteral("CmdEsporta"), lblEsporta, QStringLiteral("lblEsporta"),
                 QStringLiteral("Esporta"), QStringLiteral("imgImpExp"), [this] { CmdEsporta_Click(); });
    AggiungiVoce(cmdImporta, QStringLiteral("cmdImporta"), lblImporta, QStringLiteral("lblImporta"),
                 QStringLiteral("Importa"), QStringLiteral("imgImporta"), [this] { cmdImporta_Click(); });
    AggiungiVoce(CmdEsci, QStringLiteral("CmdEsci"), lblEsci, QStringLiteral("lblEsci"),
                 QStringLiteral("Torna alla schermata principale"), QStringLiteral("imgExit"),
                 [this] { CmdEsci_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Voci());
    layout->addStretch();
    // Computed after the entries are in the layout, as the size hint depends on them. The width
    // never starts below home::Pixel(5400).
    resize(std::max(sizeHint().width(), home::Pixel(5400)), sizeHint().height());
}

void ImportaEsporta::CmdEsporta_Click()
{
    m_apritori.Esporta(this);
}

void ImportaEsporta::cmdImporta_Click()
{
    m_apritori.Importa(this);
}

void ImportaEsporta::CmdEsci_Click()
{
    reject();
}

void ApriImportaEsporta(platform::Contesto& ctx, QWidget* parent)
{
    ImportaEsporta finestra(ctx, {}, parent);
    finestra.exec();
}

} // namespace exchange
