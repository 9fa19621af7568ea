/*
 * Pins down rules that vary with the call, identified by CodDiret and year, along with checks on
 * approved expenses and on the flags of shares. The plain tests pass values or a bare context to
 * the rules and seed no tables. The RegoleBandoDb tests seed rows for call 71-2016 and check what
 * the rules read from them; there CaricaSportello fills the window fields of the context, and
 * VerificaVoceDelegabile answers for the window it finds in it.
 */
#include "rules/RegoleBando.h"

#include "ProgettoDiProva.h"

namespace {

using prova::ProgettoDiProva;
using rules::ValoriSportello;

struct CasoSportello
{
    int codDiret;
    int anno;
    const char* azione;
    int sportello;
    const char* internoEsterno;
    int sportelloAtteso;
    const char* internoEsternoAtteso;
};

} // namespace

// Each call's rule on a call it applies to, and calls and years it does not.
TEST(RegoleBando, CorrezioniDelloSportelloPerBando)
{
    const CasoSportello casi[] = {
        {3, 2021, "", 4, "E", 1, "E"},  {3, 2020, "", 4, "E", 4, "E"},  {18, 2021, "04", 3, "", 1, ""},
        {18, 2021, "05", 3, "", 2, ""}, {18, 2021, "06", 3, "", 3, ""}, {18, 2021, "", 3, "", 3, ""},
        {71, 2016, "", 1, "", 1, "I"},  {71, 2016, "", 2, "", 2, ""},   {71, 2016, "", 1, "E", 1, "E"},
        {71, 2019, "", 5, "E", 1, "X"}, {71, 2021, "", 5, "", 1, "X"},  {71, 2020, "", 5, "", 5, ""},
        {22, 2017, "", 4, "I", 1, "E"}, {22, 2019, "", 4, "I", 1, "E"}, {22, 2020, "", 4, "I", 4, "I"},
        {22, 2022, "", 4, "I", 1, "E"}, {22, 2023, "", 4, "I", 4, "I"}, {55, 2017, "", 4, "", 1, ""},
        {55, 2018, "", 4, "", 2, ""},   {34, 2019, "", 4, "", 3, ""},   {34, 2018, "", 4, "", 4, ""},
        {12, 2017, "", 4, "", 1, ""},   {18, 2017, "", 4, "", 1, ""},   {30, 2019, "", 4, "", 1, ""},
        {30, 2023, "", 4, "", 1, ""},   {30, 2024, "", 4, "", 4, ""},
    };
    for (const CasoSportello& caso : casi) {
        const ValoriSportello esito =
            rules::CorreggiSportello(caso.codDiret, caso.anno, QString::fromLatin1(caso.azione),
                                     {caso.sportello, QString::fromLatin1(caso.internoEsterno)});
        EXPECT_EQ(esito.sportello, caso.sportelloAtteso)
            << caso.codDiret << "-" << caso.anno << " " << caso.azione;
        EXPECT_EQ(esito.internoEsterno, QString::fromLatin1(caso.internoEsternoAtteso))
            << caso.codDiret << "-" << caso.anno;
    }
}

TEST(RegoleBando, BandiGestitiEAmmissioni)
{
    EXPECT_TRUE(rules::VerificaBandoGestito("03-2021"));
    // The call is matched as text, leading zero included, so code 3 has to be written 03.
    EXPECT_FALSE(rules::VerificaBandoGestito("3-2021"));
    EXPECT_TRUE(rules::VerificaBandoGestito("22-2020"));
    EXPECT_TRUE(rules::VerificaBandoGestito("14-2002"));
    EXPECT_TRUE(rules::VerificaBandoGestito("71-2021"));
    EXPECT_FALSE(rules::VerificaBandoGestito("14-2014"));
    EXPECT_FALSE(rules::VerificaBandoGestito(""));

    supporto::ContestoDiProva c;
    // The year matters as much as the code: 18 admits personnel costs in 2017 but not in 2021.
    // Calls 12-2017 and 18-2017 admit them without co-financing, so one answer cannot be derived
    // from the other.
    const struct
    {
        const char* codDiret;
        const char* anno;
        bool personale;
        bool cofinanziamento;
    } casi[] = {{"55", "2017", true, true},   {"55", "2018", true, true},  {"34", "2019", true, true},
                {"12", "2017", true, false},  {"18", "2017", true, false}, {"18", "2021", false, false},
                {"03", "2021", false, false}, {"55", "2019", false, false}};
    for (const auto& caso : casi) {
        c->CodDiret = QString::fromLatin1(caso.codDiret);
        c->AnnGest = QString::fromLatin1(caso.anno);
        EXPECT_EQ(rules::AmmetteCostiPersonale(c.ctx()), caso.personale) << caso.codDiret << caso.anno;
        EXPECT_EQ(rules::AmmetteCofinanziamento(c.ctx()), caso.cofinanziamento) << caso.codDiret << caso.anno;
    }
    c->CodDiret = "3";
    c->AnnGest = "2021";
    // The code is joined as it stands, with no zero added, which gives the form
    // VerificaBandoGestito refuses above.
    EXPECT_EQ(rules::CodiceBando(c.ctx()), "3-2021");
}

class RegoleBandoDb : public ProgettoDiProva
{
protected:
    RegoleBandoDb()
    {
        Esegui(
            "INSERT INTO Corsi (IdAttivita, CodDiret, AnnGest, NumPratica, Sportello, InternoEsterno) VALUES "
            "(10, 71, '2016', 'P1', 1, NULL), (12, 71, '2016', 'P1', NULL, NULL)");
        // The notes differ in case and surrounding text because the word has to be found anywhere
        // in the note, in upper or lower case.
        Esegui("INSERT INTO VociCostoDirettivaSportello (CodDiret, AnnGest, CodSportello, Cod_MacroVoce, "
               "Cod_VoceCosto, Note) VALUES (71, '2016', 1, 21, 4, 'VOCE DELEGABILE A TERZI'), "
               "(71, '2016', 2, 21, 4, 'NON AMMESSA'), (71, '2016', 2, 21, 5, 'delegabile')");
        c->CodDiret = "71";
        c->AnnGest = "2016";
    }
};

TEST_F(RegoleBandoDb, CaricaSportelloEVoceDelegabile)
{
    rules::CaricaSportello(c.ctx());
    EXPECT_EQ(c->Sportello, "1");
    EXPECT_EQ(c->InternoEsterno, "I");
    EXPECT_TRUE(rules::VerificaVoceDelegabile(c.ctx(), 21, 4));
    EXPECT_FALSE(rules::VerificaVoceDelegabile(c.ctx(), 21, 5));
    c->Sportello = "2";
    EXPECT_FALSE(rules::VerificaVoceDelegabile(c.ctx(), 21, 4));
    EXPECT_TRUE(rules::VerificaVoceDelegabile(c.ctx(), 21, 5));
    // No call window, or no row: the failure reaches the caller and the values stay; the missing
    // window is told apart, for a message that names the activity.
    c->IdAttivita = 12;
    EXPECT_THROW(rules::CaricaSportello(c.ctx()), rules::SportelloMancante);
    EXPECT_EQ(c->Sportello, "2");
    c->IdAttivita = 99;
    // EXPECT_THROW with platform::Errore would also accept a type derived from it, so the two
    // errors are told apart by hand. Handlers are tried in order, which is why the one for
    // SportelloMancante comes first.
    try {
        rules::CaricaSportello(c.ctx());
        ADD_FAILURE() << "nessun errore";
    } catch (const rules::SportelloMancante&) {
        ADD_FAILURE() << "riga mancante scambiata per sportello mancante";
    } catch (const platform::Errore&) {
    }
    EXPECT_EQ(c->Sportello, "2");
}

TEST_F(RegoleBandoDb, SpeseApprovateEFlagDelleQuote)
{
    EXPECT_FALSE(rules::VerificaSpeseApprovate(c.ctx(), 10));
    Esegui(
        "INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, StatoAvanzamentoSpesa) "
        "VALUES (10, 17, 0, 18)");
    EXPECT_TRUE(rules::VerificaSpeseApprovate(c.ctx(), 10));
    Esegui(
        "INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, StatoAvanzamentoSpesa) "
        "VALUES (10, 17, 0, 40)");
    // The state 18 row is still present, so the added state 40 row alone turns the answer to
    // false.
    EXPECT_FALSE(rules::VerificaSpeseApprovate(c.ctx(), 10));

    Quota("000001", 1, "2019-01-01", 21, 4, 10.0);
    // Quota does not write these three columns, so they are set afterwards on the one share just
    // added.
    Esegui("UPDATE QuoteParte SET Delegata = 'S', CostoPersonale = 'N', Cofinanziamento = ''");
    EXPECT_TRUE(rules::EsisteQuotaDelegata(c.ctx(), 10, "000001", 21, 4));
    EXPECT_FALSE(rules::EsisteQuotaCostoPersonale(c.ctx(), 10, "000001", 21, 4));
    EXPECT_FALSE(rules::EsisteQuotaCofinanziamento(c.ctx(), 10, "000001", 21, 4));
    EXPECT_FALSE(rules::EsisteQuotaDelegata(c.ctx(), 10, "000001", 21, 5));
    EXPECT_FALSE(rules::EsisteQuotaDelegata(c.ctx(), 11, "000001", 21, 4));
}
