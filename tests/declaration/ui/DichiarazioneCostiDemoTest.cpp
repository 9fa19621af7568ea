/*
 * Follows one command from the declaration menu to the costs window, on a copy of a prepared
 * database instead of rows inserted by a fixture. The context is filled by hand with the period
 * and by the loaders with the rest; the menu's click then runs the opener, and a callback inspects
 * the window and closes it.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "declaration/ui/DichiarazioneCosti.h"
#include "declaration/ui/Main_DichiarazionePeriodica.h"
#include "frame/SelezioneCorrente.h"
#include "platform/Database.h"
#include "platform/Impostazioni.h"
#include "shares/ui/GrigliaFrazioni.h"
#include "support/ContestoDiProva.h"
#include "support/FinestreDiProva.h"

namespace {

// The demo database the build writes: "Spese Sostenute" of the declaration menu opens the costs
// window on the project's first activity, with its approved amounts and totals.
TEST(DichiarazioneCostiDemo, SpeseSostenuteDalMenuMostraGrigliaETotali)
{
    // Declared before the context, so the folder is removed after the context has released the
    // database opened inside it.
    QTemporaryDir cartella;
    const QString percorso = QDir(cartella.path()).filePath(QStringLiteral("TORVEXIN.mdb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVALDA_DATABASE_DEMO), percorso));
    supporto::ContestoDiProva c;
    c->DatabaseAperto = std::make_unique<platform::Database>();
    c->DatabaseAperto->Apri(percorso, QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito));
    frame::CaricaOperatore(*c);
    frame::CaricaImpostazioni(*c);
    c->AnnoSolare = QStringLiteral("2024");
    c->Periodo = QStringLiteral("1");
    c->FinePeriodo = QStringLiteral("30/04/2024");
    c->DataFinePeriodo = QDate(2024, 4, 30);
    // Nothing above sets the project, so it has to come from the two loaders, which need the
    // database open.
    ASSERT_FALSE(c->NumPratica.isEmpty());

    declaration::ApritoriDichiarazione apritori;
    apritori.DichiarazioneCosti = [&c] {
        declaration::ApriDichiarazioneCosti(*c, declaration::ApritoriCostiSostenuti::DelProgramma(*c),
                                            nullptr);
    };
    declaration::Main_DichiarazionePeriodica menu(*c, apritori);
    menu.show();
    bool aperta = false;
    // Registered before the click, because the window opens during it. The flag proves the
    // callback ran; otherwise its expectations would be skipped unnoticed.
    supporto::QuandoAperta<declaration::DichiarazioneCosti>([&](declaration::DichiarazioneCosti& finestra) {
        aperta = true;
        EXPECT_NE(c->IdAttivitaRiepilogo, 0);
        EXPECT_FALSE(finestra.lblProgetto->text().trimmed().isEmpty());
        EXPECT_GT(finestra.SpesaIstruttoriaFlexGr->model()->rowCount(), 0);
        // "0" is what this label shows when no rows were loaded.
        EXPECT_NE(finestra.lblDatoTotaledellapraticaIstruttoria->text(), QStringLiteral("0"));
        EXPECT_FALSE(finestra.lblCosti->text().isEmpty());
        supporto::Clicca(finestra, "SSCommandEsci");
    });
    supporto::Clicca(menu, "cmdDichiarazioneCosti");
    EXPECT_TRUE(aperta);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

} // namespace
