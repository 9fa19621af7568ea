/*
 * Builds a database file with schema::CreaModello in a temporary folder and opens it again through
 * platform::Database to see what a new installation would receive. The tests look at the key
 * protection and starting rows, at the table catalogue kept in Cat, and at the replacement of a
 * file already at the path. Each test makes its own folder and file, so only the key is shared.
 */
#include "schema/Modello.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/Impostazioni.h"

namespace {

// Read from the setting's default instead of being written out here, so the tests follow that
// default when it changes.
const QString Chiave = QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito);

TEST(Modello, SiApreSoloConLaChiave)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("TORVEXIN.zzz"));
    schema::CreaModello(percorso, Chiave);
    // No side file with the .nuovo suffix may remain once CreaModello has returned.
    EXPECT_FALSE(QFile::exists(percorso + QStringLiteral(".nuovo")));

    platform::Database sbagliata;
    try {
        sbagliata.Apri(percorso, QStringLiteral("AltraChiave"));
        // FAIL leaves the test at once, so nothing below runs if the wrong key is accepted.
        FAIL() << "opened with another key";
    } catch (const platform::Errore& errore) {
        EXPECT_EQ(errore.Numero(), platform::Database::ErroreNonDatabase);
    }
    // Not even the header is readable as plain SQLite.
    QFile file(percorso);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A plain SQLite file starts with these 15 characters and a zero byte, which fill the 16 bytes
    // read.
    EXPECT_FALSE(file.read(16).startsWith("SQLite format 3"));
    file.close();

    platform::Database database;
    database.Apri(percorso, Chiave);
    EXPECT_EQ(
        database.ValoreScalare(QStringLiteral("SELECT Descr FROM TipoGiustif WHERE CodTipo = 2")).toString(),
        QStringLiteral("CEDOLINO"));
    EXPECT_EQ(database.ValoreScalare(QStringLiteral("SELECT count(*) FROM TipoGiustif")).toInt(), 4);
    EXPECT_TRUE(
        database.EsisteColonna(QStringLiteral("OperazioneCheckList"), QStringLiteral("DataStampaTX")));
    EXPECT_EQ(database.ValoreScalare(QStringLiteral("SELECT count(*) FROM Installazione")).toInt(), 1);
    // The user's tables come empty.
    for (const char* tabella :
         {"Operatore", "Corsi", "Giustificativi", "QuoteParte", "Impostazioni", "U_StoricoImpExp"}) {
        EXPECT_EQ(database.ValoreScalare(QStringLiteral("SELECT count(*) FROM %1").arg(tabella)).toInt(), 0)
            << tabella;
    }
}

TEST(Modello, IlCatalogoNominaSoloTabellePresenti)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("TORVEXIN.zzz"));
    schema::CreaModello(percorso, Chiave);
    platform::Database database;
    database.Apri(percorso, Chiave);
    platform::Istruzione catalogo(database, QStringLiteral("SELECT NomeTabella, TipoTabella FROM Cat"));
    int righe = 0;
    while (catalogo.Avanza()) {
        ++righe;
        EXPECT_TRUE(database.EsisteTabella(catalogo.Testo(0))) << catalogo.Testo(0).toStdString();
        EXPECT_TRUE(catalogo.Testo(1) == QLatin1String("U") || catalogo.Testo(1) == QLatin1String("S"));
    }
    // An empty catalogue would skip the loop and pass without a single check.
    EXPECT_GT(righe, 0);
    // Reference tables are never emptied.
    EXPECT_FALSE(database
                     .ValoreScalare(QStringLiteral("SELECT 1 FROM Cat WHERE NomeTabella IN ('TipoGiustif', "
                                                   "'Comuni', 'Cat', 'Installazione')"))
                     .isValid());
}

TEST(Modello, UnModelloEsistenteVieneSostituito)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("TORVEXIN.zzz"));
    QFile vecchio(percorso);
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    // These seven bytes are no database, so opening the path with the key below succeeds only if
    // the file was replaced.
    vecchio.write("vecchio");
    vecchio.close();
    schema::CreaModello(percorso, Chiave);
    platform::Database database;
    EXPECT_NO_THROW(database.Apri(percorso, Chiave));
}

} // namespace
