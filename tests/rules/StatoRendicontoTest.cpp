/*
 * Checks how the state of a final report, from 10 to 60, is worked out from the stored rows and
 * the selection, and the yes/no tests, the questionnaire lock and the R/1 unlock around it. The
 * base fixture creates two activities of one project, with approved costs on the first. Tests then
 * add rows step by step and ask the rules again, so a step relies on the rows left by the ones
 * before it. The unlock tests use a derived fixture with a completed report and queue the answers
 * to the questions before calling the rule.
 */
#include "rules/StatoRendiconto.h"

#include "ProgettoDiProva.h"

namespace {

using platform::Risposta;
using prova::ProgettoDiProva;

// Activities 10 and 11 share project P1 but have operations 77 and 78, which lets the tests tell
// changes made per project from those made per activity. Items 17 and 29 are the approved ones
// that need a recognised amount.
class StatoRendiconto : public ProgettoDiProva
{
protected:
    StatoRendiconto()
    {
        Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
               "ProgrAttivita, "
               "IdOperazione, RendicontoTrasmesso) VALUES (10, 'Z', 9001, 55, '2018', 'P1', 1, 77, 1), "
               "(11, 'Z', 9001, 55, '2018', 'P1', 2, 78, 1)");
        Esegui("INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, "
               "StatoAvanzamentoSpesa, "
               "Tot_Euro) VALUES (10, 17, 0, 18, 100), (10, 29, 0, 18, 50)");
    }
    void Stato40() { Esegui("INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (10, 40)"); }
    void Stato60()
    {
        Esegui("INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (10, 60)");
        Esegui("INSERT INTO QuoteParteMV VALUES (10, 17, 90), (10, 29, 40)");
    }
    // A null pointer stores a null record number, which the state rule treats differently from the
    // number 0.
    void Rendiconto(const char* numVerbale)
    {
        db().Esegui(
            QStringLiteral("INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica, NumVerbale) "
                           "VALUES ('Z', 9001, '2018', 'P1', ?)"),
            {numVerbale ? QVariant(QString::fromLatin1(numVerbale)) : QVariant()});
    }
};

} // namespace

// One fixture per state and its borders: each step adds the data of the next state.
TEST_F(StatoRendiconto, TabellaDegliStati)
{
    // Approved costs alone leave the activity in the first state.
    EXPECT_EQ(rules::CalcolaStatoRendiconto(c.ctx()), 10);
    Stato40();
    EXPECT_EQ(rules::CalcolaStatoRendiconto(c.ctx()), 20);
    Esegui("INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (10, 60)");
    Esegui("INSERT INTO QuoteParteMV VALUES (10, 17, 90)");
    // One approved macro cost item still without the auditor's row.
    EXPECT_EQ(rules::CalcolaStatoRendiconto(c.ctx()), 20);
    Esegui("INSERT INTO QuoteParteMV VALUES (10, 29, 40)");
    EXPECT_EQ(rules::CalcolaStatoRendiconto(c.ctx()), 30); // no final-report row at all
    Rendiconto(nullptr);
    EXPECT_EQ(rules::CalcolaStatoRendiconto(c.ctx()), 30);
    // The two rules read a zero differently: the state only asks whether the number is null, while
    // EsisteNumVerbale wants a number other than 0.
    Esegui("UPDATE Rendiconti SET NumVerbale = 0");
    c->RendicontoTrasmesso = false;
    EXPECT_EQ(rules::CalcolaStatoRendiconto(c.ctx()), 40); // record number 0 goes past 30
    EXPECT_FALSE(rules::EsisteNumVerbale(c.ctx()));
    Esegui("UPDATE Rendiconti SET NumVerbale = 123");
    EXPECT_TRUE(rules::EsisteNumVerbale(c.ctx()));
    Esegui("INSERT INTO Rendiconti_Trasmessi (NumPratica, AnnGest) VALUES ('P1', '2018')");
    EXPECT_EQ(rules::CalcolaStatoRendiconto(c.ctx()), 40); // a transmission while not printed
    // The flag of the selection decides first: without it the state stays 40, with it a
    // transmission row makes the difference between 60 and 50.
    c->RendicontoTrasmesso = true;
    EXPECT_EQ(rules::CalcolaStatoRendiconto(c.ctx()), 60);
    Esegui("DELETE FROM Rendiconti_Trasmessi");
    EXPECT_EQ(rules::CalcolaStatoRendiconto(c.ctx()), 50);
    // Another activity's data decide nothing for this one.
    c->IdAttivita = 11;
    // The project's record number and the raised flag still apply to activity 11, yet it gets 10
    // because it has no stage rows: later data cannot skip the earlier states.
    EXPECT_EQ(rules::CalcolaStatoRendiconto(c.ctx()), 10);
}

TEST_F(StatoRendiconto, TestDiStato)
{
    Esegui("DELETE FROM Corsi_Spese_Approvate");
    Esegui("INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (10, 60)");
    // With nothing approved there is no item that could lack its recognised amount, so the stage
    // row is enough.
    EXPECT_TRUE(rules::VerificaStato60(c.ctx())); // no approved lines
    EXPECT_FALSE(rules::EsistonoQuoteParteMV(c.ctx()));

    Esegui("INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (10, 59)");
    // Each turn adds one service, so the rule sees 1 to 5 of them. Exactly four satisfy it: three
    // are too few and the fifth makes it false again.
    for (int servizi = 1; servizi <= 5; ++servizi) {
        db().Esegui(QStringLiteral(
                        "INSERT INTO ServiziProgetto VALUES (10, 59, ?, 'S1', '', 1, 1, 'G', 1, 'O', 1, 1)"),
                    {servizi});
        EXPECT_EQ(rules::VerificaStato59(c.ctx()), servizi == 4) << servizi;
    }

    Esegui(
        "INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, StatoAvanzamentoSpesa) "
        "VALUES (10, 17, 0, 18), (10, 29, 0, 18)");
    // A recognised amount of 0 counts as present. The answer is false only because 29 has no row,
    // and it turns true once that row exists, with 17 still at 0.
    Esegui("INSERT INTO QuoteParteMV VALUES (10, 17, 0)");
    EXPECT_FALSE(rules::VerificaRiconosciutoMV(c.ctx()));
    Esegui("INSERT INTO QuoteParteMV VALUES (10, 29, 5)");
    EXPECT_TRUE(rules::VerificaRiconosciutoMV(c.ctx()));
    EXPECT_TRUE(rules::EsistonoQuoteParteMV(c.ctx()));
}

TEST_F(StatoRendiconto, CampiDelRendicontoESuoiVuoti)
{
    EXPECT_FALSE(rules::EsisteTotaleAnticipi(c.ctx()));
    EXPECT_FALSE(rules::EsisteRichiestaRevisore(c.ctx()));
    EXPECT_FALSE(rules::EsisteVerbaleSvincoloSaldo(c.ctx()));
    Rendiconto(nullptr);
    // An empty text in the date is the same as no date.
    Esegui("UPDATE Rendiconti SET DataRichiestaRevisore = ''");
    EXPECT_FALSE(rules::EsisteTotaleAnticipi(c.ctx()));
    EXPECT_FALSE(rules::EsisteRichiestaRevisore(c.ctx()));
    // Zero advances count as entered: the test is on null, not on the amount.
    Esegui("UPDATE Rendiconti SET TotaleAnticipiEuro = 0, DataRichiestaRevisore = '01/02/2020'");
    EXPECT_TRUE(rules::EsisteTotaleAnticipi(c.ctx()));
    EXPECT_TRUE(rules::EsisteRichiestaRevisore(c.ctx()));
    Esegui("INSERT INTO VerbaleSvincoloSaldo (NumPratica, AnnoGestione) VALUES ('P1', '2018')");
    EXPECT_TRUE(rules::EsisteVerbaleSvincoloSaldo(c.ctx()));
}

TEST_F(StatoRendiconto, PreselezioniCreaLaRigaUnaVoltaSola)
{
    rules::PreselezioniRendiconti(c.ctx());
    // Marks the row, so that a second call that replaced it or added another would show in the
    // comparison below.
    Esegui("UPDATE Rendiconti SET TotaleAnticipiEuro = 12.5");
    rules::PreselezioniRendiconti(c.ctx());
    EXPECT_EQ(
        Righe(
            "SELECT GrupOpe, Operatore, AnnGest, NumPratica, TotaleAnticipiEuro, NumVerbale FROM Rendiconti"),
        QStringList{"Z|9001|2018|P1|12.5|<NULL>"});
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    // An error is shown in its own form and the routine returns.
    Esegui("DROP TABLE Rendiconti");
    // Unlike the unlock, this routine throws nothing: the caller learns of the failure only
    // through the message shown.
    rules::PreselezioniRendiconti(c.ctx());
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_TRUE(c.messaggi.Ultimo().testo.endsWith(" - PreselezioniRendiconti"));
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "ERRORE");
    EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Critico);
}

TEST_F(StatoRendiconto, BloccoQuestionarioConfrontaIPeriodi)
{
    // Adds one transmission of the fixture's project; only year, period and transmission number
    // vary.
    const auto trasmetti = [this](const char* anno, const char* periodo, int numero) {
        db().Esegui(
            QStringLiteral("INSERT INTO Dichiarazioni_Trasmesse (GrupOpe, Operatore, AnnoSolare, Periodo, "
                           "CodDiret, AnnGest, NumPratica, NumTrasm) VALUES ('Z', 9001, ?, ?, 55, '2018', "
                           "'P1', ?)"),
            {QString::fromLatin1(anno), QString::fromLatin1(periodo), numero});
    };
    // The flag locks the questionnaire by itself, so it must be down while the periods are
    // compared.
    c->RendicontoTrasmesso = false;
    c->MessaggioBloccoQuestionario = "prima";
    trasmetti("2019", "1", 1);
    trasmetti("2019", "2", 1);
    // When nothing locks, the message keeps its old text. Callers must look at the returned value,
    // not at whether the message is empty.
    EXPECT_FALSE(rules::VerificaQuestionarioBloccato(c.ctx()));
    EXPECT_EQ(c->MessaggioBloccoQuestionario, "prima");
    // The current period transmitted again does not lock itself.
    trasmetti("2019", "2", 2);
    EXPECT_FALSE(rules::VerificaQuestionarioBloccato(c.ctx()));
    // Period 3 comes after both transmitted periods of 2019, so nothing later exists.
    c->Periodo = "3";
    EXPECT_FALSE(rules::VerificaQuestionarioBloccato(c.ctx()));
    // Now the transmitted period 2 is later than the current one.
    c->Periodo = "1";
    EXPECT_TRUE(rules::VerificaQuestionarioBloccato(c.ctx()));
    EXPECT_EQ(c->MessaggioBloccoQuestionario.toStdString(),
              "Per l'attività selezionata è già stato trasmesso il questionario semestrale per periodi "
              "successivi a "
              "quello attuale.\r\nNon sarà pertanto possibile apportare alcuna modifica alla situazione già "
              "dichiarata/certificata");
    // A later year locks every period of the earlier one, compared as numbers.
    c->AnnoSolare = "2020";
    c->Periodo = "3";
    // 2021/1 is later than 2020/3 although its period is lower: the year is compared first and the
    // period matters only within the same year.
    trasmetti("2021", "1", 1);
    EXPECT_TRUE(rules::VerificaQuestionarioBloccato(c.ctx()));
    // Another project's transmissions do not count.
    c->NumPratica = "P2";
    EXPECT_FALSE(rules::VerificaQuestionarioBloccato(c.ctx()));
    // P2 has no transmissions, so this lock and its different message come from the flag alone.
    c->RendicontoTrasmesso = true;
    EXPECT_TRUE(rules::VerificaQuestionarioBloccato(c.ctx()));
    EXPECT_TRUE(c->MessaggioBloccoQuestionario.startsWith(
        "Per l'attività selezionata è già stato stampato il mod. R/1 in definitivo.\r\nNon sarà"));
}

// A project printed in final form: record data, a release record and one printed check list for
// each of the two operations. Everything the unlock should undo is filled, and so is the check
// list of operation 78 that it must leave alone.
class SbloccaR1 : public StatoRendiconto
{
protected:
    SbloccaR1()
    {
        Rendiconto("55");
        Esegui("UPDATE Rendiconti SET DataVerbale = '01/01/2020', NoteVerbale = 'nota', Esito = 'OK'");
        Esegui("INSERT INTO VerbaleSvincoloSaldo (NumPratica, AnnoGestione) VALUES ('P1', '2018')");
        Esegui("INSERT INTO OperazioneCheckList (IdOperazione, Periodo, CodItem, DescControllo, IdIndice, "
               "CodIndice, "
               "IdIndicatore, CodIndicatore, NumCheckList, CodTipoCheckList, FlagLuogoControllo, "
               "Id_Convenzione, "
               "FlagStampata, DataStampa, FlagBloccante, VoceCompleta, DataStampaTX) VALUES "
               "(77, '1', 1, 'x', 1, 'I', 1, 'C', 1, 'T', 'L', 1, 'S', '2020-01-01', 'N', 'S', '20200101'), "
               "(78, '1', 1, 'x', 1, 'I', 1, 'C', 1, 'T', 'L', 1, 'S', '2020-01-01', 'N', 'S', '20200101')");
    }
    // Gathers what the unlock may change into one list, so a comparison with an earlier copy also
    // shows a change left halfway.
    QStringList Stato()
    {
        return Righe("SELECT 'V' || count(*) FROM VerbaleSvincoloSaldo") +
               Righe("SELECT IdAttivita, RendicontoTrasmesso FROM Corsi ORDER BY IdAttivita") +
               Righe("SELECT NumVerbale, DataVerbale, NoteVerbale, Esito FROM Rendiconti") +
               Righe("SELECT IdOperazione, FlagStampata, DataStampa, DataStampaTX FROM OperazioneCheckList "
                     "ORDER BY IdOperazione");
    }
};

TEST_F(SbloccaR1, RiportaIlProgettoIndietroTuttoInsieme)
{
    c->RendicontoTrasmesso = true;
    // One answer for each of the two questions, queued before the call that asks them.
    c.messaggi.Rispondi(Risposta::Si);
    c.messaggi.Rispondi(Risposta::Si);
    rules::SbloccaR1(c.ctx());
    // The printed flag goes down for both activities of the project, but only operation 77, that
    // of the selected activity, gets its check list reopened. The cleared note and DataStampaTX
    // become empty text, while the other cleared fields become null.
    EXPECT_EQ(Stato(), QStringList({"V0", "10|false", "11|false", "<NULL>|<NULL>||<NULL>", "77|N|<NULL>|",
                                    "78|S|2020-01-01|20200101"}));
    const auto& mostrati = c.messaggi.Mostrati();
    // Two questions followed by two notices.
    ASSERT_EQ(mostrati.size(), 4u);
    EXPECT_EQ(mostrati[0].testo, "Procedere allo sblocco dell'R1 per la praticaP1 ?");
    EXPECT_EQ(mostrati[0].titolo, "Conferma sblocco stato 60");
    EXPECT_EQ(mostrati[1].titolo, "Verifiche su Centrale effettuate?");
    EXPECT_EQ(mostrati[2].testo, "Sblocco del Rendiconto eseguito.");
    EXPECT_EQ(mostrati[3].testo, "Verifica/Aggiorna le rate di acconto.");
    EXPECT_TRUE(c->RendicontoTrasmesso); // the selection keeps its value until reloaded
}

TEST_F(SbloccaR1, UnNoOUnErroreNonCambianoNulla)
{
    const QStringList prima = Stato();
    // The first turn refuses the first question, so the second is never asked; the next accepts it
    // and refuses the second. Both must leave the data as they were, with one and two messages
    // shown.
    for (const Risposta prima_risposta : {Risposta::No, Risposta::Si}) {
        c.messaggi.Azzera();
        c.messaggi.Rispondi(prima_risposta);
        if (prima_risposta == Risposta::Si) {
            c.messaggi.Rispondi(Risposta::No);
        }
        rules::SbloccaR1(c.ctx());
        EXPECT_EQ(Stato(), prima);
        EXPECT_EQ(c.messaggi.Mostrati().size(), prima_risposta == Risposta::No ? 1u : 2u);
    }
    // The last change fails: the earlier ones are rolled back with it, no success is shown.
    Esegui(
        "CREATE TRIGGER rifiuta BEFORE UPDATE ON OperazioneCheckList BEGIN SELECT RAISE(ABORT, 'no'); END");
    c.messaggi.Azzera();
    c.messaggi.Rispondi(Risposta::Si);
    c.messaggi.Rispondi(Risposta::Si);
    EXPECT_THROW(rules::SbloccaR1(c.ctx()), platform::Errore);
    EXPECT_EQ(Stato(), prima);
    // Only the two questions were shown: the error reaches the caller as an exception.
    EXPECT_EQ(c.messaggi.Mostrati().size(), 2u);
}

TEST(RestituisciVuoto, TestoVuoto)
{
    // The argument is ignored in the result: the variant holds an empty QString, not a variant
    // without a type.
    const QVariant vuoto = rules::RestituisciVuoto(42);
    EXPECT_EQ(vuoto.typeId(), QMetaType::QString);
    EXPECT_TRUE(vuoto.toString().isEmpty());
}
