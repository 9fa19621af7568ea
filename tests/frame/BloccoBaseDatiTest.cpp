// One copy of the program per database: the lock beside the database file, held across every
// close, seen by a second copy started as a child process.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "ArchiviDiProva.h"
#include "frame/Manutenzione.h"
#include "platform/BloccoBaseDati.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/cFileINI.h"
#include "support/CartellaProgramma.h"
#include "support/ContestoDiProva.h"
#include "support/FileDiProva.h"

namespace {

const QString TestoInUso =
    QStringLiteral("Errore 5 -> La base dati è già aperta da un'altra copia dell'applicativo o da un altro "
                   "programma. Chiudere l'altra copia dell'applicativo o l'altro programma e riprovare.");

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
    EXPECT_EQ(uscita, "MESSAGGIO " + TestoInUso + "\n") << "the one message, whole, with what to do";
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

// What taking the lock tells a user who cannot read the lock file. Root reads every file, so the
// attempt is made by a child process that runs as the unprivileged user "nobody" when the tests run
// as root; otherwise the file's mode denies the reading to its owner too.
QString PresaSenzaLettura(const QString& cartella, const QString& database)
{
    const QString blocco = platform::BloccoBaseDati::PercorsoBlocco(database);
    supporto::ScriviByte(blocco, "4194303\nfiglio_avvio\naltro-computer\n");
    const bool root = ::geteuid() == 0;
    QFile::setPermissions(blocco, root ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                       : QFileDevice::Permissions());
    // The unprivileged user reaches the folder, not the file.
    QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadOther | QFileDevice::WriteOther |
                                        QFileDevice::ExeOther);
    int tubo[2];
    if (::pipe(tubo) != 0) {
        return QStringLiteral("pipe");
    }
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        ::close(tubo[0]);
        QByteArray esito = "PRESO";
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            esito = "UTENTE";
        } else {
            try {
                platform::BloccoBaseDati presa;
                presa.Prendi(database);
            } catch (const platform::Errore& errore) {
                esito = platform::TestoErrore(errore).toUtf8();
            }
        }
        const ssize_t scritti = ::write(tubo[1], esito.constData(), static_cast<size_t>(esito.size()));
        ::_exit(scritti == esito.size() ? 0 : 1);
    }
    ::close(tubo[1]);
    QByteArray letto;
    char blocchetto[512];
    for (ssize_t n; (n = ::read(tubo[0], blocchetto, sizeof blocchetto)) > 0;) {
        letto.append(blocchetto, n);
    }
    ::close(tubo[0]);
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    QFile::setPermissions(blocco, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return QString::fromUtf8(letto);
}

TEST_F(BloccoBaseDati, UnFileDiBloccoIlleggibileVieneNominato)
{
    const QString esito = PresaSenzaLettura(m_c.cartella.Percorso(), m_database);

    EXPECT_EQ(esito, "Errore 70 -> " + platform::TestoBloccoIlleggibile.arg(QDir::toNativeSeparators(
                                           platform::BloccoBaseDati::PercorsoBlocco(m_database))));
}

} // namespace
