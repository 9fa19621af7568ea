/*
 * Builds the home window in normal and in import start mode from one shared test context, once per
 * font size, and checks its layout, which buttons show and whether a visible transfer window hangs
 * under it.
 */
#include "app/FinestraPrincipaleProvvisoria.h"

#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QPushButton>

#include "frame/ui/frmImportExport.h"
#include "support/ContestoDiProva.h"
#include "support/ControlloImpaginazione.h"

namespace {

// Searches all descendants of principale and skips hidden transfer windows, so nullptr means none
// is visible, not that none exists.
frame::frmImportExport* FinestraTrasferimento(QWidget& principale)
{
    for (auto* finestra : principale.findChildren<frame::frmImportExport*>()) {
        if (finestra->isVisible()) {
            return finestra;
        }
    }
    return nullptr;
}

// The home window with a long operator name, and in import start mode (only the exit, with the
// transfer window reduced to the import), keeps its texts whole and apart at both font sizes.
TEST(FinestraPrincipaleProvvisoria, Impaginazione)
{
    supporto::ContestoDiProva c;
    c->VersioneProgramma = QStringLiteral("Ver. 1.0.0");
    c->DenominazioneOperatore =
        QStringLiteral("ENTE DI FORMAZIONE ORVALDA - DATI DIMOSTRATIVI FITTIZI SOCIETA' COOPERATIVA SOCIALE");
    for (const bool grandi : {false, true}) {
        // Empty on the first pass; declared before both windows, so it is destroyed after them.
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        // The context outlives the loop: without this, the second pass would start with the import
        // mode set by the first.
        c->ModalitaAvvio.clear();
        app::FinestraPrincipaleProvvisoria normale(*c);
        support::VerificaImpaginazione(normale, QStringLiteral("normale"));
        EXPECT_EQ(FinestraTrasferimento(normale), nullptr);

        c->ModalitaAvvio = QStringLiteral("Avvio_Importa");
        app::FinestraPrincipaleProvvisoria importa(*c);
        support::VerificaImpaginazione(importa, QStringLiteral("avvio importazione"));
        EXPECT_FALSE(importa.CmdSeleDB->isVisible());
        EXPECT_TRUE(importa.CmdEsci->isVisible());
        frame::frmImportExport* trasferimento = FinestraTrasferimento(importa);
        // Fatal, unlike the checks around it, because the next lines dereference the pointer.
        ASSERT_NE(trasferimento, nullptr);
        EXPECT_FALSE(trasferimento->CmdEsporta->isVisible());
        support::VerificaImpaginazione(*trasferimento, QStringLiteral("avvio importazione"));
    }
}

} // namespace
