/*
 * Checks the window that picks a calendar year and a period and works out the date on which that
 * period ends. Choosing a year fills the period list, and choosing a period sets FinePeriodo and
 * DataFinePeriodo in the shared context c at once, before confirmation. Confirming leaves year and
 * period in c, while cancelling or closing empties them. The clock is replaced by a fixed one, so
 * what counts as a future period does not depend on the day of the run.
 */
#include "home/ui/frmPeriodo.h"

#include <gtest/gtest.h>

#include <optional>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include "../ProgettoHome.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

namespace {

class frmPeriodoTest : public prova::ProgettoHome
{
protected:
    frmPeriodoTest()
    {
        // Today is 15 April 2024 for these tests. The year list then ends at 2025, and that year's
        // periods lie in the future.
        c->Adesso = [] { return QDateTime(QDate(2024, 4, 15), QTime(10, 0)); };
        // Four periods a year make the window speak of quarters. The stored day and month are
        // joined to the chosen year: 30/09 with 2022 gives 30/09/2022.
        Esegui("INSERT INTO Periodi_Dichiarazione (CodDiret, AnnGest, Periodo, DescrizioneStampa) VALUES "
               "(55, '2018', 1, '31/03'), (55, '2018', 2, '30/06'), (55, '2018', 3, '30/09'), (55, '2018', "
               "4, '31/12')");
    }

    // Chooses an entry as a user would: setCurrentIndex does not emit activated, so the signal is
    // sent by hand. A text that is not in the list gives index -1 and clears the choice.
    static void Scegli(QComboBox* lista, const QString& testo)
    {
        lista->setCurrentIndex(lista->findText(testo));
        emit lista->activated(lista->currentIndex());
    }
};

TEST_F(frmPeriodoTest, SceltaCalcolaLaFineEConfermaLaLascia)
{
    home::frmPeriodo finestra(*c);
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), " Impostazione criteri");
    EXPECT_EQ(finestra.cmbAnnoSolare->itemText(0), "2019");
    EXPECT_EQ(finestra.cmbAnnoSolare->itemText(finestra.cmbAnnoSolare->count() - 1), "2025");
    // No period can be chosen until a year has been.
    EXPECT_EQ(finestra.cmbPeriodo->count(), 0);
    Scegli(finestra.cmbAnnoSolare, "2022");
    EXPECT_EQ(finestra.lblPeriodo->text(), "Trimestre Solare :");
    Scegli(finestra.cmbPeriodo, "3");
    EXPECT_EQ(c->FinePeriodo, "30/09/2022");
    EXPECT_EQ(c->DataFinePeriodo, QDate(2022, 9, 30));
    // The run of spaces inside the text is part of what is compared.
    EXPECT_TRUE(finestra.lblDesc->text().endsWith("entro      il 30/09/2022"));
    // Another year keeps the period, the list does not depend on it.
    Scegli(finestra.cmbAnnoSolare, "2023");
    EXPECT_EQ(finestra.cmbPeriodo->currentText(), "3");
    EXPECT_EQ(c->FinePeriodo, "30/09/2023");
    supporto::Clicca(finestra, "CmdConfer");
    EXPECT_EQ(c->AnnoSolare, "2023");
    EXPECT_EQ(c->Periodo, "3");
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

TEST_F(frmPeriodoTest, PeriodoFuturoAvvisaMaResta)
{
    home::frmPeriodo finestra(*c);
    finestra.show();
    Scegli(finestra.cmbAnnoSolare, "2025");
    // The first quarter of 2025 ends on 31/03/2025, almost a year after the fixed date. The window
    // warns and still keeps the choice.
    Scegli(finestra.cmbPeriodo, "1");
    supporto::Clicca(finestra, "CmdConfer");
    supporto::ExpectMessaggio(
        c.messaggi,
        "Attenzione: è stato selezionato un periodo futuro. Non sarà possibile effettuare la "
        "stampa e al trasmissione della dichiarazione di spesa.",
        "TORVEXIN", platform::Icona::Nessuna);
    EXPECT_EQ(c->AnnoSolare, "2025");
    EXPECT_EQ(c->Periodo, "1");
}

TEST_F(frmPeriodoTest, AnnullaELaChiusuraSvuotanoLaScelta)
{
    for (const bool chiusura : {false, true}) {
        // Filled in beforehand, so the checks for empty values prove that leaving clears an
        // earlier choice too.
        c->AnnoSolare = QStringLiteral("2019");
        c->Periodo = QStringLiteral("2");
        home::frmPeriodo finestra(*c);
        finestra.show();
        Scegli(finestra.cmbAnnoSolare, "2022");
        Scegli(finestra.cmbPeriodo, "2");
        if (chiusura) {
            finestra.close();
        } else {
            supporto::Clicca(finestra, "CmdAnnul");
        }
        EXPECT_TRUE(c->AnnoSolare.isEmpty());
        EXPECT_TRUE(c->Periodo.isEmpty());
        // Just the year and period are cleared; the end date worked out from 2022 and period 2
        // stays in the context.
        EXPECT_EQ(c->FinePeriodo, "30/06/2022");
    }
}

TEST_F(frmPeriodoTest, RiepilogoDelleStampateEPeriodiLiberi)
{
    Esegui("INSERT INTO Dichiarazioni_Stampate (GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, AnnGest, "
           "NumPratica) "
           "VALUES ('Z', 9001, '2023', '2', 55, '2018', 'P1')");
    home::frmPeriodo finestra(*c);
    finestra.show();
    ASSERT_EQ(finestra.lstRiepilogo->count(), 1);
    EXPECT_EQ(finestra.lstRiepilogo->item(0)->text(), "  2023/2         S              N");
    // None of the four rows added by the constructor has this description, and the count is taken
    // after the window is built.
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM Periodi_Dichiarazione WHERE DescrizioneStampa = 'Libera'").toInt(),
              2);
}

TEST_F(frmPeriodoTest, Impaginazione)
{
    for (const bool grandi : {false, true}) {
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        home::frmPeriodo finestra(*c);
        support::VerificaImpaginazione(finestra, QStringLiteral("apertura"));
        // The choice fills in the label and the end date, so the layout is measured again with the
        // longer texts.
        Scegli(finestra.cmbAnnoSolare, "2022");
        Scegli(finestra.cmbPeriodo, "4");
        support::VerificaImpaginazione(finestra, QStringLiteral("periodo scelto"));
    }
}

} // namespace
