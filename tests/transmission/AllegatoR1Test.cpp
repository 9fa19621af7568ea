/*
 * Tests the building of the final-report attachment, which does more than write a file: it refills
 * the print table R1_2_184060 and marks the check-list rows as sent. Tests change the sample
 * database or the session clock, call CreaAllegatoR1, and compare the parsed records and the two
 * sets of tables. A refusal comes back as a reason, while an inconsistency that stops the program
 * arrives as a FineProgramma exception. In the failures tested here, the folder must end up empty
 * and the tables as they were before the call.
 */
#include "RendicontoDiProva.h"
#include "transmission/Allegati.h"

#include <gtest/gtest.h>

#include <QDir>

#include "platform/FineProgramma.h"
#include "support/FileDiProva.h"
#include "support/LocaleTemporaneo.h"

namespace {

using prova::NomeR1;
using prova::RendicontoDiProva;
using prova::Righe;

// Joins the sample report to gtest, with a new database for each TEST_F. Tests that need
// constructor arguments or several projects create RendicontoDiProva themselves, under other suite
// names because gtest does not mix TEST and TEST_F in one suite.
class AllegatoR1 : public ::testing::Test, public RendicontoDiProva
{};

} // namespace

TEST(AllegatoR1Esempio, ByteAByteConLaMacchinaItalianaEQuellaInglese)
{
    for (const QLocale& locale :
         {supporto::LocaleTemporaneo::Italia(), supporto::LocaleTemporaneo::RegnoUnito()}) {
        // Declared before the project, so the locale is already in force while the sample is built
        // and is released only after the project is destroyed. The Italian locale writes decimals
        // with a comma, which must not reach the file.
        supporto::LocaleTemporaneo macchina(locale);
        // A new project for each locale: a build marks the check list, so a second one on the same
        // database would not start from the same rows.
        RendicontoDiProva p;
        const transmission::EsitoAllegato esito = transmission::CreaAllegatoR1(p.c.ctx());
        ASSERT_EQ(esito.motivo, "") << locale.name().toStdString();
        EXPECT_EQ(esito.nomeFile, NomeR1);
        p.ConfrontaConAtteso(NomeR1);
        EXPECT_EQ(p.FileCartella(), QStringList({NomeR1}));
        EXPECT_TRUE(p.c.messaggi.Mostrati().empty());
    }
}

// The attachment holds tax codes, names and the operator's bank account, and stays in the program
// folder after a failed upload: its owner's only from its first byte.
TEST_F(AllegatoR1, LAllegatoEDelSoloProprietarioDalPrimoByte)
{
    // Counts the files actually inspected. Without it the test would pass even if the probe were
    // never called or never found a file.
    int controllati = 0;
    c.ctx().SondaFile = [&](const QString& passo, const QString&) {
        // Looks for the working name, the attachment's name followed by a dot, something and
        // ".tmp", as well as the final one, so the permissions are checked before the file gets
        // its definitive name.
        const QStringList scritti =
            QDir(c.cartella.Percorso()).entryList({NomeR1 + QStringLiteral(".*.tmp"), NomeR1}, QDir::Files);
        for (const QString& nome : scritti) {
            EXPECT_TRUE(supporto::SoloDelProprietario(Percorso(nome)))
                << passo.toStdString() << ' ' << nome.toStdString();
            ++controllati;
        }
        // With 0 the build goes on undisturbed, as the success required below confirms.
        return 0;
    };

    ASSERT_TRUE(transmission::CreaAllegatoR1(c.ctx()).Riuscito());

    EXPECT_GE(controllati, 3) << "the file seen at each step of its writing";
    // Checked once more at the end, because the last probe may come before the final step.
    EXPECT_TRUE(supporto::SoloDelProprietario(Percorso(NomeR1)));
}

TEST_F(AllegatoR1, OgniRecordHaISuoiCampi)
{
    Esegui("UPDATE OperazioneCheckList SET DescControllo = 'Verifica del registro' || char(13, 10) || 'presenze' "
           "WHERE CodItem = 3");
    ASSERT_TRUE(transmission::CreaAllegatoR1(c.ctx()).Riuscito());
    QStringList forme;
    for (const QStringList& campi : Record(NomeR1)) {
        forme << campi.value(0) + QString::number(campi.size());
    }
    // Each entry is the type letter with the number of fields, in file order, so a record that is
    // lost, moved or short by a field shows up here. The five D records are three documents and
    // two credit notes.
    EXPECT_EQ(forme, QStringList({"Z12", "A19", "B55", "C20", "D37", "D37", "D37", "D37", "D37", "E18", "E18",
                                  "E18", "E18", "I11", "I11", "I11", "L13", "X30", "X30", "X30", "Z3"}));
    // Documents by number, then the invoice's two credit notes; the macro-60 share is sent.
    EXPECT_EQ(Colonna("D", 9), QStringList({"000001", "000003", "000007", "000003", "000004"}));
    // Colonna counts fields from one, while value, at and mid count from zero: column 10 here is
    // what value(9) reads in an E record.
    EXPECT_EQ(Colonna("E", 10), QStringList({"17", "18", "17", "60"}));
    // The print table was refilled for this project: recognised amounts per macro cost item.
    EXPECT_EQ(Colonna("I", 9), QStringList({"17", "18", "60"}));
    // These three amounts add up to 930.50 (450.00 + 400.00 + 80.50), the recognised total
    // expected in the B record below.
    EXPECT_EQ(Colonna("I", 10), QStringList({"450.00", "400.00", "80.50"}));
    // B totals: advances, shares of the project, recognised for the activity.
    const QStringList b = DiTipo(NomeR1, "B").value(0);
    // The last four of the 55 fields, at indexes 51 to 54.
    EXPECT_EQ(b.mid(51, 4), QStringList({"1500.00", "1180.00", "930.50", "20240720"}));
    // L: the notes on one line. X: the items by sequence, the text cut to 200 characters.
    EXPECT_EQ(DiTipo(NomeR1, "L").value(0).value(10), "Verifica conclusa  senza rilievi");
    EXPECT_EQ(Colonna("X", 12), QStringList({"1", "2", "3"}));
    EXPECT_EQ(Colonna("X", 13).value(0), QString(200, QLatin1Char('C')));
    // The CR LF stored at the top of the test becomes two blanks, one for each character, since a
    // line break inside a field would split the record.
    EXPECT_EQ(Colonna("X", 13).value(2), "Verifica del registro  presenze");
    EXPECT_EQ(Colonna("X", 26).value(1), "Due fatture  senza timbro");
    EXPECT_EQ(TabelleStampa().value(0), "2016/45|17|MACRO 17|0|500|450");
}

TEST_F(AllegatoR1, NumeroDiTrasmissioneDelProgetto)
{
    // The last number sent is 4, so this build is number 5, and after installation 7 the name ends
    // in "75". No period appears in this name, as the report covers the whole project.
    Esegui("INSERT INTO Rendiconti_Trasmessi VALUES ('A', 123, 40, '2016', '2016/45', 4)");
    EXPECT_EQ(transmission::CreaAllegatoR1(c.ctx()).nomeFile, "TORVEXIN_R1_2016-45_75.A123");
}

TEST_F(AllegatoR1, Bando71Del2016MandaZeroSulla62SoloNelRendiconto)
{
    c->CodDiret = "71";
    // The call code is moved in the session, in Corsi and in the declaration periods together, so
    // that they keep describing one project.
    Esegui("UPDATE Corsi SET CodDiret = 71");
    Esegui("UPDATE Periodi_Dichiarazione SET CodDiret = 71");
    // Call 71 needs macro items for the activity's desk: without them the print table has no rows
    // for the project and the build is refused, as a case further down shows.
    Esegui("INSERT INTO VociCostoDirettivaSportello (CodDiret, AnnGest, CodSportello, Cod_MacroVoce, "
           "Cod_VoceCosto) "
           "VALUES (71, '2016', 1, 17, 1), (71, '2016', 1, 62, 1)");
    Documento("000008", 3, {"R 62", QDate(2024, 5, 1), "Costi indiretti", "", QDate(2024, 5, 2), 35.0});
    // The share has 35.00 declared and 30.00 recognised, two different amounts, so the checks
    // below can tell which one was set to zero.
    Quota("000008", 62, 1, 35.0, "20241", 30.0);
    ASSERT_TRUE(transmission::CreaAllegatoR1(c.ctx()).Riuscito());
    const QList<QStringList> e = DiTipo(NomeR1, "E");
    ASSERT_EQ(e.size(), 5);
    // Only the declared amount at index 12 becomes 0.00; the recognised 30.00 at index 15 is still
    // sent.
    EXPECT_EQ(e.at(4).mid(8, 9),
              QStringList({"000008", "62", "1", "501", "0.00", "123/2016", "20160305", "30.00", ""}));
    EXPECT_EQ(e.at(0).value(12), "600.00");

    // The declaration built from the same rows sends the 35.00 unchanged, so the zero belongs to
    // the report's records and is not written to the database.
    const transmission::EsitoAllegato dichiarazione = transmission::CreaAllegatoDPS(c.ctx());
    ASSERT_TRUE(dichiarazione.Riuscito()) << dichiarazione.motivo.toStdString();
    QStringList importi;
    for (const QStringList& campi : DiTipo(dichiarazione.nomeFile, "E")) {
        importi << campi.value(9) + ":" + campi.value(12);
    }
    EXPECT_EQ(importi, QStringList({"17:600.00", "17:100.00", "62:35.00"}));
}

TEST_F(AllegatoR1, NomeDellaBancaDiSessantaCaratteriTagliatoACinquanta)
{
    const QString nome = QStringLiteral("BANCA DI CREDITO COOPERATIVO DELLE VALLI E DEI MONTI DI PROVA");
    // Guards the length of the literal: the stored name must be 60 characters, longer than the 50
    // that the field takes, or the cut would not be tested.
    ASSERT_EQ(nome.size(), 61);
    Esegui("UPDATE Rendiconti_Frontespizio_Sez3 SET ContDesBanca = ?", {nome.left(60)});
    ASSERT_TRUE(transmission::CreaAllegatoR1(c.ctx()).Riuscito());
    const QStringList b = DiTipo(NomeR1, "B").value(0);
    ASSERT_EQ(b.size(), 55);
    EXPECT_EQ(b.at(47), nome.left(50));
}

TEST_F(AllegatoR1, RevisoreRegionaleSenzaDatiDIscrizione)
{
    // The flag alone decides: with S the four registration fields go out empty although the
    // auditor's row has the data, while N and an empty flag both send them.
    const std::pair<const char*, QStringList> casi[] = {
        {"S", {"", "", "", ""}},
        {"N", {"12345", "19990421", "678", "19990521"}},
        {"", {"12345", "19990421", "678", "19990521"}},
    };
    for (const auto& [regionale, attesi] : casi) {
        Esegui("UPDATE RevisoreAnagrafica SET RevisoreRegionale = ?", {QString::fromLatin1(regionale)});
        ASSERT_TRUE(transmission::CreaAllegatoR1(c.ctx()).Riuscito()) << regionale;
        const QStringList b = DiTipo(NomeR1, "B").value(0);
        ASSERT_EQ(b.size(), 55);
        EXPECT_EQ(b.mid(37, 4), attesi) << regionale;
    }
    // A regional auditor needs no registration numbers.
    Esegui("UPDATE RevisoreAnagrafica SET RevisoreRegionale = 'S', Num_DM_Iscrizione = NULL, "
           "Num_Pubbli_Iscrizione = ''");
    // The same missing numbers make the build fail for an auditor who is not regional, as a case
    // in the next test shows.
    EXPECT_TRUE(transmission::CreaAllegatoR1(c.ctx()).Riuscito());
}

TEST(AllegatoR1NonCreato, NessunFileENessunaModifica)
{
    struct Caso
    {
        const char* sql;
        QString motivo;
    };
    // The cases go from missing rows and empty values to values a record cannot carry. Text such
    // as "molto" can stand in an amount column because SQLite accepts it there, so the build has
    // to detect it when it writes the E record.
    const Caso casi[] = {
        {"DELETE FROM Corsi", "Manca l'attività 501 della pratica 2016/45 (tabella Corsi)."},
        {"UPDATE Corsi SET DataStampa = ''",
         "Manca la data della stampa definitiva del rendiconto della pratica 2016/45 (Corsi.DataStampa)."},
        {"UPDATE Corsi SET DataDetermina = NULL",
         "Manca la data della determina della pratica 2016/45 (Corsi.DataDetermina)."},
        {"DELETE FROM Operatore", "Manca l'operatore A 123 nella tabella Operatore."},
        {"DELETE FROM QuoteParte", "La pratica 2016/45 non ha quote parte: manca il totale rendicontato."},
        {"DELETE FROM QuoteParteMV",
         "L'attività 501 non ha importi riconosciuti per macro voce: manca il totale riconosciuto."},
        {"UPDATE Rendiconti SET TotaleAnticipiEuro = NULL",
         "Manca il totale degli anticipi ricevuti della pratica 2016/45 (Rendiconti.TotaleAnticipiEuro)."},
        {"DELETE FROM Rendiconti", "Manca il rendiconto della pratica 2016/45 (tabella Rendiconti)."},
        {"UPDATE Rendiconti SET IdRevisore = ''",
         "Non è stato scelto il revisore del rendiconto della pratica 2016/45."},
        {"DELETE FROM Rendiconti_Frontespizio_Sez3", "Manca il frontespizio del rendiconto della pratica "
                                                     "2016/45 (tabella Rendiconti_Frontespizio_Sez3)."},
        {"DELETE FROM RevisoreAnagrafica",
         "Manca il revisore 00001 nell'anagrafica dei revisori (tabella RevisoreAnagrafica)."},
        {"UPDATE RevisoreAnagrafica SET Num_Pubbli_Iscrizione = NULL",
         "Manca il dato Num_Pubbli_Iscrizione del revisore 00001, che non è un revisore regionale."},
        {"DELETE FROM VociCostoDirettivaSportello", "La tabella di stampa del rendiconto (R1_2_184060) non "
                                                    "ha righe per la pratica 2016/45: il bando non ha "
                                                    "macro voci nello sportello dell'attività."},
        {"UPDATE Corsi SET IdOperazione = NULL", "La prima attività della pratica 2016/45 non ha "
                                                 "un'operazione: la check list non può essere trasmessa."},
        {"UPDATE OperazioneCheckList SET IdOperazione = 9002",
         "La check list dell'operazione 9001 non ha voci (tabella OperazioneCheckList): il rendiconto non "
         "può essere "
         "trasmesso senza."},
        {"DELETE FROM OperazioneNumCheckList",
         "Manca l'intestazione della check list dell'operazione 9001 (tabella OperazioneNumCheckList)."},
        {"UPDATE OperazioneCheckList SET Raccomandazioni = 'Vedi #3' WHERE CodItem = 3",
         "Il record X (voce 3 della check list dell'operazione 9001) non può essere scritto: il campo 27 "
         "(Raccomandazioni) contiene il carattere \"#\", che nell'allegato separa i campi."},
        {"UPDATE Rendiconti SET NoteVerbale = 'Nota ☺'",
         "Il record L (verbale di svincolo saldo della pratica 2016/45) non può essere scritto: il campo 11 "
         "(NoteVerbale) contiene il carattere \"☺\", che l'allegato (codifica windows-1252) non può "
         "rappresentare."},
        {"UPDATE QuoteParte SET ImportoRiconosciuto = 'molto' WHERE Cod_MacroVoce = 18",
         "Il record E (quota parte del giustificativo 000001, voce 18.2) non può essere scritto: il campo 16 "
         "(ImportoRiconosciuto) contiene un valore che non si può leggere (\"molto\")."},
    };
    for (const Caso& caso : casi) {
        RendicontoDiProva p;
        // A file left from an earlier build must go too, otherwise it could be taken for the
        // result of this one.
        supporto::ScriviByte(p.Percorso(NomeR1), "vecchio");
        p.Esegui(caso.sql);
        // The snapshots are taken after the statement and before the build, so they contain the
        // spoiled data and any difference afterwards comes from the build.
        const QStringList checkList = p.CheckList();
        const QStringList tabelle = p.TabelleStampa();
        const transmission::EsitoAllegato esito = transmission::CreaAllegatoR1(p.c.ctx());
        EXPECT_EQ(esito.nomeFile, "") << caso.sql;
        EXPECT_EQ(esito.motivo, caso.motivo) << caso.sql;
        EXPECT_EQ(p.FileCartella(), QStringList()) << caso.sql;
        // A build that succeeds marks the check list and refills the print table, so a refusal, at
        // whatever record it comes, must leave no such change behind.
        EXPECT_EQ(p.CheckList(), checkList) << caso.sql;
        EXPECT_EQ(p.TabelleStampa(), tabelle) << caso.sql;
        EXPECT_TRUE(p.c.messaggi.Mostrati().empty()) << caso.sql;
    }
}

TEST_F(AllegatoR1, SegniDellaCheckListSuDueGiorni)
{
    // A second activity of another operation: its rows are marked too, but sent by no X record.
    Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, ProgrAttivita, "
           "Sportello, IdOperazione) VALUES (502, 'A', 123, 40, '2016', '2016/45', 2, 1, 9002)");
    Voce(9002, 1, "Altra operazione", "", "");
    const QStringList prima = CheckList();
    // A row reads operation, item, FlagStampata, DataStampa, DataStampaTX and a number. NULL is
    // spelled out as <NULL>, so it stays distinct from the empty text in the next column.
    EXPECT_EQ(prima.value(0), "9001|1|N|<NULL>||0");

    ASSERT_TRUE(transmission::CreaAllegatoR1(c.ctx()).Riuscito());
    // All four rows get the flag and the day of the build, but only those of operation 9001 get
    // 777; the row of 9002 keeps 0.
    EXPECT_EQ(CheckList(),
              QStringList({"9001|1|S|2024-07-20|20240720|777", "9001|2|S|2024-07-20|20240720|777",
                           "9001|3|S|2024-07-20|20240720|777", "9002|1|S|2024-07-20|20240720|0"}));
    EXPECT_EQ(Colonna("X", 28), QStringList({"S", "S", "S"}));
    EXPECT_EQ(Colonna("X", 29), QStringList({"20240720", "20240720", "20240720"}));
    EXPECT_EQ(Colonna("X", 23), QStringList({"777", "777", "777"}));

    // The next day nothing changes: the records repeat the first transmission date.
    c->Adesso = [] { return QDateTime(QDate(2024, 7, 21), QTime(9, 0)); };
    ASSERT_TRUE(transmission::CreaAllegatoR1(c.ctx()).Riuscito());
    EXPECT_EQ(CheckList().value(1), "9001|2|S|2024-07-20|20240720|777");
    EXPECT_EQ(Colonna("X", 29), QStringList({"20240720", "20240720", "20240720"}));
    // Column 30 follows the day of the build, while column 29 keeps the day the item was first
    // sent.
    EXPECT_EQ(Colonna("X", 30), QStringList({"20240721", "20240721", "20240721"}));

    // An item saved again in the check-list window gets the day of the next build.
    Esegui("UPDATE OperazioneCheckList SET FlagStampata = 'N' WHERE IdOperazione = 9001 AND CodItem = 2");
    c->Adesso = [] { return QDateTime(QDate(2024, 7, 22), QTime(9, 0)); };
    ASSERT_TRUE(transmission::CreaAllegatoR1(c.ctx()).Riuscito());
    // Only the item whose flag went back to N takes the new day. The other two keep 20 July, so
    // the dates of one check list may differ.
    EXPECT_EQ(CheckList().mid(0, 3),
              QStringList({"9001|1|S|2024-07-20|20240720|777", "9001|2|S|2024-07-22|20240722|777",
                           "9001|3|S|2024-07-20|20240720|777"}));
    EXPECT_EQ(Colonna("X", 29), QStringList({"20240720", "20240722", "20240720"}));
}

TEST_F(AllegatoR1, UnaCheckListStampataPrimaDellaDataDiTrasmissioneSiAllinea)
{
    // The rows are flagged as printed but have no transmission date, and their print dates differ:
    // 2 July for item 1, 5 July for the others.
    Esegui(
        "UPDATE OperazioneCheckList SET FlagStampata = 'S', DataStampa = '2024-07-02', DataStampaTX = NULL "
        "WHERE CodItem = 1");
    Esegui(
        "UPDATE OperazioneCheckList SET FlagStampata = 'S', DataStampa = '2024-07-05', DataStampaTX = NULL "
        "WHERE CodItem <> 1");
    ASSERT_TRUE(transmission::CreaAllegatoR1(c.ctx()).Riuscito());
    // All three rows take the earliest print date, 2 July, and the build day as transmission date.
    // The previous test differs: there the rows already had a transmission date, and their print
    // dates were left apart.
    EXPECT_EQ(CheckList(),
              QStringList({"9001|1|S|2024-07-02|20240720|777", "9001|2|S|2024-07-02|20240720|777",
                           "9001|3|S|2024-07-02|20240720|777"}));
}

TEST(AllegatoR1Debug, IlNomeRestituitoEQuelloDelRecordAEDelFile)
{
    RendicontoDiProva p({QStringLiteral("DEBUG")});
    const transmission::EsitoAllegato esito = transmission::CreaAllegatoR1(p.c.ctx());
    EXPECT_EQ(esito.nomeFile, "DEBUG_" + NomeR1);
    EXPECT_EQ(p.FileCartella(), QStringList({esito.nomeFile}));
    const QStringList a = p.DiTipo(esito.nomeFile, "A").value(0);
    ASSERT_EQ(a.size(), 19);
    // The name in the A record must be the prefixed one, since the file on disk and the returned
    // name carry the prefix as well.
    EXPECT_EQ(a.at(11), esito.nomeFile);
    // Two messages are expected, in this order: the notice about the changed name, then the
    // comparison of the selected project with the one found in the print table.
    ASSERT_EQ(p.c.messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(p.c.messaggi.Mostrati().at(0).titolo, "Modalità DEBUG");
    EXPECT_EQ(p.c.messaggi.Mostrati().at(1).testo,
              "Pratica Selezionata=2016/45    pratica Tabella R1_2_184060 =2016/45");
}

TEST(AllegatoR1Arresto, TabellaDiStampaDiUnAltroProgetto)
{
    RendicontoDiProva p;
    // Something outside the build writes another project's number into the refilled table.
    p.Esegui(
        "CREATE TRIGGER AltraPratica AFTER INSERT ON R1_2_184060 BEGIN UPDATE R1_2_184060 SET NumPratica = "
        "'ALTRA'; END");
    const QStringList checkList = p.CheckList();
    const QStringList tabelle = p.TabelleStampa();
    // The stop must come as an exception, so a normal return is the failure. The handler is empty
    // because what matters is checked afterwards: the message shown and the state left behind.
    try {
        transmission::CreaAllegatoR1(p.c.ctx());
        ADD_FAILURE() << "il programma non termina";
    } catch (const platform::FineProgramma&) {
    }
    const supporto::MessaggioMostrato& messaggio = p.c.messaggi.Ultimo();
    EXPECT_EQ(messaggio.testo, "Si è verificato un errore durante la scrittura del tipo reocrd 'I'\r\n"
                               "Impossibile proseguire. L'applicativo verrà terminato\r\n"
                               "Contattare l'assistenza tecnica riportando questo messaggio.");
    EXPECT_EQ(messaggio.titolo, "Errore scrittura dati tipo 'I'");
    EXPECT_EQ(messaggio.icona, platform::Icona::Critico);
    EXPECT_EQ(p.FileCartella(), QStringList());
    EXPECT_EQ(p.CheckList(), checkList);
    // The refill and the trigger's change to it must both be undone, so the table is again what it
    // was before the call.
    EXPECT_EQ(p.TabelleStampa(), tabelle);
}

TEST(AllegatoR1Arresto, DataDiStampaDellaCheckListDopoOggi)
{
    RendicontoDiProva p(QStringList{});
    // The support address is written after the project is created and must still appear in the
    // message, so the build has to read it from this ini file.
    p.c.cartella.ScriviIni("[CONNESSIONE]\nMailAssistenzaCheckList=aiuto@prova.example\n");
    // The clock was put back after an earlier build.
    p.Esegui("UPDATE OperazioneCheckList SET FlagStampata = 'S', DataStampa = '2024-08-01', DataStampaTX = "
             "'20240801' WHERE CodItem = 2");
    // One item is dated 1 August, after the build day of 20 July, and the others 1 July: a single
    // date in the future is enough to stop the program.
    p.Esegui("UPDATE OperazioneCheckList SET FlagStampata = 'S', DataStampa = '2024-07-01', DataStampaTX = "
             "'20240701' WHERE CodItem <> 2");
    const QStringList checkList = p.CheckList();
    EXPECT_THROW(transmission::CreaAllegatoR1(p.c.ctx()), platform::FineProgramma);
    const supporto::MessaggioMostrato& messaggio = p.c.messaggi.Ultimo();
    EXPECT_EQ(messaggio.testo,
              "Si è verificato un errore di incoerenza nella data della checklist!\r\n"
              "Contattare l'assistenza aiuto@prova.example riportando questo messaggio eallegando "
              "la base dati.\r\nL'applicativo si chiuderà automaticamente.");
    EXPECT_EQ(messaggio.titolo, "Controllo Data Stampa check List");
    EXPECT_EQ(p.FileCartella(), QStringList());
    // The stop leaves the inconsistent dates as they were, so they can still be examined in the
    // database the message asks the user to send.
    EXPECT_EQ(p.CheckList(), checkList);
}
