/*
 * Checks the corrections run at start-up against a test database, with messages recorded and
 * answers queued beforehand. A test inserts rows, queues the answers, calls the correction, then
 * compares the messages and a compact text built from the tables. Where the user refuses, or a
 * correction cannot go ahead, FineProgramma is expected and the data must be unchanged. The
 * co-financing fixtures build on the basic one and add rows in layers, so the base SetUp has to
 * run first.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "frame/CorrezioniAvvio.h"
#include "platform/FineProgramma.h"
#include "support/ContenutoDatabase.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"
#include "support/FileDiProva.h"

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

namespace {

class CorrezioniAvvioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dated copies go to a folder of the test.
        c->FileINI.SetSezione(QStringLiteral("BaseDati"));
        // Written into the section selected just before, so the order of the two calls matters.
        c->FileINI.Scrivi(QStringLiteral("CartellaCopie"), c.cartella.File(QStringLiteral("BasiDati")));
        c->PercorsoDatabase = d.Percorso();
        // The open database passes from the helper to the context, which the corrections work on;
        // from here on the tests reach it through db().
        c->DatabaseAperto = d.Cedi();
    }

    platform::Database& db() { return *c->DatabaseAperto; }
    // The SQL literals hold accented letters, so they are decoded as UTF-8.
    void Esegui(const char* sql) { db().Esegui(QString::fromUtf8(sql)); }
    QVariant Valore(const char* sql) { return db().ValoreScalare(QString::fromUtf8(sql)); }
    const std::vector<supporto::MessaggioMostrato>& Mostrati() { return c.messaggi.Mostrati(); }
    // The answer to the call-window question, after the two messages that precede it.
    void Rispondi(Risposta risposta)
    {
        // Answers are used in the order of the messages: two notices, then the question. A closing
        // message that follows has no answer queued here.
        c.messaggi.Rispondi(Risposta::Ok);
        c.messaggi.Rispondi(Risposta::Ok);
        c.messaggi.Rispondi(risposta);
    }

    // Call 71-2016: two activities of one "2018" project on window 1, one on window 3, one without
    // window, one already on window 2 and one "2017" project; each with a share per macro item.
    void PreparaSportello71()
    {
        Esegui("INSERT INTO Corsi (IdAttivita, CodDiret, AnnGest, NumPratica, Sportello) VALUES "
               "(1, 71, '2016', 'PPU-2018-A', 1), (2, 71, '2016', 'PPU-2018-A', 1), (3, 71, '2016', "
               "'PPU-2018-B', 3), "
               "(4, 71, '2016', 'PPU-2018-C', NULL), (5, 71, '2016', 'PPU-2018-D', 2), (6, 71, '2016', "
               "'PPU-2017-E', 1)");
        // Activities 1, 3, 5 and 6 have shares, so QuoteMV starts as "1356".
        Esegui("INSERT INTO QuoteParteMV (IdAttivita, Cod_MacroVoce, ImportoRiconosciutoMV) VALUES "
               "(1, 1, 10), (3, 1, 30), (5, 1, 50), (6, 1, 60)");
    }
    QString Sportelli()
    {
        // One character per activity. group_concat skips nulls, so a missing window is written as
        // '-' to keep its place: the prepared data read "113-21".
        return Valore("SELECT group_concat(IFNULL(Sportello, '-'), '') FROM Corsi").toString();
    }
    QString QuoteMV() { return Valore("SELECT group_concat(IdAttivita, '') FROM QuoteParteMV").toString(); }
    QString CartellaDatabase()
    {
        return QDir::toNativeSeparators(QFileInfo(c->PercorsoDatabase).absolutePath());
    }
    QString CopiaPPU(const char* suffisso = "")
    {
        // The time stamp is fixed, so the tests count on the context giving the same moment on
        // each run. The suffix stands for what is added when the plain name is already taken.
        return c.cartella.File(
            QStringLiteral("BasiDati/TORVEXIN_PPU_20260314103000%1.mdb").arg(QString::fromUtf8(suffisso)));
    }

    supporto::ContestoDiProva c;
    supporto::DatabaseDiProva d{supporto::Contenuto::Schema};
};

// --- call window of call 71-2016 ---

TEST_F(CorrezioniAvvioTest, SportelloSenzaAttivitaDaCorreggereNonDiceNulla)
{
    // None of the three qualifies: activity 5 is already on window 2, 6 belongs to a "2017"
    // project and 7 to call 70.
    Esegui("INSERT INTO Corsi (IdAttivita, CodDiret, AnnGest, NumPratica, Sportello) VALUES "
           "(5, 71, '2016', 'PPU-2018-D', 2), (6, 71, '2016', 'PPU-2017-E', 1), (7, 70, '2016', "
           "'PPU-2018-F', 1)");

    frame::VerificaSportello71(*c);

    EXPECT_EQ(frame::ElencaPraticheSportello71(*c), "");
    EXPECT_TRUE(Mostrati().empty());
    EXPECT_EQ(Sportelli(), "211");
    // With nothing to correct, no dated copy is made either.
    EXPECT_FALSE(QFileInfo::exists(CopiaPPU()));
}

TEST_F(CorrezioniAvvioTest, SportelloCorreggeOgniAttivitaElencataUnaVoltaDopoLaCopiaDatata)
{
    PreparaSportello71();
    // A copy of the same second is never replaced.
    QDir().mkpath(c.cartella.File(QStringLiteral("BasiDati")));
    // Occupies the very name the copy would take, which forces the correction to choose another.
    supporto::ScriviByte(CopiaPPU(), "copia precedente");
    Rispondi(Risposta::Si);

    // Read before the correction, which empties this list. PPU-2018-A appears twice because there
    // is one line per activity, not per project, and the message repeats the same text.
    EXPECT_EQ(frame::ElencaPraticheSportello71(*c), "PPU-2018-A\nPPU-2018-A\nPPU-2018-B\n");
    frame::VerificaSportello71(*c);

    // An assertion, because the checks below index the messages from 0 to 3.
    ASSERT_EQ(Mostrati().size(), 4u);
    EXPECT_EQ(Mostrati()[0].testo,
              "A causa di un errore della precedente versione dell'applicativo, il numero di "
              "sportello delle seguenti pratiche è errato.\nPPU-2018-A\nPPU-2018-A\nPPU-2018-B\n");
    EXPECT_EQ(Mostrati()[0].titolo, "Verifica numero sportello PPU");
    EXPECT_EQ(Mostrati()[0].icona, Icona::Informazione);
    EXPECT_EQ(
        Mostrati()[1].testo,
        "Verrà ora effettuata la correzione automatica del dato in base allo stato di compilazione dei dati "
        "di "
        "consuntivo e di riconosciuto\nSe l'operazione dovesse avere esito negativo sarà necessario: \n"
        " - sospendere l'utilizzo dell'applicativo \n - contattare assistenza.ppu@orvalda.example allegando "
        "copia del file della base dati \n(il file si chiama prova.db e si trova nella cartella \n" +
            CartellaDatabase());
    EXPECT_EQ(Mostrati()[1].titolo, "Tentativo correzione automatica.");
    EXPECT_EQ(Mostrati()[1].icona, Icona::Informazione);
    EXPECT_EQ(Mostrati()[2].testo, "Procedere con il tentativo di correzione automatica?");
    EXPECT_EQ(Mostrati()[2].titolo, "Conferma correzione");
    EXPECT_EQ(Mostrati()[2].pulsanti, Pulsanti::SiNo);
    EXPECT_EQ(Mostrati()[3].testo,
              "Correzione ultimata, per le pratiche PPU appartenenti al secondo sportello ma "
              "erroneamente gestite come primo, si rende necessario verificare e confermare i "
              "dati del consuntivo e quelli del riconosciuto.");
    EXPECT_EQ(Mostrati()[3].titolo, "correzione effettuata");
    EXPECT_EQ(Mostrati()[3].icona, Icona::Informazione);

    // Window 3 is corrected like window 1; no window and the "2017" project are left alone.
    EXPECT_EQ(Sportelli(), "222-21");
    // The shares of the corrected activities 1 and 3 are gone; those of 5 and 6, which were not
    // touched, remain.
    EXPECT_EQ(QuoteMV(), "56");
    // Making the copy must leave the context with an open database, since the work goes on with
    // it.
    ASSERT_TRUE(db().Aperto());

    EXPECT_EQ(supporto::LeggiByte(CopiaPPU()), "copia precedente");
    platform::Database copia;
    // The plain name was taken, so the copy is found under "_2". It holds the windows as they were
    // before the update: 1, 1, 3, 2, 1, with the null of activity 4 skipped by group_concat.
    copia.Apri(CopiaPPU("_2"), supporto::DatabaseDiProva::Chiave);
    EXPECT_EQ(copia.ValoreScalare(QStringLiteral("SELECT group_concat(Sportello, '') FROM Corsi")).toString(),
              "11321");
}

TEST_F(CorrezioniAvvioTest, SportelloRifiutatoTerminaSenzaCopiaNeCorrezione)
{
    PreparaSportello71();
    Rispondi(Risposta::No);

    // The refusal is explained in a fourth message and then ends the program through an exception.
    // The question comes before the copy, so no file may exist afterwards.
    EXPECT_THROW(frame::VerificaSportello71(*c), platform::FineProgramma);

    ASSERT_EQ(Mostrati().size(), 4u);
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Si è scelto di non effettuare la correzione automatica,\n"
                                         "Non è possibile proseguire nell'utilizao dell'applicativo\n"
                                         "Si prega di contattare assistenza.ppu@orvalda.example segnalando "
                                         "la problematica allegando copia del "
                                         "file della base dati per un controllo.");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Chiusura applicativo");
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Informazione);
    EXPECT_EQ(Sportelli(), "113-21");
    EXPECT_FALSE(QFileInfo::exists(CopiaPPU()));
}

TEST_F(CorrezioniAvvioTest, SportelloConRevisoreGiaRichiestoTerminaELasciaTuttoComEra)
{
    PreparaSportello71();
    // The auditor has been requested for PPU-2018-B alone, which is activity 3. That one project
    // blocks the whole correction: activities 1 and 2 of PPU-2018-A keep window 1 as well.
    Esegui("INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica, DataRichiestaRevisore) "
           "VALUES ('A', 1, '2016', 'PPU-2018-B', '01/02/2020')");
    Rispondi(Risposta::Si);

    EXPECT_THROW(frame::VerificaSportello71(*c), platform::FineProgramma);

    EXPECT_EQ(
        c.messaggi.Ultimo().testo,
        "Per la pratica PPU-2018-B risulta essere già stato richiesto il revisore e la correzione automatica "
        "non è quindi praticabile.\nsi prega di contattare assistenza.ppu@orvalda.example allegando copia "
        "del "
        "file della base dati.\nIl file si chiama prova.db e lo trovate nella cartella\n" +
            CartellaDatabase());
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "TORVEXIN");
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Nessuna);
    EXPECT_EQ(Sportelli(), "113-21");
    EXPECT_EQ(QuoteMV(), "1356");
    // Unlike a refusal, this stop comes after the copy has been made, so the file stays.
    EXPECT_TRUE(QFileInfo::exists(CopiaPPU()));
}

TEST_F(CorrezioniAvvioTest, SportelloNonCorreggibileSegnalatoSenzaRipetere)
{
    PreparaSportello71();
    // Something outside the program keeps putting activity 3 back on window 3.
    Esegui("CREATE TRIGGER Ripristina AFTER UPDATE OF Sportello ON Corsi WHEN NEW.IdAttivita = 3 "
           "BEGIN UPDATE Corsi SET Sportello = 3 WHERE IdAttivita = 3; END");
    Rispondi(Risposta::Si);

    frame::VerificaSportello71(*c);

    // Four messages mean that the failure is reported once, in place of the closing message, and
    // that the correction is not tried again in a loop.
    ASSERT_EQ(Mostrati().size(), 4u);
    EXPECT_EQ(
        c.messaggi.Ultimo().testo,
        "Non è stato possibile correggere il numero di sportello delle seguenti pratiche:\nPPU-2018-B\n"
        "Si prega di contattare assistenza.ppu@orvalda.example allegando copia del file della base dati.");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Verifica numero sportello PPU");
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Esclamazione);
    // Activities 1 and 2 keep their new window even though activity 3 went back to 3; a partial
    // result is not undone.
    EXPECT_EQ(Sportelli(), "223-21");
}

TEST_F(CorrezioniAvvioTest, CorreggiSportello71DalNumeroDellaPratica)
{
    // The year inside the project number decides: 2017 gives window 1 and 2018 gives window 2. A
    // 2019 number is left alone, and so is activity 4, whose AnnGest is 2017. The windows go from
    // 2, 1, 1, 1 to 1, 2, 1, 1.
    Esegui("INSERT INTO Corsi (IdAttivita, CodDiret, AnnGest, NumPratica, Sportello) VALUES "
           "(1, 71, '2016', 'PPU-2017-A', 2), (2, 71, '2016', 'PPU-2018-B', 1), (3, 71, '2016', "
           "'PPU-2019-C', 1), "
           "(4, 71, '2017', 'PPU-2018-D', 1)");

    frame::CorreggiSportello71(*c);

    EXPECT_EQ(Sportelli(), "1211");
    EXPECT_TRUE(Mostrati().empty());
}

// --- start-up corrections ---

TEST_F(CorrezioniAvvioTest, AggiornaDataFineProgettiDaiSoliProgettiStrutturatiSenzaData)
{
    // Call 40 has structured projects and call 41 does not, so projects of call 41 must keep an
    // empty end date.
    Esegui("INSERT INTO Direttiva (CodDiret, AnnGest, StrutturaProgetto) VALUES (40, '2019', 'S'), (41, "
           "'2019', 'N')");
    // Project 100 takes the latest date of its activities, that of 102, ignoring the null of 103.
    // The others stay as they are: 200 is in the unstructured call, 300 already has a date, 400
    // has no activities and 500 has ProgrAccorp 1.
    Esegui("INSERT INTO Corsi (IdAttivita, CodDiret, AnnGest, TipoAttivita, ProgrAccorp, IdCorsoPrincipale, "
           "DataFine) "
           "VALUES (100, 40, '2019', 'P', 0, NULL, NULL), (101, 40, '2019', 'A', 0, 100, '2019-05-31'), "
           "(102, 40, '2019', 'A', 0, 100, '2019-11-30'), (103, 40, '2019', 'A', 0, 100, NULL), "
           "(200, 41, '2019', 'P', 0, NULL, NULL), (201, 41, '2019', 'A', 0, 200, '2019-06-30'), "
           "(300, 40, '2019', 'P', 0, NULL, '2018-01-01'), (301, 40, '2019', 'A', 0, 300, '2019-06-30'), "
           "(400, 40, '2019', 'P', 0, NULL, NULL), "
           "(500, 40, '2019', 'P', 1, NULL, NULL), (501, 40, '2019', 'A', 0, 500, '2019-06-30')");

    frame::AggiornaDataFineProgetti(*c);

    EXPECT_EQ(Valore("SELECT group_concat(IdAttivita || '=' || IFNULL(DataFine, '-'), ' ') FROM Corsi "
                     "WHERE TipoAttivita = 'P'")
                  .toString(),
              "100=2019-11-30 200=- 300=2018-01-01 400=- 500=-");
    EXPECT_TRUE(Mostrati().empty());
}

TEST(CorrezioniAvvio, NormalizzaMaiuscoleAccentate)
{
    // Capital vowels with a grave or acute accent become the plain letter and an apostrophe, so
    // the text grows: "ÈNTE" has four characters and "E'NTE" five. Lower case letters, the
    // circumflex and the cedilla are left alone.
    EXPECT_EQ(frame::NormalizzaMaiuscoleAccentate(QStringLiteral("ÈNTE ÀÁ ÉÌÍ ÒÓ ÙÚ àèéù ÂÇ")),
              "E'NTE A'A' E'I'I' O'O' U'U' àèéù ÂÇ");
    EXPECT_EQ(frame::NormalizzaMaiuscoleAccentate(QString()), "");
}

TEST_F(CorrezioniAvvioTest, NormalizzaDenominazioneDellOperatoreESenzaOperatoreNonFaNulla)
{
    // There is no operator row yet; the call must pass without an error or a message.
    frame::NormalizzaDenominazione(*c);

    Esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 1, 'ÈNTE DI FORMAZIONE "
           "però')");
    frame::NormalizzaDenominazione(*c);

    EXPECT_EQ(Valore("SELECT Denominazione FROM Operatore").toString(), "E'NTE DI FORMAZIONE però");
    EXPECT_TRUE(Mostrati().empty());
}

TEST_F(CorrezioniAvvioTest, AggiornaNumFatturaCedolinoSvuotaISoliCedolini)
{
    Esegui("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, NumFattura) "
           "VALUES "
           "('A', 1, '000001', 2, 'C-1'), ('A', 1, '000002', 1, 'F-1'), ('A', 1, '000003', 2, NULL)");

    frame::AggiornaNumFatturaCedolino(*c);

    // Rows 1 and 3 are of type 2 and end up as empty text, even where the number was null: a null
    // would show as '-'. The invoice of type 1 keeps its number. The inner query fixes the order.
    EXPECT_EQ(Valore("SELECT group_concat(IFNULL(NumFattura, '-'), '|') FROM (SELECT NumFattura FROM "
                     "Giustificativi ORDER BY ProgrGiustificativo)")
                  .toString(),
              "|F-1|");
}

TEST_F(CorrezioniAvvioTest, VerificaSpeseApprovateTrovaIProgettiSenzaLaMacrovoce17)
{
    Esegui("INSERT INTO Corsi (IdAttivita, CodDiret, AnnGest, NumPratica) VALUES "
           "(1, 55, '2018', 'P-A'), (2, 55, '2018', 'P-A'), (3, 55, '2018', 'P-B'), (4, 34, '2019', 'P-C')");
    // The check works per project: activity 1 has no row of its own, but activity 2 of the same
    // P-A has one, and that is enough. Activity 4 belongs to another call and is not considered.
    Esegui(
        "INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, StatoAvanzamentoSpesa) "
        "VALUES (2, 17, 0, 18), (3, 17, 0, 18)");

    frame::VerificaSpeseApprovate55_2018(*c);
    EXPECT_TRUE(Mostrati().empty());

    // P-B had just this one activity, so the project is now without item 17.
    Esegui("DELETE FROM Corsi_Spese_Approvate WHERE IdAttivita = 3");
    frame::VerificaSpeseApprovate55_2018(*c);
    ASSERT_EQ(Mostrati().size(), 1u);
    EXPECT_EQ(
        c.messaggi.Ultimo().testo,
        "Si rende necessario riscaricare le pratiche appartenenti al bando 55-2018.\n"
        "E' necessario procedere con l'aggiornamento dei dati della pratica utilizzando la funzione 'Scarico "
        "Nuova Pratica/Aggiornamento'.");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Bando 55-2018 - Verifica spese approvate");
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Informazione);
}

TEST_F(CorrezioniAvvioTest, VerificaPianoContiCercaLaMacrovoce17DelBando)
{
    Esegui("INSERT INTO VociCostoDirettivaSportello (CodDiret, AnnGest, CodSportello, Cod_MacroVoce, "
           "Cod_VoceCosto) "
           "VALUES (55, '2018', 1, 17, 99)");
    frame::VerificaPianoConti55_2018(*c);
    EXPECT_TRUE(Mostrati().empty());

    // Moving the row to another year is enough to make it missing: the call number and the year
    // must both match.
    Esegui("UPDATE VociCostoDirettivaSportello SET AnnGest = '2019'");
    frame::VerificaPianoConti55_2018(*c);
    ASSERT_EQ(Mostrati().size(), 1u);
    EXPECT_EQ(
        c.messaggi.Ultimo().testo,
        "Il piano dei conti del bando 55-2018 non risulta aggiornato.\n"
        "E' necessario procedere con l'aggiornamento dei dati della pratica utilizzando la funzione 'Scarico "
        "Nuova Pratica/Aggiornamento'.");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Bando 55-2018 - Verifica del Piano dei Conti");
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Informazione);
}

class CofinanziamentoTest : public CorrezioniAvvioTest
{
protected:
    // For each call: an open share to move, one already under item 17, a frozen one, one of a
    // project whose final report is locked, one that is not co-financing.
    void SetUp() override
    {
        // Must come first, because Esegui needs the database already in the context.
        CorrezioniAvvioTest::SetUp();
        // Project P-L has an activity whose report was transmitted, 3, and one whose report was
        // not, 2. The lock holds for the whole project, so a share on activity 2 is locked too.
        Esegui("INSERT INTO Corsi (IdAttivita, CodDiret, AnnGest, NumPratica, RendicontoTrasmesso) VALUES "
               "(1, 55, '2018', 'P-A', 0), (2, 55, '2018', 'P-L', 0), (3, 55, '2018', 'P-L', 1), "
               "(4, 34, '2019', 'P-B', 0)");
        // PeriodoStampato 'VUOTO' marks an open share and a period such as '2019-1' a frozen one.
        // That leaves one share to move per call: share 1 for 55-2018 and share 6 for 34-2019.
        Esegui(
            "INSERT INTO QuoteParte (CodGiustificativo, GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
            "Cod_MacroVoce, Cod_VoceCosto, PeriodoStampato, Cofinanziamento) VALUES "
            "(1, 'A', 1, '000001', 1, 5, 3, 'VUOTO', 'S'), (2, 'A', 1, '000002', 1, 17, 91, 'VUOTO', 'S'), "
            "(3, 'A', 1, '000003', 1, 6, 2, '2019-1', 'S'), (4, 'A', 1, '000004', 2, 5, 3, 'VUOTO', 'S'), "
            "(5, 'A', 1, '000005', 1, 5, 3, 'VUOTO', 'N'), (6, 'A', 1, '000006', 4, 5, 3, 'VUOTO', 'S'), "
            "(7, 'A', 1, '000007', 4, 17, 99, 'VUOTO', 'S')");
    }
    QString Quote()
    {
        // Ordered by key, so the n-th pair belongs to share n. The fixture starts as "5/3 17/91
        // 6/2 5/3 5/3 5/3 17/99".
        return Valore("SELECT group_concat(Cod_MacroVoce || '/' || Cod_VoceCosto, ' ') FROM "
                      "(SELECT * FROM QuoteParte ORDER BY CodGiustificativo)")
            .toString();
    }
};

TEST_F(CofinanziamentoTest, SpostaSoloLeQuoteContateDopoLaConferma)
{
    const struct
    {
        void (*correzione)(platform::Contesto&);
        const char* bando;
        const char* titolo;
        const char* conferma;
        // The cases share one database, so these states add up: the first moves share 1 to 17/99,
        // and the second finds that already done and moves share 6 to 17/91.
        const char* quoteDopo;
    } casi[] = {
        {frame::CorreggiCofinanziamento55_2018, "55-2018",
         "Bando 55-2018 - CORREZIONE Cofinanziamento privato.",
         "Confermando l'operazione le quote parte verranno assegnate alla macrovoce 17 Contributo Privato - "
         "sottovoce 99 (altro).",
         "17/99 17/91 6/2 5/3 5/3 5/3 17/99"},
        {frame::CorreggiCofinanziamento34_2019, "34-2019",
         "Bando 34-2019 - CORREZIONE Cofinanziamento privato.",
         "Confermando l'operazione le quote parte verranno assegnate alla macrovoce 17 Contributo Privato - "
         "sottovoce 91 (mancato reddito).",
         "17/99 17/91 6/2 5/3 5/3 17/91 17/99"},
    };
    for (const auto& caso : casi) {
        // Forgets the messages of the previous case, so that the size and the indexes below refer
        // to this one.
        c.messaggi.Azzera();
        c.messaggi.Rispondi(Risposta::Ok);
        c.messaggi.Rispondi(Risposta::Si);

        caso.correzione(*c);

        ASSERT_EQ(Mostrati().size(), 2u) << caso.bando;
        EXPECT_EQ(Mostrati()[0].testo,
                  QStringLiteral("Sul bando %1 sono state individuate numero 1 quote parte "
                                 "relative al cofinanziamento privato gestite in modo "
                                 "inadeguato.\nIn base alle nuove regole devono essere "
                                 "'spostate' sulla opportuna macrovoce (17).")
                      .arg(QString::fromUtf8(caso.bando)));
        EXPECT_EQ(Mostrati()[0].titolo, QString::fromUtf8(caso.titolo));
        EXPECT_EQ(Mostrati()[0].icona, Icona::Informazione);
        EXPECT_EQ(
            Mostrati()[1].testo,
            QString::fromUtf8(caso.conferma) +
                "\nIn caso di dubbi sospendere (premendo NO) e contattare assistenza.dati@orvalda.example \n"
                "(Non confermando l'applicativo verrà chiuso per motivi di sicurezza ed integrità dei dati)\n"
                "Procedere con la correzione automatica?");
        EXPECT_EQ(Mostrati()[1].titolo, "Conferma correzione automatica?");
        EXPECT_EQ(Mostrati()[1].icona, Icona::Nessuna);
        EXPECT_EQ(Mostrati()[1].pulsanti, Pulsanti::SiNo);
        EXPECT_EQ(Quote(), QString::fromUtf8(caso.quoteDopo)) << caso.bando;

        // Corrected: the next start finds nothing.
        c.messaggi.Azzera();
        // No answer is queued for this second run; a correction that found its own result again
        // would show a message.
        caso.correzione(*c);
        EXPECT_TRUE(Mostrati().empty()) << caso.bando;
    }
}

TEST_F(CofinanziamentoTest, RifiutoTerminaSenzaAltriMessaggiNeModifiche)
{
    c.messaggi.Rispondi(Risposta::Ok);
    c.messaggi.Rispondi(Risposta::No);

    EXPECT_THROW(frame::CorreggiCofinanziamento55_2018(*c), platform::FineProgramma);

    // Just the notice and the question: here a refusal ends the program without a closing message,
    // unlike the window correction.
    EXPECT_EQ(Mostrati().size(), 2u);
    EXPECT_EQ(Quote(), "5/3 17/91 6/2 5/3 5/3 5/3 17/99");
}

// Open shares of one document and activity that would meet on 17/99 are merged into one.
class UnioneCofinanziamentoTest : public CofinanziamentoTest
{
protected:
    void SetUp() override
    {
        CofinanziamentoTest::SetUp();
        // Gives every share the same small amount, no recognised amount and one stamped document,
        // so the sums in the tests are easy to follow.
        Esegui("UPDATE QuoteParte SET QuotaParteEuro = 0.10, ImportoRiconosciuto = NULL, NumDocVidimati = 1");
        // The remaining amount of the document must survive a merge unchanged, because merging
        // moves amounts between shares and does not alter their total.
        Esegui("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, ImportoTotaleEuro, "
               "ImportoRimanenteEuro) VALUES ('A', 1, '000001', 100, 49.7)");
        // Queued here for the first correction a test runs; these tests add no answers of their
        // own.
        c.messaggi.Rispondi(Risposta::Ok);
        c.messaggi.Rispondi(Risposta::Si);
    }
    // Key, items, amount, recognised amount, stamped documents and period of each share.
    QString Righe()
    {
        // Joining a null with || would make the whole row null, hence the '-' for missing values.
        // A row reads, for example, "1:5/3:0.1:-:1:VUOTO". Shares of other documents are left out.
        return Valore(
                   "SELECT group_concat(CodGiustificativo || ':' || Cod_MacroVoce || '/' || Cod_VoceCosto || "
                   "':' || IFNULL(QuotaParteEuro, '-') || ':' || IFNULL(ImportoRiconosciuto, '-') || ':' || "
                   "IFNULL(NumDocVidimati, '-') || ':' || PeriodoStampato, ' ') FROM (SELECT * FROM "
                   "QuoteParte "
                   "WHERE ProgrGiustificativo = '000001' ORDER BY CodGiustificativo)")
            .toString();
    }
    // front() on an empty list is undefined behaviour; an empty text lets the comparison fail in
    // the ordinary way.
    QString Primo() { return Mostrati().empty() ? QString() : Mostrati().front().testo; }
};

TEST_F(UnioneCofinanziamentoTest, DueQuoteDaSpostareDiventanoUnaSola)
{
    // Shares 1, 8 and 9 have different items but the same document and activity, so all three
    // would land on 17/99. Share 1 survives: amounts 0.10 + 0.20 + 50.05 = 50.35, recognised 0.15
    // + 10 = 10.15, stamped documents 1 + 2 = 3, with nulls adding nothing.
    Esegui(
        "INSERT INTO QuoteParte (CodGiustificativo, GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
        "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, ImportoRiconosciuto, NumDocVidimati, PeriodoStampato, "
        "Cofinanziamento) VALUES (8, 'A', 1, '000001', 1, 6, 4, 0.20, 0.15, 2, 'VUOTO', 'S'), "
        "(9, 'A', 1, '000001', 1, 7, 1, 50.05, 10, NULL, 'VUOTO', 'S')");

    frame::CorreggiCofinanziamento55_2018(*c);

    // The message counts the shares to be moved, not the one that results from them.
    EXPECT_TRUE(Primo().startsWith("Sul bando 55-2018 sono state individuate numero 3 quote parte"))
        << Primo().toStdString();
    // 0.10 + 0.20 + 50.05 in cents; the recognised amounts where there are any.
    EXPECT_EQ(Righe(), "1:17/99:50.35:10.15:3:VUOTO");
    EXPECT_EQ(Valore("SELECT ImportoRimanenteEuro FROM Giustificativi").toDouble(), 49.7);
    // Seven from the fixture plus two added here, less the two merged away.
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM QuoteParte").toInt(), 7);

    c.messaggi.Azzera();
    frame::CorreggiCofinanziamento55_2018(*c);
    EXPECT_TRUE(Mostrati().empty());
}

TEST_F(UnioneCofinanziamentoTest, LaQuotaApertaGiaSulla17RiceveLeAltreELaCongelataResta)
{
    // Already on 17/99: an open share (it takes the others) and a frozen one of the same combination.
    Esegui(
        "INSERT INTO QuoteParte (CodGiustificativo, GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
        "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, ImportoRiconosciuto, NumDocVidimati, PeriodoStampato, "
        "Cofinanziamento) VALUES (10, 'A', 1, '000001', 1, 17, 99, 1.5, 1, 1, '2019-1', 'S'), "
        "(11, 'A', 1, '000001', 1, 17, 99, 2.25, 2, 4, 'VUOTO', 'S'), "
        "(12, 'A', 1, '000001', 1, 6, 4, 3, NULL, NULL, 'VUOTO', 'S')");

    frame::CorreggiCofinanziamento55_2018(*c);

    // Shares 1 and 12 are counted; 11 is already in its place, although it takes part in the
    // merge.
    EXPECT_TRUE(Primo().startsWith("Sul bando 55-2018 sono state individuate numero 2 quote parte"))
        << Primo().toStdString();
    // The open share already on 17/99 is the one kept, even though share 1 has a lower key: 2.25 +
    // 0.10 + 3 = 5.35, with 4 + 1 = 5 stamped documents. The frozen share 10 has the same items
    // but keeps its own row and amounts.
    EXPECT_EQ(Righe(), "10:17/99:1.5:1.0:1:2019-1 11:17/99:5.35:2.0:5:VUOTO");
    EXPECT_EQ(Valore("SELECT ImportoRimanenteEuro FROM Giustificativi").toDouble(), 49.7);
}

TEST_F(UnioneCofinanziamentoTest, UnaCorrezioneCheNonRiesceLasciaTutteLeQuoteComErano)
{
    Esegui("INSERT INTO QuoteParte (CodGiustificativo, GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
           "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, PeriodoStampato, Cofinanziamento) VALUES "
           "(8, 'A', 1, '000001', 1, 6, 4, 0.20, 'VUOTO', 'S')");
    // A snapshot of the whole database, so that a change in another table would be noticed too.
    const auto prima = supporto::ContenutoDatabase(*c->DatabaseAperto);
    // The merge has deleted a share when the move fails.
    Esegui("CREATE TEMP TRIGGER Guasto BEFORE UPDATE OF Cod_MacroVoce ON QuoteParte "
           "BEGIN SELECT RAISE(ABORT, 'guasto'); END");

    // The error must reach the caller, and the share already deleted by the merge must come back,
    // which requires deletion and move to stand or fall together.
    EXPECT_NE(supporto::NumeroErrore([this] { frame::CorreggiCofinanziamento55_2018(*c); }), 0);

    EXPECT_EQ(supporto::ContenutoDatabase(*c->DatabaseAperto), prima);
    EXPECT_EQ(Quote(), "5/3 17/91 6/2 5/3 5/3 5/3 17/99 6/4");
}

TEST_F(CorrezioniAvvioTest, CompletaSpeseApprovateAggiungeLeMacrovociMancantiUnaVolta)
{
    // Activity 2 belongs to another year and has no approved expenses; it must not gain rows.
    Esegui("INSERT INTO Corsi (IdAttivita, CodDiret, AnnGest) VALUES (1, 30, '2019'), (2, 30, '2018')");
    Esegui(
        "INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, StatoAvanzamentoSpesa, "
        "Tot_Euro) VALUES (1, 29, 4, 18, 150.5)");

    // Run twice on purpose: the second run must see the rows added by the first and not add them
    // again.
    frame::CompletaSpeseApprovate(*c);
    frame::CompletaSpeseApprovate(*c);

    // Items 20 and 61 are added with cost item 0, state 18 and zero amounts. The existing row for
    // item 29 keeps its 150.5 and its nulls, shown as '-', which also tells it apart from the
    // added ones.
    EXPECT_EQ(
        Valore("SELECT group_concat(IdAttivita || ':' || Cod_MacroVoce || ':' || Cod_VoceCosto || ':' || "
               "StatoAvanzamentoSpesa || ':' || IFNULL(IdCorsoPrincipale, '-') || ':' || Tot_Euro || ':' || "
               "IFNULL(ImportoAggiuntivo, '-'), ' ') FROM (SELECT * FROM Corsi_Spese_Approvate ORDER BY "
               "Cod_MacroVoce)")
            .toString()
            .toStdString(),
        "1:20:0:18:0:0.0:0 1:29:4:18:-:150.5:- 1:61:0:18:0:0.0:0");
}

TEST_F(CorrezioniAvvioTest, CorrezioniDiAvvioSuUnaBaseDatiVuotaSenzaOperatore)
{
    int giustificativiCIF = 0;
    // The callback is supplied by the caller and is one of the steps in the returned list;
    // counting its calls shows where it sits.
    const auto correzioni = frame::CorrezioniDiAvvio(*c, [&giustificativiCIF] { ++giustificativiCIF; });
    // Guards the index below, and makes a change in the number of steps visible here.
    ASSERT_EQ(correzioni.size(), 8u);
    correzioni[3]();
    EXPECT_EQ(giustificativiCIF, 1);

    // Runs the whole list in order. No step may throw on an empty database, not even those that
    // look for an operator.
    for (const auto& correzione : correzioni) {
        correzione();
    }

    // Only the chart-of-accounts check speaks on an empty database.
    ASSERT_EQ(Mostrati().size(), 1u);
    // This check looks for a row that an empty table cannot have, while the check on approved
    // expenses starts from projects and finds none.
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Bando 55-2018 - Verifica del Piano dei Conti");
    // One direct call and one from the loop: no other step in the list invokes the callback.
    EXPECT_EQ(giustificativiCIF, 2);
}

} // namespace
