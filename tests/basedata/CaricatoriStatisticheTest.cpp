/*
 * Runs the same checks on five loaders whose lines hold an activity, a class and a count, then
 * loads one very long file. A table of loaders drives the first test, and each loader writes its
 * own table, so one pass cannot disturb the next.
 */
#include "basedata/Caricatori.h"

#include "CaricatoriTest.h"

using supporto::FixtureCaricatori;
using supporto::Riga;

namespace {

using CaricatoriStatistiche = FixtureCaricatori;

} // namespace

TEST_F(CaricatoriStatistiche, FamigliaDiCinqueFile)
{
    struct Membro
    {
        basedata::Caricatore caricatore;
        const char* tabella;
        // True where the loader removes the blanks around the class code, so that " A" falls on
        // "A".
        bool taglia;
    };
    const Membro membri[] = {
        {&basedata::AggCorsiSintTitStudio, "CorsiSintTitStudio", false},
        {&basedata::AggCorsiSintSogg, "CorsiSintSogg", false},
        {&basedata::AggCorsiSintOccup, "CorsiSintOccup", false},
        {&basedata::AggCorsiSintEta, "CorsiSintEta", true},
        {&basedata::AggCorsiSintCitt, "CorsiSintCitt", true},
    };
    for (const Membro& membro : membri) {
        SCOPED_TRACE(membro.tabella);
        const QString tabella = QString::fromLatin1(membro.tabella);
        ASSERT_TRUE(membro.caricatore(*corsa, File("a.txt", {Riga({"1", "A", "3"}), Riga({"1", "B", "4"})}),
                                      tabella));
        // Where blanks are removed, the line " A" overwrites the 5 just stored for A with 6;
        // elsewhere it makes a row of its own.
        ASSERT_TRUE(membro.caricatore(
            *corsa, File("b.txt", {Riga({"1", "A", "5"}), Riga({"1", " A", "6"}), Riga({"2", "A", "1"})}),
            tabella))
            << corsa->ErroreCaricamento.toStdString();
        // A stored class is updated, a class no longer named keeps its count, and a leading blank
        // makes another class only where codes are used as written.
        const QStringList attese = membro.taglia ? QStringList({"1|A|6", "1|B|4", "2|A|1"})
                                                 : QStringList({"1|A|5", "1|B|4", "1| A|6", "2|A|1"});
        EXPECT_EQ(Righe(tabella), attese);

        // An empty count is an error, not a zero, while the empty file below is accepted.
        EXPECT_FALSE(membro.caricatore(*corsa, File("c.txt", {Riga({"1", "A", ""})}), tabella));
        EXPECT_TRUE(corsa->ErroreCaricamento.startsWith("Agg" + tabella + " - 13 - "))
            << corsa->ErroreCaricamento.toStdString();
        EXPECT_TRUE(membro.caricatore(*corsa, File("d.txt", {}), tabella));
    }
}

TEST_F(CaricatoriStatistiche, FileOltreLeTrentaduemilaRighe)
{
    // The record counter is wide: a large operator's file loads whole.
    QStringList righe;
    // 330 activities with 100 classes each: 33,000 different keys, so no line overwrites another,
    // and more than a 16-bit counter can hold.
    for (int i = 0; i < 33000; ++i) {
        righe << Riga(
            {QString::number(1 + i / 100), QStringLiteral("C%1").arg(i % 100), QStringLiteral("1")});
    }
    // One transaction around the load spares SQLite a commit for each line.
    platform::Transazione transazione(db());
    ASSERT_TRUE(basedata::AggCorsiSintEta(*corsa, File("grande.txt", righe), QStringLiteral("CorsiSintEta")))
        << corsa->ErroreCaricamento.toStdString();
    transazione.Conferma();
    EXPECT_EQ(Conta("CorsiSintEta"), 33000);
    EXPECT_EQ(avanzamento.record, 33000);
}
