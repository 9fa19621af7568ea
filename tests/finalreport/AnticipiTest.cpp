#include "finalreport/Anticipi.h"

#include "PraticaRendiconto.h"
#include "frame/Formattazione.h"
#include "platform/Errore.h"
#include "support/LocaleTemporaneo.h"

namespace {

class AnticipiTest : public prova::PraticaRendiconto
{
protected:
    // A declared amount of the course-level section 1 for the activity's macro cost pair.
    void Consuntivo(int attivita, int gruppo, int spesa, const QVariant& importo)
    {
        Esegui("INSERT INTO Consuntivi (IdAttivita, IdCorsoPrincipale, Cod_Gruppo_M, Cod_Spesa_M, Totale_Spesa, "
               "Totale_Spesa_Euro) VALUES (?, ?, ?, ?, 0, ?)",
               {attivita, attivita, gruppo, spesa, importo});
    }
    // The activity's own section 1 saved (the row its "Conferma" writes).
    void Sezione1Salvata(int attivita)
    {
        Esegui("INSERT INTO SpeseIter (IdAttivita, NumFasi, StatoAvanzamento) VALUES (?, 1, 40)", {attivita});
    }
    // A paid share of the activity on macro cost item 1.
    void QuotaPagata(int attivita, const char* progr, double importo)
    {
        Esegui("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
               "ImportoTotaleEuro, DataQuietanza) VALUES ('Z', 9001, ?, 1, ?, '2019-03-01')",
               {QString::fromLatin1(progr), importo});
        Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
               "Cod_VoceCosto, QuotaParteEuro) VALUES ('Z', 9001, ?, ?, 1, 1, ?)",
               {QString::fromLatin1(progr), attivita, importo});
    }
};

// An activity stated in the course-level section 1 counts its statement; an activity whose own section 1
// was saved counts its shares, as that section 1 shows them; an activity with neither counts nothing.
TEST_F(AnticipiTest, SpeseDimostrabiliSonoIConsuntiviDellaSezione1DelleAttivitaDellaPratica)
{
    QuotaPagata(10, "000001", 700.00);
    QuotaPagata(11, "000002", 45.50);
    QuotaPagata(99, "000003", 999.00); // another project's activity
    Sezione1Salvata(99);
    EXPECT_EQ(finalreport::SommaSpeseDimostrabili(*c), 0.0);
    Sezione1Salvata(10);
    Sezione1Salvata(11);
    EXPECT_DOUBLE_EQ(finalreport::SommaSpeseDimostrabili(*c), 745.50);
    Consuntivo(10, 21, 1, 1000000.10);
    EXPECT_DOUBLE_EQ(finalreport::SommaSpeseDimostrabili(*c), 1000045.60);
    Consuntivo(10, 21, 2, 0.20);
    Consuntivo(11, 20, 1, 500.00);
    Consuntivo(11, 29, 1, -100.00);
    Consuntivo(99, 21, 1, 999.00); // another project's activity
    EXPECT_DOUBLE_EQ(finalreport::SommaSpeseDimostrabili(*c), 1000400.30);
}

// An activity whose declared amounts are empty counts 0 instead of emptying the whole total.
TEST_F(AnticipiTest, UnaSommaNullaValeZero)
{
    Consuntivo(10, 21, 1, 250.00);
    Consuntivo(11, 21, 1, QVariant());
    EXPECT_DOUBLE_EQ(finalreport::SommaSpeseDimostrabili(*c), 250.0);
}

TEST_F(AnticipiTest, TotaliMostratiConLItalianoEConIlRegnoUnito)
{
    for (const QLocale& locale :
         {supporto::LocaleTemporaneo::Italia(), supporto::LocaleTemporaneo::RegnoUnito()}) {
        supporto::LocaleTemporaneo macchina(locale);
        SCOPED_TRACE(locale.name().toStdString());
        EXPECT_EQ(finalreport::TestoTotaleSpese(0), "0,00");
        EXPECT_EQ(finalreport::TestoTotaleSpese(-5), "0,00");
        const QString milione = frame::FormattaImporto(1234567.5, "##,###,##0.00");
        EXPECT_EQ(finalreport::TestoTotaleSpese(1234567.5), milione + " ");
        EXPECT_EQ(finalreport::TotaleMostrato(1234567.5), milione + " ");
        EXPECT_EQ(finalreport::TotaleMostrato(-5), frame::FormattaImporto(0.0, "###,##0.00") + " ");
        // What the window shows of a typed amount reads back as the same amount.
        const finalreport::ImportoDigitato letto =
            finalreport::LeggiAnticipiDigitati(frame::FormattaImporto(1500.0, "###,##0.00"));
        EXPECT_TRUE(letto.rifiuto.isEmpty());
        EXPECT_DOUBLE_EQ(letto.valore, 1500.0);
    }
}

TEST_F(AnticipiTest, ImportoDigitatoOppureIlRifiuto)
{
    struct Caso
    {
        QString testo;
        double valore;
        bool rifiutato;
    };
    const Caso casi[] = {
        {"1500", 1500.0, false}, {"1.500,25", 1500.25, false}, {"0", 0.0, false},
        {"", 0, true},           {"1,2,3", 0, true},           {"12345678901234", 0, true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.testo.toStdString());
        const finalreport::ImportoDigitato importo = finalreport::LeggiAnticipiDigitati(caso.testo);
        EXPECT_EQ(!importo.rifiuto.isEmpty(), caso.rifiutato);
        if (!caso.rifiutato) {
            EXPECT_DOUBLE_EQ(importo.valore, caso.valore);
        }
    }
    EXPECT_EQ(finalreport::LeggiAnticipiDigitati("").rifiuto,
              "Specificare l'importo complessivo degli anticipi/acconti.");
    EXPECT_TRUE(finalreport::LeggiAnticipiDigitati("12345678901234")
                    .rifiuto.contains(finalreport::NomeCampoAnticipi));
}

TEST_F(AnticipiTest, AnticipiLettiEScrittiNellaRigaDelRendiconto)
{
    EXPECT_FALSE(finalreport::LeggiAnticipi(*c).has_value());
    finalreport::ScriviAnticipi(*c, 1500);
    EXPECT_DOUBLE_EQ(*finalreport::LeggiAnticipi(*c), 1500.0);
    finalreport::ScriviAnticipi(*c, 0);
    EXPECT_DOUBLE_EQ(*finalreport::LeggiAnticipi(*c), 0.0);
    Esegui("DELETE FROM Rendiconti");
    EXPECT_THROW(finalreport::LeggiAnticipi(*c), platform::Errore);
    EXPECT_THROW(finalreport::ScriviAnticipi(*c, 1), platform::Errore);
}

} // namespace
