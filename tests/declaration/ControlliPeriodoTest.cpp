/*
 * Checks the rules that decide whether a period may be printed, whether it follows the last one
 * transmitted, whether the questionnaire is open and whether every activity of a project is
 * confirmed. The tests insert rows for the current project, and for others that must not count,
 * then change the year, period, label or project in the shared context and ask again. Where a rule
 * talks to the user, the answers are queued before the call and the titles shown are compared
 * afterwards.
 */
#include "declaration/ControlliPeriodo.h"

#include "DichiarazioneDiProva.h"

namespace {

using platform::Risposta;

// Adds to the common fixture the rows and the message reading these tests need. The inserted rows
// are all for operator Z 9001 and call 55 of 2018; project, year and period vary.
class ControlliPeriodo : public prova::DichiarazioneDiProva
{
protected:
    void Stampata(const char* pratica, const char* anno, const char* periodo)
    {
        db().Esegui(
            QStringLiteral("INSERT INTO Dichiarazioni_Stampate (GrupOpe, Operatore, AnnoSolare, Periodo, "
                           "CodDiret, AnnGest, NumPratica, DataStampa) VALUES ('Z', 9001, ?, ?, 55, '2018', "
                           "?, '01/01/2024')"),
            {QString::fromLatin1(anno), QString::fromLatin1(periodo), QString::fromLatin1(pratica)});
    }
    // numero is the transmission number; the tests here keep its default of 1, so the
    // transmissions of one project differ by year and period only.
    void Trasmessa(const char* pratica, const char* anno, const char* periodo, int numero = 1)
    {
        db().Esegui(
            QStringLiteral("INSERT INTO Dichiarazioni_Trasmesse (GrupOpe, Operatore, AnnoSolare, Periodo, "
                           "CodDiret, AnnGest, NumPratica, NumTrasm, TipoTrasm, Descrizione, DataTrasm) "
                           "VALUES ('Z', 9001, ?, ?, 55, '2018', ?, ?, 'D', 'Dichiarazione', "
                           "'02/01/2024')"),
            {QString::fromLatin1(anno), QString::fromLatin1(periodo), QString::fromLatin1(pratica), numero});
    }
    // Titles in the order shown, so that one comparison covers which messages appeared, how many
    // and in what sequence.
    QStringList Titoli()
    {
        QStringList titoli;
        for (const auto& m : c.messaggi.Mostrati()) {
            titoli << m.titolo;
        }
        return titoli;
    }
};

TEST_F(ControlliPeriodo, PeriodoStampabileSecondoQuoteTrasmissioniEStampe)
{
    // risposte are the answers queued for the questions expected, and titoli the messages that
    // must appear, in order. An empty titoli means that the period is accepted or refused in
    // silence.
    struct Caso
    {
        const char* nome;
        bool quote;
        bool trasmesso;
        std::vector<std::pair<const char*, const char*>> stampati;
        std::vector<Risposta> risposte;
        bool atteso;
        QStringList titoli;
    };
    const QString nulla = QStringLiteral("Importo periodo nullo.");
    const QString informazioni = QStringLiteral("Informazioni");
    const QString incoerenza = QStringLiteral("Incoerenza cronologica nella gestione");
    // The current period is 1/2024. A print of 4/2023 is earlier and raises nothing, while adding
    // 2/2024 refuses with no question. Once 1/2024 itself is transmitted, the same later print no
    // longer refuses and the user's answer decides.
    const Caso casi[] = {
        {"nessuna quota, annullato", false, false, {}, {Risposta::Annulla}, false, {nulla}},
        {"nessuna quota, procede", false, false, {}, {Risposta::Ok}, true, {nulla}},
        {"quote di altri periodi", true, false, {}, {}, true, {}},
        {"periodo precedente stampato", true, false, {{"2023", "4"}}, {}, true, {}},
        {"periodo successivo stampato", true, false, {{"2023", "4"}, {"2024", "2"}}, {}, false, {incoerenza}},
        {"stesso periodo, ristampa", true, false, {{"2024", "1"}}, {Risposta::Ok}, true, {informazioni}},
        {"stesso periodo, annullato",
         true,
         false,
         {{"2024", "1"}},
         {Risposta::Annulla},
         false,
         {informazioni}},
        // A transmitted period may be printed again even after a later one: OK answers at once.
        {"trasmesso, procede",
         true,
         true,
         {{"2024", "1"}, {"2024", "2"}},
         {Risposta::Ok},
         true,
         {informazioni}},
        {"trasmesso, annullato", true, true, {}, {Risposta::Annulla}, false, {informazioni}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The cases share one database, so the shares, documents, prints and transmissions of the
        // previous case are removed before the new ones go in.
        Esegui("DELETE FROM QuoteParte");
        Esegui("DELETE FROM Giustificativi");
        Esegui("DELETE FROM Dichiarazioni_Stampate");
        Esegui("DELETE FROM Dichiarazioni_Trasmesse");
        c.messaggi.Azzera();
        // Another project's later print never blocks this one.
        Stampata("P2", "2024", "3");
        // The document has no payment date, yet its share is enough to avoid the question about a
        // null amount.
        if (caso.quote) {
            Documento("000001", QVariant());
            Quota("000001", 10, 5);
        }
        if (caso.trasmesso) {
            Trasmessa("P1", "2024", "1");
        }
        for (const auto& [anno, periodo] : caso.stampati) {
            Stampata("P1", anno, periodo);
        }
        for (const Risposta risposta : caso.risposte) {
            c.messaggi.Rispondi(risposta);
        }
        EXPECT_EQ(declaration::VerificaPeriodoStampabile(c.ctx()), caso.atteso);
        EXPECT_EQ(Titoli(), caso.titoli);
        // An answer left in the queue would mean that an expected question was never asked.
        EXPECT_TRUE(c.messaggi.RisposteEsaurite());
    }
}

TEST_F(ControlliPeriodo, UnGuastoDellaBaseDatiDiceNoDopoIlMessaggio)
{
    // With a share present the null-amount question does not arise, so the only title left is that
    // of the database error.
    Documento("000001", QVariant());
    Quota("000001", 10, 5);
    Esegui("DROP TABLE Dichiarazioni_Trasmesse");
    EXPECT_FALSE(declaration::VerificaPeriodoStampabile(c.ctx()));
    EXPECT_EQ(Titoli(), QStringList{"VerificaPeriodoStampabile"});
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Errore durante la verifica dei periodi stampati e trasmessi");
}

// The label sets how many periods a year has: six for Bimestre, four for Trimestre, three for
// Quadrimestre, two for Semestre. After the last one comes period 1 of the next year. So 1/2024
// follows 4/2023 for quarters, but for two-month periods 5/2023 does.
TEST_F(ControlliPeriodo, SequenzaDeiPeriodiPerTipo)
{
    struct Caso
    {
        const char* etichetta;
        const char* annoRif;
        const char* periodoRif;
        const char* anno;
        const char* periodo;
        bool segue;
    };
    const Caso casi[] = {
        {"Trimestre Solare :", "2023", "4", "2024", "1", true},
        {"Trimestre Solare :", "2023", "4", "2024", "2", false},
        {"Trimestre Solare :", "2023", "4", "2023", "5", false},
        {"Trimestre Solare :", "2023", "2", "2023", "3", true},
        {"Trimestre Solare :", "2023", "2", "2024", "1", false},
        {"Bimestre Solare :", "2023", "6", "2024", "1", true},
        {"Bimestre Solare :", "2023", "4", "2024", "1", false},
        {"Bimestre Solare :", "2023", "4", "2023", "5", true},
        {"Semestre Solare :", "2023", "2", "2024", "1", true},
        {"Quadrimestre Solare :", "2023", "3", "2024", "1", true},
        {"Quadrimestre Solare :", "2023", "3", "2023", "4", false},
        // Any other label leaves the command as it is.
        {"Periodo :", "2020", "1", "2024", "3", true},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(
            declaration::PeriodoSegue(caso.etichetta, caso.annoRif, caso.periodoRif, caso.anno, caso.periodo),
            caso.segue)
            << caso.etichetta << caso.annoRif << "/" << caso.periodoRif << " -> " << caso.anno << "/"
            << caso.periodo;
    }
}

TEST_F(ControlliPeriodo, SequenzaDalleTrasmissioniDelProgetto)
{
    // No transmission: disabled.
    EXPECT_FALSE(declaration::VerificaTrasmissioniPeriodo(c.ctx()));
    // One transmission (2023, 4): only (2024, 1) follows.
    Trasmessa("P1", "2023", "4");
    // Another project's transmission, which must not be taken as the reference.
    Trasmessa("P2", "2024", "1");
    EXPECT_TRUE(declaration::VerificaTrasmissioniPeriodo(c.ctx()));
    // With 2/2024 current, the reference is still 4/2023 and the answer is no. Had P2's 1/2024
    // been counted, 2/2024 would follow it and the answer would be yes.
    c->Periodo = "2";
    EXPECT_FALSE(declaration::VerificaTrasmissioniPeriodo(c.ctx()));
    // Several: the current one's predecessor, or the latest when the current is not transmitted.
    Trasmessa("P1", "2024", "1");
    // The current period is still 2/2024, not transmitted, so it is compared with the latest
    // transmission, now 1/2024.
    EXPECT_TRUE(declaration::VerificaTrasmissioniPeriodo(c.ctx()));
    // 1/2024 is itself transmitted, so it is compared with the one before it, 4/2023, and follows.
    c->Periodo = "1";
    EXPECT_TRUE(declaration::VerificaTrasmissioniPeriodo(c.ctx()));
    // 4/2023 has no transmission before it to follow, so the answer is no.
    c->AnnoSolare = "2023";
    c->Periodo = "4";
    EXPECT_FALSE(declaration::VerificaTrasmissioniPeriodo(c.ctx())); // the first transmitted
}

TEST_F(ControlliPeriodo, QuestionarioSoloNelPeriodoDiCompilazioneDiUnBandoTrimestrale)
{
    EXPECT_FALSE(declaration::QuestionarioAbilitato(c.ctx())); // no row for the call
    // Two rows for call 55 and one for another call; only the first row of call 55 opens the
    // questionnaire.
    Esegui("INSERT INTO Periodo_Compilazione_QuestAPL (CodDiret, AnnGest, AnnoSolare, Periodo) "
           "VALUES (55, '2018', '2024', '1'), (55, '2018', '2024', '3'), (56, '2018', '2024', '2')");
    EXPECT_TRUE(declaration::QuestionarioAbilitato(c.ctx()));
    c->Periodo = "3"; // listed, but not the first row
    EXPECT_FALSE(declaration::QuestionarioAbilitato(c.ctx()));
    c->Periodo = "1";
    // Year and period match again, so the label alone closes the questionnaire here.
    c->EtichettaPeriodo = "Bimestre Solare :";
    EXPECT_FALSE(declaration::QuestionarioAbilitato(c.ctx()));
}

TEST_F(ControlliPeriodo, DichiarazioniConfermateDiTutteLeAttivita)
{
    // Two rows match 1/2024, as many as P1 has activities, but activity 30 is not one of them and
    // activity 20 is confirmed only for 2023. A plain count of rows for the period would wrongly
    // give yes.
    Esegui("INSERT INTO Conferma_Dichiarazioni (IdAttivita, AnnoSolare, Periodo) VALUES (10, '2024', '1'), "
           "(20, '2023', '1'), (30, '2024', '1')");
    EXPECT_FALSE(declaration::VerificaDichiarazTuttiProgetti(c.ctx()));
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Stampe non effettuabili.");
    EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Critico);
    Esegui("INSERT INTO Conferma_Dichiarazioni (IdAttivita, AnnoSolare, Periodo) VALUES (20, '2024', '1')");
    // Clears the refusal shown above, so that the empty list below proves that the second call is
    // silent.
    c.messaggi.Azzera();
    EXPECT_TRUE(declaration::VerificaDichiarazTuttiProgetti(c.ctx()));
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    // A project without activities is not complete.
    c->NumPratica = "P9";
    EXPECT_FALSE(declaration::VerificaDichiarazTuttiProgetti(c.ctx()));
}

} // namespace
