/*
 * Calls the home window's service functions directly, without a window, and checks them through
 * the tables they read and write. Each test starts from the project database that the shared
 * fixture prepares, changes a few rows with Esegui or a few fields of the context, calls the
 * function, and reads the result back with Valore or from the context. Functions that take the
 * context also depend on its current project, year and period, so a test that needs other values
 * sets them before the call. The download check works on files in the program's folder instead of
 * tables.
 */
#include "home/ServizioHome.h"

#include <gtest/gtest.h>

#include <QFile>

#include "ProgettoHome.h"

namespace {

// The derived class is empty on purpose: it gives the tests a suite name of their own. Googletest
// wants one and the same fixture class for all the tests of a suite, so the test placed after the
// namespace closes still has to find this class.
class ServizioHome : public prova::ProgettoHome
{};

TEST_F(ServizioHome, FrontespizioCreatoQuandoMancaELettoQuandoCe)
{
    // The first call finds no row for the project, so it inserts one under the context's keys (Z,
    // 9001, 2018, P1) and reports all three parts as missing.
    home::StatoFrontespizio stato = home::VerificaFrontespizio(*c);
    EXPECT_FALSE(stato.datiBancari || stato.sedeAmministrativa || stato.sedeLegale);
    EXPECT_EQ(
        Valore("SELECT COUNT(*) FROM Rendiconti_Frontespizio_Sez3 WHERE GrupOpe = 'Z' AND Operatore = 9001 "
               "AND AnnGest = '2018' AND NumPratica = 'P1'")
            .toInt(),
        1);
    // Filling these two columns turns two of the three flags true and leaves the legal seat
    // missing. The second call must find the existing row, so the count stays at 1.
    Esegui("UPDATE Rendiconti_Frontespizio_Sez3 SET CodComAmmRend = 'ZZ0001', ContIntCC = 'ENTE'");
    stato = home::VerificaFrontespizio(*c);
    EXPECT_TRUE(stato.datiBancari);
    EXPECT_TRUE(stato.sedeAmministrativa);
    EXPECT_FALSE(stato.sedeLegale);
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM Rendiconti_Frontespizio_Sez3").toInt(), 1);
}

TEST_F(ServizioHome, SalvaImpostazioniConservaIlPeriodoERicarica)
{
    // The solar year and the period are not arguments of the save: it takes them from the context.
    // Emptying them here is what leads to the two NULL columns checked below.
    c->AnnoSolare.clear();
    c->Periodo.clear();
    home::SalvaImpostazioni(*c, QStringLiteral("2021"), 30, QStringLiteral("P2"));
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM Impostazioni").toInt(), 1);
    // In SQLite a NULL operand makes the whole concatenation NULL, so this comparison also proves
    // that all three columns were written.
    EXPECT_EQ(Valore("SELECT NumPratica || '|' || CodDiret || '|' || AnnGest FROM Impostazioni").toString(),
              "P2|30|2021");
    // Never an invented 2009 / 1: an empty period stays empty.
    EXPECT_TRUE(Valore("SELECT AnnoSolare FROM Impostazioni").isNull());
    EXPECT_TRUE(Valore("SELECT Periodo FROM Impostazioni").isNull());
    // P2 was passed as an argument and never set in the context, so finding it there shows that
    // the save loaded the settings back.
    EXPECT_EQ(c->NumPratica, "P2");
    EXPECT_EQ(c->CodDiret.trimmed(), "30");
}

TEST_F(ServizioHome, SalvaImpostazioniCreaLaRigaMancante)
{
    // Without a row there is nothing to update, so the save has to insert one. The expected 2019/2
    // comes from the context, as the call passes neither value.
    Esegui("DELETE FROM Impostazioni");
    home::SalvaImpostazioni(*c, QStringLiteral("2018"), 55, QStringLiteral("P1"));
    EXPECT_EQ(Valore("SELECT AnnoSolare || '/' || Periodo || ' ' || NumPratica FROM Impostazioni").toString(),
              "2019/2 P1");
}

TEST_F(ServizioHome, ElenchiDelCriteri)
{
    EXPECT_EQ(home::AnniGestione(db()), (QStringList{"2018", "2021"}));
    const QList<home::Direttiva> direttive = home::Direttive(db(), QStringLiteral("2021"));
    ASSERT_EQ(direttive.size(), 1);
    EXPECT_EQ(direttive.first().voce, "30  BANDO TRENTA");
    EXPECT_EQ(home::Pratiche(db(), QStringLiteral("2018"), 55), QStringList{"P1"});
    EXPECT_EQ(home::TitoloProgetto(db(), QStringLiteral("P1")), "CORSO UNO");
    // An unknown project gives a null string, which a caller can tell apart from a project whose
    // title is empty.
    EXPECT_TRUE(home::TitoloProgetto(db(), QStringLiteral("P9")).isNull());
    EXPECT_FALSE(home::R1DefinitivoStampato(db(), QStringLiteral("P1")));
    // The flag can be NULL in the table, and that counts as not printed, while 1 counts as
    // printed.
    Esegui("UPDATE Corsi SET RendicontoTrasmesso = NULL WHERE NumPratica = 'P1'");
    EXPECT_FALSE(home::R1DefinitivoStampato(db(), QStringLiteral("P1")));
    Esegui("UPDATE Corsi SET RendicontoTrasmesso = 1 WHERE NumPratica = 'P1'");
    EXPECT_TRUE(home::R1DefinitivoStampato(db(), QStringLiteral("P1")));
}

TEST_F(ServizioHome, PeriodiLiberiAggiuntiSoloQuandoMancano)
{
    // A fixed clock makes the added period's end date predictable: 31/12 of the clock's year, here
    // 2024, although the management year is 2021.
    c->Adesso = [] { return QDateTime(QDate(2024, 6, 3), QTime(9, 0)); };
    c->CodDiret = QStringLiteral("18");
    c->AnnGest = QStringLiteral("2021");
    Esegui("INSERT INTO Periodi_Dichiarazione (CodDiret, AnnGest, Periodo, DescrizioneStampa) "
           "VALUES (18, '2021', 1, '30/09')");
    // Period 1 already exists with its own description, so the first call adds period 2 as
    // "Libera" and leaves period 1 untouched. The second call must find both and add nothing.
    home::AggiungiPeriodiLiberi(*c);
    home::AggiungiPeriodiLiberi(*c);
    // IFNULL is needed because a NULL date would make the whole item NULL, and group_concat skips
    // NULL items: period 1 would vanish from the result.
    EXPECT_EQ(
        Valore(
            "SELECT group_concat(Periodo || ':' || DescrizioneStampa || ':' || IFNULL(GiornoMeseFine, '-')) "
            "FROM Periodi_Dichiarazione WHERE CodDiret = 18 AND AnnGest = '2021'")
            .toString(),
        "1:30/09:-,2:Libera:31/12/2024");
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM Periodi_Dichiarazione WHERE AnnGest = '2017'").toInt(), 2);
}

TEST_F(ServizioHome, RiepilogoDelleDichiarazioniStampate)
{
    // Period 2 is inserted before period 1 to show that the summary sorts by period. Both are
    // printed, but only 2023/2 is also transmitted, hence "S N" for the first line and "S S" for
    // the second.
    Esegui("INSERT INTO Dichiarazioni_Stampate (GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, AnnGest, "
           "NumPratica) "
           "VALUES ('Z', 9001, '2023', '2', 55, '2018', 'P1'), ('Z', 9001, '2023', '1', 55, '2018', 'P1')");
    Esegui("INSERT INTO Dichiarazioni_Trasmesse (GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, AnnGest, "
           "NumPratica, NumTrasm) VALUES ('Z', 9001, '2023', '2', 55, '2018', 'P1', 1)");
    EXPECT_EQ(home::RiepilogoDichiarazioni(db(), QStringLiteral("P1")),
              (QStringList{"  2023/1         S              N", "  2023/2         S              S"}));
}

TEST_F(ServizioHome, SoloIFileScrittiDalloScaricoContano)
{
    const QDir cartella(c->CartellaProgramma());
    QFile vecchio(cartella.filePath(QStringLiteral("qv_oper.txt")));
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    // The file is dated a minute back so that the later rewrite surely gets a different time. Qt
    // sets a file's time only while the file is open, so this comes before close().
    vecchio.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    vecchio.close();
    const home::FotografiaBaseDati prima = home::FotografaBaseDati(cartella.path());
    EXPECT_FALSE(home::BaseDatiScaricata(cartella.path(), prima));
    QFile altro(cartella.filePath(QStringLiteral("LEGGIMI.txt")));
    ASSERT_TRUE(altro.open(QIODevice::WriteOnly));
    altro.close();
    EXPECT_FALSE(home::BaseDatiScaricata(cartella.path(), prima));
    // A rewritten leftover and a new file (names in any case) both count.
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    // The file is empty both before and after the rewrite, so its modification time is the
    // difference that the comparison with the snapshot can see.
    vecchio.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    vecchio.close();
    EXPECT_TRUE(home::BaseDatiScaricata(cartella.path(), prima));
    // With the leftover gone, the new file alone can give the positive answer. The empty snapshot
    // stands for a folder that held none of these files before.
    QFile::remove(vecchio.fileName());
    QFile nuovo(cartella.filePath(QStringLiteral("qv_sintcitt.TXT")));
    ASSERT_TRUE(nuovo.open(QIODevice::WriteOnly));
    nuovo.close();
    EXPECT_TRUE(home::BaseDatiScaricata(cartella.path(), home::FotografiaBaseDati{}));
}

} // namespace

// The rows pile up, one more at each pass, so the answer goes from false at four to true at five
// and back to false at six. State 60 never gets a row and stays false throughout.
TEST_F(ServizioHome, ServiziInStatoSoloConEsattamenteCinque)
{
    c->IdAttivita = 10;
    for (int progr = 1; progr <= 6; ++progr) {
        db().Esegui(
            QStringLiteral(
                "INSERT INTO ServiziProgetto (IdAttivita, StatoAvanzamento, ProgrServizio, "
                "CodServizio, TipoServizio, UMservizio, OreServizio, NumDestServizio, ImportoServizio, "
                "ProdottoOreDestinatari, ImportoTotaleServizio) VALUES (10, 40, ?, 'A1', 'I', 'O', 0, 0, 0, "
                "0, 0)"),
            {progr});
        SCOPED_TRACE(progr);
        EXPECT_EQ(home::VerificaServiziInStato(*c, 40), progr == 5);
        EXPECT_FALSE(home::VerificaServiziInStato(*c, 60));
    }
}
