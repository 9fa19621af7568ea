/*
 * Exercises CaricaBaseDati, which decides at start-up whether to open the program, ask for a start
 * mode or load new files. The first test goes through a table of starting situations and compares
 * the windows opened. The others load small files from a temporary folder with the two steps of
 * PassiMinimi, then check the stored selection, the files put away and the messages. Callbacks in
 * FinestreCaricamento take the place of the windows, and the end of the program is caught as a
 * FineProgramma exception.
 */
#include <gtest/gtest.h>

#include "basedata/CaricamentoAvvio.h"
#include "platform/FineProgramma.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

using supporto::ContestoDiProva;
using supporto::DatabaseDiProva;

namespace {

// One row of the decision table: the operator, the last history flag and the chosen mode are the
// input, and the remaining fields after the name are the expected outcome.
struct Situazione
{
    const char* nome;
    bool operatore;
    const char* ultimoFlag; // last row of the transfer history, nullptr for none
    const char* scelta;     // ModalitaAvvio the start-mode window leaves
    QStringList finestre;   // windows opened, in order
    bool termina;
    bool messaggioFileMancanti;
    bool primaInstallazione;
};

} // namespace

TEST(CaricaBaseDati, DecisioneDiAvvio)
{
    // Without an operator the waiting window comes before the start mode. After an export, flag E,
    // the start mode comes first, and the waiting window follows unless the start is forced.
    const Situazione casi[] = {
        {"installata", true, nullptr, "", {}, false, false, false},
        {"installata, esportazione annullata", true, "F", "", {}, false, false, false},
        {"vuota, importazione", false, nullptr, "Avvio_Importa", {"attesa", "modalita"}, false, false, true},
        {"vuota, nuova installazione",
         false,
         nullptr,
         "",
         {"attesa", "modalita", "scarico"},
         true,
         true,
         true},
        {"esportata, forzata", true, "E", "Forzatura", {"modalita"}, false, false, false},
        {"esportata, importazione", true, "E", "Avvio_Importa", {"modalita", "attesa"}, false, false, true},
        {"esportata, nessuna scelta", true, "E", "", {"modalita", "attesa"}, true, false, true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A new context and database for each case, so that no flag or message carries over to the
        // next.
        ContestoDiProva c;
        DatabaseDiProva db{supporto::Contenuto::Schema};
        if (caso.operatore) {
            db->Esegui(QStringLiteral(
                "INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 1, 'ENTE')"));
        }
        if (caso.ultimoFlag != nullptr) {
            // An older E row always precedes the row of the case. With F as the last flag nothing
            // opens, which shows that the latest row decides and not the mere presence of an
            // export.
            db->Esegui(QStringLiteral("INSERT INTO U_StoricoImpExp (Flag, Data) VALUES ('E', '01/01/2026')"));
            db->Esegui(QStringLiteral("INSERT INTO U_StoricoImpExp (Flag, Data) VALUES (?, '02/01/2026')"),
                       {QString::fromUtf8(caso.ultimoFlag)});
        }
        c->DatabaseAperto = db.Cedi();

        QStringList aperte;
        basedata::FinestreCaricamento finestre;
        // Plays the user: it notes the opening and leaves the choice in the context, where the
        // start-up code reads it.
        finestre.ApriModalitaAvvio = [&] {
            aperte << "modalita";
            c->ModalitaAvvio = QString::fromUtf8(caso.scelta);
        };
        // Writes no files, so the load that follows finds them missing. This is the one case that
        // expects the message.
        finestre.ApriScaricoProgetti = [&] { aperte << "scarico"; };
        finestre.MostraAttesa = [&](const QString& titolo) {
            aperte << "attesa";
            EXPECT_EQ(titolo, "Orvalda - Installazione");
        };

        // Some cases end the program and others do not, so the exception is turned into a flag and
        // compared with the table.
        bool terminato = false;
        try {
            basedata::CaricaBaseDati(*c, finestre);
        } catch (const platform::FineProgramma&) {
            terminato = true;
        }
        EXPECT_EQ(terminato, caso.termina);
        // The comparison includes the order of the windows, not only which ones opened.
        EXPECT_EQ(aperte, caso.finestre);
        EXPECT_EQ(c->PrimaInstallazione, caso.primaInstallazione);
        if (caso.messaggioFileMancanti) {
            ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
            EXPECT_EQ(
                c.messaggi.Ultimo().testo,
                "Non tutti i file .Tx1 sono presenti, Base Dati non caricabile. \n\n"
                "Se è la prima volta che l'applicativo viene eseguito, è necessario prima scaricare una "
                "base dati (piano corsi finanziati) da Internet.\n"
                "Rieseguire lo scarico della base dati da Internet.");
            EXPECT_EQ(c.messaggi.Ultimo().titolo, "Orvalda");
            EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Critico);
        } else {
            EXPECT_TRUE(c.messaggi.Mostrati().empty());
        }
    }
}

#include <QDir>
#include <QFileInfo>

#include "basedata/RigheBaseDati.h"
#include "support/FileDiProva.h"

namespace {

// These nine are not enough for a first installation: the last test expects the program to end
// unless the two service files are there as well.
const QStringList kNoveFile = {"qv_oper.txt",      "qv_compo.txt",     "qv_proge.txt",
                               "qv_proge_ext.txt", "qv_spese.txt",     "qv_spese_app.txt",
                               "qv_partoper.txt",  "QV_PARTCOMPO.TXT", "QV_PARTPROGE.TXT"};

// A run of two steps: the operator from qv_oper.txt and the project from qv_proge.txt.
std::vector<basedata::PassoCaricamento> PassiMinimi()
{
    basedata::PassoCaricamento operatore;
    operatore.operazione = "AggOperatore";
    operatore.file = "qv_oper.txt";
    operatore.archivio = "qv_oper";
    operatore.accantonato = true;
    // Each step receives the run, the path of its file and a third value not used here. It returns
    // false to report a failed load.
    operatore.caricatore = [](basedata::CorsaCaricamento& corsa, const QString& percorso, const QString&) {
        basedata::LettoreBaseDati lettore(percorso);
        basedata::CampiRecord campi;
        while (lettore.Leggi(campi)) {
            // The operator is replaced, not added, so a database that already holds operator A 1
            // still ends with a single row.
            corsa.ctx.DatabaseAperto->Esegui("DELETE FROM Operatore");
            corsa.ctx.DatabaseAperto->Esegui(
                "INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES (?, ?, 'ENTE')",
                {campi[0], campi[1].toInt()});
        }
        return true;
    };
    basedata::PassoCaricamento progetto;
    progetto.operazione = "AggProgetti";
    progetto.file = "qv_proge.txt";
    // The name under which the file is put away: qv_proge.txt becomes CAR/qv_proge.car after a
    // good load and BAD/qv_proge.bad after a refused one.
    progetto.archivio = "qv_proge";
    progetto.accantonato = true;
    progetto.caricatore = [](basedata::CorsaCaricamento& corsa, const QString& percorso, const QString&) {
        basedata::LettoreBaseDati lettore(percorso);
        basedata::CampiRecord campi;
        while (lettore.Leggi(campi)) {
            // A first field of ROTTO simulates a refused record. The text stored here must come
            // back at the end of the message shown to the user.
            if (campi[0] == "ROTTO") {
                corsa.ErroreCaricamento = "AggProgetti - riga rifiutata";
                return false;
            }
            corsa.ctx.DatabaseAperto->Esegui(
                "INSERT INTO Corsi (IdAttivita, CodDiret, AnnGest, NumPratica) VALUES (10, 34, '2019', ?)",
                {campi[0]});
            // With several records the last project would remain. The test files hold one, and it
            // is the project that Impostazioni shows after the load.
            corsa.NumPraticaCaricata = campi[0];
        }
        return true;
    };
    // The order matters: the operator step comes first, so it precedes the project step that may
    // fail.
    return {operatore, progetto};
}

// Gives one string for each row, with the fields separated by a bar and empty columns written as
// <NULL>.
QStringList Impostazioni(platform::Database& database)
{
    return supporto::RigheQuery(database, "SELECT GrupOpe, Operatore, Periodo, AnnoSolare, CodDiret, AnnGest, "
                                          "NumPratica FROM Impostazioni");
}

// A start ready to run, with context, database and the two loading steps. With an operator it
// behaves as an installed program, without one as a first installation.
struct Avvio
{
    ContestoDiProva c;
    DatabaseDiProva db{supporto::Contenuto::Schema, QStringLiteral("TORVEXIN.mdb")};
    basedata::FinestreCaricamento finestre;
    QStringList attese;

    explicit Avvio(bool operatore)
    {
        if (operatore) {
            db->Esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 1, 'ENTE')");
            // Period 2 of 2024 is the earlier selection: a good load must replace it and a failed
            // one must leave it.
            db->Esegui("INSERT INTO Impostazioni (GrupOpe, Operatore, Periodo, AnnoSolare) VALUES ('A', 1, "
                       "2, '2024')");
        }
        c->PercorsoDatabase = db.Percorso();
        c->CartellaDati = c.cartella.Percorso() + "/";
        c->DatabaseAperto = db.Cedi();
        finestre.Passi = PassiMinimi();
        // The callback keeps a pointer to this object, so an Avvio has to stay where it was built
        // and not be copied or moved.
        finestre.MostraAttesa = [this](const QString& titolo) { attese << titolo; };
    }
    // Gives every named file the same operator record, then writes qv_proge.txt last so that the
    // project under test replaces that record.
    void Scrivi(const QStringList& nomi, const QByteArray& progetto)
    {
        for (const QString& nome : nomi) {
            supporto::ScriviByte(c.cartella.File(nome), "#A#,#1#\r\n");
        }
        supporto::ScriviByte(c.cartella.File("qv_proge.txt"), progetto);
    }
};

} // namespace

TEST(CaricaBaseDati, AvvioNormaleCaricaINuoviFileEReimpostaLaSelezione)
{
    Avvio a(true);
    a.Scrivi(kNoveFile, "#PR-9#,#x#\r\n");
    // The value read for the operator must reach ForfaitCIF. The first installation sets no such
    // callback and expects S.
    a.finestre.LeggiForfaitCIFOperatore = [] { return QStringLiteral("N"); };
    basedata::CaricaBaseDati(*a.c, a.finestre);

    EXPECT_TRUE(a.c.messaggi.Mostrati().empty());
    EXPECT_EQ(a.attese, QStringList({"Orvalda - Caricamento Base Dati"}));
    ASSERT_TRUE(a.c->DatabaseAperto->Aperto());
    // The earlier 2 and 2024 are gone. Direction 34, year 2019 and project PR-9 are those of the
    // course row inserted by the project step.
    EXPECT_EQ(Impostazioni(*a.c->DatabaseAperto), QStringList({"A|1|1|2018|34|2019|PR-9"}));
    EXPECT_EQ(a.c->ForfaitCIF, "N");
    EXPECT_TRUE(QFileInfo::exists(a.c.cartella.File("CAR/qv_proge.car")));
    // The file must leave the data folder once it is loaded, otherwise the next start would find
    // it again.
    EXPECT_FALSE(QFileInfo::exists(a.c.cartella.File("qv_proge.txt")));
}

TEST(CaricaBaseDati, AvvioNormaleConCaricamentoFallitoProsegueConLaSelezioneDiPrima)
{
    Avvio a(true);
    a.Scrivi(kNoveFile, "#ROTTO#\r\n");
    basedata::CaricaBaseDati(*a.c, a.finestre);

    ASSERT_EQ(a.c.messaggi.Mostrati().size(), 1u);
    EXPECT_TRUE(a.c.messaggi.Ultimo().testo.endsWith("AggProgetti - riga rifiutata"));
    // The program goes on after the failed load, so the database has to be open.
    ASSERT_TRUE(a.c->DatabaseAperto->Aperto());
    // The same row the constructor wrote. The last three columns were never set and stay null.
    EXPECT_EQ(Impostazioni(*a.c->DatabaseAperto), QStringList({"A|1|2|2024|<NULL>|<NULL>|<NULL>"}));
    EXPECT_TRUE(QFileInfo::exists(a.c.cartella.File("BAD/qv_proge.bad")));
}

TEST(CaricaBaseDati, PrimaInstallazioneCaricaLoScaricoELeTabelleDiDecodifica)
{
    struct Caso
    {
        const char* nome;
        bool serviziScaricati;
        QByteArray progetto;
        bool termina;
    } casi[] = {
        {"scarico completo", true, "#PR-1#,#x#\r\n", false},
        {"solo i nove file", false, "#PR-1#,#x#\r\n", true},
        {"caricamento fallito", true, "#ROTTO#\r\n", true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Avvio a(false);
        // Makes no choice, which on an empty database leads on to the download window.
        a.finestre.ApriModalitaAvvio = [] {};
        a.finestre.ApriScaricoProgetti = [&] {
            // Works on a copy, so the shared list of nine names stays unchanged for the other
            // cases.
            QStringList nomi = kNoveFile;
            if (caso.serviziScaricati) {
                nomi << "qv_ServiziDestinatario.txt"
                     << "QV_ServiziDiGruppo.TXT";
            }
            a.Scrivi(nomi, caso.progetto);
            // An empty marker file, which must be gone after a complete installation.
            supporto::ScriviByte(a.c.cartella.File("installa.tab"), "");
            // A decoding table with a single record. Its third field must end up as the
            // description in Asse.
            supporto::ScriviByte(a.c.cartella.File("ASSE.TXT"), "#1#,#2019#,#ASSE#\r\n");
        };
        bool terminato = false;
        try {
            basedata::CaricaBaseDati(*a.c, a.finestre);
        } catch (const platform::FineProgramma&) {
            terminato = true;
        }
        EXPECT_EQ(terminato, caso.termina);
        // Holds for all three cases, including the two that end the program.
        EXPECT_TRUE(a.c->PrimaInstallazione);
        if (!caso.termina) {
            EXPECT_TRUE(a.c.messaggi.Mostrati().empty());
            EXPECT_EQ(a.c->ForfaitCIF, "S");
            EXPECT_EQ(Impostazioni(*a.c->DatabaseAperto), QStringList({"A|1|1|2018|34|2019|PR-1"}));
            EXPECT_EQ(a.c->DatabaseAperto->ValoreScalare("SELECT Descrizione FROM Asse").toString(), "ASSE");
            EXPECT_FALSE(QFileInfo::exists(a.c.cartella.File("installa.tab")));
        } else {
            ASSERT_EQ(a.c.messaggi.Mostrati().size(), 1u);
            EXPECT_EQ(a.c.messaggi.Ultimo().icona, platform::Icona::Critico);
            // The title tells the two failures apart: missing service files are reported under
            // Orvalda, a refused record under DICHIARAZIONE DI SPESA.
            EXPECT_EQ(a.c.messaggi.Ultimo().titolo,
                      caso.serviziScaricati ? "DICHIARAZIONE DI SPESA" : "Orvalda");
        }
    }
}
