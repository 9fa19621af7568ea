/*
 * Checks the dialog that picks an imputation method and then opens the matching window through a
 * callback. The callbacks are handed to the constructor, the optGsuAF one first and the optAFsuG
 * one second. Confirming shows a wait panel, runs the callback of the chosen option and closes the
 * dialog as accepted; cancelling closes it and runs neither. With no callback given, confirming
 * shows a message instead.
 */
#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "shares/ui/SelMetodoImp.h"
#include "support/ContestoDiProva.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

using namespace shares;
using platform::Icona;

namespace {

struct CasoMetodo
{
    const char* opzione;
    const char* attesa;
};

} // namespace

TEST(SelMetodoImp, ConfermaApreLaFinestraDellOpzioneEPoiSiChiude)
{
    for (const CasoMetodo& caso : {CasoMetodo{"optGsuAF", "Rendicon"}, CasoMetodo{"optAFsuG", "RendiconR"}}) {
        SCOPED_TRACE(caso.opzione);
        // The second choice runs at the large font: the wait's layout is checked at both sizes.
        std::optional<supporto::CaratteriIngranditi> ingranditi;
        // The guard sits in an optional so that it exists in the second pass alone, and it is
        // filled before the dialog is built.
        if (QLatin1String(caso.opzione) == QLatin1String("optAFsuG")) {
            ingranditi.emplace();
        }
        supporto::ContestoDiProva c;
        QString aperta;
        // Starts as true, so the final check also fails if the callback never gets to read the
        // panel.
        bool attesaVisibile = true;
        SelMetodoImp* scelta = nullptr;
        // Builds one callback per window. The name is captured by value because the parameter is
        // gone once registra returns; the pointer is captured by reference because it is still
        // null here and is set before exec.
        auto registra = [&](const char* nome) {
            return [&, nome] {
                aperta = QString::fromLatin1(nome);
                supporto::VerificaImpaginazione(*scelta, QStringLiteral("attesa"));
                // The wait ends once the opened window runs its own event loop.
                QTest::qWait(0);
                attesaVisibile = scelta->Panel_Attesa->isVisible();
            };
        };
        SelMetodoImp w(c.ctx(), {registra("Rendicon"), registra("RendiconR")});
        scelta = &w;
        supporto::QuandoAperta<SelMetodoImp>([&](SelMetodoImp& finestra) {
            EXPECT_EQ(finestra.windowTitle(), "Rilevazione Spese - metodo di imputazione");
            EXPECT_TRUE(finestra.optGsuAF->isChecked());
            EXPECT_FALSE(finestra.Panel_Attesa->isVisible());
            EXPECT_EQ(finestra.ContestoAiuto(), 30300);
            EXPECT_EQ(finestra.focusWidget(), finestra.CmdConfer);
            supporto::Clicca(finestra, caso.opzione);
            supporto::Clicca(finestra, "CmdConfer");
        });
        const int esito = w.exec();
        EXPECT_EQ(aperta, QString::fromLatin1(caso.attesa));
        EXPECT_FALSE(attesaVisibile);
        EXPECT_EQ(esito, QDialog::Accepted);
        EXPECT_FALSE(w.isVisible());
        // The override cursor belongs to the whole application, so one left behind would carry
        // over into later tests.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(c.messaggi.Mostrati().empty());
    }
}

TEST(SelMetodoImp, SenzaFinestraDaAprireEAiuto)
{
    supporto::ContestoDiProva c;
    SelMetodoImp w(c.ctx(), {});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.Label1->text(), "Selezionare il metodo di imputazione delle quote parte:");
    EXPECT_EQ(w.optAFsuG->text(), "   attività sui giustificativi di spesa");
    EXPECT_EQ(w.Label3->text(), "(assegnazione di un giustificativo di spesa ai progetti)");
    supporto::VerificaImpaginazione(w, "scelta");
    supporto::Clicca(w, "cmdAiuto");
    supporto::ExpectMessaggio(c.messaggi, "File di Aiuto non presente", "Aiuto", Icona::Informazione);
    supporto::Clicca(w, "optAFsuG");
    supporto::Clicca(w, "CmdConfer");
    // The message quotes the option's own caption without its three leading blanks, and the dialog
    // still closes afterwards.
    supporto::ExpectMessaggio(
        c.messaggi,
        "La funzione \"attività sui giustificativi di spesa\" non è ancora disponibile in "
        "questa versione del programma.",
        "TORVEXIN", Icona::Informazione);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(SelMetodoImp, EsciChiudeSenzaAprireNullaEImpaginazioneIngrandita)
{
    supporto::ContestoDiProva c;
    supporto::CaratteriIngranditi ingranditi;
    bool aperta = false;
    // Both callbacks set the same flag, so opening either window would fail the test.
    SelMetodoImp w(c.ctx(), {[&] { aperta = true; }, [&] { aperta = true; }});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    supporto::VerificaImpaginazione(w, "scelta, caratteri ingranditi");
    supporto::Clicca(w, "CmdAnnul");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_FALSE(aperta);
}
