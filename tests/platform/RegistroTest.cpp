#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
