/*
 * Checks the cancelling of a cost declaration: first the questions and refusals that come before
 * it, then the deletion itself. The tests fill the tables of transmitted and printed declarations,
 * queue the user's answer where one is needed, call the function and compare both the messages
 * shown and the rows left. The deletion is expected to remove the confirmation of the current
 * activity together with the prints of this and later periods, or nothing at all when a statement
 * fails.
 */
#include "declaration/AnnullamentoDichiarazione.h"

#include <gtest/gtest.h>

#include "DichiarazioneDiProva.h"

namespace {

using platform::Risposta;

// Project P1 (call 55-2018, operator Z 9001), period 1 of 2024; the costs window shows activity 10.
class Annullamento : public prova::DichiarazioneDiProva
{
public:
    // Confirmations are kept per activity, so an activity has to be set before one can be recorded
    // or cancelled.
    Annullamento() { c->IdAttivitaRiepilogo = 10; }

    void Trasmessa(const char* anno, const char* periodo)
    {
        db().Esegui(
            QStringLiteral("INSERT INTO Dichiarazioni_Trasmesse (GrupOpe, Operatore, AnnoSolare, Periodo, "
                           "CodDiret, AnnGest, NumPratica, NumTrasm) VALUES ('Z', 9001, ?, ?, 55, '2018', "
                           "'P1', 1)"),
            {anno, periodo});
    }
    // The defaults give a print of the project under test; pratica and direttiva are changed to
    // make rows that a cancellation must leave alone.
    void Stampata(const char* anno, const char* periodo, const char* pratica = "P1", int direttiva = 55)
    {
        db().Esegui(
            QStringLiteral("INSERT INTO Dichiarazioni_Stampate (GrupOpe, Operatore, AnnoSolare, Periodo, "
                           "CodDiret, AnnGest, NumPratica, DataStampa) VALUES ('Z', 9001, ?, ?, ?, '2018', "
                           "?, '01/04/2024')"),
            {anno, periodo, direttiva, pratica});
    }
    // One string per row, columns joined by "|", as in "P1|55|2024|1". The ORDER BY makes the
    // lists comparable whatever the order of insertion.
    QStringList Stampe()
    {
        return Righe(
            QStringLiteral("SELECT NumPratica, CodDiret, AnnoSolare, Periodo FROM Dichiarazioni_Stampate "
                           "ORDER BY NumPratica, CodDiret, AnnoSolare, Periodo"));
    }
    QStringList Conferme()
    {
        return Righe(QStringLiteral("SELECT IdAttivita, AnnoSolare, Periodo FROM Conferma_Dichiarazioni "
                                    "ORDER BY IdAttivita, AnnoSolare"));
    }
};

// Each case leads to exactly one message, and the cases follow the precedence of the checks:
// transmissions refuse outright, prints only ask or inform, and with neither a plain confirmation
// is asked.
TEST_F(Annullamento, LeVerificheNellOrdineConIloroMessaggi)
{
    const struct
    {
        std::function<void(Annullamento&)> prepara;
        Risposta risposta;
        bool esito;
        const char* titolo;
        const char* frase;
    } casi[] = {
        {[](Annullamento& t) { t.Trasmessa("2024", "2"); }, Risposta::Ok, false,
         "Annullamento non effettuabile.", "per un periodo successivo"},
        // A later transmission refuses even when this period was printed too.
        {[](Annullamento& t) {
             t.Trasmessa("2025", "1");
             t.Stampata("2024", "1");
         },
         Risposta::Ok, false, "Annullamento non effettuabile.", "Impossibile annullare"},
        {[](Annullamento& t) { t.Trasmessa("2024", "1"); }, Risposta::Ok, false,
         "Annullamento non effettuabile.", "di questo periodo"},
        {[](Annullamento& t) {
             // This period and a later one are both printed, which gives a wording of its own;
             // with only the later print, as in the next case, the text and title differ.
             t.Stampata("2024", "1");
             t.Stampata("2024", "3");
         },
         Risposta::Ok, true, "Informazioni", "per il periodo selezionato e per almeno un periodo successivo"},
        {[](Annullamento& t) { t.Stampata("2025", "1"); }, Risposta::Annulla, false, "Conferma annullamento.",
         "a quello selzionato"},
        {[](Annullamento& t) {
             // 4/2023 has the higher period number but the lower year, so it must not count as a
             // later period: the message speaks of 1/2024 alone.
             t.Stampata("2024", "1");
             t.Stampata("2023", "4");
         },
         Risposta::Ok, true, "Informazioni",
         "una nuova stampa per il periodo 1/2024\r\nPer poter trasmettere."},
        {[](Annullamento&) {}, Risposta::Annulla, false, "Annullamento Dichiarazione.",
         "Si intende cancellare la precedente dichiarazione?"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.titolo);
        // All cases run on one database and one message recorder, so rows and messages of the
        // previous case are cleared first.
        Esegui("DELETE FROM Dichiarazioni_Trasmesse");
        Esegui("DELETE FROM Dichiarazioni_Stampate");
        c.messaggi.Azzera();
        caso.prepara(*this);
        c.messaggi.Rispondi(caso.risposta);
        const QStringList prima = Stampe();
        EXPECT_EQ(declaration::VerificaPeriodoAnnullabile(*c), caso.esito);
        // An ASSERT, because the lines below index the first message and would read past the end
        // of an empty list.
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1U);
        EXPECT_EQ(c.messaggi.Mostrati()[0].titolo, caso.titolo);
        EXPECT_TRUE(c.messaggi.Mostrati()[0].testo.contains(QString::fromUtf8(caso.frase)))
            << c.messaggi.Mostrati()[0].testo.toStdString();
        EXPECT_EQ(Stampe(), prima); // the checks change nothing
    }
}

TEST_F(Annullamento, CancellaQuestoEIPeriodiSeguentiDellaSolaPratica)
{
    // Recorded twice on purpose: the second call must not add a second row for the same activity
    // and period.
    declaration::RegistraConferma(*c);
    declaration::RegistraConferma(*c);
    c->IdAttivitaRiepilogo = 20;
    declaration::RegistraConferma(*c);
    c->IdAttivitaRiepilogo = 10;
    EXPECT_TRUE(declaration::DichiarazioneConfermata(*c));
    EXPECT_EQ(Conferme(), (QStringList{"10|2024|1", "20|2024|1"})); // one row each
    // Of these six prints only 1/2024, 3/2024 and 1/2025 of P1 under call 55 go. 4/2023 is
    // earlier, and the last two differ in project or call.
    Stampata("2023", "4");
    Stampata("2024", "1");
    Stampata("2024", "3");
    Stampata("2025", "1");
    Stampata("2024", "1", "P2");
    Stampata("2024", "2", "P1", 12); // the same number under another call

    EXPECT_TRUE(declaration::AnnullaDichiarazione(*c));
    EXPECT_FALSE(declaration::DichiarazioneConfermata(*c));
    // The confirmation of activity 20 stays, although the prints deleted belong to the whole
    // project.
    EXPECT_EQ(Conferme(), (QStringList{"20|2024|1"}));
    EXPECT_EQ(Stampe(), (QStringList{"P1|12|2024|2", "P1|55|2023|4", "P2|55|2024|1"}));
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1U);
    EXPECT_EQ(c.messaggi.Mostrati()[0].testo, "Cancellazione effettuata.");
    EXPECT_EQ(c.messaggi.Mostrati()[0].titolo, "Dichiarazioni Costi");

    c->IdAttivitaRiepilogo = 0;
    EXPECT_FALSE(declaration::DichiarazioneConfermata(*c));
}

TEST_F(Annullamento, UnaCancellazioneFallitaLasciaTuttoComEra)
{
    declaration::RegistraConferma(*c);
    // The trigger below fires once for each row deleted, so without a print to delete nothing
    // would fail.
    Stampata("2024", "1");
    Esegui("CREATE TRIGGER NoCancella BEFORE DELETE ON Dichiarazioni_Stampate BEGIN SELECT RAISE(ABORT, "
           "'no'); END");
    EXPECT_FALSE(declaration::AnnullaDichiarazione(*c));
    // The confirmation must survive the failed deletion of the prints: the two go together or not
    // at all.
    EXPECT_EQ(Conferme(), (QStringList{"10|2024|1"}));
    EXPECT_EQ(Stampe(), (QStringList{"P1|55|2024|1"}));
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1U);
    EXPECT_EQ(c.messaggi.Mostrati()[0].testo, "errore in CancellaEventualiStampe");
}

} // namespace
