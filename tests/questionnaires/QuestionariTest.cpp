/*
 * Runs the Questionari service against the database the shared fixture builds: first its queries
 * on activities, catalogue and answers, then the save of the half-year sheet. A save writes two
 * tables, the grid rows in Corsi_Questionario and the one sheet row in Corsi_QuestionarioTab, and
 * the tests read both back through SQL instead of trusting the service. GoogleTest builds a new
 * fixture for each test, so a test starts with the fixture's activities and adds the answers it
 * needs.
 */
#include <gtest/gtest.h>

#include "FixtureQuestionari.h"
#include "platform/Errore.h"
#include "questionnaires/Questionari.h"
#include "questionnaires/SchedaSemestrale.h"

using namespace questionnaires;

namespace {

class QuestionariServizio : public supporto::FixtureQuestionari
{
protected:
    // Builds the column map Salva expects by the same road a real sheet takes: starting values,
    // two boxes filled in, then each item converted by ValoreDaSalvare and keyed by its own name.
    // The text of txt6_1a is the mark that tells one save from another.
    QVariantMap Colonne(const QString& descrizione)
    {
        QVariantMap colonne;
        ValoriSchermo valori = ValoriIniziali();
        valori["txt6_1a"] = descrizione;
        valori["txt3_2i"] = "3";
        for (const VoceScheda& v : VociScheda()) {
            colonne.insert(v.nome, ValoreDaSalvare(v, valori.value(v.nome)));
        }
        return colonne;
    }
    // Flattens an activity's grid into one string, rows in code order and joined by ';', so a
    // single comparison covers rows, values and Nulls. The coalesce calls are needed because in
    // SQLite '||' with a Null operand gives Null, and one empty column would blank out the whole
    // row.
    QString Griglia(long id)
    {
        QStringList righe;
        platform::Istruzione s(
            db(), "SELECT Codice || '|' || coalesce(Descrizione, 'NULL') || '|' || ValCombo || '|' "
                  "|| coalesce(ValComboF, 'NULL') FROM Corsi_Questionario WHERE IdAttivita = ? "
                  "ORDER BY Codice");
        s.Lega(1, static_cast<qint64>(id));
        while (s.Avanza()) {
            righe << s.Testo(0);
        }
        return righe.join(';');
    }
    // Initialised after the base fixture has been constructed, so db() already has an open
    // database to return.
    Questionari q{db()};
};

} // namespace

TEST_F(QuestionariServizio, ElencoCatalogoERisposte)
{
    const auto elenco = q.ElencoAttivita("P1", "2099");
    // Activity 12 was inserted before 11 with its number stored as ' 2 ': the list must come back
    // in order and with the number trimmed. Activity 13 belongs to P2 and stays out.
    ASSERT_EQ(elenco.size(), 2u);
    EXPECT_EQ(elenco[0].idAttivita, 11);
    EXPECT_EQ(elenco[0].testo.toStdString(), "1 - 2099 - PRIMA ATTIVITA");
    EXPECT_EQ(elenco[1].testo.toStdString(), "2 - 2099 - SECONDA ATTIVITA");
    // A quote in the selection is a value, never SQL.
    EXPECT_TRUE(q.ElencoAttivita("P1' OR '1'='1", "2099").empty());

    const auto catalogo = q.Catalogo();
    ASSERT_EQ(catalogo.size(), 12u);
    int obiettivi = 0;
    for (const VoceCatalogo& v : catalogo) {
        if (!v.fkPk) {
            ++obiettivi;
            EXPECT_EQ(v.codice.size(), 5);
        }
    }
    EXPECT_EQ(obiettivi, 3);

    // Activity 11 gets a Null and a blank final value, and neither makes its questionnaire final;
    // the one real value of activity 12 does.
    db().Esegui("INSERT INTO Corsi_Questionario (IdAttivita, Codice, ValCombo, ValComboF) VALUES "
                "(11, '1.1.1.01', 'Non realizzata', NULL), (11, '1.1.1.02', 'Non realizzata', ' '), "
                "(12, '1.1.1.01', 'Non realizzata', 'Non realizzata')");
    EXPECT_FALSE(q.QuestionarioFinale(11));
    EXPECT_TRUE(q.QuestionarioFinale(12));
    // Both answers of 11 lie under 1.1.1, so they are "other" only when seen from 2.1.1.01.
    EXPECT_FALSE(q.RisposteAltriObiettivi(11, "1.1.1.02"));
    EXPECT_TRUE(q.RisposteAltriObiettivi(11, "2.1.1.01"));
    // "_" is no wildcard in the objective comparison.
    EXPECT_TRUE(q.RisposteAltriObiettivi(11, "1_1_1"));
}

TEST_F(QuestionariServizio, SalvaAggiungeEPoiModificaLaRiga)
{
    // The same code goes to both activities: the save must remove it from 11, whose new list lacks
    // it, and leave it to 12.
    db().Esegui("INSERT INTO Corsi_Questionario (IdAttivita, Codice, ValCombo) VALUES (11, '2.1.1.01', 'Non "
                "realizzata'), "
                "(12, '2.1.1.01', 'Non realizzata')");
    q.Salva(11,
            {{"1.1.1.01", QString(), "Completamente realizzata", {}},
             {"1.1.1.99", "Corso di prova", "Non realizzata", {}}},
            Colonne("prima"));
    EXPECT_EQ(Griglia(11).toStdString(),
              "1.1.1.01|NULL|Completamente realizzata|NULL;1.1.1.99|Corso di prova|Non realizzata|NULL");
    EXPECT_EQ(Griglia(12).toStdString(), "2.1.1.01|NULL|Non realizzata|NULL");
    EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_QuestionarioTab WHERE IdAttivita = 11"), 1);
    // Boxes left empty are stored by kind: a text as an empty text, a number as Null. The filled
    // count and the unticked box are integers.
    EXPECT_EQ(Scalare("SELECT typeof(txt1_1a) || typeof(txt2_1) || typeof(txt3_2i) || typeof(ck3_2i) FROM "
                      "Corsi_QuestionarioTab")
                  .toStdString(),
              "textnullintegerinteger");

    // The sheet row is updated in place, while the grid rows are replaced: both codes of the first
    // save are gone afterwards.
    q.Salva(11, {{"1.1.1.02", QString(), "Non realizzata", {}}}, Colonne("seconda"));
    EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_QuestionarioTab WHERE IdAttivita = 11"), 1);
    EXPECT_EQ(Scalare("SELECT txt6_1a FROM Corsi_QuestionarioTab WHERE IdAttivita = 11").toStdString(),
              "seconda");
    EXPECT_EQ(Griglia(11).toStdString(), "1.1.1.02|NULL|Non realizzata|NULL");

    const auto riga = q.RigaScheda(11);
    ASSERT_TRUE(riga.has_value());
    EXPECT_EQ(riga->value("txt3_2i").toInt(), 3);
    EXPECT_FALSE(riga->value("txt2_1").isValid());
    EXPECT_FALSE(q.RigaScheda(12).has_value());
}

TEST_F(QuestionariServizio, UnGuastoAMetaLasciaTuttoComEra)
{
    q.Salva(11, {{"1.1.1.01", QString(), "Non realizzata", {}}}, Colonne("prima"));
    const QString griglia = Griglia(11);
    // Created after the first save, and for UPDATE only: the second save finds the sheet row
    // already there, must update it and fails.
    db().Esegui("CREATE TRIGGER guasto BEFORE UPDATE ON Corsi_QuestionarioTab BEGIN SELECT RAISE(ABORT, "
                "'disco pieno'); END");
    EXPECT_THROW(q.Salva(11, {{"1.1.1.02", QString(), "Completamente realizzata", {}}}, Colonne("seconda")),
                 platform::Errore);
    EXPECT_EQ(Griglia(11), griglia);
    EXPECT_EQ(Scalare("SELECT txt6_1a FROM Corsi_QuestionarioTab WHERE IdAttivita = 11").toStdString(),
              "prima");
    // A transaction left open would make the next BEGIN on this connection fail.
    EXPECT_FALSE(db().InTransazione());
}
