/*
 * Pins the character replacements made on names and texts, and how a QVariant is turned into text.
 * The expected values are whole strings, so a character lost, merged or added fails the test just
 * as a wrong one does. The tests share no state and need neither a database nor a context.
 */
#include "frame/NomiFile.h"

#include <gtest/gtest.h>

#include <QVariant>

// One hyphen replaces one slash of either kind, and neighbours are not merged: the third part of
// A\B/C\\D ends in two backslashes and so gives two hyphens.
TEST(NomiFile, SostituisciBarreTogliePercorsiDalNumeroDiPratica)
{
    struct Caso
    {
        QString testo;
        QString atteso;
    };
    const Caso casi[] = {
        {"12/2020", "12-2020"},
        {"A\\B/C\\\\D", "A-B-C--D"},
        {"", ""},
        {"/", "-"},
        {"Pratica 5 - bis", "Pratica 5 - bis"},
        // No length limit: long texts keep every character.
        {QString(300, QLatin1Char('/')) + "x", QString(300, QLatin1Char('-')) + "x"},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(frame::SostituisciBarre(caso.testo), caso.atteso) << caso.testo.toStdString();
    }
}

TEST(NomiFile, SostituisciACapoMetteUnoSpazioPerOgniFineRiga)
{
    // "\r\n" is two characters and gives two spaces, while a lone "\n" or "\r" gives one.
    EXPECT_EQ(frame::SostituisciACapo("uno\r\ndue\ntre\rquattro"), "uno  due tre quattro");
    EXPECT_EQ(frame::SostituisciACapo(""), "");
    EXPECT_EQ(frame::SostituisciACapo("senza\tinvio"), "senza\tinvio");
}

TEST(NomiFile, SostituisciVirgoleCambiaOgniVirgola)
{
    EXPECT_EQ(frame::SostituisciVirgole("1234,50"), "1234.50");
    // The thousands point stays, so the result has two points and no longer reads as a number.
    EXPECT_EQ(frame::SostituisciVirgole("1.234,50"), "1.234.50");
    EXPECT_EQ(frame::SostituisciVirgole(",a,,b,"), ".a..b.");
    EXPECT_EQ(frame::SostituisciVirgole(""), "");
}

// Null values give an empty text. The sum 0.1 + 0.2 is stored as 0.30000000000000004, so expecting
// "0.3" also pins the rounding of the digits.
TEST(NomiFile, FormattaCampoTestoScriveINumeriColPunto)
{
    struct Caso
    {
        QVariant valore;
        QString atteso;
    };
    const Caso casi[] = {
        {QVariant(), ""},
        {QVariant(QMetaType::fromType<QString>()), ""},
        {12, "12"},
        {qlonglong(-7), "-7"},
        {12.5, "12.5"},
        {0.1 + 0.2, "0.3"},
        // A text comes back as it is, blanks and commas included.
        {QStringLiteral("  000123 "), "  000123 "},
        {QStringLiteral("1,5"), "1,5"},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(frame::FormattaCampoTesto(caso.valore), caso.atteso)
            << caso.valore.toString().toStdString();
    }
}
