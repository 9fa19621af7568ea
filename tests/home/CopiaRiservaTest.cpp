#include "home/CopiaRiserva.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "support/ContestoDiProva.h"
#include "support/FiglioUcciso.h"
#include "support/FileDiProva.h"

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

// A file as an earlier exit left it, that many minutes ago.
void Scrivi(const QString& percorso, const QByteArray& contenuto, int minutiFa)
{
    Scrivi(percorso, contenuto);
    QFile file(percorso);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutiFa),
                                 QFileDevice::FileModificationTime));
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
        // Three copies of earlier exits; backup.002 is the newest, so this exit writes backup.003.
        for (const QString& marcatore : Marcatori()) {
            QFile::remove(cartella.filePath(marcatore));
        }
        Scrivi(File("backup.003"), "tre", 30);
        Scrivi(File("backup.001"), "uno", 20);
        Scrivi(File("backup.002"), "due", 10);
        Scrivi(File("002.lst"), "x", 10);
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
        // Killed once its copy was in place (before its marker or after): backup.003 is the newest.
        const bool copiaFatta = Leggi(File("backup.003")) == "nuova";
        EXPECT_TRUE(supporto::SoloDelProprietario(File("backup.003")) || !copiaFatta);

        // The next exit replaces the oldest copy, never the newest one.
        Scrivi(c->PercorsoDatabase, "dopo");
        home::CreaCopiaRiserva(*c);
        EXPECT_EQ(Leggi(File("backup.002")), "due");
        if (copiaFatta) {
            EXPECT_EQ(Leggi(File("backup.003")), "nuova");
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

TEST_F(CopiaRiserva, DopoDueUsciteUcciseTraCopiaEMarcatoreLaTerzaPrendeLaPiuVecchia)
{
    Scrivi(File("backup.002"), "due", 30);
    Scrivi(File("backup.003"), "tre", 20);
    Scrivi(File("backup.001"), "uno", 10);
    Scrivi(File("001.lst"), "x", 10);
    for (const auto& [copia, contenuto] : {std::pair{"backup.002", "prima"}, std::pair{"backup.003", "seconda"}}) {
        Scrivi(c->PercorsoDatabase, contenuto);
        c->SondaFile = [copia](const QString& passo, const QString& percorso) -> int {
            if (passo == "rinominato" && percorso.endsWith(QLatin1String(copia))) {
                throw Interruzione{};
            }
            return 0;
        };
        EXPECT_THROW(home::CreaCopiaRiserva(*c), Interruzione);
        c->SondaFile = {};
        EXPECT_EQ(Leggi(File(copia)), contenuto);
        // The next exit comes minutes later.
        Scrivi(File(copia), contenuto, contenuto == QByteArray("prima") ? 5 : 1);
    }

    Scrivi(c->PercorsoDatabase, "terza");
    home::CreaCopiaRiserva(*c);
    EXPECT_EQ(Leggi(File("backup.001")), "terza");
    EXPECT_EQ(Leggi(File("backup.002")), "prima");
    EXPECT_EQ(Leggi(File("backup.003")), "seconda");
    EXPECT_EQ(Marcatori(), QStringList{"001.lst"});
}

// The exit's backup in a process of its own, on the data folder of the program folder it is given,
// stopped once its copy is renamed into place and before its marker is written.
TEST(CopiaRiservaFiglio, FermataDopoLaCopia)
{
    const QString cartella = supporto::ArgomentoFiglio();
    if (cartella.isEmpty()) {
        return;
    }
    supporto::ContestoFiglio figlio(cartella);
    figlio.ctx.CartellaDati = cartella + QStringLiteral("/dati/");
    figlio.ctx.PercorsoDatabase = cartella + QStringLiteral("/dati/TORVEXIN.mdb");
    figlio.ctx.SondaFile = supporto::FermaAlPasso(QStringLiteral("rinominato"), QStringLiteral("backup.002"));
    home::CreaCopiaRiserva(figlio.ctx);
}

TEST_F(CopiaRiserva, UccisaTraLaCopiaEIlMarcatoreLasciaUnaCopiaPrivataCheLUscitaSeguenteTiene)
{
    // backup.001 is the newest copy: this exit writes backup.002, the oldest.
    Scrivi(File("backup.002"), "due", 30);
    Scrivi(File("backup.003"), "tre", 20);
    Scrivi(File("backup.001"), "uno", 10);
    Scrivi(File("001.lst"), "x", 10);
    Scrivi(c->PercorsoDatabase, "nuova");
    supporto::RendiLeggibileATutti(File("backup.002"));

    supporto::UccidiAlPunto(QStringLiteral("CopiaRiservaFiglio.FermataDopoLaCopia"), c.cartella.Percorso());

    // The copy is whole, owner-only from its first byte, and no marker names it yet.
    EXPECT_EQ(Leggi(File("backup.002")), "nuova");
    EXPECT_TRUE(supporto::SoloDelProprietario(File("backup.002")));
    EXPECT_EQ(Marcatori(), QStringList{"001.lst"});

    // The next exit keeps that newest copy and replaces the oldest one.
    Scrivi(c->PercorsoDatabase, "dopo");
    home::CreaCopiaRiserva(*c);
    EXPECT_EQ(Leggi(File("backup.003")), "dopo");
    EXPECT_EQ(Leggi(File("backup.002")), "nuova");
    EXPECT_EQ(Leggi(File("backup.001")), "uno");
    EXPECT_EQ(Marcatori(), QStringList{"003.lst"});
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

} // namespace
