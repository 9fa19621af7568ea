/*
 * Checks how the current operator, project, period and activity are loaded from the database into
 * the context. CaricaOperatore runs first and CaricaImpostazioni after it, both writing to the
 * same context fields that the tests then read. Missing rows end the program through an exception
 * after a message, while lesser faults are reported and the loading goes on. Because the fields
 * outlive a call, one test loads a second selection over the first and looks for values left
 * behind.
 */
#include <gtest/gtest.h>

#include "frame/SelezioneCorrente.h"
#include "platform/FineProgramma.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

using platform::Icona;

namespace {

class SelezioneCorrenteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The database is handed over to the context, so from here on the tests' SQL goes through
        // c->DatabaseAperto and not through d.
        c->DatabaseAperto = d.Cedi();
        // Counting the calls lets the tests see that the splash is hidden once and not again by a
        // second message.
        c->NascondiSplash = [this] { ++splashNascosto; };
        c->SplashVisibile = true;
    }

    void Esegui(const char* sql) { c->DatabaseAperto->Esegui(QString::fromUtf8(sql)); }

    // Operator A/42, the selection of project PR-1 of call 55-2019, and its activities.
    void PreparaProgetto()
    {
        Esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 42, 'ENTE DI PROVA')");
        Esegui("INSERT INTO Impostazioni (AnnoSolare, CodDiret, AnnGest, Periodo, NumPratica) "
               "VALUES ('2019', 55, '2019', '2', 'PR-1')");
        // Three rows belong to call 55 of 2019, hence the four-month label expected later. The
        // rows of 2018 and of call 34 are there to be ignored: taking in one of them would make
        // four periods and give "Trimestre Solare :".
        Esegui("INSERT INTO Periodi_Dichiarazione (CodDiret, AnnGest, Periodo) VALUES "
               "(55, '2019', 1), (55, '2019', 2), (55, '2019', 3), (55, '2018', 4), (34, '2019', 4)");
        Esegui("INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione, StrutturaProgetto, Decentrato) "
               "VALUES (55, '2019', 'BANDO DI PROVA', 'S', 'N')");
        Esegui("INSERT INTO DirettiveMultiop (CodDiret, AnnGest) VALUES (55, '2019')");
        // The row inserted first is the second activity: the first is chosen by ProgrAttivita.
        Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
               "ProgrAttivita, "
               "RendicontoTrasmesso, NumDetermina, NumProtAtto, ProgrConvenzione, CodAsse) "
               "VALUES (5, 'A', 42, 55, '2019', 'PR-1', 2, 0, 'D-5', 'X', 9, 'ASSE-5')");
        // This row mixes NULL and empty codes, CodAsse being NULL and CodAzione '', so that the
        // tests can tell how each of them arrives in the context.
        Esegui(
            "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
            "ProgrAttivita, "
            "RendicontoTrasmesso, NumDetermina, DataDetermina, NumProtAtto, DataProtAtto, ProgrConvenzione, "
            "CodAsse, CodMisura, CodAzione, CodSubAzione, Prov_Pratica) "
            "VALUES (7, 'A', 42, 55, '2019', 'PR-1', 1, 1, 'D-7', '01/02/2019', '5/2018', '10/01/2019', "
            "NULL, "
            "NULL, 'M1', '', 'S1', NULL)");
    }

    supporto::ContestoDiProva c;
    supporto::DatabaseDiProva d{supporto::Contenuto::Schema};
    int splashNascosto = 0;
};

TEST_F(SelezioneCorrenteTest, CaricaOperatoreLeggeLaPrimaRigaSenzaMessaggi)
{
    Esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 42, 'ENTE DI PROVA')");

    frame::CaricaOperatore(*c);

    EXPECT_EQ(c->GrupOpe, "A");
    EXPECT_EQ(c->Operatore, "42");
    EXPECT_EQ(c->DenominazioneOperatore, "ENTE DI PROVA");
    // The operator row has no such value; -1 marks that no component is selected.
    EXPECT_EQ(c->Componente, -1);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_TRUE(c->SplashVisibile);
}

TEST_F(SelezioneCorrenteTest, SenzaOperatoreOSenzaPreselezioneIlProgrammaFinisce)
{
    // The Operatore table is empty, so the message is shown, the splash is hidden and the
    // exception ends the program.
    EXPECT_THROW(frame::CaricaOperatore(*c), platform::FineProgramma);
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().testo,
              "La Base Dati è vuota.\nImpossibile utilizzare il programma.\n\n"
              "Scaricando da Internet una pratica, sarà possibile eseguire l'applicativo con successo.");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Base Dati");
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Informazione);
    EXPECT_EQ(splashNascosto, 1);
    EXPECT_FALSE(c->SplashVisibile);

    // The same database has no row in Impostazioni either, which gives a different message and
    // icon.
    EXPECT_THROW(frame::CaricaImpostazioni(*c), platform::FineProgramma);
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(
        c.messaggi.Ultimo().testo,
        "Nessuna preselezione di pratica e periodo impostata.\nNon è possibile utilizzare il programma.");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Imposta Criteri");
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Critico);
    // Still 1: the first failure already set SplashVisibile to false, so the second has nothing to
    // hide.
    EXPECT_EQ(splashNascosto, 1);
}

TEST_F(SelezioneCorrenteTest, CaricaImpostazioniCaricaLaSelezioneDallaPrimaAttivita)
{
    PreparaProgetto();
    frame::CaricaOperatore(*c);

    frame::CaricaImpostazioni(*c);

    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_EQ(c->AnnoSolare, "2019");
    EXPECT_EQ(c->CodDiret, "55");
    EXPECT_EQ(c->AnnGest, "2019");
    // The label joins the year before to the management year: 2019 gives 2018/2019.
    EXPECT_EQ(c->EtichettaAnnGest, "2018/2019");
    EXPECT_EQ(c->Periodo, "2");
    EXPECT_EQ(c->EtichettaPeriodo, "Quadrimestre Solare :");
    EXPECT_EQ(c->Valuta, "EURO");
    EXPECT_EQ(c->DescrizioneDirettiva, "BANDO DI PROVA");
    EXPECT_EQ(c->StrutturaProgetto, "S");
    EXPECT_EQ(c->Decentrato, "N");
    EXPECT_EQ(c->DirettivaPresente, "S");
    EXPECT_TRUE(c->DirettivaMultiop);
    EXPECT_EQ(c->NumPratica, "PR-1");
    // Activity 7 wins over activity 5, although it was inserted later, because its ProgrAttivita
    // is 1. The fields below come from that same row.
    EXPECT_EQ(c->IdAttivita, 7);
    EXPECT_TRUE(c->RendicontoTrasmesso);
    EXPECT_EQ(c->NumDetermina, "D-7");
    EXPECT_EQ(c->DataDetermina, "01/02/2019");
    EXPECT_EQ(c->NumProtAtto, "5/2018");
    EXPECT_EQ(c->DataProtAtto, "10/01/2019");
    EXPECT_EQ(c->ConvenzioneRep, "5/2018");
    // The column is NULL in the chosen row and reads as -1, not 0.
    EXPECT_EQ(c->ProgrConvenzione, -1);
    // A NULL code stays a null QString while an empty one is empty but not null. The checks are on
    // isNull() because comparing with "" treats the two alike.
    EXPECT_TRUE(c->CodAsse.isNull());
    EXPECT_EQ(c->CodMisura, "M1");
    EXPECT_FALSE(c->CodAzione.isNull());
    EXPECT_EQ(c->CodAzione, "");
    EXPECT_EQ(c->CodSubAzione, "S1");
    EXPECT_EQ(c->Prov_Pratica, "");
}

TEST_F(SelezioneCorrenteTest, UnaNuovaSelezioneSenzaAttivitaNeDirettivaAzzeraIValoriDellaPrecedente)
{
    PreparaProgetto();
    frame::CaricaOperatore(*c);
    frame::CaricaImpostazioni(*c);
    // Another project, of a call without Direttiva row and with five periods, whose only activity
    // belongs to another operator: the first activity still comes from it.
    Esegui("UPDATE Impostazioni SET CodDiret = 30, AnnGest = '2020', NumPratica = 'PR-2'");
    Esegui("INSERT INTO Periodi_Dichiarazione (CodDiret, AnnGest, Periodo) VALUES "
           "(30, '2020', 1), (30, '2020', 2), (30, '2020', 3), (30, '2020', 4), (30, '2020', 5)");
    Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, ProgrAttivita, "
           "RendicontoTrasmesso, ProgrConvenzione) VALUES (9, 'B', 8, 31, '2020', 'PR-2', 1, 1, 3)");

    // Loaded over the first selection without resetting the context, so a field that the routine
    // skips would still show PR-1's values.
    frame::CaricaImpostazioni(*c);

    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_EQ(c->EtichettaAnnGest, "2019/2020");
    // Five periods have no label of their own, so the general one is used.
    EXPECT_EQ(c->EtichettaPeriodo, "Periodo :");
    EXPECT_EQ(c->DirettivaPresente, "");
    EXPECT_EQ(c->StrutturaProgetto, "");
    EXPECT_EQ(c->DescrizioneDirettiva, "");
    EXPECT_FALSE(c->DirettivaMultiop);
    EXPECT_EQ(c->IdAttivita, 9);
    // The row found has RendicontoTrasmesso 1 and ProgrConvenzione 3, yet neither is taken: the
    // activity belongs to operator B/8 and call 31, and its id alone reaches the context.
    EXPECT_FALSE(c->RendicontoTrasmesso);
    EXPECT_EQ(c->ProgrConvenzione, -1);
    EXPECT_EQ(c->NumDetermina, "");
    EXPECT_EQ(c->NumProtAtto, "");
    EXPECT_EQ(c->ConvenzioneRep, "");
    // With no activity data loaded the code is reset to an empty text that is not null, unlike the
    // NULL read from a row in the test above.
    EXPECT_FALSE(c->CodAsse.isNull());
    EXPECT_EQ(c->CodAsse, "");
    EXPECT_EQ(c->CodMisura, "");
}

TEST_F(SelezioneCorrenteTest, AnnoGestioneNonNumericoSegnalatoELaSelezioneProsegue)
{
    PreparaProgetto();
    frame::CaricaOperatore(*c);
    Esegui("UPDATE Impostazioni SET AnnGest = '19/A'");
    // A recognisable old value shows that the label is left as it was when the year cannot be read
    // as a number.
    c->EtichettaAnnGest = QStringLiteral("precedente");

    frame::CaricaImpostazioni(*c);

    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().testo,
              "ANOMALIA: anno gestione non numerico! Contattare il servizio di assistenza "
              "K.M.V. riportando questo messaggio");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Imposta Preselezioni");
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Critico);
    EXPECT_EQ(splashNascosto, 1);
    EXPECT_EQ(c->EtichettaAnnGest, "precedente");
    // The project and the currency are still loaded after the message, so this fault does not end
    // the program.
    EXPECT_EQ(c->NumPratica, "PR-1");
    EXPECT_EQ(c->Valuta, "EURO");
}

TEST(SelezioneCorrente, EtichettaPeriodoSecondoIlNumeroDiPeriodi)
{
    // The label names the length of a period within a year: 12 months over 2 periods is a
    // half-year, over 3 four months, over 4 a quarter, over 6 two months. The other counts, 0 and
    // 12 included, get the general label.
    const std::pair<int, const char*> casi[] = {
        {0, "Periodo :"},          {1, "Periodo :"}, {2, "Semestre Solare :"}, {3, "Quadrimestre Solare :"},
        {4, "Trimestre Solare :"}, {5, "Periodo :"}, {6, "Bimestre Solare :"}, {12, "Periodo :"}};
    for (const auto& [numero, etichetta] : casi) {
        EXPECT_EQ(frame::EtichettaPeriodoPerNumero(numero), QString::fromUtf8(etichetta)) << numero;
    }
}

TEST_F(SelezioneCorrenteTest, RecuperaIdAttivitaMostraLErroreERestituisceZero)
{
    c->NumPratica = QStringLiteral("PR-1");
    c->AnnGest = QStringLiteral("2019");
    // Without the table the query fails, which exercises the routine's own error handling: it
    // shows the message and returns 0, and no exception reaches the caller.
    Esegui("DROP TABLE Corsi");

    EXPECT_EQ(frame::RecuperaIdAttivita(*c), 0);

    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    // The comparison stops at the prefix, since what follows it is the text of the error that
    // occurred.
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("Errore in Modulo.General::RecuperaIdAttivita :1 - "))
        << c.messaggi.Ultimo().testo.toStdString();
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "ERRORE");
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Critico);
}

} // namespace
