/*
 * Exercises backup, restore and replacement of a database file on real files in temporary folders.
 * The fixture builds a database named "Attuale"; a test then prepares archives or foreign files,
 * calls the frame functions and compares bytes, folder contents or the name stored in the
 * database. Interruptions come through the SondaFile callback, which receives a step name and a
 * path: returning 0 lets the operation go on, throwing stops it there. Names stored in the
 * databases tell the old content from the new.
 */
#include "frame/CopiaSicurezza.h"

#include <functional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ArchiviDiProva.h"
#include "frame/Manutenzione.h"
#include "support/ContestoDiProva.h"
#include "support/FileDiProva.h"

using archivi::Contenuto;
using archivi::Leggi;

namespace {

class CopiaSicurezza : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("dati")));
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("copie")));
        m_c->PercorsoDatabase = QDir::toNativeSeparators(m_dir.filePath("dati/TORVEXIN.mdb"));
        // The data folder is separate from the database's folder, so a test can check each of them
        // for leftovers on its own.
        m_c->CartellaDati = QDir::toNativeSeparators(m_c.cartella.Percorso() + "/");
        archivi::CreaBaseDati(m_c->PercorsoDatabase, QStringLiteral("Attuale"));
    }

    // Builds a path and creates nothing, so it can also name an archive that does not exist.
    QString Archivio(const QString& nome = QStringLiteral("TORVEXIN.zip")) const
    {
        return QDir::toNativeSeparators(m_dir.filePath("copie/" + nome));
    }

    supporto::ContestoDiProva m_c;
    QTemporaryDir m_dir;
};

TEST(PercorsoArchivioBackup, LaParteDopoLUltimoPuntoDiventaZip)
{
    EXPECT_EQ(frame::PercorsoArchivioBackup("/x/copia.bak"), QDir::toNativeSeparators("/x/copia.zip"));
    EXPECT_EQ(frame::PercorsoArchivioBackup("/x/TORVEXIN.zip"), QDir::toNativeSeparators("/x/TORVEXIN.zip"));
    // Only the last dot counts: the dot in the folder "x.y" and the one between a and b both stay.
    EXPECT_EQ(frame::PercorsoArchivioBackup("/x.y/a.b.c"), QDir::toNativeSeparators("/x.y/a.b.zip"));
    // Backslashes are accepted on input everywhere. Where the native separator is a slash,
    // toNativeSeparators leaves the expected text alone, so the function itself has to turn them
    // round.
    EXPECT_EQ(frame::PercorsoArchivioBackup("C:\\dati\\copia.bak"),
              QDir::toNativeSeparators("C:/dati/copia.zip"));
    // One path has a folder but no dot, one has a dot but no folder, and one has neither; they all
    // raise the same error 5.
    for (const char* errato : {"/x/senzapunto", "copia.bak", ""}) {
        const platform::Errore errore = supporto::ErroreDi([&] { frame::PercorsoArchivioBackup(errato); });
        EXPECT_EQ(errore.Numero(), 5) << errato;
        EXPECT_EQ(errore.Descrizione(), "Chiamata di routine o argomento non validi.");
    }
}

TEST_F(CopiaSicurezza, UnArchivioRifiutatoLasciaLaBaseDatiComEra)
{
    // Taken before the first attempt and compared after the last, so no attempt in between may
    // alter even one byte.
    const QByteArray attuale = Leggi(m_c->PercorsoDatabase);
    const QString altra = m_dir.filePath("altra.mdb");
    archivi::CreaBaseDati(altra, "Altra");
    {
        platform::Database db;
        db.Apri(altra, archivi::Chiave);
        // A trigger travels inside the database file and would run on later inserts, so a file
        // that opens properly can still be refused. The inner scope ends this connection before
        // the file is read into the cases.
        db.Esegui("CREATE TRIGGER T AFTER INSERT ON Operatore BEGIN DELETE FROM Corsi; END");
    }
    struct Caso
    {
        const char* nome;
        std::vector<archivi::Voce> voci;
    };
    const std::vector<Caso> casi = {
        {"due voci", {{"TORVEXIN.mdb", Leggi(altra)}, {"TORVEXIN.ini", "x"}}},
        {"non una base dati per nome", {{"TORVEXIN.txt", "x"}}},
        {"non una base dati", {{"TORVEXIN.mdb", "x"}}},
        {"voce che risale", {{"../TORVEXIN.mdb", Leggi(altra)}}},
        {"con trigger", {{"TORVEXIN.mdb", Leggi(altra)}}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        archivi::ScriviZip(Archivio(), caso.voci);
        // A refusal comes back as riuscito false with a reason in motivo; it is not thrown.
        const frame::EsitoCopia esito = frame::RipristinaBackup(*m_c, Archivio(), true);
        EXPECT_FALSE(esito.riuscito);
        EXPECT_FALSE(esito.motivo.isEmpty());
    }
    // Truncated, and not a zip at all.
    const QByteArray zip = Leggi(Archivio());
    // The bytes are those of the last case. Cutting off the second half removes the zip's central
    // directory, which sits at the end of the file.
    supporto::ScriviByte(Archivio("troncato.zip"), zip.left(zip.size() / 2));
    EXPECT_FALSE(frame::RipristinaBackup(*m_c, Archivio("troncato.zip"), true).riuscito);
    EXPECT_FALSE(frame::RipristinaBackup(*m_c, Archivio("manca.zip"), true).riuscito);

    EXPECT_EQ(Leggi(m_c->PercorsoDatabase), attuale);
    EXPECT_EQ(Contenuto(m_dir.filePath("dati")), QStringList{"TORVEXIN.mdb"});
    EXPECT_EQ(Contenuto(m_c.cartella.Percorso()), QStringList{"TORVEXIN.ini"})
        << "no unpacking folder, no copy";
}

TEST_F(CopiaSicurezza, LaSostituzioneRimetteIlVecchioFileSeIlNuovoNonSiApre)
{
    const QByteArray attuale = Leggi(m_c->PercorsoDatabase);
    const QString estraneo = m_dir.filePath("estraneo.mdb");
    // 4096 bytes of 'z' can be copied like any file but cannot be opened as a database, so the
    // failure comes from the content. Here it reaches the caller as an exception, unlike a refused
    // restore.
    supporto::ScriviByte(estraneo, QByteArray(4096, 'z'));
    EXPECT_THROW(frame::SostituisciBaseDati(*m_c, estraneo, m_c->PercorsoDatabase), platform::Errore);
    EXPECT_EQ(Leggi(m_c->PercorsoDatabase), attuale);
    // Neither the rejected file nor the old one under another name may stay beside the database.
    EXPECT_EQ(Contenuto(m_dir.filePath("dati")), QStringList{"TORVEXIN.mdb"});
}

TEST_F(CopiaSicurezza, IlRipristinoLasciaLaBaseDatiLeggibileSoloDalProprietario)
{
    const frame::EsitoCopia backup = frame::EseguiBackup(*m_c, Archivio());
    ASSERT_TRUE(backup.riuscito) << backup.motivo.toStdString();
    // The database is changed and its permissions are widened after the backup. Finding "Attuale"
    // again shows that the content came from the archive, and the narrow permissions must come
    // from the restore.
    archivi::CreaBaseDati(m_c->PercorsoDatabase, QStringLiteral("Cambiata"));
    supporto::RendiLeggibileATutti(m_c->PercorsoDatabase);

    const frame::EsitoCopia ripristino = frame::RipristinaBackup(*m_c, Archivio(), false);

    ASSERT_TRUE(ripristino.riuscito) << ripristino.motivo.toStdString();
    EXPECT_EQ(archivi::Denominazione(m_c->PercorsoDatabase), "Attuale");
    EXPECT_TRUE(supporto::SoloDelProprietario(m_c->PercorsoDatabase));
}

// A kill at a named step of the restore's replacement, reached through the seam.
struct Interruzione
{};

TEST_F(CopiaSicurezza, IlRipristinoLasciaSempreUnaBaseDatiIntera)
{
    archivi::CreaBaseDati(m_dir.filePath("salvata.mdb"), QStringLiteral("Salvata"));
    // Before the rename the path still leads to the old file, so "scrittura" and "copiato" leave
    // "Attuale"; once "rinominato" is reported the new file is already there.
    const struct
    {
        const char* passo;
        const char* operatore;
    } casi[] = {{"scrittura", "Attuale"}, {"copiato", "Attuale"}, {"rinominato", "Salvata"}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.passo);
        archivi::CreaBaseDati(m_c->PercorsoDatabase, QStringLiteral("Attuale"));
        m_c->SondaFile = [&](const QString& passo, const QString& percorso) -> int {
            // The probe also hears of other paths, so the step name alone is not enough to choose
            // where to stop.
            if (passo == QLatin1String(caso.passo) && percorso.endsWith("TORVEXIN.mdb")) {
                throw Interruzione{};
            }
            return 0;
        };
        EXPECT_THROW(frame::SostituisciBaseDati(*m_c, m_dir.filePath("salvata.mdb"), m_c->PercorsoDatabase),
                     Interruzione);
        // Never a moment without the file: the old one whole, or the new one whole.
        EXPECT_EQ(archivi::Denominazione(m_c->PercorsoDatabase), QString::fromLatin1(caso.operatore));
    }
}

// The backup's archive replaces an earlier one of its name whole: stopped at each step, the earlier
// backup is there, or the new one.
TEST_F(CopiaSicurezza, UnBackupInterrottoLasciaUnArchivioIntero)
{
    ASSERT_TRUE(frame::EseguiBackup(*m_c, Archivio()).riuscito);
    const QByteArray precedente = Leggi(Archivio());
    const QByteArray attuale = Leggi(m_c->PercorsoDatabase);
    // The database must differ from the first backup, or the old and new archives could not be
    // told apart by their entry.
    archivi::CreaBaseDati(m_c->PercorsoDatabase, QStringLiteral("Cambiata"));
    const QByteArray cambiata = Leggi(m_c->PercorsoDatabase);
    for (const bool rinominato : {false, true}) {
        const QLatin1String passoCercato(rinominato ? "rinominato" : "copiato");
        SCOPED_TRACE(passoCercato.data());
        // Puts the earlier archive back, so that both passes start from the same state.
        supporto::ScriviByte(Archivio(), precedente);
        m_c->SondaFile = [&](const QString& passo, const QString& percorso) -> int {
            if (passo == passoCercato && percorso.endsWith("TORVEXIN.zip")) {
                throw Interruzione{};
            }
            return 0;
        };
        EXPECT_THROW(frame::EseguiBackup(*m_c, Archivio()), Interruzione);
        // The callback holds references to locals of this pass, so it is dropped before they go
        // out of scope.
        m_c->SondaFile = {};
        EXPECT_EQ(archivi::LeggiVoce(Archivio(), "TORVEXIN.mdb"), rinominato ? cambiata : attuale);
    }
}

TEST_F(CopiaSicurezza, LeCopieDellaBaseDatiSonoDelSoloProprietarioAOgniPasso)
{
    archivi::CreaBaseDati(m_dir.filePath("salvata.mdb"), QStringLiteral("Salvata"));
    archivi::ScriviZip(Archivio(), {{"TORVEXIN.mdb", Leggi(m_dir.filePath("salvata.mdb"))}});
    m_c.cartella.ScriviIni("[BaseDati]\nCartellaCopie=" + QDir::toNativeSeparators(m_dir.filePath("copie")) + "\n");
    const struct
    {
        const char* nome;
        const char* file; // the start of the copy's name
        std::function<void()> copia;
    } casi[] = {
        {"la copia tenuta dal ripristino", "TORVEXIN.mdb", [&] { frame::RipristinaBackup(*m_c, Archivio(), true); }},
        {"la copia datata", "TORVEXIN-CO-", [&] { frame::SalvaCopiaBaseDati(*m_c, QStringLiteral("CO")); }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        QStringList passi;
        m_c->SondaFile = [&](const QString& passo, const QString& percorso) -> int {
            const QFileInfo destinazione(percorso);
            // A restore also writes a TORVEXIN.mdb in the database's own folder; that one is
            // skipped, since the copy is what is being watched.
            if (!destinazione.fileName().startsWith(QLatin1String(caso.file)) ||
                destinazione.absolutePath() == QFileInfo(m_c->PercorsoDatabase).absolutePath()) {
                return 0;
            }
            passi << passo;
            // Under its temporary name or its own, the copy is never readable by others.
            const QDir cartella = destinazione.absoluteDir();
            // The pattern matches the final name and longer names that begin with it, which is how
            // a temporary file is caught too.
            for (const QString& nome : cartella.entryList({destinazione.fileName() + "*"}, QDir::Files)) {
                EXPECT_TRUE(supporto::SoloDelProprietario(cartella.filePath(nome))) << passo.toStdString() << ' '
                                                                                     << nome.toStdString();
            }
            return 0;
        };
        caso.copia();
        m_c->SondaFile = {};
        // Without this check the test would pass even if the probe had not seen the copy at all.
        EXPECT_TRUE(passi.contains("scrittura") && passi.contains("rinominato")) << passi.join(' ').toStdString();
        EXPECT_TRUE(m_c.messaggi.Mostrati().empty());
    }
}

TEST_F(CopiaSicurezza, PreparaBaseDatiEsternaRiscriveLeViste)
{
    const QString percorso = m_dir.filePath("esterna.mdb");
    archivi::CreaBaseDati(percorso, "Esterna");
    {
        platform::Database db;
        db.Apri(percorso, archivi::Chiave);
        db.Esegui("CREATE VIEW Estranea AS SELECT 1");
        db.Esegui("DROP VIEW Qry_RiepilogoQuoteParte");
        // The altered view keeps its proper name, so finding the name is not enough and the
        // definition has to be read.
        db.Esegui("CREATE VIEW Qry_RiepilogoQuoteParte AS SELECT 'alterata' AS x");
    }
    EXPECT_EQ(frame::PreparaBaseDatiEsterna(*m_c, percorso), "");
    platform::Database db;
    db.Apri(percorso, archivi::Chiave);
    EXPECT_FALSE(db.EsisteVista("Estranea"));
    // SQLite keeps the text of a view's definition in the sql column, where the altered literal
    // would still show.
    EXPECT_FALSE(db.ValoreScalare("SELECT sql FROM sqlite_master WHERE name = 'Qry_RiepilogoQuoteParte'")
                     .toString()
                     .contains("alterata"));
}

} // namespace
