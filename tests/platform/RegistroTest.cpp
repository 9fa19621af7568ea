#include <gtest/gtest.h>

#include <cerrno>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/Registro.h"
#include "support/FileDiProva.h"

using namespace platform;

TEST(Registro, SezioniConPercorsiEValoriPersistenti)
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("registro.conf"));
    const QString sezioneCartella = QStringLiteral("TORVEXIN_/home/utente\\dati");
    {
        Registro registro(file);
        registro.Elimina(Registro::SezionePrincipale, QStringLiteral("E-Mail"));
        EXPECT_EQ(registro.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), QString());
        EXPECT_EQ(registro.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail"), QStringLiteral("x")),
                  QStringLiteral("x"));
        registro.Scrivi(Registro::SezionePrincipale, QStringLiteral("E-Mail"), QStringLiteral("a@b.it"));
        registro.Scrivi(sezioneCartella, QStringLiteral("MDB"), QStringLiteral("/home/utente/dati/db"));
    }
    Registro riaperto(file);
    EXPECT_EQ(riaperto.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")),
              QStringLiteral("a@b.it"));
    EXPECT_EQ(riaperto.Leggi(sezioneCartella, QStringLiteral("MDB")), QStringLiteral("/home/utente/dati/db"));
    EXPECT_EQ(riaperto.Leggi(QStringLiteral("TORVEXIN_"), QStringLiteral("MDB")), QString())
        << "a folder section does not spill into its parent";

    riaperto.Elimina(Registro::SezionePrincipale, QStringLiteral("E-Mail"));
    EXPECT_EQ(riaperto.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), QString());
}

// The store holds the user's e-mail address and the folders of the user's files: its file is its
// owner's only from its first write, and one an older version left readable by all is narrowed.
TEST(Registro, IlFileEDelSoloProprietario)
{
    QTemporaryDir cartella;
    const QString nuovo = cartella.filePath(QStringLiteral("nuovo/FP.conf"));
    {
        Registro registro(nuovo);
        EXPECT_FALSE(QFile::exists(nuovo)) << "reading writes nothing";
        registro.Scrivi(Registro::SezionePrincipale, QStringLiteral("E-Mail"), QStringLiteral("a@b.it"));
        EXPECT_TRUE(supporto::SoloDelProprietario(nuovo));
        EXPECT_EQ(QFile::permissions(cartella.filePath(QStringLiteral("nuovo"))) & 0x0077, 0);
        registro.Scrivi(Registro::SezionePrincipale, QStringLiteral("E-Mail"), QStringLiteral("c@d.it"));
        EXPECT_TRUE(supporto::SoloDelProprietario(nuovo)) << "a rewrite keeps the mode";
    }
    EXPECT_EQ(Registro(nuovo).Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), "c@d.it");

    const QString vecchio = cartella.filePath(QStringLiteral("vecchio.conf"));
    supporto::ScriviByte(vecchio, "[TORVEXIN]\nE-Mail=a@b.it\n");
    supporto::RendiLeggibileATutti(vecchio);
    Registro registro(vecchio);
    EXPECT_TRUE(supporto::SoloDelProprietario(vecchio));
    EXPECT_EQ(registro.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), "a@b.it");
}

// A store whose file is a link: a write replaces the link with a file of the owner's only, holding
// what the user saw through the link and the new value, and leaves the link's target as it was (a
// link to nothing: no target made).
TEST(Registro, UnCollegamentoVieneSostituitoDaUnFileDelSoloProprietario)
{
    QTemporaryDir cartella;
    const QString bersaglio = cartella.filePath(QStringLiteral("altrove.conf"));
    const QByteArray contenuto = "[TORVEXIN]\nE-Mail=a@b.it\n";
    supporto::ScriviByte(bersaglio, contenuto);
    supporto::RendiLeggibileATutti(bersaglio);
    const struct
    {
        const char* nome;
        QString bersaglio;
        QString letto; // the e-mail read back after the write
    } casi[] = {
        {"a un file leggibile da tutti", bersaglio, QStringLiteral("a@b.it")},
        {"a nulla", cartella.filePath(QStringLiteral("mancante.conf")), QString()},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QString file = cartella.filePath(QStringLiteral("FP/FP.conf"));
        QDir(cartella.path()).mkpath(QStringLiteral("FP"));
        QFile::remove(file);
        ASSERT_TRUE(QFile::link(caso.bersaglio, file));
        {
            Registro registro(file);
            registro.Scrivi(Registro::SezionePrincipale, QStringLiteral("OptCambia"), QStringLiteral("1"));
        }
        EXPECT_FALSE(QFileInfo(file).isSymLink());
        EXPECT_TRUE(supporto::SoloDelProprietario(file));
        const Registro riletto(file);
        EXPECT_EQ(riletto.Leggi(Registro::SezionePrincipale, QStringLiteral("OptCambia")), "1");
        EXPECT_EQ(riletto.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), caso.letto);
        EXPECT_EQ(supporto::LeggiByte(bersaglio), contenuto);
        EXPECT_TRUE(QFile::permissions(bersaglio).testFlag(QFileDevice::ReadOther));
        EXPECT_FALSE(QFileInfo::exists(cartella.filePath(QStringLiteral("mancante.conf"))));
    }
}

// The store's file is never opened for writing: a link another process of the user's puts back at
// its path while the settings are written (before the new file is written or just before it is
// renamed) is replaced by the new file, and its target is neither written nor narrowed.
TEST(Registro, UnCollegamentoRimessoDuranteLaScritturaNonVieneSeguito)
{
    for (const char* passo : {"scrittura", "copiato"}) {
        SCOPED_TRACE(passo);
        QTemporaryDir cartella;
        const QString bersaglio = cartella.filePath(QStringLiteral("altrove.conf"));
        const QByteArray contenuto = "[ALTRO]\nChiave=valore\n";
        supporto::ScriviByte(bersaglio, contenuto);
        supporto::RendiLeggibileATutti(bersaglio);
        const QString file = cartella.filePath(QStringLiteral("FP.conf"));
        supporto::ScriviByte(file, "[TORVEXIN]\nE-Mail=a@b.it\n");
        int rimessi = 0;
        Registro registro(file, [&](const QString& p, const QString&) {
            if (p == QLatin1String(passo)) {
                QFile::remove(file);
                rimessi += QFile::link(bersaglio, file) ? 1 : 0;
            }
            return 0;
        });
        registro.Scrivi(Registro::SezionePrincipale, QStringLiteral("OptCambia"), QStringLiteral("1"));
        EXPECT_EQ(rimessi, 1);
        EXPECT_FALSE(QFileInfo(file).isSymLink());
        EXPECT_TRUE(supporto::SoloDelProprietario(file));
        EXPECT_EQ(supporto::LeggiByte(bersaglio), contenuto);
        EXPECT_TRUE(QFile::permissions(bersaglio).testFlag(QFileDevice::ReadOther));
        const Registro riletto(file);
        EXPECT_EQ(riletto.Leggi(Registro::SezionePrincipale, QStringLiteral("OptCambia")), "1");
        EXPECT_EQ(riletto.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), "a@b.it");
    }
}

// A write the system refuses (a full disk, a file system mounted read-only) says so, and leaves
// the file, and the values read, as they were; nothing is left beside the file.
TEST(Registro, UnaScritturaNonRiuscitaLoDiceELasciaIlFileComEra)
{
    const struct
    {
        const char* passo;
        int errore;
    } casi[] = {{"scrittura", ENOSPC}, {"copiato", EROFS}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.passo);
        QTemporaryDir cartella;
        const QString file = cartella.filePath(QStringLiteral("FP.conf"));
        const QByteArray contenuto = "[TORVEXIN]\nE-Mail=a@b.it\n";
        supporto::ScriviByte(file, contenuto);
        Registro registro(file, [&caso](const QString& p, const QString&) {
            return p == QLatin1String(caso.passo) ? caso.errore : 0;
        });
        const platform::Errore errore = supporto::ErroreDi([&] {
            registro.Scrivi(Registro::SezionePrincipale, QStringLiteral("E-Mail"), QStringLiteral("c@d.it"));
        });
        EXPECT_EQ(errore.Descrizione(), "Impossibile salvare le impostazioni dell'utente in " + file + ".");
        EXPECT_EQ(supporto::LeggiByte(file), contenuto);
        EXPECT_EQ(registro.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), "a@b.it");
        EXPECT_EQ(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("FP.conf")});
    }
}

// The file stays the settings library's own format both ways: what an earlier version wrote is
// read, and what the store writes reads back the same through the library, values the format
// escapes included.
TEST(Registro, IValoriSonoQuelliDelFormatoDiSempre)
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("FP.conf"));
    const QList<QPair<QString, QString>> valori = {
        {QStringLiteral("TORVEXIN/E-Mail"), QStringLiteral("a@b.it")},
        {QStringLiteral("TORVEXIN/Elenco"), QStringLiteral("uno, due;tre=4 \"cinque\"")},
        {QStringLiteral("TORVEXIN/Accenti"), QString::fromUtf8("perché più così")},
        {QStringLiteral("TORVEXIN_C:_Dati utente_db/MDB"),
         QStringLiteral("C:\\Dati utente\\db\\TORVEXIN.mdb")},
        {QStringLiteral("TORVEXIN/Spazi"), QStringLiteral("  margini  ")},
    };
    {
        QSettings precedente(file, QSettings::IniFormat);
        for (const auto& [chiave, valore] : valori) {
            precedente.setValue(chiave, valore);
        }
    }
    {
        Registro registro(file);
        for (const auto& [chiave, valore] : valori) {
            const qsizetype barra = chiave.lastIndexOf(QLatin1Char('/'));
            EXPECT_EQ(registro.Leggi(chiave.left(barra), chiave.mid(barra + 1)), valore)
                << chiave.toStdString();
        }
        registro.Scrivi(Registro::SezionePrincipale, QStringLiteral("OptAumenta"), QStringLiteral("1"));
        registro.Scrivi(QStringLiteral("TORVEXIN_/home/utente"), QStringLiteral("MDB"),
                        QStringLiteral("/home/utente/a,b.mdb"));
    }
    QSettings successiva(file, QSettings::IniFormat);
    for (const auto& [chiave, valore] : valori) {
        EXPECT_EQ(successiva.value(chiave).toString(), valore) << chiave.toStdString();
    }
    EXPECT_EQ(successiva.value(QStringLiteral("TORVEXIN/OptAumenta")).toString(), "1");
    EXPECT_EQ(successiva.value(QStringLiteral("TORVEXIN__home_utente/MDB")).toString(),
              "/home/utente/a,b.mdb");

    // Without a folder for temporary files (TMPDIR names a file) the file is read all the same.
    const bool conTmpdir = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", file.toLocal8Bit());
    const Registro senzaTemporanei(file);
    conTmpdir ? qputenv("TMPDIR", tmpdir) : qunsetenv("TMPDIR");
    EXPECT_EQ(senzaTemporanei.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), "a@b.it");
}

// A write killed midway leaves its folder and its new file beside the store; the next start removes
// them once their process has ended, never this run's own nor anything else.
TEST(Registro, IResiduiDiUnaScritturaInterrottaVengonoRimossi)
{
    QTemporaryDir cartella;
    const QString morto = supporto::IdProcessoFinito();
    const QString vivo = QString::number(QCoreApplication::applicationPid());
    const QDir dir(cartella.path());
    const QString file = dir.filePath(QStringLiteral("FP.conf"));
    supporto::ScriviByte(file, "[TORVEXIN]\nE-Mail=a@b.it\n");
    ASSERT_TRUE(dir.mkpath("FP.conf." + morto + "-Ab12Cd"));
    supporto::ScriviByte(dir.filePath("FP.conf." + morto + "-Ab12Cd/impostazioni.conf"), "[TORVEXIN]\n");
    supporto::ScriviByte(dir.filePath("FP.conf." + morto + "-Zx98Yw.tmp"), "[TORVEXIN]\n");
    ASSERT_TRUE(dir.mkpath("FP.conf." + vivo + "-Ab12Cd"));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("FP.conf.vecchio")));
    const platform::Registro registro(file);
    EXPECT_EQ(registro.Leggi(QStringLiteral("TORVEXIN"), QStringLiteral("E-Mail")), QStringLiteral("a@b.it"));
    QStringList rimasti = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    rimasti.sort();
    EXPECT_EQ(rimasti, QStringList({"FP.conf", "FP.conf." + vivo + "-Ab12Cd", "FP.conf.vecchio"}));
}
