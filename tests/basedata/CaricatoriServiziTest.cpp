/*
 * Checks the loaders of the service tables, of PraticaRata and of VerbaliMonitoraggio. The tests
 * put rows in the tables beforehand to tell what a load replaces from what it must leave alone,
 * and load some files twice to show that no row is doubled. They also fix how the loaders convert
 * text: trimmed codes, amounts with a point or a comma, empty fields and bad dates. Exact row
 * texts are compared in rowid order, so the order of insertion counts too.
 */
#include "basedata/Caricatori.h"

#include "CaricatoriTest.h"

using supporto::FixtureCaricatori;
using supporto::Riga;

namespace {

// Activity 1 is in the loaded project P1 and activity 2 in P2, so the rows of activity 2 are the
// ones that must outlive a load.
class CaricatoriServizi : public FixtureCaricatori
{
protected:
    CaricatoriServizi()
    {
        db().Esegui("INSERT INTO Corsi (IdAttivita, NumPratica) VALUES (1, 'P1'), (2, 'P2')");
        corsa->NumPraticaCaricata = QStringLiteral("P1");
    }
};

// Only the state and the figures vary. The activity and the service codes are fixed, so two lines
// with the same state fall on the same row.
QString Servizio(const QString& stato, const QString& ore, const QString& destinatari, const QString& importo)
{
    return Riga({"1", stato, "3", "S1", "SERVIZIO", ore, destinatari, "T", "", "", importo, "O"});
}

} // namespace

TEST_F(CaricatoriServizi, ServiziDelPiano)
{
    // The operator's and the auditor's rows of the same service are never touched by the load.
    db().Esegui("INSERT INTO ServiziProgetto VALUES (1, 40, 3, 'S1', 'X', 0, 0, 'T', 0, 'O', 0, 0)");
    ASSERT_TRUE(basedata::AggServiziProgetto(*corsa, File("sp.txt", {Servizio("18", "10", "3", "25.5")}),
                                             QStringLiteral("ServiziProgetto")))
        << corsa->ErroreCaricamento.toStdString();
    // The last two columns are computed by the loader: 10 hours x 3 recipients = 30, and 30 x 25.5
    // = 765.
    EXPECT_EQ(Righe("ServiziProgetto"),
              QStringList({"1|40|3|S1|X|0|0|T|0|O|0|0", "1|18|3|S1|SERVIZIO|10|3|T|25.5|O|30|765"}));

    // Hours times recipients beyond 16 bits is a valid plan.
    ASSERT_TRUE(basedata::AggServiziProgetto(*corsa, File("sp2.txt", {Servizio("18", "600", "60", "2")}),
                                             QStringLiteral("ServiziProgetto")));
    // 600 x 60 = 36000, above the 16-bit maximum of 32767, and 36000 x 2 = 72000.
    EXPECT_EQ(
        Valore("SELECT ProdottoOreDestinatari FROM ServiziProgetto WHERE StatoAvanzamento = 18").toLongLong(),
        36000);
    EXPECT_EQ(
        Valore("SELECT ImportoTotaleServizio FROM ServiziProgetto WHERE StatoAvanzamento = 18").toDouble(),
        72000.0);
    // The second load replaced the row of state 18 instead of adding one.
    EXPECT_EQ(Conta("ServiziProgetto"), 2);

    // Empty hours are refused, not counted as zero, and the message must name the column at fault.
    EXPECT_FALSE(basedata::AggServiziProgetto(*corsa, File("sp3.txt", {Servizio("18", "", "60", "2")}),
                                              QStringLiteral("ServiziProgetto")));
    EXPECT_TRUE(corsa->ErroreCaricamento.startsWith("AggServiziProgetto - "))
        << corsa->ErroreCaricamento.toStdString();
    EXPECT_TRUE(corsa->ErroreCaricamento.contains("OreServizio")) << corsa->ErroreCaricamento.toStdString();
}

TEST_F(CaricatoriServizi, ServiziDelProgettoSostituiti)
{
    // Each table starts with a row of activity 1, to be replaced, and one of activity 2, to be
    // kept.
    db().Esegui("INSERT INTO ServiziDestinatario VALUES (1, 'OLD', 1, 'S', '', 1, 'T', 'F'), (2, 'ALTRO', 1, "
                "'S', '', 1, 'T', 'F')");
    db().Esegui("INSERT INTO ServiziDiGruppo VALUES (1, 1, 'S', '', 1, 'T', 3), (2, 1, 'S', '', 1, 'T', 3)");
    // "001" and " RSSMRA " are read as 1 and RSSMRA, so both lines have the same key. The later
    // one wins and its 12 hours are stored.
    const QString dest = File("sd.txt", {Riga({"001", " RSSMRA ", "2", "S1", "DESC", "", "T", "F"}),
                                         Riga({"1", "RSSMRA", "2", "S1", "DESC", "12", "T", "F"})});
    ASSERT_TRUE(basedata::AggServiziDestinatario(*corsa, dest, QStringLiteral("ServiziDestinatario")))
        << corsa->ErroreCaricamento.toStdString();
    EXPECT_EQ(Righe("ServiziDestinatario"), QStringList({"2|ALTRO|1|S||1|T|F", "1|RSSMRA|2|S1|DESC|12|T|F"}));

    ASSERT_TRUE(basedata::AggServiziDiGruppo(*corsa,
                                             File("sg.txt", {Riga({"1", "4", "G1", "GRUPPO", "", "8", "T"})}),
                                             QStringLiteral("ServiziDiGruppo")));
    // The empty fifth field is stored as 0. The file ends with 8 and T, but the table holds them
    // as T and 8.
    EXPECT_EQ(Righe("ServiziDiGruppo"), QStringList({"2|1|S||1|T|3", "1|4|G1|GRUPPO|0|T|8"}));
    ASSERT_TRUE(basedata::AggServiziDiGruppo(*corsa, File("v.txt", {}), QStringLiteral("ServiziDiGruppo")));
    // An empty file is valid and clears the project's rows; only the row of activity 2 is left.
    EXPECT_EQ(Conta("ServiziDiGruppo"), 1);

    // A file with one empty line is not an empty file: the line counts as incomplete.
    EXPECT_FALSE(
        basedata::AggServiziDestinatario(*corsa, File("e.txt", {""}), QStringLiteral("ServiziDestinatario")));
    EXPECT_TRUE(corsa->ErroreCaricamento.startsWith("AggServiziDestinatario - 9 - Riga incompleta: "));
}

TEST_F(CaricatoriServizi, RateEVerbali)
{
    // A row of another project, which the loads below must not touch.
    db().Esegui("INSERT INTO PraticaRata VALUES ('P0', 'A', 1, NULL, 100, 7)");
    // Only the point is a decimal sign: "1500.75" is stored whole, "1500,75" stops at the comma
    // and gives 1500, and an empty amount gives 0. An empty date gives NULL.
    const QString rate =
        File("r.txt", {Riga({"P1", "A", "1", "15/03/2019", "1500.75", "7"}),
                       Riga({"P1", "S", "2", "", "1500,75", "7"}), Riga({"P1", "S", "3", "", "", "7"})});
    ASSERT_TRUE(basedata::AggPraticaRata(*corsa, rate, QStringLiteral("PraticaRata")))
        << corsa->ErroreCaricamento.toStdString();
    ASSERT_TRUE(basedata::AggPraticaRata(*corsa, rate, QStringLiteral("PraticaRata")));
    EXPECT_EQ(Righe("PraticaRata"), QStringList({"P0|A|1|<NULL>|100|7", "P1|A|1|2019-03-15|1500.75|7",
                                                 "P1|S|2|<NULL>|1500|7", "P1|S|3|<NULL>|0|7"}));

    const QString verbali =
        File("vm.txt", {Riga({"P1", "4", "01/06/2019", "ISPEZIONE", "NOTE L'ISPETTORE", "OSS", "OK", "7"})});
    ASSERT_TRUE(basedata::AggVerbaliMonitoraggio(*corsa, verbali, QStringLiteral("VerbaliMonitoraggio")));
    // The same file again: the row must be rewritten, not doubled.
    ASSERT_TRUE(basedata::AggVerbaliMonitoraggio(*corsa, verbali, QStringLiteral("VerbaliMonitoraggio")));
    EXPECT_EQ(Righe("VerbaliMonitoraggio"),
              QStringList({"P1|4|2019-06-01|ISPEZIONE|NOTE L'ISPETTORE|OSS|OK|7"}));
    // IERI is not a date, so the load fails and does not store NULL.
    EXPECT_FALSE(basedata::AggVerbaliMonitoraggio(
        *corsa, File("x.txt", {Riga({"P1", "5", "IERI", "I", "", "", "", "7"})}),
        QStringLiteral("VerbaliMonitoraggio")));
    EXPECT_TRUE(corsa->ErroreCaricamento.startsWith("AggVerbaliMonitoraggio - 13 - "));
}

// The inspector's notes and observations are long texts (Memo columns): they load whatever their
// length, within the longest line.
TEST_F(CaricatoriServizi, LeNoteDeiVerbaliNonHannoLaLarghezzaDiUnTesto)
{
    // Two notes of 40,000 characters make a line of about 80,000: far above the 255 of a text
    // column, but below the 1,048,576 allowed for a line.
    const QString note(40000, QLatin1Char('n'));
    ASSERT_TRUE(basedata::AggVerbaliMonitoraggio(
        *corsa, File("vm.txt", {Riga({"P1", "4", "01/06/2019", "ISPEZIONE", note, note, "OK", "7"})}),
        QStringLiteral("VerbaliMonitoraggio")))
        << corsa->ErroreCaricamento.toStdString();
    EXPECT_EQ(Valore("SELECT length(NoteIspettore) + length(Osservazioni) FROM VerbaliMonitoraggio").toInt(),
              80000);
}
