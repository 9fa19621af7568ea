/*
 * Checks the loaders that fill PartnerOper, PartnerCompo and CorsiPartner from "#a#,#b#" text
 * files. Each test writes a file in the fixture's temporary folder, runs a loader on the shared
 * corsa and reads the table back with SQL. Later loads work on the rows left by the earlier ones,
 * so the steps within a test cannot be reordered. After a refused load the reason is read from
 * corsa->ErroreCaricamento.
 */
#include "basedata/Caricatori.h"

#include "CaricatoriTest.h"

using supporto::FixtureCaricatori;
using supporto::Riga;

namespace {

using CaricatoriPartner = FixtureCaricatori;

} // namespace

TEST_F(CaricatoriPartner, PartnerEFlagForfetario)
{
    // A's name of 260 characters must be stored cut to 250; the blanks around L'ALTRO must go,
    // while its apostrophe stays.
    const QString partner =
        File("qv_partoper.txt", {Riga({"A", "100", "1", QString(260, QLatin1Char('X')), "T", "CF", "PI"}),
                                 Riga({"B", "200", "2", " L'ALTRO ", "T", "CF2", "PI2"}),
                                 Riga({"C", "300", "1", "TERZO", "T", "", ""})});
    ASSERT_TRUE(basedata::AggPartnerOper(*corsa, partner, QStringLiteral("PartnerOper")));
    EXPECT_EQ(Valore("SELECT length(Denominazione) FROM PartnerOper WHERE GrupOpe = 'A'").toInt(), 250);
    EXPECT_EQ(Valore("SELECT Denominazione FROM PartnerOper WHERE GrupOpe = 'B'").toString(), "L'ALTRO");

    ASSERT_TRUE(basedata::AggPartnerOperCIF(*corsa, File("cif.txt", {Riga({"A", "100"}), Riga({"B", "200"})}),
                                            QStringLiteral("PartnerOper")));
    // C is not in the flag file, so its flag stays NULL. Without coalesce the NULL would swallow
    // C's whole text and group_concat would skip the row.
    EXPECT_EQ(
        Valore("SELECT group_concat(GrupOpe || coalesce(GestioneCIFaForfait, '-'), ',') FROM PartnerOper")
            .toString(),
        "AN,BN,C-");

    // A reload rewrites the partner and keeps its flag.
    ASSERT_TRUE(basedata::AggPartnerOper(*corsa,
                                         File("p2.txt", {Riga({"A", "100", "3", "NUOVO", "T2", "CF", "PI"})}),
                                         QStringLiteral("PartnerOper")));
    // A NULL flag would turn the whole concatenation into NULL, so the final N also shows that the
    // flag survived the reload.
    EXPECT_EQ(
        Valore(
            "SELECT Denominazione || ProgSedeLeg || GestioneCIFaForfait FROM PartnerOper WHERE GrupOpe = 'A'")
            .toString(),
        "NUOVO3N");

    // An unknown partner stops the flag file and says which.
    EXPECT_FALSE(basedata::AggPartnerOperCIF(
        *corsa, File("cif2.txt", {Riga({"C", "300"}), Riga({"D", "400"})}), QStringLiteral("PartnerOper")));
    EXPECT_EQ(corsa->ErroreCaricamento,
              "AggPartnerOperCIF - Nella base dati non è presente il partner D-400 (file "
              "cif2.txt, riga 2).Impossibile continuare.");

    // The word null in the third field, which feeds ProgSedeLeg, is not read as a missing value:
    // the load fails.
    EXPECT_FALSE(basedata::AggPartnerOper(*corsa,
                                          File("p3.txt", {Riga({"A", "100", "null", "X", "", "", ""})}),
                                          QStringLiteral("PartnerOper")));
    EXPECT_TRUE(corsa->ErroreCaricamento.startsWith("AggPartnerOper - 13 - "));
    // An empty partner file is accepted, unlike an empty file of approved costs.
    EXPECT_TRUE(basedata::AggPartnerOper(*corsa, File("v.txt", {}), QStringLiteral("PartnerOper")));
}

TEST_F(CaricatoriPartner, SediEPartecipazioni)
{
    ASSERT_TRUE(
        basedata::AggPartnerCompo(*corsa,
                                  File("c.txt", {Riga({"A", "100", "1", " SEDE ", "015146", "12", "VIA"}),
                                                 Riga({"A", "100", "2", "SEDE2", "015146", "", "VIA"})}),
                                  QStringLiteral("PartnerCompo")));
    // The second file names only row 1 and leaves its sixth field empty: the name changes, the
    // stored 12 is kept, and row 2 stays though the file lacks it.
    ASSERT_TRUE(basedata::AggPartnerCompo(
        *corsa, File("c2.txt", {Riga({"A", "100", "1", "SEDE NUOVA", "015146", "", "VIA"})}),
        QStringLiteral("PartnerCompo")));
    EXPECT_EQ(Righe("PartnerCompo"),
              QStringList({"A|100|1|SEDE NUOVA|015146|12|VIA", "A|100|2|SEDE2|015146|<NULL>|VIA"}));

    // Only the 1st, 4th, 5th, 10th and 11th fields reach the table, and the time of day is
    // dropped.
    const QString file =
        File("QV_PARTPROGE.TXT",
             {Riga({"10", "", "", "A", "100", "", "", "", "", "01/02/2018 10:30:00", "31/12/2018"})});
    ASSERT_TRUE(basedata::AggCorsiPartner(*corsa, file, QStringLiteral("CorsiPartner")));
    EXPECT_EQ(Righe("CorsiPartner"), QStringList({"10|A|100|2018-02-01|2018-12-31"}));
    // A blank end date overwrites the stored 2018-12-31 with NULL, whereas AggPartnerCompo keeps
    // the old value for an empty field.
    ASSERT_TRUE(basedata::AggCorsiPartner(
        *corsa, File("p2.txt", {Riga({"10", "", "", "A", "100", "", "", "", "", "01/02/2018", " "})}),
        QStringLiteral("CorsiPartner")));
    EXPECT_EQ(Righe("CorsiPartner"), QStringList({"10|A|100|2018-02-01|<NULL>"}));
    EXPECT_FALSE(basedata::AggCorsiPartner(
        *corsa, File("p3.txt", {Riga({"10", "", "", "A", "100", "", "", "", "", "FEBBRAIO", ""})}),
        QStringLiteral("CorsiPartner")));
    EXPECT_TRUE(corsa->ErroreCaricamento.startsWith("AggCorsiPartner - 13 - "))
        << corsa->ErroreCaricamento.toStdString();
}
