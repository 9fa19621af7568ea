/*
 * Tests the run that loads reference tables from text files when a flag file, installa.tab or
 * aggiorna.tab, lies in the data folder. The fixture seeds a few rows, hands the database to the
 * context and keeps a snapshot of its contents. Each test then writes flags and data files, starts
 * the run through Esegui, and compares tables, messages and files with what it expects. A
 * completed run removes the flag and moves the data files to TabDecodCar, while an error or a
 * refusal ends the program with database, flag and files as they were.
 */
#include "basedata/TabelleDecodifica.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "support/ContenutoDatabase.h"
#include "platform/FineProgramma.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"
#include "support/FileDiProva.h"

using platform::Risposta;

namespace {

// Title of the message boxes in these tests, except the one for two flags at once, which has its
// own.
const QString kTitolo = QStringLiteral("Installazione/Aggiornamento tabelle di decodifica");

// Stands in for the progress window and records its texts in call order: caption, title, waiting
// text. An empty list therefore means the window was never shown, and a second call would add
// three more entries.
class FinestraRegistrata : public basedata::AvanzamentoCaricamento
{
public:
    void MostraFinestra(const QString& didascalia, const QString& titolo, const QString& attendere) override
    {
        mostrata << didascalia << titolo << attendere;
    }
    QStringList mostrata;
};

class TabelleDiProva : public ::testing::Test
{
public:
    void SetUp() override
    {
        db->Esegui("INSERT INTO Asse (CodAsse, AnnGest, Descrizione) VALUES ('1', '2018', 'VECCHIO')");
        db->Esegui("INSERT INTO ModPag (CodPag, DesPagVideo, DesPagStampa) VALUES (1, 'ASSEGNO', 'ASSEGNO')");
        // The name with the cash limit is what the run must shorten to "CONTANTI", whether or not
        // a ModPag file is present.
        db->Esegui("INSERT INTO ModPag (CodPag, DesPagVideo, DesPagStampa) "
                   "VALUES (4, 'CONTANTI (max E.1032,91)', 'CONTANTI')");
        db->Esegui("INSERT INTO VociCostoDirettivaSportello (CodDiret, AnnGest, CodSportello, Cod_MacroVoce, "
                   "Cod_VoceCosto, Note) VALUES (55, '2018', 1, 2, 3, 'VECCHIA')");
        db->Esegui("INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione) VALUES (55, '2018', 'BANDO')");
        c->CartellaDati = c.cartella.Percorso() + "/";
        // The seed rows go in through db before it gives up the database. From here on the tests
        // reach it through the context.
        c->DatabaseAperto = db.Cedi();
        // Taken last, so that the snapshot holds all the seed rows.
        prima = supporto::ContenutoDatabase(*c->DatabaseAperto);
    }

    void Scrivi(const QString& nome, const QByteArray& contenuto)
    {
        supporto::ScriviByte(c.cartella.File(nome), contenuto);
    }
    bool Esiste(const QString& nome) const { return QFileInfo::exists(c.cartella.File(nome)); }
    QStringList Righe(const QString& sql) { return supporto::RigheQuery(*c->DatabaseAperto, sql); }
    // Runs the reference-table run; true when it ended the program.
    bool Esegui()
    {
        // Only the end-of-program exception is turned into a result. Any other one leaves this
        // method and fails the test.
        try {
            basedata::AggiornaTabelleDecodifica(*c, finestra);
        } catch (const platform::FineProgramma&) {
            return true;
        }
        return false;
    }

    supporto::ContestoDiProva c;
    supporto::DatabaseDiProva db{supporto::Contenuto::Schema};
    FinestraRegistrata finestra;
    // Table contents before the run, used to prove that nothing changed. A test that changes the
    // database on purpose must take it again before comparing.
    std::map<QString, QStringList> prima;
};

TEST_F(TabelleDiProva, SenzaUnSoloFlagCancellabileNullaCambia)
{
    struct Caso
    {
        const char* nome;
        // Prepares the data folder for the case. It receives the fixture as an argument because
        // the table of cases captures nothing.
        std::function<void(TabelleDiProva&)> flag;
        QString messaggio; // "%1" is the flag's path; empty: no message
        QString titolo;
    } casi[] = {
        {"nessuno", [](TabelleDiProva&) {}, {}, {}},
        {"entrambi",
         [](TabelleDiProva& t) {
             t.Scrivi("installa.tab", "");
             t.Scrivi("AGGIORNA.TAB", "");
         },
         "Rilevata presenza di entrambi i files INSTALLA.TAB e AGGIORNA.TAB. \n"
         "Ambiguità nell'operazione da eseguire sulle tabelle di decodifica. \n"
         "Impossibile continuare. Si procederà con il caricamento della procedura senza alcuna modifica "
         "delle "
         "tabelle di decodifica.",
         "Installa/Aggiorna tabelle di decodifica"},
        // A folder that holds a file cannot be deleted, not even by the administrator.
        {"non cancellabile",
         [](TabelleDiProva& t) { QDir().mkpath(t.c.cartella.File("installa.tab/bloccato")); },
         "Impossibile installare/aggiornare tabelle di decodifica (file flag %1 non cancellabile).", kTitolo},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        c.messaggi.Azzera();
        for (const char* nome : {"installa.tab", "AGGIORNA.TAB"}) {
            // A flag may be left over as a folder or as a file, and each call removes only one of
            // the two kinds. Both are needed so that every case starts with neither flag.
            QDir(c.cartella.File(nome)).removeRecursively();
            QFile::remove(c.cartella.File(nome));
        }
        caso.flag(*this);
        // Gives the run a valid row to load. The unchanged database and the file still in place
        // then show that the run stopped before loading, not that it had nothing to do.
        Scrivi("ASSE.TXT", "#9#,#2020#,#NUOVO#\r\n");

        EXPECT_FALSE(Esegui());
        if (caso.messaggio.isEmpty()) {
            EXPECT_TRUE(c.messaggi.Mostrati().empty());
        } else {
            ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
            // Only the text for the flag that cannot be deleted contains "%1". On the other one
            // arg finds no marker and leaves the text as it is.
            EXPECT_EQ(c.messaggi.Ultimo().testo, caso.messaggio.arg(c.cartella.File("installa.tab")));
            EXPECT_EQ(c.messaggi.Ultimo().titolo, caso.titolo);
            EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Critico);
        }
        EXPECT_EQ(supporto::ContenutoDatabase(*c->DatabaseAperto), prima);
        EXPECT_TRUE(Esiste("ASSE.TXT"));
        EXPECT_TRUE(finestra.mostrata.isEmpty());
    }
}

TEST_F(TabelleDiProva, InstallaSvuotaERiempieLeTabelleDeiFilePresenti)
{
    Scrivi("installa.tab", "");
    // Both spellings, "#Null#" and "#null#", must end as NULL in the table, although
    // SeparaCampiRiga by itself empties only the lower-case one.
    Scrivi("asse.txt", "#2#,#2018#,#Null#\r\n#3#,#2018#,#null#\r\n");
    Scrivi("tiposcuolaabb.txt", "#L#,#LICEO#\r\n");

    EXPECT_FALSE(Esegui());
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_EQ(finestra.mostrata, QStringList({"DICHIARAZIONE DI SPESA - Installaz. tab. di decodif.",
                                              "INSTALLAZIONE TABELLE", "Attendere ...."}));
    // The seeded row with code 1 is gone, because installing empties the table before filling it.
    EXPECT_EQ(Righe("SELECT CodAsse, AnnGest, Descrizione FROM Asse ORDER BY CodAsse"),
              QStringList({"2|2018|<NULL>", "3|2018|<NULL>"}));
    EXPECT_EQ(Righe("SELECT CodScuola, Descrizione FROM TipoScuolaAbb"), QStringList({"L|LICEO"}));
    // No file: the table keeps its rows, and the payment method is renamed all the same.
    EXPECT_EQ(Righe("SELECT CodPag, DesPagVideo FROM ModPag ORDER BY CodPag"),
              QStringList({"1|ASSEGNO", "4|CONTANTI"}));
    EXPECT_FALSE(Esiste("installa.tab"));
    EXPECT_FALSE(Esiste("asse.txt"));
    // The archived copy must match the source byte for byte, null markers and line ends included.
    EXPECT_EQ(supporto::LeggiByte(c.cartella.File("TabDecodCar/ASSE.TXT")),
              QByteArray("#2#,#2018#,#Null#\r\n#3#,#2018#,#null#\r\n"));
    EXPECT_TRUE(Esiste("TabDecodCar/tiposcuolaabb.txt"));
}

TEST_F(TabelleDiProva, AggiornaModificaPerChiaveEAggiunge)
{
    Scrivi("aggiorna.tab", "");
    // Code 1 exists and is changed, code 7 does not and is added. On the changed row "#null#"
    // leaves DesPagVideo at "ASSEGNO" while DesPagStampa takes the new text; on the added row
    // "#Null#" is stored as NULL.
    Scrivi("MODPAG.TXT", "#1#,#null#,#ASSEGNO BANCARIO#\r\n#7#,#Null#,#BONIFICO#\r\n");
    // The apostrophes in the key and in the description must reach the table as plain text. Code
    // "1'A" is a key of its own, so it is added and does not touch row 1.
    Scrivi("ASSE.TXT", "#1'A#,#2018#,#DELL'ASSE#\r\n#1#,#2018#,#NUOVO#\r\n");
    // This table is refilled whole even when updating.
    Scrivi("VociCostoDirettivaSportello.txt", "#34#,#2019#,#1#,#2#,#3#,##,##,##,##,#NUOVA#\r\n");

    EXPECT_FALSE(Esegui());
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_EQ(finestra.mostrata.value(1), "AGGIORNAMENTO TABELLE");
    EXPECT_EQ(Righe("SELECT CodPag, DesPagVideo, DesPagStampa FROM ModPag ORDER BY CodPag"),
              QStringList({"1|ASSEGNO|ASSEGNO BANCARIO", "4|CONTANTI|CONTANTI", "7|<NULL>|BONIFICO"}));
    EXPECT_EQ(Righe("SELECT CodAsse, Descrizione FROM Asse ORDER BY CodAsse"),
              QStringList({"1|NUOVO", "1'A|DELL'ASSE"}));
    // The seeded row with code 55 is not in the file, so its absence shows that the table was
    // emptied first.
    EXPECT_EQ(Righe("SELECT CodDiret, Note FROM VociCostoDirettivaSportello"), QStringList({"34|NUOVA"}));
    EXPECT_FALSE(Esiste("aggiorna.tab"));
}

TEST_F(TabelleDiProva, FileVuotoSiSvuotaLaTabellaNoTerminaSenzaModifiche)
{
    for (const Risposta risposta : {Risposta::Si, Risposta::No}) {
        SCOPED_TRACE(risposta == Risposta::Si ? "Si" : "No");
        // The files are written again on each pass, because the run answered with Yes removes the
        // flag and archives the data files.
        Scrivi("installa.tab", "");
        Scrivi("ASSE.TXT", "#5#,#2021#,#NUOVO#\r\n");
        Scrivi("DIRETTIVA.TXT", "");
        c.messaggi.Azzera();
        // The answer has to be set before the run, which asks its question while it is working.
        c.messaggi.Rispondi(risposta);

        const bool terminato = Esegui();
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
        EXPECT_EQ(
            c.messaggi.Ultimo().testo,
            "ATTENZIONE: il file " + c.cartella.File("DIRETTIVA.TXT") +
                " è vuoto. Continuare l'operazione di aggiornamento sulle altre tabelle (scegliendo No il "
                "programma uscirà a Windows) ?");
        EXPECT_EQ(c.messaggi.Ultimo().titolo, kTitolo);
        EXPECT_EQ(c.messaggi.Ultimo().pulsanti, platform::Pulsanti::SiNo);
        // No must stop the run before any table changes, so even the valid ASSE.TXT is neither
        // loaded nor moved.
        if (risposta == Risposta::No) {
            EXPECT_TRUE(terminato);
            EXPECT_EQ(supporto::ContenutoDatabase(*c->DatabaseAperto), prima);
            EXPECT_TRUE(Esiste("installa.tab"));
            EXPECT_TRUE(Esiste("ASSE.TXT"));
        } else {
            EXPECT_FALSE(terminato);
            // After Yes the empty file is still applied: its table ends up with no rows, and the
            // other tables are loaded as usual.
            EXPECT_EQ(Righe("SELECT COUNT(*) FROM Direttiva"), QStringList({"0"}));
            EXPECT_EQ(Righe("SELECT CodAsse FROM Asse"), QStringList({"5"}));
            EXPECT_TRUE(Esiste("TabDecodCar/DIRETTIVA.TXT"));
            // Back to the state before, for the No that follows.
            c->DatabaseAperto->Esegui("DELETE FROM Asse");
            c->DatabaseAperto->Esegui(
                "INSERT INTO Asse (CodAsse, AnnGest, Descrizione) VALUES ('1', '2018', 'VECCHIO')");
            // Direttiva stays empty after the first pass, so the snapshot from SetUp would no
            // longer match. The No pass is compared with this state instead.
            prima = supporto::ContenutoDatabase(*c->DatabaseAperto);
        }
    }
}

TEST_F(TabelleDiProva, UnErroreTerminaLasciandoTabelleFlagEFileComeErano)
{
    Scrivi("installa.tab", "");
    Scrivi("ASSE.TXT", "#5#,#2021#,#NUOVO#\r\n");
    // The first record is valid and the second has a code that is not a number. The run counts as
    // a whole, so neither record 1 nor the row from ASSE.TXT may remain.
    Scrivi("MODPAG.TXT", "#2#,#CONTANTI#,#CONTANTI#\r\n#x#,#ALTRO#,#ALTRO#\r\n");

    EXPECT_TRUE(Esegui());
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    // The text gives the error number, the table and the record within its file, so "record 2" is
    // the second line of MODPAG.TXT. The line breaks are compared exactly, with "\n" before "\r".
    EXPECT_EQ(c.messaggi.Ultimo().testo,
              "Errore 13 --> Tipo non corrispondente: valore \"x\" non valido per il campo CodPag\n\r"
              "durante l'aggiornamento della tabella ModPag, record 2.\n\r"
              "Impossibile continuare.");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, kTitolo);
    EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Critico);
    EXPECT_EQ(supporto::ContenutoDatabase(*c->DatabaseAperto), prima);
    EXPECT_TRUE(Esiste("installa.tab"));
    EXPECT_TRUE(Esiste("ASSE.TXT"));
    EXPECT_TRUE(Esiste("MODPAG.TXT"));
}

// Every field in the short line is closed, so splitting alone finds nothing wrong. Only the count
// of fields gives it away, 2 read against 3 expected, and the complete record before it must not
// be kept either.
TEST_F(TabelleDiProva, UnaRigaTroncataVieneRifiutata)
{
    Scrivi("installa.tab", "");
    // Cut off after the closing "#" of the second field: the third column would stay empty.
    Scrivi("MODPAG.TXT", "#2#,#CONTANTI#,#CONTANTI#\r\n#3#,#BONIFICO#\r\n");

    EXPECT_TRUE(Esegui());
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Errore 9 --> Riga incompleta: campi letti 2, attesi 3\n\r"
                                         "durante l'aggiornamento della tabella ModPag, record 2.\n\r"
                                         "Impossibile continuare.");
    EXPECT_EQ(supporto::ContenutoDatabase(*c->DatabaseAperto), prima);
    EXPECT_TRUE(Esiste("MODPAG.TXT"));
}

} // namespace
