/*
 * Checks the routines that widen the objective, measure and action codes to ten characters, in
 * Corsi and its decode tables and in VerbaleSvincoloSaldo. Files are built with two-character
 * codes, handed over with Consegna and read back through base.Db(), to see that rows, column
 * order, keys and the other indexes survive the table rebuilds. The failure tests fix how far the
 * work gets, as earlier steps stay done: one error stops the routine quietly, a failed widening
 * ends the program.
 */
#include "schema/AllargamentoCampi.h"

#include <gtest/gtest.h>

#include "platform/FineProgramma.h"
#include "schema/StruttureDiProva.h"
#include "support/FileDiProva.h"

namespace {

using platform::Icona;
using prova::BaseSuFile;

// Used both to shorten the fields when old tables are built and to check them in
// VerbaleSvincoloSaldo.
const QStringList Codici = {"CodAsse", "CodMisura", "CodAzione"};

struct Campo
{
    const char* tabella;
    const char* campo;
};
// The nine fields that one run must widen. A decode table carries the codes of the levels above
// it, so Misura has two and Azione three.
const Campo CampiAllargati[] = {
    {"Corsi", "CodAsse"},  {"Corsi", "CodMisura"},  {"Corsi", "CodAzione"},
    {"Asse", "CodAsse"},   {"Misura", "CodAsse"},   {"Misura", "CodMisura"},
    {"Azione", "CodAsse"}, {"Azione", "CodMisura"}, {"Azione", "CodAzione"},
};

// The codes two characters long, as older files held them; Corsi with its index on the objective.
prova::Modifica CodiciCorti(bool conIndiceObiettivo = true)
{
    // The flag is captured by value because the returned modifier runs later, when this function
    // has already ended.
    return [conIndiceObiettivo](schema::Tabella& tabella) {
        for (schema::Campo& campo : tabella.campi) {
            if (Codici.contains(QString::fromLatin1(campo.nome))) {
                // Two characters are just enough for the codes of the test rows, such as "A1", and
                // leave the routine a real widening to do.
                campo.dimensione = 2;
            }
        }
        if (QString::fromLatin1(tabella.nome) == "Corsi") {
            if (conIndiceObiettivo) {
                tabella.indici << "CREATE INDEX CorsiCodObiet ON Corsi (CodObiet, CodAsse)";
            }
            // A second index that the routine has no reason to drop; it shows whether a rebuild of
            // Corsi brings its indexes back.
            tabella.indici << "CREATE INDEX CorsiPratica ON Corsi (NumPratica)";
        }
    };
}

void CostruisciVecchia(BaseSuFile& base, std::map<QString, prova::Modifica> modifiche = {})
{
    for (const char* tabella : {"Corsi", "Asse", "Misura", "Azione"}) {
        // try_emplace keeps a modifier that the caller has already given for the table. Such a
        // modifier replaces CodiciCorti and is not added to it, so it has to call CodiciCorti
        // itself if the codes are to be short.
        modifiche.try_emplace(tabella, CodiciCorti());
    }
    prova::CostruisciStruttura(base.db.db(), {}, modifiche);
    auto& db = base.db.db();
    prova::InserisciRiga(db, "Corsi",
                         {{"IdAttivita", 1},
                          {"CodAsse", "A1"},
                          {"CodMisura", "M1"},
                          {"CodAzione", "Z1"},
                          {"NumPratica", "P1"}});
    prova::InserisciRiga(db, "Asse", {{"CodAsse", "A1"}, {"AnnGest", "2024"}});
    prova::InserisciRiga(db, "Misura", {{"CodAsse", "A1"}, {"CodMisura", "M1"}, {"AnnGest", "2024"}});
    prova::InserisciRiga(db, "Azione",
                         {{"CodAsse", "A1"}, {"CodMisura", "M1"}, {"CodAzione", "Z1"}, {"AnnGest", "2024"}});
}

QString Tipo(BaseSuFile& base, const char* tabella, const char* campo)
{
    // Reads through the connection that exists after Consegna, so it must not be called while the
    // file is still being built.
    return prova::TipoDichiarato(base.Db(), tabella, campo);
}

bool EsisteIndice(platform::Database& db, const char* nome)
{
    return db.ValoreScalare("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?", {nome})
               .toInt() == 1;
}

TEST(ModificaCodiciAsseMisuraAzione, AllargaICodiciConservandoRigheChiaviEIndici)
{
    BaseSuFile base;
    CostruisciVecchia(base);
    base.Consegna();
    auto& db = base.Db();
    std::map<QString, QStringList> colonne;
    for (const char* tabella : {"Corsi", "Asse", "Misura", "Azione"}) {
        colonne[tabella] = prova::Colonne(db, tabella);
    }

    schema::ModificaCodiciAsseMisuraAzione(*base.contesto);

    EXPECT_TRUE(base.Messaggi().empty());
    // Each rebuild creates the table anew, so the order of the columns is compared with the one
    // read before the run.
    for (const auto& [tabella, prima] : colonne) {
        EXPECT_EQ(prova::Colonne(db, tabella), prima) << tabella.toStdString();
    }
    for (const Campo& allargato : CampiAllargati) {
        EXPECT_EQ(Tipo(base, allargato.tabella, allargato.campo), "TEXT(10)")
            << allargato.tabella << "." << allargato.campo;
    }
    // Codes of different fields are joined in a fixed order, so a value copied into the wrong
    // column or lost would change the text.
    EXPECT_EQ(
        db.ValoreScalare("SELECT CodAsse || CodMisura || CodAzione || NumPratica FROM Corsi").toString(),
        "A1M1Z1P1");
    EXPECT_EQ(db.ValoreScalare("SELECT CodAsse || CodMisura || CodAzione || AnnGest FROM Azione").toString(),
              "A1M1Z12024");
    // Ten characters fit, eleven do not.
    EXPECT_TRUE(prova::Riuscita(db, "UPDATE Misura SET CodMisura = ?", {QString(10, 'M')}));
    EXPECT_FALSE(prova::Riuscita(db, "UPDATE Misura SET CodMisura = ?", {QString(11, 'M')}));
    EXPECT_TRUE(prova::Riuscita(db, "UPDATE Corsi SET CodAzione = ?", {QString(10, 'Z')}));
    EXPECT_FALSE(prova::Riuscita(db, "UPDATE Corsi SET CodAzione = ?", {QString(11, 'Z')}));
    // The index on the objective is gone; the other index and the decode tables' keys stand.
    EXPECT_FALSE(EsisteIndice(db, "CorsiCodObiet"));
    EXPECT_TRUE(EsisteIndice(db, "CorsiPratica"));
    // The key is made of code and year: the same code with the same year is refused, while another
    // year is accepted.
    EXPECT_FALSE(prova::Riuscita(db, "INSERT INTO Asse (CodAsse, AnnGest) VALUES ('A1', '2024')"));
    EXPECT_TRUE(prova::Riuscita(db, "INSERT INTO Asse (CodAsse, AnnGest) VALUES ('A1', '2025')"));
    // SQLite lets NULL into a primary key unless the column is also NOT NULL, so this refusal
    // shows that the rebuild kept that constraint as well.
    EXPECT_FALSE(prova::Riuscita(db, "INSERT INTO Azione (CodAsse, CodMisura, CodAzione, AnnGest) "
                                     "VALUES ('A1', NULL, 'Z1', '2024')"));
    // Reads the stored definition, because the name of the key and the order of its fields cannot
    // be seen from which inserts are refused.
    EXPECT_NE(db.ValoreScalare("SELECT sql FROM sqlite_master WHERE name = 'Misura'")
                  .toString()
                  .indexOf("CONSTRAINT \"PrimaryKey\" PRIMARY KEY (\"CodAsse\", \"CodMisura\", \"AnnGest\")"),
              -1);

    // A second run stops at the missing index, without a message and without changes.
    const QByteArray prima = supporto::LeggiByte(base.percorso);
    schema::ModificaCodiciAsseMisuraAzione(*base.contesto);
    EXPECT_TRUE(base.Messaggi().empty());
    EXPECT_EQ(supporto::LeggiByte(base.percorso), prima);
}

TEST(ModificaCodiciAsseMisuraAzione, UnErroreFermaLaRoutineDopoUnSoloNuovoTentativoInDebug)
{
    struct Caso
    {
        bool debug;
        QStringList messaggi;
    };
    // The same error gives no message in a normal run and a single one, "debug", when the program
    // is started with DEBUG.
    const Caso casi[] = {{false, {}}, {true, {"debug"}}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.debug);
        BaseSuFile base(caso.debug ? QStringList{"DEBUG"} : QStringList{});
        // Misura has lost its key: Asse is done, Misura and Azione are not.
        CostruisciVecchia(base, {{"Misura", [](schema::Tabella& tabella) {
                                      CodiciCorti()(tabella);
                                      // Without a key the routine meets an error at Misura. It
                                      // goes through Corsi, Asse, Misura and Azione in turn, so
                                      // the types checked below show where it stopped.
                                      tabella.chiave.clear();
                                  }}});
        base.Consegna();

        // No exception is expected: this error ends the routine and not the program, unlike a
        // failed widening.
        schema::ModificaCodiciAsseMisuraAzione(*base.contesto);

        QStringList mostrati;
        for (const auto& messaggio : base.Messaggi()) {
            mostrati << messaggio.testo;
        }
        EXPECT_EQ(mostrati, caso.messaggi);
        EXPECT_EQ(Tipo(base, "Corsi", "CodAzione"), "TEXT(10)");
        EXPECT_EQ(Tipo(base, "Asse", "CodAsse"), "TEXT(10)");
        EXPECT_EQ(Tipo(base, "Misura", "CodAsse"), "TEXT(2)");
        EXPECT_EQ(Tipo(base, "Azione", "CodAsse"), "TEXT(2)");
    }
}

TEST(ModificaCodiciAsseMisuraAzione, UnAllargamentoFallitoTerminaIlProgramma)
{
    BaseSuFile base;
    // CodAsse is already wide enough, so the first table rebuild is the one of CodMisura, and the
    // work name of that rebuild is taken.
    CostruisciVecchia(base, {{"Corsi", [](schema::Tabella& tabella) {
                                  CodiciCorti()(tabella);
                                  // Position 8 is CodAsse in the current description of Corsi. It
                                  // is found by number, so a field inserted before it in the
                                  // schema would make this line widen a different one.
                                  tabella.campi[8].dimensione = 10;
                              }}});
    // A view is enough to block the rebuild, since tables and views share their names.
    base.db->Esegui("CREATE VIEW Corsi_ricostruita AS SELECT 1");
    base.Consegna();

    EXPECT_THROW(schema::ModificaCodiciAsseMisuraAzione(*base.contesto), platform::FineProgramma);

    // EditFLength reports the engine's error first, then the calling routine names the table and
    // field and ends the program.
    ASSERT_EQ(base.Messaggi().size(), 2u);
    EXPECT_EQ(base.Messaggi()[0].titolo, "EditFLength");
    EXPECT_TRUE(base.Messaggi()[0].testo.startsWith("Errore: 1 - "))
        << base.Messaggi()[0].testo.toStdString();
    EXPECT_TRUE(base.Messaggi()[0].testo.endsWith(" in routine EditFLength."));
    EXPECT_EQ(
        base.Messaggi()[1].testo,
        "Errore in aggiornamento tabella Corsi, modifica del campo 'CodMisura'. Impossibile continuare. "
        "Contattare il servizio di assistenza K.M.V. riportando questo messaggio.");
    EXPECT_EQ(base.Messaggi()[1].titolo, "PELVAN");
    EXPECT_EQ(base.Messaggi()[1].icona, Icona::Critico);
    // The steps before stay done; the failed widening left the field as it was.
    EXPECT_FALSE(EsisteIndice(base.Db(), "CorsiCodObiet"));
    EXPECT_EQ(Tipo(base, "Corsi", "CodMisura"), "TEXT(2)");
    EXPECT_EQ(base.Db().ValoreScalare("SELECT CodMisura FROM Corsi").toString(), "M1");
}

TEST(ModificaCodiciVerbaleSvincoloSaldo, AllargaITreCodiciConservandoRigheEChiave)
{
    BaseSuFile base;
    // The table is built as the current schema describes it, without CodiciCorti, so the routine
    // is checked from the sizes given there.
    prova::CostruisciStruttura(base.db.db());
    prova::InserisciRiga(base.db.db(), "VerbaleSvincoloSaldo",
                         {{"NumPratica", "P1"}, {"CodAsse", "A1"}, {"CodMisura", "M1"}, {"CodAzione", "Z1"}});
    base.Consegna();
    auto& db = base.Db();
    const QStringList colonne = prova::Colonne(db, "VerbaleSvincoloSaldo");

    schema::ModificaCodiciVerbaleSvincoloSaldo(*base.contesto);

    EXPECT_TRUE(base.Messaggi().empty());
    EXPECT_EQ(prova::Colonne(db, "VerbaleSvincoloSaldo"), colonne);
    for (const QString& codice : Codici) {
        EXPECT_EQ(prova::TipoDichiarato(db, "VerbaleSvincoloSaldo", codice), "TEXT(10)")
            << codice.toStdString();
    }
    EXPECT_EQ(
        db.ValoreScalare("SELECT NumPratica || CodAsse || CodMisura || CodAzione FROM VerbaleSvincoloSaldo")
            .toString(),
        "P1A1M1Z1");
    // Copying the only row onto itself repeats its key, so the refusal shows that the key survived
    // the widening.
    EXPECT_FALSE(prova::Riuscita(db, "INSERT INTO VerbaleSvincoloSaldo SELECT * FROM VerbaleSvincoloSaldo"));
}

} // namespace
