// One copy of the program per database: the lock beside the database file, held across every
// close, seen by a second copy started as a child process.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "ArchiviDiProva.h"
#include "frame/Manutenzione.h"
#include "platform/BloccoBaseDati.h"
#include "platform/Database.h"
#include "platform/cFileINI.h"
#include "support/CartellaProgramma.h"
#include "support/ContestoDiProva.h"

namespace {

const QString TestoInUso = QStringLiteral(
    "Errore 5 -> La base dati è già aperta da un'altra copia dell'applicativo o da un altro programma.");

class BloccoBaseDati : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_database = QDir::toNativeSeparators(m_c.cartella.File(QStringLiteral("TORVEXIN.mdb")));
        ASSERT_TRUE(QFile::copy(archivi::Modello(), m_database));
        m_seconda.ScriviIni(QStringLiteral("[BaseDati]\nDatabase=%1\n").arg(m_database));
        m_c->PercorsoDatabase = m_database;
    }

    // The second copy's start on the same database: its exit code and what it printed.
    std::pair<int, QString> AvviaSecondaCopia()
    {
        QProcess figlio;
        figlio.start(QStringLiteral(ORVALDA_FIGLIO_AVVIO), {m_seconda.Percorso()});
        EXPECT_TRUE(figlio.waitForFinished(30000));
        return {figlio.exitCode(), QString::fromUtf8(figlio.readAllStandardOutput())};
    }

    QString DatabaseDellaSecondaCopia() const
    {
        platform::cFileINI ini(m_seconda.Percorso());
        ini.SetNomeFile(m_seconda.PercorsoIni());
        ini.SetSezione(QStringLiteral("BaseDati"));
        return ini.Leggi(QStringLiteral("Database"), QString());
    }

    supporto::ContestoDiProva m_c;
    supporto::CartellaProgramma m_seconda{QString()};
    QString m_database;
};

TEST_F(BloccoBaseDati, UnaSecondaCopiaVieneRifiutataAncheConLaBaseDatiChiusa)
{
    frame::RiapriBaseDati(*m_c);
    // As the backup window does while it is open.
    m_c->DatabaseAperto->Chiudi();

    const auto [codice, uscita] = AvviaSecondaCopia();

    EXPECT_EQ(codice, 1) << uscita.toStdString();
    EXPECT_TRUE(uscita.contains("MESSAGGIO " + TestoInUso)) << uscita.toStdString();
    EXPECT_EQ(DatabaseDellaSecondaCopia(), m_database) << "a database in use is not forgotten";

    // The first copy goes on with its database; once it ends, a new copy starts.
    frame::RiapriBaseDati(*m_c);
    EXPECT_TRUE(m_c->DatabaseAperto->Aperto());
    m_c->DatabaseAperto->Chiudi();
    m_c->BloccoDatabase.Rilascia();
    EXPECT_EQ(AvviaSecondaCopia().first, 0);
}

TEST_F(BloccoBaseDati, IlBloccoDiUnaCopiaTerminataVieneRipreso)
{
    QProcess figlio;
    figlio.start(QStringLiteral(ORVALDA_FIGLIO_AVVIO), {m_seconda.Percorso(), QStringLiteral("tieni")});
    QString uscita;
    while (!uscita.contains("PRONTO") && figlio.waitForReadyRead(30000)) {
        uscita += QString::fromUtf8(figlio.readAllStandardOutput());
    }
    ASSERT_TRUE(uscita.contains("PRONTO")) << uscita.toStdString();

    const auto inUso = [&] {
        try {
            frame::RiapriBaseDati(*m_c);
        } catch (const platform::Errore& errore) {
            return errore.Numero() == platform::Database::ErroreInUso;
        }
        return false;
    };
    EXPECT_TRUE(inUso()) << "the other copy holds the database";

    // Killed: its lock file stays behind, naming a process that no longer runs.
    figlio.kill();
    ASSERT_TRUE(figlio.waitForFinished(30000));
    EXPECT_TRUE(QFileInfo::exists(platform::BloccoBaseDati::PercorsoBlocco(m_database)));

    frame::RiapriBaseDati(*m_c);
    EXPECT_TRUE(m_c->DatabaseAperto->Aperto());
    EXPECT_TRUE(m_c->BloccoDatabase.Preso());
}

} // namespace
