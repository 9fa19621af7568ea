/*
 * Drives the creation and the installation of the transfer package on real files, then checks two
 * path helpers on their own. Each fixture test gets a source database, a package folder and a
 * destination under one temporary directory, plus a context folder whose ini names the source
 * database. The package is built by CreaPacchetto or written entry by entry, then
 * InstallaPacchetto runs on it. Results are judged by whole folder listings and by file bytes, so
 * a leftover file fails a test just as a wrong one does.
 */
#include "frame/TrasferimentoDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ArchiviDiProva.h"
#include "platform/Archivio.h"
#include "support/ContestoDiProva.h"
#include "support/FileDiProva.h"

using archivi::Contenuto;
using archivi::Leggi;

namespace {

class TrasferimentoDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* cartella : {"origine", "pacchetto", "destinazione"}) {
            ASSERT_TRUE(QDir().mkpath(m_dir.filePath(cartella)));
        }
        m_baseDati = QDir::toNativeSeparators(m_dir.filePath("origine/TORVEXIN.mdb"));
        archivi::CreaBaseDati(m_baseDati, QStringLiteral("Operatore di prova"));
        // Written after the path is known, because the ini text embeds it. PWD holds a
        // recognisable word that the package test then searches for in the packed copy.
        m_c.cartella.ScriviIni(
            QStringLiteral("[BaseDati]\nDatabase=%1\n[CONNESSIONE]\nPWD=segreto\n").arg(m_baseDati));
        // Gives the context folder its second file. The package test expects it as the third
        // entry, and the later listings of this folder expect exactly this file and the ini.
        ASSERT_TRUE(QFile::copy(archivi::Modello(), m_c.cartella.File("TORVEXIN.zzz")));
    }

    QString Pacchetto() const { return m_dir.filePath("pacchetto/Export_TORVEXIN.zip"); }
    QString Destinazione(const QString& nome = QString()) const
    {
        // With no name the result is "destinazione/" itself, which is how the tests list the whole
        // folder.
        return m_dir.filePath("destinazione/" + nome);
    }

    frame::CartelleTrasferimento Cartelle() const
    {
        // The destination comes first and has no final separator; the package folder comes second
        // and has one.
        return {QDir::toNativeSeparators(m_dir.filePath("destinazione")),
                QDir::toNativeSeparators(m_dir.filePath("pacchetto")) + QDir::separator()};
    }

    supporto::ContestoDiProva m_c;
    QTemporaryDir m_dir;
    QString m_baseDati;
};

TEST_F(TrasferimentoDatabase, IlPacchettoPortaTreFileSenzaLaCredenziale)
{
    QString motivo;
    ASSERT_TRUE(frame::CreaPacchetto(*m_c, m_dir.filePath("pacchetto"), &motivo)) << motivo.toStdString();
    // The list comparison also fixes the order of the entries, not just their names.
    EXPECT_EQ(platform::Archivio::Voci(Pacchetto()),
              QStringList({"TORVEXIN.mdb", "TORVEXIN.ini", "TORVEXIN.zzz"}));
    const QByteArray ini = archivi::LeggiVoce(Pacchetto(), "TORVEXIN.ini");
    // The key must stay, with nothing between the equals sign and the line end. The database path
    // is kept, so only the credential is dropped.
    EXPECT_TRUE(ini.contains("PWD=\r\n")) << ini.toStdString();
    EXPECT_FALSE(ini.contains("segreto"));
    EXPECT_TRUE(ini.contains(m_baseDati.toUtf8()));
    EXPECT_TRUE(Leggi(m_c.cartella.PercorsoIni()).contains("PWD=segreto"))
        << "the program's own file is untouched";
    EXPECT_EQ(archivi::LeggiVoce(Pacchetto(), "TORVEXIN.mdb"), Leggi(m_baseDati));

    // A package that cannot be completed leaves the older one in place.
    const QByteArray precedente = Leggi(Pacchetto());
    // The ini now names a database that does not exist, so the second package cannot be built
    // while the first is still in the folder.
    m_c.cartella.ScriviIni(QStringLiteral("[BaseDati]\nDatabase=%1\n").arg(m_dir.filePath("manca.mdb")));
    EXPECT_FALSE(frame::CreaPacchetto(*m_c, m_dir.filePath("pacchetto"), &motivo));
    EXPECT_FALSE(motivo.isEmpty());
    EXPECT_EQ(Leggi(Pacchetto()), precedente);
    // The byte check shows that the old package is intact; this one shows that no partial file was
    // left beside it.
    EXPECT_EQ(Contenuto(m_dir.filePath("pacchetto")), QStringList{"Export_TORVEXIN.zip"});
}

TEST_F(TrasferimentoDatabase, InstallaSoloLeVociAttesePuliteDaVisteEstranee)
{
    {
        // The block destroys the connection before the file's bytes are read into the zip below.
        platform::Database db;
        db.Apri(m_baseDati, archivi::Chiave);
        db.Esegui("CREATE VIEW Estranea AS SELECT 1");
    }
    // The package has no TORVEXIN.zzz and one entry that does not belong. The first must not stop
    // the installation, and the second must not reach the destination.
    archivi::ScriviZip(Pacchetto(), {{"TORVEXIN.mdb", Leggi(m_baseDati)},
                                     {"TORVEXIN.ini", "[BaseDati]\r\n"},
                                     {"leggimi.txt", "non installato"}});
    // A database already there, readable by everyone, is replaced by one for its owner only.
    supporto::ScriviByte(Destinazione("TORVEXIN.mdb"), "vecchia");
    // Starting from wide permissions gives the owner-only check below its meaning: keeping the old
    // file's rights would fail it.
    supporto::RendiLeggibileATutti(Destinazione("TORVEXIN.mdb"));
    QString motivo;
    ASSERT_TRUE(frame::InstallaPacchetto(*m_c, Cartelle(), &motivo)) << motivo.toStdString();

    EXPECT_EQ(Contenuto(Destinazione()), QStringList({"TORVEXIN.ini", "TORVEXIN.mdb"}));
    EXPECT_EQ(archivi::Denominazione(Destinazione("TORVEXIN.mdb")), "Operatore di prova");
    EXPECT_TRUE(supporto::SoloDelProprietario(Destinazione("TORVEXIN.mdb")));
    platform::Database db;
    db.Apri(Destinazione("TORVEXIN.mdb"), archivi::Chiave);
    EXPECT_FALSE(db.EsisteVista("Estranea"));
    // Removing foreign views must not take this one away.
    EXPECT_TRUE(db.EsisteVista("Qry_RiepilogoQuoteParte"));
    m_c->FileINI.SetSezione("BaseDati");
    // Installing also redirects the program: its ini now names the installed file, no longer the
    // one in origine.
    EXPECT_EQ(m_c->FileINI.Leggi("Database", ""), QDir::toNativeSeparators(Destinazione("TORVEXIN.mdb")));
    EXPECT_EQ(Contenuto(m_c.cartella.Percorso()), QStringList({"TORVEXIN.ini", "TORVEXIN.zzz"}))
        << "the unpacking folder is gone";
}

// A kill at a named step of the import's replacement, reached through the seam.
struct Interruzione
{};

TEST_F(TrasferimentoDatabase, UnImportazioneInterrottaLasciaUnaBaseDatiIntera)
{
    archivi::ScriviZip(Pacchetto(),
                       {{"TORVEXIN.mdb", Leggi(m_baseDati)}, {"TORVEXIN.ini", "[BaseDati]\r\n"}});
    // The operator's name tells which database survived: stopped after the copy, the destination
    // still holds the old one; stopped after the rename, it already holds the new one.
    const struct
    {
        const char* passo;
        const char* operatore;
    } casi[] = {{"copiato", "Già presente"}, {"rinominato", "Operatore di prova"}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.passo);
        archivi::CreaBaseDati(Destinazione("TORVEXIN.mdb"), QStringLiteral("Già presente"));
        m_c->SondaFile = [&](const QString& passo, const QString& percorso) -> int {
            // Both step and path must match, so the same step on another file goes on. The
            // separators are made uniform because Destinazione uses forward slashes while the
            // import received native paths.
            if (passo == QLatin1String(caso.passo) &&
                QDir::fromNativeSeparators(percorso) == Destinazione("TORVEXIN.mdb")) {
                throw Interruzione{};
            }
            return 0;
        };
        QString motivo;
        // The expected exception also proves that the step was reached; a step with another name
        // would fail here instead of passing unnoticed.
        EXPECT_THROW(frame::InstallaPacchetto(*m_c, Cartelle(), &motivo), Interruzione);
        EXPECT_EQ(archivi::Denominazione(Destinazione("TORVEXIN.mdb")), QString::fromUtf8(caso.operatore));
    }
}

TEST_F(TrasferimentoDatabase, UnPacchettoRifiutatoNonCambiaNulla)
{
    archivi::CreaBaseDati(Destinazione("TORVEXIN.mdb"), QStringLiteral("Già presente"));
    // These bytes, and those of the ini, are taken before the first attempt and compared after
    // each refusal.
    const QByteArray esistente = Leggi(Destinazione("TORVEXIN.mdb"));
    const QByteArray ini = Leggi(m_c.cartella.PercorsoIni());
    const QByteArray buona = Leggi(m_baseDati);
    QString conTrigger = m_dir.filePath("origine/trigger.mdb");
    archivi::CreaBaseDati(conTrigger, "x");
    {
        platform::Database db;
        db.Apri(conTrigger, archivi::Chiave);
        db.Esegui("CREATE TRIGGER T AFTER INSERT ON Operatore BEGIN DELETE FROM Corsi; END");
    }

    struct Caso
    {
        const char* nome;
        std::vector<archivi::Voce> voci;
        bool tronca = false;
    };
    // Each row has its own cause of refusal. The first, for instance, carries a good database and
    // is refused for the entry that climbs out of the folder; the truncated one has the same
    // entries that the interruption test gets as far as installing.
    const std::vector<Caso> casi = {
        {"voce che risale", {{"TORVEXIN.mdb", buona}, {"../fuori.mdb", "x"}}},
        {"troncato", {{"TORVEXIN.mdb", buona}, {"TORVEXIN.ini", "[BaseDati]\r\n"}}, true},
        {"senza base dati", {{"TORVEXIN.ini", "[BaseDati]\r\n"}, {"TORVEXIN.zzz", "x"}}},
        {"due basi dati", {{"TORVEXIN.mdb", buona}, {"altra.mdb", buona}}},
        {"non una base dati", {{"TORVEXIN.mdb", "testo qualsiasi"}}},
        {"con trigger", {{"TORVEXIN.mdb", Leggi(conTrigger)}}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        archivi::ScriviZip(Pacchetto(), caso.voci);
        if (caso.tronca) {
            const QByteArray intero = Leggi(Pacchetto());
            QFile file(Pacchetto());
            // WriteOnly empties the file, so its bytes must be read beforehand. The shortened file
            // is flushed and closed when the block ends, before the import opens it.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(intero.left(intero.size() - 30));
        }
        QString motivo;
        EXPECT_FALSE(frame::InstallaPacchetto(*m_c, Cartelle(), &motivo));
        EXPECT_FALSE(motivo.isEmpty());
        EXPECT_EQ(Contenuto(Destinazione()), QStringList{"TORVEXIN.mdb"});
        EXPECT_EQ(Leggi(Destinazione("TORVEXIN.mdb")), esistente);
        EXPECT_EQ(Leggi(m_c.cartella.PercorsoIni()), ini);
        // From the destination, "../fuori.mdb" would land here, one level up, where the listing
        // above does not look.
        EXPECT_FALSE(QFile::exists(m_dir.filePath("fuori.mdb")));
        EXPECT_EQ(Contenuto(m_c.cartella.Percorso()), QStringList({"TORVEXIN.ini", "TORVEXIN.zzz"}));
    }
}

TEST(TrasferimentoCartelle, CartellaDiPercorsoEStessaCartella)
{
    QTemporaryDir dir;
    EXPECT_EQ(frame::CartellaDiPercorso("/a/b/Export_TORVEXIN.zip"), QDir::toNativeSeparators("/a/b/"));
    EXPECT_EQ(frame::CartellaDiPercorso("C:\\a\\x.zip"), QDir::toNativeSeparators("C:/a/"));
    // The folder is returned with its final separator; a bare file name has no folder and gives an
    // empty text.
    EXPECT_EQ(frame::CartellaDiPercorso("x.zip"), "");
    EXPECT_TRUE(frame::StessaCartella(dir.path(), dir.path() + "/"));
    // The two texts differ but name one existing folder, so a plain string comparison would not be
    // enough.
    EXPECT_TRUE(frame::StessaCartella(dir.path() + "/./", dir.path()));
    EXPECT_FALSE(frame::StessaCartella(dir.path(), dir.path() + "/sotto"));
}

} // namespace
