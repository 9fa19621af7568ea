#include "home/CopiaRiserva.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/ContestoDiProva.h"

namespace {

QByteArray Leggi(const QString& percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<assente>");
}

void Scrivi(const QString& percorso, const QByteArray& contenuto)
{
    QFile file(percorso);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contenuto);
}

class CopiaRiserva : public ::testing::Test
{
protected:
    CopiaRiserva()
    {
        cartella = QDir(c->CartellaProgramma());
        cartella.mkdir(QStringLiteral("dati"));
        cartella.cd(QStringLiteral("dati"));
        // The data folder as the start-up leaves it, with the Windows separator at its end.
        c->CartellaDati = c->CartellaProgramma() + QStringLiteral("/dati\\");
        c->PercorsoDatabase = cartella.filePath(QStringLiteral("TORVEXIN.mdb"));
    }
    QStringList Marcatori() const
    {
        return cartella.entryList({QStringLiteral("*.lst")}, QDir::Files, QDir::Name);
    }
    QString File(const char* nome) const { return cartella.filePath(QString::fromLatin1(nome)); }

    supporto::ContestoDiProva c;
    QDir cartella;
};

TEST_F(CopiaRiserva, QuattroUsciteRuotanoLeCopieEIlMarcatore)
{
    const QByteArray versioni[] = {"prima", "seconda", "terza", "quarta"};
    Scrivi(c->PercorsoDatabase, versioni[0]);
    home::CreaCopiaRiserva(*c);
    EXPECT_EQ(Leggi(File("backup.001")), "prima");
    EXPECT_EQ(Marcatori(), QStringList{"001.lst"});
    EXPECT_EQ(Leggi(File("001.lst")), QByteArray("\"ultimo backup\"\r\n"));
    const QFileDevice::Permissions permessi = QFile::permissions(File("backup.001"));
    EXPECT_TRUE(permessi.testFlag(QFileDevice::ReadOwner));
    EXPECT_FALSE(permessi.testFlag(QFileDevice::ReadGroup) || permessi.testFlag(QFileDevice::ReadOther));

    Scrivi(c->PercorsoDatabase, versioni[1]);
    home::CreaCopiaRiserva(*c);
    EXPECT_EQ(Leggi(File("backup.002")), "seconda");
    EXPECT_EQ(Marcatori(), QStringList{"002.lst"});

    Scrivi(c->PercorsoDatabase, versioni[2]);
    home::CreaCopiaRiserva(*c);
    EXPECT_EQ(Leggi(File("backup.003")), "terza");
    EXPECT_EQ(Marcatori(), QStringList{"003.lst"});

    Scrivi(c->PercorsoDatabase, versioni[3]);
    home::CreaCopiaRiserva(*c);
    EXPECT_EQ(Leggi(File("backup.001")), "quarta");
    EXPECT_EQ(Leggi(File("backup.002")), "seconda");
    EXPECT_EQ(Leggi(File("backup.003")), "terza");
    EXPECT_EQ(Marcatori(), QStringList{"001.lst"});
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    // No temporary file is left beside the copies.
    EXPECT_EQ(cartella.entryList(QDir::Files).size(), 5);
}

TEST_F(CopiaRiserva, MarcatoreMaiuscoloEFileEstraneo)
{
    Scrivi(c->PercorsoDatabase, "dati");
    Scrivi(File("002.LST"), "x");
    Scrivi(File("004.lst"), "x");
    home::CreaCopiaRiserva(*c);
    EXPECT_EQ(Leggi(File("backup.003")), "dati");
    // A stray "004.lst" is not a marker: it neither decides nor goes.
    EXPECT_EQ(Marcatori(), (QStringList{"003.lst", "004.lst"}));
}

TEST_F(CopiaRiserva, UnaCopiaFallitaLasciaIntatteLeCopiePrecedenti)
{
    Scrivi(File("backup.001"), "vecchia uno");
    Scrivi(File("backup.002"), "vecchia due");
    Scrivi(File("001.lst"), "x");
    // The database file is missing at exit.
    home::CreaCopiaRiserva(*c);
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1U);
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("Errore 53 -> "));
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Errore nella copia di riserva");
    EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Esclamazione);
    EXPECT_EQ(Leggi(File("backup.001")), "vecchia uno");
    EXPECT_EQ(Leggi(File("backup.002")), "vecchia due");
    EXPECT_FALSE(QFile::exists(File("backup.002.tmp")));
    // The marker stays until a new copy is in place: the next exit goes on with backup.002.
    EXPECT_EQ(Marcatori(), QStringList{"001.lst"});
}

// What a kill at a step of a file replacement looks like to the code around it.
struct Interruzione
{};

TEST_F(CopiaRiserva, UnUscitaUccisaAOgniPassoNonSostituisceUnaCopiaInAnticipo)
{
    int uccisioni = 0;
    for (int punto = 1;; ++punto) {
        SCOPED_TRACE(punto);
        // Three copies; backup.002 is the newest, so this exit writes backup.003.
        for (const QString& marcatore : Marcatori()) {
            QFile::remove(cartella.filePath(marcatore));
        }
        Scrivi(File("backup.001"), "uno");
        Scrivi(File("backup.002"), "due");
        Scrivi(File("backup.003"), "tre");
        Scrivi(File("002.lst"), "x");
        Scrivi(c->PercorsoDatabase, "nuova");
        int passi = 0;
        c->SondaFile = [&](const QString&, const QString&) -> int {
            if (++passi == punto) {
                throw Interruzione{};
            }
            return 0;
        };
        bool uccisa = false;
        try {
            home::CreaCopiaRiserva(*c);
        } catch (const Interruzione&) {
            uccisa = true;
            ++uccisioni;
        }
        c->SondaFile = {};

        // The next exit replaces the oldest copy, never the newest one.
        Scrivi(c->PercorsoDatabase, "dopo");
        home::CreaCopiaRiserva(*c);
        EXPECT_EQ(Leggi(File("backup.002")), "due");
        // Killed after its marker moved: the next exit goes on with backup.001.
        const bool marcatoreSpostato = Leggi(File("backup.003")) == "nuova";
        if (marcatoreSpostato) {
            EXPECT_EQ(Leggi(File("backup.001")), "dopo");
            EXPECT_EQ(Marcatori(), QStringList{"001.lst"});
        } else {
            EXPECT_EQ(Leggi(File("backup.003")), "dopo");
            EXPECT_EQ(Leggi(File("backup.001")), "uno");
            EXPECT_EQ(Marcatori(), QStringList{"003.lst"});
        }
        EXPECT_TRUE(c.messaggi.Mostrati().empty());
        if (!uccisa) {
            break;
        }
    }
    // The copy and the new marker, three steps each, were each the last thing done once.
    EXPECT_EQ(uccisioni, 6);
}

} // namespace
