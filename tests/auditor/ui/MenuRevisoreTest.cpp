/*
 * Drives the auditor menu and its password prompt with simulated clicks, keys and mouse events,
 * then checks the outcome. The password is read back from the shared context, the sections opened
 * from callbacks handed to the menu, and the texts shown from the recorder c.messaggi. The data
 * behind the menu's checks changes in the database between clicks, so one menu is seen first
 * refusing an entry and then opening it.
 */
#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "../PraticaRevisore.h"
#include "auditor/ui/Riconosciuto.h"
#include "auditor/ui/frmPWDrevisore.h"
#include "home/ui/Main.h"
#include "server/ui/PannelloAttesa.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

namespace {

using namespace auditor;
using platform::Icona;

class MenuRevisore : public prova::PraticaRevisore
{
protected:
    // Set before a test builds its menu, because a lit caption is recognised here by its
    // underlined font.
    MenuRevisore() { c->OptSottolinea = 1; }
    // Searches all the menu's descendants by type, so a caption left lit by mistake is counted
    // too.
    int Sottolineate(Riconosciuto& menu)
    {
        int quante = 0;
        for (QLabel* etichetta : menu.findChildren<home::EtichettaMenu*>()) {
            quante += etichetta->font().underline() ? 1 : 0;
        }
        return quante;
    }
};

// The blanks at both ends must survive. The second prompt shares the context that still holds the
// first password, so an empty value after cancelling shows that the old one is gone too.
TEST_F(MenuRevisore, PromptRestituisceIlTestoEsatto)
{
    frmPWDrevisore prompt(*c);
    prompt.show();
    QTest::keyClicks(prompt.txtPWD, QStringLiteral(" Segreta 1 "));
    EXPECT_EQ(prompt.txtPWD->echoMode(), QLineEdit::Password);
    supporto::Clicca(prompt, "CmdSele2");
    EXPECT_EQ(c->PasswordRevisore, " Segreta 1 ");
    EXPECT_TRUE(prompt.txtPWD->text().isEmpty());

    frmPWDrevisore annulla(*c);
    annulla.show();
    QTest::keyClicks(annulla.txtPWD, QStringLiteral("x"));
    supporto::Clicca(annulla, "CmdEsci2");
    EXPECT_TRUE(c->PasswordRevisore.isEmpty());
}

TEST_F(MenuRevisore, EtichetteEPulsantiApronoDopoIControlli)
{
    std::vector<QString> aperte;
    ApritoriRiconosciuto apritori;
    apritori.DatiVerbale = [&aperte](Riconosciuto&) { aperte.push_back(QStringLiteral("DatiVerbale")); };
    // Records the mode instead of a fixed name: finding RICONOSCIUTO in the list proves that the
    // menu set ModalitaSezione1 before calling the opener.
    apritori.Sez1_Consuntivo = [&aperte, this](Riconosciuto& menu) {
        aperte.push_back(c->ModalitaSezione1);
        EXPECT_TRUE(menu.Panel_Attesa->isHidden());
    };
    Riconosciuto menu(*c, apritori);
    menu.show();

    // The caption runs the same checks as the button.
    QTest::mouseClick(menu.lblDatiVerbale, Qt::LeftButton);
    supporto::ExpectMessaggio(c.messaggi,
                              "Per accedere a questa sezione è necessario che\r\nsia stato indicato il totale degli "
                              "anticipi/acconti ricevuti.",
                              "TORVEXIN", Icona::Critico);
    EXPECT_TRUE(aperte.empty());

    // With the total and a SpeseIter row in place both entries open, this time the first by its
    // button and the second by its caption.
    Esegui("UPDATE Rendiconti SET TotaleAnticipiEuro = 10");
    Esegui("INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (10, 60)");
    supporto::Clicca(menu, "cmdDatiVerbale");
    QTest::mouseClick(menu.lblRiconosciuto, Qt::LeftButton);
    EXPECT_EQ(aperte, (std::vector<QString>{QStringLiteral("DatiVerbale"), QStringLiteral("RICONOSCIUTO")}));

    // An entry built later says so; the check list's caption does nothing.
    c.messaggi.Azzera();
    supporto::Clicca(menu, "cmdStampaVerbale");
    EXPECT_EQ(c.messaggi.Ultimo().testo,
              "La funzione \"Stampa verbale di svincolo saldo\" non è ancora disponibile in questa versione del "
              "programma.");
    // Emptied so that an empty list after the click means the caption showed nothing.
    c.messaggi.Azzera();
    QTest::mouseClick(menu.lblCheckList, Qt::LeftButton);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    supporto::Clicca(menu, "cmdCompilaCheckCList");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Dati consuntivo non completi.");

    QTest::keyClick(&menu, Qt::Key_F1);
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith(
        "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova nella cartella "));
}

TEST_F(MenuRevisore, AlPiuUnaEtichettaEvidenziata)
{
    Riconosciuto menu(*c, {});
    menu.show();
    menu.EvidenziaVoceMenu(QStringLiteral("lblCertifRev"));
    EXPECT_EQ(Sottolineate(menu), 1);
    EXPECT_TRUE(menu.lblCertifRev->font().underline());
    // The check list's caption is never lit.
    menu.EvidenziaVoceMenu(QStringLiteral("lblCheckList"));
    EXPECT_EQ(Sottolineate(menu), 0);
    menu.EvidenziaVoceMenu(QStringLiteral("lblAnagRev"));
    // Sent straight to the panel, so the result does not depend on where the real pointer is.
    QMouseEvent movimento(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(menu.SSPanel1, &movimento);
    EXPECT_EQ(Sottolineate(menu), 0);
    QEvent entra(QEvent::Enter);
    QApplication::sendEvent(menu.CmdMonitItinere, &entra);
    EXPECT_TRUE(menu.lblMonitItinere->font().underline());
    EXPECT_EQ(Sottolineate(menu), 1);
}

TEST_F(MenuRevisore, ImpaginazioneNormaleEIngrandita)
{
    for (const bool grandi : {false, true}) {
        // Declared before the windows, so it outlives them, and filled before they are built, so
        // they are laid out with the larger characters.
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        Riconosciuto menu(*c, {});
        menu.show();
        support::VerificaImpaginazione(menu, QStringLiteral("menu"));
        menu.Panel_Attesa->show();
        menu.AbilitaVoci(false);
        support::VerificaImpaginazione(menu, QStringLiteral("attesa"));
        frmPWDrevisore prompt(*c);
        prompt.show();
        support::VerificaImpaginazione(prompt, QStringLiteral("password"));
    }
}

} // namespace
