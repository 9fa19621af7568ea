/*
 * Runs the start-up upgrade of the database structure, the older drivers and the field routines
 * against real files made to look old, then checks structure, rows, messages and sometimes the
 * file's bytes. The usual path is to build tables, rows and obstacles through base.db, call
 * Consegna, run the routine on *base.contesto and read the result through base.Db(). Failures have
 * two forms the tests keep apart: some routines return false and leave the rest undone, others end
 * the program with FineProgramma. An obstacle is a trigger or a taken name planted in the file, so
 * the refusal comes from the engine itself.
 */
#include "schema/AggiornaStruttura.h"

#include <gtest/gtest.h>

#include <QFile>

#include "platform/FineProgramma.h"
#include "schema/Modello.h"
#include "schema/Viste.h"
#include "schema/StruttureDiProva.h"
#include "support/FileDiProva.h"

namespace {

using platform::Icona;
using platform::Pulsanti;
using prova::BaseSuFile;

// The order counts twice: the tests compare it with the last columns of QuoteParte, and the first
// name is the one whose presence decides whether the upgrade adds any of the three.
const QStringList FlagQuoteParte = {"Delegata", "CostoPersonale", "Cofinanziamento"};

// Every table as the current schema has it, except those and the fields named.
void CostruisciVecchia(BaseSuFile& base, const QStringList& assenti,
                       const std::map<QString, QStringList>& senza)
{
    // Each list of field names becomes a modifier that CostruisciStruttura applies to that table's
    // description, so the fields are left out when the table is created and not dropped
    // afterwards.
    std::map<QString, prova::Modifica> modifiche;
    for (const auto& [tabella, campi] : senza) {
        modifiche[tabella] = prova::SenzaCampi(campi);
    }
    prova::CostruisciStruttura(base.db.db(), assenti, modifiche);
}

// A NULL comes back as an invalid QVariant, which is why the tests use isValid() to tell a NULL
// from the empty text.
QVariant Valore(platform::Database& database, const QString& sql)
{
    return database.ValoreScalare(sql);
}

TEST(AggiornaStrutturaDB, PortaUnFileVecchioAllaStrutturaAttualeConservandoLeRighe)
{
    BaseSuFile base;
    // Covers both kinds of gap in one file: four whole tables are missing, and Corsi and
    // QuoteParte lack fields at the end of their column list.
    CostruisciVecchia(
        base, {"ServiziProgetto", "R1_2_ServiziProgetto", "OperazioneCheckList", "OperazioneNumCheckList"},
        {{"Corsi", {"CodiceCUP", "IdOperazione"}}, {"QuoteParte", FlagQuoteParte}});
    prova::InserisciRiga(base.db.db(), "Corsi", {{"IdAttivita", 7}, {"DenCorso", "Saldatura"}});
    prova::InserisciRiga(base.db.db(), "QuoteParte", {{"QuotaParteEuro", 12.5}});
    base.Consegna();
    auto& db = base.Db();

    EXPECT_TRUE(schema::AggiornaStrutturaDB(*base.contesto));

    EXPECT_TRUE(base.Messaggi().empty());
    for (const char* tabella :
         {"ServiziProgetto", "R1_2_ServiziProgetto", "OperazioneCheckList", "OperazioneNumCheckList"}) {
        EXPECT_TRUE(schema::TabellaApribile(*base.contesto, tabella)) << tabella;
    }
    // Fields are appended after the table's own; new text fields hold the empty text, numbers NULL.
    EXPECT_EQ(prova::Colonne(db, "Corsi").mid(prova::Colonne(db, "Corsi").size() - 2),
              QStringList({"CodiceCUP", "IdOperazione"}));
    // The comparison is on the QVariant itself because toString() would turn a NULL into an empty
    // string as well and hide the difference.
    EXPECT_EQ(Valore(db, "SELECT CodiceCUP FROM Corsi"), QVariant(QString("")));
    EXPECT_FALSE(Valore(db, "SELECT IdOperazione FROM Corsi").isValid());
    EXPECT_EQ(Valore(db, "SELECT DenCorso FROM Corsi WHERE IdAttivita = 7").toString(), "Saldatura");
    EXPECT_EQ(prova::Colonne(db, "QuoteParte").mid(prova::Colonne(db, "QuoteParte").size() - 3),
              FlagQuoteParte);
    // In SQL a NULL operand makes the whole concatenation NULL, so the result "||" proves that all
    // three flags hold the empty text.
    EXPECT_EQ(
        Valore(db, "SELECT Delegata || '|' || CostoPersonale || '|' || Cofinanziamento FROM QuoteParte"),
        "||");
    EXPECT_DOUBLE_EQ(Valore(db, "SELECT QuotaParteEuro FROM QuoteParte").toDouble(), 12.5);
    // The check list created in this start also receives its print date, last.
    EXPECT_EQ(prova::Colonne(db, "OperazioneCheckList").last(), "DataStampaTX");
    // The sizes hold for the new fields.
    EXPECT_FALSE(prova::Riuscita(db, "UPDATE Corsi SET CodiceCUP = ?", {QString(16, 'C')}));
    EXPECT_TRUE(prova::Riuscita(db, "UPDATE Corsi SET CodiceCUP = ?", {QString(15, 'C')}));
    EXPECT_FALSE(prova::Riuscita(db, "UPDATE QuoteParte SET Delegata = 'SS'"));
    EXPECT_FALSE(QFile::exists(base.CopiaLavoro()));

    // A second start finds nothing to do: no copy is taken and the file stays as it is.
    supporto::ScriviByte(base.CopiaLavoro(), "copia di un'altra volta");
    const QByteArray prima = supporto::LeggiByte(base.percorso);
    EXPECT_TRUE(schema::AggiornaStrutturaDB(*base.contesto));
    EXPECT_EQ(supporto::LeggiByte(base.percorso), prima);
    EXPECT_EQ(supporto::LeggiByte(base.CopiaLavoro()), "copia di un'altra volta");
    EXPECT_TRUE(base.Messaggi().empty());
}

TEST(AggiornaStrutturaDB, UnFileAttualeResta)
{
    BaseSuFile base;
    schema::CostruisciSchema(base.db.db());
    base.Consegna();
    // The bytes are read after Consegna, so that only what the upgrade itself writes can make the
    // later comparison fail.
    const QByteArray prima = supporto::LeggiByte(base.percorso);

    EXPECT_TRUE(schema::AggiornaStrutturaDB(*base.contesto));

    EXPECT_EQ(supporto::LeggiByte(base.percorso), prima);
    EXPECT_FALSE(QFile::exists(base.CopiaLavoro()));
    EXPECT_TRUE(base.Messaggi().empty());
}

TEST(AggiornaStrutturaDB, AggiungeSoloCioCheManca)
{
    BaseSuFile base;
    // Corsi has its CUP code but no operation; QuoteParte has the first flag only.
    CostruisciVecchia(base, {},
                      {{"Corsi", {"IdOperazione"}}, {"QuoteParte", {"CostoPersonale", "Cofinanziamento"}}});
    prova::InserisciRiga(base.db.db(), "Corsi", {{"CodiceCUP", "CUP0001"}});
    base.Consegna();

    EXPECT_TRUE(schema::AggiornaStrutturaDB(*base.contesto));

    auto& db = base.Db();
    // The code entered before the upgrade must survive: adding IdOperazione alone may not touch
    // its neighbour CodiceCUP or fill it with the empty text again.
    EXPECT_EQ(Valore(db, "SELECT CodiceCUP FROM Corsi").toString(), "CUP0001");
    EXPECT_FALSE(Valore(db, "SELECT IdOperazione FROM Corsi").isValid());
    EXPECT_TRUE(schema::EsisteCampo(*base.contesto, "Corsi", "IdOperazione"));
    // Only the first flag is looked at.
    EXPECT_FALSE(schema::EsisteCampo(*base.contesto, "QuoteParte", "CostoPersonale"));
    EXPECT_FALSE(QFile::exists(base.CopiaLavoro()));
}

// The shares' rows as the file holds them, in order.
QStringList RigheQuote(platform::Database& database)
{
    // Ordering by the key makes the lists comparable before and after a rebuild, since a query
    // without ORDER BY promises no row order.
    platform::Istruzione righe(database, QStringLiteral("SELECT * FROM QuoteParte ORDER BY CodGiustificativo"));
    QStringList testi;
    while (righe.Avanza()) {
        QStringList campi;
        for (int i = 0; i < righe.NumeroColonne(); ++i) {
            const QVariant valore = righe.Valore(i);
            // A NULL is spelled out because toString() would give the same empty string for a NULL
            // and for an empty text, and a rebuild that swapped them would pass unseen.
            campi << (valore.isNull() ? QStringLiteral("NULL") : valore.toString());
        }
        testi << campi.join(QLatin1Char('|'));
    }
    return testi;
}

// QuoteParte as a file made before its period had a default.
void CostruisciSenzaPredefinito(BaseSuFile& base)
{
    // Only the default of PeriodoStampato is cleared. The field, its size and the indexes of the
    // table stay as in the current schema, so the default is the one thing the upgrade has to
    // repair.
    prova::CostruisciStruttura(base.db.db(), {}, {{"QuoteParte", [](schema::Tabella& tabella) {
                                                       for (schema::Campo& campo : tabella.campi) {
                                                           if (QLatin1String(campo.nome) == "PeriodoStampato") {
                                                               campo.predefinito = nullptr;
                                                           }
                                                       }
                                                   }}});
}

// Returns the period the engine gave to a share inserted without one: "VUOTO" where the default
// exists, an empty string where the field was left NULL. The row stays in the table, so callers
// must compare rows before calling this, and a second call on the same file would meet its own
// row.
QString PeriodoInseritoSenzaCampo(platform::Database& database)
{
    database.Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
                    "Cod_VoceCosto, QuotaParteEuro) VALUES ('Z', 9, '000099', 5, 1, 1, 3.5)");
    return database.ValoreScalare("SELECT PeriodoStampato FROM QuoteParte WHERE ProgrGiustificativo = '000099'")
        .toString();
}

// A share inserted without its period is open, in a new file and in an older one, which gains the
// default at start with every row, the open-share index and the counter kept.
TEST(AggiornaStrutturaDB, UnaQuotaInseritaSenzaPeriodoEAperta)
{
    BaseSuFile nuova;
    schema::CostruisciSchema(nuova.db.db());
    // The new file is used directly through its builder connection, since no upgrade runs on it
    // and there is nothing to hand over.
    EXPECT_EQ(PeriodoInseritoSenzaCampo(nuova.db.db()), "VUOTO");

    BaseSuFile vecchia;
    CostruisciSenzaPredefinito(vecchia);
    // The NULL key lets the engine number the rows 1, 2 and 3. The next insert takes 4, and
    // deleting the '20241' row removes 3, so 1, 2 and 4 remain.
    for (const char* periodo : {"20231", "VUOTO", "20241"}) {
        prova::InserisciRiga(vecchia.db.db(), "QuoteParte",
                             {{"CodGiustificativo", QVariant()},
                              {"PeriodoStampato", periodo},
                              {"ProgrGiustificativo", "000001"},
                              {"QuotaParteEuro", 2.5}});
    }
    // The period is left out of the field list on purpose: without a default the engine stores
    // NULL, the state in which an older file would hold such a share.
    vecchia.db->Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                       "Cod_MacroVoce, Cod_VoceCosto) VALUES ('Z', 9, '000002', 5, 1, 1)");
    vecchia.db->Esegui("DELETE FROM QuoteParte WHERE PeriodoStampato = '20241'");
    vecchia.Consegna();
    auto& db = vecchia.Db();
    const QStringList prima = RigheQuote(db);
    // An ASSERT, because the next check calls last(), which may not be called on an empty list.
    ASSERT_EQ(prima.size(), 3);
    // Confirms the starting state. Row 4 sorts last and must hold a NULL period, and the
    // comparison after the upgrade then shows that the new default is not applied to rows already
    // there.
    EXPECT_TRUE(prima.last().contains("|NULL|")) << "the older file held the share without a period";

    EXPECT_TRUE(schema::AggiornaStrutturaDB(*vecchia.contesto));

    EXPECT_TRUE(vecchia.Messaggi().empty());
    EXPECT_EQ(RigheQuote(db), prima);
    // The counter goes on past the deleted row; the open-share index still holds.
    EXPECT_EQ(PeriodoInseritoSenzaCampo(db), "VUOTO");
    EXPECT_EQ(db.ValoreScalare("SELECT max(CodGiustificativo) FROM QuoteParte").toInt(), 5);
    // Repeats the values that PeriodoInseritoSenzaCampo has just inserted. Both rows get the
    // period 'VUOTO' by default, so the unique index on open shares must refuse the second; if the
    // rebuild had lost the index, this insert would succeed.
    EXPECT_FALSE(prova::Riuscita(db, "INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                                     "Cod_MacroVoce, Cod_VoceCosto) VALUES ('Z', 9, '000099', 5, 1, 1)"));

    // A second start finds the default there and leaves the file as it is.
    const QByteArray dopo = supporto::LeggiByte(vecchia.percorso);
    EXPECT_TRUE(schema::AggiornaStrutturaDB(*vecchia.contesto));
    EXPECT_EQ(supporto::LeggiByte(vecchia.percorso), dopo);
}

// A rebuild the engine refuses leaves the table as it was and stops the start with its message.
TEST(AggiornaStrutturaDB, UnaRicostruzioneRifiutataLasciaLaTabellaComEra)
{
    BaseSuFile base;
    CostruisciSenzaPredefinito(base);
    prova::InserisciRiga(base.db.db(), "QuoteParte", {{"PeriodoStampato", "20231"}});
    // Takes the name under which the rebuild creates its replacement table, so the engine refuses
    // that step. The contents of this table do not matter, only its name.
    base.db->Esegui("CREATE TABLE QuoteParte_ricostruita (x)");
    base.Consegna();
    const QStringList prima = RigheQuote(base.Db());

    // A refused rebuild returns false with a single message, unlike a refused field addition,
    // which ends the program with FineProgramma.
    EXPECT_FALSE(schema::AggiornaStrutturaDB(*base.contesto));

    ASSERT_EQ(base.Messaggi().size(), 1u);
    // Only the start of the message is compared, because the engine's own text follows it.
    EXPECT_TRUE(base.Messaggi()[0].testo.startsWith(
        "Errore in aggiornamento tabella QuoteParte, campo 'PeriodoStampato': "))
        << base.Messaggi()[0].testo.toStdString();
    EXPECT_EQ(base.Messaggi()[0].icona, Icona::Critico);
    // The rows are compared first, because the next check inserts one. An empty period there shows
    // that the table still has no default.
    EXPECT_EQ(RigheQuote(base.Db()), prima);
    EXPECT_TRUE(PeriodoInseritoSenzaCampo(base.Db()).isEmpty());
}

TEST(AggiornaStrutturaDB, UnAggiuntaFallitaRimetteIlFileComEraETerminaIlProgramma)
{
    // One way to make an addition fail: the table, the fields missing from it, the field whose
    // filling is blocked and the start of the closing message, which differs with the routine that
    // adds the fields.
    struct Caso
    {
        const char* tabella;
        QStringList mancanti;
        const char* bloccato; // the field whose filling the engine refuses
        const char* prefisso;
    };
    const Caso casi[] = {
        // The third flag fails after the first two have been added.
        {"QuoteParte", FlagQuoteParte, "Cofinanziamento", "Errore in 'AggiungiCampi': "},
        {"Corsi", {"CodiceCUP", "IdOperazione"}, "CodiceCUP", "Errore in 'AggiungiCampi': "},
        {"OperazioneCheckList",
         {"DataStampaTX"},
         "DataStampaTX",
         "Errore in 'AggiungiCampoOperazioneCheckList': "},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.tabella);
        BaseSuFile base;
        CostruisciVecchia(base, {}, {{caso.tabella, caso.mancanti}});
        // The trigger fires once for each updated row, so without a row the filling of the new
        // field would touch nothing and the addition would succeed.
        prova::InserisciRiga(base.db.db(), caso.tabella);
        // The trigger names a field the table does not have yet. The engine accepts this and fires
        // the trigger when the upgrade, having added the field, fills it with its first value. The
        // failure therefore comes after the table has already been changed, which is the case the
        // put-back exists for.
        base.db->Esegui(QStringLiteral("CREATE TRIGGER Blocca BEFORE UPDATE OF %1 ON %2 BEGIN "
                                       "SELECT RAISE(ABORT, 'bloccato'); END")
                            .arg(caso.bloccato, caso.tabella));
        base.Consegna();
        // Taken after Consegna and with the trigger already in the file, since this is the state
        // the put-back has to restore byte for byte.
        const QByteArray prima = supporto::LeggiByte(base.percorso);

        EXPECT_THROW(schema::AggiornaStrutturaDB(*base.contesto), platform::FineProgramma);

        // Two messages in a fixed order: AddField reports the engine's refusal first, then the
        // calling routine announces the end of the program.
        ASSERT_EQ(base.Messaggi().size(), 2u);
        // 1811 is SQLite's extended result code for an abort raised by a trigger. The two blanks
        // before it are part of the expected text.
        EXPECT_EQ(base.Messaggi()[0].testo, "AddField - Errore  1811 --> bloccato");
        EXPECT_EQ(base.Messaggi()[0].titolo, "AddField");
        EXPECT_EQ(base.Messaggi()[0].icona, Icona::Critico);
        // The prefix ends with a blank and the rest begins with one, so the message carries two
        // blanks after the colon.
        EXPECT_EQ(base.Messaggi()[1].testo, QString(caso.prefisso) + " il programma sarà terminato.");
        EXPECT_EQ(base.Messaggi()[1].titolo, "Nuovo TAVRUNE");
        EXPECT_EQ(base.Messaggi()[1].icona, Icona::Critico);
        EXPECT_EQ(base.Messaggi()[1].pulsanti, Pulsanti::Ok);
        // For QuoteParte two flags had been added before the third failed. Equal bytes show that
        // they are gone too, so the whole file was put back and not just the last step undone.
        EXPECT_EQ(supporto::LeggiByte(base.percorso), prima);
        EXPECT_TRUE(supporto::SoloDelProprietario(base.percorso)) << "the put-back is for its owner only";
        EXPECT_FALSE(QFile::exists(base.CopiaLavoro()));

        // The next start, without the obstacle, makes the same addition.
        base.contesto.messaggi.Azzera();
        // The trigger was in the file when the copy was taken and came back with it, so it has to
        // be dropped before the additions can succeed.
        base.Db().Esegui("DROP TRIGGER Blocca");
        EXPECT_TRUE(schema::AggiornaStrutturaDB(*base.contesto));
        for (const QString& campo : caso.mancanti) {
            EXPECT_TRUE(schema::EsisteCampo(*base.contesto, caso.tabella, campo)) << campo.toStdString();
        }
        EXPECT_TRUE(base.Messaggi().empty());
    }
}

// A kill at a named step of the put-back of the work copy, reached through the seam.
struct Interruzione
{};

// A failed addition starts the put-back, and the seam throws at one chosen step to stand for a
// process killed there. Whatever the step, the database path must still lead to a complete file
// that opens with its key.
TEST(AggiornaStrutturaDB, IlRipristinoDellaCopiaDiLavoroNonLasciaMaiSenzaBaseDati)
{
    // The steps of the put-back, and the work copy once it is in place.
    const std::pair<const char*, bool> punti[] = {
        {"scrittura", false}, {"copiato", false}, {"rinominato", false}, {"rinominato", true}};
    for (const auto& [passo, diLavoro] : punti) {
        SCOPED_TRACE(passo + std::string(diLavoro ? " copia di lavoro" : ""));
        BaseSuFile base;
        CostruisciVecchia(base, {}, {{"Corsi", {"CodiceCUP", "IdOperazione"}}});
        prova::InserisciRiga(base.db.db(), "Corsi");
        base.db->Esegui("CREATE TRIGGER Blocca BEFORE UPDATE OF CodiceCUP ON Corsi BEGIN "
                        "SELECT RAISE(ABORT, 'bloccato'); END");
        base.Consegna();
        const QString database = base.percorso;
        const QString copia = base.contesto->PercorsoInCartellaProgramma(schema::NomeCopiaLavoro);
        // Called with the name of a step and the path it concerns. Returning 0 lets the work go
        // on, so the steps before the chosen one run as usual.
        base.contesto->SondaFile = [&](const QString& passoFatto, const QString& percorso) -> int {
            // QFileInfo compares the files that the paths refer to and not their spelling, so
            // another way of writing the same path still matches.
            if (passoFatto == QLatin1String(passo) && QFileInfo(percorso) == QFileInfo(diLavoro ? copia : database)) {
                throw Interruzione{};
            }
            return 0;
        };

        // Expecting Interruzione and not FineProgramma also proves that the step was reached: if
        // no step matched, the upgrade would end with its usual exception and this check would
        // fail.
        EXPECT_THROW(schema::AggiornaStrutturaDB(*base.contesto), Interruzione);
        // The work copy is a copy of the database: readable by its owner only from its first byte.
        EXPECT_TRUE(!QFileInfo::exists(copia) || supporto::SoloDelProprietario(copia));

        // The database file is there and whole, with its row, whatever the moment.
        platform::Database riaperto;
        riaperto.Apri(database, supporto::DatabaseDiProva::Chiave);
        EXPECT_TRUE(riaperto.ProblemiIntegrita().isEmpty());
        EXPECT_EQ(riaperto.ValoreScalare("SELECT count(*) FROM Corsi").toInt(), 1);
    }
}

TEST(AggiornaStrutturaDB, UnaTabellaDelleCheckListNonCreabileTerminaIlProgramma)
{
    for (const char* tabella : {"OperazioneCheckList", "OperazioneNumCheckList"}) {
        SCOPED_TRACE(tabella);
        BaseSuFile base;
        CostruisciVecchia(base, {tabella}, {});
        // The name is taken by something that cannot be read.
        base.db->Esegui(QStringLiteral("CREATE VIEW %1 AS SELECT * FROM Scomparsa").arg(tabella));
        base.Consegna();

        // Nothing is put back here: a check list table that cannot be created ends the program at
        // once, with one message naming the table.
        EXPECT_THROW(schema::AggiornaStrutturaDB(*base.contesto), platform::FineProgramma);

        ASSERT_EQ(base.Messaggi().size(), 1u);
        EXPECT_EQ(
            base.Messaggi()[0].testo,
            QString("Errore nella creazione della tabella %1. Contattare il servizio di assistenza K.M.V. "
                    "riportando questo messaggio.")
                .arg(tabella));
        EXPECT_EQ(base.Messaggi()[0].titolo, "PELVAN");
        EXPECT_EQ(base.Messaggi()[0].icona, Icona::Critico);
    }
}

TEST(AggiornaStrutturaDB, UnaTabellaDeiServiziNonCreabileDaFalsoESaltaIPassiSeguenti)
{
    BaseSuFile base;
    // R1_2_ServiziProgetto and CodiceCUP are missing too, but nothing obstructs them. If they are
    // still missing at the end, the upgrade stopped at the first failure.
    CostruisciVecchia(base, {"ServiziProgetto", "R1_2_ServiziProgetto"}, {{"Corsi", {"CodiceCUP"}}});
    base.db->Esegui("CREATE VIEW ServiziProgetto AS SELECT * FROM Scomparsa");
    base.Consegna();

    EXPECT_FALSE(schema::AggiornaStrutturaDB(*base.contesto));

    // The creator's own message only; the start-up shows the rest.
    ASSERT_EQ(base.Messaggi().size(), 1u);
    // The message opens with the engine's error number, and 1 is SQLite's generic error.
    EXPECT_TRUE(base.Messaggi()[0].testo.startsWith("1 - ")) << base.Messaggi()[0].testo.toStdString();
    EXPECT_FALSE(schema::TabellaApribile(*base.contesto, "R1_2_ServiziProgetto"));
    EXPECT_FALSE(schema::EsisteCampo(*base.contesto, "Corsi", "CodiceCUP"));
}

// The stored queries of the program, except those left out; those named get the given text.
void CostruisciViste(platform::Database& database, const QStringList& assenti,
                     const std::map<QString, QString>& testi = {})
{
    // The list of left-out names wins over the replacement texts. A name in either argument that
    // is not among the program's queries has no effect and raises no error, so a misspelt one goes
    // unnoticed.
    for (const schema::Vista& vista : schema::Viste()) {
        const QString nome = QString::fromLatin1(vista.nome);
        if (!assenti.contains(nome)) {
            const auto testo = testi.find(nome);
            schema::CostruisciVista(database, {vista.nome, testo == testi.end() ? vista.sql : testo->second});
        }
    }
}

// A file from before the older upgrade drivers: tables, fields, key and queries of that time.
void CostruisciPrimaDeiRevisori(BaseSuFile& base)
{
    prova::CostruisciStruttura(
        base.db.db(),
        {"RitiroDestinatario", "VerbaliMonitoraggio", "PraticaRata", "ServiziDestinatario", "ServiziDiGruppo",
         "ServiziDestinatarioStampa", "R1_TipoStampa", "R1_2_184060", "R1_2_SpeseIter", "R1_4_Dichiarazione",
         "DocumentiVidimatiOper", "VerbaleSvincoloSaldo", "QuoteParteMV"},
        {{"PersoneIscrizioni",
          prova::SenzaCampi({"Cognome", "Nome", "DataNascita", "Ritirato", "MotivoRitiro", "DataRitiro",
                             "SostituitoDa", "Sostituisce", "Uditore"})},
         {"SpeseIter",
          [](schema::Tabella& tabella) {
              // SenzaCampi returns a modifier, applied here at once. The field must leave the key
              // as well, or the table would be created with a key on a column it does not have.
              prova::SenzaCampi({"StatoAvanzamento"})(tabella);
              tabella.chiave.removeAll("StatoAvanzamento");
          }},
         {"QuoteParte",
          prova::SenzaCampi({"ImportoRiconosciuto", "NumDocVidimati", "NumDocVidimatiTotOper"})},
         {"Rendiconti", prova::SenzaCampi({"DataRichiestaRevisore"})},
         {"RevisoreAnagrafica", prova::SenzaCampi({"RevisoreRegionale"})}});
    // One query is missing and two have older texts without the newer fields, so the drivers must
    // create the first and replace the others.
    CostruisciViste(base.db.db(), {"QR1_1_Intest"},
                    {{"QryRevAnag", "SELECT IdRevisore, Cognome FROM RevisoreAnagrafica"},
                     {"Qry_RiepilogoQuoteParte", "SELECT GrupOpe, Operatore FROM QuoteParte"}});
    // These rows are what the upgrade has to carry over. The reviewer's row is there because a
    // table without rows could not show which value a new field receives.
    prova::InserisciRiga(base.db.db(), "SpeseIter", {{"IdAttivita", 5}, {"NumFasi", 2}});
    prova::InserisciRiga(base.db.db(), "QuoteParte", {{"QuotaParteEuro", 3.0}});
    prova::InserisciRiga(base.db.db(), "PersoneIscrizioni", {{"CodFiscale", "RSSMRA80A01H501U"}});
    prova::InserisciRiga(base.db.db(), "RevisoreAnagrafica");
}

TEST(PilotiPrecedenti, PortanoUnFileDiAllora)
{
    BaseSuFile base;
    CostruisciPrimaDeiRevisori(base);
    base.Consegna();
    auto& ctx = *base.contesto;
    auto& db = base.Db();

    EXPECT_TRUE(schema::AggiornaTabelle(ctx));
    EXPECT_TRUE(schema::AggiornaRevisori(ctx));

    EXPECT_TRUE(base.Messaggi().empty());
    // Some of the tables that the builder left out, from the start of its list to the end.
    for (const char* tabella :
         {"RitiroDestinatario", "PraticaRata", "ServiziDiGruppo", "R1_TipoStampa", "R1_4_Dichiarazione",
          "DocumentiVidimatiOper", "VerbaleSvincoloSaldo", "QuoteParteMV"}) {
        EXPECT_TRUE(schema::TabellaApribile(ctx, tabella)) << tabella;
    }
    struct Campo
    {
        const char* tabella;
        const char* campo;
    };
    // The list mixes tables with stored queries, since EsisteCampo treats both alike; a query
    // shows the field only once its text has been replaced.
    for (const Campo& campo :
         {Campo{"PersoneIscrizioni", "SostituitoDa"}, Campo{"PersoneIscrizioni", "Uditore"},
          Campo{"Rendiconti", "DataRichiestaRevisore"}, Campo{"QryRevAnag", "RevisoreRegionale"},
          Campo{"Qry_RiepilogoQuoteParte", "NumDocVidimati"},
          Campo{"QryStampaGiustificativi", "NumDocVidimati"}, Campo{"QR1_1_Intest", "TipoStampa"}}) {
        EXPECT_TRUE(schema::EsisteCampo(ctx, campo.tabella, campo.campo))
            << campo.tabella << "." << campo.campo;
    }
    // The old row gets 18 as its StatoAvanzamento, which is part of the key and was missing, and
    // keeps its NumFasi of 2. A NULL in either would make the whole text empty.
    EXPECT_EQ(
        db.ValoreScalare("SELECT StatoAvanzamento || '/' || NumFasi FROM SpeseIter WHERE IdAttivita = 5")
            .toString(),
        "18/2");
    EXPECT_EQ(prova::Colonne(db, "QuoteParte").mid(prova::Colonne(db, "QuoteParte").size() - 3),
              QStringList({"ImportoRiconosciuto", "NumDocVidimati", "NumDocVidimatiTotOper"}));
    // coalesce returns its first argument that is not NULL, so an invalid result means that all
    // three new number fields are NULL.
    EXPECT_FALSE(
        db.ValoreScalare("SELECT coalesce(ImportoRiconosciuto, NumDocVidimati, NumDocVidimatiTotOper) "
                         "FROM QuoteParte")
            .isValid());
    EXPECT_DOUBLE_EQ(db.ValoreScalare("SELECT QuotaParteEuro FROM QuoteParte").toDouble(), 3.0);
    EXPECT_EQ(db.ValoreScalare("SELECT RevisoreRegionale FROM RevisoreAnagrafica").toString(), "N");

    // Run again, they find everything in place.
    EXPECT_TRUE(schema::AggiornaTabelle(ctx));
    EXPECT_TRUE(schema::AggiornaRevisori(ctx));
    EXPECT_TRUE(base.Messaggi().empty());
}

TEST(PilotiPrecedenti, SiFermanoAlPrimoPassoFallito)
{
    BaseSuFile base;
    CostruisciPrimaDeiRevisori(base);
    // The obstacle sits in the middle of the sequence, so the test can look both at a table made
    // before it and at steps due after it.
    base.db->Esegui("CREATE VIEW PraticaRata AS SELECT * FROM Scomparsa");
    base.Consegna();

    EXPECT_FALSE(schema::AggiornaTabelle(*base.contesto));

    // The creator's message; the later tables and fields are not touched.
    ASSERT_EQ(base.Messaggi().size(), 1u);
    EXPECT_TRUE(base.Messaggi()[0].testo.startsWith("1 - ")) << base.Messaggi()[0].testo.toStdString();
    // The builder left this table out, so finding it shows that the steps before the failure stay
    // done and are not rolled back.
    EXPECT_TRUE(schema::TabellaApribile(*base.contesto, "VerbaliMonitoraggio"));
    EXPECT_FALSE(schema::TabellaApribile(*base.contesto, "ServiziDestinatario"));
    EXPECT_FALSE(schema::EsisteCampo(*base.contesto, "PersoneIscrizioni", "SostituitoDa"));
}

TEST(RoutineStruttura, TabellaApribileEdEsisteCampo)
{
    BaseSuFile base;
    schema::CostruisciSchema(base.db.db());
    base.db->Esegui("CREATE VIEW Rotta AS SELECT * FROM Scomparsa");
    base.Consegna();
    auto& ctx = *base.contesto;

    // The names must match whatever their letter case, as the engine itself matches them.
    EXPECT_TRUE(schema::TabellaApribile(ctx, "Corsi"));
    EXPECT_TRUE(schema::TabellaApribile(ctx, "corsi"));
    EXPECT_FALSE(schema::TabellaApribile(ctx, "Scomparsa"));
    // A query whose source is missing exists by name but cannot be read, so it counts as not
    // openable, and the failure raises no message.
    EXPECT_FALSE(schema::TabellaApribile(ctx, "Rotta"));

    struct Caso
    {
        const char* tabella;
        const char* campo;
        bool esiste;
    };
    const Caso casi[] = {
        {"Corsi", "CodiceCUP", true},
        {"corsi", "codicecup", true},
        {"Corsi", "Nessuno", false},
        {"Scomparsa", "CodiceCUP", false},
        {"Rotta", "CodiceCUP", false},
        // A stored query stands in place of a table.
        {"Qry_RiepilogoQuoteParte", "Cofinanziamento", true},
        {"Qry_RiepilogoQuoteParte", "Nessuno", false},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(schema::EsisteCampo(ctx, caso.tabella, caso.campo), caso.esiste)
            << caso.tabella << "." << caso.campo;
    }
    EXPECT_TRUE(base.Messaggi().empty());
}

TEST(RoutineStruttura, AddField)
{
    BaseSuFile base;
    schema::CostruisciSchema(base.db.db());
    prova::InserisciRiga(base.db.db(), "Asse", {{"CodAsse", "A1"}, {"Descrizione", "Primo"}});
    base.Consegna();
    auto& ctx = *base.contesto;
    auto& db = base.Db();
    // An invalid QVariant passed to AddField means that the size, the flag or the default is not
    // given, which differs from giving an empty text.
    const QVariant nullo;

    // A missing table.
    EXPECT_EQ(schema::AddField(ctx, "Nuovo", schema::TipoCampo::Testo, 5, 0, false, true, nullo, "Nessuna",
                               db, true),
              schema::EsitoErrore);
    ASSERT_EQ(base.Messaggi().size(), 1u);
    EXPECT_EQ(base.Messaggi()[0].testo, "AddField - tabella Nessuna non presente nel db " + base.percorso +
                                            "\r\n\r\nImpossibile aggiungere il campo Nuovo.");
    EXPECT_EQ(base.Messaggi()[0].titolo, "Aggiunta campo");
    EXPECT_EQ(base.Messaggi()[0].icona, Icona::Critico);

    // A field that is there, whatever its letter case, keeps its values.
    EXPECT_EQ(schema::AddField(ctx, "descrizione", schema::TipoCampo::Testo, 5, 0, false, true, "", "asse",
                               db, true),
              schema::EsitoPresente);
    EXPECT_EQ(Valore(db, "SELECT Descrizione FROM Asse").toString(), "Primo");

    // New fields: a text without default holds the empty text, one with a default that value, a
    // number NULL; a position other than 0 places the field there.
    EXPECT_EQ(
        schema::AddField(ctx, "Nota", schema::TipoCampo::Testo, 5, 0, false, true, nullo, "Asse", db, true),
        schema::EsitoFatto);
    EXPECT_EQ(
        schema::AddField(ctx, "Stato", schema::TipoCampo::Testo, 1, 0, false, true, "N", "Asse", db, true),
        schema::EsitoFatto);
    // Position 1 counts from 0, so the field lands right after CodAsse, while position 0 in the
    // two calls above means the end of the table.
    EXPECT_EQ(schema::AddField(ctx, "Conta", schema::TipoCampo::Lungo, nullo, 1, false, nullo, nullo, "Asse",
                               db, true),
              schema::EsitoFatto);
    // A NULL in Nota would make the whole result NULL, so "|N" proves both the empty text and the
    // default.
    EXPECT_EQ(Valore(db, "SELECT Nota || '|' || Stato FROM Asse"), "|N");
    EXPECT_FALSE(Valore(db, "SELECT Conta FROM Asse").isValid());
    EXPECT_EQ(prova::Colonne(db, "Asse"),
              QStringList({"CodAsse", "Conta", "AnnGest", "Descrizione", "Nota", "Stato"}));
    // Placing a column in the middle must not shift values into their neighbours.
    EXPECT_EQ(Valore(db, "SELECT CodAsse || Descrizione FROM Asse").toString(), "A1Primo");
    // Inserts the key of the existing row again; the refusal shows that the table still has its
    // key after Conta was placed inside it.
    EXPECT_FALSE(
        prova::Riuscita(db, "INSERT INTO Asse (CodAsse, AnnGest) SELECT CodAsse, AnnGest FROM Asse"));

    // The engine refuses: its number, with a leading blank, and its description.
    base.contesto.messaggi.Azzera();
    // The true after the position makes the field mandatory. With no default the engine has
    // nothing to put in it and refuses the column.
    EXPECT_EQ(schema::AddField(ctx, "Obbligo", schema::TipoCampo::Lungo, nullo, 0, true, nullo, nullo, "Asse",
                               db, true),
              schema::EsitoErrore);
    ASSERT_EQ(base.Messaggi().size(), 1u);
    EXPECT_EQ(base.Messaggi()[0].testo,
              "AddField - Errore  1 --> Cannot add a NOT NULL column with default value NULL");
    EXPECT_EQ(base.Messaggi()[0].titolo, "AddField");
    EXPECT_FALSE(schema::EsisteCampo(ctx, "Asse", "Obbligo"));
}

TEST(RoutineStruttura, EditFLengthAllargaConservandoRigheChiaveIndiciEContatore)
{
    BaseSuFile base;
    schema::CostruisciSchema(base.db.db());
    // The engine numbers the three rows 1 to 3. Deleting the last one leaves its counter at 3
    // although the highest key is 2, so a rebuild that lost the counter would hand out 3 again.
    for (const char* progressivo : {"000001", "000002", "000003"}) {
        prova::InserisciRiga(base.db.db(), "QuoteParte",
                             {{"CodGiustificativo", QVariant()},
                              {"ProgrGiustificativo", progressivo},
                              {"PeriodoStampato", "VUOTO"}});
    }
    base.db->Esegui("DELETE FROM QuoteParte WHERE CodGiustificativo = 3");
    base.Consegna();
    auto& ctx = *base.contesto;
    auto& db = base.Db();
    const QStringList colonne = prova::Colonne(db, "QuoteParte");
    // EditFLength takes the position of the field along with its name, so it is read from the
    // actual columns and not written as a number.
    const int posizione = int(colonne.indexOf("ProgrGiustificativo"));

    // Not wider than the current size: nothing changes.
    const QByteArray prima = supporto::LeggiByte(base.percorso);
    // A size of 6 equals the present one: the answer is EsitoPresente and not one byte of the file
    // changes.
    EXPECT_EQ(schema::EditFLength(ctx, "ProgrGiustificativo", posizione, 6, "QuoteParte", db),
              schema::EsitoPresente);
    EXPECT_EQ(supporto::LeggiByte(base.percorso), prima);

    EXPECT_EQ(schema::EditFLength(ctx, "ProgrGiustificativo", posizione, 10, "QuoteParte", db),
              schema::EsitoFatto);

    EXPECT_TRUE(base.Messaggi().empty());
    EXPECT_EQ(prova::Colonne(db, "QuoteParte"), colonne);
    EXPECT_EQ(prova::TipoDichiarato(db, "QuoteParte", "ProgrGiustificativo"), "TEXT(10)");
    EXPECT_EQ(Valore(db, "SELECT group_concat(CodGiustificativo || ':' || ProgrGiustificativo) FROM "
                         "(SELECT * FROM QuoteParte ORDER BY CodGiustificativo)"),
              "1:000001,2:000002");
    // The new limit holds on both sides: ten characters fit and eleven are refused.
    EXPECT_TRUE(prova::Riuscita(
        db, "UPDATE QuoteParte SET ProgrGiustificativo = ? WHERE CodGiustificativo = 1", {QString(10, '9')}));
    EXPECT_FALSE(prova::Riuscita(
        db, "UPDATE QuoteParte SET ProgrGiustificativo = ? WHERE CodGiustificativo = 1", {QString(11, '9')}));
    // The key, the index of the open shares and the counter stand as before.
    EXPECT_FALSE(
        prova::Riuscita(db, "UPDATE QuoteParte SET CodGiustificativo = 1 WHERE CodGiustificativo = 2"));
    // Row 1 already holds the ten nines and both shares are open, so giving them to row 2 breaks
    // the unique index on open shares.
    EXPECT_FALSE(prova::Riuscita(db, "UPDATE QuoteParte SET ProgrGiustificativo = '9999999999' "
                                     "WHERE CodGiustificativo = 2"));
    prova::InserisciRiga(db, "QuoteParte",
                         {{"CodGiustificativo", QVariant()}, {"ProgrGiustificativo", "000004"}});
    // Key 4 and not 3: the counter has survived the rebuild.
    EXPECT_EQ(db.UltimoIdInserito(), 4);

    // A missing field.
    EXPECT_EQ(schema::EditFLength(ctx, "Nessuno", 0, 10, "QuoteParte", db), schema::EsitoErrore);
    ASSERT_EQ(base.Messaggi().size(), 1u);
    EXPECT_EQ(base.Messaggi()[0].testo,
              "Errore: 3265 - Elemento non trovato nell'insieme: Nessuno. in routine EditFLength.");
    EXPECT_EQ(base.Messaggi()[0].titolo, "EditFLength");
    EXPECT_EQ(base.Messaggi()[0].icona, Icona::Critico);
}

} // namespace
