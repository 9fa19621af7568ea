/*
 * Checks how the amounts accrued by an activity are computed and stored, from rows small enough to
 * work out by hand. The fixture's constructor seeds a principal course with one merged and one
 * unmerged course, and the tests call the rules on that data through the fixture's context. The
 * computing calls return a double or throw ErroreMaturato; the loading call writes
 * TblMaturatiParziali, returns a bool and reports failures as messages. GoogleTest builds a new
 * fixture for each test, but inside one test the changes to the data pile up.
 */
#include "rules/Maturati.h"

#include "ProgettoDiProva.h"

namespace {

using prova::ProgettoDiProva;

// Course 10 of a call without project structure, with course 20 merged into it (ProgrAccorp 1)
// and course 21 pointing at it but not merged (ProgrAccorp 0).
class Maturati : public ProgettoDiProva
{
protected:
    Maturati()
    {
        c->StrutturaProgetto = "N";
        // Course 10 names itself as principal with ProgrAccorp 0, like course 21. Selecting merged
        // courses by IdCorsoPrincipale alone would therefore count 10 twice and take in 21.
        Esegui("INSERT INTO Corsi (IdAttivita, TipoAttivita, DurataAnnOre, IdCorsoPrincipale, ProgrAccorp, "
               "DataFine) "
               "VALUES (10, 'C', 100, 10, 0, '2019-06-30'), (20, 'C', 50, 10, 1, '2019-07-31'), "
               "(21, 'C', 70, 10, 0, NULL)");
        // Cost codes 1.1 (by duration), 1.4 (by value), 1.10 (by hours), 2.99 (approved total).
        Esegui(
            "INSERT INTO Val_Att_e_Ore (IdAttivita, AnnoSolare, Quadrimestre, Cod_Gruppo, Cod_Spesa, "
            "Val_Att, Ore, "
            "Cod_Conteggio) VALUES (10, 2019, 99, 1, 1, 3, 0, 1), (10, 2019, 99, 1, 4, 2, 0, 4), "
            "(10, 2019, 99, 1, 10, 4, 25, 10), (10, 2019, 99, 2, 99, 0, 0, 99), "
            "(20, 2019, 99, 1, 1, 2, 0, 1), (20, 2019, 99, 1, 4, 5, 0, 4), (20, 2019, 99, 1, 10, 1, 10, 10), "
            "(21, 2019, 99, 1, 1, 9, 0, 1)");
        // Euro is the unit price for the first three codes, TotEuro the whole amount for 2.99.
        // Course 20 has no unit prices here, so its quantities are priced with those of course 10.
        Esegui(
            "INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, "
            "StatoAvanzamentoSpesa, "
            "Cod_Gruppo, Cod_Spesa, Euro, TotEuro) VALUES (10, 1, 1, 18, 1, 1, 1.5, 0), "
            "(10, 1, 4, 18, 1, 4, 10, 0), (10, 1, 10, 18, 1, 10, 0.5, 0), (10, 2, 99, 18, 2, 99, 0, "
            "1000.25), "
            "(20, 2, 99, 18, 2, 99, 0, 200), (20, 2, 99, 40, 2, 99, 0, 7), (21, 2, 99, 18, 2, 99, 0, 300)");
        // Code 1.1 is mapped twice, to 7.1 and 8.8, so the load has to choose one mapping instead
        // of storing the code twice.
        Esegui(
            "INSERT INTO CdC_Ms (Cod_Gruppo, Cod_Spesa, CodDiret, AnnGest, Cod_Gruppo_M, Cod_Spesa_M) VALUES "
            "(1, 1, 55, '2018', 7, 1), (1, 1, 55, '2018', 8, 8), (1, 4, 55, '2018', 7, 4), "
            "(1, 10, 55, '2018', 7, 10), (2, 99, 55, '2018', 9, 99)");
    }
    // The trailing underscore is needed because a member function cannot bear the name of its
    // class.
    QStringList Maturati_()
    {
        return Righe("SELECT IdAttivita, Cod_Gruppo, Cod_Spesa, Cod_Gruppo_M, Cod_Spesa_M, Tot_Spesa "
                     "FROM TblMaturatiParziali ORDER BY Cod_Gruppo, Cod_Spesa");
    }
};

} // namespace

TEST_F(Maturati, RegoleDiConteggioConEsenzaAccorpate)
{
    // Without merged activities.
    EXPECT_DOUBLE_EQ(rules::CalcolaMaturato(c.ctx(), 10, 0, 99, 1, 1, false), 1.5 * 3 * 100);
    EXPECT_DOUBLE_EQ(rules::CalcolaMaturato(c.ctx(), 10, 0, 99, 1, 4, false), 10 * 2);
    EXPECT_DOUBLE_EQ(rules::CalcolaMaturato(c.ctx(), 10, 0, 99, 1, 10, false), 0.5 * 4 * 25);
    EXPECT_DOUBLE_EQ(rules::CalcolaMaturato(c.ctx(), 10, 0, 99, 2, 99, false), 1000.25);
    // With them: only course 20 counts; its approved total only at state 18.
    EXPECT_DOUBLE_EQ(rules::CalcolaMaturato(c.ctx(), 10, 0, 99, 1, 1, true), (3 * 100 + 2 * 50) * 1.5);
    EXPECT_DOUBLE_EQ(rules::CalcolaMaturato(c.ctx(), 10, 0, 99, 1, 4, true), (2 + 5) * 10.0);
    // Each course's hours are multiplied by its own value before adding: 100 + 10 = 110, at 0.5
    // gives 55. Multiplying the sums, 35 hours by 5, would give 87.5.
    EXPECT_DOUBLE_EQ(rules::CalcolaMaturato(c.ctx(), 10, 0, 99, 1, 10, true), (25 * 4 + 10 * 1) * 0.5);
    EXPECT_DOUBLE_EQ(rules::CalcolaMaturato(c.ctx(), 10, 0, 99, 2, 99, true), 1200.25);
    // A year filter, and a code without values.
    EXPECT_DOUBLE_EQ(rules::CalcolaMaturato(c.ctx(), 10, 2020, 99, 1, 1, false), 0);
    EXPECT_DOUBLE_EQ(rules::CalcolaMaturato(c.ctx(), 10, 2019, 99, 1, 1, false), 450);
    EXPECT_DOUBLE_EQ(rules::CalcolaMaturato(c.ctx(), 10, 0, 1, 1, 1, false), 0);
}

// Values recorded in two years around the end of a period: a year picks its own rows, year 0 takes
// the activity's first row and every merged row of any year.
TEST_F(Maturati, ValoriDiPiuAnni)
{
    Esegui("INSERT INTO Val_Att_e_Ore (IdAttivita, AnnoSolare, Quadrimestre, Cod_Gruppo, Cod_Spesa, Val_Att, "
           "Ore, "
           "Cod_Conteggio) VALUES (10, 2020, 99, 1, 4, 6, 0, 4), (20, 2020, 99, 1, 4, 3, 0, 4)");
    EXPECT_DOUBLE_EQ(rules::CalcolaMaturato(c.ctx(), 10, 2019, 99, 1, 4, true), (2 + 5) * 10.0);
    EXPECT_DOUBLE_EQ(rules::CalcolaMaturato(c.ctx(), 10, 2020, 99, 1, 4, true), (6 + 3) * 10.0);
    EXPECT_DOUBLE_EQ(rules::CalcolaMaturato(c.ctx(), 10, 0, 99, 1, 4, true), (2 + 5 + 3) * 10.0);
    EXPECT_DOUBLE_EQ(rules::CalcolaMaturato(c.ctx(), 10, 2021, 99, 1, 4, true), 0);
}

// Structure and activity type together decide whether merged courses count. 450 is course 10
// alone, 600 adds course 20 (2 * 50 at 1.5), and type P gives 0 under S but the merged amount
// under N.
TEST_F(Maturati, StrutturaETipoDiAttivita)
{
    struct Caso
    {
        const char* struttura;
        const char* tipo;
        double atteso;
    };
    const Caso casi[] = {{"S", "I", 450}, {"S", "C", 450}, {"S", "P", 0},
                         {"N", "I", 450}, {"N", "C", 600}, {"N", "P", 600}};
    for (const Caso& caso : casi) {
        c->StrutturaProgetto = caso.struttura;
        EXPECT_DOUBLE_EQ(rules::CalcolaMaturatoVoce(c.ctx(), 10, 0, 99, 1, 1, caso.tipo), caso.atteso)
            << caso.struttura << caso.tipo;
    }
    // The structure is valid here, so the lower-case type alone must cause the throw. The check
    // after it turns this round: valid type, structure not handled.
    c->StrutturaProgetto = "N";
    EXPECT_THROW(rules::CalcolaMaturatoVoce(c.ctx(), 10, 0, 99, 1, 1, "c"), rules::ErroreMaturato);
    c->StrutturaProgetto = "";
    EXPECT_THROW(rules::CalcolaMaturatoVoce(c.ctx(), 10, 0, 99, 1, 1, "C"), rules::ErroreMaturato);
}

TEST_F(Maturati, CaricaUnaRigaPerCodiceConLaPrimaMacroVoce)
{
    ASSERT_TRUE(rules::CaricaMaturatiParziali(c.ctx()));
    // These are the merged amounts, since course 10 has type C and the structure is N. Of the two
    // mappings of 1.1 the row carries 7.1.
    EXPECT_EQ(Maturati_(),
              QStringList({"10|1|1|7|1|600", "10|1|4|7|4|70", "10|1|10|7|10|55", "10|2|99|9|99|1200.25"}));
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    // An activity without values of quadrimester 99 stores nothing and succeeds.
    c->IdAttivita = 21;
    Esegui("DELETE FROM Val_Att_e_Ore WHERE IdAttivita = 21");
    EXPECT_TRUE(rules::CaricaMaturatiParziali(c.ctx()));
    EXPECT_EQ(Maturati_().size(), 4);
}

TEST_F(Maturati, CondizioniDeiDatiNonFermanoIlProgramma)
{
    // Faults are not undone between calls unless a line below does so, and each new one must be
    // reported ahead of those still in the data: the mapping of group 2 stays deleted to the end.
    // ASSERT_EQ returns from the lambda only, so it protects Ultimo() from an empty list without
    // ending the test.
    const auto prova = [this](const char* sql, const char* testo, const char* titolo) {
        Esegui("DELETE FROM TblMaturatiParziali");
        Esegui(sql);
        c.messaggi.Azzera();
        EXPECT_FALSE(rules::CaricaMaturatiParziali(c.ctx())) << testo;
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1u) << testo;
        EXPECT_EQ(c.messaggi.Ultimo().testo.toStdString(), testo);
        EXPECT_EQ(c.messaggi.Ultimo().titolo.toStdString(), titolo);
        EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Critico);
        // Nothing is stored: the caller refuses the print.
        EXPECT_TRUE(Maturati_().isEmpty()) << testo;
    };
    prova("DELETE FROM CdC_Ms WHERE Cod_Gruppo = 2",
          "ATTENZIONE: non sono state trovate le informazioni per raggruppare i codici spesa dell'attività "
          "con id 10 "
          "nelle macrovoci a rendiconto (direttiva di rif. 55-2018). Contattare il servizio di assistenza "
          "K.M.V. "
          "riportando questo messaggio.",
          "Calcolo maturati sulle macrovoci di spesa a rendiconto");
    prova("UPDATE Val_Att_e_Ore SET Cod_Conteggio = 7 WHERE Cod_Spesa = 4",
          "ANOMALIA: codice conteggio 7 sulla spesa 1.4 non riconosciuto. Contattare il servizio di "
          "assistenza K.M.V. "
          "riportando questo messaggio",
          "TORVEXIN");
    prova("UPDATE Corsi SET TipoAttivita = 'X' WHERE IdAttivita = 10",
          "ANOMALIA: tipo attività X non riconosciuto. Contattare il servizio di assistenza K.M.V. "
          "riportando questo "
          "messaggio",
          "TORVEXIN");
    c->StrutturaProgetto = "";
    // SELECT 1 changes nothing; the fault is the structure set just before. Course 10 still has
    // type X, so the structure is reported before the type.
    prova("SELECT 1",
          "Tipo di struttura della direttiva non gestito. Contattare il K.M.V. riportando questo messaggio.",
          "TORVEXIN");
    c->StrutturaProgetto = "N";
    Esegui("UPDATE Corsi SET TipoAttivita = 'C'");
    Esegui("UPDATE Val_Att_e_Ore SET Cod_Conteggio = 4 WHERE Cod_Spesa = 4");
    // Codes 1.1 and 1.4 still have their prices and mappings, yet nothing may be stored: one
    // failing code discards the whole load.
    prova("DELETE FROM Corsi_Spese_Approvate WHERE Cod_Spesa = 10",
          "CaricaMaturatiParziali - 3021 - Nessun record corrente.",
          "Contattare il servizio di assistenza K.M.V.");
}
