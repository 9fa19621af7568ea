/*
 * Exercises the encrypted database layer on real files: opening and refusing them, statements,
 * transactions, schema questions, compaction, use after closing, and the sentences users read for
 * engine errors. Most tests take a fresh file from a helper, write through it, then close or
 * reopen it, so that results come from the disk and not from the connection that wrote. Order
 * matters throughout, because a writable connection keeps its file to itself until it is closed.
 * One check needs a second process, so the test binary starts itself again with a filter and reads
 * the child's printed outcome.
 */
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include "platform/BloccoBaseDati.h"
#include "platform/ChiaveAnticipata.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "support/DatabaseDiProva.h"
#include "support/DiscoPienoDiProva.h"
#include "support/FileDiProva.h"

// Readable values in failure messages.
static void PrintTo(const QString& testo, std::ostream* uscita)
{
    *uscita << '"' << testo.toStdString() << '"';
}

// GoogleTest finds this overload by argument-dependent lookup, so it stands in the global
// namespace, where QVariant lives, and not in the unnamed one below. The type name is printed with
// the text, so the number 1 and the text "1" look different in a failure message.
static void PrintTo(const QVariant& valore, std::ostream* uscita)
{
    *uscita << (valore.isValid() ? valore.typeName() : "NULL") << '(' << valore.toString().toStdString()
            << ')';
}

namespace {

using platform::Database;
using platform::Errore;
using platform::Istruzione;
using platform::Transazione;
using supporto::DatabaseDiProva;

// Compared word for word, both with the error caught in this process and with the line the child
// process prints, so a change in the program's wording has to be repeated here.
const QString TestoInUso =
    QStringLiteral("La base dati è già aperta da un'altra copia dell'applicativo o da un altro programma. "
                   "Chiudere l'altra copia dell'applicativo o l'altro programma e riprovare.");
// One sentence covers both causes because the engine cannot tell them apart: decrypted with the
// wrong key, a good file looks like random bytes, just as a file of another kind does.
const QString TestoNonDatabase =
    QStringLiteral("Il file non è una base dati valida oppure la password non è corretta.");
const QString TestoNonAperta = QStringLiteral("La base dati non è aperta.");

// Flattens a query into one string per row, fields joined by a bar, so that a whole result can be
// compared in one expectation. A row holding 1, NULL and an empty text becomes "1|NULL|". A stored
// text "NULL" would look the same as a real NULL, so tests that need the difference read the
// columns directly.
QStringList Righe(Database& db, const QString& sql)
{
    QStringList righe;
    Istruzione istruzione(db, sql);
    while (istruzione.Avanza()) {
        QStringList campi;
        for (int c = 0; c < istruzione.NumeroColonne(); ++c) {
            // EnNullo has to be asked first: Testo gives an empty string for a NULL column, which
            // would then look like an empty text.
            campi << (istruzione.EnNullo(c) ? QStringLiteral("NULL") : istruzione.Testo(c));
        }
        righe << campi.join(QLatin1Char('|'));
    }
    return righe;
}

// ---------------------------------------------------------------------------------------------
// Opening, creating and refusing files

TEST(Database, CreaUnFileCifratoCheSiRiapreConLaSuaChiave)
{
    DatabaseDiProva prova;
    EXPECT_TRUE(prova->Aperto());
    EXPECT_EQ(prova->Percorso(), prova.Percorso());
    prova->Esegui(QStringLiteral("CREATE TABLE Prova (Testo TEXT)"));
    prova->Esegui(QStringLiteral("INSERT INTO Prova VALUES (?)"), {QStringLiteral("riservato")});
    // Closed before the raw bytes are read, so that what was written is on disk and no connection
    // still holds the file.
    prova->Chiudi();
    EXPECT_FALSE(prova->Aperto());
    // The path outlives the closing, which is what lets Riapri work further down without being
    // given a file or a key.
    EXPECT_EQ(prova->Percorso(), prova.Percorso());

    // Nothing on disk reads as plain SQLite or as the text written.
    const QByteArray contenuto = supporto::LeggiByte(prova.Percorso());
    EXPECT_FALSE(contenuto.startsWith("SQLite format 3"));
    EXPECT_FALSE(contenuto.contains("riservato"));

    prova->Riapri();
    EXPECT_TRUE(prova->Aperto());
    EXPECT_EQ(prova->ValoreScalare(QStringLiteral("SELECT Testo FROM Prova")),
              QVariant(QStringLiteral("riservato")));

    prova->Chiudi();
    Database altro;
    altro.Apri(prova.Percorso(), DatabaseDiProva::Chiave);
    EXPECT_EQ(Righe(altro, QStringLiteral("SELECT Testo FROM Prova")),
              QStringList{QStringLiteral("riservato")});

    // An empty key makes a plain file, as the engine's own empty key does.
    const QString semplice = prova.Cartella() + QStringLiteral("/semplice.db");
    // The same object, still open on the encrypted file, goes on to the new one without being
    // closed first.
    altro.Crea(semplice, QString());
    // The engine makes its files readable by all; a new database is its owner's only.
    EXPECT_TRUE(supporto::SoloDelProprietario(semplice));
    altro.Chiudi();
    // The length 16 takes in the terminating zero, which belongs to the header on disk. SQLite
    // leaves a file at zero bytes until something is written to it, so finding the header also
    // shows that Crea writes the new database out at once.
    EXPECT_TRUE(supporto::LeggiByte(semplice).startsWith(QByteArray("SQLite format 3", 16)));
    altro.Apri(semplice, QString());
    EXPECT_TRUE(altro.Aperto());
}

TEST(Database, InSolaLetturaLeggeSenzaBloccareENonScrive)
{
    DatabaseDiProva prova;
    prova->Esegui(QStringLiteral("CREATE TABLE Prova (Testo TEXT)"));
    prova->Esegui(QStringLiteral("INSERT INTO Prova VALUES ('uno')"));
    // The writable connection keeps the file to itself while it is open, so it has to close before
    // the read-only one can get in.
    prova->Chiudi();

    Database lettura;
    lettura.ApriSolaLettura(prova.Percorso(), DatabaseDiProva::Chiave);
    EXPECT_EQ(Righe(lettura, QStringLiteral("SELECT Testo FROM Prova")), QStringList{QStringLiteral("uno")});
    EXPECT_THROW(lettura.Esegui(QStringLiteral("INSERT INTO Prova VALUES ('due')")), platform::Errore);
    // Reopening keeps the mode; a wrong key is told as for a writable open.
    lettura.Riapri();
    EXPECT_THROW(lettura.Esegui(QStringLiteral("DELETE FROM Prova")), platform::Errore);
    // No exclusive lock is held between reads.
    prova->Riapri();
    // Writes through the writable connection while the read-only one is still open. A shared lock
    // left over from the earlier read would make this insertion fail.
    prova->Esegui(QStringLiteral("INSERT INTO Prova VALUES ('tre')"));
    prova->Chiudi();
    lettura.Chiudi();
    try {
        // The key is tried during the opening itself: the error has to come from this call, not
        // from the first query made afterwards.
        lettura.ApriSolaLettura(prova.Percorso(), QStringLiteral("altra"));
        ADD_FAILURE() << "opened with another key";
    } catch (const platform::Errore& e) {
        EXPECT_EQ(e.Numero(), Database::ErroreNonDatabase);
    }
}

// The page key is derived block by block, on two threads or side by side, with the processor's SHA
// instructions or through the library: it must equal the library's PBKDF2 for any password, a long one (hashed first,
// as HMAC does with keys over 64 bytes) and an empty one too.
TEST(Database, LaChiavePagineEQuellaDelPbkdf2)
{
    // A fixed salt of 16 bytes keeps the expected keys the same from one run to the next.
    const QByteArray sale = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    for (const QByteArray& password : {QByteArray("TorVexin#2024"), QByteArray(), QByteArray(100, 'k')}) {
        QByteArray attesa(32, '\0');
        // The reference value, from the library. SHA-1 yields 20 bytes a block, so a key of 32
        // bytes takes two blocks: all 20 bytes of the first and 12 of the second. Each block is
        // computed apart from the other, which is why the work can be split in two.
        ASSERT_EQ(PKCS5_PBKDF2_HMAC_SHA1(password.constData(), static_cast<int>(password.size()),
                                         reinterpret_cast<const unsigned char*>(sale.constData()),
                                         static_cast<int>(sale.size()), 64000, 32,
                                         reinterpret_cast<unsigned char*>(attesa.data())),
                  1);
        // Each way of computing is asked for by name, because the automatic choice alone would try
        // just the one that suits the machine running the test.
        for (const auto calcolo : {platform::CalcoloChiave::Automatico, platform::CalcoloChiave::Affiancato,
                                   platform::CalcoloChiave::Portabile}) {
            EXPECT_EQ(platform::DerivaChiavePagine(password, sale, calcolo).toHex(), attesa.toHex())
                << password.size() << " calcolo " << static_cast<int>(calcolo);
        }
    }
}

// Follows an anticipated key through the openings it may and may not serve. Rows read correctly
// prove little by themselves, since an opening can derive its own key and read the same data, so
// the count of keys handed over is checked alongside them.
TEST(Database, LaChiaveAnticipataApreIlFileSoloConLaSuaPassword)
{
    DatabaseDiProva prova;
    prova->Esegui(QStringLiteral("CREATE TABLE Prova (Testo TEXT)"));
    prova->Esegui(QStringLiteral("INSERT INTO Prova VALUES (?)"), {QStringLiteral("riservato")});
    prova->Chiudi();
    const QString percorso = prova.Percorso();
    // SQLCipher keeps the salt in clear at the very start of the file, in the place where a plain
    // SQLite file has its header, so it can be read without the password.
    const QByteArray sale = supporto::LeggiByte(percorso).left(platform::LunghezzaSalePagine);

    // The derivation is the engine's own: its result, as a raw key, opens the file.
    {
        const QByteArray chiave = platform::DerivaChiavePagine(DatabaseDiProva::Chiave.toUtf8(), sale);
        ASSERT_EQ(chiave.size(), 32);
        Database grezzo;
        // SQLCipher takes a key written as x'...' with 64 hexadecimal digits as the page key
        // itself and skips the derivation. The 32 bytes checked above give exactly 64 digits; with
        // another length the text would be treated as an ordinary password.
        grezzo.Apri(percorso, QStringLiteral("x'%1'").arg(QString::fromLatin1(chiave.toHex())));
        EXPECT_EQ(Righe(grezzo, QStringLiteral("SELECT Testo FROM Prova")), QStringList{"riservato"});
    }

    // Given to the opening for the right password and file: its key opens the file; a reopening and
    // a compacted copy (written with the password, not the derived key) read as well.
    {
        platform::ChiaveAnticipata anticipata(percorso, DatabaseDiProva::Chiave);
        Database db;
        db.Apri(percorso, DatabaseDiProva::Chiave, &anticipata);
        // One key handed over: the opening used the anticipated one instead of deriving it again.
        // The count must still be 1 after the copy is opened below.
        EXPECT_EQ(anticipata.ChiaviConsegnate(), 1);
        EXPECT_EQ(Righe(db, QStringLiteral("SELECT Testo FROM Prova")), QStringList{"riservato"});
        db.Riapri();
        EXPECT_EQ(Righe(db, QStringLiteral("SELECT Testo FROM Prova")), QStringList{"riservato"});
        const QString compattata = prova.Cartella() + QStringLiteral("/compattata.db");
        db.CompattaIn(compattata);
        Database copia;
        copia.Apri(compattata, DatabaseDiProva::Chiave, &anticipata);
        EXPECT_EQ(Righe(copia, QStringLiteral("SELECT Testo FROM Prova")), QStringList{"riservato"});
        // The copy has a salt of its own: the anticipated key was not handed to its opening.
        EXPECT_EQ(anticipata.ChiaviConsegnate(), 1);
    }

    // Alive but not given: an opening derives its own key. (Once the anticipation is over: while it
    // reads the schema the exclusive opening would find the file busy.)
    {
        platform::ChiaveAnticipata anticipata(percorso, DatabaseDiProva::Chiave);
        anticipata.Attendi();
        Database db;
        db.Apri(percorso, DatabaseDiProva::Chiave);
        EXPECT_EQ(Righe(db, QStringLiteral("SELECT Testo FROM Prova")), QStringList{"riservato"});
        // The anticipation was ready but was not passed to Apri, so the opening could not draw on
        // it.
        EXPECT_EQ(anticipata.ChiaviConsegnate(), 0);
    }

    // A wrong password is refused whatever was anticipated; the right one opens whatever was, and a
    // key anticipated for another password is never used.
    struct Caso
    {
        const char* nome;
        QString anticipata;
        QString usata;
        bool apre;
        // Counts keys handed over, not openings that succeeded. In the third case the anticipated
        // and the used password agree, so the key is handed over and the count is 1, yet the file
        // still refuses it.
        int consegnate;
    };
    const QString altra = QStringLiteral("un'altra password");
    for (const Caso& caso :
         {Caso{"anticipata giusta, usata sbagliata", DatabaseDiProva::Chiave, altra, false, 0},
          Caso{"anticipata sbagliata, usata giusta", altra, DatabaseDiProva::Chiave, true, 0},
          Caso{"anticipata e usata sbagliate", altra, altra, false, 1}}) {
        SCOPED_TRACE(caso.nome);
        platform::ChiaveAnticipata anticipata(percorso, caso.anticipata);
        Database db;
        if (caso.apre) {
            db.Apri(percorso, caso.usata, &anticipata);
            EXPECT_EQ(Righe(db, QStringLiteral("SELECT Testo FROM Prova")), QStringList{"riservato"});
        } else {
            try {
                db.Apri(percorso, caso.usata, &anticipata);
                ADD_FAILURE() << "aperta con la password sbagliata";
            } catch (const Errore& errore) {
                EXPECT_EQ(errore.Descrizione(), TestoNonDatabase);
            }
            // A refused opening leaves the object closed, not half open on a file it cannot read.
            EXPECT_FALSE(db.Aperto());
        }
        EXPECT_EQ(anticipata.ChiaviConsegnate(), caso.consegnate);
    }

    // Anticipated for another file (a new file, another salt): this one opens with its password as
    // ever, without the anticipated key.
    const QString altroFile = prova.Cartella() + QStringLiteral("/altro.db");
    {
        // Destroyed at the end of the block, so that the new file is free again when the
        // anticipation below goes to open it.
        Database nuovo;
        nuovo.Crea(altroFile, DatabaseDiProva::Chiave);
    }
    // The salt is drawn at random when a file is created. If the two were equal, the same password
    // would give the same page key and the case below would prove nothing.
    ASSERT_NE(supporto::LeggiByte(altroFile).left(platform::LunghezzaSalePagine), sale);
    platform::ChiaveAnticipata anticipata(altroFile, DatabaseDiProva::Chiave);
    Database db;
    db.Apri(percorso, DatabaseDiProva::Chiave, &anticipata);
    EXPECT_EQ(Righe(db, QStringLiteral("SELECT Testo FROM Prova")), QStringList{"riservato"});
    EXPECT_EQ(anticipata.ChiaviConsegnate(), 0);
}

// The start takes the database's lock ahead and makes the quick check under it: the check goes with
// the connection only to an opening whose lock was handed over, a lock held by another is not taken,
// and one taken for another file, or never handed over, is let go.
TEST(Database, IlBloccoELaVerificaAnticipatiVannoInsieme)
{
    // The blocks below share one file and each depends on the lock being free when it starts.
    // Every block therefore ends with its holders destroyed, and the checks made between blocks
    // confirm that nothing was left behind.
    DatabaseDiProva prova;
    supporto::AggiungiZavorra(prova.db());
    prova->Chiudi();
    const QString percorso = prova.Percorso();
    const QByteArray chiave = DatabaseDiProva::Chiave.toUtf8();
    using Blocco = platform::ChiaveAnticipata::Blocco;
    using platform::BloccoBaseDati;

    // Handed over: the lock is held (no one else takes it), the opening takes the sound file's check.
    {
        platform::ChiaveAnticipata anticipata(percorso, DatabaseDiProva::Chiave, Blocco::PrendiEVerifica);
        BloccoBaseDati blocco;
        // PrendiBlocco gives the lock away and Adotta makes this object its holder. From here the
        // lock lasts as long as blocco, no longer as long as the anticipation.
        blocco.Adotta(percorso, anticipata.PrendiBlocco(percorso));
        EXPECT_TRUE(blocco.Preso());
        // A null result means the lock is taken. This also holds within one process, although the
        // two requests come from the same program.
        EXPECT_EQ(BloccoBaseDati::ProvaAPrendere(percorso), nullptr);
        std::optional<QStringList> verifica;
        // The third argument comes back in one of two states: without a value when no check goes
        // with the connection, or with the list of problems found, which is empty for a sound
        // file. The handle now belongs to the caller, who has to close it.
        sqlite3* db = anticipata.Connessione(percorso, chiave, &verifica);
        ASSERT_NE(db, nullptr);
        sqlite3_close_v2(db);
        ASSERT_TRUE(verifica.has_value());
        EXPECT_TRUE(verifica->isEmpty());
    }
    EXPECT_NE(BloccoBaseDati::ProvaAPrendere(percorso), nullptr) << "released with its holder";

    // Never handed over: no check goes with the connection, and the lock goes with the object.
    {
        platform::ChiaveAnticipata anticipata(percorso, DatabaseDiProva::Chiave, Blocco::PrendiEVerifica);
        // Waits for the work started ahead to end. Without this the next line could ask for the
        // lock before the anticipation had taken it, and find it free.
        anticipata.Attendi();
        EXPECT_EQ(BloccoBaseDati::ProvaAPrendere(percorso), nullptr);
        std::optional<QStringList> verifica;
        // sqlite3_close_v2 does nothing when given a null pointer, so the handle can go straight
        // to it whether or not a connection was returned. This block is about the check alone.
        sqlite3_close_v2(anticipata.Connessione(percorso, chiave, &verifica));
        EXPECT_FALSE(verifica.has_value());
    }
    // The lock obtained by this call is held by the temporary result and goes at the end of the
    // statement, so the next block can take it again.
    EXPECT_NE(BloccoBaseDati::ProvaAPrendere(percorso), nullptr);

    // Asked for another file: nothing is handed over and the lock is let go at once.
    {
        platform::ChiaveAnticipata anticipata(percorso, DatabaseDiProva::Chiave, Blocco::PrendiEVerifica);
        EXPECT_EQ(anticipata.PrendiBlocco(prova.Cartella() + QStringLiteral("/altro.db")), nullptr);
        // Asked while the anticipation is still alive, so the lock was let go by the request for
        // the other file and not by the destructor.
        EXPECT_NE(BloccoBaseDati::ProvaAPrendere(percorso), nullptr);
    }

    // Held by another copy: not taken, and no check is made ahead.
    {
        BloccoBaseDati altraCopia;
        // Taken before the anticipation is created, so that the anticipation finds the file
        // already held.
        altraCopia.Prendi(percorso);
        platform::ChiaveAnticipata anticipata(percorso, DatabaseDiProva::Chiave, Blocco::PrendiEVerifica);
        EXPECT_EQ(anticipata.PrendiBlocco(percorso), nullptr);
        std::optional<QStringList> verifica;
        sqlite3_close_v2(anticipata.Connessione(percorso, chiave, &verifica));
        EXPECT_FALSE(verifica.has_value());
    }

    // A damaged file: the opening's first quick check gives what the check made ahead found, which is
    // what a check of its own finds.
    supporto::Danneggia(percorso);
    QStringList propria;
    {
        Database db;
        db.Apri(percorso, DatabaseDiProva::Chiave);
        // The reference: an opening with no anticipation, whose problems come from a check made on
        // its own connection. The block closes it before the anticipation below tries for the
        // lock.
        propria = db.ProblemiIntegrita(true);
    }
    // Stops here if the damage went unnoticed, since two empty lists would compare equal at the
    // end and the test would pass without showing anything.
    ASSERT_FALSE(propria.isEmpty());
    platform::ChiaveAnticipata anticipata(percorso, DatabaseDiProva::Chiave, Blocco::PrendiEVerifica);
    BloccoBaseDati blocco;
    // The lock changes hands before the opening: a check made ahead goes only with a connection
    // asked for after that. blocco then stays alive for the rest of the test.
    blocco.Adotta(percorso, anticipata.PrendiBlocco(percorso));
    Database db;
    db.Apri(percorso, DatabaseDiProva::Chiave, &anticipata);
    EXPECT_EQ(anticipata.ChiaviConsegnate(), 1);
    EXPECT_EQ(db.ProblemiIntegrita(true), propria);
}

// The connection opened ahead is taken only while the file is the one it opened: a copy renamed over
// it since (same salt, other content) is opened anew, and read as it is now.
TEST(Database, LaConnessioneAnticipataNonServeUnFileSostituito)
{
    DatabaseDiProva prova;
    prova->Esegui(QStringLiteral("CREATE TABLE Prova (Testo TEXT)"));
    prova->Esegui(QStringLiteral("INSERT INTO Prova VALUES ('prima')"));
    prova->Chiudi();
    const QString percorso = prova.Percorso();

    platform::ChiaveAnticipata anticipata(percorso, DatabaseDiProva::Chiave);
    // Makes sure the connection ahead is already open on the original file. If the replacement
    // below came first, the anticipation would open the new file and the case under test would not
    // arise.
    anticipata.Attendi();
    const QString copia = prova.Cartella() + QStringLiteral("/copia.db");
    // A copy byte by byte carries the salt along, so the same password gives the same page key for
    // both files. Only the content written below tells them apart.
    ASSERT_TRUE(QFile::copy(percorso, copia));
    {
        Database modifica;
        modifica.Apri(copia, DatabaseDiProva::Chiave);
        // The closing at the end of this block completes the copy before it is moved, so the
        // renamed file holds the changed row.
        modifica.Esegui(QStringLiteral("UPDATE Prova SET Testo = 'dopo'"));
    }
    // On POSIX systems std::rename replaces an existing target in one step, while QFile::rename
    // refuses one that exists. A connection opened before this still reads the old file, although
    // the path now leads to the new one.
    ASSERT_EQ(std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(percorso).constData()), 0);

    Database db;
    db.Apri(percorso, DatabaseDiProva::Chiave, &anticipata);
    EXPECT_EQ(Righe(db, QStringLiteral("SELECT Testo FROM Prova")), QStringList{"dopo"});
    // Same salt: the derived key still served the opening.
    EXPECT_EQ(anticipata.ChiaviConsegnate(), 1);
}

// The answer depends on the file actually open, not on its name: after the replacement the path is
// unchanged and the answer is still no. Reopening picks up the new file and makes it yes again.
TEST(Database, ApertoSuSoloIlFileApertoFinchENonVieneSostituito)
{
    DatabaseDiProva prova;
    EXPECT_TRUE(prova->ApertoSu(prova.Percorso()));
    EXPECT_FALSE(prova->ApertoSu(prova.Cartella() + QStringLiteral("/altro.db")));

    // A copy renamed over the open file: the connection still reads the old one.
    const QString copia = prova.Cartella() + QStringLiteral("/copia.db");
    ASSERT_TRUE(QFile::copy(prova.Percorso(), copia));
    ASSERT_EQ(std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(prova.Percorso()).constData()),
              0);
    EXPECT_FALSE(prova->ApertoSu(prova.Percorso()));
    prova->Riapri();
    EXPECT_TRUE(prova->ApertoSu(prova.Percorso()));

    prova->Chiudi();
    // With nothing open the answer is no even for the path the object still remembers.
    EXPECT_FALSE(prova->ApertoSu(prova.Percorso()));
}

// Runs each kind of refusal through the same steps: prepare the file, note its state, try to open
// or create it, then compare the error and the file with what was noted. A new case needs just a
// row in the table.
TEST(Database, RifiutaConUnErroreChiaroIFileCheNonPuoAprire)
{
    struct Caso
    {
        const char* nome;
        // Relative to the case's temporary folder. The name "manca/nuovo.db" points into a
        // subfolder nobody creates, which is how the missing folder is produced.
        const char* file;
        std::function<void(const QString& percorso)> prepara;
        // Chooses the call under test: Crea when true, Apri when false. They refuse opposite
        // things, Apri a file that is missing and Crea one that is already there.
        bool crea;
        QString chiave;
        long numero;
        // A function and not a plain text, because some messages contain the path and every case
        // runs in a new temporary folder.
        std::function<QString(const QString& percorso)> descrizione;
    };
    const auto nonApribile = [](const QString& percorso) {
        return QStringLiteral("Il file della base dati non esiste o non può essere aperto: ") +
               QDir::toNativeSeparators(percorso);
    };
    const auto nonDatabase = [](const QString&) { return TestoNonDatabase; };
    // Gives back a preparation step that holds its own copy of the key. The Database inside is
    // destroyed when the step returns, so the file is closed by the time the tested opening
    // reaches it.
    const auto creaConChiave = [](const QString& chiave) {
        return [chiave](const QString& percorso) {
            Database db;
            db.Crea(percorso, chiave);
        };
    };
    // The empty file deserves attention: SQLite alone takes a file of zero bytes for a new, empty
    // database, whereas here it has to be refused as no database. Writing "da non toccare" into
    // the existing file gives the last case some content whose survival can be checked.
    const Caso casi[] = {
        {"file mancante", "prova.db", [](const QString&) {}, false, DatabaseDiProva::Chiave,
         Database::ErroreNonApribile, nonApribile},
        {"cartella mancante", "manca/nuovo.db", [](const QString&) {}, true, DatabaseDiProva::Chiave,
         Database::ErroreNonApribile, nonApribile},
        {"testo rinominato", "prova.db",
         [](const QString& p) { supporto::ScriviByte(p, "Codice;Nome\r\n1;Rossi\r\n"); }, false,
         DatabaseDiProva::Chiave, Database::ErroreNonDatabase, nonDatabase},
        {"file vuoto", "prova.db", [](const QString& p) { supporto::ScriviByte(p, QByteArray()); }, false,
         DatabaseDiProva::Chiave, Database::ErroreNonDatabase, nonDatabase},
        {"altra chiave", "prova.db", creaConChiave(QStringLiteral("un'altra chiave")), false,
         DatabaseDiProva::Chiave, Database::ErroreNonDatabase, nonDatabase},
        {"chiave vuota su file cifrato", "prova.db", creaConChiave(DatabaseDiProva::Chiave), false, QString(),
         Database::ErroreNonDatabase, nonDatabase},
        {"crea su file esistente", "prova.db",
         [](const QString& p) { supporto::ScriviByte(p, "da non toccare"); }, true, DatabaseDiProva::Chiave,
         Database::ErroreFileEsistente,
         [](const QString& p) {
             return QStringLiteral("Il file esiste già: ") + QDir::toNativeSeparators(p);
         }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir cartella;
        const QString percorso = cartella.filePath(QString::fromLatin1(caso.file));
        caso.prepara(percorso);
        const bool esisteva = QFileInfo::exists(percorso);
        // Noted after the preparation and before the attempt, so the comparison at the end shows
        // only what the attempt did.
        const QByteArray prima = supporto::LeggiByte(percorso);

        Database db;
        // ErroreDi runs the function and hands back the error it threw, so number, text and the
        // state of db can be checked one after the other.
        const Errore errore = supporto::ErroreDi([&] {
            if (caso.crea) {
                db.Crea(percorso, caso.chiave);
            } else {
                db.Apri(percorso, caso.chiave);
            }
        });
        EXPECT_EQ(errore.Numero(), caso.numero);
        EXPECT_EQ(errore.Descrizione(), caso.descrizione(percorso));
        EXPECT_FALSE(db.Aperto());
        // A refused open neither creates nor changes the file.
        EXPECT_EQ(QFileInfo::exists(percorso), esisteva);
        EXPECT_EQ(supporto::LeggiByte(percorso), prima);
    }
    // An empty name is no file: the engine would otherwise open a private temporary database.
    EXPECT_EQ(supporto::ErroreDi([] { Database().Apri(QString(), DatabaseDiProva::Chiave); }).Numero(),
              Database::ErroreNonApribile);
}

// One object opening files one after the other keeps the page key of the last one: it must open
// that file again, never open it with another password, and open another file (another salt) or a
// file put in its place with its own key.
TEST(Database, RiaprendoLoStessoOggettoOgniFileVuoleLaSuaPassword)
{
    // Two files are made with the same password, but each gets its own salt and so its own page
    // key. Each holds its own name as content, which shows which file was really opened.
    QTemporaryDir cartella;
    const QString primo = cartella.filePath(QStringLiteral("primo.db"));
    const QString secondo = cartella.filePath(QStringLiteral("secondo.db"));
    const QString altra = QStringLiteral("un'altra password");
    for (const auto& [percorso, testo] :
         {std::pair{primo, QStringLiteral("primo")}, std::pair{secondo, QStringLiteral("secondo")}}) {
        Database db;
        db.Crea(percorso, DatabaseDiProva::Chiave);
        db.Esegui(QStringLiteral("CREATE TABLE Prova (Testo TEXT)"));
        db.Esegui(QStringLiteral("INSERT INTO Prova VALUES (?)"), {testo});
    }
    struct Passo
    {
        const char* nome;
        QString percorso;
        QString chiave;
        QString attesa; // empty: refused
    };
    // The order is what is being tested, as each step meets the key kept from the one before. The
    // third must not get in on the key left by the second, and the fourth must succeed straight
    // after that refusal. The last tries an empty password while the right key was the last one to
    // work.
    const Passo passi[] = {
        {"primo", primo, DatabaseDiProva::Chiave, QStringLiteral("primo")},
        {"di nuovo il primo", primo, DatabaseDiProva::Chiave, QStringLiteral("primo")},
        {"il primo con un'altra password", primo, altra, QString()},
        {"il primo con la sua", primo, DatabaseDiProva::Chiave, QStringLiteral("primo")},
        {"il secondo, altro sale", secondo, DatabaseDiProva::Chiave, QStringLiteral("secondo")},
        {"il primo dopo il secondo", primo, DatabaseDiProva::Chiave, QStringLiteral("primo")},
        {"la password vuota", primo, QString(), QString()},
    };
    Database db;
    for (const Passo& passo : passi) {
        SCOPED_TRACE(passo.nome);
        // Also runs when nothing is open, on the first step and after a refused one, so closing
        // has to be harmless on a closed object.
        db.Chiudi();
        if (passo.attesa.isEmpty()) {
            const Errore errore = supporto::ErroreDi([&] { db.Apri(passo.percorso, passo.chiave); });
            EXPECT_EQ(errore.Numero(), Database::ErroreNonDatabase);
            EXPECT_FALSE(db.Aperto());
        } else {
            db.Apri(passo.percorso, passo.chiave);
            EXPECT_EQ(db.ValoreScalare(QStringLiteral("SELECT Testo FROM Prova")), QVariant(passo.attesa));
        }
    }
    // The second file copied over the first (as a restore does): the same path, another salt.
    db.Chiudi();
    // QFile::copy does not overwrite an existing target, so the old file has to be removed first.
    ASSERT_TRUE(QFile::remove(primo));
    ASSERT_TRUE(QFile::copy(secondo, primo));
    db.Apri(primo, DatabaseDiProva::Chiave);
    EXPECT_EQ(db.ValoreScalare(QStringLiteral("SELECT Testo FROM Prova")), QVariant(QStringLiteral("secondo")));
    // A file of another password in its place is refused with the first password.
    db.Chiudi();
    // Crea refuses a path where a file already exists, hence the removal.
    ASSERT_TRUE(QFile::remove(primo));
    {
        Database altro;
        altro.Crea(primo, altra);
    }
    EXPECT_EQ(supporto::ErroreDi([&] { db.Apri(primo, DatabaseDiProva::Chiave); }).Numero(),
              Database::ErroreNonDatabase);
    // The same object, just refused, opens the file once it gets the right password: a failed
    // attempt leaves nothing behind that gets in the way.
    db.Apri(primo, altra);
    EXPECT_TRUE(db.Aperto());
}

// The exclusive open is checked from another process: the test binary runs itself with a filter
// naming the test below and the file to open in its environment.
const char* const VariabilePercorso = "ORVALDA_PROVA_DB_PERCORSO";
const char* const VariabileChiave = "ORVALDA_PROVA_DB_CHIAVE";

// The child's half of the check. It reports through one line of output, "ESITO 0" for an opening
// that worked, or the error's number followed by its text.
TEST(DatabaseProcessoFiglio, ApreLaBaseDatiIndicataNellAmbiente)
{
    // Does nothing unless started by the test that follows.
    if (!qEnvironmentVariableIsSet(VariabilePercorso)) {
        // In an ordinary run of the whole suite the variable is not set and the test passes having
        // done nothing.
        return;
    }
    Database db;
    // Neither outcome fails the test, so the child ends with code 0 in both cases. The parent has
    // to read the printed line to learn what happened.
    try {
        db.Apri(qEnvironmentVariable(VariabilePercorso), qEnvironmentVariable(VariabileChiave));
        std::cout << "ESITO 0" << std::endl;
    } catch (const Errore& errore) {
        std::cout << "ESITO " << errore.Numero() << ' ' << errore.Descrizione().toStdString() << std::endl;
    }
}

// Starts this same binary as a child that tries to open the given file, waits for it to end and
// returns its outcome line. By the time it returns the child has finished, so any lock it took is
// gone.
QString EsitoDelProcessoFiglio(const QString& percorso)
{
    QProcess processo;
    // Built on the current environment and not on an empty one, so that the child still finds what
    // the parent runs with, such as the search paths for its libraries.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(VariabilePercorso), percorso);
    ambiente.insert(QString::fromLatin1(VariabileChiave), DatabaseDiProva::Chiave);
    processo.setProcessEnvironment(ambiente);
    // The filter must spell the name of the child test exactly. If that test were renamed without
    // changing this, the child would run no test and the function would return "nessun esito".
    processo.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=DatabaseProcessoFiglio.ApreLaBaseDatiIndicataNellAmbiente")});
    // The limit is in milliseconds, so the child has one minute.
    EXPECT_TRUE(processo.waitForFinished(60000));
    EXPECT_EQ(processo.exitCode(), 0);
    const QStringList righe = QString::fromUtf8(processo.readAllStandardOutput()).split(QLatin1Char('\n'));
    // GoogleTest prints lines of its own around the outcome, so the right one is found by its
    // prefix. Trimming drops a carriage return left by splitting at the line feed.
    for (const QString& riga : righe) {
        if (riga.startsWith(QStringLiteral("ESITO "))) {
            return riga.trimmed();
        }
    }
    return QStringLiteral("nessun esito");
}

TEST(Database, UnAltroProcessoNonApreIlFileFinoAllaChiusura)
{
    DatabaseDiProva prova;
    // 5 is SQLITE_BUSY, the engine's number for a file that another connection has locked.
    EXPECT_EQ(EsitoDelProcessoFiglio(prova.Percorso()), QStringLiteral("ESITO 5 ") + TestoInUso);

    // A second connection inside the same program is refused the same way.
    Database secondo;
    // Not implied by the case above: classic POSIX file locks belong to the process and do not
    // keep apart two connections of the same program, so something else has to refuse this one.
    const Errore errore =
        supporto::ErroreDi([&] { secondo.Apri(prova.Percorso(), DatabaseDiProva::Chiave); });
    EXPECT_EQ(errore.Numero(), Database::ErroreInUso);
    EXPECT_EQ(errore.Descrizione(), TestoInUso);

    prova->Chiudi();
    EXPECT_EQ(EsitoDelProcessoFiglio(prova.Percorso()), QStringLiteral("ESITO 0"));
    // The child has ended and released the file.
    prova->Riapri();
    EXPECT_TRUE(prova->Aperto());
}

// ---------------------------------------------------------------------------------------------
// Statements: binding and typed reads

class IstruzioneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One column for each declared type of interest, because a read through Valore depends on
        // the declaration too: an integer comes back as a truth value from BOOLEAN or YESNO and as
        // a number from INTEGER.
        m_prova->EseguiScript(QStringLiteral(
            "CREATE TABLE Valori (Data DATE, Momento DATETIME, Flag BOOLEAN, SiNo YESNO, Numero INTEGER, "
            "Importo REAL, Testo TEXT, Dati BLOB);"));
    }

    // GoogleTest builds a new fixture object for every test, so each starts with its own file and
    // an empty table.
    DatabaseDiProva m_prova;
};

// Each case writes one value into an emptied table and looks at it in two ways: as Valore returns
// it, and as the engine stored it. This tells a wrong write from a wrong read, which could
// otherwise cancel each other out.
TEST_F(IstruzioneTest, LegaELeggeOgniTipoDistinguendoNullDaTestoVuoto)
{
    struct Caso
    {
        const char* colonna;
        QVariant legato;
        QVariant letto;
        const char* conservato; // typeof() and the stored text
    };
    // 2024 is a leap year, so this day exists. 29 February 2023 does not, and the case that writes
    // it expects the text back unchanged instead of a date.
    const QDate giorno(2024, 2, 29);
    // An invalid QVariant and an invalid date become NULL, while a null QString is stored as an
    // empty text. The number 9007199254740993 is 2 to the 53rd plus 1: passing through a double on
    // the way in or out would turn it into 9007199254740992. Texts that look like dates but are
    // not valid ones, such as an hour of 24, must come back as they were written.
    const Caso casi[] = {
        {"Testo", QVariant(), QVariant(), "null|NULL"},
        {"Testo", QString(""), QString(""), "text|"},
        {"Testo", QString(), QString(""), "text|"},
        {"Testo", QStringLiteral("Società 'Rossi' \"e\" figli €"),
         QStringLiteral("Società 'Rossi' \"e\" figli €"), "text|Società 'Rossi' \"e\" figli €"},
        {"Data", giorno, giorno, "text|2024-02-29"},
        {"Data", QDate(), QVariant(), "null|NULL"},
        {"Momento", QDateTime(giorno, QTime(23, 59, 58)), QDateTime(giorno, QTime(23, 59, 58)),
         "text|2024-02-29 23:59:58"},
        {"Momento", QDateTime(giorno, QTime(0, 0)), QDateTime(giorno, QTime(0, 0)),
         "text|2024-02-29 00:00:00"},
        // The read follows the shape of the text, not which of the two date types was declared.
        {"Momento", QStringLiteral("2024-02-29"), giorno, "text|2024-02-29"},
        {"Data", QStringLiteral("2023-02-29"), QStringLiteral("2023-02-29"), "text|2023-02-29"},
        {"Data", QStringLiteral("29/02/2024"), QStringLiteral("29/02/2024"), "text|29/02/2024"},
        {"Data", QStringLiteral("2024-02-29 24:00:00"), QStringLiteral("2024-02-29 24:00:00"),
         "text|2024-02-29 24:00:00"},
        {"Data", QString(""), QString(""), "text|"},
        {"Flag", true, true, "integer|1"},
        {"Flag", false, false, "integer|0"},
        {"SiNo", -1, true, "integer|-1"},
        {"SiNo", QVariant(), QVariant(), "null|NULL"},
        {"Numero", 42, qlonglong(42), "integer|42"},
        {"Numero", qlonglong(9007199254740993LL), qlonglong(9007199254740993LL), "integer|9007199254740993"},
        {"Numero", 0, qlonglong(0), "integer|0"},
        {"Importo", 0.1, 0.1, "real|0.1"},
        {"Importo", -1234.5, -1234.5, "real|-1234.5"},
        {"Dati", QByteArray("\0\x01\xff", 3), QByteArray("\0\x01\xff", 3), "blob|"},
        {"Dati", QByteArray(""), QByteArray(""), "blob|"},
    };
    for (const Caso& caso : casi) {
        const QString colonna = QString::fromLatin1(caso.colonna);
        SCOPED_TRACE(colonna.toStdString() + " <- " + ::testing::PrintToString(caso.legato));
        // Leaves exactly one row after the insertion, so the query below needs no condition.
        m_prova->Esegui(QStringLiteral("DELETE FROM Valori"));
        m_prova->Esegui(QStringLiteral("INSERT INTO Valori (%1) VALUES (?)").arg(colonna), {caso.legato});

        // The first column keeps its declared type and goes through the conversion. The other two
        // are expressions, which have no declared type in SQLite, so they show the stored form as
        // it is.
        Istruzione lettura(
            m_prova.db(), QStringLiteral("SELECT %1, typeof(%1), CAST(%1 AS TEXT) FROM Valori").arg(colonna));
        ASSERT_TRUE(lettura.Avanza());
        const QVariant letto = lettura.Valore(0);
        // The type is compared on its own because QVariant counts numbers of different types as
        // equal: an int 42 and a long 42 would pass the next line alike.
        EXPECT_EQ(letto.typeId(), caso.letto.typeId());
        EXPECT_EQ(letto, caso.letto);
        EXPECT_EQ(lettura.EnNullo(0), !caso.letto.isValid());
        const QString conservato = lettura.Testo(1) + QLatin1Char('|') +
                                   (lettura.EnNullo(2) ? QStringLiteral("NULL") : lettura.Testo(2));
        if (colonna != QLatin1String("Dati")) {
            EXPECT_EQ(conservato, QString::fromUtf8(caso.conservato));
        } else {
            // Arbitrary bytes cast to text are not worth comparing, so only the storage class is
            // checked here. The bytes themselves were compared above through Valore.
            EXPECT_TRUE(conservato.startsWith(QString::fromUtf8(caso.conservato)));
        }
    }
}

// A bound text reads back as it was: plain ASCII, ASCII then other characters (the copy of the plain
// part is taken over by the encoder), a character outside the basic plane, a control character,
// and a long text after a short one in the same place.
TEST_F(IstruzioneTest, TestiLegatiComeErano)
{
    // One statement serves all the texts, so each run starts with whatever the run before left in
    // the statement's buffers.
    Istruzione inserimento(m_prova.db(), QStringLiteral("INSERT INTO Valori (Numero, Testo) VALUES (?, ?)"));
    const QStringList testi = {QStringLiteral("FATTURA 12/2023"), QStringLiteral("abcè€"),
                               QStringLiteral("x\U0001F600y"),     QStringLiteral("a\tb\u007F"),
                               QStringLiteral("é"),               QString(300, QLatin1Char('k'))};
    for (qsizetype i = 0; i < testi.size(); ++i) {
        inserimento.Lega(1, static_cast<qlonglong>(i)).Lega(2, testi[i]).Esegui();
    }
    Istruzione lettura(m_prova.db(), QStringLiteral("SELECT Testo, length(CAST(Testo AS BLOB)) FROM Valori "
                                                    "ORDER BY Numero"));
    for (const QString& testo : testi) {
        ASSERT_TRUE(lettura.Avanza());
        EXPECT_EQ(lettura.Testo(0), testo);
        // The cast to BLOB makes length count bytes and not characters. For "abcè€" that is 3 + 2
        // + 3 = 8, so a wrong length passed while binding shows even where the text looks right.
        EXPECT_EQ(lettura.Intero(1), testo.toUtf8().size());
    }
}

TEST_F(IstruzioneTest, LettureTipizzateELegamiSenzaQVariant)
{
    Istruzione inserimento(
        m_prova.db(),
        QStringLiteral("INSERT INTO Valori (Numero, Importo, Testo, Flag, Data) VALUES (?, ?, ?, ?, ?)"));
    // Parameters are numbered from 1 and result columns from 0, as in SQLite itself: the fourth
    // parameter here is read below as column 3.
    inserimento.Lega(1, qlonglong(-7)).Lega(2, 2.5).Lega(3, QStringLiteral("àè")).Lega(4, true).LegaNull(5);
    inserimento.Esegui();
    // Rebinds all five places after the first run. 1 << 40 is 1099511627776, too large for 32
    // bits, and the unsigned 3 goes into the DATE column, from which it comes back as a number
    // because it is no date text.
    inserimento.Lega(1, std::int64_t(1) << 40).Lega(2, 0.0).Lega(3, QString("")).Lega(4, false).Lega(5, 3u);
    inserimento.Esegui();
    // Bindings otherwise last from one run to the next, so without this the third row would repeat
    // the second. With them cleared, each parameter counts as NULL.
    inserimento.CancellaLegami();
    inserimento.Esegui();

    Istruzione lettura(
        m_prova.db(), QStringLiteral("SELECT Numero, Importo, Testo, Flag, Data FROM Valori ORDER BY rowid"));
    ASSERT_TRUE(lettura.Avanza());
    EXPECT_EQ(lettura.Intero(0), -7);
    EXPECT_EQ(lettura.Reale(1), 2.5);
    EXPECT_EQ(lettura.Testo(2), QStringLiteral("àè"));
    EXPECT_EQ(lettura.Valore(3), QVariant(true));
    EXPECT_TRUE(lettura.EnNullo(4));
    ASSERT_TRUE(lettura.Avanza());
    EXPECT_EQ(lettura.Intero(0), std::int64_t(1) << 40);
    EXPECT_EQ(lettura.Valore(3), QVariant(false));
    EXPECT_EQ(lettura.Valore(4), QVariant(qlonglong(3)));
    // An empty text is not NULL.
    EXPECT_FALSE(lettura.EnNullo(2));
    EXPECT_EQ(lettura.Valore(2), QVariant(QString("")));
    // After CancellaLegami every column is NULL; the typed reads give their neutral values.
    ASSERT_TRUE(lettura.Avanza());
    // Asked before the typed reads below, since those give an empty text, 0 and 0.0, the same as
    // real values of that kind. EnNullo and an invalid QVariant are what tell a NULL from them.
    for (int c = 0; c < lettura.NumeroColonne(); ++c) {
        EXPECT_TRUE(lettura.EnNullo(c));
        EXPECT_FALSE(lettura.Valore(c).isValid());
    }
    EXPECT_EQ(lettura.Testo(2), QString(""));
    EXPECT_EQ(lettura.Intero(0), 0);
    EXPECT_EQ(lettura.Reale(1), 0.0);
    EXPECT_FALSE(lettura.Avanza());
}

TEST_F(IstruzioneTest, UnaIstruzioneRiusataScriveOgniVoltaITestiLegatiPerUltimi)
{
    // Texts are bound from per-parameter buffers reused between runs: long, short, rebound and
    // moved values must all reach the file as they were at each run.
    m_prova->Esegui(QStringLiteral("CREATE TABLE Coppie (A TEXT, B TEXT)"));
    // Each letter takes two bytes in UTF-8, so this text needs 1000 bytes, and the short ones that
    // follow fill only a small part of the same buffer.
    const QString lungo = QString(500, QChar(u'è'));
    // Held in an optional so that the original can be destroyed on its own, after its content has
    // moved to another statement.
    std::optional<Istruzione> inserimento;
    inserimento.emplace(m_prova.db(), QStringLiteral("INSERT INTO Coppie VALUES (?, ?)"));
    inserimento->Lega(1, lungo).Lega(2, QStringLiteral("b1")).Esegui();
    inserimento->Lega(1, QStringLiteral("a2")).Lega(2, QStringLiteral("b2")).Esegui();
    // The first place is bound twice and the later value wins. The second is not bound at all and
    // keeps "b2" from the previous run, which gives the row "a3|b2".
    inserimento->Lega(1, QStringLiteral("scartato")).Lega(1, QStringLiteral("a3")).Esegui();
    Istruzione spostata(std::move(*inserimento));
    // Destroying the object moved from must not finalize the statement or free the buffers that
    // now belong to spostata.
    inserimento.reset();
    // Only the second place is bound after the move. The "a3" bound before it must still reach the
    // file, so the fourth row begins with it.
    spostata.Lega(2, lungo + QStringLiteral("!")).Esegui();

    EXPECT_EQ(Righe(m_prova.db(), QStringLiteral("SELECT A, B FROM Coppie ORDER BY rowid")),
              (QStringList{lungo + QStringLiteral("|b1"), QStringLiteral("a2|b2"), QStringLiteral("a3|b2"),
                           QStringLiteral("a3|") + lungo + QStringLiteral("!")}));

    // Binding while rows are being read is refused and leaves the running search as it was.
    Istruzione ricerca(m_prova.db(), QStringLiteral("SELECT B FROM Coppie WHERE A = ? ORDER BY rowid"));
    ricerca.Lega(1, QStringLiteral("a3"));
    ASSERT_TRUE(ricerca.Avanza());
    EXPECT_EQ(supporto::ErroreDi([&] { ricerca.Lega(1, QStringLiteral("a2")); }).Numero(),
              Database::ErroreUsoImproprio);
    // The search goes on with "a3", the value it started with: the second matching row follows,
    // then the end. Had the refused binding taken effect, the search would have been disturbed
    // halfway.
    ASSERT_TRUE(ricerca.Avanza());
    EXPECT_EQ(ricerca.Testo(0), lungo + QStringLiteral("!"));
    EXPECT_FALSE(ricerca.Avanza());
}

TEST_F(IstruzioneTest, NomiDiColonnaSenzaRiguardoAlleMaiuscole)
{
    m_prova->Esegui(QStringLiteral("INSERT INTO Valori (Numero, Testo) VALUES (5, 'cinque')"));
    Istruzione lettura(m_prova.db(), QStringLiteral("SELECT Numero, Testo AS Descrizione FROM Valori"));
    ASSERT_TRUE(lettura.Avanza());
    EXPECT_EQ(lettura.IndiceColonna(QStringLiteral("NUMERO")), 0);
    EXPECT_EQ(lettura.Testo(QStringLiteral("descrizione")), QStringLiteral("cinque"));
    EXPECT_EQ(lettura.NomeColonna(1), QStringLiteral("Descrizione"));

    // The alias replaces the column's own name in the result, so asking for "Testo" fails although
    // that is the column being read.
    const Errore errore = supporto::ErroreDi([&] { lettura.Valore(QStringLiteral("Testo")); });
    EXPECT_EQ(errore.Numero(), Errore::IndiceFuoriIntervallo);
    EXPECT_EQ(errore.Descrizione(), QStringLiteral("Colonna non trovata: Testo"));
    EXPECT_EQ(supporto::ErroreDi([&] { lettura.Valore(2); }).Numero(), Errore::IndiceFuoriIntervallo);
}

// Each case fails in a different place, from parsing the text to binding and running it, and each
// has to give the engine's number or the program's own together with a readable text. The tables
// must be intact afterwards.
TEST_F(IstruzioneTest, GliErroriPortanoNumeroEDescrizioneELaBaseDatiResta)
{
    m_prova->EseguiScript(QStringLiteral("CREATE TABLE Codici (Codice TEXT PRIMARY KEY, Nome TEXT NOT NULL);"
                                         "INSERT INTO Codici VALUES ('A', 'uno');"));
    struct Caso
    {
        const char* nome;
        QString sql;
        QVariantList parametri;
        // Constraint failures carry SQLite's extended codes, with the general code in the low
        // byte: 1555 is 19 + 6 × 256 for a primary key and 1299 is 19 + 5 × 256 for NOT NULL, 19
        // being the constraint error. 25 is the code for an index out of range.
        long numero;
        QString descrizione;
    };
    const Caso casi[] = {
        {"chiave doppia",
         QStringLiteral("INSERT INTO Codici VALUES (?, ?)"),
         {QStringLiteral("A"), QStringLiteral("x")},
         1555,
         QStringLiteral("UNIQUE constraint failed: Codici.Codice")},
        {"campo obbligatorio",
         QStringLiteral("INSERT INTO Codici VALUES (?, ?)"),
         {QStringLiteral("B"), QVariant()},
         1299,
         QStringLiteral("NOT NULL constraint failed: Codici.Nome")},
        {"tabella mancante",
         QStringLiteral("SELECT * FROM Manca"),
         {},
         1,
         QStringLiteral("no such table: Manca")},
        {"sintassi", QStringLiteral("SELEC 1"), {}, 1, QStringLiteral("near \"SELEC\": syntax error")},
        {"parametro in più",
         QStringLiteral("SELECT ?"),
         {1, 2},
         25,
         QStringLiteral("bind or column index out of range")},
        {"due istruzioni",
         QStringLiteral("DELETE FROM Codici; DELETE FROM Valori"),
         {},
         1,
         QStringLiteral("Il testo contiene più di un'istruzione SQL.")},
        {"testo vuoto",
         QStringLiteral(" -- niente "),
         {},
         1,
         QStringLiteral("Il testo non contiene alcuna istruzione SQL.")},
        {"tipo non legabile",
         QStringLiteral("SELECT ?"),
         {QStringList{QStringLiteral("a")}},
         Errore::TipoNonCorrispondente,
         QStringLiteral("Tipo non corrispondente")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const Errore errore = supporto::ErroreDi([&] { m_prova->Esegui(caso.sql, caso.parametri); });
        EXPECT_EQ(errore.Numero(), caso.numero);
        EXPECT_EQ(errore.Descrizione(), caso.descrizione);
    }
    // The row written at the start is still alone: neither refused insertion left anything, and of
    // the two statements sent together not even the first deletion ran.
    EXPECT_EQ(Righe(m_prova.db(), QStringLiteral("SELECT * FROM Codici")),
              QStringList{QStringLiteral("A|uno")});

    // A statement that failed can run again once the cause is gone.
    Istruzione inserimento(m_prova.db(), QStringLiteral("INSERT INTO Codici VALUES (?, 'due')"));
    inserimento.Lega(1, QStringLiteral("A"));
    EXPECT_EQ(supporto::ErroreDi([&] { inserimento.Esegui(); }).Numero(), 1555);
    // Follows straight after the failure with no explicit reset, so a failed run has to leave the
    // statement ready to be bound again.
    inserimento.Lega(1, QStringLiteral("B")).Esegui();
    EXPECT_EQ(m_prova->ValoreScalare(QStringLiteral("SELECT count(*) FROM Codici")), QVariant(qlonglong(2)));
}

TEST_F(IstruzioneTest, EseguiRestituisceLeRigheCambiateEValoreScalareIlPrimoValore)
{
    m_prova->EseguiScript(
        QStringLiteral("CREATE TABLE Voci (Id INTEGER PRIMARY KEY, Nome TEXT);"
                       "INSERT INTO Voci (Nome) VALUES ('a'); INSERT INTO Voci (Nome) VALUES ('b');"));
    EXPECT_EQ(m_prova->UltimoIdInserito(), 2);
    EXPECT_EQ(m_prova->Esegui(QStringLiteral("INSERT INTO Voci (Nome) VALUES (?)"), {QStringLiteral("c")}),
              1);
    EXPECT_EQ(m_prova->UltimoIdInserito(), 3);
    // The rows are numbered 1 to 3, so two of them have an Id above 1: "b" becomes "B" and "c"
    // becomes "C". The later queries in this test rely on those capitals.
    EXPECT_EQ(m_prova->Esegui(QStringLiteral("UPDATE Voci SET Nome = upper(Nome) WHERE Id > ?"), {1}), 2);
    // Statements that change no row report none, not the count of the last change.
    EXPECT_EQ(m_prova->Esegui(QStringLiteral("CREATE TABLE Altra (x)")), 0);
    EXPECT_EQ(m_prova->Esegui(QStringLiteral("DELETE FROM Voci WHERE Id = ?"), {99}), 0);
    EXPECT_EQ(m_prova->Esegui(QStringLiteral("SELECT * FROM Voci")), 0);

    EXPECT_EQ(m_prova->ValoreScalare(QStringLiteral("SELECT Nome FROM Voci WHERE Id = ?"), {3}),
              QVariant(QStringLiteral("C")));
    EXPECT_FALSE(
        m_prova->ValoreScalare(QStringLiteral("SELECT Nome FROM Voci WHERE Id = ?"), {99}).isValid());
    // A NULL value and a query with no rows both give an invalid QVariant, so a caller that needs
    // to tell them apart cannot use ValoreScalare for it.
    EXPECT_FALSE(m_prova->ValoreScalare(QStringLiteral("SELECT NULL")).isValid());

    // A statement that has run to its end runs again without being reset.
    Istruzione elenco(m_prova.db(), QStringLiteral("SELECT Nome FROM Voci ORDER BY Id"));
    // The second pass starts with the first row again, after the call to Avanza that returned
    // false at the end of the first pass.
    for (int giro = 0; giro < 2; ++giro) {
        QStringList nomi;
        while (elenco.Avanza()) {
            nomi << elenco.Testo(0);
        }
        EXPECT_EQ(nomi, (QStringList{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("C")}));
    }
}

// ---------------------------------------------------------------------------------------------
// Transactions

TEST(Transazione, ConfermaAnnullaEGuardieAnnidate)
{
    // Each case is one use of the guard on a table that starts with the single value 1. The file
    // is then reopened and its rows compared, so the expected lists tell directly what was kept.
    struct Caso
    {
        const char* nome;
        std::function<void(Database&)> azione;
        long errore;
        QString descrizione;
        QStringList righe; // what the file holds afterwards
    };
    const auto inserisci = [](Database& db, int valore) {
        db.Esegui(QStringLiteral("INSERT INTO Conti VALUES (?)"), {valore});
    };
    const QString annullataDaInterna = QStringLiteral(
        "La transazione è stata annullata perché un'operazione interna non è stata completata.");
    const Caso casi[] = {
        {"confermata",
         [&](Database& db) {
             Transazione t(db);
             inserisci(db, 2);
             t.Conferma();
         },
         0,
         QString(),
         {"1", "2"}},
        {"non confermata",
         [&](Database& db) {
             // The guard goes out of scope unconfirmed, and the row is undone silently: leaving
             // early is not an error by itself, so the expected number is 0.
             Transazione t(db);
             inserisci(db, 2);
         },
         0,
         QString(),
         {"1"}},
        {"annidate confermate",
         [&](Database& db) {
             Transazione esterna(db);
             inserisci(db, 2);
             {
                 // The inner guard joins the transaction already open and does not start another.
                 // Its confirmation allows the outer one to succeed but does not write anything
                 // for good.
                 Transazione interna(db);
                 inserisci(db, 3);
                 interna.Conferma();
             }
             esterna.Conferma();
         },
         0,
         QString(),
         {"1", "2", "3"}},
        {"interna confermata, esterna no",
         [&](Database& db) {
             Transazione esterna(db);
             Transazione interna(db);
             inserisci(db, 2);
             // This confirmation is not enough: the outer guard is dropped without one, so the row
             // with 2 is undone as well.
             interna.Conferma();
         },
         0,
         QString(),
         {"1"}},
        {"interna non confermata",
         [&](Database& db) {
             Transazione esterna(db);
             inserisci(db, 2);
             {
                 // Dropped without confirmation, this inner guard dooms the whole transaction,
                 // because part of the work the outer one counts on is missing.
                 Transazione interna(db);
                 inserisci(db, 3);
             }
             // Attempted after the inner guard was dropped. It must not end up in the file by
             // itself, outside the transaction that is being undone.
             inserisci(db, 4);
             // Here the loss comes to light: the confirmation throws, so the caller cannot believe
             // the work was saved, and the file keeps just the 1.
             esterna.Conferma();
         },
         Database::ErroreTransazioneAnnullata,
         annullataDaInterna,
         {"1"}},
        {"errore a metà",
         [&](Database& db) {
             Transazione t(db);
             db.Esegui(QStringLiteral("UPDATE Conti SET Valore = 99"));
             inserisci(db, 2);
             // Throws before the confirmation is reached, and the guard's destructor undoes the
             // update and the insertion already made. The error that arrives is the statement's
             // own, not one about the transaction.
             db.Esegui(QStringLiteral("INSERT INTO Manca VALUES (1)"));
             t.Conferma();
         },
         1,
         QStringLiteral("no such table: Manca"),
         {"1"}},
        {"eccezione qualsiasi",
         [&](Database& db) {
             Transazione t(db);
             db.Esegui(QStringLiteral("DELETE FROM Conti"));
             // The error does not come from the database this time. Unwinding the stack is enough
             // to undo the deletion, whatever was thrown.
             throw Errore(Errore::Overflow, QStringLiteral("Overflow"));
         },
         Errore::Overflow,
         QStringLiteral("Overflow"),
         {"1"}},
        {"confermata due volte",
         [&](Database& db) {
             Transazione t(db);
             inserisci(db, 2);
             t.Conferma();
             // The second confirmation is refused, but the first has already taken effect, so both
             // values stay in the file.
             t.Conferma();
         },
         Database::ErroreUsoImproprio,
         QStringLiteral("La transazione è già conclusa."),
         {"1", "2"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        DatabaseDiProva prova;
        prova->EseguiScript(
            QStringLiteral("CREATE TABLE Conti (Valore INTEGER); INSERT INTO Conti VALUES (1);"));
        // Zero and an empty text stand for no error, so the same two comparisons serve the cases
        // that succeed and those that fail.
        long numero = 0;
        QString descrizione;
        try {
            caso.azione(prova.db());
        } catch (const Errore& errore) {
            numero = errore.Numero();
            descrizione = errore.Descrizione();
        }
        EXPECT_EQ(numero, caso.errore);
        EXPECT_EQ(descrizione, caso.descrizione);
        EXPECT_FALSE(prova->InTransazione());
        // Read from the file, not from the connection that wrote.
        prova->Riapri();
        EXPECT_EQ(Righe(prova.db(), QStringLiteral("SELECT Valore FROM Conti ORDER BY rowid")), caso.righe);
    }
}

// ---------------------------------------------------------------------------------------------
// Schema questions

TEST(Database, DomandeSulloSchemaSenzaRiguardoAlleMaiuscole)
{
    DatabaseDiProva prova;
    // In SQL a quotation mark inside a quoted name is doubled, so the last table is really called
    // Strana"Tabella and its column Col"onna.
    prova->EseguiScript(QStringLiteral("CREATE TABLE Anagrafica (CodiceFiscale TEXT, Nome TEXT);"
                                       "CREATE VIEW Qry_Riepilogo AS SELECT Nome FROM Anagrafica;"
                                       "CREATE TABLE \"Strana\"\"Tabella\" (\"Col\"\"onna\" TEXT);"));
    struct Caso
    {
        const char* domanda;
        std::function<bool(Database&)> risposta;
        bool attesa;
    };
    const Caso casi[] = {
        {"tabella, stesse lettere",
         [](Database& db) { return db.EsisteTabella(QStringLiteral("Anagrafica")); }, true},
        {"tabella, maiuscole", [](Database& db) { return db.EsisteTabella(QStringLiteral("ANAGRAFICA")); },
         true},
        {"tabella mancante", [](Database& db) { return db.EsisteTabella(QStringLiteral("Anagrafiche")); },
         false},
        {"una vista non è una tabella",
         [](Database& db) { return db.EsisteTabella(QStringLiteral("Qry_Riepilogo")); }, false},
        {"vista, minuscole", [](Database& db) { return db.EsisteVista(QStringLiteral("qry_riepilogo")); },
         true},
        {"una tabella non è una vista",
         [](Database& db) { return db.EsisteVista(QStringLiteral("Anagrafica")); }, false},
        {"colonna, altre lettere",
         [](Database& db) {
             return db.EsisteColonna(QStringLiteral("anagrafica"), QStringLiteral("CODICEFISCALE"));
         },
         true},
        {"colonna di una vista",
         [](Database& db) {
             return db.EsisteColonna(QStringLiteral("QRY_RIEPILOGO"), QStringLiteral("nome"));
         },
         true},
        {"colonna mancante",
         [](Database& db) {
             return db.EsisteColonna(QStringLiteral("Anagrafica"), QStringLiteral("Cognome"));
         },
         false},
        {"colonna di tabella mancante",
         [](Database& db) { return db.EsisteColonna(QStringLiteral("Manca"), QStringLiteral("Nome")); },
         false},
        {"nomi con virgolette",
         [](Database& db) {
             // The name is given as it is stored, with a single quotation mark. EsisteColonna has
             // to do whatever quoting its query needs.
             return db.EsisteColonna(QStringLiteral("strana\"tabella"), QStringLiteral("COL\"ONNA"));
         },
         true},
        {"nome con apici", [](Database& db) { return db.EsisteTabella(QStringLiteral("x' OR '1'='1")); },
         false},
        {"nome con virgolette che chiude",
         [](Database& db) {
             // The whole string must count as the name of a table, one that does not exist. If the
             // quotation mark ended the name, the rest would be dropped as a comment and the
             // columns of Anagrafica would answer instead.
             return db.EsisteColonna(QStringLiteral("Anagrafica\") --"), QStringLiteral("Nome"));
         },
         false},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.domanda);
        EXPECT_EQ(caso.risposta(prova.db()), caso.attesa);
    }
}

// ---------------------------------------------------------------------------------------------
// Compaction

TEST(Database, CompattaInUnNuovoFileConLaStessaChiave)
{
    // Fills a database, empties its largest table and compacts it, then compares the new file with
    // the old: same rows, view, index and version number, fewer pages, same key.
    DatabaseDiProva prova;
    prova->EseguiScript(
        QStringLiteral("CREATE TABLE Soci (Id INTEGER PRIMARY KEY, Nome TEXT, Quota REAL, Ingresso DATE);"
                       "CREATE INDEX Soci_Nome ON Soci (Nome);"
                       "CREATE VIEW Qry_Soci AS SELECT Nome, Quota FROM Soci WHERE Quota > 10;"
                       "CREATE TABLE Scarti (Testo TEXT);"
                       "PRAGMA user_version = 7;"));
    {
        // One transaction for the 400 insertions, so that they are written to disk together and
        // not with a commit for each.
        Transazione transazione(prova.db());
        Istruzione socio(prova.db(),
                         QStringLiteral("INSERT INTO Soci (Nome, Quota, Ingresso) VALUES (?, ?, ?)"));
        Istruzione scarto(prova.db(), QStringLiteral("INSERT INTO Scarti VALUES (?)"));
        for (int i = 0; i < 200; ++i) {
            socio.Lega(1, QStringLiteral("Socio %1").arg(i))
                .Lega(2, i * 0.5)
                .Lega(3, QVariant(QDate(2020, 1, 1).addDays(i)));
            socio.Esegui();
            // 200 rows of 1000 characters make about 200000 bytes of ballast, far more than the
            // members' rows take up.
            scarto.Lega(1, QString(1000, QLatin1Char('x'))).Esegui();
        }
        transazione.Conferma();
    }
    // Deleting the rows does not shrink the file: SQLite keeps the emptied pages for later use.
    // They are what the compaction has to leave out.
    prova->Esegui(QStringLiteral("DELETE FROM Scarti"));
    // The program compacts the database it opened at start-up, not one it has just created.
    prova->Chiudi();
    prova->Apri(prova.Percorso(), DatabaseDiProva::Chiave);
    const QString sqlSoci = QStringLiteral("SELECT * FROM Soci ORDER BY Id");
    const QString sqlVista = QStringLiteral("SELECT * FROM Qry_Soci ORDER BY Nome");
    const QStringList soci = Righe(prova.db(), sqlSoci);
    const QStringList vista = Righe(prova.db(), sqlVista);
    // Read after the deletion, so the count still includes the free pages.
    const QVariant pagine = prova->ValoreScalare(QStringLiteral("PRAGMA page_count"));

    const QString nuovo = prova.Cartella() + QStringLiteral("/compattato.db");
    prova->CompattaIn(nuovo);
    // The database compacted from stays open and usable.
    EXPECT_EQ(Righe(prova.db(), sqlSoci), soci);

    Database compattato;
    // The new file is encrypted with the source's key, though CompattaIn was given only a path:
    // another password is refused and the source's own opens it below.
    EXPECT_EQ(supporto::ErroreDi([&] { compattato.Apri(nuovo, QStringLiteral("altra")); }).Numero(),
              Database::ErroreNonDatabase);
    compattato.Apri(nuovo, DatabaseDiProva::Chiave);
    EXPECT_EQ(Righe(compattato, sqlSoci), soci);
    EXPECT_EQ(Righe(compattato, sqlVista), vista);
    // The fee is half the index and the view wants more than 10, so it lists indexes 21 to 199,
    // which are 179 rows. This makes sure the comparison above was not between two empty lists.
    EXPECT_EQ(vista.size(), 179);
    EXPECT_TRUE(compattato.EsisteTabella(QStringLiteral("Scarti")));
    // The count is 1 because an INTEGER PRIMARY KEY is the row number itself and needs no index of
    // its own, which leaves just Soci_Nome.
    EXPECT_EQ(
        compattato.ValoreScalare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'")),
        QVariant(qlonglong(1)));
    // This number lives in the header of the database and not in a table, so copying tables and
    // their rows would not carry it over.
    EXPECT_EQ(compattato.ValoreScalare(QStringLiteral("PRAGMA user_version")), QVariant(qlonglong(7)));
    EXPECT_LT(compattato.ValoreScalare(QStringLiteral("PRAGMA page_count")).toLongLong(),
              pagine.toLongLong() / 2);
    compattato.Chiudi();

    // An existing target is never overwritten, and no compaction runs inside a transaction.
    const QByteArray copia = supporto::LeggiByte(nuovo);
    const Errore esistente = supporto::ErroreDi([&] { prova->CompattaIn(nuovo); });
    EXPECT_EQ(esistente.Numero(), Database::ErroreFileEsistente);
    EXPECT_EQ(esistente.Descrizione(),
              QStringLiteral("Il file esiste già: ") + QDir::toNativeSeparators(nuovo));
    EXPECT_EQ(supporto::LeggiByte(nuovo), copia);
    // Stays open until the end of the test and is never confirmed. The compaction has to be
    // refused before the new file is created, as the last line checks.
    Transazione transazione(prova.db());
    const QString altro = prova.Cartella() + QStringLiteral("/altro.db");
    EXPECT_EQ(supporto::ErroreDi([&] { prova->CompattaIn(altro); }).Numero(), Database::ErroreUsoImproprio);
    EXPECT_FALSE(QFileInfo::exists(altro));
}

TEST(Database, UnDiscoPienoDuranteLaCompattazioneNominaIlNuovoFileEDiceCosaFare)
{
    DatabaseDiProva prova;
    // More than the engine's page cache holds, so that the copy writes its pages, and its journal,
    // before the end, as a real database does.
    prova->EseguiScript(QStringLiteral("CREATE TABLE Scarti (Dati BLOB);"
                                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                       "INSERT INTO Scarti SELECT randomblob(1000) FROM n;"));
    const QString nuovo = prova.Cartella() + QStringLiteral("/compattato.db");
    // The disk has room for the new file's first pages only.
    supporto::DiscoPienoSottoFile disco(QStringLiteral("/compattato.db"), 8192);
    prova->Chiudi();
    prova->Apri(prova.Percorso(), DatabaseDiProva::Chiave);

    const Errore errore = supporto::ErroreDi([&] { prova->CompattaIn(nuovo); });

    // Shows that writes were really refused. Without this the error could come from somewhere else
    // and the test would not notice.
    EXPECT_GT(supporto::DiscoPienoSottoFile::Rifiutate(), 0);
    EXPECT_EQ(errore.Numero(), SQLITE_FULL);
    EXPECT_EQ(errore.Descrizione(), "Spazio su disco esaurito: impossibile scrivere la base dati " +
                                        QDir::toNativeSeparators(nuovo) +
                                        ". Liberare spazio sul disco e ripetere l'operazione.");
    EXPECT_EQ(errore.Dettaglio(), "database or disk is full") << "the engine's own text, for debug mode";
    // Neither the partial file nor its journal may stay behind: a new attempt with the same name
    // would otherwise be refused because the file exists.
    EXPECT_FALSE(QFileInfo::exists(nuovo));
    EXPECT_FALSE(QFileInfo::exists(nuovo + QStringLiteral("-journal")));
    // The source is untouched and still open, with its 3000 rows.
    EXPECT_EQ(prova->ValoreScalare(QStringLiteral("SELECT count(*) FROM Scarti")), QVariant(qlonglong(3000)));
}

// ---------------------------------------------------------------------------------------------
// A closed database

TEST(Database, DopoLaChiusuraOgniUsoESollevaUnErroreSenzaCadere)
{
    // Closes the database under two live statements, one of them halfway through its rows, and
    // then tries the operations one by one. Each has to give the same error as a database that was
    // never opened.
    DatabaseDiProva prova;
    prova->EseguiScript(QStringLiteral("CREATE TABLE T (x); INSERT INTO T VALUES (1);"));
    // Statements alive when the database closes are finalized with it and refuse to run.
    Istruzione lettura(prova.db(), QStringLiteral("SELECT x FROM T"));
    ASSERT_TRUE(lettura.Avanza());
    // Held by pointer so that it can be destroyed at a chosen moment, after the database has been
    // opened again.
    auto sopravvissuta = std::make_unique<Istruzione>(prova.db(), QStringLiteral("INSERT INTO T VALUES (?)"));
    prova->Chiudi();

    // Each action is run separately, so that one failing does not hide the others. Valore is
    // refused even though a row had been read before the closing, because that row went with the
    // statement.
    const std::function<void()> azioni[] = {
        [&] { lettura.Avanza(); },
        [&] { lettura.Valore(0); },
        [&] { sopravvissuta->Lega(1, 2).Esegui(); },
        [&] { Istruzione(prova.db(), QStringLiteral("SELECT 1")); },
        [&] { prova->Esegui(QStringLiteral("DELETE FROM T")); },
        [&] { prova->EseguiScript(QStringLiteral("DELETE FROM T;")); },
        [&] { prova->ValoreScalare(QStringLiteral("SELECT 1")); },
        [&] { prova->EsisteTabella(QStringLiteral("T")); },
        [&] { prova->UltimoIdInserito(); },
        [&] { Transazione t(prova.db()); },
        [&] { prova->CompattaIn(prova.Cartella() + QStringLiteral("/c.db")); },
    };
    for (const auto& azione : azioni) {
        const Errore errore = supporto::ErroreDi(azione);
        EXPECT_EQ(errore.Numero(), Database::ErroreUsoImproprio);
        EXPECT_EQ(errore.Descrizione(), TestoNonAperta);
    }

    // The lock went with the close even though the statements are still alive.
    prova->Riapri();
    // The single row is still there, so the deletions attempted while the database was closed did
    // not reach the file.
    EXPECT_EQ(prova->ValoreScalare(QStringLiteral("SELECT x FROM T")), QVariant(qlonglong(1)));
    // This statement belonged to the earlier connection and was finalized with it. Destroying it
    // now must not disturb the connection opened since.
    sopravvissuta.reset();

    // A statement may also outlive the Database object itself.
    std::unique_ptr<Database> db = prova.Cedi();
    Istruzione orfana(*db, QStringLiteral("SELECT x FROM T"));
    // Destroys the database before the statement, the reverse of the usual order. The statement
    // must find out that its connection is gone without going back to the destroyed object.
    db.reset();
    EXPECT_EQ(supporto::ErroreDi([&] { orfana.Avanza(); }).Numero(), Database::ErroreUsoImproprio);
}

} // namespace

TEST(ErroriMotore, LeFrasiComuniNominanoIlFileETengonoIlNumero)
{
    const QString file = QStringLiteral("/dati/TORVEXIN.mdb");
    const struct
    {
        int esito;
        // Just the opening words are compared here, because the full sentences are checked in the
        // next test.
        const char* inizio;
    } casi[] = {
        {13, "Spazio su disco esaurito: impossibile scrivere la base dati "}, // full
        {8, "La base dati "},                                                 // read-only
        {3, "Permesso negato sulla base dati "},                              // permission
        {11, "La base dati "},                                                // damaged
        {778, "Errore di lettura o scrittura sul disco per la base dati "},   // I/O, write
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.esito);
        // The same text about a malformed image is passed with each number, so the sentence must
        // be chosen by the number when it is specific, not by the words that come with it.
        const Errore errore =
            Database::ErroreMotore(caso.esito, file, QStringLiteral("database disk image is malformed"));
        // The number is kept whole: 778 is 10 + 3 × 256, a write failure within the general input
        // and output error 10. It picks the sentence of error 10 but is still reported as 778.
        EXPECT_EQ(errore.Numero(), caso.esito);
        EXPECT_TRUE(errore.Descrizione().startsWith(QString::fromUtf8(caso.inizio)));
        EXPECT_TRUE(errore.Descrizione().contains(QDir::toNativeSeparators(file)));
        EXPECT_FALSE(errore.Descrizione().contains("malformed")) << "the engine's English only as the detail";
        EXPECT_EQ(errore.Dettaglio(), "database disk image is malformed");
    }
    // Any other error keeps the engine's text.
    EXPECT_EQ(Database::ErroreMotore(19, file, QStringLiteral("UNIQUE constraint failed")).Descrizione(),
              "UNIQUE constraint failed");
}

// What the user reads for each failure of the engine, whether the engine gives its number or, as a
// function of the engine does (sqlcipher_export while compacting), only its text under the generic
// number 1: an Italian sentence that names the file and says what to do, under that failure's number.
TEST(ErroriMotore, OgniGuastoNotoDiventaUnaFraseItalianaColConsiglioAncheDaUnErroreGenerico)
{
    // Seven failures are each tried with two numbers and two wordings, 28 conversions in all, and
    // the four of one failure must agree on the number and the sentence.
    const QString file = QStringLiteral("/dati/TORVEXIN.mdb");
    const QString nativo = QDir::toNativeSeparators(file);
    const struct
    {
        // A damaged file and one that is no database share a sentence but keep their own numbers,
        // so code that looks at the number can still tell them apart.
        int codice;
        QString frase;
    } casi[] = {
        {SQLITE_FULL, "Spazio su disco esaurito: impossibile scrivere la base dati " + nativo +
                          ". Liberare spazio sul disco e ripetere l'operazione."},
        {SQLITE_READONLY, "La base dati " + nativo +
                              " è di sola lettura: impossibile modificarla. Verificare i permessi del file e "
                              "della cartella che lo contiene."},
        {SQLITE_IOERR, "Errore di lettura o scrittura sul disco per la base dati " + nativo +
                           ". Verificare che il disco sia collegato e funzionante e ripetere l'operazione."},
        {SQLITE_CORRUPT, "La base dati " + nativo + " è danneggiata. Ripristinare una copia di sicurezza."},
        {SQLITE_NOTADB, "La base dati " + nativo + " è danneggiata. Ripristinare una copia di sicurezza."},
        {SQLITE_BUSY, "La base dati " + nativo +
                          " è in uso da un altro programma: impossibile completare l'operazione. Chiudere "
                          "l'altro programma e ripetere l'operazione."},
        {SQLITE_LOCKED, "La base dati " + nativo +
                            " è in uso da un altro programma: impossibile completare l'operazione. Chiudere "
                            "l'altro programma e ripetere l'operazione."},
    };
    for (const auto& caso : casi) {
        // Taken from the engine and not written out here, so the texts to be recognized are those
        // of the library the program is linked with.
        const QString testoMotore = QString::fromUtf8(sqlite3_errstr(caso.codice));
        SCOPED_TRACE(testoMotore.toStdString());
        for (const int numero : {caso.codice, int(SQLITE_ERROR)}) {
            // The statement's own words may come first ("contesto: testo").
            for (const QString& dettaglio : {testoMotore, QStringLiteral("Compattazione: ") + testoMotore}) {
                const Errore errore = Database::ErroreMotore(numero, file, dettaglio);
                // With the generic number 1 the code must be found from the text: "database or
                // disk is full" passed under 1 has to come out as SQLITE_FULL.
                EXPECT_EQ(errore.Numero(), caso.codice) << numero;
                EXPECT_EQ(errore.Descrizione(), caso.frase) << numero;
                // The detail keeps the engine's text together with the context put before it,
                // while the sentence for the user shows neither.
                EXPECT_EQ(errore.Dettaglio(), dettaglio);
            }
        }
    }
    // A generic error of another kind keeps the engine's text and its number.
    const Errore altro = Database::ErroreMotore(SQLITE_ERROR, file, QStringLiteral("no such table: Soci"));
    EXPECT_EQ(altro.Numero(), SQLITE_ERROR);
    EXPECT_EQ(altro.Descrizione(), "no such table: Soci");
}
