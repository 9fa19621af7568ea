/*
 * Checks the window where the working criteria are chosen: management year, call, file number and
 * period. Changing the year refills the call and the file number, and confirming writes the choice
 * to the Impostazioni table and reloads it into the shared context c. Side windows are replaced by
 * callbacks that record being opened, so the tests can see both that a button saved first and in
 * what state it opened the next window. The last test goes through the home window and the
 * keyboard instead of calling handlers.
 */
#include "home/ui/Selezion.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "../ProgettoHome.h"
#include "home/ui/Main.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

namespace {

// The rows are added in the constructor, after the base has set up its project, so they are there
// before a test builds its window.
class SelezionTest : public prova::ProgettoHome
{
protected:
    SelezionTest()
    {
        // File P2 gets values of its own here, so that the labels can be told apart from those of
        // P1 when the year changes.
        Esegui("UPDATE Corsi SET NumDetermina = 'DET-30', CodiceCUP = 'CUP30', IdOperazione = 77 "
               "WHERE NumPratica = 'P2'");
        // Two periods for call 55 in 2018 are what makes the window label the period as a
        // half-year.
        Esegui("INSERT INTO Periodi_Dichiarazione (CodDiret, AnnGest, Periodo, DescrizioneStampa) VALUES "
               "(55, '2018', 1, '30/06'), (55, '2018', 2, '31/12')");
    }
};

TEST_F(SelezionTest, SiPosizionaSullaSelezioneEConfermaSalvaERicarica)
{
    home::Selezion finestra(*c, {});
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), "Impostazione Criteri");
    // The window opens on the selection already stored, which is P1 of call 55 for 2018, and not
    // on the first entry of each list by chance: the period shown is 2.
    EXPECT_EQ(finestra.cmbAnnoGest->currentText(), "2018");
    EXPECT_EQ(finestra.cmbDirett->currentText(), "55  BANDO CINQUANTACINQUE");
    EXPECT_EQ(finestra.cmbDirett->toolTip(), "55  BANDO CINQUANTACINQUE");
    EXPECT_EQ(finestra.cmbNumPratica->currentText(), "P1");
    EXPECT_EQ(finestra.LblDet->text(), "  DET-1");
    EXPECT_EQ(finestra.lblPeriodo->text(), "Semestre Solare :");
    EXPECT_EQ(finestra.cmbPeriodo->currentText(), "2");
    EXPECT_EQ(finestra.lblMsgIntest->text(), "Inserire le spese quietanzate fino al 31/12/2019");
    EXPECT_FALSE(finestra.frmControlliNascosti->isVisible());

    // Setting the index from code does not emit activated as a user's choice does, so the handler
    // is called by hand. Index 1 is year 2021, which leads to call 30 and file P2.
    finestra.cmbAnnoGest->setCurrentIndex(1);
    finestra.cmbAnnoGest_Click();
    EXPECT_EQ(finestra.cmbDirett->currentText(), "30  BANDO TRENTA");
    EXPECT_EQ(finestra.cmbNumPratica->currentText(), "P2");
    EXPECT_EQ(finestra.LblDet->text(), "  DET-30");
    EXPECT_EQ(finestra.lblCodCUP->text(), "  CUP30");
    EXPECT_EQ(finestra.lblIdOperazione->text(), "  77");
    supporto::Clicca(finestra, "CmdConfer");
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    // The whole choice is read as one text, so a single comparison covers five columns. The year
    // and period part, 2019/2, is saved along with the new file.
    EXPECT_EQ(
        Valore(
            "SELECT NumPratica || ' ' || CodDiret || ' ' || AnnGest || ' ' || AnnoSolare || '/' || Periodo "
            "FROM Impostazioni")
            .toString(),
        "P2 30 2021 2019/2");
    // The table alone is not enough: the context in memory must follow the saved choice.
    EXPECT_EQ(c->NumPratica, "P2");
}

TEST_F(SelezionTest, RendicontoGiaStampatoAvvisaESalva)
{
    Esegui("UPDATE Corsi SET RendicontoTrasmesso = 1 WHERE NumPratica = 'P1'");
    home::Selezion finestra(*c, {});
    finestra.show();
    // The notice is for information and does not stop the confirmation, so the window still closes
    // as accepted.
    supporto::Clicca(finestra, "CmdConfer");
    supporto::ExpectMessaggio(
        c.messaggi,
        "Per la pratica selezionata è già stato stampato il mod. R/1 definitivo.\r\nTutti i dati "
        "di rendiconto non saranno modificabili.",
        "TORVEXIN", platform::Icona::Informazione);
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
}

TEST_F(SelezionTest, DatiBancariSalvaCreaLaRigaEApreLaFinestra)
{
    QStringList aperte;
    home::ApritoriFrontespizio apritori;
    // The flag is read when the callback runs, so the recorded text shows its value at the moment
    // of opening: 1 when leaving is allowed, 0 when it is not.
    apritori.Sezione3 = [&] { aperte << QStringLiteral("Sezione3:%1").arg(c->UscitaDatiBancariConsentita); };
    // Starts as false, so that the 1 recorded later can only come from the button.
    c->UscitaDatiBancariConsentita = false;
    home::Selezion finestra(*c, apritori);
    finestra.show();
    finestra.cmbAnnoGest->setCurrentIndex(1);
    finestra.cmbAnnoGest_Click();
    supporto::Clicca(finestra, "cmdDatiBancari");
    EXPECT_EQ(aperte, QStringList{"Sezione3:1"});
    // Unlike a confirmation, this button saves and leaves the window open.
    EXPECT_TRUE(finestra.isVisible());
    EXPECT_EQ(Valore("SELECT NumPratica FROM Impostazioni").toString(), "P2");
    // P2 must have exactly one row for 2021 in this table by now, so the section has something to
    // work on.
    EXPECT_EQ(
        Valore(
            "SELECT COUNT(*) FROM Rendiconti_Frontespizio_Sez3 WHERE NumPratica = 'P2' AND AnnGest = '2021'")
            .toInt(),
        1);
    // Leaving afterwards does not undo the save.
    supporto::Clicca(finestra, "CmdAnnul");
    EXPECT_EQ(Valore("SELECT NumPratica FROM Impostazioni").toString(), "P2");
}

TEST_F(SelezionTest, BaseDatiVuotaNonSalvaNulla)
{
    // Without files there is no year to offer, and the window must still open; the buttons that
    // would save or go further are disabled and leaving stays possible.
    Esegui("DELETE FROM Corsi");
    home::Selezion finestra(*c, {});
    finestra.show();
    EXPECT_EQ(finestra.cmbAnnoGest->count(), 0);
    for (QPushButton* pulsante :
         {finestra.CmdConfer, finestra.cmdDatiBancari, finestra.cmdGiustificativi, finestra.cmdSedeLegale}) {
        EXPECT_FALSE(pulsante->isEnabled());
    }
    EXPECT_TRUE(finestra.LblDet->text().isEmpty());
    EXPECT_TRUE(finestra.CmdAnnul->isEnabled());
}

TEST_F(SelezionTest, SceltaCIFInvariataONonOperataNonInterrogaLArchivio)
{
    home::Selezion finestra(*c, {});
    finestra.show();
    EXPECT_EQ(finestra.CmbSceltaGestioneCIF->currentText(), "Costi Indiretti Forfetizzati.");
    // The choice shown is the one already in force, so the call must end without a message.
    finestra.CambiaSceltaGestioneCIF();
    EXPECT_TRUE(c.messaggi.Mostrati().empty());

    // The stored choice is emptied behind the open window, then the first entry is selected; this
    // time the call must warn exactly once.
    Esegui("UPDATE Operatore SET ForfaitCIF = NULL");
    finestra.CmbSceltaGestioneCIF->setCurrentIndex(0);
    finestra.CambiaSceltaGestioneCIF();
    // Fatal, so that the text and title below are read with one message present.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(
        c.messaggi.Ultimo().testo,
        "Non è stata indicata la scelta della modalità di gestione dei Costi Indiretti di Funzionamento.\r\n"
        "Fino a quando la scelta non verrà effettuata la maggior parte delle funzionalità "
        "dell'applicativo non saranno operative.");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "TORVEXIN");
}

TEST_F(SelezionTest, Impaginazione)
{
    for (const bool grandi : {false, true}) {
        // Outlives the window declared further down, so the second pass builds, measures and
        // destroys it with this object in place.
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        home::Selezion finestra(*c, {});
        support::VerificaImpaginazione(finestra, QStringLiteral("normale"));
    }
}

} // namespace

// Opened from the home window's button, as the user opens it: Return presses "Conferma", the
// window's default, with the selection shown, never a side button; Escape leaves the working
// criteria as they were; Return on a side button the user moved to presses that one.
TEST_F(SelezionTest, InvioConfermaLaSceltaEscLaLasciaComEra)
{
    QStringList aperte;
    home::ApritoriMain apritori;
    // Only "Dati Bancari" lets its window be left without data; the home window forces it otherwise.
    apritori.Frontespizio.Sezione3 = [&] {
        aperte << QStringLiteral("Sezione3:%1").arg(c->UscitaDatiBancariConsentita);
    };
    home::Main principale(*c, apritori);
    principale.show();
    // Reads file, call and year as one text, in the form used by the expected values of the cases.
    const auto impostazioni = [this] {
        return Valore("SELECT NumPratica || ' ' || CodDiret || ' ' || AnnGest FROM Impostazioni").toString();
    };
    const struct
    {
        const char* passo;
        std::function<void(home::Selezion&)> tasti;
        QString attese;
        // Whether the bank data opener must have run with leaving allowed.
        bool datiBancari;
    } casi[] = {
        {"Giù, Invio",
         [](home::Selezion& f) {
             // Down moves the year from 2018 to 2021, and the call and file follow, giving P2 30
             // 2021.
             QTest::keyClick(f.cmbAnnoGest, Qt::Key_Down);
             QTest::keyClick(f.cmbAnnoGest, Qt::Key_Return);
         },
         "P2 30 2021", false},
        {"Giù, Esc",
         [](home::Selezion& f) {
             QTest::keyClick(f.cmbAnnoGest, Qt::Key_Down);
             QTest::keyClick(f.cmbAnnoGest, Qt::Key_Escape);
         },
         "P1 55 2018", false},
        {"Tab fino a Dati Bancari, Invio, poi Esc",
         [](home::Selezion& f) {
             QTest::keyClick(f.cmbAnnoGest, Qt::Key_Down);
             // The limit of 20 ends the loop if the button is never reached, so a broken tab order
             // cannot hang the test.
             for (int tasti = 0; tasti < 20 && f.focusWidget() != f.cmdDatiBancari; ++tasti) {
                 QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
             }
             QTest::keyClick(f.cmdDatiBancari, Qt::Key_Return);
             // The button has already saved P2 by now, so Escape closes the window without
             // bringing P1 back.
             QTest::keyClick(f.cmdDatiBancari, Qt::Key_Escape);
         },
         "P2 30 2021", true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.passo);
        // Two of the cases save P2, so the starting choice is put back each time and no case
        // depends on the one before it.
        Esegui("UPDATE Impostazioni SET NumPratica = 'P1', CodDiret = 55, AnnGest = '2018'");
        aperte.clear();
        // Registered before the click, because the click is what opens the window and the result
        // is read as soon as it returns.
        supporto::QuandoApertaEChiusa<home::Selezion>([&caso](home::Selezion& finestra) {
            finestra.cmbAnnoGest->setFocus(Qt::TabFocusReason);
            caso.tasti(finestra);
        });
        principale.cmdSelezion->click();
        EXPECT_EQ(impostazioni(), caso.attese);
        // Looks for the entry with the flag at 1; an opening recorded as Sezione3:0 does not count
        // as coming from the bank data button.
        EXPECT_EQ(aperte.contains(QStringLiteral("Sezione3:1")), caso.datiBancari) << aperte.join(' ').toStdString();
    }
}
