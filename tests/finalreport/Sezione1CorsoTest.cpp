/*
 * Exercises the first section of the final report against a database, from the first use of a
 * project to cancellation and overall totals. The fixture prepares one small family of activities,
 * and each test changes flags with SQL, calls a function and reads the tables back. Two columns
 * drive most of the flow: Rendicontato for the declared side and Certificato for the recognised
 * side, where empty means not yet handled. The context object c is shared state, since functions
 * read the project structure and the lock from it and also write the selected activity into it.
 */
#include "finalreport/Sezione1Corso.h"

#include "PraticaRendiconto.h"
#include "platform/Errore.h"

namespace {

using finalreport::ModoConsuntivo;
using finalreport::ModoRiconosciuto;

// Project P1 of a call made of projects: activity 20 is a project ("P") ending at state 40, its merged
// course 21, the ordinary courses 10 and 11 of the fixture, and an intervention 22 in course 10. The
// approved cost codes of 20 map to two macro cost pairs, one of a group that does not count.
class Sezione1CorsoTest : public prova::PraticaRendiconto
{
protected:
    Sezione1CorsoTest()
    {
        // The structure is held both in the database and in the context, so the two are set to the
        // same value. A test that alters just one of them creates a disagreement, as the one on
        // cleaning does on purpose.
        Esegui("UPDATE Direttiva SET StrutturaProgetto = 'S' WHERE CodDiret = 55");
        c->StrutturaProgetto = QStringLiteral("S");
        c->DescrizioneDirettiva = QStringLiteral("BANDO CINQUANTACINQUE");
        c->EtichettaAnnGest = QStringLiteral("2017/2018");
        c->NumDetermina = QStringLiteral("0123");
        c->DataDetermina = QStringLiteral("20/05/2018");
        Attivita(20, "P1", 3, "PROGETTO");
        Attivita(21, "P1", 4, "CORSO ACCORPATO");
        Attivita(22, "P1", 5, "INTERVENTO");
        // This update touches all the activities, so it must run before the ones below that single
        // out 20, 21 and 22; run later, it would turn the project and the intervention back into
        // ordinary courses.
        Esegui("UPDATE Corsi SET TipoAttivita = 'C', ProgrAccorp = 0, Rendicontato = '', Certificato = ''");
        Esegui("UPDATE Corsi SET TipoAttivita = 'P', StatoAvanzamento = 40 WHERE IdAttivita = 20");
        Esegui("UPDATE Corsi SET ProgrAccorp = 1, IdCorsoPrincipale = 20 WHERE IdAttivita = 21");
        Esegui("UPDATE Corsi SET TipoAttivita = 'I', IdCorsoPadre = 10 WHERE IdAttivita = 22");
        // The loop number serves as cost item, group and cost alike, so 1 maps to the pair 21/1
        // and 2 to the pair 21/2, with 100 euro approved for each. Tests rely on this: the macro
        // item 21 totals 200, and the part in group 1 alone 100.
        for (const int spesa : {1, 2}) {
            Esegui("INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, "
                   "StatoAvanzamentoSpesa, Cod_Gruppo, Cod_Spesa, Tot_Euro, TotEuro) VALUES (20, 21, ?, 0, ?, ?, 100, "
                   "100)",
                   {spesa, spesa, spesa});
            Esegui("INSERT INTO CdC_Ms (Cod_Gruppo, Cod_Spesa, CodDiret, AnnGest, Cod_Gruppo_M, Cod_Spesa_M) VALUES "
                   "(?, ?, 55, '2018', 21, ?)",
                   {spesa, spesa, spesa});
        }
        // Another call's map is not read.
        Esegui("INSERT INTO CdC_Ms (Cod_Gruppo, Cod_Spesa, CodDiret, AnnGest, Cod_Gruppo_M, Cod_Spesa_M) VALUES "
               "(1, 1, 71, '2018', 99, 99)");
        // Group 1 counts in the calculation and group 2 does not, which is what separates the two
        // first-use functions and the two approved totals.
        Esegui("INSERT INTO Centri_di_Costo (Cod_Gruppo, Concorre_Calcolo) VALUES (1, 'S'), (2, 'N')");
    }

    // A table name cannot be bound as a parameter, so it is put into the text of the statement;
    // the callers pass literals. The activity number is bound.
    qlonglong Conta(const char* tabella, int id)
    {
        return db().ValoreScalare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IdAttivita = ?").arg(tabella), {id})
            .toLongLong();
    }
    QVariant Campo(int id, const char* campo)
    {
        return db().ValoreScalare(QStringLiteral("SELECT %1 FROM Corsi WHERE IdAttivita = ?").arg(campo), {id});
    }
    // Every row of the tables a cancellation touches, as text, to compare before and after.
    QString Fotografia()
    {
        // Each query fixes the order of its rows, so equal contents give equal text. A null and an
        // empty string both become empty text here, so a change from one to the other would go
        // unnoticed.
        QString testo;
        for (const char* sql : {"SELECT * FROM Corsi ORDER BY IdAttivita", "SELECT * FROM Consuntivi ORDER BY 1, 3, 4",
                                "SELECT * FROM TblMaturati ORDER BY 1, 2, 3", "SELECT * FROM Riconosciuti ORDER BY 1, 3, 4"}) {
            platform::Istruzione query(db(), QString::fromLatin1(sql));
            while (query.Avanza()) {
                for (int colonna = 0; colonna < query.NumeroColonne(); ++colonna) {
                    testo += query.Valore(colonna).toString() + QLatin1Char('|');
                }
                testo += QLatin1Char('\n');
            }
        }
        return testo;
    }
};

TEST_F(Sezione1CorsoTest, PrimoUsoDelProgettoUnaVoltaSola)
{
    // The second pass must change nothing: the counts below would be 4 instead of 2 if the rows
    // were inserted again.
    for (int volta = 0; volta < 2; ++volta) {
        finalreport::InizializzaProgettoConsuntivo(*c, 20);
    }
    EXPECT_EQ(Campo(20, "Rendicontato"), "S");
    EXPECT_EQ(Campo(20, "RendOre").toInt(), 0);
    // A null also converts to 0, so the check on the value above would pass for an empty column;
    // this one proves that a real 0 was written.
    EXPECT_FALSE(Campo(20, "RendOre").isNull());
    EXPECT_EQ(Conta("Consuntivi", 20), 2);
    EXPECT_EQ(Conta("TblMaturati", 20), 2);
    // The sum is 1+2, so 3 shows that both macro pairs were written, with activity 20 as its own
    // main course and with zero amounts.
    EXPECT_EQ(db().ValoreScalare(QStringLiteral("SELECT SUM(Cod_Spesa_M) FROM Consuntivi WHERE IdAttivita = 20 AND "
                                                "IdCorsoPrincipale = 20 AND Totale_Spesa_Euro = 0")).toInt(), 3);

    // The recognised side takes only the pairs of groups that count, and leaves TblMaturati alone.
    finalreport::InizializzaProgettoRiconosciuto(*c, 20);
    finalreport::InizializzaProgettoRiconosciuto(*c, 20);
    EXPECT_EQ(Campo(20, "Certificato"), "S");
    EXPECT_EQ(Conta("Riconosciuti", 20), 1);
    EXPECT_EQ(Conta("TblMaturati", 20), 2);

    // An ordinary course is not a project: nothing happens.
    finalreport::InizializzaProgettoConsuntivo(*c, 10);
    EXPECT_EQ(Campo(10, "Rendicontato"), "");
}

TEST_F(Sezione1CorsoTest, PrimoUsoDiUnProgettoSoppressoONonConcluso)
{
    // Progress and suppression cause: a project at state 40 but suppressed with cause 5, one that
    // stopped at 30, and one without a state. None of them can be reported.
    const std::pair<QVariant, QVariant> casi[] = {{40, 5}, {30, QVariant()}, {QVariant(), QVariant()}};
    for (const auto& [stato, causa] : casi) {
        Esegui("UPDATE Corsi SET Rendicontato = '', Certificato = '', StatoAvanzamento = ?, CausaleSoppressione = ?, "
               "RendOre = 5 WHERE IdAttivita = 20",
               {stato, causa});
        // A row left over from earlier, together with the 5 hours set above, shows that the first
        // use clears old data as well as marking the project N.
        Esegui("INSERT INTO Consuntivi (IdAttivita) VALUES (20)");
        finalreport::InizializzaProgettoConsuntivo(*c, 20);
        EXPECT_EQ(Campo(20, "Rendicontato"), "N");
        EXPECT_TRUE(Campo(20, "RendOre").isNull());
        EXPECT_EQ(Conta("Consuntivi", 20), 0);
        // The recognised side still marks the project as certified, S and not N, but writes no
        // cost rows for it.
        finalreport::InizializzaProgettoRiconosciuto(*c, 20);
        EXPECT_EQ(Campo(20, "Certificato"), "S");
        EXPECT_EQ(Conta("Riconosciuti", 20), 0);
    }
}

TEST_F(Sezione1CorsoTest, PuliziaDeiProgettiNonGestitiAllaChiusura)
{
    struct Caso
    {
        QVariant fineCorso;
        bool dataResta;
    };
    // The end date is erased only when FineCorso is 0; with 1 or with null it stays. The three
    // cases are otherwise alike, and each sets the project up again because the cleaning of the
    // previous one has emptied it.
    for (const Caso& caso : {Caso{1, true}, Caso{0, false}, Caso{QVariant(), true}}) {
        Esegui("UPDATE Corsi SET Rendicontato = '', DataFine = '2018-12-31', FineCorso = ? WHERE IdAttivita = 20",
               {caso.fineCorso});
        finalreport::InizializzaProgettoConsuntivo(*c, 20);
        ASSERT_EQ(Campo(20, "Rendicontato"), "S");
        Esegui("INSERT INTO Riconosciuti (IdAttivita) VALUES (20)");
        // The project is cleaned because no course under it has been handled. The return value
        // tells whether the cleaning could be decided, not whether something was deleted: it is
        // true also below, where the data stay.
        EXPECT_TRUE(finalreport::PulisciProgettiNonGestiti(*c, ModoConsuntivo));
        EXPECT_EQ(Campo(20, "Rendicontato"), "");
        EXPECT_TRUE(Campo(20, "RendOre").isNull());
        EXPECT_EQ(Campo(20, "DataFine").isNull(), !caso.dataResta);
        EXPECT_EQ(Conta("Consuntivi", 20) + Conta("TblMaturati", 20) + Conta("Riconosciuti", 20), 0);
    }

    // A project with a handled merged course keeps everything; so does a locked report.
    finalreport::InizializzaProgettoConsuntivo(*c, 20);
    Esegui("UPDATE Corsi SET Rendicontato = 'S' WHERE IdAttivita = 21");
    EXPECT_TRUE(finalreport::PulisciProgettiNonGestiti(*c, ModoConsuntivo));
    EXPECT_EQ(Campo(20, "Rendicontato"), "S");
    Esegui("UPDATE Corsi SET Rendicontato = '' WHERE IdAttivita = 21");
    // Course 21 is no longer handled at this point, so the lock alone is what keeps the project.
    c->RendicontoTrasmesso = true;
    EXPECT_TRUE(finalreport::PulisciProgettiNonGestiti(*c, ModoConsuntivo));
    EXPECT_EQ(Campo(20, "Rendicontato"), "S");

    // A structure neither "S" nor "N" is refused and writes nothing.
    c->RendicontoTrasmesso = false;
    c->StrutturaProgetto.clear();
    EXPECT_FALSE(finalreport::PulisciProgettiNonGestiti(*c, ModoConsuntivo));
    EXPECT_EQ(Conta("Consuntivi", 20), 2);
}

TEST_F(Sezione1CorsoTest, AvantiSegueLeRegoleDOrdine)
{
    // The project itself is not handled.
    auto esito = finalreport::VerificaAvanti(*c, ModoConsuntivo, 20, 0);
    EXPECT_FALSE(esito.apri);
    EXPECT_TRUE(esito.messaggio.testo.startsWith(QStringLiteral("E' stato selezionato un Progetto rientrante")));

    // A merged course whose main course is a project not yet handled: the project is set up and the
    // course opens, without the main-course message.
    esito = finalreport::VerificaAvanti(*c, ModoConsuntivo, 21, 1);
    // The order matters: the project is marked S first, and then the rule that the main course be
    // handled is satisfied. Without that step this call would end like the next one, whose main
    // course is an ordinary one.
    EXPECT_TRUE(esito.apri);
    EXPECT_EQ(c->IdCorsoPrincipale, 20);
    EXPECT_EQ(c->IdAttivita, 21);
    EXPECT_EQ(Campo(20, "Rendicontato"), "S");

    // The main course is an ordinary course not yet handled.
    Esegui("UPDATE Corsi SET IdCorsoPrincipale = 10 WHERE IdAttivita = 21");
    esito = finalreport::VerificaAvanti(*c, ModoConsuntivo, 21, 1);
    EXPECT_FALSE(esito.apri);
    EXPECT_TRUE(esito.messaggio.testo.endsWith(QStringLiteral("Gestire prima il corso principale.")));
    // N is enough to open the way: a main course declared withdrawn counts as handled. The
    // recognised mode looks at Certificato instead, which is still empty for course 10, so the
    // same selection is refused there.
    Esegui("UPDATE Corsi SET Rendicontato = 'N' WHERE IdAttivita = 10");
    EXPECT_TRUE(finalreport::VerificaAvanti(*c, ModoConsuntivo, 21, 1).apri);
    EXPECT_FALSE(finalreport::VerificaAvanti(*c, ModoRiconosciuto, 21, 1).apri);

    // A main course that cannot be found, or none at all: message A.
    for (const QVariant& principale : {QVariant(999), QVariant()}) {
        Esegui("UPDATE Corsi SET IdCorsoPrincipale = ? WHERE IdAttivita = 21", {principale});
        esito = finalreport::VerificaAvanti(*c, ModoConsuntivo, 21, 1);
        EXPECT_FALSE(esito.apri);
        EXPECT_TRUE(esito.messaggio.testo.contains(QStringLiteral("impossibile reperire il corso principale")));
        EXPECT_EQ(esito.messaggio.icona, platform::Icona::Critico);
    }

    // An intervention after its course.
    Esegui("UPDATE Corsi SET Rendicontato = '' WHERE IdAttivita = 10");
    esito = finalreport::VerificaAvanti(*c, ModoConsuntivo, 22, 0);
    EXPECT_FALSE(esito.apri);
    // The parent is written into the context even though the selection is refused, so its presence
    // there does not mean that the activity was opened.
    EXPECT_EQ(c->IdCorsoPadre, 10);
    Esegui("UPDATE Corsi SET Rendicontato = 'S' WHERE IdAttivita = 10");
    EXPECT_TRUE(finalreport::VerificaAvanti(*c, ModoConsuntivo, 22, 0).apri);
    // A parent that does not exist has its own message, worded for the course of reference and not
    // for the main course.
    Esegui("UPDATE Corsi SET IdCorsoPadre = 77 WHERE IdAttivita = 22");
    EXPECT_TRUE(finalreport::VerificaAvanti(*c, ModoConsuntivo, 22, 0).messaggio.testo.contains(
        QStringLiteral("impossibile reperire il corso di riferimento")));
}

// Read at opening: a locked report gets no first use of its projects.
TEST_F(Sezione1CorsoTest, AvantiNonScriveConIlRendicontoBloccato)
{
    c->RendicontoTrasmesso = true;
    // This is the same call that succeeds in the previous test. With the lock on, project 20 is
    // not set up, stays unhandled, and so its merged course is refused.
    const auto esito = finalreport::VerificaAvanti(*c, ModoConsuntivo, 21, 1);
    EXPECT_FALSE(esito.apri);
    EXPECT_EQ(Campo(20, "Rendicontato"), "");
    EXPECT_EQ(Conta("Consuntivi", 20), 0);
}

TEST_F(Sezione1CorsoTest, ElencoEAttivitaGestite)
{
    const auto voci = finalreport::CaricaComboCorsi(*c, ModoConsuntivo);
    // The five are the courses 10 and 11 and the added 20, 21 and 22; the project itself is in the
    // list too, although VerificaAvanti refuses it.
    ASSERT_EQ(voci.size(), 5u);
    EXPECT_EQ(voci.front().idAttivita, 10);
    EXPECT_EQ(voci.front().testo, "1 - 2018 - 0 - CORSO UNO");
    // The recognised list contains activities already handled on the declared side, so it is empty
    // now and holds all five further down, once Rendicontato is filled.
    EXPECT_TRUE(finalreport::CaricaComboCorsi(*c, ModoRiconosciuto).empty());
    EXPECT_FALSE(finalreport::Tutti_Gestiti(*c, ModoConsuntivo));
    Esegui("UPDATE Corsi SET Rendicontato = 'S'");
    // One activity is set to N to show that a withdrawn one counts as handled. The recognised mode
    // remains false because Certificato is still empty everywhere.
    Esegui("UPDATE Corsi SET Rendicontato = 'N' WHERE IdAttivita = 22");
    EXPECT_TRUE(finalreport::Tutti_Gestiti(*c, ModoConsuntivo));
    EXPECT_FALSE(finalreport::Tutti_Gestiti(*c, ModoRiconosciuto));
    EXPECT_EQ(finalreport::CaricaComboCorsi(*c, ModoRiconosciuto).size(), 5u);
    // Zero activities are never all handled.
    Esegui("DELETE FROM Corsi");
    EXPECT_FALSE(finalreport::Tutti_Gestiti(*c, ModoConsuntivo));
}

TEST_F(Sezione1CorsoTest, SalvaStatoAttivita)
{
    finalreport::StatoAttivitaDaSalvare stato;
    stato.durata = QStringLiteral("1.234");
    // Both activities start with a cause, a date, a certification and the sent flag, so the two
    // saves below can be compared field by field.
    Esegui("UPDATE Corsi SET CausaleSoppressione = 10, DataSoppressione = '2018-01-01', Certificato = 'S', "
           "RendicontoTrasmesso = 1 WHERE IdAttivita IN (10, 21)");
    // Saving the main course as reported writes the duration, 1.234 being 1234 days, and marks it
    // S. It also withdraws the certification and the sent flag, which no longer describe the new
    // data.
    finalreport::SalvaStatoAttivita(*c, 10, QStringLiteral("CORSO PRINCIPALE"), stato, true);
    EXPECT_EQ(Campo(10, "RendGiorni").toInt(), 1234);
    EXPECT_EQ(Campo(10, "Rendicontato"), "S");
    EXPECT_EQ(Campo(10, "Certificato"), "");
    EXPECT_EQ(Campo(10, "RendicontoTrasmesso").toInt(), 0);
    EXPECT_TRUE(Campo(10, "CausaleSoppressione").isNull());

    // A merged course only loses its cause and date.
    finalreport::SalvaStatoAttivita(*c, 21, QStringLiteral("CORSO ACCORPATO"), stato, false);
    EXPECT_TRUE(Campo(21, "DataSoppressione").isNull());
    EXPECT_EQ(Campo(21, "Rendicontato"), "");
    EXPECT_EQ(Campo(21, "Certificato"), "S");

    stato.nonRendicontato = true;
    stato.causale = 13;
    stato.dataSoppressione = QDate(2020, 3, 15);
    // For a withdrawn activity the cause and date are stored and the days become null, although
    // the record still carries the text 1.234: the withdrawal prevails over the typed duration.
    finalreport::SalvaStatoAttivita(*c, 11, QStringLiteral("CORSO PRINCIPALE"), stato, false);
    EXPECT_EQ(Campo(11, "CausaleSoppressione").toInt(), 13);
    // Ten characters are the date alone, so a time part in the stored text does not affect the
    // comparison.
    EXPECT_EQ(Campo(11, "DataSoppressione").toString().left(10), "2020-03-15");
    EXPECT_TRUE(Campo(11, "RendGiorni").isNull());
    EXPECT_EQ(Campo(11, "Rendicontato"), "N");
}

TEST_F(Sezione1CorsoTest, CancellazioniConAvvisiETransazione)
{
    finalreport::InizializzaProgettoConsuntivo(*c, 20);
    finalreport::InizializzaProgettoRiconosciuto(*c, 20);
    c->DirettivaPresente = QStringLiteral("S");
    EXPECT_EQ(finalreport::AvvisiCancellaConsuntivo(*c, 10, QStringLiteral("CORSO PRINCIPALE")).size(), 0u);
    // Warnings arise from dependants that have been handled, and N counts as handled. The
    // intervention 22 belongs to course 10 already; the merged course 21 is moved under it by the
    // next statement. The two warnings keep a fixed order, merged courses first.
    Esegui("UPDATE Corsi SET Rendicontato = 'N' WHERE IdAttivita = 22");
    Esegui("UPDATE Corsi SET Rendicontato = 'S', IdCorsoPrincipale = 10 WHERE IdAttivita = 21");
    const auto avvisi = finalreport::AvvisiCancellaConsuntivo(*c, 10, QStringLiteral("CORSO PRINCIPALE"));
    ASSERT_EQ(avvisi.size(), 2u);
    EXPECT_TRUE(avvisi[0].testo.endsWith(QStringLiteral("principale.\n\r\n\rContinuare con la cancellazione ?")));
    EXPECT_EQ(avvisi[1].titolo, "Cancella Dati di Consuntivo");
    // Project 20 has no dependants left, since 21 was moved away, so its one warning comes from
    // its certification. That warning depends on DirettivaPresente being S and disappears when the
    // field is cleared.
    const auto certificato = finalreport::AvvisiCancellaConsuntivo(*c, 20, QStringLiteral("CORSO DI PROGETTO"));
    ASSERT_EQ(certificato.size(), 1u);
    EXPECT_EQ(certificato[0].titolo, "Cancellazione Consuntivo");
    c->DirettivaPresente.clear();
    EXPECT_TRUE(finalreport::AvvisiCancellaConsuntivo(*c, 20, QStringLiteral("CORSO DI PROGETTO")).empty());

    // A failure midway leaves every table as it was.
    Esegui("CREATE TRIGGER Rifiuta BEFORE DELETE ON Riconosciuti BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    const QString prima = Fotografia();
    EXPECT_THROW(finalreport::CancellaDatiConsuntivo(*c, 20), platform::Errore);
    EXPECT_EQ(Fotografia(), prima);
    EXPECT_THROW(finalreport::CancellaDatiRiconosciuto(*c, 20), platform::Errore);
    EXPECT_EQ(Fotografia(), prima);
    Esegui("DROP TRIGGER Rifiuta");

    // The recognised cancellation keeps the declared side.
    finalreport::CancellaDatiRiconosciuto(*c, 20);
    EXPECT_EQ(Campo(20, "Certificato"), "");
    EXPECT_EQ(Campo(20, "Rendicontato"), "S");
    EXPECT_EQ(Conta("Consuntivi", 20), 2);
    // The accrued amounts go together with the recognised rows, even though the declared first use
    // had created them; the declared rows remain until the next cancellation.
    EXPECT_EQ(Conta("Riconosciuti", 20) + Conta("TblMaturati", 20), 0);
    finalreport::CancellaDatiConsuntivo(*c, 20);
    EXPECT_EQ(Campo(20, "Rendicontato"), "");
    EXPECT_EQ(Conta("Consuntivi", 20), 0);
}

TEST_F(Sezione1CorsoTest, GrigliaDelleVociEApprovatoCheConcorre)
{
    Esegui("INSERT INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione, Cod_MacroVoce_Visual) VALUES (21, "
           "'REALIZZAZIONE', 'B2'), (20, 'PREPARAZIONE', 'B1'), (29, 'DIFFUSIONE', 'B3'), (30, 'ALTRO', 'B4')");
    // The item 29 has a declared row of zero and nothing approved, the item 21 has both sides, and
    // 20 and 30 have neither.
    Esegui("INSERT INTO Consuntivi (IdAttivita, Cod_Gruppo_M, Cod_Spesa_M, Totale_Spesa_Euro) VALUES (20, 29, 1, 0), "
           "(20, 21, 1, 40.5)");
    const auto righe = finalreport::PopolaGrigliaSpese(*c, 20);
    // An item is listed if it appears on either side, even with a zero amount, so 29 is shown and
    // the two unused items are not. Its missing approved amount reads as 0.
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].codiceVisuale, "B2");
    EXPECT_DOUBLE_EQ(righe[0].preventivo, 200.0);
    EXPECT_DOUBLE_EQ(righe[0].consuntivo, 40.5);
    EXPECT_EQ(righe[1].descrizione, "DIFFUSIONE");
    EXPECT_EQ(righe[1].preventivo, 0.0);
    // The grid shows 200 approved for item 21, but this total takes just the 100 of group 1,
    // because group 2 does not count in the calculation.
    EXPECT_DOUBLE_EQ(finalreport::CalcolaApprovatoAttivita(*c, 20), 100.0);
}

// The display codes are text ("1", "17", "2", "62"): both lists show them in numeric order.
TEST_F(Sezione1CorsoTest, VociInOrdineNumericoDelCodiceVisuale)
{
    // The item 21, approved by the fixture, is not described here, and so neither list shows it:
    // the expected four codes are exactly those described.
    Esegui("INSERT INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione, Cod_MacroVoce_Visual) VALUES (1, 'UNO', '1'), "
           "(17, 'DICIASSETTE', '17'), (2, 'DUE', '2'), (62, 'SESSANTADUE', '62')");
    // The grid does not need this flag, but the overall list takes in only activities marked as
    // reported and would be empty without it.
    Esegui("UPDATE Corsi SET Rendicontato = 'S' WHERE IdAttivita = 20");
    Esegui("INSERT INTO Consuntivi (IdAttivita, Cod_Gruppo_M, Cod_Spesa_M, Totale_Spesa_Euro) VALUES (20, 62, 1, 4), "
           "(20, 2, 1, 2), (20, 17, 1, 3), (20, 1, 1, 1)");
    QStringList griglia;
    for (const finalreport::RigaSpeseSezione1& riga : finalreport::PopolaGrigliaSpese(*c, 20)) {
        griglia << riga.codiceVisuale;
    }
    // The inner parentheses keep the commas of the braced list from being read as separate
    // arguments of the macro.
    EXPECT_EQ(griglia, (QStringList{"1", "2", "17", "62"}));
    QStringList complessivi;
    for (const finalreport::RigaSpeseSezione1& riga : finalreport::CaricaDatiComplessivi(*c).righe) {
        complessivi << riga.codiceVisuale;
    }
    EXPECT_EQ(complessivi, (QStringList{"1", "2", "17", "62"}));
}

TEST_F(Sezione1CorsoTest, TabelleDiLavoroDelRiconosciutoEDelConsuntivo)
{
    // The working rows of the recognised side: the activity's macro cost pairs, its main course.
    Esegui("UPDATE Corsi SET IdCorsoPrincipale = 7 WHERE IdAttivita = 20");
    // A leftover row of another activity shows that loading empties the whole working table, not
    // just the rows of the activity being opened.
    Esegui("INSERT INTO Riconosciuti_Provvi (IdAttivita) VALUES (99)");
    c->Sezione1Riaperta = true;
    finalreport::CaricaRiconosciutiProvvi(*c, 20, QStringLiteral("Inserisci"), QStringLiteral("CORSO DI PROGETTO"));
    EXPECT_EQ(Conta("Riconosciuti_Provvi", 99), 0);
    // On insertion the rows come from the approved pairs, and both are taken, including the one of
    // the group that does not count. The first use of a recognised project would have written one.
    EXPECT_EQ(Conta("Riconosciuti_Provvi", 20), 2);
    EXPECT_EQ(Valore("SELECT MIN(IdCorsoPrincipale) FROM Riconosciuti_Provvi").toInt(), 7);
    EXPECT_FALSE(c->Sezione1Riaperta);
    // The two columns get different values so that the sums tell them apart: E adds the euro
    // column, 2 x 10.10, and L the other one, 2 x 1. An unknown letter gives 0 and no error.
    Esegui("UPDATE Riconosciuti_Provvi SET Totale_Spesa = 1, Totale_Spesa_Euro = 10.10");
    finalreport::SalvaRiconosciuti(*c, 20, false, QStringLiteral("CORSO DI PROGETTO"));
    EXPECT_EQ(Conta("Riconosciuti", 20), 2);
    EXPECT_DOUBLE_EQ(finalreport::SommaTotaleSpesa(*c, 20, finalreport::TabellaSezione1::Riconosciuti, "E", true), 20.20);
    EXPECT_DOUBLE_EQ(finalreport::SommaTotaleSpesa(*c, 20, finalreport::TabellaSezione1::Riconosciuti, "L", true), 2);
    EXPECT_EQ(finalreport::SommaTotaleSpesa(*c, 20, finalreport::TabellaSezione1::Riconosciuti, "X", true), 0.0);
    // On modification the working rows are filled from the saved ones, which is why the sum is
    // again 20.20 and not zero.
    finalreport::CaricaRiconosciutiProvvi(*c, 20, QStringLiteral("Modifica"), QString());
    EXPECT_DOUBLE_EQ(finalreport::SommaTotaleSpesa(*c, 20, finalreport::TabellaSezione1::RiconosciutiProvvi, "E", true),
                     20.20);

    // The declared side: a withdrawn activity loses its rows and its accrued amounts.
    Esegui("INSERT INTO Consuntivi_Provvi (IdAttivita, Cod_Gruppo_M, Cod_Spesa_M, Totale_Spesa_Euro) VALUES (20, 21, 1, 5)");
    // The first use writes two declared rows, and saving replaces them with the single working
    // row; had it added to them, the count would be 3.
    finalreport::InizializzaProgettoConsuntivo(*c, 20);
    finalreport::SalvaConsuntivi(*c, 20, false, QStringLiteral("CORSO DI PROGETTO"));
    EXPECT_EQ(Conta("Consuntivi", 20), 1);
    finalreport::SalvaConsuntivi(*c, 20, false, QStringLiteral("ALTRO"));
    EXPECT_EQ(Conta("Consuntivi", 20), 1);
    // The third argument marks the activity as withdrawn. Then nothing is copied from the working
    // table, although its row is still there, and the accrued rows made by the first use go as
    // well.
    finalreport::SalvaConsuntivi(*c, 20, true, QString());
    EXPECT_EQ(Conta("Consuntivi", 20) + Conta("TblMaturati", 20), 0);
}

TEST_F(Sezione1CorsoTest, TotaliComplessiviDelleAttivitaRendicontate)
{
    // No activity is marked as reported yet, and the result says so through its own flag, so that
    // a caller can tell this from totals that happen to be zero.
    EXPECT_FALSE(finalreport::CaricaDatiComplessivi(*c).attivitaRendicontate);
    Esegui("INSERT INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione, Cod_MacroVoce_Visual) VALUES (21, "
           "'REALIZZAZIONE', 'B2'), (20, 'PREPARAZIONE', 'B1'), (29, 'DIFFUSIONE', 'B3')");
    Esegui("UPDATE Corsi SET Rendicontato = 'S' WHERE IdAttivita IN (10, 20)");
    // Activity 11 is not marked as reported, so its 5000 approved and 999 declared must stay out
    // of everything below. The 200 that the fixture approved for item 21 of activity 20 do count.
    Esegui("INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, StatoAvanzamentoSpesa, "
           "Tot_Euro) VALUES (10, 20, 1, 0, 1000), (11, 20, 1, 0, 5000)");
    Esegui("INSERT INTO Consuntivi (IdAttivita, Cod_Gruppo_M, Cod_Spesa_M, Totale_Spesa_Euro) VALUES (20, 20, 1, "
           "250.5), (10, 29, 1, -30), (11, 21, 1, 999)");
    const auto dati = finalreport::CaricaDatiComplessivi(*c);
    // B1 gathers the 1000 approved for activity 10 and the 250.5 declared for activity 20, so a
    // row spans activities. B2 is listed for its approved amount alone.
    ASSERT_EQ(dati.righe.size(), 2u);
    EXPECT_EQ(dati.righe[0].codiceVisuale, "B1");
    EXPECT_DOUBLE_EQ(dati.righe[0].preventivo, 1000);
    EXPECT_DOUBLE_EQ(dati.righe[0].consuntivo, 250.5);
    EXPECT_EQ(dati.righe[1].codiceVisuale, "B2");
    // The negative declared sum is not listed, yet lowers the total.
    EXPECT_DOUBLE_EQ(dati.totalePreventivo, 1200);
    // 250.5 minus 30 gives 220.5, so the total cannot be obtained by adding up the listed rows.
    // The approved total does match them: 1000 plus 200.
    EXPECT_DOUBLE_EQ(dati.totaleConsuntivo, 220.5);
}

} // namespace

namespace {

// An intervention's first load finds the project's final-report row missing: it is made, the
// program goes on.
TEST_F(Sezione1CorsoTest, RigaDiRendicontoMancanteCreata)
{
    // Emptying the table recreates the missing row. The call is then made twice, since it has to
    // be harmless when the row exists: a second insertion would make the count 2.
    Esegui("DELETE FROM Rendiconti");
    finalreport::AssicuraRendiconto(*c);
    finalreport::AssicuraRendiconto(*c);
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM Rendiconti WHERE NumPratica = 'P1'").toInt(), 1);
}

} // namespace
