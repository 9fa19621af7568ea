/*
 * Drives a whole import run through EseguiImport, from the choice of the file to the summary box,
 * and checks the outcome, the boxes, the log, the database and the safety copy. The fixture writes
 * an exchange file and passes the program's list of stages, in which a test can replace single
 * stages by name with ones that write, stop or throw. A stop or an error must leave the tables as
 * they were, through the copy or through the rollback of the transaction. A refused file must end
 * the run before any copy is made. Other tests make file operations fail or change the file
 * halfway through.
 */
#include "exchange/Importazione.h"

#include <cerrno>

#include <QStringEncoder>

#include "ImportazioneDiProva.h"
#include "exchange/RegistroImportazione.h"
#include "platform/Percorsi.h"
#include "support/FileDiProva.h"
#include "support/FinestreDiProva.h"

namespace {

using exchange::CorsaImportazione;
using exchange::EsitoImportazione;
using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

// Shown when a run is stopped and the copy is there to be put back; a run without a copy has a
// different text.
const QString TestoAnnullata =
    "L'operazione di importazione è stata annullata, verrà ripristinata la base dati iniziale.";
const QString TestoImprevisto = "A seguito dell'errore imprevisto è stata ripristinata la situazione "
                                "antecedente l'importazione dei dati.";
// Last line of the log once the copy has been put back, for a cancelled run and for an unexpected
// error alike.
const QString Ripristinata = "La base dati è stata ripristinata dalla copia di sicurezza fatta prima "
                             "dell'importazione: nessun dato del file è stato acquisito.";

using Passo = std::function<bool(CorsaImportazione&)>;

// A stage that does what a later stage of the import would (a document written, the staged rows
// marked) and then answers as told.
Passo Scrive(bool esito)
{
    // The writes come before the answer, so even a stage that answers false leaves rows behind for
    // the run to undo.
    return [esito](CorsaImportazione& corsa) {
        // The number is built from the row count to stay unique: with the one document of the
        // fixture the first call writes 100001, and a second call in the same run writes 100002.
        corsa.db().Esegui("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
                          "Descrizione) VALUES ('A', 123, ?, 1, 'IMPORTATO')",
                          {QString::number(100000 + corsa.db()
                                                        .ValoreScalare("SELECT COUNT(*) FROM "
                                                                       "Giustificativi")
                                                        .toInt())});
        corsa.db().Esegui("UPDATE GIUSTIFICATIVI_PROVV SET IMPORTABILE = 1 WHERE ERRORE IS NULL");
        // A staged share that belongs to no line of the file, there to show whether the end of the
        // run clears this table as well.
        corsa.db().Esegui("INSERT INTO QUOTEPARTE_PROVV (NUM_RIGA, IMPORTABILE) VALUES (99, 0)");
        return esito;
    };
}

class Importazione : public prova::ImportazioneDiProva
{
protected:
    Importazione()
    {
        percorso = ScriviFile(
            {prova::RigaZ(), prova::RigaA(), prova::RigaA({{8, "000002"}, {2, "72"}}), prova::RigaZ()});
        // A document already in the project with number 000001, the same number the file uses, so
        // an imported one has to take another.
        Esegui(
            "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, Descrizione) "
            "VALUES ('A', 123, '000001', 1, 'ESISTENTE')");
    }

    // The program's steps with the given ones in their place.
    static exchange::FasiImportazione Fasi(const std::map<QString, Passo>& passi = {})
    {
        exchange::FasiImportazione fasi = exchange::FasiProgramma();
        const auto sostituisci = [&passi](exchange::FaseImportazione& fase) {
            // The match is by exact stage name. A name that fits no stage is ignored without an
            // error, and the program's own stage then runs in its place.
            if (const auto trovato = passi.find(fase.nome); trovato != passi.end()) {
                fase.esegui = trovato->second;
            }
        };
        for (auto* elenco : {&fasi.giustificativi, &fasi.noteAccredito, &fasi.quoteParte}) {
            for (exchange::FaseImportazione& fase : *elenco) {
                sostituisci(fase);
            }
        }
        // The merge of the shares stands outside the three lists, so it needs its own call.
        sostituisci(fasi.importaQuoteParte);
        return fasi;
    }

    EsitoImportazione Importa(const exchange::FasiImportazione& fasi, bool fermaSuErrore = false)
    {
        // The one flag sets both options of the request. The path is read at the time of the call,
        // so a test may point it to another file first.
        return exchange::EseguiImport(corsa, {percorso, fermaSuErrore, fermaSuErrore}, fasi, attesa);
    }
    QStringList Testi() const
    {
        QStringList testi;
        for (const auto& messaggio : c.messaggi.Mostrati()) {
            testi << messaggio.testo;
        }
        return testi;
    }
    // The last lines of the log in file order; the log must have at least that many.
    QStringList CodaLog(qsizetype quante) { return RigheLog().mid(RigheLog().size() - quante); }

    QString percorso;
    QStringList eventi;
    // Stands in for the waiting window: each call only adds its name to the list, so the tests can
    // check the order in which the run shows it, yields and hides it.
    exchange::AttesaImportazione attesa{[this] { eventi << "mostra"; }, [this] { eventi << "nascondi"; },
                                        [this] { eventi << "cedi"; }};
};

TEST_F(Importazione, CorsaCompleta)
{
    Risposte(
        {Risposta::Ok, Risposta::Ok, Risposta::Annulla}); // the copy's boxes, the summary's offer of the log
    EXPECT_EQ(Importa(Fasi({{"ImportaGiustificativi", Scrive(true)}})), EsitoImportazione::Completata);

    EXPECT_EQ(Testi().mid(0, 2), (QStringList{"Creazione della copia di backup della base dati.",
                                              "Copia base dati effettuata"}));
    // The two Z lines count as lines but not as records, hence 4 and 2. The imported count stays 0
    // although the replaced stage inserted a document, so it is not taken from the rows of the
    // table.
    supporto::ExpectMessaggio(c.messaggi,
                              "Fine Elaborazione.\r\nSintesi dell'esito dell'elaborazione:\r\n \r\n"
                              "Numero righe presenti nel file: 4\r\nNumero Record presenti nel file: 2\r\n"
                              "Numero righe elaborate: 2\r\nNumero Record importati: 0\r\n"
                              "Numero righe scartate: 1\r\n \r\nSi vuole visualizzare il file .log \r\n"
                              "TORVEXIN_71_2016_12-2016_2_A123.log\r\n"
                              "contenente le informazioni sull'esito dell'elaborazione",
                              "importazione terminata.", Icona::Nessuna, Pulsanti::OkAnnulla);
    EXPECT_EQ(c.messaggi.Mostrati().size(), 3u);
    EXPECT_EQ(eventi, (QStringList{"mostra", "cedi", "nascondi", "cedi"}));

    const QStringList log = RigheLog();
    // The log opens with seven lines of heading, so the first block of errors starts at index 7.
    // The message gives the line of the file and then the number of the wrong field.
    EXPECT_EQ(log.mid(7, 7),
              (QStringList{"", QString(47, '*'), "    Errori relativi ai Giustificativi          ",
                           QString(47, '*'), "", "Num Riga:3/ - 2- Direttiva non corretta", ""}));
    EXPECT_TRUE(log.contains("Numero record Giustificativi (Tipo #A#): 2"));
    EXPECT_TRUE(log.contains("Numero record Giustificativi Scartati  : 1"));
    EXPECT_EQ(log.last(), "Ora fine Elaborazione: 10:20:30");

    // One document was written and kept: a completed run commits what its stages did.
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM Giustificativi WHERE Descrizione = 'IMPORTATO'").toInt(), 1);
    // A completed run leaves no staged row behind.
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM GIUSTIFICATIVI_PROVV").toInt(), 0);
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM QUOTEPARTE_PROVV").toInt(), 0);
    // The copy stays beside the database until the next import.
    EXPECT_TRUE(QFile::exists(CopiaImport()));
}

// A stop in each stage, and a failed share merge: every table as before, the copy consumed.
TEST_F(Importazione, ArrestoOFallimentoLascianoLaBaseDatiComEra)
{
    struct Caso
    {
        const char* passo;
        // True only for the merge of the shares: its answer of false means a failure, while from
        // the other stages listed here it means that the user stopped the run.
        bool imprevisto;
    };
    for (const Caso& caso : {Caso{"ControllaOperatori", false}, Caso{"CollegaNoteAccredito", false},
                             Caso{"ControllaVociCosto", false}, Caso{"ImportaQQPP", true}}) {
        SCOPED_TRACE(caso.passo);
        // Boxes are cleared for each case, but the window events are not, which is why only the
        // last event is checked below.
        c.messaggi.Azzera();
        const auto prima = Contenuto();
        // Both replaced stages write, so a stop in a late stage has more than one write to undo.
        // If the stopping stage is also the first to run, its own rows are still there to be
        // removed.
        const EsitoImportazione esito = Importa(
            Fasi({{"ImportaGiustificativi", Scrive(true)}, {QString::fromUtf8(caso.passo), Scrive(false)}}));
        EXPECT_EQ(esito,
                  caso.imprevisto ? EsitoImportazione::ErroreImprevisto : EsitoImportazione::Annullata);
        EXPECT_EQ(Contenuto(), prima);
        // The copy is used up by the restore, unlike after a completed run, where it stays.
        EXPECT_FALSE(QFile::exists(CopiaImport()));
        EXPECT_EQ(Testi(), (QStringList{"Creazione della copia di backup della base dati.",
                                        "Copia base dati effettuata",
                                        caso.imprevisto ? TestoImprevisto : TestoAnnullata}));
        // What ended the run, the cancellation block of a cancelled one, and the database put back.
        const QString interrotta =
            "Importazione interrotta: il passo " + QString::fromUtf8(caso.passo) + " non è stato completato.";
        if (caso.imprevisto) {
            // An unexpected error goes straight from the name of the stage to the restore line,
            // without the block that speaks of the user's cancellation.
            EXPECT_EQ(CodaLog(2), (QStringList{interrotta, Ripristinata}));
            EXPECT_FALSE(RigheLog().contains("Nessun record importato."));
        } else {
            EXPECT_EQ(CodaLog(8), (QStringList{interrotta, "", QString(35, '*'), "Elaborazione annullata dall'utente,",
                                               "Nessun record importato.", QString(35, '*'), "", Ripristinata}));
        }
        // The closing time belongs to runs that reach their summary; an interrupted one must not
        // look finished in the log.
        EXPECT_FALSE(RigheLog().contains("Ora fine Elaborazione: 10:20:30"));
        EXPECT_EQ(eventi.last(), "nascondi");
    }
}

TEST_F(Importazione, UnPassoCheSollevaUnErrore)
{
    const auto prima = Contenuto();
    // Writes first and then throws, so the exception leaves rows in an open transaction that the
    // run has to undo.
    const Passo guasto = [](CorsaImportazione& corsa) -> bool {
        Scrive(true)(corsa);
        throw platform::Errore(99, QStringLiteral("guasto"));
    };
    EXPECT_EQ(Importa(Fasi({{"ControllaImportiEDuplicati", guasto}})), EsitoImportazione::ErroreImprevisto);
    // Two boxes for the copy, one for the error and one for the restore. The error box joins the
    // stage name, the error's number and its text, so the user can tell which stage failed.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 4u);
    EXPECT_EQ(c.messaggi.Mostrati()[2].testo, "ControllaImportiEDuplicati - 99 - guasto");
    EXPECT_EQ(c.messaggi.Mostrati()[2].titolo, "Errore durante l'importazione.");
    EXPECT_EQ(c.messaggi.Mostrati()[2].icona, Icona::Critico);
    EXPECT_EQ(c.messaggi.Ultimo().testo, TestoImprevisto);
    EXPECT_EQ(Contenuto(), prima);
    EXPECT_FALSE(QFile::exists(CopiaImport()));
}

TEST_F(Importazione, SenzaCopiaLArrestoAnnullaLaTransazione)
{
    const QString copia = CopiaImport();
    // The probe answers with an errno value for a step on a file, and 0 lets the step go on. Here
    // writing the copy fails as if the disk were full, while other files are untouched.
    c->SondaFile = [copia](const QString& passo, const QString& file) {
        return passo == "scrittura" && file == copia ? ENOSPC : 0;
    };
    // The third answer accepts going on without a copy, so from here only the transaction protects
    // the data.
    Risposte({Risposta::Ok, Risposta::Ok, Risposta::Si}); // "Si dispone già di un backup dei dati?"
    const auto prima = Contenuto();
    EXPECT_EQ(Importa(Fasi({{"ControllaOperatori", Scrive(false)}})), EsitoImportazione::Annullata);
    // No copy is put back: the box and the log say what the rollback did.
    EXPECT_EQ(c.messaggi.Ultimo().testo,
              "L'operazione di importazione è stata annullata: le modifiche dell'importazione non sono state "
              "salvate e la base dati è rimasta quella iniziale. Nessuna copia di sicurezza è stata "
              "ripristinata, perché non era stata fatta.");
    EXPECT_EQ(CodaLog(2), (QStringList{"Le modifiche dell'importazione non sono state salvate: la base dati è "
                                       "rimasta quella iniziale e nessun dato del file è stato acquisito.",
                                       "Non era stata fatta una copia di sicurezza da ripristinare."}));
    EXPECT_FALSE(QFile::exists(copia));
    // The file is there, opens with its key and holds what it held.
    c->DatabaseAperto->Chiudi();
    frame::RiapriBaseDati(*c);
    // Compared again after closing and reopening, so the check looks at what is in the file and
    // not at the state of the old connection.
    EXPECT_EQ(Contenuto(), prima);
}

TEST_F(Importazione, RipristinoFallitoMaTransazioneAnnullata)
{
    // Only the copy back over the database itself fails. Making the safety copy at the start uses
    // another target path and succeeds.
    c->SondaFile = [this](const QString& passo, const QString& file) {
        return passo == "copiato" && file == c->PercorsoDatabase ? EIO : 0;
    };
    const auto prima = Contenuto();
    // The outcome stays a cancellation even though the restore failed, because the rollback had
    // already undone the run's changes.
    EXPECT_EQ(Importa(Fasi({{"ControllaOperatori", Scrive(false)}})), EsitoImportazione::Annullata);
    const QStringList testi = Testi();
    // The text announcing the restore comes before the attempt, so the box with the failure
    // follows it as the fourth.
    ASSERT_EQ(testi.size(), 4);
    EXPECT_EQ(testi[2], TestoAnnullata);
    EXPECT_TRUE(testi[3].startsWith("Ripristina_DB_Backup - 57 - ")) << testi[3].toStdString();
    // The rollback put everything back: no warning of a partial import; the log says where the copy is.
    EXPECT_EQ(Contenuto(), prima);
    // The copy must survive a failed restore, as the log sends the user to it by path.
    EXPECT_TRUE(QFile::exists(CopiaImport()));
    EXPECT_EQ(CodaLog(3), (QStringList{"Le modifiche dell'importazione non sono state salvate: la base dati è "
                                       "rimasta quella iniziale e nessun dato del file è stato acquisito.",
                                       "Non è stato possibile ripristinare la copia di sicurezza. La copia di "
                                       "sicurezza della base dati, fatta prima dell'importazione, si trova in:",
                                       platform::PercorsoNativo(CopiaImport())}));
}

// The program's own steps end to end: a document, its credit note and two shares, the second beyond
// what the document has left.
TEST_F(Importazione, CorsaCompletaConLeFasiDelProgramma)
{
    // Makes sure the cost item used by the shares exists, without adding a second one if the
    // project already has it.
    Esegui("INSERT INTO Voci_Costo_QuoteParte (Cod_MacroVoce, Cod_VoceCosto) SELECT 3, 1 WHERE NOT EXISTS "
           "(SELECT 1 FROM Voci_Costo_QuoteParte WHERE Cod_MacroVoce = 3 AND Cod_VoceCosto = 1)");
    // A share names its document by the number it has in the file, 000001, and not by the one the
    // document will get in the project.
    const auto quota = [](const char* importo) {
        return prova::Riga({"C", "71", "2016", "A", "123", "12/2016", "2", "000001", "3", "1", importo});
    };
    percorso = ScriviFile({prova::RigaZ(), prova::RigaA(), prova::RigaB(), quota("50.00"), quota("60.00"),
                           prova::RigaZ()});
    Risposte({Risposta::Ok, Risposta::Ok, Risposta::Annulla});
    EXPECT_EQ(Importa(exchange::FasiProgramma()), EsitoImportazione::Completata);

    supporto::ExpectMessaggio(c.messaggi,
                              "Fine Elaborazione.\r\nSintesi dell'esito dell'elaborazione:\r\n \r\n"
                              "Numero righe presenti nel file: 6\r\nNumero Record presenti nel file: 4\r\n"
                              "Numero righe elaborate: 4\r\nNumero Record importati: 3\r\n"
                              "Numero righe scartate: 1\r\nQuote parte attribuite all'attività: 5\r\n"
                              " \r\nSi vuole visualizzare il file .log \r\n"
                              "TORVEXIN_71_2016_12-2016_2_A123.log\r\n"
                              "contenente le informazioni sull'esito dell'elaborazione",
                              "importazione terminata.", Icona::Nessuna, Pulsanti::OkAnnulla);
    const QStringList log = RigheLog();
    const qsizetype elenco = log.indexOf("    Errori relativi alle quote parte           ");
    // A missing title gives -1, and the slice below starts two lines before the title, so the test
    // must stop here if it is not found.
    ASSERT_GT(elenco, 0);
    EXPECT_EQ(log.mid(elenco - 2, 6),
              (QStringList{"", QString(47, '*'), "    Errori relativi alle quote parte           ",
                           QString(47, '*'), "", "Num Riga:5/ - Disponibilità giustificativo insufficiente."}));
    for (const char* riga : {"Numero record Quote Parte (Tipo #C#): 2", "Numero record Quote Parte Importati : 1",
                             "Numero record Quote Parte Scartati  : 1"}) {
        EXPECT_TRUE(log.contains(QString::fromUtf8(riga))) << riga;
    }
    EXPECT_EQ(log.last(), "Ora fine Elaborazione: 10:20:30");

    // The invoice is new here (000002), its note is linked to it, the share is on the project's first
    // activity, and the invoice's free part is 122 - 12.20 - 50.
    EXPECT_EQ(RigheQuery("SELECT ProgrGiustificativo, TipoGiustif, Accredito_ProgrGiustificativo, "
                         "ImportoRimanenteEuro FROM Giustificativi ORDER BY ProgrGiustificativo"),
              (QStringList{"000001|1|<NULL>|<NULL>", "000002|1|<NULL>|59.8", "000003|4|000002|0.0"}));
    EXPECT_EQ(RigheQuery("SELECT ProgrGiustificativo, IdAttivita, Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, "
                         "PeriodoStampato FROM QuoteParte"),
              QStringList{"000002|5|3|1|50.0|VUOTO"});
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM QUOTEPARTE_PROVV").toInt(), 0);
}

TEST_F(Importazione, FileRifiutato)
{
    // A report already sent for the activity makes the intake checks refuse the file, whatever its
    // lines hold.
    Esegui("UPDATE Corsi SET RendicontoTrasmesso = 1 WHERE IdAttivita = 5");
    const auto prima = Contenuto();
    c.messaggi.Rispondi(Risposta::Annulla);
    // This refusal comes before the lines are counted, so the summary shows zeros although the
    // file has four lines.
    EXPECT_EQ(Importa(Fasi()), EsitoImportazione::FileRifiutato);
    // The box says why, as the log does.
    supporto::ExpectMessaggio(c.messaggi,
                              "Fine Elaborazione.\r\nIl file non è stato importato:\r\n"
                              "Rendiconto già trasmesso per la pratica 12/2016\r\n \r\n"
                              "Sintesi dell'esito dell'elaborazione:\r\n \r\n"
                              "Numero righe presenti nel file: 0\r\nNumero Record presenti nel file: 0\r\n"
                              "Numero righe elaborate: 0\r\nNumero Record importati: 0\r\n"
                              "Numero righe scartate: 0\r\n \r\nSi vuole visualizzare il file .log \r\n"
                              "TORVEXIN_71_2016_12-2016_2_A123.log\r\n"
                              "contenente le informazioni sull'esito dell'elaborazione",
                              "Importazione fallita", Icona::Nessuna, Pulsanti::OkAnnulla);
    // One box only: the run ends before the copy is offered, so there is nothing to restore.
    EXPECT_EQ(c.messaggi.Mostrati().size(), 1u);
    const QStringList log = RigheLog();
    EXPECT_EQ(log[7], "Rendiconto già trasmesso per la pratica 12/2016");
    EXPECT_TRUE(log.contains("Numero record Giustificativi (Tipo #A#): 0"));
    // A refused file still gets the full closing of the log, unlike a run interrupted in a stage.
    EXPECT_EQ(log.last(), "Ora fine Elaborazione: 10:20:30");
    EXPECT_EQ(Contenuto(), prima);
    EXPECT_FALSE(QFile::exists(CopiaImport()));

    // A file gone after it was chosen has no name: the name check refuses it.
    QFile::remove(percorso);
    c.messaggi.Rispondi(Risposta::Annulla);
    EXPECT_EQ(Importa(Fasi()), EsitoImportazione::FileRifiutato);
    EXPECT_EQ(stato.NomeFileImport, "");
    // With no file name to build on, the log goes to a name of its own, with a dot before A123
    // where the usual one has an underscore.
    EXPECT_EQ(RigheLog("TORVEXIN_71_2016_12-2016_2.A123.log")[7],
              "Il nome del file deve rispettare il seguente formato:");
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith(
        "Fine Elaborazione.\r\nIl file non è stato importato:\r\n"
        "Il nome del file deve rispettare il seguente formato:\r\n"
        "TORVEXIN_CodDiret_AnnGest_NumPrat_NumProgr.GrupOperCodOper\r\n \r\nSintesi dell'esito"))
        << c.messaggi.Ultimo().testo.toStdString();
}

// A file refused for what its lines hold: the summary counts the file's lines all the same, and a
// line too long for the import is refused by its number. A file a text editor saved as "Unicode"
// (UTF-16, either byte order, with or without its byte-order mark) is refused for its encoding, and
// its lines are counted as the editor shows them.
TEST_F(Importazione, FileRifiutatoPerLeSueRighe)
{
    // 3 * 1024 * 1024 is 3,145,728 characters, well over the limit of 1,048,576.
    const QByteArray lunga = "#A#,#" + QByteArray(3 * 1024 * 1024, 'X') + "#";
    const auto ansi = [](const QStringList& righe) { return platform::TestoAnsi::Codifica(righe.join("\r\n")); };
    const QStringList righe{prova::RigaZ(), prova::RigaA({{12, "ATTIVITÀ DIDATTICA"}}), "",
                            prova::RigaA({{8, "000002"}}), prova::RigaZ()};
    // The closing line break must not add a sixth line to the count.
    const auto utf16 = [&righe](QStringConverter::Encoding codifica, bool bom) {
        QStringEncoder codificatore(codifica, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(codificatore(righe.join("\r\n") + "\r\n"));
    };
    const QString unicode = "Il file " + percorso +
                            " è nella codifica UTF-16 (Unicode): il file da importare deve essere nella codifica "
                            "windows-1252 (ANSI), quella in cui lo scrive l'esportazione. (riga 1)";
    struct Caso
    {
        const char* descrizione;
        QByteArray byte;
        QString motivo;
        // Lines and records the summary must report. In the case of the long line the file has 4
        // lines but only 1 record: the overlong one is counted as a line and not as a record,
        // though it starts like one.
        int righe;
        int record;
    };
    const Caso casi[] = {
        {"codifica UTF-8", righe.join("\r\n").toUtf8() + "\r\n",
         "Il file " + percorso +
             " è nella codifica UTF-8: il file da importare deve essere nella codifica windows-1252 (ANSI), quella "
             "in cui lo scrive l'esportazione. (riga 2)",
         5, 2},
        {"UTF-16 little endian", utf16(QStringConverter::Utf16LE, true), unicode, 5, 2},
        {"UTF-16 big endian", utf16(QStringConverter::Utf16BE, true), unicode, 5, 2},
        {"UTF-16 little endian senza BOM", utf16(QStringConverter::Utf16LE, false), unicode, 5, 2},
        {"UTF-16 big endian senza BOM", utf16(QStringConverter::Utf16BE, false), unicode, 5, 2},
        {"riga troppo lunga", ansi({prova::RigaZ(), prova::RigaA()}) + "\r\n" + lunga + "\r\n" + ansi({prova::RigaZ()}),
         "Il file " + percorso +
             " contiene una riga di più di 1.048.576 caratteri, che il file di scambio non ammette. (riga 3)",
         4, 1},
    };
    const auto prima = Contenuto();
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.descrizione);
        supporto::ScriviByte(percorso, caso.byte);
        // Without this the checks below could read the log of the previous case.
        QFile::remove(PercorsoLog());
        c.messaggi.Azzera();
        c.messaggi.Rispondi(Risposta::Annulla);
        EXPECT_EQ(Importa(Fasi()), EsitoImportazione::FileRifiutato);
        supporto::ExpectMessaggio(c.messaggi,
                                  "Fine Elaborazione.\r\nIl file non è stato importato:\r\n" + caso.motivo +
                                      "\r\n \r\nSintesi dell'esito dell'elaborazione:\r\n \r\n"
                                      "Numero righe presenti nel file: " +
                                      QString::number(caso.righe) +
                                      "\r\nNumero Record presenti nel file: " + QString::number(caso.record) +
                                      "\r\nNumero righe elaborate: 0\r\nNumero Record importati: 0\r\n"
                                      "Numero righe scartate: 0\r\n \r\nSi vuole visualizzare il file .log \r\n"
                                      "TORVEXIN_71_2016_12-2016_2_A123.log\r\n"
                                      "contenente le informazioni sull'esito dell'elaborazione",
                                  "Importazione fallita", Icona::Nessuna, Pulsanti::OkAnnulla);
        const QStringList log = RigheLog();
        // Asking for the value by index gives an empty text if the log is too short, so the check
        // fails without reading past the end.
        EXPECT_EQ(log.value(7), caso.motivo);
        EXPECT_TRUE(log.contains("Numero righe presenti nel file : " + QString::number(caso.righe)));
        EXPECT_EQ(Contenuto(), prima);
        EXPECT_FALSE(QFile::exists(CopiaImport()));
    }
}

// A line too long met by a stage (the file changed since the intake checks read it) ends the run,
// naming the line, and the database is put back.
TEST_F(Importazione, RigaTroppoLungaDopoIControlli)
{
    const auto prima = Contenuto();
    // Replaces the file while the run is under way. The next stage to read it, the staging of the
    // credit notes, opens the new content and meets the long line as the third one.
    const Passo allunga = [this](CorsaImportazione& corsa) {
        Scrive(true)(corsa);
        supporto::ScriviByte(percorso, platform::TestoAnsi::Codifica(prova::RigaZ() + "\r\n" + prova::RigaA()) +
                                           "\r\n#B#," + QByteArray(3 * 1024 * 1024, 'X') + "\r\n" +
                                           platform::TestoAnsi::Codifica(prova::RigaZ()) + "\r\n");
        return true;
    };
    // Counts as a cancellation and not as an unexpected error: the stage reports the line itself
    // and then stops the run.
    EXPECT_EQ(Importa(Fasi({{"ImportaGiustificativi", allunga}})), EsitoImportazione::Annullata);
    EXPECT_EQ(Testi().mid(2), (QStringList{"Carica_Dati_In_Appoggio_NoteAccredito - 6 - Riga troppo lunga: supera "
                                           "1.048.576 caratteri (riga 3)\r\nImpossibile continuare l'operazione.",
                                           TestoAnnullata}));
    EXPECT_EQ(Contenuto(), prima);
    EXPECT_FALSE(QFile::exists(CopiaImport()));
}

TEST_F(Importazione, LogRifiutatoNonFaNulla)
{
    // A log from an earlier run is already there, and the answer to the first box refuses to go
    // on.
    platform::TestoAnsi::ScriviRighe(PercorsoLog(), {"vecchio"});
    c.messaggi.Rispondi(Risposta::Annulla);
    EXPECT_EQ(Importa(Fasi(), true), EsitoImportazione::LogNonAperto);
    EXPECT_EQ(c.messaggi.Mostrati().size(), 1u);
    // The old log must keep its content: refusing has to come before the file is opened for
    // writing.
    EXPECT_EQ(RigheLog(), QStringList{"vecchio"});
    EXPECT_FALSE(QFile::exists(CopiaImport()));
    // The window is shown and hidden again even though nothing was done, so it cannot stay open on
    // this early way out.
    EXPECT_EQ(eventi, (QStringList{"mostra", "cedi", "nascondi"}));
}

TEST_F(Importazione, ErroriMostratiEBloccoDuranteLoStaging)
{
    const auto prima = Contenuto();
    opzioni.scelte = {exchange::SceltaErrore::Blocca};
    EXPECT_EQ(Importa(Fasi(), true), EsitoImportazione::Annullata);
    // One error only, since the run stops there and no later stage gets to report more.
    EXPECT_EQ(opzioni.errori.size(), 1u);
    // The first box, which appears when the flags are on, is skipped. Stopping at an error adds
    // its own message before the usual text on the restore.
    EXPECT_EQ(Testi().mid(1),
              (QStringList{"Creazione della copia di backup della base dati.", "Copia base dati effettuata",
                           "L'importazione è stata annullata.", TestoAnnullata}));
    // The stop comes during staging, with the program's own stages, so the rows staged up to then
    // must be gone as well.
    EXPECT_EQ(Contenuto(), prima);
    EXPECT_FALSE(QFile::exists(CopiaImport()));
}

} // namespace
