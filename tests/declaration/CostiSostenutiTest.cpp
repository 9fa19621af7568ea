#include "declaration/CostiSostenuti.h"

#include <gtest/gtest.h>

#include "DichiarazioneDiProva.h"
#include "declaration/SelezioneProgetto.h"
#include "support/FinestreDiProva.h"
#include "support/LocaleTemporaneo.h"

namespace {

// Project P1 (activities 10 and 20), period 1 of 2024 ending 31/03/2024, on an Italian machine.
class CostiSostenuti : public prova::DichiarazioneDiProva
{
protected:
    CostiSostenuti()
    {
        Esegui("INSERT INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione, Cod_MacroVoce_Visual) VALUES "
               "(1, 'PERSONALE', 'A'), (2, 'ATTREZZATURE', 'B'), (3, 'BENI', 'C')");
    }
    void Registrata()
    {
        Esegui(
            "INSERT INTO Dichiarazioni_Stampate (GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, AnnGest, "
            "NumPratica, DataStampa) VALUES ('Z', 9001, '2024', '1', 55, '2018', 'P1', '02/04/2024')");
    }
    // Each row as code|description|approved|costs.
    QStringList Testi(const std::vector<declaration::RigaCostiSostenuti>& righe)
    {
        QStringList testi;
        for (const auto& riga : righe) {
            testi << riga.TestoCodice() + "|" + riga.TestoDescrizione() + "|" + riga.TestoApprovato() + "|" +
                         riga.TestoCosti();
        }
        return testi;
    }
    std::vector<declaration::RigaCostiSostenuti> Carica(long attivita)
    {
        auto righe = declaration::CaricaCostiIstruttoria(*c, attivita);
        declaration::CaricaCostiSostenuti(*c, attivita, righe);
        return righe;
    }

    supporto::LocaleTemporaneo italiano{supporto::LocaleTemporaneo::Italia()};
};

TEST_F(CostiSostenuti, PeriodoRegistratoENonRegistratoContanoQuoteDiverse)
{
    Approvato(10, 1, 1, 1000);
    // Two approved lines of one macro-voce add up; macro-voce 3 has an approved line only.
    Approvato(10, 2, 1, 0.25);
    Approvato(10, 2, 2, 0.25);
    Approvato(10, 3, 1, 200);
    Documento("000001", QStringLiteral("2024-02-10"));
    Documento("000002", QStringLiteral("2024-04-15"));
    Documento("000003", QStringLiteral("2024-03-31"));
    Documento("000004", QVariant());
    Documento("000005", QStringLiteral("2024-01-05"));
    Quota("000001", 10, 100);         // paid in the period, free
    Quota("000002", 10, 40, "20233"); // frozen earlier, paid after the period's end
    Quota("000003", 10, 25);          // paid on the period's last day
    Quota("000004", 10, 60, "20242"); // unpaid, frozen later
    Quota("000001", 10, 20, "VUOTO", 2);
    Quota("000003", 10, -30, "VUOTO", 2); // a credit note takes the macro-voce below 0
    Quota("000005", 10, 7.5, "VUOTO", 5); // macro-voce unknown to MacroVoci_Costo
    Quota("000001", 20, 999);             // another activity

    // Unknown macro-voce first, then by description.
    auto righe = Carica(10);
    // Every amount in the program's one writing, approved ones and zero costs too.
    EXPECT_EQ(Testi(righe), (QStringList{"5|0|0,00|7,50", "2|ATTREZZATURE|0,50|0,00", "3|BENI|200,00|0,00",
                                         "1|PERSONALE|1.000,00|125,00"}));
    EXPECT_EQ(declaration::TotaleSpeseApprovate(righe), "1.200,50");
    EXPECT_EQ(declaration::TotaleCostiSostenuti(righe), "132,50");
    EXPECT_DOUBLE_EQ(declaration::SommaQuoteParteVoce(*c, 10, 1), 125.0);
    EXPECT_DOUBLE_EQ(declaration::SommaQuoteParteVoce(*c, 10, 9), 0.0);

    // Once the period is registered only the shares frozen up to it count.
    Registrata();
    righe = Carica(10);
    EXPECT_EQ(Testi(righe), (QStringList{"5|0|0,00|0,00", "2|ATTREZZATURE|0,50|0,00", "3|BENI|200,00|0,00",
                                         "1|PERSONALE|1.000,00|40,00"}));
    EXPECT_EQ(declaration::TotaleCostiSostenuti(righe), "40,00");
}

TEST_F(CostiSostenuti, TotaliSenzaRigheESottoLUnita)
{
    // No shares and no approved lines: no rows, "0" and an empty costs total.
    auto righe = Carica(10);
    EXPECT_TRUE(righe.empty());
    EXPECT_EQ(declaration::TotaleSpeseApprovate(righe), "0");
    EXPECT_EQ(declaration::TotaleCostiSostenuti(righe), "");
    EXPECT_TRUE(Carica(0).empty());

    // Half a euro approved shows no digit before the comma; shares without an approved line "0,00",
    // written as every other approved amount.
    Approvato(20, 2, 1, 0.5);
    Documento("000001", QStringLiteral("2024-02-10"));
    Quota("000001", 20, 12.3);
    righe = Carica(20);
    EXPECT_EQ(Testi(righe), (QStringList{"2|ATTREZZATURE|0,50|0,00", "1|PERSONALE|0,00|12,30"}));
    EXPECT_EQ(declaration::TotaleSpeseApprovate(righe), ",50");
    EXPECT_EQ(declaration::TotaleCostiSostenuti(righe), "12,30");

    EXPECT_EQ(declaration::DenominazioneProgetto(*c, 20), " CORSO DUE");
    EXPECT_EQ(declaration::DenominazioneProgetto(*c, 0), "");
}

TEST_F(CostiSostenuti, TotaliDellaPraticaSoloPerMacroVociNote)
{
    // Activity 40 is of the same project under another management year: its shares count.
    Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, ProgrAttivita, "
           "DenCorso) VALUES (40, 'Z', 9001, 55, '2019', 'P1', 1, 'ALTRO ANNO')");
    Documento("000001", QStringLiteral("2024-02-10"));
    Quota("000001", 10, 100.1, "VUOTO", 1);
    Quota("000001", 20, 0.2, "VUOTO", 1);
    Quota("000001", 40, 1000, "VUOTO", 3);
    Quota("000001", 10, 50, "VUOTO", 9); // unknown macro-voce
    Quota("000001", 30, 70, "VUOTO", 1); // another project
    const auto totali = declaration::TotaliPratica(*c);
    QStringList testi;
    for (const auto& totale : totali) {
        testi << totale.codVisuale.toString() + "|" + totale.descrizione.toString() + "|" +
                     totale.TestoImporto();
    }
    EXPECT_EQ(testi, (QStringList{"A|PERSONALE|100,30", "C|BENI|1.000,00"}));
    EXPECT_EQ(declaration::TestoTotalePratica(totali), "1.100,30");

    Esegui("UPDATE Corsi SET AnnoInizio = 2018, ProgrAttivita = 2 WHERE IdAttivita = 10");
    Esegui("UPDATE Corsi SET AnnoInizio = 2019, ProgrAttivita = 1 WHERE IdAttivita = 20");
    const auto progetti = declaration::ProgettiPratica(*c);
    ASSERT_EQ(progetti.size(), 2U);
    EXPECT_EQ(progetti[0].idAttivita, 20);
    EXPECT_EQ(progetti[0].Testo(), "1 - 2019 - CORSO DUE");
    EXPECT_EQ(progetti[1].Testo(), "2 - 2018 - CORSO UNO");
}

TEST_F(CostiSostenuti, ProgettiConfermatiContaTutteLeAttivita)
{
    Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, ProgrAttivita) "
           "VALUES (40, 'Z', 9001, 55, '2019', 'P1', 1)");
    const auto conferma = [this](long attivita, const char* periodo) {
        db().Esegui(QStringLiteral("INSERT INTO Conferma_Dichiarazioni (IdAttivita, AnnoSolare, Periodo) "
                                   "VALUES (?, '2024', ?)"),
                    {static_cast<qlonglong>(attivita), QString::fromLatin1(periodo)});
    };
    EXPECT_FALSE(declaration::ProgettiConfermati(*c));
    conferma(10, "1");
    conferma(20, "2"); // another period
    conferma(40, "1"); // another management year
    EXPECT_FALSE(declaration::ProgettiConfermati(*c));
    conferma(20, "1");
    EXPECT_TRUE(declaration::ProgettiConfermati(*c));
    // A project without activities is not complete.
    c->NumPratica = "P9";
    EXPECT_FALSE(declaration::ProgettiConfermati(*c));
    EXPECT_TRUE(c.messaggi.Mostrati().empty());

    Esegui("DROP TABLE Conferma_Dichiarazioni");
    c->NumPratica = "P1";
    EXPECT_FALSE(declaration::ProgettiConfermati(*c));
    supporto::ExpectMessaggio(c.messaggi,
                              "Errore durante la verifica delle dichiarazioni sui Periodi confermati.",
                              "ProgettiConfermati", platform::Icona::Nessuna);
}

} // namespace
