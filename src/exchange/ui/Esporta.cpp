/*
 * Builds the window that shows the current selection and starts an export into a folder the user
 * picks. The constructor fills the labels from the shared context and adds its commands as rows
 * through the base class, whose grid it then places in its own layout. An export runs from the
 * folder choice straight into EsportaInCartella, which receives a callback that ends the wait
 * display early.
 */
#include "exchange/ui/Esporta.h"

#include <algorithm>
#include <optional>

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "exchange/Esportazione.h"
#include "frame/FileCartelle.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "home/ui/VociMenu.h"

namespace exchange {

Esporta::Esporta(platform::Contesto& ctx, QWidget* parent) : FinestraScambio(ctx, parent)
{
    setObjectName(QStringLiteral("Esporta"));
    setWindowTitle(QStringLiteral("Esportazione Giustificativi e Quote Parte"));

    lblDirettiva = frame::EtichettaValore(QStringLiteral("lblDirettiva"));
    lblAnnoGestione = frame::EtichettaValore(QStringLiteral("lblAnnoGestione"));
    lblNumPratica = frame::EtichettaValore(QStringLiteral("lblNumPratica"));
    auto* selezione = new QGridLayout;
    frame::DisponiCoppie(
        *selezione,
        {{frame::Etichetta(QStringLiteral("Direttiva"), QStringLiteral("Label1")), lblDirettiva},
         {frame::Etichetta(QStringLiteral("Anno gestione"), QStringLiteral("Label2")), lblAnnoGestione},
         {frame::Etichetta(QStringLiteral("Num. Pratica"), QStringLiteral("Label3")), lblNumPratica}},
        1);

    AggiungiVoce(cmdSalva, QStringLiteral("cmdSalva"), lblSalva, QStringLiteral("lblSalva"),
                 QStringLiteral("Avvia export"), QStringLiteral("imgSalva"), [this] { cmdSalva_Click(); });
    AggiungiVoce(cmdAiuto, QStringLiteral("cmdAiuto"), lblAiuto, QStringLiteral("lblAiuto"),
                 QStringLiteral("Aiuto"), QStringLiteral("imgHelp"), [this] { cmdAiuto_Click(); });
    AggiungiVoce(CmdEsci, QStringLiteral("CmdEsci"), lblEsci, QStringLiteral("lblEsci"),
                 QStringLiteral("Esci"), QStringLiteral("imgExit"), [this] { CmdEsci_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(selezione);
    layout->addSpacing(12);
    // The base class creates this grid without a parent, so adding it here is what gives it an
    // owner and a place in the window.
    layout->addLayout(Voci());
    layout->addStretch();
    resize(std::max(sizeHint().width(), home::Pixel(6000)), sizeHint().height());

    // The load: the current selection, the call as a plain number.
    bool numero = false;
    // Leading zeros go through the conversion, so "007" shows as 7; a text that is not a number
    // leaves numero false and is shown as it stands.
    const qlonglong direttiva = ctx.CodDiret.trimmed().toLongLong(&numero);
    lblDirettiva->setText(numero ? QString::number(direttiva) : ctx.CodDiret);
    lblAnnoGestione->setText(ctx.AnnGest);
    lblNumPratica->setText(ctx.NumPratica);
}

void Esporta::cmdSalva_Click()
{
    const QString cartella =
        frame::ScegliCartella(m_ctx, QStringLiteral("Selezionare la cartella di destinazione dell'export"));
    if (cartella.trimmed().isEmpty()) {
        return;
    }
    // Held in an optional so that the callback below can end it before this function returns. If
    // the callback is not called, leaving the scope ends it, and a second reset does nothing.
    std::optional<frame::Clessidra> clessidra;
    clessidra.emplace();
    QCoreApplication::processEvents();
    // The callback captures a local by reference, so it is valid only while this call lasts.
    EsportaInCartella(m_ctx, cartella, [&clessidra] {
        clessidra.reset();
        QCoreApplication::processEvents();
    });
}

void Esporta::cmdAiuto_Click()
{
    MostraGuida();
}

void Esporta::CmdEsci_Click()
{
    reject();
}

void ApriEsporta(platform::Contesto& ctx, QWidget* parent)
{
    Esporta finestra(ctx, parent);
    finestra.exec();
}

} // namespace exchange
