/*
 * Exercises the auditor registry against a test database: key assignment, storage and reading
 * back, deletion, tax code and form checks, surname search, and the link between an auditor and a
 * project's Rendiconti row. The database tests share one fixture and start with no auditors, so
 * each inserts the records it needs before asking anything. The form checks need no database: they
 * take a form known to be valid, spoil one thing and look at the failure reported. Expected keys,
 * stored text and messages are spelled out literally, so a change in any of them shows up here.
 */
#include "auditor/AnagraficaRevisori.h"

#include <set>

#include "PraticaRevisore.h"
#include "platform/Errore.h"

namespace {

using namespace auditor;

// Builds a complete, non-regional record in which only key, surname and tax code vary. The tax
// code defaults to the same value for everyone, so tests that insert several auditors also rely on
// InserisciRevisore accepting repeated tax codes.
Revisore Nuovo(const char* id, const char* cognome, const char* codiceFiscale = "RSSMRA80A01H501U")
{
    Revisore r;
    r.idRevisore = QString::fromLatin1(id);
    r.cognome = QString::fromLatin1(cognome);
    r.nome = QStringLiteral("MARIO");
    r.codiceFiscale = QString::fromLatin1(codiceFiscale);
    r.indirizzo = QStringLiteral("VIA UNO");
    r.codComune = QStringLiteral("ZZ0001");
    r.prefissoTel = QStringLiteral("011");
    r.numeroTel = QStringLiteral("123");
    r.numDM = QStringLiteral("DM 1");
    r.dataDM = QDate(2020, 3, 5);
    r.numPubbl = QStringLiteral("GU 2");
    r.dataPubbl = QDate(2020, 4, 6);
    return r;
}

// A form that passes every check, regional or not.
SchedaRevisore SchedaValida()
{
    // The dates are kept as separate day, month and year texts, as typed, which lets the cases
    // below spoil one part at a time. Fax and e-mail stay empty because both are optional.
    SchedaRevisore s;
    s.codiceFiscale = QStringLiteral("RSSMRA80A01H501U");
    s.cognome = QStringLiteral("ROSSI");
    s.nome = QStringLiteral("MARIO");
    s.indirizzo = QStringLiteral("VIA UNO");
    s.codComune = QStringLiteral("ZZ0001");
    s.prefissoTel = QStringLiteral("011");
    s.numeroTel = QStringLiteral("123");
    s.numDM = QStringLiteral("DM 1");
    s.giornoDM = QStringLiteral("05");
    s.meseDM = QStringLiteral("03");
    s.annoDM = QStringLiteral("2020");
    s.numPubbl = QStringLiteral("GU 2");
    s.giornoPubbl = QStringLiteral("06");
    s.mesePubbl = QStringLiteral("04");
    s.annoPubbl = QStringLiteral("2020");
    return s;
}

class AnagraficaRevisori : public prova::PraticaRevisore
{};

TEST_F(AnagraficaRevisori, ChiaviProgressiveEIlLimite)
{
    // With no auditors stored, numbering starts at 1, padded to five digits.
    EXPECT_EQ(ProssimoIdRevisore(db()), QStringLiteral("00001"));
    for (int i = 1; i <= 7; ++i) {
        // The number is padded with zeros to width 5, so 3 becomes 00003. The pointer from
        // constData() belongs to a temporary that lives until the end of the full expression, long
        // enough for Nuovo to copy the text into a QString.
        InserisciRevisore(db(), Nuovo(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')).toLatin1().constData(),
                                      "ROSSI"));
    }
    EXPECT_EQ(ProssimoIdRevisore(db()), QStringLiteral("00008"));
    InserisciRevisore(db(), Nuovo("00008", "VERDI"));
    // Deleting the highest key frees it, while deleting 00003 leaves a gap that is not refilled.
    // The highest key left is 00007, so the next is 00008 again: the key follows the current
    // maximum, not a row count (6 rows would give 00007) or a stored counter.
    EliminaRevisore(db(), QStringLiteral("00008"));
    EliminaRevisore(db(), QStringLiteral("00003"));
    EXPECT_EQ(ProssimoIdRevisore(db()), QStringLiteral("00008"));
    InserisciRevisore(db(), Nuovo("99999", "ULTIMO"));
    // After 99999 five digits are used up, so the result is empty. Callers must test it before
    // using the key, even though lower numbers are still free.
    EXPECT_FALSE(ProssimoIdRevisore(db()));
}

TEST_F(AnagraficaRevisori, RegionaleSalvatoConZeriERiletto)
{
    Revisore r = Nuovo("00001", "BIANCHI");
    r.regionale = true;
    InserisciRevisore(db(), r);
    // The concatenation reads as S, 0, 1899-12-30, 0, 1899-12-30. For a regional auditor both
    // numbers are stored as 0 and both dates as 1899-12-30, even though the record passed in
    // carries real registration data.
    EXPECT_EQ(Valore("SELECT RevisoreRegionale || Num_DM_Iscrizione || Data_DM_Iscrizione || Num_Pubbli_Iscrizione "
                     "|| Data_Pubbli_Iscrizione FROM RevisoreAnagrafica")
                  .toString(),
              "S01899-12-3001899-12-30");
    const auto letto = LeggiRevisore(db(), QStringLiteral("00001"));
    ASSERT_TRUE(letto);
    EXPECT_TRUE(letto->regionale);
    // The record inserted never sets comune, only codComune, so the name has to be looked up from
    // the code when reading.
    EXPECT_EQ(letto->comune, "COMUNE DI PROVA UNO");

    // The local record still holds its original dates and numbers, since only the stored row
    // received the placeholders. Clearing the flag therefore writes the real values back.
    r.regionale = false;
    // The apostrophe checks that a quote in a surname survives the update intact.
    r.cognome = QStringLiteral("BIANCHI'");
    AggiornaRevisore(db(), r);
    const auto cambiato = LeggiRevisore(db(), QStringLiteral("00001"));
    EXPECT_EQ(cambiato->dataDM, QDate(2020, 3, 5));
    EXPECT_EQ(cambiato->cognome, "BIANCHI'");
    // Updating a key that has no row must throw rather than pass silently with nothing changed.
    EXPECT_THROW(AggiornaRevisore(db(), Nuovo("00002", "NESSUNO")), platform::Errore);
}

TEST(ControllaFormatoCodFiscale, SediciOUndici)
{
    struct Caso
    {
        const char* testo;
        bool valido;
    };
    // Sixteen characters need letters at positions 1 to 6, 9, 12 and 16. The second case shows
    // that the remaining positions, normally digits, may hold letters too. Eleven characters must
    // all be digits. Other lengths, lower case and empty text fail, so callers must supply upper
    // case.
    const Caso casi[] = {
        {"RSSMRA80A01H501U", true}, {"RSSMRAABACDHEFGU", true}, {"RSSMRA80101H501U", false},
        {"RSSMRA80A011501U", false}, {"RSSMRA80A01H5011", false}, {"01234567890", true},
        {"0123456789A", false},      {"012345678901", false},    {"RSSMRA80A01H501", false},
        {"rssmra80a01h501u", false}, {"", false},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(ControllaFormatoCodFiscale(QString::fromLatin1(caso.testo)), caso.valido) << caso.testo;
    }
}

TEST(ControllaDatiRevisore, I21ControlliInOrdine)
{
    struct Caso
    {
        int numero;
        // Spoils a form that is otherwise valid, so the failure reported can be put down to this
        // change alone.
        std::function<void(SchedaRevisore&)> cambia;
        // A null pointer means the wording is not compared, only that some message is present.
        const char* messaggio;
        const char* casella;
        // Page 1 holds the registration and publication boxes, page 0 the personal and contact
        // ones.
        int pagina;
    };
    // Number 3 is absent because it depends on the callback's answer rather than on the form; it
    // is checked after the loop. An empty tax code must give 1 although it also fails the format
    // check, so presence is tested before format.
    const Caso casi[] = {
        {1, [](SchedaRevisore& s) { s.codiceFiscale.clear(); }, "Specificare il codice fiscale/P.IVA", "txtCodFiscale", 0},
        {2, [](SchedaRevisore& s) { s.codiceFiscale = QStringLiteral("ABC"); },
         "Il formato del codice fiscale/p.IVA\r\nspecificato è errato", "txtCodFiscale", 0},
        {4, [](SchedaRevisore& s) { s.cognome.clear(); }, "Specificare il cognome", "txtCognome", 0},
        {5, [](SchedaRevisore& s) { s.nome.clear(); }, "Specificare il nome", "txtNome", 0},
        {6, [](SchedaRevisore& s) { s.indirizzo.clear(); }, "Specificare l'indirizzo", "txtIndirRes", 0},
        {7, [](SchedaRevisore& s) { s.codComune.clear(); }, "Specificare il comune", "cmdComuRes", 0},
        {8, [](SchedaRevisore& s) { s.prefissoTel.clear(); }, "Specificare il prefisso telefono", "txtPrefRes", 0},
        {9, [](SchedaRevisore& s) { s.numeroTel.clear(); }, "Specificare il numero di telefono", "txtTelRes", 0},
        {10, [](SchedaRevisore& s) { s.numDM.clear(); }, "Specificare il N° D.M. iscrizione revisore", "txtNDM", 1},
        {11, [](SchedaRevisore& s) { s.annoDM = QStringLiteral("202"); },
         "Data iscrizione revisore: anno non valido(deve essere di 4 cifre).", "txtDataIscrAA", 1},
        {12, [](SchedaRevisore& s) { s.meseDM = QStringLiteral("13"); }, "Data iscrizione revisore: mese non valido",
         "txtDataIscrMM", 1},
        {13,
         [](SchedaRevisore& s) {
             // Three empty boxes count as a missing date, number 13, and not as a bad year or
             // month. In case 19 only the day is empty, and there the date is reported as invalid
             // instead.
             s.giornoDM.clear();
             s.meseDM.clear();
             s.annoDM.clear();
         },
         "Specificare la data di iscrizione revisore.", "txtDataIscrGG", 1},
        {14,
         [](SchedaRevisore& s) {
             // Day, month and year each look plausible, but 31 February 2020 does not exist, so
             // this gets past the year and month checks and fails only as a whole date.
             s.giornoDM = QStringLiteral("31");
             s.meseDM = QStringLiteral("02");
         },
         "Data di iscrizione revisore non valida", "txtDataIscrGG", 1},
        {15, [](SchedaRevisore& s) { s.numPubbl.clear(); },
         "Specificare il n. della Gazzetta Ufficiale in cui risulta pubblicata l'iscrizione del revisore", "txtNPubbl",
         1},
        {16, [](SchedaRevisore& s) { s.annoPubbl = QStringLiteral("20201"); },
         "Data pubblicazione iscrizione: anno non valido(deve essere di 4 cifre).", "txtDataPubblAA", 1},
        {17, [](SchedaRevisore& s) { s.mesePubbl = QStringLiteral("1,"); },
         "Data pubblicazione iscrizione: mese non valido", "txtDataPubblMM", 1},
        {18,
         [](SchedaRevisore& s) {
             s.giornoPubbl.clear();
             s.mesePubbl.clear();
             s.annoPubbl.clear();
         },
         "Specificare la data pubblicazione iscrizione.", "txtDataPubblGG", 1},
        {19, [](SchedaRevisore& s) { s.giornoPubbl.clear(); }, "Data pubblicazione iscrizione non valida",
         "txtDataPubblGG", 1},
        {20, [](SchedaRevisore& s) { s.numeroFax = QStringLiteral("5"); },
         "Numero di fax incompleto. Se si intende inserirlo, indicare prefisso e numero", "TxtPrefFax", 0},
        {21, [](SchedaRevisore& s) { s.email = QStringLiteral("senza-chiocciola"); }, nullptr, "txtEMail", 0},
    };
    for (const Caso& caso : casi) {
        SchedaRevisore s = SchedaValida();
        caso.cambia(s);
        // Answering true lets the form past check 3, so the later checks can be reached.
        const auto fallito = ControllaDatiRevisore(s, [] { return true; });
        // An assertion that ends the test is needed here, because the lines below dereference the
        // result.
        ASSERT_TRUE(fallito) << caso.numero;
        EXPECT_EQ(fallito->numero, caso.numero);
        if (caso.messaggio != nullptr) {
            // The messages contain accented letters and the degree sign, so they are decoded as
            // UTF-8; Latin-1 would garble them.
            EXPECT_EQ(fallito->messaggio, QString::fromUtf8(caso.messaggio)) << caso.numero;
        } else {
            EXPECT_FALSE(fallito->messaggio.isEmpty());
        }
        EXPECT_EQ(fallito->casella, QString::fromLatin1(caso.casella)) << caso.numero;
        EXPECT_EQ(fallito->pagina, caso.pagina) << caso.numero;
        // These missing fields share one title. The missing municipality (7) and the missing dates
        // (13 and 18) are not among them and take the general title, and the e-mail check has its
        // own.
        const std::set<int> obbligatori{1, 4, 5, 6, 8, 9, 10, 15};
        const char* titolo = caso.numero == 21                   ? "Indirizzo e-mail"
                             : obbligatori.contains(caso.numero) ? "Verifica dati"
                                                                 : "TORVEXIN";
        EXPECT_EQ(fallito->titolo, QString::fromLatin1(titolo)) << caso.numero;
    }
    // The duplicate's No, then the regional auditor without registration, blanks and both fax boxes.
    EXPECT_EQ(ControllaDatiRevisore(SchedaValida(), [] { return false; })->numero, 3);
    SchedaRevisore regionale = SchedaValida();
    regionale.regionale = true;
    regionale.numDM.clear();
    regionale.giornoDM.clear();
    regionale.numPubbl.clear();
    // A single space passes as a surname: only a truly empty text counts as missing, with no
    // trimming.
    regionale.cognome = QStringLiteral(" ");
    regionale.prefissoFax = QStringLiteral("011");
    regionale.numeroFax = QStringLiteral("9");
    // The callback is empty here, so the check has to accept a missing one without calling it. The
    // DM day is blank while month and year remain, which would fail for a non-regional auditor.
    EXPECT_FALSE(ControllaDatiRevisore(regionale, {}));
    // The unspoiled form passes, which is what gives the single-change cases above their meaning.
    EXPECT_FALSE(ControllaDatiRevisore(SchedaValida(), [] { return true; }));
}

TEST_F(AnagraficaRevisori, BloccoEAssociazione)
{
    InserisciRevisore(db(), Nuovo("00001", "ROSSI"));
    EXPECT_FALSE(RevisoreAssociato(db(), QStringLiteral("00001")));
    EXPECT_FALSE(RevisoreBloccato(db(), QStringLiteral("00001")));
    // Being named on a Rendiconti row is enough to make an auditor associated, but not blocked.
    Esegui("UPDATE Rendiconti SET IdRevisore = '00001'");
    EXPECT_TRUE(RevisoreAssociato(db(), QStringLiteral("00001")));
    EXPECT_FALSE(RevisoreBloccato(db(), QStringLiteral("00001")));
    // Blocking needs the second condition as well: a course linked to that project whose report is
    // flagged as transmitted, with -1 as the true value.
    Esegui("UPDATE Corsi SET RendicontoTrasmesso = -1 WHERE IdAttivita = 11");
    EXPECT_TRUE(RevisoreBloccato(db(), QStringLiteral("00001")));
    EXPECT_TRUE(EsisteCodiceFiscale(db(), QStringLiteral("RSSMRA80A01H501U")));
    // Only the last letter differs, so the lookup must compare the whole code.
    EXPECT_FALSE(EsisteCodiceFiscale(db(), QStringLiteral("RSSMRA80A01H501V")));
}

TEST_F(AnagraficaRevisori, RicercaPerInizioDelCognome)
{
    InserisciRevisore(db(), Nuovo("00001", "VERDI"));
    InserisciRevisore(db(), Nuovo("00002", "ROSSINI"));
    InserisciRevisore(db(), Nuovo("00003", "ROSSI"));
    InserisciRevisore(db(), Nuovo("00004", "D'ANGELO"));
    InserisciRevisore(db(), Nuovo("00005", "A*B"));
    const auto elenco = ElencoRevisori(db());
    ASSERT_EQ(elenco.size(), 5u);
    // Two surnames start this way, and ROSSI is found although ROSSINI was inserted first, so the
    // alphabetically first match wins. Case is ignored. The result is a position in the list
    // passed in, and holds for that list only.
    EXPECT_EQ(elenco[CercaRevisore(elenco, QStringLiteral("ro"))].idRevisore, "00003");
    EXPECT_EQ(elenco[CercaRevisore(elenco, QStringLiteral("D'A"))].idRevisore, "00004");
    EXPECT_EQ(elenco[CercaRevisore(elenco, QStringLiteral("A*"))].idRevisore, "00005");
    // Wildcards and quotes are ordinary characters. A* finds A*B by its literal start, while a
    // lone * or R% matches no surname and gives -1.
    EXPECT_EQ(CercaRevisore(elenco, QStringLiteral("*")), -1);
    EXPECT_EQ(CercaRevisore(elenco, QStringLiteral("R%")), -1);
    EXPECT_EQ(CercaRevisore(elenco, QStringLiteral("\"")), -1);
}

TEST_F(AnagraficaRevisori, SceltaCambiaSoloLaRigaDellaPratica)
{
    InserisciRevisore(db(), Nuovo("00001", "ROSSI"));
    InserisciRevisore(db(), Nuovo("00002", "VERDI"));
    // Each added row differs from the current project in one part of the key, P2 in the number and
    // 2015 in the year. An update that left out either part would change one of them too.
    Esegui("INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica, IdRevisore) "
           "VALUES ('Z', 9001, '2016', 'P2', '00001'), ('Z', 9001, '2015', 'P1', '00001')");
    // The current project already has its row, but no auditor is set on it yet, so the result is
    // empty.
    EXPECT_FALSE(RevisoreRendiconto(*c));
    ImpostaRevisoreRendiconto(*c, QStringLiteral("00002"));
    EXPECT_EQ(RevisoreRendiconto(*c)->cognome, "VERDI");
    // Sorted by number and year, the rows are P1/2015, P1/2016 and P2/2016. Only the middle one,
    // the current project, may have changed to 00002.
    EXPECT_EQ(Valore("SELECT group_concat(IdRevisore, ',') FROM (SELECT IdRevisore FROM Rendiconti ORDER BY "
                     "NumPratica, AnnGest)")
                  .toString(),
              "00001,00002,00001");
    // A key the registry lacks shows no auditor; a project without its row is refused.
    Esegui("UPDATE Rendiconti SET IdRevisore = '00009' WHERE NumPratica = 'P1' AND AnnGest = '2016'");
    EXPECT_FALSE(RevisoreRendiconto(*c));
    // Changing the number in the context is enough to point at a project with no row. The setter
    // must then throw, not insert a row or report success.
    c->NumPratica = QStringLiteral("P3");
    EXPECT_THROW(ImpostaRevisoreRendiconto(*c, QStringLiteral("00002")), platform::Errore);
}

} // namespace
