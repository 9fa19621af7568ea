// The exchange from one installation to another of the same operator: the project of installation 1
// is exported through the real export, and installation 2, which has documents of its own, imports
// the file through the real import as the window "Importa" runs it with its default options. Then
// the ways a run can end early, each of which must leave installation 2 as it was.

#include <QProcess>

#include "EsportazioneDiProva.h"
#include "exchange/Esportazione.h"
#include "exchange/Importazione.h"
#include "frame/Manutenzione.h"
#include "platform/Percorsi.h"
#include "support/FileDiProva.h"

namespace {

using exchange::CorsaImportazione;
using exchange::EsitoImportazione;
using platform::Risposta;

const QString NomeFile = QStringLiteral("TORVEXIN_71_2016_12-2016_1.A123");
const QString NomeLog = QStringLiteral("TORVEXIN_71_2016_12-2016_1_A123.log");
const QString TestoAnnullata =
    "L'operazione di importazione è stata annullata, verrà ripristinata la base dati iniziale.";
const QString TestoImprevisto = "A seguito dell'errore imprevisto è stata ripristinata la situazione "
                                "antecedente l'importazione dei dati.";

// Installation 1 is the export's fixture as installation number 1: project 12/2016 (activities 5,
// first, and 7) with a flat-rate document (which the import sets aside), an invoice with three
// shares on two activities and two cost items and its credit note, a pay statement; a document
// charged to project 9/2016 only and one without shares stay out of the file. Installation 2 is a
// second database file of the same operator, opened in the same context once the file is written:
// project 12/2016 has activities 8 (first) and 5, and the installation holds two documents of its
// own, the second of them the invoice "FT 12" as an earlier import left it, so that it is found and
// overwritten.
class GiroScambio : public prova::EsportazioneDiProva
{
protected:
    GiroScambio() { Esegui("UPDATE Installazione SET NumInstall = '1'"); }

    ~GiroScambio() override
    {
        // The second installation's folder goes before the context, which holds its lock.
        c->DatabaseAperto->Chiudi();
        c->BloccoDatabase.Rilascia();
    }

    // The export of installation 1 into the files' folder.
    void EsportaFile()
    {
        ASSERT_TRUE(exchange::EsportaInCartella(*c, file.path()));
        ASSERT_EQ(c->FileTrasmissione, NomeFile);
        percorso = QDir(file.path()).filePath(NomeFile);
    }

    // The export, then installation 2 open in place of installation 1.
    void Esporta()
    {
        EsportaFile();
        c->DatabaseAperto->Chiudi();
        c->PercorsoDatabase = QDir(dati2.path()).filePath(QStringLiteral("TORVEXIN.mdb"));
        c->CartellaDati = dati2.path() + QLatin1Char('/');
        QFile::copy(prova::ModelloBaseDati(), c->PercorsoDatabase);
        QFile::setPermissions(c->PercorsoDatabase, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        frame::RiapriBaseDati(*c);
        c.messaggi.Azzera();
        Esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 123, 'ENTE DI PROVA')");
        Esegui("INSERT INTO Installazione (NumInstall) VALUES ('2')");
        Esegui("INSERT INTO Voci_Costo_QuoteParte (Cod_MacroVoce, Cod_VoceCosto, Descrizione) VALUES "
               "(17, 1, 'VOCE 17.1'), (29, 1, 'VOCE 29.1'), (29, 2, 'VOCE 29.2')");
        Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, ProgrAttivita, "
               "RendicontoTrasmesso) VALUES (5, 'A', 123, 71, '2016', '12/2016', 2, 0), "
               "(8, 'A', 123, 71, '2016', '12/2016', 1, 0), (3, 'A', 123, 71, '2016', '9/2016', 1, 0)");
        InserisciGiustificativo("000001", {{"NumFattura", "F-LOC"}, {"ImportoRimanenteEuro", 60.0}});
        InserisciQuota("000001", 40.0);
        InserisciGiustificativo("000002", {{"NumFattura", "FT 12"},
                                           {"Descrizione", "Noleggio, prima versione"},
                                           {"ImponibileTotEuro", 900.0},
                                           {"IVATotEuro", 198.0},
                                           {"ImportoTotaleEuro", 1098.0},
                                           {"ImportoRimanenteEuro", 1098.0}});
    }

    // The run as the window starts it: stop at every error, and so ask before each overwrite.
    EsitoImportazione Importa(const exchange::FasiImportazione& fasi = exchange::FasiProgramma())
    {
        return exchange::EseguiImport(corsa, {percorso, true, true}, fasi);
    }

    QStringList Testi() const
    {
        QStringList testi;
        for (const auto& messaggio : c.messaggi.Mostrati()) {
            testi << messaggio.testo;
        }
        return testi;
    }

    QString percorso;
    QTemporaryDir dati2;
};

TEST_F(GiroScambio, ProgettoImportatoNellAltraInstallazione)
{
    Esporta();
    // The log's announcement, the safety copy's two boxes, then the summary: OK shows the log.
    Risposte({Risposta::Ok, Risposta::Ok, Risposta::Ok, Risposta::Ok});
    opzioni.sovrascritture = {exchange::RispostaSi};
    EXPECT_EQ(Importa(), EsitoImportazione::Completata);

    // The stored "FT 12" is asked about by the number it has in the file; the pay statement has no
    // holder and is refused, and so is its share.
    EXPECT_EQ(opzioni.chiavi, std::vector<QString>{"A - 123 - 000001"});
    ASSERT_EQ(opzioni.errori.size(), 2u);
    EXPECT_EQ(opzioni.errori[0].section("\r\n", 0, 3),
              "La riga 4 con chiave 000002\r\npresenta il seguente errore:\r\n\r\n<<Gruppo operatore partner errato>>");
    EXPECT_EQ(opzioni.errori[1].section("\r\n", 0, 3), "La riga 9 con chiave A - 123 - 000002 -  -  - \r\npresenta il "
                                                       "seguente errore:\r\n\r\n<<Giustificativo non acquisibile.>>");

    // New documents take the next local numbers, the overwritten one keeps its own, the credit note
    // reduces it by its local number. The flat-rate document "000000" (line 2) and its share (line 7)
    // are set aside: installation 2 makes its own with its section 1.
    EXPECT_EQ(RigheQuery("SELECT ProgrGiustificativo, TipoGiustif, NumFattura, Data, Descrizione, "
                         "ImportoTotaleEuro, ImportoRimanenteEuro, Accredito_ProgrGiustificativo, "
                         "DenominazioneSede FROM Giustificativi ORDER BY ProgrGiustificativo"),
              (QStringList{
                  "000001|1|F-LOC|2023-03-15|LOCALE|100.0|60.0|<NULL>|<NULL>",
                  "000002|1|FT 12|2023-03-15|Noleggio macchina per caffè|1220.0|98.0|<NULL>|ENTE DI PROVA",
                  "000003|4|NC 1|2023-04-01|Storno|122.0|0.0|000002|ENTE DI PROVA",
              }));
    // Every share on the project's first activity (8, not the lowest number), the two of one key
    // in one open share; the local share untouched.
    EXPECT_EQ(RigheQuery("SELECT ProgrGiustificativo, IdAttivita, Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, "
                         "PeriodoStampato FROM QuoteParte ORDER BY CodGiustificativo"),
              (QStringList{"000001|5|1|1|40.0|VUOTO", "000002|8|17|1|600.0|VUOTO", "000002|8|29|2|400.0|VUOTO"}));
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM QUOTEPARTE_PROVV").toInt(), 0);

    EXPECT_EQ(Testi(),
              (QStringList{"Verrà ora creato il file: \r\n" + platform::PercorsoNativo(PercorsoLog(NomeLog)) +
                               "\r\ncontenente le informazioni relative all'esito dell'acquisizione.",
                           "Creazione della copia di backup della base dati.", "Copia base dati effettuata",
                           "Fine Elaborazione.\r\nSintesi dell'esito dell'elaborazione:\r\n \r\n"
                           "Numero righe presenti nel file: 11\r\nNumero Record presenti nel file: 9\r\n"
                           "Numero righe elaborate: 7\r\n"
                           "Numero Record esclusi (giustificativo 000000 della sezione 1): 2\r\n"
                           "Numero Record importati: 5\r\n"
                           "Numero righe scartate: 2\r\nQuote parte attribuite all'attività: 8\r\n"
                           " \r\nSi vuole visualizzare il file .log \r\n" +
                               NomeLog + "\r\ncontenente le informazioni sull'esito dell'elaborazione"}));
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "importazione terminata.");
    EXPECT_EQ(visualizzatore.mostrati, std::vector<QString>{PercorsoLog(NomeLog)});

    const QString stelle47(47, '*');
    const QString stelle57(57, '*');
    EXPECT_EQ(RigheLog(NomeLog), (QStringList{"mercoledì 15 marzo - 2023",
                                              "",
                                              " ESITO DELLA IMPORTAZIONE DEL FILE: ",
                                              " " + percorso,
                                              "",
                                              "Ora inizio elaborazione: 10:20:30",
                                              "",
                                              "",
                                              stelle47,
                                              "    Errori relativi ai Giustificativi          ",
                                              stelle47,
                                              "",
                                              "Num Riga:4/ - 22- Gruppo operatore partner errato",
                                              "",
                                              stelle47,
                                              "    Errori relativi alle quote parte           ",
                                              stelle47,
                                              "",
                                              "Num Riga:9/ - 8- Giustificativo non acquisibile.",
                                              "",
                                              "Giustificativo 000000 (costi indiretti forfettari della sezione 1) e "
                                              "le sue quote parte non importati (righe 2, 7): ogni installazione li "
                                              "crea compilando la propria sezione 1.",
                                              "",
                                              "",
                                              "",
                                              stelle57,
                                              "",
                                              "Numero righe presenti nel file : 11",
                                              "Numero record presenti nel file: 9",
                                              "",
                                              "Numero record Giustificativi (Tipo #A#): 2",
                                              "Numero record Giustificativi Importati : 1",
                                              "Numero record Giustificativi Scartati  : 1",
                                              "",
                                              "Numero record Note Accredito (Tipo #B#): 1",
                                              "Numero record Note Accredito Importati : 1",
                                              "Numero record Note Accredito Scartati  : 0",
                                              "",
                                              "Numero record Quote Parte (Tipo #C#): 4",
                                              "Numero record Quote Parte Importati : 3",
                                              "Numero record Quote Parte Scartati  : 1",
                                              "Quote parte attribuite all'attività: 8",
                                              "",
                                              "Numero righe elaborate : 7",
                                              "Numero record acquisiti: 5",
                                              "Numero righe scartate  : 2",
                                              "",
                                              stelle57,
                                              "",
                                              "",
                                              "Ora fine Elaborazione: 10:20:30"}));
}

// The same file imported a second time changes nothing: the documents it gives stand as they are,
// and are counted apart from the imported ones, as are the shares the first run took, the two lines it
// added into one share included; only the lines the first run refused are refused again.
TEST_F(GiroScambio, SecondaImportazioneSenzaModifiche)
{
    Esporta();
    Risposte({Risposta::Ok, Risposta::Ok, Risposta::Ok, Risposta::Annulla});
    opzioni.sovrascritture = {exchange::RispostaSi};
    ASSERT_EQ(Importa(), EsitoImportazione::Completata);
    const auto dopoLaPrima = Contenuto();
    const QStringList rifiutateLaPrima = RigheLog(NomeLog).filter("Num Riga:");
    ASSERT_EQ(rifiutateLaPrima.size(), 2);

    // The earlier log replaced, the copy's two boxes, the summary.
    c.messaggi.Azzera();
    Risposte({Risposta::Ok, Risposta::Ok, Risposta::Ok, Risposta::Annulla});
    opzioni.chiavi.clear();
    opzioni.sovrascritture = {exchange::RispostaSiTutti};
    ASSERT_EQ(Importa(), EsitoImportazione::Completata);
    // Nothing to overwrite: no question.
    EXPECT_TRUE(opzioni.chiavi.empty());
    const QStringList sintesi = c.messaggi.Ultimo().testo.split("\r\n");
    EXPECT_EQ(sintesi.mid(6, 4), (QStringList{"Numero Record esclusi (giustificativo 000000 della sezione 1): 2",
                                              "Numero Record importati: 0",
                                              "Numero Record invariati (già presenti nella base dati): 5",
                                              "Numero righe scartate: 2"}));
    const QStringList log = RigheLog(NomeLog);
    EXPECT_EQ(log.filter("Num Riga:"), rifiutateLaPrima);
    for (const char* riga : {"Numero record Giustificativi Importati : 0", "Numero record Giustificativi Invariati : 1",
                             "Numero record Note Accredito Importati : 0", "Numero record Note Accredito Invariati : 1",
                             "Numero record Quote Parte (Tipo #C#): 4", "Numero record Quote Parte Importati : 0",
                             "Numero record Quote Parte Invariati : 3", "Numero record Quote Parte Scartati  : 1",
                             "Numero record acquisiti: 0", "Numero record invariati: 5"}) {
        EXPECT_TRUE(log.contains(QString::fromUtf8(riga))) << riga;
    }
    // No share imported: no activity named.
    EXPECT_FALSE(c.messaggi.Ultimo().testo.contains("Quote parte attribuite"));
    // Every row as the first run left it, no staged row included.
    EXPECT_EQ(Contenuto(), dopoLaPrima);
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM GIUSTIFICATIVI_PROVV").toInt(), 0);
}

// Installation 1 holds on one key of the invoice a frozen share and an open one of 300 each: the file
// gives two equal lines (6 and 8). Installation 2, once the file imported, holds one share of 300 on
// that key instead, open or frozen: it stands for one line only. Beside the open share the other line
// is refused as already present, beside the frozen one it is imported; each line is told as imported,
// unchanged or refused, and the counts add up to the file's share lines.
TEST_F(GiroScambio, DueRigheUgualiPerUnaQuotaPresente)
{
    Esegui("UPDATE QuoteParte SET IdAttivita = 5, PeriodoStampato = '1/2023' WHERE ProgrGiustificativo = '000001' "
           "AND IdAttivita = 7 AND Cod_VoceCosto = 1");
    Esporta();
    Risposte({Risposta::Ok, Risposta::Ok, Risposta::Ok, Risposta::Annulla});
    opzioni.sovrascritture = {exchange::RispostaSi};
    ASSERT_EQ(Importa(), EsitoImportazione::Completata);

    const QString presente = "Esiste già una quota parte non stampata del giustificativo per l'attività e la voce "
                             "di costo.";
    struct Caso
    {
        const char* periodo; // of installation 2's share of 300
        QStringList sintesi;
        QStringList rifiutate;
        QStringList contatori;
        QStringList quote; // the invoice's shares after the import
    };
    const Caso casi[] = {
        {"VUOTO",
         {"Numero Record importati: 0", "Numero Record invariati (già presenti nella base dati): 4",
          "Numero righe scartate: 3"},
         {"Num Riga:4/ - 22- Gruppo operatore partner errato", "Num Riga:8/ - " + presente,
          "Num Riga:9/ - 8- Giustificativo non acquisibile."},
         {"Numero record Quote Parte (Tipo #C#): 4", "Numero record Quote Parte Importati : 0",
          "Numero record Quote Parte Invariati : 2", "Numero record Quote Parte Scartati  : 2"},
         {"29|2|400.0|VUOTO", "17|1|300.0|VUOTO"}},
        {"1/2023",
         {"Numero Record importati: 1", "Numero Record invariati (già presenti nella base dati): 4",
          "Numero righe scartate: 2"},
         {"Num Riga:4/ - 22- Gruppo operatore partner errato", "Num Riga:9/ - 8- Giustificativo non acquisibile."},
         {"Numero record Quote Parte (Tipo #C#): 4", "Numero record Quote Parte Importati : 1",
          "Numero record Quote Parte Invariati : 2", "Numero record Quote Parte Scartati  : 1"},
         {"29|2|400.0|VUOTO", "17|1|300.0|1/2023", "17|1|300.0|VUOTO"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.periodo);
        Esegui("DELETE FROM QuoteParte WHERE ProgrGiustificativo = '000002' AND Cod_MacroVoce <> 29");
        Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
               "Cod_VoceCosto, QuotaParteEuro, PeriodoStampato) VALUES ('A', 123, '000002', 8, 17, 1, 300, ?)",
               {QString::fromUtf8(caso.periodo)});
        c.messaggi.Azzera();
        Risposte({Risposta::Ok, Risposta::Ok, Risposta::Ok, Risposta::Annulla});
        ASSERT_EQ(Importa(), EsitoImportazione::Completata);

        EXPECT_EQ(c.messaggi.Ultimo().testo.split("\r\n").mid(7, 3), caso.sintesi);
        const QStringList log = RigheLog(NomeLog);
        EXPECT_EQ(log.filter("Num Riga:"), caso.rifiutate);
        EXPECT_EQ(log.mid(log.indexOf("Numero record Quote Parte (Tipo #C#): 4"), 4), caso.contatori);
        EXPECT_EQ(RigheQuery("SELECT Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, PeriodoStampato FROM QuoteParte "
                             "WHERE ProgrGiustificativo = '000002' ORDER BY CodGiustificativo"),
                  caso.quote);
    }
}

// The file imported back into the installation that wrote it: every document, credit note and share
// of it is there already, so nothing is written and nothing refused, the shares counted unchanged as
// the documents are, the two equal lines of a frozen and an open share of one key too, whichever of
// the project's activities the shares are on. A share the file changes is refused as already
// present, naming its line.
TEST_F(GiroScambio, ReimportazioneNellaStessaInstallazione)
{
    // A project the import takes whole: the pay statement paid, held by the operator and without a
    // number or date of its own, the credit note's seat telephone in one field as the import writes a
    // note's, the first of the invoice's two shares of 300 on 17.1 (on activity 7, the other on 5)
    // frozen, the cost items known.
    Esegui("UPDATE Giustificativi SET DataQuietanza = '2023-03-01', GrupOpePartner = 'A', OperatorePartner = 123, "
           "NumFattura = NULL, Data = NULL WHERE ProgrGiustificativo = '000002'");
    Esegui("UPDATE Giustificativi SET PrefSede = '', TelSede = '0111234567' WHERE ProgrGiustificativo = '000003'");
    Esegui("INSERT INTO Voci_Costo_QuoteParte (Cod_MacroVoce, Cod_VoceCosto, Descrizione) VALUES "
           "(17, 1, 'VOCE 17.1'), (29, 1, 'VOCE 29.1'), (29, 2, 'VOCE 29.2')");
    Esegui("UPDATE QuoteParte SET PeriodoStampato = '1/2023' WHERE ProgrGiustificativo = '000001' AND "
           "IdAttivita = 7 AND Cod_VoceCosto = 1");
    const QString presente = "Esiste già una quota parte non stampata del giustificativo per l'attività e la voce "
                             "di costo.";
    struct Caso
    {
        const char* descrizione;
        QByteArray quota; // the last share line's amount in the file
        QStringList sintesi;
        QStringList errori;   // the log's listing of refused shares
        QStringList contatori; // the log's share counters
    };
    const Caso casi[] = {
        {"invariato",
         "400.00",
         {"Numero Record importati: 0", "Numero Record invariati (già presenti nella base dati): 7",
          "Numero righe scartate: 0"},
         {},
         {"Numero record Quote Parte (Tipo #C#): 4", "Numero record Quote Parte Importati : 0",
          "Numero record Quote Parte Invariati : 4", "Numero record Quote Parte Scartati  : 0"}},
        {"una quota cambiata",
         "350.00",
         {"Numero Record importati: 0", "Numero Record invariati (già presenti nella base dati): 6",
          "Numero righe scartate: 1"},
         {"", QString(47, '*'), "    Errori relativi alle quote parte           ", QString(47, '*'), "",
          "Num Riga:10/ - " + presente},
         {"Numero record Quote Parte (Tipo #C#): 4", "Numero record Quote Parte Importati : 0",
          "Numero record Quote Parte Invariati : 3", "Numero record Quote Parte Scartati  : 1"}},
    };
    // The invoice's shares on the project's two activities as the fixture has them, then all on the
    // first, which the import charges every share to.
    for (const bool primaAttivita : {false, true}) {
        SCOPED_TRACE(primaAttivita ? "sulla prima attività" : "su due attività");
        if (primaAttivita) {
            Esegui("UPDATE QuoteParte SET IdAttivita = 5 WHERE ProgrGiustificativo = '000001'");
        }
        EsportaFile();
        const QByteArray esportato = supporto::LeggiByte(percorso);
        const auto prima = Contenuto();
        for (const Caso& caso : casi) {
            SCOPED_TRACE(caso.descrizione);
            QByteArray byte = esportato;
            ASSERT_TRUE(byte.contains("#000001#,#29#,#2#,#400.00#"));
            byte.replace("#000001#,#29#,#2#,#400.00#", "#000001#,#29#,#2#,#" + caso.quota + "#");
            supporto::ScriviByte(percorso, byte);
            QFile::remove(PercorsoLog(NomeLog));
            c.messaggi.Azzera();
            opzioni.errori.clear();
            // The log's announcement, the safety copy's two boxes, the summary.
            Risposte({Risposta::Ok, Risposta::Ok, Risposta::Ok, Risposta::Annulla});
            ASSERT_EQ(Importa(), EsitoImportazione::Completata);

            const QStringList sintesi = c.messaggi.Ultimo().testo.split("\r\n");
            EXPECT_EQ(sintesi.mid(3, 3),
                      (QStringList{"Numero righe presenti nel file: 11", "Numero Record presenti nel file: 9",
                                   "Numero righe elaborate: 7"}));
            EXPECT_EQ(sintesi.mid(7, 3), caso.sintesi);
            const QStringList log = RigheLog(NomeLog);
            const auto elenco =
                log.indexOf("Giustificativo 000000 (costi indiretti forfettari della sezione 1) e le sue "
                            "quote parte non importati (righe 2, 7): ogni installazione li crea "
                            "compilando la propria sezione 1.");
            ASSERT_GE(elenco, 7);
            EXPECT_EQ(log.mid(7, elenco - 8), caso.errori);
            EXPECT_EQ(log.mid(log.indexOf("Numero record Quote Parte (Tipo #C#): 4"), 4), caso.contatori);
            // No line refused by the staging or the checks, which would show it.
            EXPECT_TRUE(opzioni.errori.empty());
            EXPECT_EQ(Contenuto(), prima);
        }
    }
}

// A key of the invoice held on both of the project's activities goes to the other installation and
// back: installation 1 keeps on 17.1 a frozen share of 100 on the first activity (5) and an open one
// of 50 on the second (7); installation 2 takes both lines into one share of 150 on its first
// activity and gives one line of 150 back. That line stands for installation 1's two shares: each
// further round trip leaves both installations as they were, with 150 on the key.
TEST_F(GiroScambio, QuoteDiDueAttivitaAndataERitorno)
{
    Esegui("DELETE FROM QuoteParte");
    Quota("000001", 5, 17, 1, 100.0);
    Quota("000001", 7, 17, 1, 50.0);
    Esegui("UPDATE QuoteParte SET PeriodoStampato = '1/2023' WHERE IdAttivita = 5");
    // The credit note's seat telephone in one field, as the import writes a note's.
    Esegui("UPDATE Giustificativi SET PrefSede = '', TelSede = '0111234567' "
           "WHERE ProgrGiustificativo = '000003'");
    Esegui("INSERT INTO Voci_Costo_QuoteParte (Cod_MacroVoce, Cod_VoceCosto, Descrizione) "
           "VALUES (17, 1, 'VOCE 17.1')");
    const QString databaseS = c->PercorsoDatabase;
    const QString cartellaS = c->CartellaDati;
    // Installation 1's file, then installation 2 open.
    Esporta();
    // Installation 2 without documents of its own.
    Esegui("DELETE FROM QuoteParte");
    Esegui("DELETE FROM Giustificativi");
    const QString databaseR = c->PercorsoDatabase;
    const QString cartellaR = c->CartellaDati;
    // The other installation's database in the context, as the program opens it.
    const auto apri = [&](const QString& database, const QString& cartella) {
        c->DatabaseAperto->Chiudi();
        c->PercorsoDatabase = database;
        c->CartellaDati = cartella;
        frame::RiapriBaseDati(*c);
    };
    // The installation's export; then the other one opened.
    const auto esporta = [&](const QString& database, const QString& cartella) {
        ASSERT_TRUE(exchange::EsportaInCartella(*c, file.path()));
        percorso = QDir(file.path()).filePath(c->FileTrasmissione);
        apri(database, cartella);
    };
    // The run of the file last exported, which leaves the database as it was unless cambia is set:
    // the lines imported, counted unchanged and refused.
    const auto importa = [&](bool cambia = false) {
        const auto prima = Contenuto();
        c.messaggi.Azzera();
        opzioni.errori.clear();
        Risposte({Risposta::Ok, Risposta::Ok, Risposta::Ok, Risposta::Annulla});
        EXPECT_EQ(Importa(), EsitoImportazione::Completata);
        EXPECT_TRUE(opzioni.errori.empty());
        EXPECT_EQ(Contenuto() != prima, cambia);
        const exchange::ContatoriImportazione& conta = stato.contatori;
        return QStringList{QString::number(conta.NumImportatiC), QString::number(conta.NumInvariatiC),
                           QString::number(conta.NumScartatiC)};
    };
    const QString quote =
        "SELECT G.NumFattura, Q.IdAttivita, Q.QuotaParteEuro, Q.PeriodoStampato FROM QuoteParte Q "
        "JOIN Giustificativi G ON G.ProgrGiustificativo = Q.ProgrGiustificativo ORDER BY "
        "Q.CodGiustificativo";

    // Installation 2 takes the two lines into one share.
    EXPECT_EQ(importa(true), (QStringList{"2", "0", "0"}));
    EXPECT_EQ(RigheQuery(quote), QStringList{"FT 12|8|150.0|VUOTO"});
    for (int giro = 1; giro <= 3; ++giro) {
        SCOPED_TRACE(giro);
        esporta(databaseS, cartellaS);
        EXPECT_TRUE(supporto::LeggiByte(percorso).contains("#000001#,#17#,#1#,#150.00#"));
        EXPECT_EQ(importa(), (QStringList{"0", "1", "0"}));
        EXPECT_EQ(RigheQuery(quote), (QStringList{"FT 12|5|100.0|1/2023", "FT 12|7|50.0|VUOTO"}));
        esporta(databaseR, cartellaR);
        EXPECT_EQ(importa(), (QStringList{"0", "2", "0"}));
        EXPECT_EQ(RigheQuery(quote), QStringList{"FT 12|8|150.0|VUOTO"});
    }
}

// The program's steps, the one named running as it is and then ending the run as dopo says (its
// answer, or an error it raises).
exchange::FasiImportazione FasiCon(const QString& nome, const std::function<bool(bool)>& dopo)
{
    exchange::FasiImportazione fasi = exchange::FasiProgramma();
    int trovate = 0;
    const auto cambia = [&](exchange::FaseImportazione& fase) {
        if (fase.nome == nome) {
            ++trovate;
            fase.esegui = [reale = fase.esegui, dopo](CorsaImportazione& corsa) { return dopo(reale(corsa)); };
        }
    };
    for (auto* elenco : {&fasi.giustificativi, &fasi.noteAccredito, &fasi.quoteParte}) {
        for (exchange::FaseImportazione& fase : *elenco) {
            cambia(fase);
        }
    }
    cambia(fasi.importaQuoteParte);
    EXPECT_EQ(trovate, 1) << nome.toStdString();
    return fasi;
}

// The ways a run ends early, on installation 2 before its import.
class FineAnticipata : public GiroScambio
{
protected:
    void SetUp() override
    {
        Esporta();
        prima = Contenuto();
    }

    // A run of the steps given from a fresh log; then the database as before and its copy consumed.
    void ImportaEControlla(const exchange::FasiImportazione& fasi, EsitoImportazione atteso)
    {
        QFile::remove(PercorsoLog(NomeLog));
        c.messaggi.Azzera();
        opzioni.sovrascritture = {exchange::RispostaSi};
        EXPECT_EQ(Importa(fasi), atteso);
        EXPECT_EQ(Contenuto(), prima);
        EXPECT_FALSE(QFile::exists(CopiaImport()));
    }

    // The messages of the run after the log's announcement and the safety copy's two.
    QStringList TestiDopoLaCopia() const
    {
        const QStringList testi = Testi();
        EXPECT_EQ(testi.mid(1, 2),
                  (QStringList{"Creazione della copia di backup della base dati.", "Copia base dati effettuata"}));
        return testi.mid(3);
    }

    // The log after its header: the cancellation block, or nothing when the run ended in error.
    QStringList LogDopoIntestazione()
    {
        const QStringList log = RigheLog(NomeLog);
        EXPECT_EQ(log.value(5), "Ora inizio elaborazione: 10:20:30");
        return log.mid(7);
    }

    std::map<QString, QStringList> prima;
};

const QStringList BloccoAnnullamento{"", QString(35, '*'), "Elaborazione annullata dall'utente,",
                                     "Nessun record importato.", QString(35, '*'), ""};
// The log's last line after a run put back from its safety copy.
const QString Ripristinata = "La base dati è stata ripristinata dalla copia di sicurezza fatta prima "
                             "dell'importazione: nessun dato del file è stato acquisito.";
QString Interrotta(const QString& passo, const QString& errore = {})
{
    return errore.isEmpty() ? "Importazione interrotta: il passo " + passo + " non è stato completato."
                            : "Importazione interrotta dall'errore nel passo " + passo + ": " + errore;
}
// The pay statement of the file has no holder: the document stage refuses it and lists it.
const QStringList ElencoGiustificativi{"",
                                       QString(47, '*'),
                                       "    Errori relativi ai Giustificativi          ",
                                       QString(47, '*'),
                                       "",
                                       "Num Riga:4/ - 22- Gruppo operatore partner errato"};

// Every step of the program, with the ending a false answer of its own brings and the listings
// that the log holds by then.
struct Passo
{
    const char* nome;
    EsitoImportazione seFalso;
    QStringList elenchi;
};
const Passo PassiProgramma[] = {
    {"Carica_Dati_In_Appoggio_Giustificativi", EsitoImportazione::Annullata, {}},
    {"ControllaGiustificativi", EsitoImportazione::Annullata, {}},
    {"ControllaOperatori", EsitoImportazione::Annullata, {}},
    {"ControllaImportiEDuplicati", EsitoImportazione::Annullata, {}},
    {"ImportaGiustificativi", EsitoImportazione::Annullata, {}},
    {"Carica_Dati_In_Appoggio_NoteAccredito", EsitoImportazione::Annullata, ElencoGiustificativi},
    {"CollegaNoteAccredito", EsitoImportazione::Annullata, ElencoGiustificativi},
    {"ControllaNoteAccredito", EsitoImportazione::Annullata, ElencoGiustificativi},
    {"ImportaNoteAccredito", EsitoImportazione::Annullata, ElencoGiustificativi},
    {"Carica_Dati_In_Appoggio_QQPP", EsitoImportazione::Annullata, ElencoGiustificativi},
    {"ControllaQQPP", EsitoImportazione::Annullata, ElencoGiustificativi},
    {"ControllaVociCosto", EsitoImportazione::Annullata, ElencoGiustificativi},
    {"ControllaRendicontoTrasmesso", EsitoImportazione::Annullata, ElencoGiustificativi},
    {"ImportaQQPP", EsitoImportazione::ErroreImprevisto, ElencoGiustificativi},
};

TEST_F(FineAnticipata, ArrestoInOgniFase)
{
    for (const Passo& passo : PassiProgramma) {
        SCOPED_TRACE(passo.nome);
        ImportaEControlla(FasiCon(QString::fromUtf8(passo.nome), [](bool) { return false; }), passo.seFalso);
        const QString nome = QString::fromUtf8(passo.nome);
        if (passo.seFalso == EsitoImportazione::Annullata) {
            EXPECT_EQ(TestiDopoLaCopia(), QStringList{TestoAnnullata});
            EXPECT_EQ(LogDopoIntestazione(),
                      passo.elenchi + QStringList{Interrotta(nome)} + BloccoAnnullamento + QStringList{Ripristinata});
        } else {
            EXPECT_EQ(TestiDopoLaCopia(), QStringList{TestoImprevisto});
            EXPECT_EQ(LogDopoIntestazione(), passo.elenchi + (QStringList{Interrotta(nome), Ripristinata}));
        }
    }
}

TEST_F(FineAnticipata, ErroreInOgniFase)
{
    for (const Passo& passo : PassiProgramma) {
        SCOPED_TRACE(passo.nome);
        ImportaEControlla(FasiCon(QString::fromUtf8(passo.nome),
                                  [](bool) -> bool { throw platform::Errore(99, QStringLiteral("guasto")); }),
                          EsitoImportazione::ErroreImprevisto);
        EXPECT_EQ(TestiDopoLaCopia(),
                  (QStringList{QString::fromUtf8(passo.nome) + " - 99 - guasto", TestoImprevisto}));
        EXPECT_EQ(c.messaggi.Mostrati()[3].titolo, "Errore durante l'importazione.");
        EXPECT_EQ(LogDopoIntestazione(),
                  passo.elenchi +
                      (QStringList{Interrotta(QString::fromUtf8(passo.nome), "99 - guasto"), Ripristinata}));
    }
}

// "blocca importazione" of the window asked while a step works (at its first row, or at its start
// for a step that walks none): the run is undone whole, whatever the step, merges included.
TEST_F(FineAnticipata, BloccoDallaFinestraInOgniFase)
{
    for (const Passo& passo : PassiProgramma) {
        SCOPED_TRACE(passo.nome);
        exchange::FasiImportazione fasi = exchange::FasiProgramma();
        for (auto* elenco : {&fasi.giustificativi, &fasi.noteAccredito, &fasi.quoteParte}) {
            elenco->push_back(fasi.importaQuoteParte);
            for (exchange::FaseImportazione& fase : *elenco) {
                if (fase.nome == QString::fromUtf8(passo.nome)) {
                    fase.esegui = [reale = fase.esegui](CorsaImportazione& corsa) {
                        corsa.stato.avanzamento.Imposta(
                            [&corsa](qint64, qint64) { corsa.stato.avanzamento.RichiediBlocco(); }, 0);
                        return reale(corsa);
                    };
                }
            }
            fasi.importaQuoteParte = elenco->back();
            elenco->pop_back();
        }
        ImportaEControlla(fasi, EsitoImportazione::Annullata);
        EXPECT_EQ(TestiDopoLaCopia(), (QStringList{"L'importazione è stata annullata.", TestoAnnullata}));
        const QStringList log = LogDopoIntestazione();
        EXPECT_EQ(log.mid(log.size() - 7), BloccoAnnullamento + QStringList{Ripristinata});
        EXPECT_TRUE(log.filter("Importazione interrotta").isEmpty());
        stato.avanzamento.Imposta({});
    }
}

// A write of a merge refused by the database: a trigger raises on the write, table and rows given.
TEST_F(FineAnticipata, ScritturaRifiutataDallaBaseDati)
{
    struct Caso
    {
        const char* evento;
        const char* tabella;
        const char* condizione;
        EsitoImportazione esito;
        QStringList testi;
        QStringList log;
    };
    const QString rifiutata = "1811 - scrittura rifiutata";
    const Caso casi[] = {
        // The overwrite of "FT 12", the only document the file writes.
        {"UPDATE", "Giustificativi", "NEW.TipoGiustif <> 4", EsitoImportazione::Annullata, {rifiutata, TestoAnnullata},
         QStringList{Interrotta("ImportaGiustificativi", rifiutata)} + BloccoAnnullamento + QStringList{Ripristinata}},
        {"INSERT", "Giustificativi", "NEW.TipoGiustif = 4", EsitoImportazione::Annullata, {rifiutata, TestoAnnullata},
         ElencoGiustificativi + QStringList{Interrotta("ImportaNoteAccredito", rifiutata)} + BloccoAnnullamento +
             QStringList{Ripristinata}},
        {"INSERT", "QuoteParte", "NEW.QuotaParteEuro > 0", EsitoImportazione::ErroreImprevisto, {rifiutata, TestoImprevisto},
         ElencoGiustificativi + QStringList{Interrotta("ImportaQQPP", rifiutata), Ripristinata}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.condizione);
        Esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE %1 ON %2 WHEN %3 BEGIN "
                              "SELECT RAISE(ABORT, 'scrittura rifiutata'); END")
                   .arg(QString::fromUtf8(caso.evento), QString::fromUtf8(caso.tabella),
                        QString::fromUtf8(caso.condizione)));
        ImportaEControlla(exchange::FasiProgramma(), caso.esito);
        EXPECT_EQ(TestiDopoLaCopia(), caso.testi);
        EXPECT_EQ(LogDopoIntestazione(), caso.log);
        Esegui("DROP TRIGGER guasto");
    }
}

// The import in a process of its own, killed at a known point of the merge: the database as before.
TEST_F(FineAnticipata, ProcessoInterrottoDuranteLaFusione)
{
    for (const char* punto : {"copia", "sovrascrittura", "ImportaNoteAccredito", "ImportaQQPP"}) {
        SCOPED_TRACE(punto);
        QFile::remove(PercorsoLog(NomeLog));
        // The child takes the database and its lock.
        c->DatabaseAperto->Chiudi();
        c->BloccoDatabase.Rilascia();
        QProcess figlio;
        figlio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        figlio.start(QStringLiteral(ORVALDA_FIGLIO_IMPORTA),
                     {c.cartella.Percorso(), c->PercorsoDatabase, percorso, QString::fromUtf8(punto)});
        ASSERT_TRUE(figlio.waitForStarted());
        QByteArray uscita;
        while (!uscita.contains("PRONTO\n") && figlio.waitForReadyRead(60000)) {
            uscita += figlio.readAllStandardOutput();
        }
        ASSERT_TRUE(uscita.contains("PRONTO\n")) << uscita.toStdString();
        // The run had written in its transaction when it was killed.
        EXPECT_EQ(QFile::exists(c->PercorsoDatabase + "-journal"), QByteArray(punto) != "copia");
        figlio.kill();
        ASSERT_TRUE(figlio.waitForFinished());

        frame::RiapriBaseDati(*c);
        EXPECT_EQ(Contenuto(), prima);
        // The safety copy stays for the user, readable by nobody else; the next import replaces it.
        EXPECT_TRUE(QFile::exists(CopiaImport()));
        EXPECT_TRUE(supporto::SoloDelProprietario(CopiaImport()));
        QFile::remove(CopiaImport());
    }
}

} // namespace
