/*
 * Checks two text replacements that work character by character: slashes and backslashes become
 * dashes, and line-end characters become spaces.
 */
#include "transmission/NomiFile.h"

#include <gtest/gtest.h>

TEST(NomiFile, SostituisciBarreTogliePercorsiDalNumeroDiPratica)
{
    struct Caso
    {
        QString testo;
        QString atteso;
    };
    // Without the C++ escapes the second text is A\B/C\\D, with four separators and hence four
    // dashes.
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
        EXPECT_EQ(transmission::SostituisciBarre(caso.testo), caso.atteso) << caso.testo.toStdString();
    }
}

TEST(NomiFile, SostituisciACapoMetteUnoSpazioPerOgniFineRiga)
{
    // CR LF gives two spaces because both characters are replaced, while a lone LF or CR gives
    // one.
    EXPECT_EQ(transmission::SostituisciACapo("uno\r\ndue\ntre\rquattro"), "uno  due tre quattro");
    EXPECT_EQ(transmission::SostituisciACapo(""), "");
    EXPECT_EQ(transmission::SostituisciACapo("senza\tinvio"), "senza\tinvio");
}
