/*
 * Checks the sums of shares and approved costs, then the filling of the R/1 print tables that
 * carry the same figures. One fixture loads invoices, credit notes and approved lines for
 * activities 10 and 11; the print fixture derives from it and adds cost items of the call,
 * descriptions and stage data. A test sets the selection held in the context c, calls a rule on it
 * and compares the returned value or the table rows. Selection and database are shared by the
 * steps of one test, so their order matters.
 */
#include "rules/SommeVoci.h"
#include "rules/StampaR1.h"

#include "ProgettoDiProva.h"
#include "frame/SequenzaAvvio.h"

namespace {

using prova::ProgettoDiProva;

// Shares of several documents, periods and macro cost items on activity 10; activity 11 has
// shares of its own that no sum of activity 10 may count.
class SommeVoci : public ProgettoDiProva
{
protected:
    // Where a Quota call ends without an activity, the share belongs to activity 10; the optional
    // last two arguments give another activity and the printed period.
    SommeVoci()
    {
        Esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('Z', 9001, 'ENTE')");
        Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
               "ProgrAttivita, "
               "Sportello) VALUES (10, 'Z', 9001, 55, '2018', 'P1', 1, 3), (11, 'Z', 9001, 55, '2018', 'P1', "
               "2, 3)");
        // Paid invoice, two shares of 0.10 and 0.20 on 17, one frozen in a printed period.
        Quota("000001", 1, "2019-03-01", 17, 1, 0.10, 0.10);
        Quota("000001", 1, "2019-03-01", 17, 2, 0.20, 0.15, 10, "2019-1");
        // Unpaid invoice: counts nowhere.
        Quota("000002", 1, nullptr, 17, 1, 1000.00, 900.0);
        // Paid credit note on 17 and the only paid document on 29.
        Quota("000003", 4, "2019-04-01", 17, 1, 0.05, 0.05);
        Quota("000003", 4, "2019-04-01", 29, 1, 12.34, 12.0);
        // Cost items 21/41 and 21/42, and a paid share of another activity.
        Quota("000004", 2, "2019-05-01", 21, 41, 1234.565, 1000.0);
        // The recognised amount is null here, so the recognised sum of 21/42 must pass over it and
        // take 0.25 from the next share alone.
        Quota("000004", 2, "2019-05-01", 21, 42, 100.10, QVariant());
        Quota("000005", 3, "2019-05-01", 21, 42, 0.25, 0.25);
        // Same document as the shares on 21 but for activity 11: a sum filtered by document
        // instead of activity would gain 7.00.
        Quota("000004", 2, "2019-05-01", 17, 1, 7.0, 7.0, 11);
        // Item code 0 and detailed codes both count as approved lines: 0.10 + 0.20 + 5000 =
        // 5000.30 for activity 10, without the 99 of activity 11.
        Esegui("INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, "
               "StatoAvanzamentoSpesa, "
               "Tot_Euro) VALUES (10, 17, 1, 18, 0.10), (10, 17, 2, 18, 0.20), (10, 21, 0, 18, 5000), "
               "(11, 17, 0, 18, 99)");
    }
};

} // namespace

// EXPECT_EQ compares doubles exactly, so adding the raw values would fail here: 0.10 + 0.20 as
// doubles is slightly more than 0.30.
TEST_F(SommeVoci, SommeInCentesimiPerMacroVoceEVoce)
{
    // 0.10 + 0.20 - 0.05 of the credit note, frozen or not.
    EXPECT_EQ(rules::SommaQuoteParteMacroVoce(c.ctx(), 17), 0.25);
    EXPECT_EQ(rules::SommaQuoteParteMacroVoce(c.ctx(), 29), -12.34); // only a credit note
    // No share on 62 gives zero, not an error.
    EXPECT_EQ(rules::SommaQuoteParteMacroVoce(c.ctx(), 62), 0.0);
    // 0.10 + 0.15 = 0.25; taking off the credit note's 0.05 would give 0.20.
    EXPECT_EQ(rules::SommaRiconosciutoMacroVoce(c.ctx(), 17), 0.25); // credit notes left out
    EXPECT_EQ(rules::SommaRiconosciutoMacroVoce(c.ctx(), 29), 0.0);
    // 0.30 - 12.39 of credit notes + 1234.57 + 100.10 + 0.25
    EXPECT_EQ(rules::SommaQuoteParteQuietanzate(c.ctx()), 1322.83);
    // The half cent of 1234.565 goes up to 1234.57; rounding to the even cent would give 1234.56.
    EXPECT_EQ(rules::SommaQuoteParte21_41(c.ctx()), 1234.57);
    EXPECT_EQ(rules::SommaQuoteParte21_42(c.ctx()), 100.35);
    EXPECT_EQ(rules::SommaRiconosciuto21_41(c.ctx()), 1000.0);
    EXPECT_EQ(rules::SommaRiconosciuto21_42(c.ctx()), 0.25);
    EXPECT_EQ(rules::CalcolaTotalePreventivo(c.ctx()), 5000.30);
    EXPECT_EQ(rules::CalcolaTotaleApprovato(c.ctx()), 5000.30);
    // Every approved line of the macro cost item, in cents, as the approved total counts them.
    EXPECT_EQ(rules::LeggiTotEuroMacroVoce(c.ctx(), 17), 0.30);
    EXPECT_EQ(rules::LeggiTotEuroMacroVoce(c.ctx(), 21), 5000.0);
    EXPECT_EQ(rules::LeggiTotEuroMacroVoce(c.ctx(), 62), 0.0);
    // Activity 12 has no rows of its own, so the empty sums must come back as 0.0.
    c->IdAttivita = 12;
    EXPECT_EQ(rules::CalcolaTotalePreventivo(c.ctx()), 0.0);
    EXPECT_EQ(rules::SommaQuoteParteQuietanzate(c.ctx()), 0.0);
}

TEST_F(SommeVoci, ImportoRiconosciutoMVEAnticipi)
{
    Esegui("INSERT INTO QuoteParteMV VALUES (10, 17, 0), (10, 21, 1234.565)");
    EXPECT_EQ(rules::LeggiImportoRiconosciutoMV(c.ctx(), 17), 0.0);
    EXPECT_EQ(rules::LeggiImportoRiconosciutoMV(c.ctx(), 21), 1234.57);
    // A missing row answers -1.0, which keeps it apart from the recognised amount of 0 stored for
    // item 17. Callers must not add this value to a total.
    EXPECT_EQ(rules::LeggiImportoRiconosciutoMV(c.ctx(), 29), -1.0);
    // Unlike the recognised amount, the advances give 0.0 both without a row and with a row that
    // has no amount. Whoever must tell a recorded zero from nothing needs EsisteTotaleAnticipi.
    EXPECT_EQ(rules::LeggiTotaleAnticipi(c.ctx()), 0.0);
    Esegui(
        "INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica) VALUES ('Z', 9001, '2018', 'P1')");
    EXPECT_EQ(rules::LeggiTotaleAnticipi(c.ctx()), 0.0);
    Esegui("UPDATE Rendiconti SET TotaleAnticipiEuro = 300.5");
    EXPECT_EQ(rules::LeggiTotaleAnticipi(c.ctx()), 300.5);
}

// These two rules let the database error out as an exception and show no message, so telling the
// user is left to the caller.
TEST_F(SommeVoci, UnErroreArrivaAlChiamante)
{
    Esegui("DROP TABLE QuoteParteMV");
    EXPECT_THROW(rules::LeggiImportoRiconosciutoMV(c.ctx(), 17), platform::Errore);
    Esegui("DROP VIEW Qry_RiepilogoQuoteParte");
    EXPECT_THROW(rules::SommaQuoteParteQuietanzate(c.ctx()), platform::Errore);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

namespace {

class StampaR1 : public SommeVoci
{
protected:
    StampaR1()
    {
        Esegui("INSERT INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione) VALUES (17, 'M17'), (21, 'M21'), "
               "(29, 'M29')");
        // The printed description is the one with item code 0 from this table, so neither 'VOCE
        // 17.1' nor the 'M17' of MacroVoci_Costo may appear.
        Esegui("INSERT INTO Voci_Costo_QuoteParte VALUES (17, 0, 'MACRO 17'), (17, 1, 'VOCE 17.1'), "
               "(21, 0, 'MACRO 21'), (29, 0, 'MACRO 29'), (62, 0, 'MACRO 62')");
        // Call 55-2018 is corrected to window 2: the items of window 3 stay out.
        Esegui(
            "INSERT INTO VociCostoDirettivaSportello (CodDiret, AnnGest, CodSportello, Cod_MacroVoce, "
            "Cod_VoceCosto) VALUES (55, '2018', 2, 29, 1), (55, '2018', 2, 17, 1), (55, '2018', 2, 17, 2), "
            "(55, '2018', 2, 21, 41), (55, '2018', 3, 62, 1)");
        // Only item 17 has a recognised amount; 21 and 29 must print 0, not the -1.0 that stands
        // for a missing row.
        Esegui("INSERT INTO QuoteParteMV VALUES (10, 17, 0.2)");
        // Stage 40 is left out on purpose of comparison: its columns must stay null while those of
        // 18 and 60 are filled.
        Esegui("INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento, F1_num, F1_numDonne, F1_Ore) VALUES "
               "(10, 18, 12, 5, 400), (10, 60, 11, 5, 380), (11, 18, 1, 1, 1)");
        Esegui("INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica, TotaleAnticipiEuro) VALUES "
               "('Z', 9001, '2018', 'P1', 1000)");
    }
    // Joins the rows of the five print tables into one list, so a single comparison covers a whole
    // preparation. Only the table by macro cost item holds several rows here and needs a fixed
    // order.
    QStringList Tabelle()
    {
        return Righe("SELECT * FROM R1_TipoStampa") +
               Righe("SELECT NumPratica, IdAttivita, F1_num_18, F1_numDonne_18, F1_Ore_18, F1_num_40, "
                     "F1_Ore_40, "
                     "F1_num_60, F1_Ore_60, F2_num_18 FROM R1_2_SpeseIter") +
               Righe("SELECT * FROM R1_2_184060 ORDER BY Cod_MacroVoce") +
               Righe("SELECT * FROM R1_4_Dichiarazione") +
               Righe("SELECT 'S' || count(*) FROM R1_2_ServiziProgetto");
    }
};

} // namespace

TEST_F(StampaR1, RiempieLeTabelleDelProgettoEDellAttivita)
{
    // A row left by an earlier print, which the preparation must clear before filling the table.
    Esegui("INSERT INTO R1_2_184060 (NumPratica, Cod_MacroVoce) VALUES ('VECCHIA', 1)");
    rules::PreparaStampaR1(c.ctx(), "Bozza", "");
    const QString versione = "ver. " + frame::VersioneProgramma().mid(5);
    // The columns for item 21 read approved 5000, paid 1234.57 + 100.10 + 0.25 = 1334.92,
    // recognised 0. The paid column adds up to the declared total: 0.25 + 1334.92 - 12.34 =
    // 1322.83. Item 17 has two cost items in the call but gives one row.
    EXPECT_EQ(Tabelle(),
              QStringList({"P1|Bozza|" + versione + "|", "P1|10|12|5|400|<NULL>|<NULL>|11|380|<NULL>",
                           "P1|17|MACRO 17|0.3|0.25|0.2", "P1|21|MACRO 21|5000|1334.92|0",
                           "P1|29|MACRO 29|0|-12.34|0", "P1|1322.83|1000", "S0"}));
    // The approved column adds up to the activity's approved total.
    EXPECT_EQ(rules::CalcolaTotaleApprovato(c.ctx()), 5000.30);
    EXPECT_EQ(Valore("SELECT printf('%.2f', sum(Tot_Euro18)) FROM R1_2_184060").toString(), "5000.30");
    // The activity's row says window 3; the corrected window is also written back to the
    // selection.
    EXPECT_EQ(c->Sportello, "2");
    // The transmission's date without separators; a second project replaces every row.
    c->NumPratica = "P2";
    // The row of activity 11 still says P1, so the P2 in the tables comes from the selection. P2
    // has no final-report row, hence advances of 0.
    c->IdAttivita = 11;
    rules::PreparaStampaR1(c.ctx(), "Originale", "20260314");
    EXPECT_EQ(Tabelle(),
              QStringList({"P2|Originale|" + versione + "|20260314",
                           "P2|11|1|1|1|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>", "P2|17|MACRO 17|99|7|0",
                           "P2|21|MACRO 21|0|0|0", "P2|29|MACRO 29|0|0|0", "P2|7|0", "S0"}));
}

TEST_F(StampaR1, Bando71Del2016SenzaSpeseSu62)
{
    Esegui("UPDATE Corsi SET CodDiret = 71, AnnGest = '2016', Sportello = 1");
    Esegui("INSERT INTO VociCostoDirettivaSportello (CodDiret, AnnGest, CodSportello, Cod_MacroVoce, "
           "Cod_VoceCosto) "
           "VALUES (71, '2016', 1, 62, 1), (71, '2016', 1, 29, 1)");
    // A paid share on 62 that call 71 of 2016 must show as 0, while 29 keeps its -12.34.
    Quota("000006", 1, "2019-05-01", 62, 1, 80.0);
    c->CodDiret = "71";
    c->AnnGest = "2016";
    rules::PreparaStampaR1(c.ctx(), "Bozza", "");
    EXPECT_EQ(Righe("SELECT Cod_MacroVoce, Tot_Euro40 FROM R1_2_184060 ORDER BY Cod_MacroVoce"),
              QStringList({"29|-12.34", "62|0"}));
    c->CodDiret = "55";
    c->AnnGest = "2018";
    Esegui("UPDATE Corsi SET CodDiret = 55, AnnGest = '2018'");
    Esegui("INSERT INTO VociCostoDirettivaSportello (CodDiret, AnnGest, CodSportello, Cod_MacroVoce, "
           "Cod_VoceCosto) "
           "VALUES (55, '2018', 2, 62, 1)");
    // The same share under call 55 counts in full, which ties the exception to the call and not to
    // item 62. The activity's row still says window 1, where call 55 has no items, so the row for
    // 62 also depends on the window correction.
    rules::PreparaStampaR1(c.ctx(), "Bozza", "");
    EXPECT_EQ(Valore("SELECT Tot_Euro40 FROM R1_2_184060 WHERE Cod_MacroVoce = 62").toDouble(), 80.0);
}

TEST_F(StampaR1, UnErroreLasciaLeTabelleComeErano)
{
    rules::PreparaStampaR1(c.ctx(), "Bozza", "");
    const QStringList prima = Tabelle();
    // The recognised amounts cannot be read: nothing of the new preparation stays.
    Esegui("DROP TABLE QuoteParteMV");
    EXPECT_THROW(rules::PreparaStampaR1(c.ctx(), "Originale", "20260314"), platform::Errore);
    EXPECT_EQ(Tabelle(), prima);
    // An activity without its row cannot get its call window.
    Esegui("CREATE TABLE QuoteParteMV (IdAttivita, Cod_MacroVoce, ImportoRiconosciutoMV)");
    // The table is back, so this failure can only come from the missing activity and not from the
    // recognised amounts.
    c->IdAttivita = 404;
    EXPECT_THROW(rules::PreparaStampaR1(c.ctx(), "Originale", "20260314"), platform::Errore);
    EXPECT_EQ(Tabelle(), prima);
}
