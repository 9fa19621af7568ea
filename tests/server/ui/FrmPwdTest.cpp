/*
 * Checks the identification window: what a confirmation stores, what is refused and what each way
 * out leaves behind. The window takes its mode from the context, so group, operator and caller
 * have to be set before it is built: without them it asks for group and number, with them it shows
 * the known operator. A confirmed address goes both to the context and to the registry, and the
 * tests look at the two separately because a refusal or an exit treats them differently.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "platform/Registro.h"
#include "server/ui/FrmPwd.h"
#include "support/ContestoDiProva.h"
#include "support/FinestreDiProva.h"

using server::FrmPwd;
using supporto::ContestoDiProva;

namespace {

// The address kept in the registry, which lasts beyond the window, as opposed to IndirizzoEMail,
// which the context holds for the current request.
QString EMailRegistrata(ContestoDiProva& c)
{
    return c->registro.Leggi(platform::Registro::SezionePrincipale, "E-Mail");
}

} // namespace

TEST(FrmPwd, NuovaInstallazioneConGruppoOperatoreEdEMail)
{
    ContestoDiProva c;
    FrmPwd finestra(*c);
    EXPECT_EQ(finestra.Label2->text(), "Gruppo:");
    EXPECT_TRUE(finestra.txtOperatore->isHidden());
    EXPECT_TRUE(finestra.optAttivita->isChecked());
    // Typed key by key, because the conversion to a capital letter happens on the keys: "a"
    // becomes "A". Text put in with setText skips it, as a case of the next test shows.
    QTest::keyClicks(finestra.txtGRupo, "a");
    // The number is stored without its leading zeros: "0012" becomes "12".
    QTest::keyClicks(finestra.TxtOper, "0012");
    finestra.txtEMail->setText("ente@esempio.it");
    finestra.optNuPasi->setChecked(true);
    finestra.cmdConferma_Click();

    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    EXPECT_EQ(c->GrupOpe, "A");
    EXPECT_EQ(c->Operatore, "12");
    EXPECT_EQ(c->IndirizzoEMail, "ente@esempio.it");
    // Follows the option chosen above. The test with the known operator, which touches no option,
    // gets a different value.
    EXPECT_EQ(c->BandoScarico, "NUPASI-123");
    EXPECT_EQ(EMailRegistrata(c), "ente@esempio.it");
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

TEST(FrmPwd, GruppoEOperatoreRifiutati)
{
    // Each case breaks one rule: both fields filled in, an accepted capital letter as group,
    // digits only in the number. 99999999999 is made of digits only but exceeds the largest 32-bit
    // integer, 2147483647, and gets the same message as "12x".
    const struct
    {
        const char* gruppo;
        const char* operatore;
        const char* messaggio;
    } casi[] = {
        {"", "1",
         "Inserire il gruppo (solitamente 'A') ed il codice Operatore (numero) assegnati dalla Regione."},
        {"A", "",
         "Inserire il gruppo (solitamente 'A') ed il codice Operatore (numero) assegnati dalla Regione."},
        {"a", "1", "Gruppo non previsto (solitamente è 'A')"}, // pasted: no key filter
        {"G", "1", "Gruppo non previsto (solitamente è 'A')"},
        {"A", "12x", "Codice Operatore non valido: inserire soltanto il numero assegnato dalla Regione."},
        {"A", "99999999999",
         "Codice Operatore non valido: inserire soltanto il numero assegnato dalla Regione."},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.messaggio);
        ContestoDiProva c;
        FrmPwd finestra(*c);
        finestra.txtGRupo->setText(caso.gruppo);
        finestra.TxtOper->setText(caso.operatore);
        // The address is valid in every case, so the refusal can only come from group or operator,
        // and the checks below show that a good address is not stored on its own.
        finestra.txtEMail->setText("ente@esempio.it");
        finestra.cmdConferma_Click();
        supporto::ExpectMessaggio(c.messaggi, QString::fromUtf8(caso.messaggio), "TORVEXIN",
                                  platform::Icona::Nessuna);
        EXPECT_NE(finestra.result(), QDialog::Accepted);
        EXPECT_EQ(c->GrupOpe, "");
        EXPECT_EQ(c->IndirizzoEMail, "");
        EXPECT_EQ(EMailRegistrata(c), "");
    }
}

TEST(FrmPwd, OperatoreNotoEIndirizzoSbagliato)
{
    ContestoDiProva c;
    // The address already registered is what the window proposes when it opens.
    c->registro.Scrivi(platform::Registro::SezionePrincipale, "E-Mail", "vecchio@esempio.it");
    c->GrupOpe = "B";
    c->Operatore = "5";
    c->DenominazioneOperatore = "ENTE";
    c->ChiamantePwd = "FrmRendiconti_Aggiornamento";
    FrmPwd finestra(*c);
    EXPECT_EQ(finestra.ContestoAiuto(), 21400);
    EXPECT_EQ(finestra.txtOperatore->text(), "B - 5 - ENTE");
    EXPECT_TRUE(finestra.txtGRupo->isHidden());
    EXPECT_EQ(finestra.txtEMail->text(), "vecchio@esempio.it");

    // A refused address changes nothing: the registry keeps the old one, the context stays empty
    // and the window can be confirmed again with a corrected one.
    finestra.txtEMail->setText("senza-chiocciola");
    finestra.cmdConferma_Click();
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Indirizzo e-mail");
    EXPECT_EQ(EMailRegistrata(c), "vecchio@esempio.it");
    EXPECT_EQ(c->IndirizzoEMail, "");

    finestra.txtEMail->setText("nuovo@esempio.it");
    finestra.cmdConferma_Click();
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    EXPECT_EQ(c->GrupOpe, "B");
    EXPECT_EQ(c->Operatore, "5");
    EXPECT_EQ(c->BandoScarico, "PPU-Cantieri");
}

TEST(FrmPwd, OgniUscitaSvuotaLIndirizzo)
{
    // The button, closing the window, and Esc in either box: four ways out that must all empty the
    // address.
    for (const char* uscita : {"Esci", "chiusura", "Esc nell'indirizzo", "Esc nel gruppo"}) {
        SCOPED_TRACE(uscita);
        ContestoDiProva c;
        // An address left by an earlier confirmation. If it survived the exit, the caller would
        // take the cancelled window for a confirmed one.
        c->IndirizzoEMail = "confermato@prima.it";
        FrmPwd finestra(*c);
        // The window must be shown for the box to take the focus and for the last check on
        // visibility to mean something.
        finestra.show();
        const QString modo = QString::fromUtf8(uscita);
        if (modo == "Esci") {
            supporto::Clicca(finestra, "CmdEsci");
        } else if (modo == "chiusura") {
            finestra.close();
        } else {
            // Chosen by the end of the name: "Esc nel gruppo" takes the group box, "Esc
            // nell'indirizzo" the address box.
            QLineEdit* casella = modo.endsWith("gruppo") ? finestra.txtGRupo : finestra.txtEMail;
            casella->setFocus();
            QTest::keyClick(casella, Qt::Key_Escape);
        }
        EXPECT_EQ(c->IndirizzoEMail, "");
        EXPECT_FALSE(finestra.isVisible());
        // Only Esc in the group box gives a message; the other three exits are silent.
        if (modo.endsWith("gruppo")) {
            supporto::ExpectMessaggio(c.messaggi, "E' impossibile continuare.", "FRM Email",
                                      platform::Icona::Critico);
        } else {
            EXPECT_TRUE(c.messaggi.Mostrati().empty());
        }
    }
}

TEST(FrmPwd, LeNoteDelleOpzioni)
{
    ContestoDiProva c;
    FrmPwd finestra(*c);
    finestra.Command2_Click();
    supporto::ExpectMessaggio(
        c.messaggi,
        QString::fromUtf8("selezionando questa opzione verrà visualizzato l'elenco delle pratiche "
                          "appartenenti ai bandi indicati per i cui progetti è avvenuta (ed è "
                          "stata registrata) la comunicazione di inizio attività"),
        "Opzione 2", platform::Icona::Informazione);
}
