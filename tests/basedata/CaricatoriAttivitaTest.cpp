/*
 * Checks how lines of qv_proge.txt become rows of Corsi, how a later load merges with values
 * already stored, and what happens with suppressed activities and rejected lines. RigaProgetto
 * builds a line, Carica writes the lines to a file and runs AggProgetti on it, and Corso reads one
 * column back from the database. Loads inside a test share one database and one corsa, so their
 * order matters: a second load meets the rows left by the first. The closing tests cover the
 * loaders for dates and determine, and the message shown in debug mode.
 */
#include "basedata/Caricatori.h"

#include "CaricatoriTest.h"

using platform::Risposta;
using supporto::FixtureCaricatori;
using supporto::Riga;

namespace {

// A line of qv_proge.txt (44 fields) for activity id of project pratica.
QString RigaProgetto(const QString& id, const QMap<int, QString>& altri = {})
{
    // Fields 13, 14, 19, 23 to 26 and 37 to 39 are absent here and come out empty, because
    // QMap::value returns an empty QString for an unknown key. The id is repeated in field 30, so
    // both follow the argument unless a test overrides one of them.
    QMap<int, QString> campi = {{0, id},      {1, "A"},       {2, "7"},           {3, "1"},
                                {4, "2"},     {5, "55"},      {6, "2018"},        {7, "CORSO DI PROVA"},
                                {8, "B"},     {9, "M"},       {10, "04"},         {11, "SA"},
                                {12, "30"},   {15, "PRAT-1"}, {16, "01/02/2018"}, {17, "123"},
                                {18, "1"},    {20, "C"},      {21, "10/03/2018"}, {22, ""},
                                {27, "2018"}, {28, "12"},     {29, "0"},          {30, id},
                                {31, "0"},    {32, "1"},      {33, "1"},          {34, ""},
                                {35, ""},     {36, ""},       {40, "DET/1"},      {41, ""},
                                {42, "MI"},   {43, ""}};
    // Overrides go in after the defaults, so they win. A key above 43 would enter the map but not
    // the line, since the loop below stops there.
    for (auto it = altri.begin(); it != altri.end(); ++it) {
        campi[it.key()] = it.value();
    }
    QStringList valori;
    for (int i = 0; i < 44; ++i) {
        valori << campi.value(i);
    }
    return Riga(valori);
}

const QString TitoloDomanda = QStringLiteral("Attività soppressa da Centrale");

class CaricatoriAttivita : public FixtureCaricatori
{
protected:
    // Returns the loader's own result, so a test can expect failure as well as success; the reason
    // for a failure is then in corsa->ErroreCaricamento.
    bool Carica(const QStringList& righe)
    {
        return basedata::AggProgetti(*corsa, File(QStringLiteral("qv_proge.txt"), righe),
                                     QStringLiteral("Corsi"));
    }
    QVariant Corso(long id, const char* colonna)
    {
        // The column name goes into the SQL text because a placeholder can stand for a value but
        // not for an identifier. QVariant has no constructor for long, hence the cast of the id.
        return Valore(QStringLiteral("SELECT %1 FROM Corsi WHERE IdAttivita = ?").arg(QLatin1String(colonna)),
                      {qlonglong(id)});
    }
};

} // namespace

TEST_F(CaricatoriAttivita, ConversioniEValoriPassati)
{
    ASSERT_TRUE(
        Carica({RigaProgetto("101", {{2, "12abc"}, {21, "10/03/2018"}, {32, "2.5"}, {43, "s"}}),
                RigaProgetto("102", {{6, " 2021 "}, {15, " PRAT-2 "}, {5, "3"}, {41, " 05/05/2021 "}})}))
        << corsa->ErroreCaricamento.toStdString();
    EXPECT_EQ(Conta("Corsi"), 2);
    // The number is read up to the first character that does not fit, so 12abc gives 12.
    EXPECT_EQ(Corso(101, "Operatore").toLongLong(), 12);
    EXPECT_EQ(Corso(101, "TotIter").toLongLong(), 2); // half to even
    // The day comes first: 10/03/2018 is 10 March, not 3 October.
    EXPECT_EQ(Corso(101, "DataInizio").toDate(), QDate(2018, 3, 10));
    EXPECT_FALSE(Corso(101, "DataFine").isValid());
    EXPECT_EQ(Corso(101, "FineCorso").toBool(), true);
    EXPECT_FALSE(Corso(101, "CausaleSoppressione").isValid());
    EXPECT_EQ(Corso(101, "Rendicontato").toString(), "");
    EXPECT_EQ(Corso(102, "DataDetermina").toString(), "05/05/2021");
    EXPECT_FALSE(Corso(101, "DataDetermina").isValid());
    // Both values come trimmed from activity 102, the last line read, although 101 carries PRAT-1
    // and 2018.
    EXPECT_EQ(corsa->NumPraticaCaricata, "PRAT-2");
    EXPECT_EQ(corsa->AnnGestCaricata, "2021");
    EXPECT_FALSE(corsa->ctx.RendicontoTrasmessoCaricato);
    EXPECT_EQ(avanzamento.valore, 2);
}

TEST_F(CaricatoriAttivita, RicaricaTieneIDatiLocali)
{
    ASSERT_TRUE(Carica({RigaProgetto("101", {{43, "S"}}), RigaProgetto("102")}));
    // Without a WHERE both activities start the reload with the same stored values, so a later
    // difference comes from the file or from RendicontoTrasmesso, which the next statement sets
    // for 102 alone.
    db().Esegui("UPDATE Corsi SET Sportello = 2, InternoEsterno = 'I', OreTeoria = 40, Rendicontato = 'S', "
                "Certificato = 'S', FineCorso = 1");
    db().Esegui("UPDATE Corsi SET RendicontoTrasmesso = 1 WHERE IdAttivita = 102");
    ASSERT_TRUE(
        Carica({RigaProgetto("101", {{7, "NUOVO NOME"}, {43, "n"}}), RigaProgetto("102", {{43, ""}})}));
    // Survival is decided column by column: the reload replaces DenCorso, keeps Sportello and
    // InternoEsterno, and clears OreTeoria.
    EXPECT_EQ(Corso(101, "DenCorso").toString(), "NUOVO NOME");
    EXPECT_EQ(Corso(101, "Sportello").toLongLong(), 2);
    EXPECT_EQ(Corso(101, "InternoEsterno").toString(), "I");
    EXPECT_FALSE(Corso(101, "OreTeoria").isValid());
    EXPECT_EQ(Corso(101, "FineCorso").toBool(), false);
    EXPECT_EQ(Corso(102, "FineCorso").toBool(), true); // an empty field leaves it
    // RendicontoTrasmesso is not set on 101, so its stored S is cleared.
    EXPECT_EQ(Corso(101, "Rendicontato").toString(), "");
    EXPECT_EQ(Corso(102, "Rendicontato").toString(), "S"); // final report printed in definitive form
    EXPECT_EQ(Corso(102, "Certificato").toString(), "S");
    EXPECT_TRUE(corsa->ctx.RendicontoTrasmessoCaricato);

    // The same file again changes nothing.
    const QStringList prima = Righe("Corsi");
    ASSERT_TRUE(
        Carica({RigaProgetto("101", {{7, "NUOVO NOME"}, {43, "n"}}), RigaProgetto("102", {{43, ""}})}));
    EXPECT_EQ(Righe("Corsi"), prima);
}

TEST_F(CaricatoriAttivita, SoppressioneNuovaSenzaDomanda)
{
    // An intervention attached to 201 is already there.
    ASSERT_TRUE(Carica({RigaProgetto("301", {{20, "I"}, {31, "201"}})}));
    // Activity 301 names 201 in field 31 before 201 exists. Because 201 is still new when it
    // arrives with code 5, nothing is asked and both rows read 0 instead of 5.
    ASSERT_TRUE(Carica({RigaProgetto("201", {{35, "5"}})}));
    EXPECT_EQ(c.messaggi.Mostrati().size(), 0u);
    EXPECT_EQ(Corso(201, "CausaleSoppressione").toLongLong(), 0);
    EXPECT_EQ(Corso(301, "CausaleSoppressione").toLongLong(), 0);
}

TEST_F(CaricatoriAttivita, SoppressioneEsistenteChiedeAllUtente)
{
    // 201 has to be in the table before its code arrives; that is what makes the loader ask
    // instead of deciding silently.
    ASSERT_TRUE(Carica({RigaProgetto("201"), RigaProgetto("301", {{20, "I"}, {31, "201"}})}));

    // The answer is queued before the load because the question comes up while AggProgetti is
    // running.
    c.messaggi.Rispondi(Risposta::No);
    ASSERT_TRUE(Carica({RigaProgetto("201", {{35, " 5 "}, {28, "12"}, {27, "2018"}, {29, "0"}})}));
    // This is an ASSERT because Ultimo needs a message to return.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    const auto& domanda = c.messaggi.Ultimo();
    // The text names the activity with data from its line: 12 is field 28 and CORSO DI PROVA is
    // field 7.
    EXPECT_EQ(domanda.testo, "ATTENZIONE: l'attività 12 - 2018 - 0 - CORSO DI PROVA risulta soppressa da "
                             "archivio centrale.\r\n\r\n"
                             "Se non occorre effettuare dichiarazioni di spesa su questa attività, è "
                             "opportuno eliminarla dalla base "
                             "dati locale.\r\nEliminare l'attività (tutti i dati eventualmente imputati su "
                             "di essa verranno cancellati "
                             "senza possibilità di recupero) ?");
    EXPECT_EQ(domanda.titolo, TitoloDomanda);
    EXPECT_EQ(domanda.icona, platform::Icona::Nessuna);
    EXPECT_EQ(domanda.pulsanti, platform::Pulsanti::SiNo);
    // After No the code is stored on 201, with " 5 " trimmed to 5, and the attached 301 stays
    // without one.
    EXPECT_EQ(Corso(201, "CausaleSoppressione").toLongLong(), 5);
    EXPECT_FALSE(Corso(301, "CausaleSoppressione").isValid());

    // Asked again at the next load; Yes eliminates the activity and its interventions.
    c.messaggi.Rispondi(Risposta::Si);
    ASSERT_TRUE(Carica({RigaProgetto("201", {{35, "5"}})}));
    EXPECT_EQ(c.messaggi.Mostrati().size(), 2u);
    // The 5 already stored did not silence the question. After Yes both rows read 0, 301 included
    // because its field 31 points to 201.
    EXPECT_EQ(Corso(201, "CausaleSoppressione").toLongLong(), 0);
    EXPECT_EQ(Corso(301, "CausaleSoppressione").toLongLong(), 0);
    EXPECT_EQ(Conta("Corsi"), 2); // nothing deleted

    // A load without a code, or with "null", makes it active again.
    ASSERT_TRUE(Carica({RigaProgetto("201", {{35, "null"}})}));
    EXPECT_FALSE(Corso(201, "CausaleSoppressione").isValid());
    EXPECT_TRUE(c.messaggi.RisposteEsaurite());
}

TEST_F(CaricatoriAttivita, RigheRifiutate)
{
    // The start of the error is compared with inizio and its end with the file and line, so the
    // wording in between is not pinned down.
    struct Caso
    {
        const char* nome;
        QString riga;
        QString inizio;
    };
    // 256 is one above the largest byte. The key must be numeric as a whole, so "1 OR 1=1" is
    // refused, whereas 12abc in field 2 is accepted as 12. 31/02/2018 has the right shape but is
    // not a real day.
    const Caso casi[] = {
        {"byte oltre 255", RigaProgetto("1", {{5, "256"}}), "AggProgetti - 6 - "},
        {"chiave non numerica", RigaProgetto("1 OR 1=1"), "AggProgetti - 13 - "},
        {"chiave vuota", RigaProgetto(""), "AggProgetti - 13 - "},
        {"data non valida", RigaProgetto("1", {{21, "31/02/2018"}}), "AggProgetti - 13 - "},
        {"riga malformata", QStringLiteral("#1#,#A"), "AggProgetti - 6 - "},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        EXPECT_FALSE(Carica({RigaProgetto("9"), caso.riga}));
        EXPECT_TRUE(corsa->ErroreCaricamento.startsWith(caso.inizio))
            << corsa->ErroreCaricamento.toStdString();
        EXPECT_TRUE(corsa->ErroreCaricamento.endsWith("(file qv_proge.txt, riga 2)"))
            << corsa->ErroreCaricamento.toStdString();
    }
    EXPECT_FALSE(Carica({}));
    EXPECT_EQ(
        corsa->ErroreCaricamento,
        "AggCorsi - ATTENZIONE: il file qv_proge.txt con i dati dei CORSI è vuoto.Impossibile continuare.");
    EXPECT_EQ(c.messaggi.Mostrati().size(), 0u);
}

TEST_F(CaricatoriAttivita, DateEDetermine)
{
    ASSERT_TRUE(Carica({RigaProgetto("101")}));
    // 101 now has the flag and 555 will not, so the value left in ctx shows which line set it.
    db().Esegui("UPDATE Corsi SET RendicontoTrasmesso = 1");
    ASSERT_TRUE(basedata::AggDateProgetti(
        *corsa,
        File("date.txt", {Riga({"101", "x", "01/09/2018", "30/06/2019"}), Riga({"555", "x", "", "null"})}),
        QStringLiteral("Corsi")));
    // Fields 2 and 3 of the line carry the two dates; the start moves from 10 March, the default
    // of field 21, to 1 September.
    EXPECT_EQ(Corso(101, "DataInizio").toDate(), QDate(2018, 9, 1));
    EXPECT_EQ(Corso(101, "DataFine").toDate(), QDate(2019, 6, 30));
    EXPECT_EQ(Corso(555, "IdAttivita").toLongLong(), 555); // a row of its own
    EXPECT_FALSE(Corso(555, "NumPratica").isValid());
    EXPECT_FALSE(corsa->ctx.RendicontoTrasmessoCaricato); // from the last line
    EXPECT_EQ(avanzamento.valore, 1);                 // only qv_proge stepped the bar
    // An empty file counts as success here, while AggProgetti and AggSportelliDataDetermina refuse
    // one.
    EXPECT_TRUE(basedata::AggDateProgetti(*corsa, File("vuoto.txt", {}), QStringLiteral("Corsi")));

    // Two equal lines and a different one give two rows, and loading the file again must not add
    // more. L'1/03 shows that the third field is taken as text, not parsed as a date, and that an
    // apostrophe does not break the statement.
    const QString sportelli =
        File("sportelli.txt", {Riga({"55", "2018", "01/02/2018", "1"}),
                               Riga({"55", "2018", "01/02/2018", "1"}), Riga({"55", "2018", "L'1/03", "2"})});
    ASSERT_TRUE(
        basedata::AggSportelliDataDetermina(*corsa, sportelli, QStringLiteral("SportelloDataDetermina")));
    ASSERT_TRUE(
        basedata::AggSportelliDataDetermina(*corsa, sportelli, QStringLiteral("SportelloDataDetermina")));
    EXPECT_EQ(Conta("SportelloDataDetermina"), 2);
    const QString vuoto = File("qv_SportelloDataDetermina.txt", {});
    EXPECT_FALSE(
        basedata::AggSportelliDataDetermina(*corsa, vuoto, QStringLiteral("SportelloDataDetermina")));
    EXPECT_EQ(corsa->ErroreCaricamento, "AggSportelliDataDetermina - ATTENZIONE: il file " + vuoto +
                                            " è vuoto.Impossibile continuare.");
}

class CaricatoriAttivitaDebug : public FixtureCaricatori
{
protected:
    // With DEBUG passed to the base fixture, a failing AggProgetti also shows its error in a
    // message; RigheRifiutate expects no message for the same kind of failure.
    CaricatoriAttivitaDebug() : FixtureCaricatori({QStringLiteral("DEBUG")}) {}
};

TEST_F(CaricatoriAttivitaDebug, ErroreMostratoERiprovatoUnaVolta)
{
    EXPECT_FALSE(basedata::AggProgetti(*corsa, File("p.txt", {RigaProgetto("1", {{5, "300"}})}),
                                       QStringLiteral("Corsi")));
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().testo, corsa->ErroreCaricamento);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "TORVEXIN");
    EXPECT_EQ(c.messaggi.Ultimo().pulsanti, platform::Pulsanti::Ok);
    EXPECT_TRUE(corsa->ErroreCaricamento.startsWith("AggProgetti - 6 - "));

    // A loader with the plain trap shows nothing, in debug mode too.
    EXPECT_FALSE(
        basedata::AggCorsiPartner(*corsa, File("pp.txt", {Riga({"x"})}), QStringLiteral("CorsiPartner")));
    EXPECT_EQ(c.messaggi.Mostrati().size(), 1u);
}
