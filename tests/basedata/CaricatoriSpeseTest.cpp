/*
 * Checks AggSpese and AggSpeseIter, which load the approved costs and their parameters. Both must
 * rewrite the rows they own when a file is loaded again, leave alone what the file does not carry,
 * and refuse an empty file. The last test covers lines with too few or too many fields.
 */
#include "basedata/Caricatori.h"

#include "CaricatoriTest.h"

using supporto::FixtureCaricatori;
using supporto::Riga;

namespace {

using CaricatoriSpese = FixtureCaricatori;

} // namespace

TEST_F(CaricatoriSpese, SpeseApprovate)
{
    // The blank in " 92" is removed only after the code has been compared, so it is stored as 92.
    // An empty amount gives 0 and "12,50" gives 12, while the empty figures before it give NULL.
    const QString file =
        File("qv_spese.txt", {Riga({"10", "92", "1", "18", "x", "12.5", "3", "40", "1500.75"}),
                              Riga({"10", " 92", "1", "18", "x", "", "", "", "12,50"}),
                              Riga({"10", "29", "1", "19", "x", "1", "1", "1", ""})});
    ASSERT_TRUE(basedata::AggSpese(*corsa, file, QStringLiteral("Corsi_Spese_Approvate")))
        << corsa->ErroreCaricamento.toStdString();
    // "92" is macro cost item 29; " 92" is not replaced; the state is part of the key.
    EXPECT_EQ(Righe("Corsi_Spese_Approvate"),
              QStringList({"10|29|1|18|10|12.5|3|40|1500.75|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>",
                           "10|92|1|18|10|<NULL>|<NULL>|<NULL>|12|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>",
                           "10|29|1|19|10|1|1|1|0|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>"}));
    // One load asks for the wait notice once.
    EXPECT_EQ(avanzamento.attese, 1);
    // The file has no field for ImportoAggiuntivo. The sum 3 x 5 = 15 after the reload shows that
    // the rows were updated, not deleted and inserted again.
    db().Esegui("UPDATE Corsi_Spese_Approvate SET ImportoAggiuntivo = 5");
    ASSERT_TRUE(basedata::AggSpese(*corsa, file, QStringLiteral("Corsi_Spese_Approvate")));
    EXPECT_EQ(Conta("Corsi_Spese_Approvate"), 3);
    EXPECT_EQ(Valore("SELECT sum(ImportoAggiuntivo) FROM Corsi_Spese_Approvate").toInt(), 15);

    EXPECT_FALSE(basedata::AggSpese(*corsa,
                                    File("t.txt", {Riga({"10", "1", "1", "18", "x", "DIECI", "", "", "1"})}),
                                    QStringLiteral("Corsi_Spese_Approvate")));
    EXPECT_TRUE(corsa->ErroreCaricamento.startsWith("AggSpese - 13 - "))
        << corsa->ErroreCaricamento.toStdString();
    EXPECT_FALSE(basedata::AggSpese(*corsa, File("v.txt", {}), QStringLiteral("Corsi_Spese_Approvate")));
    // The message carries the fixed name qv_spese.txt, not that of the v.txt passed here.
    EXPECT_EQ(corsa->ErroreCaricamento,
              "AggSpese - ATTENZIONE: il file qv_spese.txt con i dati delle SPESE APPROVATE "
              "è vuoto.Impossibile continuare.");
}

TEST_F(CaricatoriSpese, ParametriApprovati)
{
    // Rows of states 40 and 60 for the same activity: the load writes state 18 and must not touch
    // them.
    db().Esegui(
        "INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento, NumFasi) VALUES (10, 40, 9), (10, 60, 9)");
    const QString file = File(
        "qv_spese_app.txt", {Riga({"10", "2", "20", "8", "100", "12.5", "5", "7", "", "", "", "", "", ""})});
    ASSERT_TRUE(basedata::AggSpeseIter(*corsa, file, QStringLiteral("SpeseIter")));
    ASSERT_TRUE(basedata::AggSpeseIter(*corsa, file, QStringLiteral("SpeseIter")));
    EXPECT_EQ(Conta("SpeseIter"), 3);
    // The file's 20 and 5 are stored as 12 and -2, that is 20 - 8 and 5 - 7, so a negative
    // difference is kept. The empty fields at the end become 0.
    EXPECT_EQ(Righe("SpeseIter").last(), "10|18|2|12|8|100|12.5|-2|7|0|0|0|0|0|0");
    EXPECT_EQ(Valore("SELECT count(*) FROM SpeseIter WHERE NumFasi = 9").toInt(), 2);
    const QString vuoto = File("QV_SPESE_APP.TXT", {});
    EXPECT_FALSE(basedata::AggSpeseIter(*corsa, vuoto, QStringLiteral("SpeseIter")));
    EXPECT_EQ(corsa->ErroreCaricamento,
              "AggSpeseIter - ATTENZIONE: il file QV_SPESE_APP.TXT con i dati delle SPESE "
              "APPROVATE è vuoto.Impossibile continuare.");
}

TEST_F(CaricatoriSpese, UnaRigaTroncataDopoUnCancellettoVieneRifiutata)
{
    // A download cut off after the closing "#" of the fifth field: the amounts would read as zero.
    const QString file =
        File("qv_spese.txt", {Riga({"10", "92", "1", "18", "x", "12.5", "3", "40", "1500.75"}),
                              Riga({"10", "29", "1", "19", "x"})});

    // The short line ends with a closed field and so looks whole; only the count of its fields, 5
    // against 9, gives it away.
    EXPECT_FALSE(basedata::AggSpese(*corsa, file, QStringLiteral("Corsi_Spese_Approvate")));

    EXPECT_EQ(corsa->ErroreCaricamento,
              "AggSpese - 9 - Riga incompleta: campi letti 5, attesi 9 (file qv_spese.txt, riga 2)");
    // More fields than read stay accepted: the layouts read a prefix.
    EXPECT_TRUE(basedata::AggSpese(
        *corsa,
        File("lunga.txt", {Riga({"10", "92", "1", "18", "x", "12.5", "3", "40", "1500.75", "in piu"})}),
        QStringLiteral("Corsi_Spese_Approvate")))
        << corsa->ErroreCaricamento.toStdString();
}
