/*
 * Checks the sums, counts and parameter controls that finalreport reads from the case database for
 * the current activity, which is 10 throughout. The fixture's helpers insert quota, approved and
 * reviewed rows, then the tests call the readers on *c and compare the results. Rows of activity
 * 11 act as decoys: a reader that forgot to filter by activity would count them too. Messages
 * raised by the checks are read back from c.messaggi.
 */
#include "finalreport/SommeSezione1.h"

#include "PraticaRendiconto.h"

namespace {

using finalreport::GruppoMacroVoci;

class SommeSezione1Test : public prova::PraticaRendiconto
{
protected:
    SommeSezione1Test() : prova::PraticaRendiconto({QStringLiteral("DEBUG")}) {}

    void Quota(int attivita, int macro, int voce, const QVariant& riconosciuto, const QVariant& vidimati = 1,
               const char* personale = "")
    {
        // The counter is raised before use and padded to six digits, so the first row gets 000001
        // and the next 000002. Passing an empty QVariant for riconosciuto or vidimati stores NULL,
        // which the counting test keeps apart from 0.
        Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
               "Cod_VoceCosto, QuotaParteEuro, ImportoRiconosciuto, NumDocVidimati, CostoPersonale) VALUES ('Z', "
               "9001, ?, ?, ?, ?, 1, ?, ?, ?)",
               {QStringLiteral("%1").arg(++m_documenti, 6, 10, QLatin1Char('0')), attivita, macro, voce, riconosciuto,
                vidimati, QString::fromLatin1(personale)});
    }
    // Starts again at 0 for each test, because GoogleTest builds a new fixture object every time.
    int m_documenti = 0;
    void Approvato(int attivita, int macro, int voce, double importo)
    {
        Esegui("INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, StatoAvanzamentoSpesa, "
               "Tot_Euro) VALUES (?, ?, ?, 0, ?)",
               {attivita, macro, voce, importo});
    }
    void Revisore(int attivita, int macro, double importo)
    {
        Esegui("INSERT INTO QuoteParteMV (IdAttivita, Cod_MacroVoce, ImportoRiconosciutoMV) VALUES (?, ?, ?)",
               {attivita, macro, importo});
    }
};

TEST_F(SommeSezione1Test, TotaliValidatiArrotondatiADueDecimali)
{
    EXPECT_FALSE(finalreport::LeggiTotaliValidati(*c));
    Quota(10, 21, 1, 6000.00);
    Quota(10, 20, 1, 4000.00);
    // 6000.004 rounds to 6000.00, so both sides agree at two decimals and the result stays false,
    // as it does with no rows at all.
    Revisore(10, 21, 6000.004);
    Revisore(10, 20, 4000.00);
    EXPECT_FALSE(finalreport::LeggiTotaliValidati(*c));
    // One cent survives the rounding: 10000.01 against 10000.00. True therefore means that the two
    // totals differ.
    Esegui("UPDATE QuoteParteMV SET ImportoRiconosciutoMV = 6000.01 WHERE Cod_MacroVoce = 21");
    EXPECT_TRUE(finalreport::LeggiTotaliValidati(*c));
}

TEST_F(SommeSezione1Test, ConteggiSoloDeiValoriNulli)
{
    // A zero is a stated value and is not counted. Rows two and three lack the recognised amount,
    // rows one and three lack the vidimati count, and the fourth row belongs to activity 11, so
    // each count is 2.
    Quota(10, 21, 1, 0, QVariant());
    Quota(10, 21, 1, QVariant(), 0);
    Quota(10, 21, 1, QVariant(), QVariant());
    Quota(11, 21, 1, QVariant(), QVariant());
    EXPECT_EQ(finalreport::ContaQuoteParteSenzaRiconosciuto(*c), 2);
    EXPECT_EQ(finalreport::ContaQuoteParteSenzaVidimati(*c), 2);
}

TEST_F(SommeSezione1Test, LettoriDelleSommeApprovateERiconosciute)
{
    EXPECT_EQ(finalreport::LeggiCorsiSpeseApprovate(*c, 17), 0.0);
    EXPECT_EQ(finalreport::LeggiCorsiSpeseApprovate(*c, 21), 0.0);
    EXPECT_FALSE(finalreport::EsisteMacrovoce62a18(*c));
    Approvato(11, 62, 1, 500);
    // Another activity's line 62 says nothing about this one.
    EXPECT_FALSE(finalreport::EsisteMacrovoce62a18(*c));
    Approvato(10, 62, 1, 500);
    EXPECT_TRUE(finalreport::EsisteMacrovoce62a18(*c));
    Approvato(10, 17, 1, 100.10);
    Approvato(10, 17, 2, 200.20);
    Approvato(10, 21, 1, 1000);
    Approvato(10, 21, 2, 0.30);
    // Every line of an item counts, not the first one alone.
    EXPECT_DOUBLE_EQ(finalreport::LeggiCorsiSpeseApprovate(*c, 17), 300.30);
    EXPECT_DOUBLE_EQ(finalreport::LeggiCorsiSpeseApprovate(*c, 21), 1500.30);

    EXPECT_EQ(finalreport::LeggiImportoRiconosciutoCostoPersonale(*c), 0.0);
    Quota(10, 21, 1, 1000.50, 1, "S");
    Quota(10, 21, 1, 234.06, 1, "S");
    Quota(10, 21, 47, 80.0);
    Quota(10, 21, 47, QVariant());
    // The rows marked "S" give 1000.50 + 234.06 = 1234.56, without the unmarked 80.0. In the 21/47
    // sum the NULL row adds nothing and does not void the total.
    EXPECT_DOUBLE_EQ(finalreport::LeggiImportoRiconosciutoCostoPersonale(*c), 1234.56);
    EXPECT_DOUBLE_EQ(finalreport::CalcolaImportoRiconosciutoVoceSpesa2147(*c), 80.0);

    EXPECT_EQ(finalreport::LeggiImportoRiconosciutoGruppoMV(*c, GruppoMacroVoci::Pubblico), 0.0);
    Revisore(10, 17, 10);
    Revisore(10, 21, 20.10);
    Revisore(10, 62, 30.20);
    Revisore(11, 21, 999);
    // Pubblico is 21 plus 62, 20.10 + 30.20 = 50.30; Privato is 17 alone, and the overall total
    // adds all three to 60.30. The 999 of activity 11 would show in any sum that missed the
    // filter.
    EXPECT_DOUBLE_EQ(finalreport::LeggiImportoRiconosciutoGruppoMV(*c, GruppoMacroVoci::Pubblico), 50.30);
    EXPECT_DOUBLE_EQ(finalreport::LeggiImportoRiconosciutoGruppoMV(*c, GruppoMacroVoci::Privato), 10.0);
    EXPECT_DOUBLE_EQ(finalreport::LeggiImportoRiconosciutoGruppoMV(*c, GruppoMacroVoci::CostiIndiretti), 30.20);
    EXPECT_DOUBLE_EQ(finalreport::LeggiImportoRiconosciutoGruppoMV(*c, GruppoMacroVoci::TotaleRiconosciutoMMVV), 60.30);
    EXPECT_EQ(finalreport::LeggiImportoRiconosciutoGruppoMV(*c, GruppoMacroVoci::Direzione), 0.0);
}

// The check on the project: its call window is loaded first, and a call no row knows refuses the save.
TEST_F(SommeSezione1Test, ControlloParametriSulProgettoCorrente)
{
    Esegui("UPDATE Corsi SET Sportello = 2, InternoEsterno = '' WHERE IdAttivita = 10");
    EXPECT_TRUE(finalreport::ControlloParametriConsuntivo(*c));
    // The test wrote the value to Corsi and not to the context, so finding it here proves that the
    // check loaded it.
    EXPECT_EQ(c->Sportello, "2");
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().testo, "non c'è nulla da controllare (per ora)");

    Esegui("UPDATE Corsi SET InternoEsterno = 'E' WHERE IdAttivita = 10");
    EXPECT_FALSE(finalreport::ControlloParametriConsuntivo(*c));
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Parametri controllo non individuati");

    // Without a call window: the loader's message, no save, the program goes on.
    Esegui("UPDATE Corsi SET Sportello = NULL WHERE IdAttivita = 10");
    EXPECT_FALSE(finalreport::ControlloParametriConsuntivo(*c));
    EXPECT_TRUE(c.messaggi.Ultimo().testo.contains(QStringLiteral("non ha il numero di sportello")));
}

TEST_F(SommeSezione1Test, CaselleDelProgettoCorrente)
{
    // Here the call window is set directly in the context, unlike in the previous test, which goes
    // through the table.
    c->Sportello = QStringLiteral("2");
    c->InternoEsterno.clear();
    Approvato(10, 21, 1, 8000);
    Approvato(10, 20, 1, 2000);
    // Amounts travel as Italian text, with a dot for thousands and a comma for decimals. The
    // approved rows add up to 8000 + 2000 = 10000, equal to this first amount; the lower 9.000,00
    // also comes back unchanged.
    const auto caselle = finalreport::AggiornaCaselleImportoRcionoscibile(*c, QStringLiteral("10.000,00"), QString());
    EXPECT_EQ(caselle.riconoscibile, "10.000,00");
    EXPECT_EQ(caselle.percentuale, "0");
    const auto limitate = finalreport::AggiornaCaselleImportoRcionoscibile(*c, QStringLiteral("9.000,00"), QString());
    EXPECT_EQ(limitate.riconoscibile, "9.000,00");
}

} // namespace
