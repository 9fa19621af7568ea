/*
 * Runs the settings writer on a fresh program folder for each row of a table, then compares both
 * the outcome it returns and the bytes of the settings file. A refused case must leave the file
 * exactly as it was; a written one must hold the new addresses and keep the database line.
 */
#include "ImpostazioniProva.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/FileDiProva.h"

namespace {

using strumenti::EsitoImpostazioni;

// Bare keys without a section header, unlike the certification text below, which brings its own.
// Both use plain line feeds, while the checks expect CRLF in the written file.
const QString Connessione = QStringLiteral("BasePathServizi=http://127.0.0.1:40001/vev/rorovaruz-ar/\n"
                                           "PWDREVISORE=http://127.0.0.1:40001/vev/pwd.jsp\n");
const QString Certificazione = QStringLiteral("[CERTIFICAZIONE REVISORE]\nSCARICO=http://127.0.0.1:40001/c/\n");

// The run command's settings of the stand-in go only into a program folder whose database is the
// demo's, and never over the addresses of the user's own services.
TEST(ImpostazioniProva, SoloSullaBaseDatiDimostrativaESenzaServiziDellUtente)
{
    const struct Caso
    {
        const char* nome;
        const char* baseDati;  // copied as TORVEXIN.mdb: "demo", "modello" or none
        bool altrove;          // the database lies outside the folder, named by the settings
        QByteArray connessione; // the settings' CONNESSIONE section before the run
        EsitoImpostazioni esito;
    } casi[] = {
        {"demo, impostazioni vuote", "demo", false, "", EsitoImpostazioni::Scritte},
        {"demo, servizi di prova di un'altra volta", "demo", false,
         "[CONNESSIONE]\r\nBasePathServizi=http://127.0.0.1:39999/vev/rorovaruz-ar/\r\n",
         EsitoImpostazioni::Scritte},
        {"demo indicata dalle impostazioni", "demo", true, "", EsitoImpostazioni::Scritte},
        {"demo, servizi dell'utente", "demo", false,
         "[CONNESSIONE]\r\nBasePathServizi=https://servizi.regione.example/vev/\r\n",
         EsitoImpostazioni::IndirizziUtente},
        {"base dati di un'installazione nuova", "modello", false, "", EsitoImpostazioni::NonDimostrativa},
        {"nessuna base dati", nullptr, false, "", EsitoImpostazioni::SenzaBaseDati},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // New folders on each pass, so no database or settings file carries over to the next case.
        QTemporaryDir cartella;
        QTemporaryDir altra;
        const QString percorso =
            QDir(caso.altrove ? altra.path() : cartella.path()).filePath(QStringLiteral("TORVEXIN.mdb"));
        // A null name copies nothing, which leaves the folder without a database for the last
        // case.
        if (caso.baseDati != nullptr) {
            ASSERT_TRUE(QFile::copy(QLatin1String(caso.baseDati) == QLatin1String("demo")
                                        ? QStringLiteral(ORVALDA_DATABASE_DEMO)
                                        : QStringLiteral(ORVALDA_MODELLO),
                                    percorso));
        }
        const QString ini = QDir(cartella.path()).filePath(QStringLiteral("TORVEXIN.ini"));
        // Database= stays empty unless the file lies elsewhere. The last check relies on this
        // layout: "[BaseDati]" takes 10 characters, so a search from 11 passes over the first CRLF
        // and finds the one ending the Database line. With an empty value that is at 21, and the
        // first 23 bytes must survive.
        const QByteArray prima = "[BaseDati]\r\nDatabase=" + (caso.altrove ? percorso.toLocal8Bit() : QByteArray()) +
                                 "\r\n" + caso.connessione;
        supporto::ScriviByte(ini, prima);

        EXPECT_EQ(strumenti::PuntaAiServiziDiProva(cartella.path(), Connessione, Certificazione), caso.esito);
        const QByteArray dopo = supporto::LeggiByte(ini);
        // Byte equality also rules out a partial write or changed line endings; the address checks
        // below apply only to written files.
        if (caso.esito != EsitoImpostazioni::Scritte) {
            EXPECT_EQ(dopo, prima);
            continue;
        }
        EXPECT_TRUE(dopo.contains("BasePathServizi=http://127.0.0.1:40001/vev/rorovaruz-ar/\r\n")) << dopo.toStdString();
        // Matters for the case that starts with port 39999: the old address must be replaced, not
        // kept beside the new one.
        EXPECT_FALSE(dopo.contains("39999"));
        EXPECT_TRUE(dopo.contains("PWDREVISORE=http://127.0.0.1:40001/vev/pwd.jsp\r\n"));
        EXPECT_TRUE(dopo.contains("[CERTIFICAZIONE REVISORE]\r\nSCARICO=http://127.0.0.1:40001/c/\r\n"));
        // The user's database choice stays.
        EXPECT_TRUE(dopo.startsWith(prima.left(prima.indexOf("\r\n", 11) + 2))) << dopo.toStdString();
    }
}

} // namespace
