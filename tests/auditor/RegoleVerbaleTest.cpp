/*
 * Checks the rules for the record and for the auditor's request as plain functions: text goes in,
 * and a value, a message or an empty result comes out, with no window, server or database
 * involved. The tables of cases run one input per row and print the failing input. The first tests
 * cover the number, the date, the adjustment by call and the checks before saving; the last two
 * cover the dates and replies exchanged with the services.
 */
#include <gtest/gtest.h>

#include "auditor/RegoleRichiestaRevisore.h"
#include "auditor/RegoleVerbale.h"

namespace {

using namespace auditor;

// Line breaks around the reply are tolerated, but other text after the second mark is not:
// "#1234#\r\n" gives 1234 while "#1234#\r\nEOF" is refused. A sign, a letter or a space between
// the marks refuses the whole reply instead of yielding part of it.
TEST(RegoleVerbale, NumeroDallaRispostaSoloCifreTraDueCancelletti)
{
    const struct
    {
        const char* risposta;
        const char* numero; // nullptr: refused
    } casi[] = {
        {"#1234#", "1234"}, {"#1234#\r\n", "1234"},   {"\r\n#42#", "42"},      {"#1234#\r\nEOF", nullptr},
        {"#A12#", nullptr}, {"#", nullptr},           {"##", nullptr},         {"1234", nullptr},
        {"", nullptr},      {"#12 34#", nullptr},     {"#-5#", nullptr},
    };
    for (const auto& caso : casi) {
        const std::optional<QString> numero = LeggiNumeroVerbale(QString::fromLatin1(caso.risposta));
        if (caso.numero == nullptr) {
            EXPECT_FALSE(numero) << caso.risposta;
        } else {
            // Stops the test on an empty result, because the next line dereferences the optional.
            ASSERT_TRUE(numero) << caso.risposta;
            EXPECT_EQ(*numero, QString::fromLatin1(caso.numero));
        }
    }
}

TEST(RegoleVerbale, DataDelleTreCaselle)
{
    // Day and month are accepted with or without the leading zero, so the date does not depend on
    // the box having been padded first.
    EXPECT_EQ(DataVerbale("07", "03", "2024"), QDate(2024, 3, 7));
    EXPECT_EQ(DataVerbale("7", "3", "2024"), QDate(2024, 3, 7));
    EXPECT_FALSE(DataVerbale("31", "02", "2024"));
    EXPECT_FALSE(DataVerbale("", "", ""));
    // A two-digit year is refused, not completed to 2024.
    EXPECT_FALSE(DataVerbale("10", "10", "24"));
    EXPECT_FALSE(DataVerbale("1,", "10", "2024"));
    EXPECT_EQ(AggiungiZeroIniziale("7"), "07");
    EXPECT_EQ(AggiungiZeroIniziale("12"), "12");
    // An empty box stays empty: padding it to "0" would turn a missing value into a typed one.
    EXPECT_EQ(AggiungiZeroIniziale(""), "");
}

TEST(RegoleVerbale, AdeguamentoPerChiaveDelBando)
{
    EXPECT_EQ(AdeguamentoPerChiave("71-2019-1"), AdeguamentoRiconosciuto::Ottanta);
    // The last part of the key counts too: 55-2018-2 takes the public amount, 55-2018-1 has no
    // adjustment.
    EXPECT_EQ(AdeguamentoPerChiave("55-2018-2"), AdeguamentoRiconosciuto::Pubblico);
    EXPECT_EQ(AdeguamentoPerChiave("55-2018-1"), AdeguamentoRiconosciuto::Nessuno);
    EXPECT_EQ(EtichettaAdeguamento(AdeguamentoRiconosciuto::Ottanta), "(riproporzionato all'80%)");
    EXPECT_EQ(EtichettaAdeguamento(AdeguamentoRiconosciuto::Pubblico), "(Importo pubblico riconosciuto)");
    EXPECT_EQ(EtichettaAdeguamento(AdeguamentoRiconosciuto::Nessuno), "");
}

TEST(RegoleVerbale, ControlliPrimaDelSalvataggioInOrdine)
{
    // Date, notes and outcome are all wrong here, yet just the date is reported: the checks stop
    // at the first failure. Each correction below uncovers the next message.
    DatiVerbaleDigitati dati{"", "31", "02", "2024", "", ""};
    EXPECT_EQ(VerificaDatiVerbale(dati).messaggio, "Data verbale non valida o mancante");
    // 2024 is a leap year, so 29 February passes where 31 February did not.
    dati.giorno = "29";
    EXPECT_EQ(VerificaDatiVerbale(dati).campo, CampoVerbale::Note);
    EXPECT_EQ(VerificaDatiVerbale(dati).messaggio, "Inserire le note");
    dati.note = "saldo 1.000,00";
    EXPECT_EQ(VerificaDatiVerbale(dati).messaggio, "Indicare l'esito");
    dati.esito = "P";
    // The number is still empty at this point: its absence does not block the save.
    EXPECT_EQ(VerificaDatiVerbale(dati).campo, CampoVerbale::Nessuno);

    // The three typed boxes are compared as one date with the stored one, and an empty number
    // equals an empty number.
    const RecordVerbale memorizzato{"", QDate(2024, 2, 29), "saldo 1.000,00", "P"};
    EXPECT_TRUE(DatiVerbaleInvariati(memorizzato, dati));
    dati.numero = "1234";
    EXPECT_FALSE(DatiVerbaleInvariati(memorizzato, dati));
}

TEST(RegoleRichiestaRevisore, DataDellaRichiestaPerIServizi)
{
    const struct
    {
        const char* data;
        const char* eng;
        const char* ita;
    } casi[] = {
        {"05/03/2024", "05-mar-2024", "05-mar-2024"}, {"01/01/2025", "01-jan-2025", "01-gen-2025"},
        {"31/05/2024", "31-may-2024", "31-mag-2024"}, {"15/08/2024", "15-aug-2024", "15-ago-2024"},
        {"01/12/2024", "01-dec-2024", "01-dic-2024"}, {"05/13/2024", "05--2024", "05--2024"},
        {"05/00/2024", "05--2024", "05--2024"},       {"05/ 3/2024", "05--2024", "05--2024"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(FormatoSQLOracleENG(QString::fromLatin1(caso.data)), QString::fromLatin1(caso.eng)) << caso.data;
        EXPECT_EQ(FormatoSQLOracleITA(QString::fromLatin1(caso.data)), QString::fromLatin1(caso.ita)) << caso.data;
    }
}

TEST(RegoleRichiestaRevisore, RispostaDellaDataDiSistema)
{
    // The line break before the fourth field does not end up in its value, and the word null is
    // kept as text, not turned into an empty field.
    const RispostaDataSistema campi = LeggiRispostaDataSistema("#P1#,#null#,#15/03/2024#,\r\n#S#\r\n");
    EXPECT_EQ(campi.richiestaCentrale, "null");
    EXPECT_EQ(campi.dataServer, "15/03/2024");
    EXPECT_EQ(campi.attoAdesione, "S");
    EXPECT_EQ(LeggiRispostaDataSistema("#P1#,##,#15/03/2024#,##").attoAdesione, "");
    EXPECT_EQ(DataGiornoMeseAnno("15/03/2024"), QDate(2024, 3, 15));
    // The order day, month, year is required: an ISO date is refused even though it names a real
    // day.
    EXPECT_FALSE(DataGiornoMeseAnno("2024-03-15"));
    EXPECT_FALSE(DataGiornoMeseAnno("31/02/2024"));
    // The space after the address is part of the expected text.
    EXPECT_TRUE(PromemoriaPec("22", "2019", "pec@esempio.invalid").contains("pec@esempio.invalid "));
    EXPECT_EQ(PromemoriaPec("55", "2017", "pec@esempio.invalid"), "");
}

} // namespace
