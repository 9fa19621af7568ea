/*
 * Runs the schema module against a real SQLite database: first the keys, sizes and ranges that the
 * built tables enforce, then the functions that create, extend, look up and drop tables and
 * rewrite views. A test makes a Base, whose context owns an open database with the whole schema or
 * with nothing in it, acts through schema functions or plain SQL, and reads back the tables and
 * the messages the context recorded. RigaValida, Inserisci and Accettata turn a few named values
 * into a complete row and tell whether the engine took it.
 */
#include "schema/Schema.h"

#include <gtest/gtest.h>

#include "platform/Errore.h"
#include "schema/Definizioni.h"
#include "schema/Modello.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

namespace {

using platform::Icona;
using platform::Pulsanti;

// A context whose open database holds the whole schema, or only what a test builds.
struct Base
{
    // The schema is built while db still holds the database; Cedi then passes it to the context.
    // From there on a test has to use Db(), not the db member.
    explicit Base(bool conSchema = true, const QStringList& argomenti = {}) : contesto(argomenti)
    {
        if (conSchema) {
            schema::CostruisciSchema(db.db());
        }
        contesto->DatabaseAperto = db.Cedi();
    }
    // Needs no null check, because the constructor fills DatabaseAperto whether or not the schema
    // is built. After Chiudi the object is still there, only closed, and the error tests rely on
    // that.
    platform::Database& Db() { return *contesto->DatabaseAperto; }
    // A table name cannot be bound as a parameter, so it is joined into the SQL text after quoting
    // by Identificatore.
    int Righe(const QString& tabella)
    {
        return Db()
            .ValoreScalare(QStringLiteral("SELECT count(*) FROM ") + schema::Identificatore(tabella))
            .toInt();
    }

    // Declared before contesto, so it is constructed first and destroyed after it. The constructor
    // body needs both.
    supporto::DatabaseDiProva db;
    supporto::ContestoDiProva contesto;
};

// A row that every check of the table accepts, with the given values in place of the defaults.
QVariantList RigaValida(const schema::Tabella& tabella, const QVariantMap& valori)
{
    // Values are appended in the order of tabella.campi. Inserisci lists the column names in that
    // same order, and only this pairs each value with its column.
    QVariantList riga;
    for (const schema::Campo& campo : tabella.campi) {
        const QString nome = QString::fromLatin1(campo.nome);
        // The test is on the name, not on the value: an entry holding an invalid QVariant puts a
        // null in the row instead of the default. A name that matches no field has no effect on
        // the row, so spell it exactly as in the definition, capitals included.
        if (valori.contains(nome)) {
            riga << valori.value(nome);
        } else if (campo.tipo == schema::Tipo::Testo || campo.tipo == schema::Tipo::Memo) {
            // A single character fits even the shortest fields, such as Periodo of
            // OperazioneNumCheckList, which takes "R" but not "RR". It is also not empty, which
            // several fields require.
            riga << QStringLiteral("X");
        } else if (campo.tipo == schema::Tipo::Data) {
            riga << QDate(2024, 3, 15);
        } else {
            riga << 1;
        }
    }
    return riga;
}

// Writes a full row, naming every field of the definition, so that a refusal comes from the values
// the test chose and not from a column left out. It returns void because ASSERT_NE needs that; on
// an unknown table it records the failure and returns without inserting.
void Inserisci(platform::Database& database, const char* nomeTabella, const QVariantMap& valori)
{
    const schema::Tabella* tabella = schema::TrovaTabella(QString::fromLatin1(nomeTabella));
    ASSERT_NE(tabella, nullptr) << nomeTabella;
    QStringList segnaposto;
    for (qsizetype i = 0; i < qsizetype(tabella->campi.size()); ++i) {
        segnaposto << QStringLiteral("?");
    }
    QStringList nomi;
    for (const schema::Campo& campo : tabella->campi) {
        nomi << schema::Identificatore(QString::fromLatin1(campo.nome));
    }
    // Names, placeholders and values have the same count and order. The values are bound, so
    // quotes inside them need no escaping.
    database.Esegui(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(schema::Identificatore(QString::fromLatin1(nomeTabella)),
                             nomi.join(QLatin1Char(',')), segnaposto.join(QLatin1Char(','))),
                    RigaValida(*tabella, valori));
}

// Any platform::Errore counts as a refusal, whatever its number. An unknown table throws nothing
// and gives true here, but the assertion inside Inserisci has already failed the test by then.
bool Accettata(platform::Database& database, const char* tabella, const QVariantMap& valori)
{
    try {
        Inserisci(database, tabella, valori);
        return true;
    } catch (const platform::Errore&) {
        return false;
    }
}

// Keys: a second row with the same key is refused by the engine, a row differing in one key field
// is accepted.
TEST(Chiavi, UnaSecondaRigaConLaStessaChiaveERifiutata)
{
    struct Caso
    {
        const char* tabella;
        QVariantMap prima;
        QVariantMap stessaChiave; // differs from prima only outside the key
        QVariantMap altraChiave;  // differs from prima in one key field
    };
    // Fields not named get the same default in all three rows of a case, so these rows differ only
    // where the lists differ. For ServiziProgetto, (5, 18, 1) goes in, the same three numbers with
    // OreServizio 9 are refused, and (5, 40, 1) goes in, which leaves two rows.
    const std::vector<Caso> casi = {
        {"Operatore",
         {{"GrupOpe", "A"}, {"Operatore", 7}},
         {{"GrupOpe", "A"}, {"Operatore", 7}, {"TipoOper", "B"}},
         {{"GrupOpe", "B"}, {"Operatore", 7}}},
        {"Giustificativi",
         {{"GrupOpe", "A"}, {"Operatore", 7}, {"ProgrGiustificativo", "000001"}},
         {{"GrupOpe", "A"}, {"Operatore", 7}, {"ProgrGiustificativo", "000001"}, {"Descrizione", "altro"}},
         {{"GrupOpe", "A"}, {"Operatore", 7}, {"ProgrGiustificativo", "000002"}}},
        // Rows of states 18, 40 and 60 of one service stand side by side.
        {"ServiziProgetto",
         {{"IdAttivita", 5}, {"StatoAvanzamento", 18}, {"ProgrServizio", 1}},
         {{"IdAttivita", 5}, {"StatoAvanzamento", 18}, {"ProgrServizio", 1}, {"OreServizio", 9}},
         {{"IdAttivita", 5}, {"StatoAvanzamento", 40}, {"ProgrServizio", 1}}},
        {"PraticaRata",
         {{"NumPratica", "P1"}, {"TipoRata", "A"}, {"ProgrRata", 1}},
         {{"NumPratica", "P1"}, {"TipoRata", "A"}, {"ProgrRata", 1}, {"ImportoRata", 2.5}},
         {{"NumPratica", "P1"}, {"TipoRata", "S"}, {"ProgrRata", 1}}},
        {"VerbaleSvincoloSaldo",
         {{"NumPratica", "P1"}},
         {{"NumPratica", "P1"}, {"AnnoGestione", "2024"}},
         {{"NumPratica", "P2"}}},
        {"SpeseIter",
         {{"IdAttivita", 5}, {"StatoAvanzamento", 18}},
         {{"IdAttivita", 5}, {"StatoAvanzamento", 18}, {"NumFasi", 2}},
         {{"IdAttivita", 5}, {"StatoAvanzamento", 60}}},
        {"Dichiarazioni_Trasmesse",
         {{"NumTrasm", 1}},
         {{"NumTrasm", 1}, {"DataTrasm", "01/02/2024"}},
         {{"NumTrasm", 2}}},
        {"Corsi_Spese_Approvate",
         {{"Cod_MacroVoce", 17}, {"Cod_VoceCosto", 0}, {"StatoAvanzamentoSpesa", 18}},
         {{"Cod_MacroVoce", 17}, {"Cod_VoceCosto", 0}, {"StatoAvanzamentoSpesa", 18}, {"Tot_Euro", 3.0}},
         {{"Cod_MacroVoce", 17}, {"Cod_VoceCosto", 1}, {"StatoAvanzamentoSpesa", 18}}},
        {"QuoteParteMV",
         {{"Cod_MacroVoce", 62}},
         {{"Cod_MacroVoce", 62}, {"ImportoRiconosciutoMV", 0.0}},
         {{"Cod_MacroVoce", 29}}},
    };
    // One database can serve all the cases because each case works on a different table; a second
    // case on the same table would upset the row count below.
    Base base;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.tabella);
        EXPECT_TRUE(Accettata(base.Db(), caso.tabella, caso.prima));
        EXPECT_FALSE(Accettata(base.Db(), caso.tabella, caso.stessaChiave));
        EXPECT_TRUE(Accettata(base.Db(), caso.tabella, caso.altraChiave));
        // The row with the repeated key must leave nothing behind: only prima and altraChiave are
        // counted.
        EXPECT_EQ(base.Righe(QString::fromLatin1(caso.tabella)), 2);
    }
}

// Uniqueness covers only the shares whose PeriodoStampato is VUOTO. With the other values equal, a
// second VUOTO is refused, while 20241 twice and 20242 once are all accepted, so four rows stand
// at the end.
TEST(Chiavi, UnaSolaQuotaApertaPerDocumentoAttivitaEVoceMaQuanteSiVogliaCongelate)
{
    Base base;
    // CodGiustificativo is left out of the column list so that the engine assigns it.
    const QString sql =
        QStringLiteral("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                       "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, PeriodoStampato) "
                       "VALUES ('A', 7, '000001', 5, 29, 1, 10.0, ?)");
    base.Db().Esegui(sql, {"VUOTO"});
    EXPECT_THROW(base.Db().Esegui(sql, {"VUOTO"}), platform::Errore);
    base.Db().Esegui(sql, {"20241"});
    base.Db().Esegui(sql, {"20241"});
    base.Db().Esegui(sql, {"20242"});
    EXPECT_EQ(base.Righe(QStringLiteral("QuoteParte")), 4);
    // The counter numbers the shares; a deleted number is not given again.
    const qlonglong ultimo =
        base.Db().ValoreScalare(QStringLiteral("SELECT max(CodGiustificativo) FROM QuoteParte")).toLongLong();
    // The row removed is the one with the highest number. A plain SQLite rowid is one more than
    // the largest present and would hand out ultimo again; the next insert has to get ultimo + 1.
    base.Db().Esegui(QStringLiteral("DELETE FROM QuoteParte WHERE CodGiustificativo = ?"), {ultimo});
    base.Db().Esegui(sql, {"20243"});
    EXPECT_EQ(
        base.Db().ValoreScalare(QStringLiteral("SELECT max(CodGiustificativo) FROM QuoteParte")).toLongLong(),
        ultimo + 1);
}

// Sizes, required fields, empty texts and value ranges of the tables the program builds itself.
TEST(Campi, DimensioniObblighiEIntervalliSonoRispettati)
{
    struct Caso
    {
        const char* tabella;
        QVariantMap valori;
        // The outcome expected from the engine for a row that holds valori and is otherwise valid.
        bool accettata;
    };
    // An invalid QVariant stands for SQL NULL, as opposed to "", which is a text of length zero.
    // The cases need both, since some fields refuse one and accept the other.
    const QVariant nullo;
    // Limits are tried from both sides where it matters: CodItem 32767 passes and 32768 fails,
    // NumSequenzaItem 255 passes and 256 fails, "S1" fits a sigla field and "S10" does not.
    // Accepted rows stay in the shared database, so the check-list cases each take another
    // CodItem; otherwise a refusal could come from a repeated row and not from the value under
    // test.
    const std::vector<Caso> casi = {
        {"OperazioneNumCheckList", {{"IdOperazione", 1}, {"Periodo", "R"}}, true},
        {"OperazioneNumCheckList", {{"IdOperazione", 2}, {"Periodo", "RR"}}, false},
        {"OperazioneNumCheckList", {{"IdOperazione", 3}, {"Periodo", ""}}, false},
        {"OperazioneCheckList", {{"CodItem", 1}, {"FlagStampata", nullo}}, false},
        {"OperazioneCheckList", {{"CodItem", 2}, {"FlagBloccante", ""}}, false},
        {"OperazioneCheckList", {{"CodItem", 3}, {"VoceCompleta", ""}}, false},
        {"OperazioneCheckList",
         {{"CodItem", 4},
          {"Verifica", ""},
          {"Esito", ""},
          {"Motivazione", ""},
          {"Raccomandazioni", ""},
          {"SchedaCompleta", ""},
          {"NumSequenzaItem", nullo},
          {"DataCreazione", nullo},
          {"TipoRata", nullo},
          {"ProgrRata", nullo},
          {"DataStampa", nullo}},
         true},
        {"OperazioneCheckList", {{"CodItem", 32767}, {"NumSequenzaItem", 255}}, true},
        {"OperazioneCheckList", {{"CodItem", 32768}}, false},
        {"OperazioneCheckList", {{"CodItem", 5}, {"NumSequenzaItem", 256}}, false},
        {"OperazioneCheckList", {{"CodItem", 6}, {"IdIndice", -1}}, false},
        {"RitiroDestinatario", {{"CodMotivo", "01"}, {"Descrizione", nullo}}, true},
        {"RitiroDestinatario", {{"CodMotivo", "02"}, {"Descrizione", ""}}, false},
        {"RitiroDestinatario", {{"CodMotivo", "003"}}, false},
        {"ServiziProgetto", {{"ProgrServizio", 256}}, false},
        {"ServiziProgetto", {{"StatoAvanzamento", 59}, {"ProgrServizio", 255}}, true},
        {"VerbaleSvincoloSaldo", {{"NumPratica", "P1"}, {"Rata9sigla", "S1"}}, true},
        {"VerbaleSvincoloSaldo", {{"NumPratica", "P2"}, {"Rata1sigla", "S10"}}, false},
        {"DocumentiVidimatiOper", {{"GrupOpePartner", ""}}, false},
        {"DocumentiVidimatiOper", {{"OperatorePartner", nullo}}, false},
        {"Giustificativi", {{"ProgrGiustificativo", "1000000"}}, false},
        {"Giustificativi", {{"ProgrGiustificativo", nullo}}, false},
        {"Operatore", {{"Denominazione", QString(101, QLatin1Char('D'))}}, false},
    };
    Base base;
    for (const Caso& caso : casi) {
        // The field names are printed with the table because many cases share a table and its name
        // alone would not identify the one that failed.
        EXPECT_EQ(Accettata(base.Db(), caso.tabella, caso.valori), caso.accettata)
            << caso.tabella << " " << QStringList(caso.valori.keys()).join(QLatin1Char(',')).toStdString();
    }
}

TEST(Campi, TestoVuotoENullRestanoDistintiEUnApostrofoResta)
{
    Base base;
    // The apostrophe is written once, since the value is bound and never becomes part of the SQL
    // text.
    Inserisci(base.Db(), "RevisoreAnagrafica",
              {{"IdRevisore", "00001"}, {"Cognome", "D'Amico"}, {"Societa", ""}, {"Nome", QVariant()}});
    platform::Istruzione lettura(base.Db(),
                                 QStringLiteral("SELECT Cognome, Societa, Nome FROM RevisoreAnagrafica"));
    ASSERT_TRUE(lettura.Avanza());
    EXPECT_EQ(lettura.Valore(0), QVariant(QStringLiteral("D'Amico")));
    // An empty text comes back as a valid value holding an empty string, whereas the NULL read on
    // the next line comes back as an invalid QVariant. Code that tells "left blank" from "never
    // filled" depends on this difference.
    EXPECT_EQ(lettura.Valore(1), QVariant(QString("")));
    EXPECT_FALSE(lettura.Valore(2).isValid());
}

TEST(CreaTabella, CostruisceLaTabellaConLaSuaChiaveID)
{
    // Without the schema, so the table under test does not exist yet and CreaTabella has to build
    // it.
    Base base(false);
    EXPECT_TRUE(schema::CreaTabella(*base.contesto, QStringLiteral("ServiziProgetto")));
    EXPECT_TRUE(base.contesto.messaggi.Mostrati().empty());
    // SQLite keeps the text of each CREATE TABLE in sqlite_master, which is where the constraint's
    // name and the order of its columns can be read.
    const QString sql =
        base.Db()
            .ValoreScalare(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'ServiziProgetto'"))
            .toString();
    EXPECT_TRUE(sql.contains(QStringLiteral(
        "CONSTRAINT \"ID\" PRIMARY KEY (\"IdAttivita\", \"StatoAvanzamento\", \"ProgrServizio\")")))
        << sql.toStdString();
    // The tables of the final-report print have no key.
    EXPECT_TRUE(schema::CreaTabella(*base.contesto, QStringLiteral("R1_2_ServiziProgetto")));
    // SQLite lists an automatic index here for a key over several columns or for a UNIQUE
    // constraint, so having no first row shows that neither was declared.
    platform::Istruzione indici(base.Db(), QStringLiteral("PRAGMA index_list(\"R1_2_ServiziProgetto\")"));
    EXPECT_FALSE(indici.Avanza());
}

// The whole schema is already built, so every CreaTabella call here must fail. What varies is the
// messages: one for most tables, none for the two check-list tables, and three for
// VerbaleSvincoloSaldo in debug mode.
TEST(CreaTabella, UnaTabellaGiaPresenteDaIlMessaggioDelMotore)
{
    struct Caso
    {
        const char* tabella;
        QStringList argomenti;
        std::vector<QString> messaggi;
    };
    // The text shown is the engine's error number, a dash and the engine's own words. Number 1 is
    // SQLite's general error.
    const QString errore = QStringLiteral("1 - table \"%1\" already exists");
    const std::vector<Caso> casi = {
        {"ServiziProgetto", {}, {errore.arg("ServiziProgetto")}},
        {"R1_2_ServiziProgetto", {}, {errore.arg("R1_2_ServiziProgetto")}},
        {"PraticaRata", {QStringLiteral("DEBUG")}, {errore.arg("PraticaRata")}},
        // The check-list tables leave the message to their caller.
        {"OperazioneCheckList", {}, {}},
        {"OperazioneNumCheckList", {}, {}},
        {"VerbaleSvincoloSaldo", {}, {errore.arg("VerbaleSvincoloSaldo")}},
        // In debug mode the record's table is tried once more, then fails as in normal mode.
        {"VerbaleSvincoloSaldo",
         {QStringLiteral("DEBUG")},
         {errore.arg("VerbaleSvincoloSaldo"), QStringLiteral("resume"), errore.arg("VerbaleSvincoloSaldo")}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(std::string(caso.tabella) + " " + caso.argomenti.join(' ').toStdString());
        // A new Base for each case, because the arguments go in through the constructor and the
        // list of recorded messages has to start empty.
        Base base(true, caso.argomenti);
        base.Db().Esegui(QStringLiteral("INSERT INTO R1_TipoStampa (NumPratica) VALUES ('P1')"));
        EXPECT_FALSE(schema::CreaTabella(*base.contesto, QString::fromLatin1(caso.tabella)));
        const auto& mostrati = base.contesto.messaggi.Mostrati();
        // Stops the test on a different count, because the loop below uses the positions of
        // mostrati to index caso.messaggi.
        ASSERT_EQ(mostrati.size(), caso.messaggi.size());
        for (std::size_t i = 0; i < mostrati.size(); ++i) {
            EXPECT_EQ(mostrati[i].testo.toStdString(), caso.messaggi[i].toStdString());
            EXPECT_EQ(mostrati[i].titolo, QStringLiteral("TORVEXIN"));
            EXPECT_EQ(mostrati[i].icona, Icona::Nessuna);
            EXPECT_EQ(mostrati[i].pulsanti, Pulsanti::Ok);
        }
        // The existing table is left as it was.
        EXPECT_EQ(base.Righe(QStringLiteral("R1_TipoStampa")), 1);
    }
}

TEST(CreaTabella, UnaTabellaNonRestaMaiSenzaLaSuaChiave)
{
    // The second statement of the shares' table fails: the table itself must not stay behind.
    Base base(false);
    base.Db().Esegui(QStringLiteral("CREATE TABLE Altro (x)"));
    // Index names are unique across a whole SQLite database, not within one table. An index of
    // this name on Altro therefore makes the CREATE INDEX for QuoteParte fail after its CREATE
    // TABLE has succeeded.
    base.Db().Esegui(QStringLiteral("CREATE INDEX QuoteParteAperta ON Altro (x)"));
    EXPECT_FALSE(schema::CreaTabella(*base.contesto, QStringLiteral("QuoteParte")));
    EXPECT_EQ(base.contesto.messaggi.Ultimo().testo,
              QStringLiteral("1 - index QuoteParteAperta already exists"));
    EXPECT_FALSE(base.Db().EsisteTabella(QStringLiteral("QuoteParte")));
}

// Gives the column names in table order, which lets a test check both that a field was added and
// where. A table that does not exist gives an empty list, not an error.
QStringList ColonneDi(platform::Database& database, const char* tabella)
{
    platform::Istruzione info(database, QStringLiteral("PRAGMA table_info(%1)").arg(tabella));
    QStringList nomi;
    while (info.Avanza()) {
        nomi << info.Testo(QStringLiteral("name"));
    }
    return nomi;
}

TEST(AggiungiCampi, ICampiVengonoAccodatiSenzaToccareLeRighe)
{
    // The tables are made by hand with only a few columns, to stand for a database that still
    // lacks the added fields.
    Base base(false);
    auto& db = base.Db();
    db.Esegui(QStringLiteral("CREATE TABLE PersoneIscrizioni (IdAttivita INTEGER, CodFiscale TEXT)"));
    db.Esegui(QStringLiteral("INSERT INTO PersoneIscrizioni VALUES (100, 'RSSMRA80A01Z000A')"));
    db.Esegui(QStringLiteral("CREATE TABLE RevisoreAnagrafica (IdRevisore TEXT, Cognome TEXT)"));
    db.Esegui(
        QStringLiteral("INSERT INTO RevisoreAnagrafica VALUES ('00001', 'BIANCHI'), ('00002', 'VERDI')"));
    db.Esegui(QStringLiteral("CREATE TABLE Rendiconti (NumPratica TEXT)"));

    // The order of these calls shows in the result: Uditore goes in by a call of its own after the
    // other fields of PersoneIscrizioni, so it is expected last.
    EXPECT_TRUE(schema::AggiungiCampiPersoneIscrizioni(*base.contesto));
    EXPECT_TRUE(schema::AggiungiCampoUditore(*base.contesto));
    EXPECT_TRUE(schema::AggiungiCampoRevisoreRegionale(*base.contesto));
    EXPECT_TRUE(schema::AggiungiCampoDataRichiestaRevisore(*base.contesto));
    EXPECT_TRUE(base.contesto.messaggi.Mostrati().empty());
    EXPECT_EQ(
        ColonneDi(db, "PersoneIscrizioni").join(QLatin1Char(',')),
        QStringLiteral("IdAttivita,CodFiscale,Cognome,Nome,DataNascita,Ritirato,MotivoRitiro,DataRitiro,"
                       "SostituitoDa,Sostituisce,Uditore"));
    // The row that was there before gets NULL in the new columns and keeps its CodFiscale.
    EXPECT_EQ(
        db.ValoreScalare(QStringLiteral("SELECT CodFiscale FROM PersoneIscrizioni WHERE Cognome IS NULL "
                                        "AND Uditore IS NULL")),
        QVariant(QStringLiteral("RSSMRA80A01Z000A")));
    // group_concat skips nulls, so "N,N" proves that both existing rows received the value N. Had
    // one stayed null, the result would be a single "N".
    EXPECT_EQ(
        db.ValoreScalare(QStringLiteral("SELECT group_concat(RevisoreRegionale) FROM RevisoreAnagrafica")),
        QVariant(QStringLiteral("N,N")));
    EXPECT_EQ(ColonneDi(db, "Rendiconti").join(QLatin1Char(',')),
              QStringLiteral("NumPratica,DataRichiestaRevisore"));
    // The added fields keep their sizes.
    EXPECT_THROW(db.Esegui(QStringLiteral("INSERT INTO Rendiconti VALUES ('P1', '01/02/20245')")),
                 platform::Errore);
}

TEST(AggiungiCampi, UnCampoGiaPresenteNonFaAggiungereNulla)
{
    Base base(false);
    auto& db = base.Db();
    db.Esegui(
        QStringLiteral("CREATE TABLE PersoneIscrizioni (IdAttivita INTEGER, CodFiscale TEXT, Cognome TEXT)"));
    // Cognome is among the fields this function adds, so the engine reports a duplicate. The call
    // has to return false, show the engine's message and leave the column list exactly as created
    // above, without Nome or any later field.
    EXPECT_FALSE(schema::AggiungiCampiPersoneIscrizioni(*base.contesto));
    EXPECT_EQ(base.contesto.messaggi.Ultimo().testo, QStringLiteral("1 - duplicate column name: Cognome"));
    EXPECT_EQ(base.contesto.messaggi.Ultimo().icona, Icona::Nessuna);
    EXPECT_EQ(ColonneDi(db, "PersoneIscrizioni").join(QLatin1Char(',')),
              QStringLiteral("IdAttivita,CodFiscale,Cognome"));
}

// A database of an earlier build gains the plain indexes it lacks, never a unique one, and a second
// start changes nothing.
TEST(AggiungiCampi, GliIndiciMancantiVengonoCreati)
{
    Base base;
    auto& db = base.Db();
    // Joins whichever of the four indexes exist into one text. Sorting the names in the inner
    // query makes it comparable with a fixed string, and a missing index simply drops out.
    const auto indici = [&db] {
        return db
            .ValoreScalare(QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE "
                                          "type = 'index' AND name IN ('GiustificativiIdentita', "
                                          "'QuoteParteGiustificativo', 'QuoteParteAperta', "
                                          "'GiustificativiProvvProgr') ORDER BY name)"))
            .toString();
    };
    const QString tutti =
        QStringLiteral("GiustificativiIdentita,GiustificativiProvvProgr,QuoteParteAperta,QuoteParteGiustificativo");
    // The rest means something only if the complete schema starts with all four, so the test stops
    // here otherwise.
    ASSERT_EQ(indici(), tutti);
    db.EseguiScript(QStringLiteral("DROP INDEX GiustificativiIdentita; DROP INDEX QuoteParteGiustificativo; "
                                   "DROP INDEX QuoteParteAperta; DROP INDEX GiustificativiProvvProgr;"));

    schema::CreaCampiMancanti(db);
    // QuoteParteAperta stays missing because it is the unique one: SQLite refuses to create a
    // unique index over rows that already repeat a value, and an older database may hold such
    // rows.
    EXPECT_EQ(indici(), QStringLiteral("GiustificativiIdentita,GiustificativiProvvProgr,QuoteParteGiustificativo"));
    // The second run meets indexes that now exist and must neither fail nor add anything.
    schema::CreaCampiMancanti(db);
    EXPECT_EQ(indici(), QStringLiteral("GiustificativiIdentita,GiustificativiProvvProgr,QuoteParteGiustificativo"));
}

TEST(ModificaChiaveSpeseIter, OgniRigaPrecedenteVaAlloStato18ConLaChiave)
{
    Base base(false);
    auto& db = base.Db();
    // The earlier form of the table: IdAttivita alone is the key, so an activity can have one row
    // only, and there is no StatoAvanzamento column.
    db.Esegui(QStringLiteral("CREATE TABLE SpeseIter (IdAttivita INTEGER PRIMARY KEY, NumFasi, F1_num)"));
    db.Esegui(QStringLiteral("INSERT INTO SpeseIter VALUES (100, 1, 12), (200, 2, 7)"));
    EXPECT_TRUE(schema::ModificaChiaveSpeseIter(*base.contesto));
    EXPECT_TRUE(base.contesto.messaggi.Mostrati().empty());
    // Each old row is given state 18 and keeps its values: activity 100 with F1_num 12 reads
    // 100:18:12.
    EXPECT_EQ(
        db.ValoreScalare(QStringLiteral("SELECT group_concat(IdAttivita || ':' || StatoAvanzamento || ':' || "
                                        "F1_num) FROM SpeseIter")),
        QVariant(QStringLiteral("100:18:12,200:18:7")));
    // Activity 100 already has its row for state 18, so a row for state 40 is accepted only under
    // the new two-column key. The same insert repeated must then be refused.
    db.Esegui(QStringLiteral("INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (100, 40)"));
    EXPECT_THROW(
        db.Esegui(QStringLiteral("INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (100, 40)")),
        platform::Errore);
    EXPECT_FALSE(db.EsisteTabella(QStringLiteral("SpeseIter_Precedente")));
}

TEST(ModificaChiaveSpeseIter, UnaAttivitaRipetutaLasciaLaTabellaComEra)
{
    Base base(false);
    auto& db = base.Db();
    db.Esegui(QStringLiteral("CREATE TABLE SpeseIter (IdAttivita INTEGER, NumFasi)"));
    // Both rows would become activity 100 at state 18, which the new key cannot hold twice.
    db.Esegui(QStringLiteral("INSERT INTO SpeseIter VALUES (100, 1), (100, 2)"));
    EXPECT_FALSE(schema::ModificaChiaveSpeseIter(*base.contesto));
    // 1555 is SQLite's extended code for a primary key violation, so this message carries a more
    // specific number than the plain 1 seen in the other tests.
    EXPECT_EQ(base.contesto.messaggi.Ultimo().testo.toStdString(),
              "1555 - UNIQUE constraint failed: SpeseIter.StatoAvanzamento, SpeseIter.IdAttivita");
    // The failure comes while rows are being carried over, so the old columns and both rows have
    // to be back in place, with no SpeseIter_Precedente left beside them.
    EXPECT_EQ(ColonneDi(db, "SpeseIter").join(QLatin1Char(',')), QStringLiteral("IdAttivita,NumFasi"));
    EXPECT_EQ(base.Righe(QStringLiteral("SpeseIter")), 2);
    EXPECT_FALSE(db.EsisteTabella(QStringLiteral("SpeseIter_Precedente")));
}

TEST(Esistenza, INomiSonoConfrontatiSenzaRiguardoAlleMaiuscole)
{
    Base base;
    auto& c = *base.contesto;
    EXPECT_TRUE(schema::EsisteTabella(c, QStringLiteral("corsi")));
    EXPECT_TRUE(schema::EsisteTabella(c, QStringLiteral("ChiaviQQPPstampate")));
    // Tables and views are kept apart: a view is not found by EsisteTabella, nor a table by
    // EsisteQuery.
    EXPECT_FALSE(schema::EsisteTabella(c, QStringLiteral("Qry_Giustificativi")));
    EXPECT_FALSE(schema::EsisteTabella(c, QStringLiteral("Inesistente")));
    EXPECT_TRUE(schema::EsisteQuery(c, QStringLiteral("qrystampagiustificatividelega")));
    EXPECT_FALSE(schema::EsisteQuery(c, QStringLiteral("Corsi")));
    // A name that is not found is an ordinary false and shows no message.
    EXPECT_TRUE(base.contesto.messaggi.Mostrati().empty());
}

TEST(Esistenza, UnErroreMostraIlSuoMessaggioERispondeFalso)
{
    Base base;
    // The context keeps its database object, now closed, so the lookups themselves fail instead of
    // finding nothing.
    base.Db().Chiudi();
    // False is also the answer for an absent table; only the message tells a caller's user that
    // the question could not be asked.
    EXPECT_FALSE(schema::EsisteTabella(*base.contesto, QStringLiteral("Corsi")));
    EXPECT_FALSE(schema::EsisteQuery(*base.contesto, QStringLiteral("Qry_Giustificativi")));
    const auto& mostrati = base.contesto.messaggi.Mostrati();
    ASSERT_EQ(mostrati.size(), 2u);
    EXPECT_EQ(mostrati[0].testo, QStringLiteral("Errore in EsisteTabella - 21 - La base dati non è aperta."));
    EXPECT_EQ(mostrati[1].testo, QStringLiteral("Errore in EsisteQuery - 21 - La base dati non è aperta."));
    for (const auto& messaggio : mostrati) {
        EXPECT_EQ(messaggio.titolo, QStringLiteral("TORVEXIN"));
        EXPECT_EQ(messaggio.icona, Icona::Critico);
    }
}

TEST(EliminaTabella, EliminaSoloUnaTabellaPresente)
{
    Base base;
    auto& c = *base.contesto;
    // A table from outside the schema definitions, created with capitals that differ from the name
    // passed to EliminaTabella below.
    base.Db().Esegui(QStringLiteral("CREATE TABLE QQPPestrazione AS SELECT * FROM QuoteParte"));
    schema::EliminaTabella(c, QStringLiteral("qqppestrazione"));
    EXPECT_FALSE(base.Db().EsisteTabella(QStringLiteral("QQPPestrazione")));
    // Dropping a table that is already gone does nothing, so callers need not check first.
    EXPECT_NO_THROW(schema::EliminaTabella(c, QStringLiteral("QQPPestrazione")));
    // The name of a view is left alone, and the view must still exist afterwards.
    schema::EliminaTabella(c, QStringLiteral("Qry_Giustificativi"));
    EXPECT_TRUE(base.Db().EsisteVista(QStringLiteral("Qry_Giustificativi")));
    base.Db().Chiudi();
    // Unlike EsisteTabella, which turns the error into a message and false, this function lets it
    // reach the caller.
    EXPECT_THROW(schema::EliminaTabella(c, QStringLiteral("Corsi")), platform::Errore);
}

TEST(AggiornaQry, SostituisceIlTestoDellaVista)
{
    Base base;
    QString errore;
    // The view is found although its name is written in lower case, and the closing semicolon of
    // the new text is accepted.
    EXPECT_TRUE(schema::AggiornaQry(*base.contesto, QStringLiteral("qrystampacontoeconomico"),
                                    QStringLiteral("SELECT IdAttivita, DenCorso FROM Corsi;"), errore));
    EXPECT_TRUE(errore.isEmpty());
    platform::Istruzione lettura(base.Db(), QStringLiteral("SELECT * FROM QryStampaContoEconomico"));
    // Reading the view through its usual name gives the two columns of the new text. Columns count
    // from zero, so 1 is DenCorso.
    EXPECT_EQ(lettura.NumeroColonne(), 2);
    EXPECT_EQ(lettura.NomeColonna(1), QStringLiteral("DenCorso"));
}

TEST(AggiornaQry, LoStessoTestoNonRiscriveLaVista)
{
    Base base;
    QString errore;
    const QString nome = QStringLiteral("QryStampaContoEconomico");
    const QString testo = QStringLiteral("SELECT IdAttivita, DenCorso FROM Corsi");
    // The engine counts every change of the schema in its schema version.
    const auto versione = [&base] { return base.Db().ValoreScalare(QStringLiteral("PRAGMA schema_version")); };
    ASSERT_TRUE(schema::AggiornaQry(*base.contesto, nome, testo, errore));
    const QVariant scritta = versione();
    // The same text again must report success and leave the schema version where it was.
    EXPECT_TRUE(schema::AggiornaQry(*base.contesto, nome, testo, errore));
    EXPECT_EQ(versione(), scritta);
    EXPECT_TRUE(errore.isEmpty());
    // Another text is written, and so is the same one when the view does not compile.
    EXPECT_TRUE(schema::AggiornaQry(*base.contesto, nome, testo + QStringLiteral(" WHERE IdAttivita > 0"), errore));
    EXPECT_NE(versione(), scritta);
    base.Db().Esegui(QStringLiteral("CREATE TABLE Sola (A INTEGER)"));
    // The view is valid when written and stops compiling once Sola is dropped. Comparing texts
    // alone would then return true for a broken view; the call has to try it again and return the
    // engine's error.
    ASSERT_TRUE(schema::AggiornaQry(*base.contesto, nome, QStringLiteral("SELECT A FROM Sola"), errore));
    base.Db().Esegui(QStringLiteral("DROP TABLE Sola"));
    EXPECT_FALSE(schema::AggiornaQry(*base.contesto, nome, QStringLiteral("SELECT A FROM Sola"), errore));
    EXPECT_EQ(errore.toStdString(), "Errore in AggiornaQry - 1 - no such table: main.Sola");
}

TEST(AggiornaQry, UnTestoRifiutatoLasciaLaVistaComEra)
{
    struct Caso
    {
        const char* vista;
        const char* sql;
        const char* errore;
    };
    // SQLite accepts a CREATE VIEW that names a missing table or column and complains only when
    // the view is used. The first two errors therefore show that the new view is tried out before
    // it is kept. The last case shows that AggiornaQry replaces views and does not create them.
    const std::vector<Caso> casi = {
        {"QryStampaContoEconomico", "SELECT Inesistente FROM Corsi",
         "Errore in AggiornaQry - 1 - no such column: Inesistente"},
        {"QryStampaContoEconomico", "SELECT * FROM TabellaInesistente",
         "Errore in AggiornaQry - 1 - no such table: main.TabellaInesistente"},
        {"QryStampaContoEconomico", "SELEC 1", "Errore in AggiornaQry - 1 - near \"SELEC\": syntax error"},
        {"VistaInesistente", "SELECT 1", "Errore in AggiornaQry - 1 - no such view: VistaInesistente"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.sql);
        Base base;
        QString errore;
        EXPECT_FALSE(schema::AggiornaQry(*base.contesto, QString::fromLatin1(caso.vista),
                                         QString::fromLatin1(caso.sql), errore));
        EXPECT_EQ(errore.toStdString(), caso.errore);
        platform::Istruzione lettura(base.Db(), QStringLiteral("SELECT * FROM QryStampaContoEconomico"));
        // The seventh column, TotaleVoce, belongs to the view as the schema builds it, so finding
        // it means the earlier definition is still in force.
        EXPECT_EQ(lettura.NomeColonna(6), QStringLiteral("TotaleVoce"));
        // The failure is reported only through the errore argument and the return value; whether
        // to show it is left to the caller.
        EXPECT_TRUE(base.contesto.messaggi.Mostrati().empty());
    }
}

} // namespace
