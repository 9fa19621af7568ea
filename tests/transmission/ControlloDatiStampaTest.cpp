/*
 * Calls transmission::ControlloDatiStampa on a context backed by a test database and checks its
 * verdict and its message boxes. Validazione builds a project that passes; a test then breaks rows
 * or context fields, makes the call, and compares the result with the boxes the context recorded.
 * Answers to expected questions have to be queued before the call, because the questions are put
 * while it runs. The later tests look at what the validation writes, at a database updated by
 * schema::AggiornaQuery, and at field values turned into text.
 */
#include "transmission/ControlloDatiStampa.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "platform/Database.h"
#include "schema/AggiornaQuery.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

namespace {

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

const QString Invio = QStringLiteral("\r\n");

// Project 2016/45 of call 40-2016 (activities in groups) of operator A 123, complete for the full
// validation: the report's seats, bank data, advances and section 2 text, two included and
// certified courses with students and teachers, the balance-release record and the recognised
// totals of activity 501 within its services and its validated shares. Another project's teacher
// shares nothing with it.
class Validazione
{
public:
    Validazione()
    {
        // The database goes into the context first, since Esegui reaches it through
        // c->DatabaseAperto and the inserts below depend on it.
        c->DatabaseAperto = base.Cedi();
        c->GrupOpe = QStringLiteral("A");
        c->Operatore = QStringLiteral("123");
        c->AnnGest = QStringLiteral("2016");
        c->CodDiret = QStringLiteral("40");
        c->NumPratica = QStringLiteral("2016/45");
        c->NumDetermina = QStringLiteral("123/2016");
        c->IdAttivita = 501;
        // With "S" a course whose ProgrAccorp is 0 may lack students, and an activity with
        // TipoAttivita 'X' may lack teachers. With "N" both are reported, so the cases that switch
        // the structure expect course 502 in the list even with ProgrAccorp 0.
        c->StrutturaProgetto = QStringLiteral("S");
        // An empty value switches off the checks on auditor, certification, minutes and recognised
        // totals: one case clears it, drops IdRevisore and NumVerbale, empties Certificato, raises
        // the amounts to 9000, and still passes.
        c->DirettivaPresente = QStringLiteral("S");
        c->RendicontoTrasmesso = false;

        // AmmCoincide is 0 so that the administrative seat is checked on its own; with 1 or Null
        // its fields may stay empty. TotaleAnticipi and NumVerbale accept 0 but not Null. Five
        // Null bank fields ask for confirmation, while five empty texts are reported as
        // incomplete.
        Esegui(
            "INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica, IdRevisore, NumVerbale, "
            "DataVerbale, NoteVerbale, Esito, CodComRend, CAPSedeRend, IndirSedeRend, PrefSedeRend, "
            "TelSedeRend, RiferimentoRend, AmmCoincide, CodComAmmRend, CAPAmmRend, IndirAmmRend, "
            "PrefAmmRend, TelAmmRend, RiferAmmRend, ContIntCC, ContNumCC, ContDesBanca, ContAge, "
            "ContIndirAge, TotaleAnticipi, RelazioneAttivita) VALUES ('A', 123, '2016', '2016/45', '00001', "
            "42, '2024-06-30', 'Nessun rilievo', 'P', 'ZZ0001', '00001', 'VIA DELLE PROVE 1', '0001', "
            "'234567', 'MARIO ROSSI', 0, 'ZZ0003', '00003', 'VIA AMMINISTRATIVA 9', '0003', '456789', "
            "'LUCIA VERDI', 'ENTE DI PROVA', '000012345678', 'BANCA DI PROVA', 'AGENZIA 3', "
            "'PIAZZA DEL CONTO 2', 1500, 'Attività svolte come da progetto.')");
        // Course 601 belongs to another project, so a check that did not filter by project would
        // list it as well. ProgrAccorp is not 0 for 501 and 502, which makes a missing student
        // matter under structure "S".
        Esegui(
            "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, NumDetermina, "
            "DenCorso, ProgrAttivita, AnnoInizio, ProgrAccorp, TipoAttivita, Rendicontato, Certificato) "
            "VALUES (501, 'A', 123, 40, '2016', '2016/45', '123/2016', 'CORSO UNO', 1, 2016, 1, 'C', 'S', "
            "'S'), (502, 'A', 123, 40, '2016', '2016/45', '123/2016', 'CORSO DUE', 2, 2016, 2, 'C', 'S', "
            "'S'), (601, 'A', 123, 40, '2016', '2016/46', '124/2016', 'ALTRO PROGETTO', 1, 2016, 1, 'C', "
            "'S', 'S')");
        // ALL1 alone carries the listener flag, a PhaisingOut value and an hourly cost. One
        // student with a value is enough to keep the matching question away, so the project passes
        // in silence although ALL2 has none of the three.
        Esegui("INSERT INTO AllieviIscrizioni (IdAttivita, CodFiscale, Uditore, PhaisingOut, CostoOrario) "
               "VALUES "
               "(501, 'ALL1', 1, 'S', 7.5), (502, 'ALL2', 0, '', 0)");
        Esegui("INSERT INTO DocentiCorsi (IdAttivita, CodFiscale) VALUES (501, 'DOC1'), (502, 'DOC2'), "
               "(601, 'DOC9')");
        // The Null experiences of DOC9 let a later test see that the validation rewrites the
        // teachers of its own project and no others.
        Esegui(
            "INSERT INTO DocentiAnagrafica (CodFiscale, Cognome, Nome, TitoloStudio, EsperienzeProf1, "
            "EsperienzeProf2, EsperienzeProf3) VALUES ('DOC1', 'ROSSI', 'ANNA', 'LAUREA', 'A', 'B', 'C'), "
            "('DOC2', 'BIANCHI', 'LUCA', 'DIPLOMA', 'D', 'E', 'F'), ('DOC9', 'VERDI', 'EVA', 'LAUREA', NULL, "
            "NULL, NULL)");
        // The rows with StatoAvanzamento 60 give the ceiling for the recognised amount, 600 + 400
        // = 1000. The row with 40 is left out: were its 5000 counted, the ceiling would be 6000
        // and the cases that expect an excess over the parameters would pass.
        Esegui("INSERT INTO ServiziProgetto (IdAttivita, StatoAvanzamento, ProgrServizio, CodServizio, "
               "OreServizio, "
               "NumDestServizio, TipoServizio, ImportoServizio, UMservizio, ProdottoOreDestinatari, "
               "ImportoTotaleServizio) VALUES (501, 60, 1, 'A1', 1, 1, 'O', 600, 'O', 1, 600), (501, 60, 2, "
               "'A2', 1, 1, 'O', 400, 'O', 1, 400), (501, 40, 1, 'A1', 1, 1, 'O', 5000, 'O', 1, 5000)");
        // The recognised amounts add up to 700 + 300 = 1000, exactly the ceiling of the services,
        // and equality passes. With 700.015 for item 17 the sum is 1000.015, rounded to 1000.02,
        // and exceeds it. The insert names no columns, so its values depend on the column order of
        // the table.
        Esegui("INSERT INTO QuoteParteMV VALUES (501, 17, 700), (501, 18, 300)");
        // The validated shares are a second ceiling, again 700 + 300 = 1000. Lowering item 18 to
        // 299.99 gives 999.99 and fails. The two rounding cases raise item 17 to 800, a ceiling of
        // 1100, so that the comparison with the services alone decides them.
        Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
               "Cod_VoceCosto, QuotaParteEuro, ImportoRiconosciuto) VALUES ('A', 123, '000001', 501, 17, 1, "
               "700, "
               "700), ('A', 123, '000002', 501, 18, 1, 300, 300)");
    }

    void Esegui(const char* sql) { c->DatabaseAperto->Esegui(QString::fromUtf8(sql)); }
    QVariant Valore(const char* sql) { return c->DatabaseAperto->ValoreScalare(QString::fromUtf8(sql)); }

    // Members are built in this order and destroyed in reverse, so the context that holds the open
    // database goes away before base does.
    supporto::DatabaseDiProva base{supporto::Contenuto::Schema};
    supporto::ContestoDiProva c;
};

// Puts one activity on each line under the heading, with no line break after the last; the list
// made by Docenti does end with one.
QString Elenco(const QString& intestazione, const QStringList& attivita)
{
    return intestazione + Invio + attivita.join(Invio);
}

// The text of the broken rule and the sentence introducing the list are separated by a blank line;
// an entry reads "- DOC1, ROSSI ANNA".
QString Docenti(const QString& testo, const QStringList& docenti)
{
    return testo + Invio + Invio +
           QStringLiteral(" Il problema è stato riscontrato nei seguenti docenti (se l'elenco è molto lungo, "
                          "potrebbe essere visualizzato solo parzialmente):") +
           Invio + docenti.join(Invio) + Invio;
}

// An activity is written as ProgrAttivita, AnnoInizio, ProgrAccorp and DenCorso. Once a case sets
// ProgrAccorp of 502 to 0, its line becomes "2 - 2016 - 0 - CORSO DUE".
const QString Uno = QStringLiteral("1 - 2016 - 1 - CORSO UNO");
const QString Due = QStringLiteral("2 - 2016 - 2 - CORSO DUE");
const QString SenzaAllievi = QStringLiteral("I seguenti corsi non hanno allievi iscritti:");
const QString SenzaDocenti = QStringLiteral("I seguenti corsi non hanno docente/i :");
// Starts with a space because it is appended straight to a sentence. It has to stay above the
// constants that use it, since objects at this level are initialised in the order they are
// written.
const QString Rimedio =
    QStringLiteral(" Ricontrollare i dati dei docenti, eliminare i caratteri '#' e ritentare la stampa.");
// A '#' in the title is looked for before one in the experiences: a teacher with both gets this
// message and no second one.
const QString TitoloCancelletto =
    QStringLiteral("Nella descrizione del TITOLO DI STUDIO dei docenti non è ammesso il carattere '#'.") +
    Rimedio;
const QString EsperienzeCancelletto =
    QStringLiteral(
        "Nella descrizione delle ESPERIENZE PROFESSIONALI dei docenti non è ammesso il carattere '#'.") +
    Rimedio;
// A lone carriage return is enough to break this rule, as the experience case with char(13) shows;
// the title case uses the CR LF pair. A Null title passes.
const QString TitoloInvio =
    QStringLiteral("Nella descrizione del TITOLO DI STUDIO dei docenti non è ammesso il "
                   "carattere 'a capo' (<Invio>).") +
    Rimedio;
const QString EsperienzeInvio =
    QStringLiteral("Nella descrizione delle ESPERIENZE PROFESSIONALI dei docenti non "
                   "è ammesso il carattere 'a capo' (<Invio>).") +
    Rimedio;
// Followed by a single entry, because the validation names the first gap and stops: with
// NumVerbale and Esito both Null, just the number is asked for.
const QString Verbale =
    QStringLiteral("Dati del verbale di svincolo saldo incompleti o mancanti:") + Invio + Invio;
const QString Uditori = QStringLiteral(
    "Tra tutti gli allievi appartenenti ai corsi rendicontati\r\ndella pratica selezionata, non risulta "
    "esserci "
    "alcun uditore.\r\n\r\nSe questa situazione è\r\n - corretta, cliccare su 'Ok' per continuare.\r\n - "
    "anomala, "
    "cliccare su 'Annulla'.Per impostare gli uditori aprire\r\n   la finestra 'Allievi per Corso.' ");
// Null and the empty text both count as no value: in the test of the three questions one student
// has Null and the other '', and this text is still shown.
const QString PhasingOut = QStringLiteral(
    "Tra tutti gli allievi appartenenti ai corsi rendicontati\r\ndella pratica selezionata, non risulta "
    "esserci "
    "alcuna specificazione relativamente al dato 'Phasing Out', che comunque non è obbligatorio.\r\n\r\nSe "
    "si "
    "ritiene questa situazione come corretta, cliccare su 'Ok' per continuare, altrimenti cliccare su "
    "'Annulla'.Per indicare il dato 'Phasing Out' aprire la finestra 'Allievi per Corso.' ");
const QString CostoOrario = QStringLiteral(
    "Tutti gli allievi appartenenti ai corsi rendicontati\r\ndella pratica selezionata risultano avere il "
    "dato "
    "costo orario a 0.\r\n\r\nSe si ritiene questa situazione come corretta, cliccare su 'Ok' per "
    "continuare, "
    "altrimenti cliccare su 'Annulla'.Per indicare il dato 'Costo Orario' aprire la finestra 'Allievi per "
    "Corso.' ");

// The baseline for the rest: since the untouched project passes without a message, a refusal in
// another test comes from the change that test makes.
TEST(ControlloDatiStampa, UnRendicontoCompletoPassaSenzaMessaggi)
{
    Validazione v;
    EXPECT_TRUE(transmission::ControlloDatiStampa(*v.c));
    EXPECT_TRUE(v.c.messaggi.Mostrati().empty());
}

// The expected outcome is held in messaggio alone, which decides both the return value and the
// number of boxes.
struct Caso
{
    const char* nome;
    std::vector<const char*> modifiche;
    QString messaggio; // the one information box shown; "" when the validation passes
    // Changes the context where SQL cannot reach, such as StrutturaProgetto. It is empty by
    // default and has to be tested before use, as calling an empty std::function throws.
    std::function<void(platform::Contesto&)> selezione = {};
};

// Each case breaks one thing of the complete project; a failed check shows its message in an
// information box titled with the application's title and nothing else.
TEST(ControlloDatiStampa, OgniControlloDaSolo)
{
    // The rows pin down the borders between messages. A seat with no field filled asks for
    // confirmation, one with a gap is called incomplete, and a missing report row reads like an
    // empty legal seat. A project without activities ends in the section 2 message. Rows with an
    // empty messaggio mark what is tolerated, for instance an excluded course without students. A
    // row that breaks two checks shows which one speaks first.
    const std::vector<Caso> casi = {
        {"sede legale vuota",
         {"UPDATE Rendiconti SET CodComRend = NULL, CAPSedeRend = '', IndirSedeRend = NULL, PrefSedeRend = "
          "NULL, "
          "TelSedeRend = '', RiferimentoRend = NULL"},
         QStringLiteral("Controllare e confermare i dati di frontespizio\r\nrelativi alla Sede Legale.")},
        {"sede legale incompleta",
         {"UPDATE Rendiconti SET TelSedeRend = ''"},
         QStringLiteral("Dati del frontespizio relativi alla Sede Legale incompleti.")},
        {"rendiconto mancante",
         {"DELETE FROM Rendiconti"},
         QStringLiteral("Controllare e confermare i dati di frontespizio\r\nrelativi alla Sede Legale.")},
        {"sede amministrativa vuota",
         {"UPDATE Rendiconti SET CodComAmmRend = NULL, CAPAmmRend = NULL, IndirAmmRend = NULL, PrefAmmRend = "
          "NULL, TelAmmRend = NULL, RiferAmmRend = ''"},
         QStringLiteral(
             "Controllare e confermare i dati di frontespizio\r\nrelativi alla Sede Amministrativa.")},
        {"sede amministrativa incompleta",
         {"UPDATE Rendiconti SET RiferAmmRend = NULL"},
         QStringLiteral("Dati del frontespizio relativi alla Sede Amministrativa incompleti.")},
        {"sede amministrativa coincidente",
         {"UPDATE Rendiconti SET AmmCoincide = 1, CodComAmmRend = NULL, CAPAmmRend = NULL"},
         {}},
        {"coincidenza non indicata",
         {"UPDATE Rendiconti SET AmmCoincide = NULL, CodComAmmRend = NULL, CAPAmmRend = NULL"},
         {}},
        {"inclusione non indicata",
         {"UPDATE Corsi SET Rendicontato = '' WHERE IdAttivita = 502",
          "UPDATE Corsi SET Rendicontato = NULL WHERE IdAttivita = 501",
          "UPDATE Corsi SET Rendicontato = '' WHERE IdAttivita = 601"},
         Elenco(QStringLiteral(
                    "Per i seguenti corsi non è stata indicata l'inclusione o l'esclusione dal "
                    "rendiconto (ovvero, i seguenti corsi non sono stati gestiti in Sez.1-Consuntivo):"),
                {Uno, Due})},
        {"sezione 2 vuota",
         {"UPDATE Rendiconti SET RelazioneAttivita = ''"},
         QStringLiteral("Dati della Sez.2 incompleti.")},
        {"sezione 2 mancante",
         {"UPDATE Rendiconti SET RelazioneAttivita = NULL"},
         QStringLiteral("Dati della Sez.2 incompleti.")},
        {"progetto senza attività",
         {"DELETE FROM Corsi WHERE NumPratica = '2016/45'"},
         QStringLiteral("Dati della Sez.2 incompleti.")},
        {"banca mai confermata",
         {"UPDATE Rendiconti SET ContIntCC = NULL, ContNumCC = NULL, ContDesBanca = NULL, ContAge = NULL, "
          "ContIndirAge = NULL"},
         QStringLiteral("Controllare e confermare i dati della Sez.3")},
        {"banca di testi vuoti",
         {"UPDATE Rendiconti SET ContIntCC = '', ContNumCC = '', ContDesBanca = '', ContAge = '', "
          "ContIndirAge = "
          "''"},
         QStringLiteral("Dati della Sez.3 incompleti.")},
        {"banca incompleta",
         {"UPDATE Rendiconti SET ContAge = NULL"},
         QStringLiteral("Dati della Sez.3 incompleti.")},
        {"anticipi mancanti",
         {"UPDATE Rendiconti SET TotaleAnticipi = NULL"},
         QStringLiteral("Sez.4 - Totale Anticipi mancante.")},
        {"anticipi a zero", {"UPDATE Rendiconti SET TotaleAnticipi = 0"}, {}},
        {"corso senza allievi",
         {"DELETE FROM AllieviIscrizioni WHERE IdAttivita = 502"},
         Elenco(SenzaAllievi, {Due})},
        {"corso non accorpato senza allievi",
         {"DELETE FROM AllieviIscrizioni WHERE IdAttivita = 502", "UPDATE Corsi SET ProgrAccorp = 0 WHERE "
                                                                  "IdAttivita = 502"},
         {}},
        {"corso escluso senza allievi",
         {"DELETE FROM AllieviIscrizioni WHERE IdAttivita = 502", "UPDATE Corsi SET Rendicontato = 'N' WHERE "
                                                                  "IdAttivita = 502"},
         {}},
        {"struttura senza accorpamenti",
         {"DELETE FROM AllieviIscrizioni WHERE IdAttivita = 502", "UPDATE Corsi SET ProgrAccorp = 0"},
         Elenco(SenzaAllievi, {QStringLiteral("2 - 2016 - 0 - CORSO DUE")}),
         [](platform::Contesto& ctx) { ctx.StrutturaProgetto = QStringLiteral("N"); }},
        {"corso senza docenti",
         {"DELETE FROM DocentiCorsi WHERE IdAttivita = 502"},
         Elenco(SenzaDocenti, {Due})},
        {"attività non corso senza docenti, struttura N",
         {"DELETE FROM DocentiCorsi",
          "UPDATE Corsi SET TipoAttivita = 'X', ProgrAccorp = 0 WHERE IdAttivita = "
          "502"},
         Elenco(SenzaDocenti, {Uno, QStringLiteral("2 - 2016 - 0 - CORSO DUE")}),
         [](platform::Contesto& ctx) { ctx.StrutturaProgetto = QStringLiteral("N"); }},
        {"attività non corso senza docenti, struttura S",
         {"DELETE FROM DocentiCorsi WHERE IdAttivita = 502",
          "UPDATE Corsi SET TipoAttivita = 'X' WHERE IdAttivita "
          "= 502"},
         {}},
        {"cancelletto nel titolo",
         {"UPDATE DocentiAnagrafica SET TitoloStudio = 'LAUREA #1'"},
         Docenti(TitoloCancelletto,
                 {QStringLiteral("- DOC1, ROSSI ANNA"), QStringLiteral("- DOC2, BIANCHI LUCA")})},
        {"cancelletto nelle esperienze",
         {"UPDATE DocentiAnagrafica SET EsperienzeProf2 = 'a#b' WHERE CodFiscale = 'DOC2'"},
         Docenti(EsperienzeCancelletto, {QStringLiteral("- DOC2, BIANCHI LUCA")})},
        {"a capo nel titolo",
         {"UPDATE DocentiAnagrafica SET TitoloStudio = 'LAUREA' || char(13, 10) || 'IN LETTERE' WHERE "
          "CodFiscale = 'DOC1'"},
         Docenti(TitoloInvio, {QStringLiteral("- DOC1, ROSSI ANNA")})},
        {"a capo nelle esperienze",
         {"UPDATE DocentiAnagrafica SET EsperienzeProf3 = 'riga' || char(13) WHERE CodFiscale = 'DOC2'"},
         Docenti(EsperienzeInvio, {QStringLiteral("- DOC2, BIANCHI LUCA")})},
        {"titolo nullo nel controllo degli a capo", {"UPDATE DocentiAnagrafica SET TitoloStudio = NULL"}, {}},
        {"cancelletto nel titolo e nelle esperienze",
         {"UPDATE DocentiAnagrafica SET TitoloStudio = '#', EsperienzeProf1 = '#' WHERE CodFiscale = 'DOC1'"},
         Docenti(TitoloCancelletto, {QStringLiteral("- DOC1, ROSSI ANNA")})},
        {"docente di un altro progetto",
         {"UPDATE DocentiAnagrafica SET TitoloStudio = '#' WHERE CodFiscale = 'DOC9'"},
         {}},
        {"revisore mancante",
         {"UPDATE Rendiconti SET IdRevisore = ''"},
         QStringLiteral("E' necessario selezionare un Revisore per il rendiconto in compilazione.")},
        {"chiamata senza direttiva",
         {"UPDATE Rendiconti SET IdRevisore = NULL, NumVerbale = NULL", "UPDATE Corsi SET Certificato = ''",
          "UPDATE QuoteParteMV SET ImportoRiconosciutoMV = 9000"},
         {},
         [](platform::Contesto& ctx) { ctx.DirettivaPresente.clear(); }},
        {"attività non certificate",
         {"UPDATE Corsi SET Certificato = '' WHERE IdAttivita = 502",
          "UPDATE Corsi SET Certificato = NULL WHERE IdAttivita = 601"},
         Elenco(QStringLiteral(
                    "Le seguenti attività non sono state certificate (ovvero, per esse non sono stati "
                    "indicati i dati a riconosciuto):"),
                {Due})},
        {"numero del verbale",
         {"UPDATE Rendiconti SET NumVerbale = NULL, Esito = NULL"},
         Verbale + QStringLiteral("- è necessario acquisire il numero verbale.")},
        {"numero del verbale a zero", {"UPDATE Rendiconti SET NumVerbale = 0"}, {}},
        {"data del verbale",
         {"UPDATE Rendiconti SET DataVerbale = ''"},
         Verbale + QStringLiteral("- è necessario indicare la data del verbale.")},
        {"note al verbale",
         {"UPDATE Rendiconti SET NoteVerbale = NULL"},
         Verbale + QStringLiteral("- è necessario indicare le note al verbale.")},
        {"esito del verbale",
         {"UPDATE Rendiconti SET Esito = NULL"},
         Verbale + QStringLiteral("- è necessario indicate l'esito del verbale.")},
        // Totals of two decimals, a half going to the even digit: 1000.005 is 1000.00, 1000.015 is 1000.02.
        {"riconosciuto pari ai parametri arrotondati",
         {"UPDATE QuoteParteMV SET ImportoRiconosciutoMV = 700.005 WHERE Cod_MacroVoce = 17",
          "UPDATE QuoteParte SET ImportoRiconosciuto = 800 WHERE Cod_MacroVoce = 17"},
         {}},
        {"riconosciuto oltre i parametri",
         {"UPDATE QuoteParteMV SET ImportoRiconosciutoMV = 700.015 WHERE Cod_MacroVoce = 17",
          "UPDATE QuoteParte SET ImportoRiconosciuto = 800 WHERE Cod_MacroVoce = 17"},
         QStringLiteral("il totale riconosciuto dal revisore è maggiore del totale calcolato con i parametri "
                        "inseriti dal revisore")},
        {"nessun servizio riconosciuto",
         {"DELETE FROM ServiziProgetto WHERE StatoAvanzamento = 60"},
         QStringLiteral("il totale riconosciuto dal revisore è maggiore del totale calcolato con i parametri "
                        "inseriti dal revisore")},
        {"nessun importo riconosciuto", {"DELETE FROM QuoteParteMV"}, {}},
        {"riconosciuto oltre il validato",
         {"UPDATE QuoteParte SET ImportoRiconosciuto = 299.99 WHERE Cod_MacroVoce = 18"},
         QStringLiteral(
             "il totale riconosciuto dal revisore è maggiore del totale calcolato con la somma delle "
             "quote parti validate dal revisore")},
        {"un'altra attività oltre i totali", {"INSERT INTO QuoteParteMV VALUES (502, 17, 9000)"}, {}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A new project per row rebuilds database and context, so neither the changes nor the
        // recorded messages of one row reach the next.
        Validazione v;
        for (const char* sql : caso.modifiche) {
            v.Esegui(sql);
        }
        if (caso.selezione) {
            caso.selezione(*v.c);
        }
        EXPECT_EQ(transmission::ControlloDatiStampa(*v.c), caso.messaggio.isEmpty());
        if (caso.messaggio.isEmpty()) {
            EXPECT_TRUE(v.c.messaggi.Mostrati().empty());
            continue;
        }
        // Fatal, since the next line indexes element 0. It leaves the whole test, so the rows
        // after a failing one are not tried.
        ASSERT_EQ(v.c.messaggi.Mostrati().size(), 1u);
        const auto& mostrato = v.c.messaggi.Mostrati()[0];
        EXPECT_EQ(mostrato.testo, caso.messaggio);
        EXPECT_EQ(mostrato.titolo, QStringLiteral("TORVEXIN"));
        EXPECT_EQ(mostrato.icona, Icona::Informazione);
        EXPECT_EQ(mostrato.pulsanti, Pulsanti::Ok);
    }
}

// A structure that is neither "S" nor "N" ends in a refusal with one critical box, and control
// comes back to the caller, so the expectations after the call can run.
TEST(ControlloDatiStampa, UnaStrutturaSconosciutaRifiutaSenzaChiudereIlProgramma)
{
    Validazione v;
    v.c->StrutturaProgetto = QStringLiteral("X");
    EXPECT_FALSE(transmission::ControlloDatiStampa(*v.c));
    ASSERT_EQ(v.c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(v.c.messaggi.Ultimo().testo,
              QStringLiteral("Tipo di struttura della direttiva non gestito. Contattare "
                             "il K.M.V. riportando questo messaggio."));
    EXPECT_EQ(v.c.messaggi.Ultimo().titolo, QStringLiteral("TORVEXIN"));
    EXPECT_EQ(v.c.messaggi.Ultimo().icona, Icona::Critico);
}

// Students of every activity of the project count, included in the report or not: without any
// listener, "Phasing Out" or hourly cost the three questions come in turn; OK goes on, Cancel stops.
TEST(ControlloDatiStampa, LeTreDomandeSugliAllievi)
{
    // The row of 501 is enough: ALL2, on 502, already has no listener flag, an empty PhaisingOut
    // and a cost of 0, so after this no student of the project has a value.
    const char* senzaDati = "UPDATE AllieviIscrizioni SET Uditore = 0, PhaisingOut = NULL, CostoOrario = 0 "
                            "WHERE IdAttivita = 501";
    const QStringList domande = {Uditori, PhasingOut, CostoOrario};
    // annullata is the index of the question answered with Cancel, and 3 means that none is. With
    // 1 the answers are OK and Cancel and two boxes are expected; with 3 they are three OKs and
    // four boxes are expected.
    for (int annullata = 0; annullata <= 3; ++annullata) {
        SCOPED_TRACE(annullata);
        Validazione v;
        v.Esegui(senzaDati);
        // Gives the validation something to refuse after the questions. Without it three OKs would
        // lead to success, and no fourth message would show that the validation went on.
        v.Esegui("UPDATE Rendiconti SET IdRevisore = NULL");
        for (int i = 0; i <= std::min(annullata, 2); ++i) {
            v.c.messaggi.Rispondi(i == annullata ? Risposta::Annulla : Risposta::Ok);
        }
        EXPECT_FALSE(transmission::ControlloDatiStampa(*v.c));
        const auto& mostrati = v.c.messaggi.Mostrati();
        // A Cancel ends the validation without a further message; after three OKs the next check speaks.
        ASSERT_EQ(mostrati.size(), annullata < 3 ? static_cast<size_t>(annullata + 1) : 4u);
        for (int i = 0; i < std::min(annullata + 1, 3); ++i) {
            EXPECT_EQ(mostrati[i].testo, domande[i]);
            EXPECT_EQ(mostrati[i].titolo, QStringLiteral("Controllo dati di stampa"));
            EXPECT_EQ(mostrati[i].icona, Icona::Informazione);
            EXPECT_EQ(mostrati[i].pulsanti, Pulsanti::OkAnnulla);
        }
        if (annullata == 3) {
            EXPECT_EQ(
                mostrati[3].testo,
                QStringLiteral("E' necessario selezionare un Revisore per il rendiconto in compilazione."));
        }
    }
}

TEST(ControlloDatiStampa, UnaSolaDomandaPerIlDatoMancante)
{
    Validazione v;
    v.Esegui("UPDATE AllieviIscrizioni SET CostoOrario = 0");
    // Course 501 leaves the report, but its student ALL1 still provides the listener flag and the
    // PhaisingOut value. If students of excluded courses were ignored, the first two questions
    // would appear as well.
    v.Esegui("UPDATE Corsi SET Rendicontato = 'N' WHERE IdAttivita = 501");
    v.c.messaggi.Rispondi(Risposta::Ok);
    EXPECT_TRUE(transmission::ControlloDatiStampa(*v.c));
    ASSERT_EQ(v.c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(v.c.messaggi.Ultimo().testo, CostoOrario);
}

TEST(ControlloDatiStampa, UnRendicontoStampatoNonFaDomande)
{
    Validazione v;
    v.Esegui("DELETE FROM AllieviIscrizioni WHERE IdAttivita = 502");
    // Leaves the remaining student without the three values, which would raise the three questions
    // if RendicontoTrasmesso were false. No answers are queued, as no box is expected.
    v.Esegui("UPDATE AllieviIscrizioni SET Uditore = 0, PhaisingOut = '', CostoOrario = 0");
    v.Esegui("UPDATE Corsi SET ProgrAccorp = 0 WHERE IdAttivita = 502");
    v.c->RendicontoTrasmesso = true;
    EXPECT_TRUE(transmission::ControlloDatiStampa(*v.c));
    EXPECT_TRUE(v.c.messaggi.Mostrati().empty());
}

// The Null experience texts of the project's teachers become empty texts and stay so although a
// later check fails; another project's teacher is left as it was.
TEST(ControlloDatiStampa, LeEsperienzeNulleSiSalvanoVuoteAncheSeUnControlloSuccessivoFallisce)
{
    Validazione v;
    v.Esegui("UPDATE DocentiAnagrafica SET EsperienzeProf1 = NULL, EsperienzeProf3 = NULL WHERE CodFiscale = "
             "'DOC1'");
    v.Esegui("UPDATE DocentiAnagrafica SET TitoloStudio = '#' WHERE CodFiscale = 'DOC2'");
    EXPECT_FALSE(transmission::ControlloDatiStampa(*v.c));
    // In SQL a concatenation with a Null part is Null, so "|B|" can come out only if both Null
    // columns now hold empty texts.
    EXPECT_EQ(v.Valore("SELECT EsperienzeProf1 || '|' || EsperienzeProf2 || '|' || EsperienzeProf3 FROM "
                       "DocentiAnagrafica WHERE CodFiscale = 'DOC1'"),
              QVariant(QStringLiteral("|B|")));
    EXPECT_EQ(
        v.Valore("SELECT COUNT(*) FROM DocentiAnagrafica WHERE CodFiscale = 'DOC9' AND EsperienzeProf1 IS "
                 "NULL AND EsperienzeProf2 IS NULL AND EsperienzeProf3 IS NULL"),
        QVariant(1));
    EXPECT_FALSE(v.c->DatabaseAperto->InTransazione());
}

// A database of an earlier build, whose report header lacks the fields of the earlier design and
// which lacks their view, gains both at start-up, its rows kept, and the validation then reads them.
TEST(ControlloDatiStampa, UnaBaseDatiPrecedenteRiceveCampiEVistaAllAvvio)
{
    Validazione v;
    v.Esegui("DROP VIEW QryOperRend");
    // CREATE TABLE AS copies the rows with the listed columns alone, so seats, bank data and
    // RelazioneAttivita are gone; the copy then takes over the name Rendiconti.
    v.c->DatabaseAperto->EseguiScript(
        QStringLiteral("CREATE TABLE Vecchia AS SELECT GrupOpe, Operatore, AnnGest, NumPratica, "
                       "TotaleAnticipiEuro, IdRevisore, "
                       "NumVerbale, DataVerbale, NoteVerbale, Esito, DataRichiestaRevisore FROM Rendiconti;"
                       "DROP TABLE Rendiconti; ALTER TABLE Vecchia RENAME TO Rendiconti;"));
    ASSERT_FALSE(
        v.c->DatabaseAperto->EsisteColonna(QStringLiteral("Rendiconti"), QStringLiteral("AmmCoincide")));

    EXPECT_TRUE(schema::AggiornaQuery(*v.c));
    EXPECT_TRUE(v.c.messaggi.Mostrati().empty());
    // IFNULL makes the new column visible, as a bare Null would turn the whole concatenation into
    // Null. The expected "2016/45|NULL" shows the row kept and the added field without a value.
    EXPECT_EQ(v.Valore("SELECT NumPratica || '|' || IFNULL(RelazioneAttivita, 'NULL') FROM QryOperRend"),
              QVariant(QStringLiteral("2016/45|NULL")));
    // The added seat fields are Null on the kept row, so the validation stops at the message for
    // an empty legal seat rather than on a missing column.
    EXPECT_FALSE(transmission::ControlloDatiStampa(*v.c));
    EXPECT_EQ(
        v.c.messaggi.Ultimo().testo,
        QStringLiteral("Controllare e confermare i dati di frontespizio\r\nrelativi alla Sede Legale."));
}

// A Null of either kind, untyped or typed as QString, gives an empty text. QString() also equals
// an empty non-null string, so the comparison does not tell the two apart.
TEST(TestoCampo, NullVuotoEValori)
{
    EXPECT_EQ(transmission::TestoCampo(QVariant()), QString());
    EXPECT_EQ(transmission::TestoCampo(QVariant(QMetaType::fromType<QString>())), QString());
    EXPECT_EQ(transmission::TestoCampo(QVariant(qlonglong(42))), QStringLiteral("42"));
    EXPECT_EQ(transmission::TestoCampo(QVariant(QStringLiteral(" a "))), QStringLiteral(" a "));
}

} // namespace
