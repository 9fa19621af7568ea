/*
 * Exercises the overwrite warning window in two stages. An empty notice is used to check the
 * texts, bold Arial font, button order, initial focus and layout, then a filled one to check the
 * key line and the answers. The answer is read from the notice handed to the window, not from the
 * window itself, so both work on the same object.
 */
#include "exchange/ui/Sovrascritt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

using exchange::AvvisoSovrascrittura;
using exchange::Sovrascritt;

TEST(Sovrascritt, TestiGrassettoEOrdineDeiPulsanti)
{
    AvvisoSovrascrittura vuoto;
    Sovrascritt finestra(vuoto);
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), "Avviso di sovrascrittura");
    EXPECT_EQ(finestra.Label1->text(), "Si sta tendanto di importare dati già presenti nella base dati");
    // With no data the activity shows as three dashes and the term as one.
    EXPECT_EQ(finestra.Label2->text(), "(attività: ---, quadrimestre: -)");
    EXPECT_EQ(finestra.Label3->text(),
              "Sovrascrivere i dati presenti in base dati con quelli letti dal file di importazione ?");
    for (QWidget* controllo : std::initializer_list<QWidget*>{finestra.Label1, finestra.Label2, finestra.Label3,
                                                              finestra.CmdSI, finestra.CmdSITutti, finestra.CmdNO}) {
        EXPECT_TRUE(controllo->font().bold()) << controllo->objectName().toStdString();
        EXPECT_EQ(controllo->font().family(), "Arial") << controllo->objectName().toStdString();
    }
    EXPECT_LT(finestra.CmdSI->x(), finestra.CmdSITutti->x());
    EXPECT_LT(finestra.CmdSITutti->x(), finestra.CmdNO->x());
    // QApplication::focusWidget() reports focus only within the active window, so activation has
    // to come first.
    QApplication::setActiveWindow(&finestra);
    EXPECT_EQ(QApplication::focusWidget(), finestra.CmdSI);
    supporto::VerificaImpaginazione(finestra);
    {
        supporto::CaratteriIngranditi grandi;
        // Built while grandi is alive; the block destroys both before the next windows are
        // created.
        Sovrascritt grande(vuoto);
        supporto::VerificaImpaginazione(grande, "150%");
    }

    // The first four fields are joined by hyphens into the activity and the next two into the
    // term; the last is the answer held beforehand.
    AvvisoSovrascrittura avviso{"0055", "2018", "01", "0001", "2", "2019", "VECCHIA"};
    Sovrascritt chiave(avviso);
    EXPECT_EQ(chiave.Label2->text(), "(attività: 0055-2018-01-0001, quadrimestre: 2-2019)");
    // Closed without a button: the answer stays as it was.
    chiave.show();
    chiave.close();
    EXPECT_EQ(avviso.risposta, "VECCHIA");
    // One notice serves all three passes, its answer going from "VECCHIA" to "SI", "TUTTI" and
    // "NO". Each expected value differs from the one before, so a button that wrote nothing would
    // fail.
    for (const auto& [nome, risposta] : {std::pair{"CmdSI", "SI"}, std::pair{"CmdSITutti", "TUTTI"},
                                         std::pair{"CmdNO", "NO"}}) {
        Sovrascritt domanda(avviso);
        domanda.show();
        supporto::Clicca(domanda, nome);
        EXPECT_FALSE(domanda.isVisible()) << nome;
        EXPECT_EQ(avviso.risposta, risposta);
    }
}
