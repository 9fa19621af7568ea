// The loaders of the older reload files, each on a small file of the program folder.

#include <gtest/gtest.h>

#include "platform/Database.h"
#include "platform/TestoAnsi.h"
#include "server/Ricarica.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

// Stands in the global namespace, beside QString, because googletest finds PrintTo through the
// namespace of the argument's type; inside the unnamed namespace below it would not be found. It
// is inline because another test file defines the same function.
inline void PrintTo(const QString& testo, std::ostream* os)
{
    *os << '"' << testo.toStdString() << '"';
}
inline void PrintTo(const QStringList& righe, std::ostream* os)
{
    *os << righe.join(QStringLiteral(" / ")).toStdString();
}

namespace {

using supporto::ContestoDiProva;
using supporto::DatabaseDiProva;

// Gives each test an empty schema held open by the context, and a run object through which the
// loaders report their error text. A test fills the tables with SQL, writes one small file with
// File, calls a loader and reads the tables back as text.
class RicaricaPrecedente : public ::testing::Test
{
protected:
    // The context owns the database from here on, so the helpers below reach it through the
    // context and not through base.
    RicaricaPrecedente() { c->DatabaseAperto = base.Cedi(); }
    // Tests call it again under the same name to set the input of their next loader call.
    void File(const QString& nome, const QStringList& righe)
    {
        platform::TestoAnsi::ScriviRighe(c.cartella.File(nome), righe);
    }
    platform::Database& db() { return *c->DatabaseAperto; }
    QString Testo(const QString& sql)
    {
        const QVariant v = db().ValoreScalare(sql, {});
        // A NULL and an empty text would both print as "", and several loaders are tested on just
        // that difference.
        return v.isValid() ? v.toString() : QStringLiteral("<NULL>");
    }
    // Makes one string of each row, its columns joined by "|", so that a whole table compares with
    // a short list. The query needs an ORDER BY for the comparison to be stable.
    QStringList Righe(const QString& sql)
    {
        QStringList righe;
        platform::Istruzione s(db(), sql);
        while (s.Avanza()) {
            QStringList valori;
            for (int i = 0; i < s.NumeroColonne(); ++i) {
                const QVariant v = s.Valore(i);
                valori << (v.isValid() ? v.toString() : QStringLiteral("<NULL>"));
            }
            righe << valori.join('|');
        }
        return righe;
    }

    // The order of the members matters: corsa is built from c's context and from avanzamento, so
    // it must be declared after both.
    ContestoDiProva c;
    DatabaseDiProva base{supporto::Contenuto::Schema};
    basedata::AvanzamentoCaricamento avanzamento;
    server::CorsaRicarica corsa{c.ctx(), avanzamento};
};

TEST_F(RicaricaPrecedente, GliInterventiPrendonoDateEFineDalCorsoInCuiSiTengono)
{
    // Course 10 has no end date and is ended; intervention 11 has dates of its own, which must
    // give way to the parent's. Course 20 has both dates, for the second call.
    db().Esegui(
        "INSERT INTO Corsi (IdAttivita, TipoAttivita, IdCorsoPadre, DataInizio, DataFine, FineCorso) "
        "VALUES (10, 'C', NULL, '2021-01-04', NULL, 1), (11, 'I', 10, '2020-05-05', '2020-06-06', 0), "
        "(20, 'C', NULL, '2022-02-01', '2022-12-31', 0), (21, 'I', 20, NULL, NULL, 1)");
    File("RenCorsi.tx1", {
                             "#11#,# I #,##,##", // the parent has no end date
                             "#21#,#C#,##,##",   // not an intervention: untouched
                             "#99#,#I#,##,##",   // no parent course, slot 3 empty: the message
                             "#98#,#I#,##,#X#",  // no parent course, slot 3 filled: silent
                             "#99#,#I#,##,##",   // the message once per line
                         });
    ASSERT_TRUE(server::AggiornaDateInt(corsa)) << corsa.ErroreAggiornamento.toStdString();
    // Row 11 takes even the parent's missing end date, so 2020-06-06 becomes NULL. Row 21 is an
    // intervention in the table but "C" in the file, and stays as it was: the file's kind decides.
    EXPECT_EQ(Righe("SELECT IdAttivita, DataInizio, DataFine, FineCorso + 0 FROM Corsi ORDER BY IdAttivita"),
              (QStringList{"10|2021-01-04|<NULL>|1", "11|2021-01-04|<NULL>|1", "20|2022-02-01|2022-12-31|0",
                           "21|<NULL>|<NULL>|1"}));
    // Five lines give two messages: the two for 99. An intervention that is not found does not
    // make the loader fail.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
    const auto& messaggio = c.messaggi.Mostrati()[0];
    EXPECT_EQ(messaggio.titolo, "Aggiorna Interventi");
    EXPECT_EQ(messaggio.icona, platform::Icona::Critico);
    EXPECT_EQ(messaggio.testo,
              "L'intervento 99 (o il corso in cui viene realizzato) non è presente nella base dati locale, "
              "quindi non verrà acquisito/aggiornato. Contattare il servizio di assistenza KMV riportando "
              "questo messaggio");

    // The kind "I" with a parent date: both dates and the end mark are copied.
    File("RenCorsi.tx1", {"#21#,#I#,##,##"});
    ASSERT_TRUE(server::AggiornaDateInt(corsa));
    // In SQL a NULL joined with || makes the whole text NULL, so this one comparison also shows
    // that no part is missing.
    EXPECT_EQ(Testo("SELECT DataInizio || '|' || DataFine || '|' || (FineCorso + 0) FROM Corsi WHERE "
                    "IdAttivita = 21"),
              "2022-02-01|2022-12-31|0");
}

TEST_F(RicaricaPrecedente, UnInterventoSenzaIdValidoFallisceColSuoTestoELasciaTuttoComEra)
{
    db().Esegui("INSERT INTO Corsi (IdAttivita, TipoAttivita, IdCorsoPadre, DataInizio) VALUES "
                "(10, 'C', NULL, '2021-01-04'), (11, 'I', 10, NULL)");
    // The first line is good and would give intervention 11 its parent's date; the second has an
    // id that is not a number.
    File("RenCorsi.tx1", {"#11#,#I#,##,##", "#H12#,#I#,##,##"});
    EXPECT_FALSE(server::AggiornaDateInt(corsa));
    EXPECT_EQ(corsa.ErroreAggiornamento,
              "AggiornaDateInt - Non è presente il campo 'IdCorsoPadre' sul'intervento handicap 'H12'");
    // The good line's update is undone with the failing one, so the file counts as a whole or not
    // at all.
    EXPECT_EQ(Testo("SELECT DataInizio FROM Corsi WHERE IdAttivita = 11"), "<NULL>");
    EXPECT_FALSE(db().InTransazione());
}

TEST_F(RicaricaPrecedente, GliAllieviSiAggiungonoOSiRiscrivonoColleRegoleDelFile)
{
    // CFB already exists with its consent set, so its line must rewrite the row, while CFA's must
    // add one.
    db().Esegui(
        "INSERT INTO AllieviAnagrafica (CodFiscale, Cognome, ConsensoInternet) VALUES ('CFB', 'VECCHIO', 1)");
    // The slots that are not set stay null strings, which join as empty "##" fields.
    QStringList a(18), b(18);
    a[0] = " CFA ";
    a[1] = " Rossi ";
    a[2] = "Anna";
    // Trimmed, then cut by position into day 05, month 11 and year 1980. In CFB's line the date is
    // empty, and the three parts become empty texts, not NULL.
    a[3] = " 05111980 ";
    a[4] = "";     // empty: NULL
    a[5] = "  ";   // blanks: the empty text
    a[6] = "Null"; // ordinary text here
    a[7] = "F";
    a[10] = ""; // trimmed only: the empty text
    a[17] = " S ";
    b[0] = "CFB";
    b[1] = "NUOVO";
    // Only the capital "S" counts as consent: this lower-case one turns the stored 1 into 0.
    b[17] = "s";
    File("RenAnag.tx1", {"#" + a.join("#,#") + "#", "#" + b.join("#,#") + "#"});
    ASSERT_TRUE(server::CaricaAnag(corsa)) << corsa.ErroreAggiornamento.toStdString();
    EXPECT_EQ(Righe("SELECT CodFiscale, Cognome, Nome, DataNascGG, DataNascMM, DataNascAAAA, ComuneNasc, "
                    "EsteroNasc, CittaEsteraNasc, Sesso, ComuneRes, Nazionalita, ConsensoInternet "
                    "FROM AllieviAnagrafica ORDER BY CodFiscale"),
              (QStringList{"CFA|Rossi|Anna|05|11|1980|<NULL>||Null|F||<NULL>|1",
                           "CFB|NUOVO|||||<NULL>|<NULL>|<NULL>|||<NULL>|0"}));
}

TEST_F(RicaricaPrecedente, CancellaIscriToglieSoloLeIscrizioniDeiCorsiNonFiniti)
{
    db().Esegui("INSERT INTO Corsi (IdAttivita, FineCorso) VALUES (1, 0), (2, 1), (3, NULL)");
    // Activity 1 has two enrolments but the file names only X. Y must go as well, because the
    // loader deletes by activity and not by person.
    db().Esegui("INSERT INTO AllieviIscrizioni (IdAttivita, CodFiscale) VALUES "
                "(1, 'X'), (1, 'Y'), (2, 'X'), (3, 'X'), (4, 'X'), (5, 'X')");
    File("RenIscri.tx1", {"#1#,#X#", "#2#,#X#", "#3#,#X#", "#4#,#X#"});
    ASSERT_TRUE(server::CancellaIscri(corsa)) << corsa.ErroreAggiornamento.toStdString();
    // Activity 3 stays because its end mark is NULL, not 0; 4 is in the file but has no row in
    // Corsi; 5 is not in the file.
    EXPECT_EQ(Righe("SELECT IdAttivita FROM AllieviIscrizioni ORDER BY IdAttivita"),
              (QStringList{"2", "3", "4", "5"}));

    // A crafted id is not a number: the loader fails and deletes nothing.
    db().Esegui("INSERT INTO AllieviIscrizioni (IdAttivita, CodFiscale) VALUES (1, 'Z')");
    File("RenIscri.tx1", {"#1#,#Z#", "#1 OR 1=1#,#Z#"});
    EXPECT_FALSE(server::CancellaIscri(corsa));
    EXPECT_TRUE(corsa.ErroreAggiornamento.startsWith("CancellaIscri - 13 - "))
        << corsa.ErroreAggiornamento.toStdString();
    // Four enrolments were left and Z made five: the good first line's deletion was undone as
    // well.
    EXPECT_EQ(Testo("SELECT count(*) FROM AllieviIscrizioni"), "5");
}

TEST_F(RicaricaPrecedente, CaricaIscriChiudeICorsiEScriveLeIscrizioni)
{
    // Activity 5 is an intervention of 1 and 6 is a child of another kind, to show which children
    // are ended along with the parent.
    db().Esegui("INSERT INTO Corsi (IdAttivita, TipoAttivita, IdCorsoPadre, FineCorso) VALUES "
                "(1, 'C', NULL, 0), (5, 'I', 1, 0), (6, 'C', 1, 0)");
    db().Esegui(
        "INSERT INTO AllieviIscrizioni (IdAttivita, CodFiscale, EsitoFinale, CostoOrario, PhaisingOut) "
        "VALUES (1, 'CFA', 'IDONEO', 7, NULL)");
    File("RenIscri.tx1", {
                             "#1#,# CFA #,#S#,# SI #,#X#,#N#,#tre#", // found: unknown outcome kept, hours 0
                             "#1#,#CFB#,#N#,#NO#,#H#,# S #,#12.5#",  // new: 12.5 rounds to the even 12
                             "#77#,#CFC#,#S#,#SI#,#I#,#S#,#3#",      // no such activity: no row
                         });
    ASSERT_TRUE(server::CaricaIscri(corsa)) << corsa.ErroreAggiornamento.toStdString();
    // The update keeps CFA's hourly cost of 7 but turns its NULL PhaisingOut into an empty text;
    // the new row starts with a cost of 0.
    EXPECT_EQ(Righe("SELECT IdAttivita, CodFiscale, Ritirato, Ammesso, EsitoFinale, Uditore, OrePresenza, "
                    "CostoOrario, CostoOrarioEuro, PhaisingOut FROM AllieviIscrizioni ORDER BY CodFiscale"),
              (QStringList{"1|CFA|1|SI|IDONEO|0|0|7|0|", "1|CFB|0|NO|ATTESTATO DI FREQUENZA|1|12|0|0|"}));
    // The activity and its interventions are ended; another kind of child is not.
    EXPECT_EQ(Righe("SELECT IdAttivita, FineCorso + 0 FROM Corsi ORDER BY IdAttivita"),
              (QStringList{"1|1", "5|1", "6|0"}));

    const struct
    {
        const char* codice;
        const char* esito;
    } esiti[] = {{"I", "IDONEO"}, {"N", "NON IDONEO"}, {"A", "ASSENTE"}, {"H", "ATTESTATO DI FREQUENZA"}};
    for (const auto& caso : esiti) {
        // CFA's row exists by now, so each pass rewrites the outcome left by the pass before.
        File("RenIscri.tx1", {QStringLiteral("#1#,#CFA#,#N#,#SI#,#%1#,#N#,#1#").arg(caso.codice)});
        ASSERT_TRUE(server::CaricaIscri(corsa));
        EXPECT_EQ(Testo("SELECT EsitoFinale FROM AllieviIscrizioni WHERE CodFiscale = 'CFA'"), caso.esito)
            << caso.codice;
    }
}

TEST_F(RicaricaPrecedente, UnaRigaErrataDiCaricaIscriLasciaTabelleECorsiComErano)
{
    db().Esegui("INSERT INTO Corsi (IdAttivita, FineCorso) VALUES (1, 0), (2, 0)");
    // The first line is valid and the second has 40000 hours, more than the loader accepts.
    File("RenIscri.tx1", {"#1#,#CFA#,#S#,#SI#,#I#,#N#,#4#", "#2#,#CFB#,#S#,#SI#,#I#,#N#,#40000#"});
    EXPECT_FALSE(server::CaricaIscri(corsa));
    EXPECT_TRUE(corsa.ErroreAggiornamento.startsWith("CaricaIscri - 6 - "))
        << corsa.ErroreAggiornamento.toStdString();
    EXPECT_EQ(Testo("SELECT count(*) FROM AllieviIscrizioni"), "0");
    // The end marks belong to the same transaction as the enrolments, so course 1 is not left
    // ended without its enrolment.
    EXPECT_EQ(Righe("SELECT FineCorso + 0 FROM Corsi ORDER BY IdAttivita"), (QStringList{"0", "0"}));
}

} // namespace
