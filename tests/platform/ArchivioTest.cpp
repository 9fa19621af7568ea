/*
 * Checks that platform::Archivio packs files into a zip and unpacks them without leaving half-done
 * work behind. Real archives are made in a temporary folder through Zippa and Estrai, which set up
 * an Archivio, run it and keep its reason for failure in m_motivo. Harmful or lying archives are
 * written directly with QuaZip or by changing bytes in a finished file. After a refusal the tests
 * look at the folder itself: no new file may remain there, and a file that was already there must
 * be intact.
 */
#include "platform/Archivio.h"

#include <gtest/gtest.h>

#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include "support/FileDiProva.h"

using platform::Archivio;

namespace {

struct VoceScritta
{
    QString nome;
    QByteArray contenuto;
    // Zero means that the attributes chosen by QuaZip are kept.
    quint32 attributi = 0;
};

// An archive written entry by entry, names as given: the crafted archives of the refusals.
void ScriviArchivio(const QString& percorso, const std::vector<VoceScritta>& voci)
{
    QuaZip zip(percorso);
    // A failed ASSERT returns from this helper alone; the calling test carries on with whatever is
    // on disk.
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    for (const VoceScritta& voce : voci) {
        QuaZipNewInfo info(voce.nome);
        if (voce.attributi != 0) {
            info.externalAttr = voce.attributi;
        }
        QuaZipFile file(&zip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly, info));
        file.write(voce.contenuto);
        file.close();
    }
    zip.close();
    // Checked after close, because the central folder of a zip is written at that point and an
    // error may show up just then.
    ASSERT_EQ(zip.getZipError(), 0);
}

// Hidden entries are included, so a forgotten temporary file is seen as well; sorting by name
// makes the lists comparable.
QStringList Contenuto(const QString& cartella)
{
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class ArchivioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("a/b")));
        // 300004 bytes, with a different ending so that a copy cut short cannot pass for the
        // whole. The settings file adds 12, which makes 300016 for both; the free space test
        // relies on this sum.
        supporto::ScriviByte(m_dir.filePath("a/b/uno.mdb"), QByteArray(300000, 'u') + "fine");
        supporto::ScriviByte(m_dir.filePath("a/due.ini"), "[BaseDati]\r\n");
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("zip")));
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("estratti")));
    }

    // Packs the two sample files under the given archive name. The sources lie in different
    // folders, while their entries carry bare names.
    bool Zippa(const QString& nome = QStringLiteral("Prova.zip"))
    {
        Archivio zipper;
        zipper.ElencoDeiFile = {m_dir.filePath("a/b/uno.mdb"), m_dir.filePath("a/due.ini")};
        zipper.NomeDelloZIP = nome;
        zipper.PercorsoDiDestinazione = m_dir.filePath("zip");
        zipper.SondaFile = m_sonda;
        const bool esito = zipper.Zip();
        m_motivo = zipper.Motivo();
        return esito;
    }

    // Unpacks into "estratti". The archive's folder is given with a trailing separator here and
    // without one in other tests; both forms must work.
    bool Estrai(const QString& nome = QStringLiteral("Prova.zip"))
    {
        Archivio unzipper;
        unzipper.NomeDelloZIP = nome;
        unzipper.PercorsoDelloZIP = m_dir.filePath("zip") + QDir::separator();
        unzipper.PercorsoDiDestinazione = m_dir.filePath("estratti");
        unzipper.SondaFile = m_sonda;
        const bool esito = unzipper.UnZip(0);
        m_motivo = unzipper.Motivo();
        return esito;
    }

    QString Zip(const QString& nome = QStringLiteral("Prova.zip")) { return m_dir.filePath("zip/" + nome); }

    QTemporaryDir m_dir;
    QString m_motivo;
    // Receives the name of a step and the path concerned; returning 0 lets the work go on. While
    // it is empty, nothing is probed.
    platform::FileSicuro::Sonda m_sonda;
};

TEST_F(ArchivioTest, ZipEUnZipConservanoIFileSottoIlLoroNome)
{
    ASSERT_TRUE(Zippa()) << m_motivo.toStdString();
    EXPECT_TRUE(m_motivo.isEmpty());
    EXPECT_TRUE(supporto::LeggiByte(Zip()).startsWith("PK\x03\x04")) << "a plain zip archive";
    // Entries follow the order of ElencoDeiFile, whereas the folder listing below is sorted by
    // name, hence the reversed order there.
    EXPECT_EQ(Archivio::Voci(Zip()), QStringList({"uno.mdb", "due.ini"}));
    EXPECT_EQ(Contenuto(m_dir.filePath("zip")), QStringList{"Prova.zip"}) << "no temporary file left";

    ASSERT_TRUE(Estrai()) << m_motivo.toStdString();
    EXPECT_EQ(Contenuto(m_dir.filePath("estratti")), QStringList({"due.ini", "uno.mdb"}));
    EXPECT_EQ(supporto::LeggiByte(m_dir.filePath("estratti/uno.mdb")), QByteArray(300000, 'u') + "fine");
    EXPECT_EQ(supporto::LeggiByte(m_dir.filePath("estratti/due.ini")), QByteArray("[BaseDati]\r\n"));
}

// The archives carry the database and the settings file with the services' password: the archive
// and every file unpacked are their owner's only, and so is a folder the unpacking makes, whatever
// the mode of a file an unpacked one replaces.
TEST_F(ArchivioTest, LArchivioEIFileEstrattiSonoDelSoloProprietario)
{
    // The sources are readable by everyone, so an owner-only result cannot have been copied from
    // their mode.
    supporto::RendiLeggibileATutti(m_dir.filePath("a/b/uno.mdb"));
    supporto::RendiLeggibileATutti(m_dir.filePath("a/due.ini"));
    ASSERT_TRUE(Zippa()) << m_motivo.toStdString();
    EXPECT_TRUE(supporto::SoloDelProprietario(Zip()));
    supporto::ScriviByte(m_dir.filePath("estratti/due.ini"), "vecchio");
    supporto::RendiLeggibileATutti(m_dir.filePath("estratti/due.ini"));

    ASSERT_TRUE(Estrai()) << m_motivo.toStdString();

    EXPECT_TRUE(supporto::SoloDelProprietario(m_dir.filePath("estratti/uno.mdb")));
    EXPECT_TRUE(supporto::SoloDelProprietario(m_dir.filePath("estratti/due.ini")));
    EXPECT_EQ(supporto::LeggiByte(m_dir.filePath("estratti/due.ini")), QByteArray("[BaseDati]\r\n"));

    // Estrai unpacks into a folder that exists, so a separate object is used here with a target of
    // which two levels are still to be made.
    Archivio unzipper;
    unzipper.NomeDelloZIP = QStringLiteral("Prova.zip");
    unzipper.PercorsoDelloZIP = m_dir.filePath("zip");
    unzipper.PercorsoDiDestinazione = m_dir.filePath("nuova/cartella");
    ASSERT_TRUE(unzipper.UnZip()) << unzipper.Motivo().toStdString();
    for (const char* cartella : {"nuova", "nuova/cartella"}) {
        // Qt keeps permissions in hexadecimal digits: 0x0070 covers the group and 0x0007 the
        // others, so the mask must find no bit set for either.
        EXPECT_EQ(QFile::permissions(m_dir.filePath(cartella)) & 0x0077, 0) << cartella;
    }
    EXPECT_TRUE(supporto::SoloDelProprietario(m_dir.filePath("nuova/cartella/uno.mdb")));
}

TEST_F(ArchivioTest, UnoZipFallitoLasciaLArchivioPrecedente)
{
    // Not a real zip, just a text that is easy to recognise: it must survive the three failures
    // below byte for byte.
    supporto::ScriviByte(Zip(), "archivio precedente");
    Archivio zipper;
    // The first file exists and the second does not, so the failure comes although part of the
    // list is good.
    zipper.ElencoDeiFile = {m_dir.filePath("a/due.ini"), m_dir.filePath("a/manca.mdb")};
    zipper.NomeDelloZIP = QStringLiteral("Prova.zip");
    zipper.PercorsoDiDestinazione = m_dir.filePath("zip");
    EXPECT_FALSE(zipper.Zip());
    EXPECT_FALSE(zipper.Motivo().isEmpty());

    // Volumes cannot be written here, and the same bare name twice would lose a file.
    zipper.ElencoDeiFile = {m_dir.filePath("a/due.ini")};
    zipper.GrandezzaZip = 1400000;
    EXPECT_FALSE(zipper.Zip());
    // Back to zero, so that the repeated name is the sole cause of the next refusal.
    zipper.GrandezzaZip = 0;
    // Two spellings of one path: they differ as text but end in the same entry name, due.ini.
    zipper.ElencoDeiFile = {m_dir.filePath("a/due.ini"), m_dir.filePath("a/b/../due.ini")};
    EXPECT_FALSE(zipper.Zip());

    EXPECT_EQ(supporto::LeggiByte(Zip()), QByteArray("archivio precedente"));
    EXPECT_EQ(Contenuto(m_dir.filePath("zip")), QStringList{"Prova.zip"});

    ASSERT_TRUE(Zippa());
    EXPECT_EQ(Archivio::Voci(Zip()).size(), 2) << "a complete archive replaces the old one";
}

// What a kill at a named step looks like to the code around it: nothing after it runs.
struct Interruzione
{};

// The archive written, and each file unpacked, takes the place of the file of its name whole: stopped
// at each step of the replacement, as a kill stops it, the old file is there whole, or the new one.
TEST_F(ArchivioTest, IlFileSostituitoEInteroAOgniPasso)
{
    // This archive feeds the cases that unpack; the cases that write use the name Nuovo.zip and
    // leave it alone.
    ASSERT_TRUE(Zippa()) << m_motivo.toStdString();
    const struct
    {
        const char* passo;
        const char* file; // the archive "Nuovo.zip" written, or the file unpacked "uno.mdb"
        bool nuovo;       // the new content in place
    } casi[] = {
        {"copiato", "Nuovo.zip", false}, {"rinominato", "Nuovo.zip", true}, {"scrittura", "uno.mdb", false},
        {"copiato", "uno.mdb", false},   {"rinominato", "uno.mdb", true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(caso.file) + ' ' + caso.passo);
        const bool zip = QLatin1String(caso.file) == QLatin1String("Nuovo.zip");
        const QString file = zip ? Zip("Nuovo.zip") : m_dir.filePath("estratti/uno.mdb");
        supporto::ScriviByte(file, "vecchio");
        // The same run reports steps for other files as well, so both the step and the file name
        // have to match before it is interrupted.
        m_sonda = [&caso](const QString& passo, const QString& percorso) -> int {
            if (passo == QLatin1String(caso.passo) &&
                QFileInfo(percorso).fileName() == QLatin1String(caso.file)) {
                // Interruzione derives from nothing, so a handler for platform::Errore or
                // std::exception does not catch it on the way out.
                throw Interruzione{};
            }
            return 0;
        };

        // Expecting the exception also proves that the step was reached: if it were renamed or
        // skipped, nothing would be thrown and the case would fail.
        EXPECT_THROW(zip ? Zippa(QStringLiteral("Nuovo.zip")) : Estrai(), Interruzione);

        if (!caso.nuovo) {
            EXPECT_EQ(supporto::LeggiByte(file), QByteArray("vecchio"));
        } else if (zip) {
            EXPECT_EQ(Archivio::Voci(file), QStringList({"uno.mdb", "due.ini"}));
        } else {
            EXPECT_EQ(supporto::LeggiByte(file), QByteArray(300000, 'u') + "fine");
        }
    }
}

TEST_F(ArchivioTest, UnZipRifiutaLeVociCheUscirebberoDallaCartella)
{
    // The upper 16 bits of a zip entry's external attributes hold the Unix mode: 0120777 is a
    // symbolic link, 040755 a folder. The 0x10 added below is the DOS folder flag.
    const quint32 collegamento = 0120777u << 16;
    const quint32 cartella = (040755u << 16) | 0x10;
    // The first case puts a good entry before the bad one, and not even the good one may remain.
    // The two spellings of doppio.txt clash on file systems that ignore case, and the backslash
    // and the drive letter matter on Windows.
    const std::vector<std::vector<VoceScritta>> casi = {
        {{"buono.txt", "x"}, {"../fuori.txt", "x"}},
        {{"/tmp/assoluto.txt", "x"}},
        {{"sotto/file.txt", "x"}},
        {{"sotto\\file.txt", "x"}},
        {{"C:file.txt", "x"}},
        {{"..", ""}},
        {{"doppio.txt", "1"}, {"DOPPIO.txt", "2"}},
        {{"collegamento", "/etc/passwd", collegamento}},
        {{"cartella", "", cartella}},
    };
    for (const auto& voci : casi) {
        SCOPED_TRACE(voci.back().nome.toStdString());
        ScriviArchivio(Zip(), voci);
        EXPECT_FALSE(Estrai());
        // The beginning of the reason shows that the entry was refused for what it is, and not
        // because the archive failed to open.
        EXPECT_TRUE(m_motivo.startsWith("L'archivio contiene")) << m_motivo.toStdString();
        EXPECT_TRUE(Contenuto(m_dir.filePath("estratti")).isEmpty());
        // Seen from "estratti", ../fuori.txt would land here, one level up.
        EXPECT_FALSE(QFile::exists(m_dir.filePath("fuori.txt")));
    }
}

TEST_F(ArchivioTest, UnArchivioDanneggiatoNonLasciaFile)
{
    ASSERT_TRUE(Zippa());
    const QByteArray integro = supporto::LeggiByte(Zip());

    // Half the file is enough to lose the central folder, which a zip keeps at its end.
    supporto::ScriviByte(Zip(), integro.left(integro.size() / 2));
    EXPECT_FALSE(Estrai()) << "truncated";
    // Voci reports an unreadable archive by throwing, whereas UnZip returns false and gives a
    // reason.
    EXPECT_THROW(Archivio::Voci(Zip()), platform::Errore);

    // Damage inside the compressed data of the second entry: the checksum fails on reading.
    QByteArray guasto = integro;
    // The first occurrence of the name is in the entry's own header, ahead of the central folder;
    // adding 7, the length of the name, leads just past it.
    const qsizetype inizio = guasto.indexOf("due.ini") + 7;
    // Flipping bits with a value other than zero is sure to change the byte, whatever it held.
    guasto[inizio + 4] = static_cast<char>(guasto[inizio + 4] ^ 0x55);
    guasto[inizio + 5] = static_cast<char>(guasto[inizio + 5] ^ 0x55);
    supporto::ScriviByte(Zip(), guasto);
    EXPECT_FALSE(Estrai()) << "damaged data";
    EXPECT_EQ(m_motivo, "L'archivio è danneggiato (due.ini).");
    EXPECT_TRUE(Contenuto(m_dir.filePath("estratti")).isEmpty()) << "the entry already written is removed";

    supporto::ScriviByte(Zip(), "non è un archivio");
    EXPECT_FALSE(Estrai());
    EXPECT_FALSE(Estrai(QStringLiteral("Manca.zip")));
    EXPECT_TRUE(Contenuto(m_dir.filePath("estratti")).isEmpty());
}

TEST_F(ArchivioTest, UnZipRifiutaUnArchivioOltreLaDimensioneMassima)
{
    ASSERT_TRUE(Zippa());
    Archivio unzipper;
    unzipper.NomeDelloZIP = QStringLiteral("Prova.zip");
    unzipper.PercorsoDelloZIP = m_dir.filePath("zip");
    unzipper.PercorsoDiDestinazione = m_dir.filePath("estratti");
    // The two files unpack to 300016 bytes, far beyond this limit.
    unzipper.DimensioneMassima = 1000;
    EXPECT_FALSE(unzipper.UnZip());
    EXPECT_TRUE(Contenuto(m_dir.filePath("estratti")).isEmpty());
}

// Rewrites the sizes an archive declares for its first entry (local header and central folder).
void DichiaraDimensione(const QString& percorso, quint32 dimensione)
{
    QByteArray zip = supporto::LeggiByte(percorso);
    // Writes the four bytes starting from the lowest, as zip stores numbers: 1000, which is 0x3E8,
    // becomes E8 03 00 00.
    const auto scrivi = [&](qsizetype posizione) {
        for (int i = 0; i < 4; ++i) {
            zip[posizione + i] = static_cast<char>((dimensione >> (8 * i)) & 0xff);
        }
    };
    const qsizetype locale = zip.indexOf(QByteArray("PK\x03\x04", 4));
    const qsizetype centrale = zip.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GE(locale, 0);
    ASSERT_GE(centrale, 0);
    // The uncompressed size is at offset 22 of a local header and at offset 24 of a central one.
    // Both are changed so that they agree with each other; the data, the checksum and the
    // compressed size stay as they were.
    scrivi(locale + 22);
    scrivi(centrale + 24);
    supporto::ScriviByte(percorso, zip);
}

TEST_F(ArchivioTest, UnaVoceOltreLoSpazioLiberoVieneRifiutataPrimaDiScrivere)
{
    // A small archive that declares an entry of almost 4 GiB, on a disk with 1 GiB free.
    ScriviArchivio(Zip("Gonfio.zip"), {{QStringLiteral("TORVEXIN.mdb"), QByteArray(1000, 'z')}});
    // 256 bytes short of 4 GiB, and below 0xFFFFFFFF, which in a zip means that the size is held
    // in a zip64 field.
    DichiaraDimensione(Zip("Gonfio.zip"), 0xFFFFFF00u);
    Archivio unzipper;
    unzipper.NomeDelloZIP = QStringLiteral("Gonfio.zip");
    unzipper.PercorsoDelloZIP = m_dir.filePath("zip");
    unzipper.PercorsoDiDestinazione = m_dir.filePath("estratti");
    // Stands in for the disk, so the test does not depend on the space really free.
    unzipper.SpazioLibero = [](const QString&) { return qint64(1) << 30; };

    EXPECT_FALSE(unzipper.UnZip());
    EXPECT_TRUE(unzipper.Motivo().startsWith("Spazio su disco insufficiente nella cartella "))
        << unzipper.Motivo().toStdString();
    EXPECT_TRUE(Contenuto(m_dir.filePath("estratti")).isEmpty());

    // The margin counts: an entry that fits only by eating it is refused as well.
    ASSERT_TRUE(Zippa());
    unzipper.NomeDelloZIP = QStringLiteral("Prova.zip");
    // The files need 300016 bytes, so with 300000 beyond the margin they are 16 short; the 400000
    // given next is enough.
    unzipper.SpazioLibero = [&](const QString&) { return unzipper.MargineLibero + 300000; };
    EXPECT_FALSE(unzipper.UnZip());
    unzipper.SpazioLibero = [&](const QString&) { return unzipper.MargineLibero + 400000; };
    EXPECT_TRUE(unzipper.UnZip()) << unzipper.Motivo().toStdString();
}

TEST_F(ArchivioTest, LaScritturaSiFermaOltreLaDimensioneDichiarata)
{
    // The entry holds 3145728 bytes but declares 1000, so a check of declared sizes alone would
    // let it through; the count has to be kept while writing.
    ScriviArchivio(Zip("Bugiardo.zip"), {{QStringLiteral("TORVEXIN.mdb"), QByteArray(3 << 20, 'z')}});
    DichiaraDimensione(Zip("Bugiardo.zip"), 1000);

    EXPECT_FALSE(Estrai(QStringLiteral("Bugiardo.zip")));
    EXPECT_TRUE(Contenuto(m_dir.filePath("estratti")).isEmpty());
}

TEST_F(ArchivioTest, SiEstraggonoSoloLeVociPrese)
{
    ScriviArchivio(Zip("Pacchetto.zip"), {{QStringLiteral("TORVEXIN.mdb"), QByteArray("db")},
                                          {QStringLiteral("altro.bin"), QByteArray(2000, 'a')}});
    Archivio unzipper;
    unzipper.NomeDelloZIP = QStringLiteral("Pacchetto.zip");
    unzipper.PercorsoDelloZIP = m_dir.filePath("zip");
    unzipper.PercorsoDiDestinazione = m_dir.filePath("estratti");
    unzipper.VociDaEstrarre = {QStringLiteral("TORVEXIN.mdb")};
    // Only what is taken needs room.
    unzipper.SpazioLibero = [&](const QString&) { return unzipper.MargineLibero + 100; };

    EXPECT_TRUE(unzipper.UnZip()) << unzipper.Motivo().toStdString();
    EXPECT_EQ(Contenuto(m_dir.filePath("estratti")), QStringList{"TORVEXIN.mdb"});
}

} // namespace
