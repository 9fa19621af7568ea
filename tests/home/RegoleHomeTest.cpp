/*
 * Checks the rules behind the home window as plain functions: values go in, a result comes out,
 * with no context, database or fixture. The current date is passed as an argument too, so the
 * period and year results do not depend on the day the tests run. Rules with many combinations are
 * driven from tables of cases, whose failure messages print the inputs of the row that failed.
 */
#include "home/RegoleHome.h"

#include <gtest/gtest.h>

namespace {

TEST(RegoleHome, PulsanteDichiarazionePerBandoEAzione)
{
    struct Caso
    {
        const char* codDiret;
        const char* annGest;
        const char* codAzione;
        bool visibile;
    };
    // Call number and year count together: 30-2022 shows the button with an empty action, 30-2023
    // hides it even with "04". For 18-2021 the action is compared as text, so "04" shows the
    // button and "4" does not.
    const Caso casi[] = {{"55", "2018", "01", true},  {"30", "2022", "", true},   {"12", "2017", "", true},
                         {"18", "2021", "04", true},  {"18", "2021", "4", false}, {"30", "2023", "04", false},
                         {"18", "2017", "04", false}, {"", "", "", false}};
    for (const Caso& caso : casi) {
        EXPECT_EQ(home::DichiarazioneVisibile(caso.codDiret, caso.annGest, caso.codAzione), caso.visibile)
            << caso.codDiret << "-" << caso.annGest << " " << caso.codAzione;
    }
}

TEST(RegoleHome, DenominazioneLungaAccorciataConSuggerimento)
{
    // 80 characters is the longest name kept whole, with no tooltip. At 81 the text becomes the
    // first 42 characters plus "...", 45 in all, and the tooltip carries the full name.
    const QString ottanta(80, QLatin1Char('A'));
    EXPECT_EQ(home::AbbreviaDenominazione(ottanta).testo, ottanta);
    EXPECT_TRUE(home::AbbreviaDenominazione(ottanta).suggerimento.isEmpty());
    const QString lunga = ottanta + QLatin1Char('B');
    EXPECT_EQ(home::AbbreviaDenominazione(lunga).testo, QString(42, QLatin1Char('A')) + "...");
    EXPECT_EQ(home::AbbreviaDenominazione(lunga).suggerimento, lunga);
}

TEST(RegoleHome, LogoNellaFasciaConBordoDestroFisso)
{
    // Exactly 1365 high: the width stays 1515.
    home::GeometriaLogo esatto = home::CalcolaGeometriaLogo(1515, 1365);
    // The left edge is derived from the fixed right edge: 9150 - 1515 = 7635. A logo as high as
    // the band starts at its top, 1620.
    EXPECT_EQ(esatto.altezza, 1365);
    EXPECT_EQ(esatto.larghezza, 1515);
    EXPECT_EQ(esatto.alto, 1620);
    EXPECT_EQ(esatto.sinistra, 7635);
    // Taller: limited to 1365 and narrowed, the right edge still at 9150.
    home::GeometriaLogo alto = home::CalcolaGeometriaLogo(100, 200);
    EXPECT_EQ(alto.altezza, 1365);
    EXPECT_EQ(alto.larghezza, 682); // 682.5 goes to the even number
    EXPECT_EQ(alto.sinistra + alto.larghezza, 9150);
    // Wide: centred in the band, and a later wide logo is not squeezed by the tall one.
    home::GeometriaLogo largo = home::CalcolaGeometriaLogo(200, 100);
    // The width is fixed first: 1515 * 100 / 200 = 757.5, rounded to the even 758. The free height
    // is then halved: 1620 + (1365 - 758) / 2 = 1923.5, which goes to the even 1924.
    EXPECT_EQ(largo.larghezza, 1515);
    EXPECT_EQ(largo.altezza, 758);
    EXPECT_EQ(largo.alto, 1924);
}

TEST(RegoleHome, FineDelPeriodoPerTipo)
{
    // The end of the period is expected twice, as the text shown and as a date, because for some
    // calls the two differ.
    struct Caso
    {
        const char* bando;
        const char* etichetta;
        const char* anno;
        const char* periodo;
        QDate oggi;
        const char* fine;
        QDate data;
    };
    const QDate maggio(2024, 5, 10);
    // For 55-2018 text and date agree and follow the chosen year: semester 2 of 2023 ends on
    // 30/04/2024. An unknown label, or quarter 5, gives an empty text and a null date. For 12-2017
    // and 18-2017 the chosen year is ignored and today's month decides: 14 February 2024 gives the
    // 28th even in a leap year, 10 May gives the 30th. For 18-2021 the text follows today while
    // the date follows the semester, so semester 3 still has a text but no date.
    const Caso casi[] = {
        {"55-2018", "Trimestre Solare :", "2022", "3", maggio, "30/09/2022", QDate(2022, 9, 30)},
        {"55-2018", "Trimestre Solare :", "2022", "5", maggio, "", QDate()},
        {"55-2018", "Semestre :", "2023", "1", maggio, "30/10/2023", QDate(2023, 10, 30)},
        {"55-2018", "Semestre :", "2023", "2", maggio, "30/04/2024", QDate(2024, 4, 30)},
        {"55-2018", "Quadrimestre Solare :", "2021", "2", maggio, "31/08/2021", QDate(2021, 8, 31)},
        {"55-2018", "Anno :", "2020", "1", maggio, "31/03/2020", QDate(2020, 3, 31)},
        {"55-2018", "Bimestre Solare :", "2020", "1", maggio, "", QDate()},
        {"55-2018", "Periodo :", "2020", "1", maggio, "", QDate()},
        {"12-2017", "Anno :", "2019", "1", QDate(2024, 2, 14), "28/02/2024", QDate(2024, 2, 28)},
        {"18-2017", "Anno :", "2019", "1", maggio, "30/05/2024", QDate(2024, 5, 30)},
        {"18-2021", "Semestre :", "2023", "1", QDate(2024, 6, 3), "30/06/2024", QDate(2023, 9, 30)},
        {"18-2021", "Semestre :", "2023", "2", QDate(2025, 2, 3), "28/02/2025", QDate(2024, 12, 31)},
        {"18-2021", "Semestre :", "2023", "3", QDate(2025, 2, 3), "28/02/2025", QDate()},
    };
    for (const Caso& caso : casi) {
        const home::FinePeriodoCalcolata fine =
            home::CalcolaFinePeriodo(caso.bando, caso.etichetta, caso.anno, caso.periodo, caso.oggi);
        EXPECT_EQ(fine.finePeriodo, caso.fine) << caso.bando << " " << caso.etichetta << " " << caso.periodo;
        // Two null QDate values compare equal, so the rows with QDate() check that no date comes
        // back.
        EXPECT_EQ(fine.dataFinePeriodo, caso.data)
            << caso.bando << " " << caso.etichetta << " " << caso.periodo;
    }
    EXPECT_EQ(
        home::CalcolaFinePeriodo("55-2018", "Trimestre Solare :", "2022", "3", maggio).descrizione,
        "Con il periodo impostato saranno prese in considerazione solo le quote parti di giustificativi "
        "quietanzati entro      il 30/09/2022");
    // The sentence is built even when no end is found; it then stops after "il " with nothing
    // behind it.
    EXPECT_TRUE(home::CalcolaFinePeriodo("55-2018", "Bimestre Solare :", "2022", "3", maggio)
                    .descrizione.endsWith("entro      il "));
}

TEST(RegoleHome, EtichetteEAnniDelPeriodo)
{
    EXPECT_EQ(home::EtichettaPeriodoDichiarazione(1), "Anno :");
    EXPECT_EQ(home::EtichettaPeriodoDichiarazione(2), "Semestre :");
    // Both a number above the known ones and 0 fall back to the generic label.
    EXPECT_EQ(home::EtichettaPeriodoDichiarazione(5), "Periodo :");
    EXPECT_EQ(home::EtichettaPeriodoDichiarazione(0), "Periodo :");
    // The list reaches one year past the given date: a day in 2026 ends it at 2027.
    const QStringList anni = home::AnniSolari(QDate(2026, 12, 12));
    EXPECT_EQ(anni.first(), "2019");
    EXPECT_EQ(anni.last(), "2027");
}

TEST(RegoleHome, RicercaPerInizioConCaratteriJolly)
{
    // The pattern is anchored at the start only and ignores case. An empty pattern matches any
    // name, which leaves a list unfiltered.
    EXPECT_TRUE(home::IniziaCon("COMUNE DI PROVA", "comune"));
    EXPECT_TRUE(home::IniziaCon("COMUNE DI PROVA", "C*PROVA"));
    EXPECT_TRUE(home::IniziaCon("COMUNE DI PROVA", "C?MUNE"));
    EXPECT_TRUE(home::IniziaCon("SANT'ANNA", "SANT'A"));
    EXPECT_TRUE(home::IniziaCon("ANY", ""));
    EXPECT_FALSE(home::IniziaCon("COMUNE", "OMUNE"));
    // An unclosed bracket must give a plain "no match" rather than an error.
    EXPECT_FALSE(home::IniziaCon("COMUNE", "[C"));
    // Dot and parenthesis stand for themselves. If the dot matched any character, "A.B" would find
    // "AXB" in the next check.
    EXPECT_TRUE(home::IniziaCon("A.B(C", "A.B("));
    EXPECT_FALSE(home::IniziaCon("AXB", "A.B"));
}

} // namespace
