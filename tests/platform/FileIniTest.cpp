/*
 * Checks how cFileINI completes file names, reads and writes keys, protects the file and reports
 * failures, using real files in a program folder. The object keeps a current file and a current
 * section, so each test sets both before Leggi or Scrivi, and changing one leaves the other as it
 * was. Written files are compared as raw bytes, since line ends and character encoding are part of
 * the expected result.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/Errore.h"
#include "platform/cFileINI.h"
#include "support/CartellaProgramma.h"
#include "support/FileDiProva.h"

using namespace platform;
using supporto::CartellaProgramma;

TEST(cFileINI, NomeFileCompletaEstensioneECartella)
{
    const QString cartella = QStringLiteral("/prog");
    // Backslashes become slashes first, and a name that then starts with a slash is not joined to
    // the folder. The extension is added when the name has no dot at all: "conf.txt" keeps its
    // own, and "/dati.1/TORVEXIN" gets none because the dot in the folder's name counts too.
    const struct
    {
        const char* nome;
        const char* atteso;
    } casi[] = {
        {"TORVEXIN", "/prog/TORVEXIN.ini"},
        {"\\altro\\impostazioni", "/altro/impostazioni.ini"},
        {"/altro/impostazioni", "/altro/impostazioni.ini"},
        {"conf.txt", "/prog/conf.txt"},
        {"/dati.1/TORVEXIN", "/dati.1/TORVEXIN"},
    };
    for (const auto& caso : casi) {
        cFileINI ini(cartella);
        ini.SetNomeFile(QString::fromUtf8(caso.nome));
        EXPECT_EQ(ini.NomeFile(), QString::fromUtf8(caso.atteso)) << caso.nome;
    }
}

TEST(cFileINI, LeggeSenzaRiguardoAMaiuscoleEConIlPredefinito)
{
    // The lines cover a comment, an indented key with spaces round the equals sign and at the end,
    // an empty value, and a quoted one.
    CartellaProgramma cartella(QStringLiteral("; commento\n[BaseDati]\n  DataBase = /dati/TORVEXIN.mdb \n"
                                              "Vuota=\nTra=\"  virgolette  \"\n[CONNESSIONE]\nPWD=abc\n"));
    cFileINI ini(cartella.Percorso());
    ini.SetNomeFile(QStringLiteral("TORVEXIN"));
    ini.SetSezione(QStringLiteral("basedati"));
    EXPECT_EQ(ini.Leggi(QStringLiteral("DATABASE"), QString()), QStringLiteral("/dati/TORVEXIN.mdb"));
    // A key that is present but empty gives an empty string: the default "x" is for a missing key
    // or section.
    EXPECT_EQ(ini.Leggi(QStringLiteral("Vuota"), QStringLiteral("x")), QString());
    // The quotes are removed and the spaces inside them stay, while the spaces round the unquoted
    // value above are trimmed.
    EXPECT_EQ(ini.Leggi(QStringLiteral("Tra"), QString()), QStringLiteral("  virgolette  "));
    EXPECT_EQ(ini.Leggi(QStringLiteral("Manca"), QString()), QString());
    EXPECT_EQ(ini.Leggi(QStringLiteral("PWD"), QString()), QString()) << "a key of another section";

    ini.SetSezione(QStringLiteral("Assente"));
    EXPECT_EQ(ini.Leggi(QStringLiteral("Database"), QStringLiteral("def")), QStringLiteral("def"));

    ini.SetNomeFile(QStringLiteral("manca.ini"));
    EXPECT_EQ(ini.Leggi(QStringLiteral("Database"), QString()), QString()) << "a missing file reads as empty";
}

TEST(cFileINI, ValoriLunghiTagliatiA254Caratteri)
{
    CartellaProgramma cartella;
    cFileINI ini(cartella.Percorso());
    ini.SetNomeFile(QStringLiteral("TORVEXIN"));
    ini.SetSezione(QStringLiteral("BaseDati"));
    // The value written has 300 characters and the one read back must be its first 254, with no
    // error from either call.
    const QString lungo = QString(300, QLatin1Char('a'));
    ini.Scrivi(QStringLiteral("Database"), lungo);
    EXPECT_EQ(ini.Leggi(QStringLiteral("Database"), QString()), lungo.left(254));
}

TEST(cFileINI, ScritturaSostituisceAggiungeECreaIlFile)
{
    CartellaProgramma cartella(QStringLiteral("[BaseDati]\nDatabase=vecchio\n\n[Installazione]\nTipo=X\n"));
    cFileINI ini(cartella.Percorso());
    ini.SetNomeFile(QStringLiteral("TORVEXIN"));
    // The section and key are found regardless of case, and the file keeps its own spelling:
    // "DataBase" updates the line that begins with "Database".
    ini.SetSezione(QStringLiteral("BASEDATI"));
    EXPECT_NE(ini.Scrivi(QStringLiteral("DataBase"), QStringLiteral("C:\\Dati\\è.mdb")), 0);
    EXPECT_NE(ini.Scrivi(QStringLiteral("FileBackup"), QString()), 0);
    ini.SetSezione(QStringLiteral("CONNESSIONE"));
    ini.Scrivi(QStringLiteral("PWD"), QStringLiteral("x"));

    // The new key goes right after the section's last key, ahead of the blank line, and a section
    // that does not exist is added at the end. Every line end becomes CRLF, though the input had
    // LF. The è is stored as the single byte E8, not as the two bytes of UTF-8.
    EXPECT_EQ(
        supporto::LeggiByte(cartella.PercorsoIni()),
        QByteArray(
            "[BaseDati]\r\nDatabase=C:\\Dati\\\xe8.mdb\r\nFileBackup=\r\n\r\n[Installazione]\r\nTipo=X\r\n"
            "[CONNESSIONE]\r\nPWD=x\r\n"));

    // The section is still CONNESSIONE, so the new file starts with that heading.
    ini.SetNomeFile(QStringLiteral("nuovo.ini"));
    ini.Scrivi(QStringLiteral("Chiave"), QStringLiteral("valore"));
    EXPECT_EQ(supporto::LeggiByte(cartella.File(QStringLiteral("nuovo.ini"))),
              QByteArray("[CONNESSIONE]\r\nChiave=valore\r\n"));
}

// The settings file holds the services' password: one laid out readable by all is narrowed to its
// owner when the program names it, and every rewrite, or a new file, is its owner's only.
TEST(cFileINI, IlFileDelleImpostazioniEDelSoloProprietario)
{
    CartellaProgramma cartella(QStringLiteral("[CONNESSIONE]\nPWD=segreta\n"));
    supporto::RendiLeggibileATutti(cartella.PercorsoIni());
    cFileINI ini(cartella.Percorso());
    ini.SetNomeFile(QStringLiteral("TORVEXIN"));
    // Checked before any read or write, so SetNomeFile alone must have narrowed the permissions.
    EXPECT_TRUE(supporto::SoloDelProprietario(cartella.PercorsoIni()));
    ini.SetSezione(QStringLiteral("CONNESSIONE"));
    EXPECT_EQ(ini.Leggi(QStringLiteral("PWD"), QString()), "segreta");

    // Opened up again without another SetNomeFile, so this time the narrowing has to come from the
    // write itself.
    supporto::RendiLeggibileATutti(cartella.PercorsoIni());
    ini.Scrivi(QStringLiteral("PWD"), QStringLiteral("nuova"));
    EXPECT_TRUE(supporto::SoloDelProprietario(cartella.PercorsoIni()));

    ini.SetNomeFile(QStringLiteral("nuovo.ini"));
    ini.Scrivi(QStringLiteral("PWD"), QStringLiteral("nuova"));
    EXPECT_TRUE(supporto::SoloDelProprietario(cartella.File(QStringLiteral("nuovo.ini"))));
}

TEST(cFileINI, FileNonDiTestoEUnErroreENonVieneToccato)
{
    CartellaProgramma cartella(QString{});
    static const char contenuto[] = "[BaseDati]\r\nDatabase=\0\x01\x02";
    // The length is given explicitly because the data holds a zero byte, where a plain C string
    // would end. The 1 taken off is the terminator the compiler adds to the literal.
    const QByteArray binario(contenuto, sizeof contenuto - 1);
    supporto::ScriviByte(cartella.PercorsoIni(), binario);
    cFileINI ini(cartella.Percorso());
    ini.SetNomeFile(QStringLiteral("TORVEXIN"));
    ini.SetSezione(QStringLiteral("BaseDati"));

    EXPECT_THROW(ini.Leggi(QStringLiteral("Database"), QString()), Errore);
    // A write keeps the other lines of the file, so it has to refuse content it cannot read as
    // text; the bytes must then be the same as before.
    EXPECT_THROW(ini.Scrivi(QStringLiteral("Database"), QStringLiteral("x")), Errore);
    EXPECT_EQ(supporto::LeggiByte(cartella.PercorsoIni()), binario);
}

TEST(cFileINI, ScritturaImpossibileEUnErroreChiaro)
{
    CartellaProgramma cartella;
    cFileINI ini(cartella.Percorso());
    // The settings "file" sits inside a folder that is a regular file: no write can succeed.
    ini.SetNomeFile(cartella.PercorsoIni() + QStringLiteral("/TORVEXIN.ini"));
    ini.SetSezione(QStringLiteral("BaseDati"));
    // Caught by hand instead of with EXPECT_THROW, because the error's number and message are
    // checked too. FAIL covers the case in which Scrivi returns normally.
    try {
        ini.Scrivi(QStringLiteral("Database"), QStringLiteral("x"));
        FAIL() << "nessun errore";
    } catch (const Errore& errore) {
        EXPECT_EQ(errore.Numero(), Errore::ErroreAccessoFile);
        EXPECT_TRUE(errore.Descrizione().contains(QStringLiteral("TORVEXIN.ini"))) << errore.what();
    }
}
