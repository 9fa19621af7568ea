/*
 * Checks the rules that judge the answer grid before it is accepted, on rows built in memory and
 * without a database. Each rule takes the whole list of rows, objectives and actions together.
 * Some answer plain true or false; others return an outcome with the index of the offending row,
 * counted from zero, and the message and title to show. Rules on values treat a single blank like
 * an empty value.
 */
#include <gtest/gtest.h>

#include "questionnaires/RegoleGriglia.h"

using namespace questionnaires;

namespace {

// An objective is a row of level 1, with no mark and no value.
RigaGriglia Obiettivo1(const char* codice)
{
    return {1, codice, "", "OBIETTIVO", "", false};
}

// An action is a row of level 2; segno "1" means ticked. Mind the order: here the value comes
// before the description, in RigaGriglia after it, and as both are strings a swap would still
// compile.
RigaGriglia Azione(const char* codice, const char* segno, const QString& valore = {}, bool tipoA = false,
                   const QString& descrizione = "AZIONE")
{
    return {2, codice, segno, descrizione, valore, tipoA};
}

} // namespace

TEST(RegoleGriglia, VerifFlagVuoleUnValoreNonVuoto)
{
    EXPECT_TRUE(
        VerifFlag({Obiettivo1("1.1.1"), Azione("1.1.1.01", "1", "Non realizzata"), Azione("1.1.1.02", "0")})
            .ok);
    // A null text and a blank are both refused. The reported row is 1 because the objective takes
    // index 0.
    for (const QString& valore : {QString(), QString(" ")}) {
        const EsitoRegola esito = VerifFlag({Obiettivo1("1.1.1"), Azione("1.1.1.01", "1", valore)});
        EXPECT_FALSE(esito.ok);
        EXPECT_EQ(esito.riga, 1);
        EXPECT_EQ(esito.messaggio.toStdString(),
                  "E' necessario indicare un valore nella griglia per il codice: 1.1.1.01");
        EXPECT_EQ(esito.titolo.toStdString(), "Controllo Errori");
    }
}

TEST(RegoleGriglia, VerificaAltro)
{
    // Exactly 100 characters pass and 101 are refused, so the limit is inclusive.
    const QString cento(100, 'x');
    // The catalogue's own text is refused only together with a value: with no value the row counts
    // as untouched and passes. A description of the user's own needs a value, and a blank is none.
    struct Caso
    {
        QString descrizione;
        QString valore;
        bool ok;
        std::string messaggio;
        std::string titolo;
    } casi[] = {
        {cento, "Non realizzata", true, "", ""},
        {cento + "y", "Non realizzata", false,
         "La descrizione inserita per il codice 1.1.1.99 non puo' superare i 100 caratteri.", "TORVEXIN"},
        {"Corso di prova", " ", false,
         "Per i campi editabili 'Altro (specificare)' se specificata una descrizione è obbligatoria una "
         "scelta.\n(Codice: 1.1.1.99)",
         "Verifica dati"},
        {kAltroCatalogo, "Non realizzata", false, "Specificare una descrizione per il campo.", "TORVEXIN"},
        {kAltroCatalogo, "", true, "", ""},
        // The text of an unticked row is not the catalogue's: it counts as written here.
        {kAltroDeselezionato, "Non realizzata", true, "", ""},
    };
    for (const Caso& caso : casi) {
        // The objective is row 0 and the unticked action row 1, so a refusal must name row 2.
        const EsitoRegola esito =
            VerificaAltro({Obiettivo1("1.1.1"), Azione("1.1.1.01", "0"),
                           Azione("1.1.1.99", "1", caso.valore, true, caso.descrizione)});
        EXPECT_EQ(esito.ok, caso.ok) << caso.descrizione.toStdString();
        if (!caso.ok) {
            EXPECT_EQ(esito.riga, 2);
            EXPECT_EQ(esito.messaggio.toStdString(), caso.messaggio);
            EXPECT_EQ(esito.titolo.toStdString(), caso.titolo);
        }
    }
    // Unticked rows are not examined.
    EXPECT_TRUE(VerificaAltro({Azione("1.1.1.99", "0", "Non realizzata", true, kAltroCatalogo)}).ok);
}

TEST(RegoleGriglia, SegnapostoEUnSoloObiettivo)
{
    // This rule completes VerificaAltro: it refuses the text of an unticked row, which that rule
    // lets through, and accepts the catalogue's text, which that rule refuses when a value is
    // given.
    EXPECT_FALSE(VerificaDescrizioneSegnaposto(
                     {Obiettivo1("1.1.1"), Azione("1.1.1.99", "1", "x", true, kAltroDeselezionato)})
                     .ok);
    EXPECT_EQ(VerificaDescrizioneSegnaposto({Azione("1.1.1.99", "1", "x", true, kAltroDeselezionato)})
                  .messaggio.toStdString(),
              "Occorre specificare la descrizione nella voce 'Altro' per il codice 1.1.1.99");
    EXPECT_TRUE(VerificaDescrizioneSegnaposto({Azione("1.1.1.99", "0", "", true, kAltroDeselezionato)}).ok);
    EXPECT_TRUE(VerificaDescrizioneSegnaposto({Azione("1.1.1.99", "1", "x", true, kAltroCatalogo)}).ok);

    EXPECT_TRUE(UnSoloObiettivoInGriglia(
        {Azione("1.1.1.01", "1"), Azione("1.1.1.02", "1"), Azione("2.1.1.01", "0")}));
    EXPECT_FALSE(UnSoloObiettivoInGriglia({Azione("1.1.1.01", "1"), Azione("2.1.1.01", "1")}));
    EXPECT_FALSE(AlmenoUnValore({Azione("1.1.1.01", "1", " ")}));
    EXPECT_TRUE(AlmenoUnValore({Azione("1.1.1.01", "1", "Non realizzata")}));
}
