/*
 * Tests the checks that an exchange file passes before it is imported: its name, the state of its
 * project in the database, the layout and encoding of its lines, and the safety copy of the
 * database. The fixture writes a file, prepares a run on it, opens the log and calls
 * ControllaFileImport; the tests then compare the result with the log, the message boxes and the
 * values left in stato. Refused names and contents are explained in the log, while a name that
 * cannot be split or converted raises one critical box and leaves the log at its header. The last
 * tests call the lookups and the field splitter directly.
 */
#include "exchange/ControlloFileImport.h"

#include <cerrno>

#include "ImportazioneDiProva.h"
#include "exchange/CopiaImportazione.h"
#include "exchange/RegistroImportazione.h"
#include "exchange/ValidatoriImport.h"
#include "support/FileDiProva.h"
#include "support/FinestreDiProva.h"

namespace {

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

// Controlla and Rifiuto work as a pair: the first runs the checks on a file, the second reads the
// log that belongs to that file's name. The run, its state and the database come from the base
// class.
class ControlloFile : public prova::ImportazioneDiProva
{
protected:
    // Runs the checks on a file of that name and content; the log's lines after its header.
    bool Controlla(const QString& nome,
                   const QStringList& righe = {prova::RigaZ(), prova::RigaA(), prova::RigaZ()})
    {
        // The file is written under the given name because the checks judge the name as well as
        // the lines. The default content is a header, one A record and a closing line equal to the
        // header, so a test about names or database state is not refused for its content.
        const QString percorso = ScriviFile(righe, nome);
        // A new log each time, under the same header.
        QFile::remove(PercorsoLog(exchange::SostPunto(nome) + ".log"));
        Prepara(percorso);
        // EXPECT and not ASSERT: googletest's ASSERT macros return without a value, which does not
        // compile in a method returning bool. The log must be open before the checks run, since
        // their refusals are read from it.
        EXPECT_TRUE(exchange::ApriFileLog(corsa));
        return exchange::ControllaFileImport(corsa);
    }
    // The default is the log of TORVEXIN_71_2016_12-2016_2.A123, whose dot SostPunto turns into an
    // underscore. A test that uses another file name has to pass its own log name, or it reads the
    // wrong log.
    QStringList Rifiuto(const QString& nome = QStringLiteral("TORVEXIN_71_2016_12-2016_2_A123.log"))
    {
        // The header takes seven lines, so what is left is the refusal. An empty list means that
        // nothing was logged after the header; mid also returns an empty list when there are fewer
        // than seven lines.
        return RigheLog(nome).mid(7);
    }
};

TEST_F(ControlloFile, NomiDelFile)
{
    // The closing "" is a blank line that the log holds after these messages. The lists are
    // compared whole, so it has to be there; the message for an unknown project has none.
    const QStringList formato{"Il nome del file deve rispettare il seguente formato:",
                              "TORVEXIN_CodDiret_AnnGest_NumPrat_NumProgr.GrupOperCodOper", ""};
    const QStringList operatore{"L'operatore indicato nel nome del file NON",
                                "corrisponde a quello presente nella base dati.", ""};
    struct Caso
    {
        const char* nome;
        QStringList log; // empty: the name passes
    };
    // Letter case is ignored in the prefix but not in the operator: "torvexin" passes and "a123"
    // does not. The call number is compared as a number, so 071 equals 71, whereas the operator is
    // compared as text, so A0123 differs from A123. Whatever follows the first dot counts as the
    // operator, which is why "A123.txt" is refused for that reason and not for its format.
    const Caso casi[] = {
        {"torvexin_71_2016_12-2016_2.A123", {}},
        {"TORVEXIN_071_2016_12-2016_2.A123", {}},
        {"TORVEXIN_71_2016 _12-2016_2.A123", formato},
        {"TORVEXIN_71_2016_12-2016_2.a123", operatore},
        {"TORVEXIN_71_2016_12-2016_2.A0123", operatore},
        {"TORVEXIN_71_2016_12-2016_2.A123.txt", operatore},
        {"TORVEXIN71.A123", formato},
        {"ALTRO_71_2016_12-2016_2.A123", formato},
        {"TORVEXIN_72_2016_12-2016_2.A123", formato},
        {"TORVEXIN_71_2015_12-2016_2.A123", formato},
        {"TORVEXIN_71_2016_12-2016_X.A123", formato},
        {"TORVEXIN_71_2016_12-2016_.A123", formato},
        {"TORVEXIN_71_2016_99-2016_2.A123", {"Numero di pratica non valido - 99-2016"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QString nome = QString::fromUtf8(caso.nome);
        c.messaggi.Azzera();
        const bool accettato = Controlla(nome);
        EXPECT_EQ(accettato, caso.log.isEmpty());
        EXPECT_EQ(Rifiuto(exchange::SostPunto(nome) + ".log"), caso.log);
        if (accettato) {
            // The name spells the project 12-2016, but the state must hold the database's
            // spelling, 12/2016. The progressive is the last part before the dot, here 2.
            EXPECT_EQ(stato.NumPraticaImport, "12/2016");
            EXPECT_EQ(stato.NumProgrImport, 2);
        }
    }
}

TEST_F(ControlloFile, UnNomeIllegibileFinisceNelRiquadroDiErrore)
{
    struct Caso
    {
        const char* nome;
        // A nullptr stands for a case where only the number of boxes and the critical icon are
        // checked, not the text.
        const char* errore;
    };
    // These names fail while being split or converted, before any comparison: parts missing, a
    // call number that is not a number or is empty, a progressive too large to hold. Compare
    // "TORVEXIN_71_2016_12-2016_X.A123" in the test above, which is refused in the log as a wrong
    // format.
    const Caso casi[] = {
        {"TORVEXIN_71_2016_12-2016_2A123",
         "5 - Chiamata di routine o argomento non validi: il nome del file non "
         "contiene tutte le parti del formato "
         "TORVEXIN_CodDiret_AnnGest_NumPrat_NumProgr.GrupOperCodOper"},
        {"TORVEXIN_71_2016.A123", nullptr},
        {"TORVEXIN_71", nullptr},
        {"TORVEXIN_7x_2016_12-2016_2.A123",
         "13 - Tipo non corrispondente: la direttiva \"7x\" del nome del file non è un numero"},
        {"TORVEXIN__2016_12-2016_2.A123", nullptr},
        {"TORVEXIN_71_2016_12-2016_40000.A123",
         "6 - Overflow: il progressivo \"40000\" del nome del file è troppo grande"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        c.messaggi.Azzera();
        const QString nome = QString::fromUtf8(caso.nome);
        EXPECT_FALSE(Controlla(nome));
        // Ultimo below needs at least one message, hence ASSERT. A failure here leaves the whole
        // test, so the cases after it do not run.
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
        if (caso.errore != nullptr) {
            supporto::ExpectMessaggio(c.messaggi, QString::fromUtf8(caso.errore), "TORVEXIN", Icona::Critico);
        }
        EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Critico);
        // Nothing is logged for an error.
        EXPECT_EQ(Rifiuto(exchange::SostPunto(nome) + ".log"), QStringList());
    }
    // Checked once after the loop: none of these names got as far as the safety copy.
    EXPECT_FALSE(QFile::exists(CopiaImport()));
}

TEST_F(ControlloFile, PraticaConBarraRovesciaEAttivitaPrima)
{
    // The C++ escape leaves a single backslash in the SQL text. A slash and a backslash both
    // become a hyphen in a file name, so the name used below stays 12-2016.
    Esegui("UPDATE Corsi SET NumPratica = '12\\2016' WHERE NumPratica = '12/2016'");
    // The header has to carry the project as the database spells it, so field 5 changes together
    // with the table. The same line serves as header and closing record, which must be equal.
    const QString testata = prova::RigaZ({{5, "12\\2016"}});
    EXPECT_TRUE(Controlla("TORVEXIN_71_2016_12-2016_2.A123", {testata, testata}));
    EXPECT_EQ(stato.NumPraticaImport, "12\\2016");
    // The project's first activity by ProgrAttivita, not the first row found.
    EXPECT_EQ(stato.IdAttivitaImport, 5);
}

TEST_F(ControlloFile, RendicontoTrasmessoEVerbale)
{
    // One transmitted activity among the project's is enough.
    Esegui("UPDATE Corsi SET RendicontoTrasmesso = 1 WHERE IdAttivita = 7");
    EXPECT_FALSE(Controlla("TORVEXIN_71_2016_12-2016_2.A123"));
    EXPECT_EQ(Rifiuto(), QStringList{"Rendiconto già trasmesso per la pratica 12/2016"});
    // Cleared so that the next results depend on the Rendiconti row alone.
    Esegui("UPDATE Corsi SET RendicontoTrasmesso = 0");

    // A row without a report number does not block the import; the same row with NumVerbale 44
    // does.
    Esegui("INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica, NumVerbale) "
           "VALUES ('A', 123, '2016', '12/2016', NULL)");
    EXPECT_TRUE(Controlla("TORVEXIN_71_2016_12-2016_2.A123"));
    Esegui("UPDATE Rendiconti SET NumVerbale = 44");
    EXPECT_FALSE(Controlla("TORVEXIN_71_2016_12-2016_2.A123"));
    EXPECT_EQ(Rifiuto(), QStringList{"Verbale di svincolo saldo già compilato per la pratica 12/2016"});
}

TEST_F(ControlloFile, ImpaginazioneDelFile)
{
    const QString nome = QStringLiteral("TORVEXIN_71_2016_12-2016_2.A123");
    const QString percorso = QDir(file.path()).filePath(nome);

    // The explicit empty list replaces the default lines and gives a file with no lines at all.
    EXPECT_FALSE(Controlla(nome, {}));
    EXPECT_EQ(Rifiuto(), QStringList{"Il file " + percorso + " è vuoto."});

    // Lines of blanks are not empty and hold no record, but no header either.
    EXPECT_FALSE(Controlla(nome, {"   ", " "}));
    EXPECT_EQ(Rifiuto(), QStringList{"Il file non inizia con il record di testata (#Z#). (riga 1)"});
    // Both blank lines count as lines of the file, yet neither counts as a record.
    EXPECT_EQ(stato.contatori.NumRigheFile, 2);
    EXPECT_EQ(stato.contatori.NumRecordFile, 0);

    EXPECT_FALSE(Controlla(nome, {prova::RigaZ(), "#A#,#x#y#", prova::RigaA(), prova::RigaZ()}));
    EXPECT_EQ(Rifiuto(), (QStringList{"File: " + percorso, "il separatore dei campi non è sempre ','", "oppure",
                                      "il delimitatore dei campi non è sempre '#' (riga 2)"}));

    QStringList corta = prova::CampiA();
    corta.removeLast();
    // The short record is the fourth line because the blank third one is counted too, so the
    // number matches what a text editor shows. The line total is 5, including the line after the
    // short record; the record total stays at 2 although four lines hold text.
    EXPECT_FALSE(Controlla(nome, {prova::RigaZ(), prova::RigaA(), "", prova::Riga(corta), prova::RigaZ()}));
    EXPECT_EQ(Rifiuto(), QStringList{"Il numero dei campi non è corretto. (riga 4)"});
    EXPECT_EQ(stato.contatori.NumRigheFile, 5);
    EXPECT_EQ(stato.contatori.NumRecordFile, 2);

    // Blank lines and blanks around the records, as the checks trim them, pass.
    EXPECT_TRUE(Controlla(nome, {"", "  " + prova::RigaZ(), prova::RigaA(), " ", prova::RigaZ() + " ", ""}));
    EXPECT_EQ(stato.RecordFileA, 1);
}

// A file that is not whole, or not the one its name says, or not written as the export writes it,
// is refused before anything of it is staged, naming the line.
TEST_F(ControlloFile, FileCheNonCorrispondeAlleSueRighe)
{
    const QString nome = QStringLiteral("TORVEXIN_71_2016_12-2016_2.A123");
    const QString percorso = QDir(file.path()).filePath(nome);
    const QString z = prova::RigaZ();
    const QString a = prova::RigaA();
    const QString b = prova::RigaB();
    // Common start of the header mismatches. Each case adds the field at fault, the value found
    // and the value expected.
    const QString diversa = "Il record di testata (#Z#) non corrisponde al nome del file e alla base dati: ";
    struct Caso
    {
        const char* descrizione;
        QStringList righe;
        QString rifiuto; // "": the file passes
    };
    // Field keys differ by helper: RigaZ and RigaB count from 0, RigaA from 1. Key 12 is thus the
    // description in both an A and a B record, but the message says field 12 for the first and 13
    // for the second. The cases also fix which fault wins: the truncated file lacks a closing
    // record too, yet its field count is reported, and the header with a control character is
    // reported for that and not for differing from the closing line.
    const Caso casi[] = {
        {"completo", {z, a, b, z}, ""},
        {"solo testata e chiusura", {z, z}, ""},
        {"senza chiusura", {z, a, b},
         "Il file non termina con il record di chiusura (#Z#): il file potrebbe essere incompleto. (riga 3)"},
        {"solo testata", {z},
         "Il file non termina con il record di chiusura (#Z#): il file potrebbe essere incompleto. (riga 1)"},
        {"troncato a metà riga", {z, a, "#A#,#71#,#2016#"}, "Il numero dei campi non è corretto. (riga 3)"},
        {"chiusura diversa", {z, a, prova::RigaZ({{6, "3"}})},
         "Il record di chiusura (#Z#) è diverso dal record di testata: il file potrebbe essere incompleto "
         "o alterato. (riga 3)"},
        {"senza testata", {a, z}, "Il file non inizia con il record di testata (#Z#). (riga 1)"},
        {"chiusura a metà", {z, a, z, a, z},
         "Il file contiene un record di chiusura (#Z#) prima dell'ultima riga: potrebbe essere l'unione "
         "di più file. (riga 3)"},
        {"campo in più", {prova::RigaZ({{7, "X"}}), a, prova::RigaZ({{7, "X"}})},
         "Il numero dei campi non è corretto. (riga 1)"},
        {"campo in meno", {"#Z#,#71#,#2016#,#A#,#123#,#12/2016#", a, "#Z#,#71#,#2016#,#A#,#123#,#12/2016#"},
         "Il numero dei campi non è corretto. (riga 1)"},
        {"altra direttiva", {prova::RigaZ({{1, "72"}}), a, prova::RigaZ({{1, "72"}})},
         diversa + "la direttiva \"72\" invece di \"71\". (riga 1)"},
        {"direttiva con zero iniziale", {prova::RigaZ({{1, "071"}}), a, prova::RigaZ({{1, "071"}})}, ""},
        {"altro anno", {prova::RigaZ({{2, "2015"}}), prova::RigaZ({{2, "2015"}})},
         diversa + "l'anno di gestione \"2015\" invece di \"2016\". (riga 1)"},
        {"altro operatore", {prova::RigaZ({{3, "B"}}), prova::RigaZ({{3, "B"}})},
         diversa + "l'operatore \"B123\" invece di \"A123\". (riga 1)"},
        {"altro numero di operatore", {prova::RigaZ({{4, "124"}}), prova::RigaZ({{4, "124"}})},
         diversa + "l'operatore \"A124\" invece di \"A123\". (riga 1)"},
        {"altra pratica", {prova::RigaZ({{5, "12-2016"}}), prova::RigaZ({{5, "12-2016"}})},
         diversa + "la pratica \"12-2016\" invece di \"12/2016\". (riga 1)"},
        {"altra installazione", {prova::RigaZ({{6, "3"}}), a, prova::RigaZ({{6, "3"}})},
         diversa + "il progressivo di installazione \"3\" invece di \"2\". (riga 1)"},
        {"installazione non numerica", {prova::RigaZ({{6, "x"}}), prova::RigaZ({{6, "x"}})},
         diversa + "il progressivo di installazione \"x\" invece di \"2\". (riga 1)"},
        {"carattere nullo", {z, prova::RigaA({{12, QStringLiteral("MAT") + QChar(0) + "ERIALE"}}), z},
         "Il campo 12 del record contiene un carattere di controllo (codice 0), che il file di scambio non "
         "ammette. (riga 2)"},
        {"tabulazione", {z, a, prova::RigaB({{12, "STORNO\tPARZIALE"}}), z},
         "Il campo 13 del record contiene un carattere di controllo (codice 9), che il file di scambio non "
         "ammette. (riga 3)"},
        {"carattere di controllo nella testata", {prova::RigaZ({{5, "12/2016\x1b"}}), z},
         "Il campo 6 del record contiene un carattere di controllo (codice 27), che il file di scambio non "
         "ammette. (riga 1)"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.descrizione);
        c.messaggi.Azzera();
        EXPECT_EQ(Controlla(nome, caso.righe), caso.rifiuto.isEmpty());
        EXPECT_EQ(Rifiuto(), caso.rifiuto.isEmpty() ? QStringList() : QStringList{caso.rifiuto});
        // Refused before the safety copy: nothing but the log's lines.
        EXPECT_EQ(c.messaggi.Mostrati().size(), caso.rifiuto.isEmpty() ? 2u : 0u);
    }
}

// The file must be windows-1252, as the export writes it: a UTF-8 file, whose accented letters
// would be stored garbled, is refused; a windows-1252 file is not, even when a pair of its letters
// happens to read as UTF-8.
TEST_F(ControlloFile, CodificaDelFile)
{
    const QString nome = QStringLiteral("TORVEXIN_71_2016_12-2016_2.A123");
    const QString percorso = QDir(file.path()).filePath(nome);
    const QString utf8 = "Il file " + percorso +
                         " è nella codifica UTF-8: il file da importare deve essere nella codifica windows-1252 "
                         "(ANSI), quella in cui lo scrive l'esportazione.";
    const auto righe = [](const QString& descrizione, const QString& riferimento) {
        return QStringList{prova::RigaZ(), prova::RigaA(),
                           prova::RigaA({{8, "000002"}, {12, descrizione}, {14, riferimento}}), prova::RigaZ()};
    };
    struct Caso
    {
        const char* descrizione;
        QByteArray byte;
        QString rifiuto; // "": the file passes
    };
    // These two lambdas turn the same lines into bytes in one encoding or the other, with CRLF
    // after each line, the last included.
    const auto utf8Di = [](const QStringList& testo) { return testo.join("\r\n").toUtf8() + "\r\n"; };
    const auto ansiDi = [](const QStringList& testo) {
        return platform::TestoAnsi::Codifica(testo.join("\r\n")) + "\r\n";
    };
    const Caso casi[] = {
        {"UTF-8", utf8Di(righe("ATTIVITÀ DIDATTICA", "CAFFÈ SRL")), utf8 + " (riga 3)"},
        {"UTF-8 con BOM", "\xEF\xBB\xBF" + utf8Di(righe("CANCELLERIA", "FORNITORE SRL")), utf8 + " (riga 1)"},
        {"UTF-8 con BOM e accenti", "\xEF\xBB\xBF" + utf8Di(righe("PERCHÉ", "PIÙ SRL")), utf8 + " (riga 1)"},
        {"windows-1252", ansiDi(righe("ATTIVITÀ DIDATTICA", "CAFFÈ SRL")), ""},
        {"windows-1252 senza accenti", ansiDi(righe("CANCELLERIA", "FORNITORE SRL")), ""},
        // "Ã©" reads as a UTF-8 "é", but "è" alone does not: the file is windows-1252.
        {"windows-1252 con una coppia come UTF-8", ansiDi(righe("MARCA Ã© PROVA", "CAFFÈ SRL")), ""},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.descrizione);
        // The bytes are written here and not through Controlla, so that each case decides its
        // encoding. The file is closed before the run so that all of them are on disk; the steps
        // after it are those of Controlla.
        QFile scritto(percorso);
        ASSERT_TRUE(scritto.open(QIODevice::WriteOnly | QIODevice::Truncate));
        scritto.write(caso.byte);
        scritto.close();
        QFile::remove(PercorsoLog(exchange::SostPunto(nome) + ".log"));
        Prepara(percorso);
        ASSERT_TRUE(exchange::ApriFileLog(corsa));
        EXPECT_EQ(exchange::ControllaFileImport(corsa), caso.rifiuto.isEmpty());
        EXPECT_EQ(Rifiuto(), caso.rifiuto.isEmpty() ? QStringList() : QStringList{caso.rifiuto});
    }
}

TEST_F(ControlloFile, CopiaDiSicurezza)
{
    // Taken before the run and compared twice below: with the copy, and with the database itself,
    // which the checks must leave unchanged.
    const auto prima = Contenuto();
    // A leftover copy that is not a database. The run must replace it, or opening the copy below
    // would fail.
    QFile vecchia(CopiaImport());
    ASSERT_TRUE(vecchia.open(QIODevice::WriteOnly));
    vecchia.write("copia di un'importazione precedente");
    vecchia.close();

    EXPECT_TRUE(Controlla("TORVEXIN_71_2016_12-2016_2.A123"));
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(c.messaggi.Mostrati()[0].testo, "Creazione della copia di backup della base dati.");
    EXPECT_EQ(c.messaggi.Mostrati()[0].pulsanti, Pulsanti::Ok);
    EXPECT_EQ(c.messaggi.Mostrati()[1].testo, "Copia base dati effettuata");
    EXPECT_TRUE(stato.CopiaCompleta);
    // In Qt's permission flags the last two hex digits are the group's and the others' rights, so
    // a zero under this mask means neither has any.
    EXPECT_EQ(QFile::permissions(CopiaImport()) & 0x0077, 0); // nobody but the owner
    // The copy is the database as it stood, and the database is open again.
    {
        platform::Database copia;
        copia.Apri(CopiaImport(), QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito));
        EXPECT_EQ(supporto::ContenutoDatabase(copia), prima);
    }
    EXPECT_EQ(Contenuto(), prima);
    EXPECT_EQ(RigheLog().size(), 7); // nothing logged
}

TEST_F(ControlloFile, CopiaFallita)
{
    const QString copia = CopiaImport();
    // Simulates a full disk, but only for writes to paths that begin with the copy's path. The log
    // and the other files get 0 and work as usual, so the copy is the one step that fails.
    c->SondaFile = [copia](const QString& passo, const QString& percorso) {
        return passo == "scrittura" && percorso.startsWith(copia) ? ENOSPC : 0;
    };
    const QString domanda = "La copia di sicurezza della base dati non è riuscita.\r\n"
                            "E' necessario effettuare una copia della base dati 'manualmente'.\r\n"
                            "Si dispone già di un backup dei dati?";
    for (const Risposta risposta : {Risposta::No, Risposta::Si}) {
        c.messaggi.Azzera();
        // One answer for each box in order: the announcement, the error, then the question whether
        // a backup already exists. Only the last answer varies, and it alone decides the result.
        Risposte({Risposta::Ok, Risposta::Ok, risposta});
        EXPECT_EQ(Controlla("TORVEXIN_71_2016_12-2016_2.A123"), risposta == Risposta::Si);
        ASSERT_EQ(c.messaggi.Mostrati().size(), 3u);
        EXPECT_TRUE(c.messaggi.Mostrati()[1].testo.startsWith("Crea_DB_Backup - 61 - "));
        EXPECT_EQ(c.messaggi.Mostrati()[1].titolo, "DICHIARAZIONE DI SPESA");
        EXPECT_EQ(c.messaggi.Mostrati()[1].icona, Icona::Critico);
        supporto::ExpectMessaggio(c.messaggi, domanda, "Copia di sicurezza DB", Icona::Domanda,
                                  Pulsanti::SiNo);
        // Answering yes lets the import go on, but the copy must still be recorded as not made,
        // and no partial file may stay behind.
        EXPECT_FALSE(stato.CopiaCompleta);
        EXPECT_FALSE(QFile::exists(copia));
        // The database is open again after the failure.
        EXPECT_EQ(Valore("SELECT COUNT(*) FROM Corsi").toInt(), 3);
        EXPECT_EQ(RigheLog().size(), 7);
    }
}

// The lookups that nothing calls, on the program's database.
TEST_F(ControlloFile, ComuneEGiustificativiPresenti)
{
    EXPECT_TRUE(exchange::ControllaComune(db(), QStringLiteral("ZZ0001")));
    // The code must be matched as plain text. Pasted into the SQL, its quote would end the string
    // and the condition '1'='1' would hold for every row, making the lookup true.
    EXPECT_FALSE(exchange::ControllaComune(db(), QStringLiteral("ZZ0001' OR '1'='1")));
    EXPECT_TRUE(exchange::NessunGiustificativo(db()));
    Esegui(
        "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo) VALUES ('A', 123, '000001')");
    EXPECT_FALSE(exchange::NessunGiustificativo(db()));
}

TEST(SeparaCampiImport, ComeIlDivisoreDeiRecord)
{
    exchange::StatoImportazione stato;
    // Delimiters are removed, and an empty pair gives an empty string. The second call shows that
    // the word null stays text, that blanks inside the delimiters are kept, and that positions
    // after the last field are empty.
    exchange::SeparaCampiImport(stato, QStringLiteral("#A#,#x#,##"));
    EXPECT_EQ(stato.CampiImport[0], "A");
    EXPECT_EQ(stato.CampiImport[1], "x");
    EXPECT_EQ(stato.CampiImport[2], "");
    exchange::SeparaCampiImport(stato, QStringLiteral("#B#,#null#,# y #"));
    EXPECT_EQ(stato.CampiImport[1], "null");
    EXPECT_EQ(stato.CampiImport[2], " y ");
    EXPECT_EQ(stato.CampiImport[3], "");
    // A line of 52 fields is more than CampiImport can take and must raise the index error.
    EXPECT_EQ(supporto::NumeroErrore(
                  [&] { exchange::SeparaCampiImport(stato, prova::Riga(QStringList(52, "x"))); }),
              platform::Errore::IndiceFuoriIntervallo);
    // The slash and the backslash each become a hyphen, while the blank stays.
    EXPECT_EQ(exchange::NumPraticaPerFile(QStringLiteral("12/2016\\b c")), "12-2016-b c");
}

} // namespace
