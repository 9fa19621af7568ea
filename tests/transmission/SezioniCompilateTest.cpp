/*
 * Exercises the check that decides whether a final report is complete. The starting point is a
 * report that passes; a table of cases then alters its rows with SQL and states the messages
 * expected from the check, where an empty list means it must pass. A last test makes a query fail,
 * to see how an error is reported and that it counts as missing data.
 */
#include "transmission/SezioniCompilate.h"

#include <gtest/gtest.h>

#include "RendicontoCompleto.h"
#include "platform/FineProgramma.h"

namespace {

using platform::Icona;

struct Caso
{
    const char* nome;
    // Statements run in the order given, which matters where a case empties a table and then
    // refills it.
    std::vector<const char*> modifiche;
    QStringList messaggi; // texts, in order; every one of them from the checks
};

// GoogleTest creates a new fixture object for each test, so the dropped table in the last test
// does not affect the first.
class Completezza : public ::testing::Test, public prova::RendicontoCompleto
{};

TEST_F(Completezza, UnRendicontoCompletoPassaSenzaMessaggi)
{
    EXPECT_TRUE(transmission::SezioniCompilate(*c));
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

TEST(CompletezzaPerPasso, OgniControlloDaSolo)
{
    const QString cif =
        QStringLiteral("Rilevata incongruenza tra l'importo riconosciuto della quota parte CIF e "
                       "l'importo riconosciuto a livello di macrovoce.");
    // Where this text is expected it comes second, after the message that names the actual
    // mismatch.
    const QString riconosciuto =
        QStringLiteral("Verificare e riconfermare i dati della sezione Riconosciuto.");
    // Several cases come in pairs around a limit. With 100 recognised on the shares, 100.004
    // passes because it rounds to 100.00, while 100.006 rounds to 100.01 and is refused. A report
    // number of 0 counts as present and only NULL as missing. For item 62, an amount of 10 without
    // a share is a mismatch, and adding a share of 10 settles it. Check lists of another period
    // still satisfy the check, and an incomplete activity 502 of the same project is not
    // considered.
    const std::vector<Caso> casi = {
        {"revisore", {"UPDATE Rendiconti SET IdRevisore = NULL"}, {"Dati Revisore mancanti."}},
        {"senza testata", {"DELETE FROM Rendiconti"}, {"Dati Revisore mancanti."}},
        {"consuntivo 40",
         {"DELETE FROM SpeseIter WHERE StatoAvanzamento = 40"},
         {"Dati Consuntivo mancanti."}},
        {"recuperato ma non riconosciuto",
         {"DELETE FROM SpeseIter WHERE StatoAvanzamento = 60"},
         {"Dati Consuntivo mancanti."}},
        {"macrovoce senza riconosciuto",
         {"INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, "
          "StatoAvanzamentoSpesa) VALUES (501, 29, 1, 10)"},
         {"Dati Consuntivo mancanti."}},
        {"verbale", {"UPDATE Rendiconti SET NumVerbale = NULL"}, {"Dati Verbale Svincolo Saldo incompleti."}},
        {"verbale zero", {"UPDATE Rendiconti SET NumVerbale = 0"}, {}},
        {"anticipi", {"UPDATE Rendiconti SET TotaleAnticipiEuro = NULL"}, {"Sezione 4 incompleta."}},
        {"riconosciuto arrotondato per difetto",
         {"UPDATE QuoteParte SET ImportoRiconosciuto = NULL",
          "UPDATE QuoteParte SET ImportoRiconosciuto = 100 WHERE ProgrGiustificativo = '000003'",
          "DELETE FROM QuoteParteMV",
          "INSERT INTO QuoteParteMV VALUES (501, 17, 100.004), (501, 18, 0), (501, 60, 0)"},
         {}},
        {"riconosciuto oltre il validato",
         {"UPDATE QuoteParte SET ImportoRiconosciuto = NULL",
          "UPDATE QuoteParte SET ImportoRiconosciuto = 100 WHERE ProgrGiustificativo = '000003'",
          "DELETE FROM QuoteParteMV",
          "INSERT INTO QuoteParteMV VALUES (501, 17, 100.006), (501, 18, 0), (501, 60, 0)"},
         {"il totale riconosciuto dal revisore è maggiore del totale calcolato con la somma delle quote "
          "parti "
          "validate dal revisore"}},
        {"check list assenti",
         {"DELETE FROM OperazioneCheckList"},
         {"Non risultano essere state scaricate le check list."}},
        {"check list di un altro periodo", {"UPDATE OperazioneCheckList SET Periodo = '7'"}, {}},
        {"check list incompleta",
         {"UPDATE OperazioneCheckList SET Esito = '' WHERE CodItem = 2"},
         {"Non risultano essere state compilate le check list."}},
        {"voce non pertinente",
         {"UPDATE OperazioneCheckList SET Esito = '', Verifica = 'NP' WHERE CodItem = 2"},
         {}},
        {"quota CIF sotto la macrovoce 62",
         {"INSERT INTO QuoteParteMV VALUES (501, 62, 10)",
          "INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, "
          "StatoAvanzamentoSpesa) VALUES (501, 62, 1, 10)"},
         {cif, riconosciuto}},
        {"quota CIF pari alla macrovoce 62",
         {"INSERT INTO QuoteParteMV VALUES (501, 62, 10)",
          "INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, "
          "StatoAvanzamentoSpesa) VALUES (501, 62, 1, 10)",
          "INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
          "Cod_VoceCosto, QuotaParteEuro, ImportoRiconosciuto) VALUES ('A', 123, '000000', 501, 62, 1, 10, "
          "10)"},
         {}},
        // Call 71-2016: 19% of the recognised total passes (0.01 of tolerance), 18.9% does not.
        {"contributo privato al 19%",
         {"UPDATE Corsi SET CodDiret = 71", "DELETE FROM QuoteParteMV",
          "INSERT INTO QuoteParteMV VALUES (501, 17, 190), (501, 18, 810), (501, 60, 0)"},
         {}},
        {"contributo privato al 18,9%",
         {"UPDATE Corsi SET CodDiret = 71", "DELETE FROM QuoteParteMV",
          "INSERT INTO QuoteParteMV VALUES (501, 17, 189), (501, 18, 811), (501, 60, 0)"},
         {"L'importo riconosciuto, a livello di macrovoce, relativo al contributo privato non rappresenta il "
          "20% "
          "del totale.",
          riconosciuto}},
        {"totale riconosciuto nullo",
         {"UPDATE Corsi SET CodDiret = 71", "UPDATE QuoteParteMV SET ImportoRiconosciutoMV = 0"},
         {"L'importo riconosciuto, a livello di macrovoce, relativo al contributo privato non rappresenta il "
          "20% "
          "del totale.",
          riconosciuto}},
        {"un'altra attività incompleta non conta",
         {"INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, IdOperazione) "
          "VALUES "
          "(502, 'A', 123, 40, '2016', '2016/45', 9002)"},
         {}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A new report with its own database for each case keeps the changes of one case out of
        // the next.
        prova::RendicontoCompleto p;
        for (const char* sql : caso.modifiche) {
            p.Esegui(sql);
        }
        // These cases move the activity to call 71 in the table, and the context must agree with
        // it. They are picked by the beginning of their name, so renaming one, or adding another
        // for call 71 under a different prefix, would leave the context on call 40.
        if (QString::fromUtf8(caso.nome).startsWith(QLatin1String("contributo")) ||
            QString::fromUtf8(caso.nome).startsWith(QLatin1String("totale riconosciuto"))) {
            p.c->CodDiret = QStringLiteral("71");
        }
        // The check must return true exactly when the case expects no message.
        EXPECT_EQ(transmission::SezioniCompilate(*p.c), caso.messaggi.isEmpty());
        QStringList mostrati;
        for (const auto& m : p.c.messaggi.Mostrati()) {
            mostrati << m.testo;
        }
        // Comparing whole lists verifies the number and order of the messages as well as their
        // texts.
        EXPECT_EQ(mostrati, caso.messaggi);
        if (!caso.messaggi.isEmpty()) {
            // Title and icon are verified on the last message only, even where a case expects two.
            const auto& ultimo = p.c.messaggi.Ultimo();
            EXPECT_EQ(ultimo.titolo, "TORVEXIN");
            EXPECT_EQ(ultimo.icona, Icona::Critico);
        }
    }
}

TEST_F(Completezza, UnErroreNelConsuntivoDiceIlSuoNomeEPoiIlConsuntivo)
{
    // Without the table the query itself fails. The error is shown first, under the name of the
    // routine that met it, and the check then goes on as if the data were absent, hence the second
    // message and the false result.
    Esegui("DROP TABLE SpeseIter");
    EXPECT_FALSE(transmission::SezioniCompilate(*c));
    // ASSERT stops the test here if the count is wrong, because the lines below index both
    // messages.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
    // Only the beginning is compared, which leaves the error description after the dash free to
    // vary.
    EXPECT_TRUE(c.messaggi.Mostrati()[0].testo.startsWith("Dati_40_60_Gestiti - "));
    EXPECT_EQ(c.messaggi.Mostrati()[0].titolo, "Contattare il K.M.V.");
    EXPECT_EQ(c.messaggi.Mostrati()[1].testo, "Dati Consuntivo mancanti.");
}

} // namespace
