/*
 * Checks how confirmed but unprinted declarations of one project are withdrawn. The fixture hands
 * a temporary database to the test context and fills it with courses. Each test then calls
 * AnnullaConfermeNonStampate and looks at the recorded messages, and the first also at the
 * confirmations left in the table.
 */
#include <gtest/gtest.h>

#include "basedata/AnnullaConferme.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

namespace {

class AnnullaConferme : public ::testing::Test
{
protected:
    AnnullaConferme()
    {
        // The connection passes from the temporary database to the context, so from here on it is
        // reached through db().
        c->DatabaseAperto = base.Cedi();
        // Courses 1 and 2 belong to project P1 of 2018. Course 3 differs only in the year and
        // course 4 only in the project, so each shows that one condition is respected.
        db().Esegui(
            "INSERT INTO Corsi (IdAttivita, NumPratica, AnnGest, CodDiret, ProgrAttivita, DenCorso) VALUES "
            "(1, 'P1', '2018', 55, 11, 'PRIMO'), (2, 'P1', '2018', 55, 12, 'SECONDO'), "
            "(3, 'P1', '2019', 55, 13, 'ALTRO ANNO'), (4, 'P2', '2018', 55, 14, 'ALTRA PRATICA')");
    }
    platform::Database& db() { return *c->DatabaseAperto; }
    // Returns each confirmation as course/year/period, for example 1/2019/1. The fixed order makes
    // the comparison independent of how the rows are stored.
    QStringList Conferme()
    {
        QStringList righe;
        platform::Istruzione s(
            db(), "SELECT IdAttivita || '/' || AnnoSolare || '/' || Periodo FROM Conferma_Dichiarazioni "
                  "ORDER BY IdAttivita, AnnoSolare, Periodo");
        while (s.Avanza()) {
            righe << s.Testo(0);
        }
        return righe;
    }

    supporto::ContestoDiProva c;
    supporto::DatabaseDiProva base{supporto::Contenuto::Schema};
};

} // namespace

TEST_F(AnnullaConferme, RitiraLeConfermeNonStampateDelProgetto)
{
    db().Esegui(
        "INSERT INTO Conferma_Dichiarazioni VALUES (1, '2019', '2'), (2, '2019', '2'), (1, '2019', '1'), "
        "(3, '2019', '2'), (4, '2019', '2')");
    // Period 1 of 2019 is printed.
    db().Esegui("INSERT INTO Dichiarazioni_Stampate (GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, "
                "AnnGest, NumPratica) "
                "VALUES ('A', 7, '2019', '1', 55, '2018', 'P1')");
    basedata::AnnullaConfermeNonStampate(c.ctx(), "P1", "2018");
    // One box for each confirmation withdrawn, here period 2 of courses 1 and 2.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
    const auto& primo = c.messaggi.Mostrati().front();
    EXPECT_EQ(primo.testo.toStdString(),
              "Per il progetto\r\n11 PRIMO\r\nla dichirazione sul periodo 2 - 2019\r\n"
              "dovrà essere riconfermata dopo l'aggiornamento.");
    EXPECT_EQ(primo.titolo.toStdString(), "AGGIORNAMENTO DATI PRATICA P1");
    EXPECT_EQ(primo.pulsanti, platform::Pulsanti::Ok);
    EXPECT_EQ(primo.icona, platform::Icona::Informazione);
    EXPECT_EQ(Conferme(), QStringList({"1/2019/1", "3/2019/2", "4/2019/2"}));

    // Nothing left to withdraw: no message.
    basedata::AnnullaConfermeNonStampate(c.ctx(), "P1", "2018");
    EXPECT_EQ(c.messaggi.Mostrati().size(), 2u);
}

TEST_F(AnnullaConferme, UnErroreVieneDettoENonFerma)
{
    // The missing table makes the check fail. The call must report it and return normally, without
    // an exception.
    db().Esegui("DROP TABLE Conferma_Dichiarazioni");
    basedata::AnnullaConfermeNonStampate(c.ctx(), "P1", "2018");
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().testo.toStdString(),
              "Si è verificato un errore in fase di verifica delle eventuali dichiarazioni confermate ma non "
              "stampate.\r\n"
              "Dopo l'aggiornamento sarà necessario procedere ad una verifica dei periodi confermati sulla "
              "pratica");
    EXPECT_EQ(c.messaggi.Ultimo().titolo.toStdString(), "TORVEXIN");
    EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Nessuna);
}
