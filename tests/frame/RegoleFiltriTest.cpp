/*
 * Checks the refusal of numbers too large for their field, for an amount and for a whole number.
 * VerificaIntervallo returns an empty text when the value is accepted and the full Italian message
 * otherwise, and one table covers both fields.
 */
#include "frame/RegoleFiltri.h"

#include <gtest/gtest.h>

TEST(IntervalloCampo, SoloLeCifreContanoSenzaConvertire)
{
    const frame::IntervalloCampo importo = frame::IntervalloImporto(QStringLiteral("Imp. Quota Parte"));
    const frame::IntervalloCampo intero = frame::IntervalloIntero(QStringLiteral("Operatore"));
    const QString troppoImporto = QStringLiteral("Il numero indicato nel campo \"Imp. Quota Parte\" supera "
                                                 "il massimo ammesso (9.999.999.999.999,99).");
    const QString troppoIntero = QStringLiteral(
        "Il numero indicato nel campo \"Operatore\" supera il massimo ammesso (2.147.483.647).");
    struct Caso
    {
        // A reference, not a copy: the loop compares addresses to know which field's message to
        // expect.
        const frame::IntervalloCampo& campo;
        const char* testo;
        bool ammesso;
    };
    // Leading zeros and thousands points do not count as digits. At the largest whole amount a
    // third decimal is refused even when it is 0, as in "9999999999999,990", while
    // 9999999999998,999999 passes because rounding it up gives at most 9999999999999.
    const Caso casi[] = {
        {importo, "", true},
        {importo, "abc", true}, // not a number: another rule's refusal
        {importo, "9999999999999", true},
        {importo, "9.999.999.999.999,99", true},
        // The largest whole number takes no decimal beyond the field's, which could round it past.
        {importo, "9999999999999,99", true},
        {importo, "9999999999999,999999", false},
        {importo, "9999999999999,990", false},
        {importo, "9999999999998,999999", true},
        {intero, "2147483647,5", false},
        {importo, "000000000000001,5", true},
        {importo, "10000000000000", false},
        {importo, "12345678901234567890", false},
        {importo, "1.000.000.000.000.000,00", false},
        {intero, "2147483647", true},
        {intero, "2147483648", false},
        {intero, "99999999999", false},
    };
    for (const Caso& caso : casi) {
        const QString esito = frame::VerificaIntervallo(QString::fromLatin1(caso.testo), caso.campo);
        const QString atteso =
            caso.ammesso ? QString() : (&caso.campo == &importo ? troppoImporto : troppoIntero);
        EXPECT_EQ(esito, atteso) << caso.testo;
    }
}
