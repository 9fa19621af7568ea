#include "exchange/StagingQuoteParte.h"

#include "exchange/ControlliQuoteParte.h"
#include "exchange/FusioneQuoteParte.h"

#include "ImportazioneDiProva.h"
#include "support/FinestreDiProva.h"

namespace {

using exchange::SceltaErrore;

// The fields of a share line (positions 0 to 10) that passes every check: 50.00 on the file's
// document 000001, cost item 3.1.
QStringList CampiC()
{
    return {"C", "71", "2016", "A", "123", "12/2016", "2", "000001", "3", "1", "50.00"};
}

// A share line with the positions given (0 being the record type) changed.
QString RigaC(const std::map<int, QString>& cambi = {})
{
    QStringList campi = CampiC();
    for (const auto& [posizione, valore] : cambi) {
        campi[posizione] = valore;
    }
    return prova::Riga(campi);
}

// The file's document 000001 staged without error and stored here as 000040; the file's document
// 000008 refused by the document stage.
class QuoteParte : public prova::ImportazioneDiProva
{
protected:
    QuoteParte()
    {
        InserisciGiustificativo("000040");
        InserisciProvv(2);
        InserisciProvv(3, {{"ProgrGiustificativo", "000008"}, {"ERRORE", "9- Numero Fattura non valorizzato."}});
    }
    bool Carica(const QStringList& righe, bool fermaSuErrore = false)
    {
        PreparaStaging(righe, fermaSuErrore);
        stato.IdAttivitaImport = 5;
        stato.contatori.NumRigheElaborate = 4; // what the stages before staged
        return exchange::Carica_Dati_In_Appoggio_QQPP(corsa);
    }
    QStringList Quote(const QString& colonne = QStringLiteral("NUM_RIGA, ERRORE"))
    {
        return RigheQuery("SELECT " + colonne + " FROM QUOTEPARTE_PROVV ORDER BY NUM_RIGA");
    }
};

// Each case is one line of the file: the positions changed, and the line's ERRORE or the columns
// staged (GrupOpe to QuotaParteEuro, "<NULL>" for none).
TEST_F(QuoteParte, CampiPerPosizione)
{
    struct Caso
    {
        std::map<int, QString> cambi;
        const char* errore;
        const char* colonne;
    };
    const std::vector<Caso> casi = {
        {{}, nullptr, "A|123|000040|5|3|1|50.0"},
        {{{1, "72"}}, "2- Direttiva non corretta", "<NULL>|<NULL>|<NULL>|5|<NULL>|<NULL>|<NULL>"},
        {{{1, " 071"}}, nullptr, "A|123|000040|5|3|1|50.0"},
        {{{2, " 2016"}}, "3- AnnoGestione non corretto", nullptr},
        {{{3, "E"}}, "4- Gruppo operatore non corretto", nullptr},
        {{{3, " b "}}, nullptr, "B|123|000040|5|3|1|50.0"},
        {{{4, "123456"}}, "5- Operatore non corretto.", "A|<NULL>|<NULL>|5|<NULL>|<NULL>|<NULL>"},
        {{{5, "12/2016 "}}, "6- Numero pratica non corretto", nullptr},
        {{{6, "3"}}, "7- Progressivo file non corretto", nullptr},
        {{{7, "00001"}}, "8- Progressivo giustificativo non corretto.", "A|123|<NULL>|5|<NULL>|<NULL>|<NULL>"},
        {{{7, "00001A"}}, "8- Progressivo giustificativo non corretto.", nullptr},
        {{{7, "000008"}}, "8- Giustificativo non acquisibile.", "A|123|000008|5|<NULL>|<NULL>|<NULL>"},
        {{{8, "256"}}, "9- Chiave voce di spesa errata.", "A|123|000040|5|<NULL>|<NULL>|<NULL>"},
        {{{9, "12.0"}}, "10- Chiave sotto voce di spesa errata.", "A|123|000040|5|3|<NULL>|<NULL>"},
        {{{10, "abc"}}, "11- Importo quota parte non corretto.", nullptr},
        {{{10, "12,50"}}, "11- Importo quota parte non corretto.", nullptr},
        {{{10, "1234.50"}}, nullptr, "A|123|000040|5|3|1|1234.5"},
        {{{10, "-7.25"}}, nullptr, "A|123|000040|5|3|1|-7.25"},
        // Only the lowest failing field is told.
        {{{3, "E"}, {9, "x"}, {10, "x"}}, "4- Gruppo operatore non corretto", nullptr},
    };
    QStringList righe{prova::RigaZ()};
    for (const Caso& caso : casi) {
        righe << RigaC(caso.cambi);
    }
    ASSERT_TRUE(Carica(righe));
    const QStringList staged = Quote("ERRORE, GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                                     "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro");
    ASSERT_EQ(staged.size(), static_cast<qsizetype>(casi.size()));
    for (std::size_t i = 0; i < casi.size(); ++i) {
        SCOPED_TRACE(RigaC(casi[i].cambi).toStdString());
        const QString riga = staged[static_cast<qsizetype>(i)];
        const QString errore = riga.section('|', 0, 0);
        EXPECT_EQ(errore == "<NULL>" ? QString() : errore, QString::fromUtf8(casi[i].errore));
        if (casi[i].colonne != nullptr) {
            EXPECT_EQ(riga.section('|', 1), QString::fromUtf8(casi[i].colonne));
        }
    }
    EXPECT_EQ(stato.contatori.NumRecordC, static_cast<qint64>(casi.size()));
    EXPECT_EQ(stato.contatori.NumRigheElaborate, 4 + static_cast<qint64>(casi.size()));
    EXPECT_TRUE(opzioni.errori.empty());
}

// Awkward texts in the fields read as numbers or letters: only blanks are trimmed, the whole numbers
// keep their value (a long run of digits too), and each column is stored with its own type.
TEST_F(QuoteParte, TestiInsolitiNeiCampi)
{
    const QString zeri(66, '0');
    const std::vector<std::pair<std::map<int, QString>, const char*>> casi = {
        {{{3, "f"}}, "NULL|'F'|123|'000040'|5|3|1|50.0"},
        {{{3, "\tA"}}, "'4- Gruppo operatore non corretto'|NULL|NULL|NULL|5|NULL|NULL|NULL"},
        {{{3, "\u00A0A"}}, "'4- Gruppo operatore non corretto'|NULL|NULL|NULL|5|NULL|NULL|NULL"},
        {{{3, "\u00DF"}}, "'4- Gruppo operatore non corretto'|NULL|NULL|NULL|5|NULL|NULL|NULL"},
        {{{3, "\u20AC"}}, "'4- Gruppo operatore non corretto'|NULL|NULL|NULL|5|NULL|NULL|NULL"},
        {{{3, "ab"}}, "'4- Gruppo operatore non corretto'|NULL|NULL|NULL|5|NULL|NULL|NULL"},
        {{{3, ""}}, "'4- Gruppo operatore non corretto'|NULL|NULL|NULL|5|NULL|NULL|NULL"},
        {{{4, "-0"}}, "NULL|'A'|0|'000040'|5|3|1|50.0"},
        {{{4, " -12 "}}, "NULL|'A'|-12|'000040'|5|3|1|50.0"},
        {{{4, "00123"}}, "NULL|'A'|123|'000040'|5|3|1|50.0"},
        {{{4, "+123"}}, "'5- Operatore non corretto.'|'A'|NULL|NULL|5|NULL|NULL|NULL"},
        {{{4, "12\t"}}, "'5- Operatore non corretto.'|'A'|NULL|NULL|5|NULL|NULL|NULL"},
        {{{4, "null"}}, "'5- Operatore non corretto.'|'A'|NULL|NULL|5|NULL|NULL|NULL"},
        {{{4, ""}}, "'5- Operatore non corretto.'|'A'|NULL|NULL|5|NULL|NULL|NULL"},
        {{{7, " 000001 "}}, "NULL|'A'|123|'000040'|5|3|1|50.0"},
        {{{8, zeri + "3"}}, "NULL|'A'|123|'000040'|5|3|1|50.0"},
        {{{8, "-" + zeri + "3"}}, "NULL|'A'|123|'000040'|5|-3|1|50.0"},
        {{{8, "-2147483648"}}, "NULL|'A'|123|'000040'|5|-2147483648|1|50.0"},
        // Beyond an int the cost item is read as 0.
        {{{8, "-99999999999"}}, "NULL|'A'|123|'000040'|5|0|1|50.0"},
        {{{8, "255"}, {9, "-0"}}, "NULL|'A'|123|'000040'|5|255|0|50.0"},
        {{{8, "3\u00A0"}}, "'9- Chiave voce di spesa errata.'|'A'|123|'000040'|5|NULL|NULL|NULL"},
        {{{9, ""}}, "'10- Chiave sotto voce di spesa errata.'|'A'|123|'000040'|5|3|NULL|NULL"},
        {{{10, " 7.25 "}}, "NULL|'A'|123|'000040'|5|3|1|7.25"},
        {{{10, "0.1"}}, "NULL|'A'|123|'000040'|5|3|1|0.1"},
        {{{10, "-0.00"}}, "NULL|'A'|123|'000040'|5|3|1|0.0"},
        {{{10, "99999999999999.9"}}, "NULL|'A'|123|'000040'|5|3|1|99999999999999.9"},
        {{{10, "123456789012345.67"}}, "NULL|'A'|123|'000040'|5|3|1|1.23456789012345671872e+14"},
        {{{10, zeri + "12.5"}}, "NULL|'A'|123|'000040'|5|3|1|12.5"},
        {{{10, "+5.00"}}, "'11- Importo quota parte non corretto.'|'A'|123|'000040'|5|3|1|NULL"},
        {{{10, "5.00\t"}}, "'11- Importo quota parte non corretto.'|'A'|123|'000040'|5|3|1|NULL"},
        {{{10, ""}}, "'11- Importo quota parte non corretto.'|'A'|123|'000040'|5|3|1|NULL"},
    };
    QStringList righe;
    for (const auto& [cambi, atteso] : casi) {
        righe << RigaC(cambi);
    }
    ASSERT_TRUE(Carica(righe));
    const QStringList staged = Quote(
        "quote(ERRORE), quote(GrupOpe), quote(Operatore), quote(ProgrGiustificativo), quote(IdAttivita), "
        "quote(Cod_MacroVoce), quote(Cod_VoceCosto), quote(QuotaParteEuro)");
    ASSERT_EQ(staged.size(), static_cast<qsizetype>(casi.size()));
    for (std::size_t i = 0; i < casi.size(); ++i) {
        SCOPED_TRACE(RigaC(casi[i].first).toStdString());
        EXPECT_EQ(staged[static_cast<qsizetype>(i)].toStdString(), casi[i].second);
    }
}

// Only "#C#" lines count as shares, after trimming; every line of the file counts for NUM_RIGA.
TEST_F(QuoteParte, RigheDelFile)
{
    Esegui("INSERT INTO QUOTEPARTE_PROVV (NUM_RIGA, IMPORTABILE) VALUES (99, 0)");
    ASSERT_TRUE(Carica({prova::RigaZ(), prova::RigaA(), prova::RigaB(), "", RigaC(), RigaC({{0, "c"}}),
                        "  " + RigaC({{10, "7.00"}}), prova::RigaZ()}));
    EXPECT_EQ(Quote("NUM_RIGA, QuotaParteEuro"), (QStringList{"5|50.0", "7|7.0"}));
    EXPECT_EQ(stato.contatori.NumRecordC, 2);
}

// The key shown for a refusal: the file's number for the compared fields, else the values staged so
// far, and the current operator for a refused amount.
TEST_F(QuoteParte, ChiaveMostrata)
{
    ASSERT_TRUE(Carica({RigaC({{1, "72"}}), RigaC({{8, "x"}}), RigaC({{3, "d"}, {4, "77"}, {10, "x"}})}, true));
    ASSERT_EQ(opzioni.errori.size(), 3u);
    const auto intestazione = [](const QString& testo) { return testo.section("\r\n", 0, 2); };
    EXPECT_EQ(intestazione(opzioni.errori[0]),
              "La riga 1 con chiave 000001\r\npresenta il seguente errore:\r\n");
    EXPECT_EQ(intestazione(opzioni.errori[1]),
              "La riga 2 con chiave A - 123 - 000040 -  -  - \r\npresenta il seguente errore:\r\n");
    EXPECT_EQ(intestazione(opzioni.errori[2]),
              "La riga 3 con chiave A - 123 - 000040 -  - 3 - 1\r\npresenta il seguente errore:\r\n");
    EXPECT_TRUE(opzioni.errori[2].contains("<<Importo quota parte non corretto.>>"));
    EXPECT_EQ(stato.ChiaveRigaImport, "A - 123 - 000040 -  - 3 - 1");
}

// A stop drops the row shown; a call number that is no number ends the stage through its trap.
TEST_F(QuoteParte, ArrestoETrappola)
{
    opzioni.scelte = {SceltaErrore::Si, SceltaErrore::Blocca};
    EXPECT_FALSE(Carica({RigaC({{8, "x"}}), RigaC(), RigaC({{9, "x"}}), RigaC()}, true));
    EXPECT_EQ(Quote(), (QStringList{"1|9- Chiave voce di spesa errata.", "2|<NULL>"}));

    c.messaggi.Azzera();
    EXPECT_FALSE(Carica({RigaC(), RigaC({{1, "7A"}})}));
    supporto::ExpectMessaggio(c.messaggi,
                              "Carica_Dati_In_Appoggio_QQPP - 13 - Tipo non corrispondente.\r\n"
                              "Impossibile continuare l'operazione.",
                              "TORVEXIN", platform::Icona::Critico, platform::Pulsanti::Ok);
    EXPECT_EQ(Quote(), QStringList{"1|<NULL>"});
}

} // namespace

namespace {

// Staged shares as the staging leaves them, checked and merged on their own.
class QuoteProvv : public prova::ImportazioneDiProva
{
protected:
    explicit QuoteProvv(const QStringList& argomenti = {}) : prova::ImportazioneDiProva(argomenti)
    {
        Prepara(QStringLiteral("/tmp/file"), false);
        // As the file's checks leave it: the run's project, of activities 5 and 7.
        stato.NumPraticaImport = QStringLiteral("12/2016");
        Esegui("DELETE FROM Voci_Costo_QuoteParte");
        Esegui("INSERT INTO Voci_Costo_QuoteParte (Cod_MacroVoce, Cod_VoceCosto) VALUES (1, 1), (1, 2)");
    }
    // A sound staged share: 50 on document 000040, activity 5, cost item 1.1; the columns given changed.
    void InserisciQuotaProvv(qint64 numRiga, const std::map<QString, QVariant>& cambi = {})
    {
        Inserisci("QUOTEPARTE_PROVV",
                  {{"NUM_RIGA", numRiga},
                   {"IMPORTABILE", 0},
                   {"GrupOpe", "A"},
                   {"Operatore", 123},
                   {"ProgrGiustificativo", "000040"},
                   {"IdAttivita", 5},
                   {"Cod_MacroVoce", 1},
                   {"Cod_VoceCosto", 1},
                   {"QuotaParteEuro", 50.0}},
                  cambi);
    }
    QStringList Staged() { return RigheQuery("SELECT ERRORE, IMPORTABILE FROM QUOTEPARTE_PROVV ORDER BY NUM_RIGA"); }
    // No share, document or staged share: for a case that builds its own.
    void Svuota()
    {
        for (const char* tabella : {"QuoteParte", "Giustificativi", "QUOTEPARTE_PROVV"}) {
            Esegui(QStringLiteral("DELETE FROM ") + tabella);
        }
    }
    // ERRORE of each staged row in NUM_RIGA order, nullptr for none.
    template <typename Caso> void ExpectErrori(const std::vector<Caso>& casi)
    {
        const QStringList errori = RigheQuery("SELECT ERRORE FROM QUOTEPARTE_PROVV ORDER BY NUM_RIGA");
        ASSERT_EQ(errori.size(), static_cast<qsizetype>(casi.size()));
        for (std::size_t i = 0; i < casi.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const char* atteso = casi[i].errore;
            EXPECT_EQ(errori[static_cast<qsizetype>(i)],
                      atteso == nullptr ? "<NULL>" : QString::fromUtf8(atteso));
        }
    }
};

using ControlliQuote = QuoteProvv;

TEST_F(ControlliQuote, RegoleDelleQuote)
{
    InserisciGiustificativo("000040", {{"DataQuietanza", "2023-03-20"}});
    InserisciGiustificativo("000041", {{"TipoGiustif", 4}, {"DataQuietanza", "2023-03-20"}});
    InserisciGiustificativo("000042");
    Esegui("UPDATE Corsi SET RendicontoTrasmesso = 1 WHERE IdAttivita = 7");
    struct Caso
    {
        std::map<QString, QVariant> cambi;
        const char* errore;
    };
    const std::vector<Caso> casi = {
        {{}, nullptr},
        {{{"ProgrGiustificativo", "000099"}}, "6- Giustificativo non presente."},
        {{{"ProgrGiustificativo", "000041"}}, "11- Quota parte su nota di accredito."},
        {{{"ProgrGiustificativo", "000042"}}, "- Quota parte su giustif. non quietanzato."},
        {{{"IdAttivita", 77}}, "7- Quota parte su corso non presente."},
        // An activity of another project of the database passes.
        {{{"IdAttivita", 9}}, nullptr},
        {{{"Cod_VoceCosto", 99}}, "8- Codici spesa errati."},
        {{{"IdAttivita", 7}}, "7- Stampa definitiva Mod.R1 già effettuata."},
        {{{"ProgrGiustificativo", "000099"}, {"Cod_VoceCosto", 99}}, "6- Giustificativo non presente."},
        {{{"ERRORE", "9- Chiave voce di spesa errata."}, {"ProgrGiustificativo", "000099"}},
         "9- Chiave voce di spesa errata."},
    };
    for (std::size_t i = 0; i < casi.size(); ++i) {
        InserisciQuotaProvv(static_cast<qint64>(i) + 1, casi[i].cambi);
    }
    stato.FermaSuErrore = true;
    ASSERT_TRUE(exchange::ControllaQQPP(corsa));
    ASSERT_TRUE(exchange::ControllaVociCosto(corsa));
    ASSERT_TRUE(exchange::ControllaRendicontoTrasmesso(corsa));
    ExpectErrori(casi);
    // Seven refusals shown, each with the row's key and the message alone.
    ASSERT_EQ(opzioni.errori.size(), 7u);
    EXPECT_TRUE(opzioni.errori[2].startsWith("La riga 4 con chiave A - 123 - 000042 - 5 - 1 - 1\r\n"
                                             "presenta il seguente errore:\r\n\r\n"
                                             "<<Quota parte su giustif. non quietanzato.>>\r\n"));
    EXPECT_EQ(stato.ChiaveRigaImport, "A - 123 - 000040 - 7 - 1 - 1");
}

// The documents' odd values, where the rows read for the rules are chosen in SQL: the payment date
// and the type as the rules see them.
TEST_F(ControlliQuote, ValoriInsolitiDelDocumento)
{
    struct Caso
    {
        std::map<QString, QVariant> documento;
        const char* errore;
    };
    const std::vector<Caso> casi = {
        {{{"DataQuietanza", ""}}, "- Quota parte su giustif. non quietanzato."},
        {{{"DataQuietanza", " "}}, nullptr},
        {{{"DataQuietanza", "20/03/2023"}}, nullptr},
        {{{"DataQuietanza", "2023-03-20"}, {"TipoGiustif", QVariant()}}, nullptr},
        {{{"DataQuietanza", "2023-03-20"}, {"TipoGiustif", "4"}}, "11- Quota parte su nota di accredito."},
        {{{"DataQuietanza", "2023-03-20"}, {"TipoGiustif", 4.0}}, "11- Quota parte su nota di accredito."},
        {{{"DataQuietanza", "2023-03-20"}, {"TipoGiustif", 3.5}}, nullptr},
    };
    for (std::size_t i = 0; i < casi.size(); ++i) {
        const QString progr = QStringLiteral("%1").arg(50 + i, 6, 10, QLatin1Char('0'));
        InserisciGiustificativo(progr, casi[i].documento);
        InserisciQuotaProvv(static_cast<qint64>(i) + 1, {{"ProgrGiustificativo", progr}});
    }
    ASSERT_TRUE(exchange::ControllaQQPP(corsa));
    ExpectErrori(casi);
}

// The activity of a staged share in any form the table can hold: the report's rule refuses it as the
// lookup of the activity finds it, with its report printed or not.
TEST_F(ControlliQuote, AttivitaDalRendicontoStampato)
{
    InserisciGiustificativo("000040", {{"DataQuietanza", "2023-03-20"}});
    Esegui("UPDATE Corsi SET RendicontoTrasmesso = 1 WHERE IdAttivita = 7");
    Esegui("UPDATE Corsi SET RendicontoTrasmesso = 0 WHERE IdAttivita = 9");
    struct Caso
    {
        QVariant attivita;
        const char* errore;
    };
    const char* stampato = "7- Stampa definitiva Mod.R1 già effettuata.";
    const std::vector<Caso> casi = {
        {7, stampato}, {"7", stampato}, {7.0, stampato}, {" 7 ", stampato},     {"7a", nullptr},
        {9, nullptr},  {"9", nullptr},  {5, nullptr},    {QVariant(), nullptr},
    };
    for (std::size_t i = 0; i < casi.size(); ++i) {
        InserisciQuotaProvv(static_cast<qint64>(i) + 1, {{"IdAttivita", casi[i].attivita}});
    }
    ASSERT_TRUE(exchange::ControllaRendicontoTrasmesso(corsa));
    ExpectErrori(casi);
}

// The activity of a staged share in any form the table can hold: the document's rule refuses it as the
// lookup of the activity finds it, whatever rows the suspects' condition reads.
TEST_F(ControlliQuote, AttivitaInOgniForma)
{
    InserisciGiustificativo("000040", {{"DataQuietanza", "2023-03-20"}});
    struct Caso
    {
        QVariant attivita;
        const char* errore;
    };
    const char* assente = "7- Quota parte su corso non presente.";
    const std::vector<Caso> casi = {
        {5, nullptr},          {"5", nullptr},     {5.0, nullptr},   {" 5 ", nullptr},
        {"5a", assente},       {77, assente},      {"77", assente},  {QVariant(), assente},
        {QByteArray("5"), assente},
    };
    for (std::size_t i = 0; i < casi.size(); ++i) {
        InserisciQuotaProvv(static_cast<qint64>(i) + 1, {{"IdAttivita", casi[i].attivita}});
    }
    ASSERT_TRUE(exchange::ControllaQQPP(corsa));
    ExpectErrori(casi);
}

TEST_F(ControlliQuote, ArrestoDopoLaRigaMostrata)
{
    InserisciQuotaProvv(1, {{"ProgrGiustificativo", "000099"}});
    InserisciQuotaProvv(2, {{"ProgrGiustificativo", "000098"}});
    InserisciQuotaProvv(3, {{"ProgrGiustificativo", "000097"}});
    stato.FermaSuErrore = true;
    opzioni.scelte = {SceltaErrore::Si, SceltaErrore::Blocca};
    EXPECT_FALSE(exchange::ControllaQQPP(corsa));
    EXPECT_EQ(RigheQuery("SELECT ERRORE FROM QUOTEPARTE_PROVV ORDER BY NUM_RIGA"),
              (QStringList{"6- Giustificativo non presente.", "6- Giustificativo non presente.", "<NULL>"}));
}

using FusioneQuote = QuoteProvv;

// Each case: the shares stored before (cost item, amount, period, activity), the staged shares
// (cost item, amount; the staging charges them to activity 5), then the staged rows' ERRORE, the shares
// after (activity, cost item, amount, period), the document's free part and the shares counted
// unchanged. The document 000040 is 100 (its VAT and other charges empty) with a credit note of 10 on
// it. The same file is merged on held documents and through the lookups.
TEST_F(FusioneQuote, RegoleDegliImporti)
{
    struct Quota
    {
        int voce;
        double importo;
        const char* periodo = "VUOTO";
        int attivita = 5;
    };
    struct Caso
    {
        const char* nome;
        std::vector<Quota> prima;
        std::vector<Quota> file;
        QStringList errori;
        QStringList quote;
        const char* rimanente;
        qint64 invariate = 0;
    };
    const QString insufficiente = "Disponibilità giustificativo insufficiente.";
    const QString negativo = "Importo complessivo qqpp ISO negativo).";
    const QString presente = "Esiste già una quota parte non stampata del giustificativo per l'attività e la "
                             "voce di costo.";
    const std::vector<Caso> casi = {
        {"due quote oltre il totale", {}, {{1, 60}, {1, 40}}, {"<NULL>|1", insufficiente + "|0"}, {"5|1|60.0|VUOTO"}, "30"},
        {"giusta misura", {}, {{1, 60}, {1, 30}}, {"<NULL>|1", "<NULL>|1"}, {"5|1|90.0|VUOTO"}, "0"},
        {"negativa coperta", {{1, 30, "1/2023"}}, {{1, -20}}, {"<NULL>|1"}, {"5|1|30.0|1/2023", "5|1|-20.0|VUOTO"}, "80"},
        {"negativa scoperta", {{2, 30}}, {{1, -20}}, {negativo + "|0"}, {"5|2|30.0|VUOTO"}, "100"},
        {"due voci oltre il documento", {}, {{1, 60}, {2, 40}}, {"<NULL>|1", insufficiente + "|0"}, {"5|1|60.0|VUOTO"},
         "30"},
        {"quota congelata della stessa chiave", {{1, 30, "1/2023"}}, {{1, 50}}, {"<NULL>|1"},
         {"5|1|30.0|1/2023", "5|1|50.0|VUOTO"}, "10"},
        {"quota aperta già presente", {{1, 20}}, {{1, 30}}, {presente + "|0"}, {"5|1|20.0|VUOTO"}, "100"},
        // The open share's key without room for it: already present all the same.
        {"quota aperta diversa senza disponibilità", {{1, 90}}, {{1, 30}}, {presente + "|0"}, {"5|1|90.0|VUOTO"},
         "100"},
        {"quota aperta uguale", {{1, 90}}, {{1, 90}}, {"<NULL>|1"}, {"5|1|90.0|VUOTO"}, "100", 1},
        {"quota aperta uguale al centesimo", {{1, 20.004}}, {{1, 20}}, {"<NULL>|1"}, {"5|1|20.004|VUOTO"}, "100", 1},
        {"quota aperta diversa di un centesimo", {{1, 20}}, {{1, 20.01}}, {presente + "|0"}, {"5|1|20.0|VUOTO"},
         "100"},
        // A frozen share given again is unchanged too, beside the open share of its key.
        {"quota congelata uguale", {{1, 30, "1/2023"}}, {{1, 30}}, {"<NULL>|1"}, {"5|1|30.0|1/2023"}, "100", 1},
        {"quota congelata uguale accanto a una aperta", {{1, 30, "1/2023"}, {1, 20}}, {{1, 30}, {1, 20}, {1, 25}},
         {"<NULL>|1", "<NULL>|1", presente + "|0"}, {"5|1|30.0|1/2023", "5|1|20.0|VUOTO"}, "100", 2},
        // A stored share stands for the lines it was made of, never for more: of two equal lines (a
        // frozen and an open share of the other installation) one only is unchanged.
        {"due righe uguali e una quota aperta", {{1, 30}}, {{1, 30}, {1, 30}}, {"<NULL>|1", presente + "|0"},
         {"5|1|30.0|VUOTO"}, "100", 1},
        {"due righe uguali e una quota congelata", {{1, 30, "1/2023"}}, {{1, 30}, {1, 30}}, {"<NULL>|1", "<NULL>|1"},
         {"5|1|30.0|1/2023", "5|1|30.0|VUOTO"}, "30", 1},
        // The lines an earlier import added into one share, that share since frozen or not.
        {"due righe in una quota aperta", {{1, 60}}, {{1, 30}, {1, 30}}, {"<NULL>|1", "<NULL>|1"}, {"5|1|60.0|VUOTO"},
         "100", 2},
        {"due righe in una quota congelata e una nuova", {{1, 45, "1/2023"}}, {{1, 20}, {1, 25}, {1, 15}},
         {"<NULL>|1", "<NULL>|1", "<NULL>|1"}, {"5|1|45.0|1/2023", "5|1|15.0|VUOTO"}, "30", 2},
        // One line for a frozen and an open share that add up to it.
        {"una riga per due quote", {{1, 30, "1/2023"}, {1, 30}}, {{1, 60}}, {"<NULL>|1"},
         {"5|1|30.0|1/2023", "5|1|30.0|VUOTO"}, "100", 1},
        // Each stored share takes a line of its own: the third equal line is a new share.
        {"due quote congelate e tre righe uguali", {{1, 20, "1/2023"}, {1, 20, "2/2023"}},
         {{1, 20}, {1, 20}, {1, 20}}, {"<NULL>|1", "<NULL>|1", "<NULL>|1"},
         {"5|1|20.0|1/2023", "5|1|20.0|2/2023", "5|1|20.0|VUOTO"}, "30", 2},
        // A line names no activity and is charged to the project's first (5): the shares of its key
        // on any activity of the project (5 and 7) stand for it, never those of another project's (9).
        {"congelata sulla seconda attività", {{1, 30, "1/2023", 7}}, {{1, 30}}, {"<NULL>|1"},
         {"7|1|30.0|1/2023"}, "100", 1},
        {"aperta sulla seconda attività", {{1, 30, "VUOTO", 7}}, {{1, 30}}, {"<NULL>|1"}, {"7|1|30.0|VUOTO"},
         "100", 1},
        // The program's own file: a line per share, the first activity's share open or frozen.
        {"una quota per attività, la prima aperta", {{1, 21}, {1, 5, "VUOTO", 7}}, {{1, 21}, {1, 5}},
         {"<NULL>|1", "<NULL>|1"}, {"5|1|21.0|VUOTO", "7|1|5.0|VUOTO"}, "100", 2},
        {"una quota per attività, la prima congelata", {{1, 21, "1/2023"}, {1, 5, "VUOTO", 7}},
         {{1, 21}, {1, 5}}, {"<NULL>|1", "<NULL>|1"}, {"5|1|21.0|1/2023", "7|1|5.0|VUOTO"}, "100", 2},
        // Another installation's file: the lines it added into one share.
        {"una riga per le quote di due attività", {{1, 60, "1/2023"}, {1, 30, "VUOTO", 7}}, {{1, 90}},
         {"<NULL>|1"}, {"5|1|60.0|1/2023", "7|1|30.0|VUOTO"}, "100", 1},
        // A line of more: a new share on the first activity beside frozen shares, refused beside an
        // open one on any activity, which it would change.
        {"una riga in più", {{1, 20, "1/2023"}, {1, 30, "1/2023", 7}}, {{1, 20}, {1, 30}, {1, 15}},
         {"<NULL>|1", "<NULL>|1", "<NULL>|1"}, {"5|1|20.0|1/2023", "7|1|30.0|1/2023", "5|1|15.0|VUOTO"}, "25",
         2},
        {"una riga in più accanto a una quota aperta", {{1, 20, "1/2023"}, {1, 30, "VUOTO", 7}},
         {{1, 20}, {1, 30}, {1, 15}}, {"<NULL>|1", "<NULL>|1", presente + "|0"},
         {"5|1|20.0|1/2023", "7|1|30.0|VUOTO"}, "100", 2},
        {"quota di un altro progetto", {{1, 30, "1/2023", 9}}, {{1, 30}}, {"<NULL>|1"},
         {"9|1|30.0|1/2023", "5|1|30.0|VUOTO"}, "30", 0},
    };
    for (const Caso& caso : casi) {
        for (const bool insolita : {false, true}) {
            SCOPED_TRACE(std::string(caso.nome) + (insolita ? " (ricerche)" : ""));
            Svuota();
            InserisciGiustificativo("000040", {{"IVATotEuro", QVariant()}, {"AltriOneriEuro", QVariant()}});
            InserisciGiustificativo("000041", {{"TipoGiustif", 4},
                                               {"NumFattura", "NC-1"},
                                               {"ImportoTotaleEuro", 10.0},
                                               {"Accredito_ProgrGiustificativo", "000040"}});
            for (const Quota& quota : caso.prima) {
                Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                       "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, PeriodoStampato) "
                       "VALUES ('A', 123, '000040', ?, 1, ?, ?, ?)",
                       {quota.attivita, quota.voce, quota.importo, QString::fromUtf8(quota.periodo)});
            }
            qint64 riga = 0;
            for (const Quota& quota : caso.file) {
                InserisciQuotaProvv(++riga, {{"Cod_MacroVoce", insolita ? QVariant(1.0) : QVariant(1)},
                                             {"Cod_VoceCosto", quota.voce},
                                             {"QuotaParteEuro", quota.importo}});
            }
            stato.contatori = {};
            ASSERT_TRUE(exchange::ImportaQQPP(corsa));
            EXPECT_EQ(Staged(), caso.errori);
            EXPECT_EQ(RigheQuery("SELECT IdAttivita, Cod_VoceCosto, QuotaParteEuro, PeriodoStampato "
                                 "FROM QuoteParte ORDER BY CodGiustificativo"),
                      caso.quote);
            EXPECT_EQ(
                Valore("SELECT ImportoRimanenteEuro FROM Giustificativi WHERE ProgrGiustificativo = '000040'")
                    .toString(),
                caso.rimanente);
            const auto presi = static_cast<qint64>(caso.errori.filter("<NULL>|").size()) - caso.invariate;
            EXPECT_EQ(stato.contatori.NumImportatiC, presi);
            EXPECT_EQ(stato.contatori.NumRecordAcquisiti, presi);
            EXPECT_EQ(stato.contatori.NumInvariatiC, caso.invariate);
            EXPECT_EQ(stato.contatori.NumRecordInvariati, caso.invariate);
        }
    }
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

// A frozen share of 200 given again after many lines of its key (the other installation's shares
// of 3,00 added into one here): the line equal to it is met however many lines come before it, and
// only the others make a new share. The same file is merged on held documents and through the
// lookups.
TEST_F(FusioneQuote, RigaUgualeDopoMolteRighe)
{
    for (const int prima : {16, 20}) {
        for (const bool insolita : {false, true}) {
            SCOPED_TRACE(std::to_string(prima) + (insolita ? " (ricerche)" : ""));
            Svuota();
            InserisciGiustificativo("000040", {{"ImponibileTotEuro", 1000.0}, {"ImportoTotaleEuro", 1000.0}});
            InserisciQuota("000040", 200, QStringLiteral("1/2023"));
            const QVariant macro = insolita ? QVariant(1.0) : QVariant(1);
            for (int riga = 1; riga <= prima; ++riga) {
                InserisciQuotaProvv(riga, {{"Cod_MacroVoce", macro}, {"QuotaParteEuro", 3.0}});
            }
            InserisciQuotaProvv(prima + 1, {{"Cod_MacroVoce", macro}, {"QuotaParteEuro", 200.0}});
            stato.contatori = {};
            ASSERT_TRUE(exchange::ImportaQQPP(corsa));
            EXPECT_EQ(RigheQuery("SELECT QuotaParteEuro, PeriodoStampato FROM QuoteParte "
                                 "ORDER BY CodGiustificativo"),
                      (QStringList{"200.0|1/2023", QString::number(3 * prima) + ".0|VUOTO"}));
            EXPECT_EQ(stato.contatori.NumInvariatiC, 1);
            EXPECT_EQ(stato.contatori.NumImportatiC, prima);
            EXPECT_EQ(Staged().filter("<NULL>|1").size(), prima + 1);
        }
    }
}

// The documents held in memory give what the per-row lookups give: the same file merged with every
// row of the usual types, every other row of an unusual one (a real macro cost item, which sends the
// row through the lookups and writes the held documents first) and every row unusual. The documents'
// rows come interleaved; 000040 is 100 with its VAT empty and credit notes of 10 (this operator) and
// 7 (another), 000041 is 0.30, 000042 has an open share on cost item 1.1 and a frozen one on 1.3.
TEST_F(FusioneQuote, DocumentiTenutiComeLeRicerche)
{
    struct Quota
    {
        const char* progr;
        int voce;
        double importo;
    };
    const std::vector<Quota> file = {
        {"000040", 1, 60},   {"000041", 1, 0.1},   {"000040", 1, 30}, {"000041", 1, 0.2},
        {"000040", 2, 0.01}, {"000041", 2, -0.05}, {"000042", 1, 5},  {"000042", 3, -4.5},
        {"000099", 1, 1},    {"000042", 3, 2},     {"000042", 1, 20},
    };
    const auto fondi = [&](const std::function<bool(std::size_t)>& insolita) {
        Svuota();
        InserisciGiustificativo("000040", {{"IVATotEuro", QVariant()}, {"AltriOneriEuro", QVariant()}});
        InserisciGiustificativo("000041", {{"ImponibileTotEuro", 0.3}, {"ImportoTotaleEuro", 0.3}});
        InserisciGiustificativo("000042");
        InserisciGiustificativo("000090", {{"TipoGiustif", 4},
                                           {"NumFattura", "NC-1"},
                                           {"ImportoTotaleEuro", 10.0},
                                           {"Accredito_ProgrGiustificativo", "000040"}});
        InserisciGiustificativo("000091", {{"GrupOpe", "B"},
                                           {"TipoGiustif", 4},
                                           {"NumFattura", "NC-2"},
                                           {"ImportoTotaleEuro", 7.0},
                                           {"Accredito_ProgrGiustificativo", "000040"}});
        Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
               "Cod_VoceCosto, QuotaParteEuro, PeriodoStampato) VALUES ('A', 123, '000042', 5, 1, 1, 20, "
               "'VUOTO'), "
               "('A', 123, '000042', 5, 1, 3, 10, '1/2023')");
        for (std::size_t i = 0; i < file.size(); ++i) {
            InserisciQuotaProvv(static_cast<qint64>(i) + 1,
                                {{"ProgrGiustificativo", file[i].progr},
                                 {"Cod_MacroVoce", insolita(i) ? QVariant(1.0) : QVariant(1)},
                                 {"Cod_VoceCosto", file[i].voce},
                                 {"QuotaParteEuro", file[i].importo}});
        }
        stato.contatori = {};
        EXPECT_TRUE(exchange::ImportaQQPP(corsa));
        return Staged() +
               RigheQuery("SELECT ProgrGiustificativo, typeof(Cod_MacroVoce), Cod_VoceCosto, QuotaParteEuro, "
                          "PeriodoStampato FROM QuoteParte ORDER BY CodGiustificativo") +
               RigheQuery("SELECT ProgrGiustificativo, ImportoRimanenteEuro FROM Giustificativi ORDER BY "
                          "ProgrGiustificativo") +
               QStringList{QString::number(stato.contatori.NumImportatiC),
                           QString::number(stato.contatori.NumInvariatiC)};
    };
    const QString insufficiente = "Disponibilità giustificativo insufficiente.";
    const QStringList attesi = QStringList{"<NULL>|1",
                                           "<NULL>|1",
                                           "<NULL>|1",
                                           "<NULL>|1",
                                           insufficiente + "|0",
                                           "Importo complessivo qqpp ISO negativo).|0",
                                           "Esiste già una quota parte non stampata del giustificativo per "
                                           "l'attività e la voce di costo.|0",
                                           "<NULL>|1",
                                           insufficiente + "|0",
                                           "<NULL>|1",
                                           "<NULL>|1",
                                           "000042|integer|1|20.0|VUOTO",
                                           "000042|integer|3|10.0|1/2023",
                                           "000040|integer|1|90.0|VUOTO",
                                           "000041|integer|1|0.3|VUOTO",
                                           "000042|integer|3|-2.5|VUOTO",
                                           "000040|0.0",
                                           "000041|0.0",
                                           "000042|72.5",
                                           "000090|100.0",
                                           "000091|100.0",
                                           "6",
                                           "1"};
    EXPECT_EQ(fondi([](std::size_t) { return false; }), attesi);
    EXPECT_EQ(fondi([](std::size_t i) { return i % 2 == 1; }), attesi);
    EXPECT_EQ(fondi([](std::size_t) { return true; }), attesi);
}

// Shares of other operators on the current operator's documents: each is held to the free part that
// counts its own operator's credit notes and the current operator's shares, and the free part stored
// after it is that one, which it does not reduce. 000040 and 000041 are 100, 000040 with a credit note
// of 7 from group B. The same file is merged on held documents and through the lookups.
TEST_F(FusioneQuote, QuoteDiAltriOperatori)
{
    struct Quota
    {
        const char* progr;
        const char* gruppo;
        int operatore;
        double importo;
    };
    const std::vector<Quota> file = {
        {"000040", "A", 123, 60}, {"000040", "B", 123, 34}, {"000040", "B", 123, 30},
        {"000041", "A", 123, 50}, {"000041", "A", 456, 51}, {"000041", "A", 456, 20},
    };
    const QString insufficiente = "Disponibilità giustificativo insufficiente.|0";
    const QStringList attesi = {"<NULL>|1",          insufficiente,       "<NULL>|1",          "<NULL>|1",
                                insufficiente,       "<NULL>|1",          "000040|A|123|60.0", "000040|B|123|30.0",
                                "000041|A|123|50.0", "000041|A|456|20.0", "000040|33.0",       "000041|50.0"};
    for (const bool insolita : {false, true}) {
        SCOPED_TRACE(insolita);
        Svuota();
        InserisciGiustificativo("000040");
        InserisciGiustificativo("000041");
        InserisciGiustificativo("000091", {{"GrupOpe", "B"},
                                           {"TipoGiustif", 4},
                                           {"ImportoTotaleEuro", 7.0},
                                           {"Accredito_ProgrGiustificativo", "000040"}});
        for (std::size_t i = 0; i < file.size(); ++i) {
            InserisciQuotaProvv(static_cast<qint64>(i) + 1,
                                {{"ProgrGiustificativo", file[i].progr},
                                 {"GrupOpe", file[i].gruppo},
                                 {"Operatore", file[i].operatore},
                                 {"Cod_MacroVoce", insolita ? QVariant(1.0) : QVariant(1)},
                                 {"QuotaParteEuro", file[i].importo}});
        }
        ASSERT_TRUE(exchange::ImportaQQPP(corsa));
        EXPECT_EQ(Staged() +
                      RigheQuery("SELECT ProgrGiustificativo, GrupOpe, Operatore, QuotaParteEuro FROM QuoteParte "
                                 "ORDER BY CodGiustificativo") +
                      RigheQuery("SELECT ProgrGiustificativo, ImportoRimanenteEuro FROM Giustificativi WHERE "
                                 "GrupOpe = 'A' ORDER BY ProgrGiustificativo"),
                  attesi);
    }
}

// Documents numbered above every stored share are not looked up for shares, yet one read again after
// the held documents were written (an unusual row in between) finds the share this merge made for it
// and adds into it, as the lookups would.
TEST_F(FusioneQuote, DocumentiSopraLeQuoteRiletti)
{
    const auto fondi = [&](bool insolita) {
        Svuota();
        InserisciGiustificativo("000030");
        InserisciGiustificativo("000040");
        InserisciGiustificativo("000041");
        InserisciQuota("000030", 5);
        InserisciQuotaProvv(1, {{"QuotaParteEuro", 10.0}});
        InserisciQuotaProvv(2, {{"ProgrGiustificativo", "000041"},
                                {"Cod_MacroVoce", insolita ? QVariant(1.0) : QVariant(1)},
                                {"QuotaParteEuro", 1.0}});
        InserisciQuotaProvv(3, {{"QuotaParteEuro", 20.0}});
        InserisciQuotaProvv(4, {{"ProgrGiustificativo", "000030"}, {"QuotaParteEuro", 2.0}});
        stato.contatori = {};
        EXPECT_TRUE(exchange::ImportaQQPP(corsa));
        return Staged() +
               RigheQuery("SELECT ProgrGiustificativo, Cod_VoceCosto, QuotaParteEuro, PeriodoStampato FROM "
                          "QuoteParte ORDER BY CodGiustificativo") +
               RigheQuery("SELECT ProgrGiustificativo, ImportoRimanenteEuro FROM Giustificativi ORDER BY "
                          "ProgrGiustificativo");
    };
    const QStringList attesi = {
        "<NULL>|1",
        "<NULL>|1",
        "<NULL>|1",
        "Esiste già una quota parte non stampata del giustificativo per l'attività e la "
        "voce di costo.|0",
        "000030|1|5.0|VUOTO",
        "000040|1|30.0|VUOTO",
        "000041|1|1.0|VUOTO",
        "000030|100.0",
        "000040|70.0",
        "000041|99.0"};
    EXPECT_EQ(fondi(false), attesi);
    EXPECT_EQ(fondi(true), attesi);
}

// The order of the merge is NUM_RIGA's, ties by rowid, whatever order the rows were written in: two
// shares of one key on the document of 100, the one merged first taking 60 or 50 of it. Rows written
// out of order, or with a NUM_RIGA that is no whole number, are sorted; in order they are read by
// rowid. Each case: NUM_RIGA of the rows as written, and which of them (in that order) is refused.
TEST_F(FusioneQuote, OrdineDelleRighe)
{
    struct Caso
    {
        const char* nome;
        std::vector<QVariant> numeri;
        std::vector<double> importi;
        QStringList errori;
    };
    const QString insufficiente = "Disponibilità giustificativo insufficiente.";
    const std::vector<Caso> casi = {
        {"in ordine", {1, 2}, {60, 50}, {"<NULL>", insufficiente}},
        {"fuori ordine", {2, 1}, {60, 50}, {insufficiente, "<NULL>"}},
        {"pari, per rowid", {3, 3}, {60, 50}, {"<NULL>", insufficiente}},
        {"numero non intero", {2, 1.5}, {60, 50}, {insufficiente, "<NULL>"}},
        {"testo dopo i numeri", {"x", 5}, {60, 50}, {insufficiente, "<NULL>"}},
        {"un solo numero fuori ordine",
         {1, 4, 3, 5},
         {10, 60, 50, 10},
         {"<NULL>", insufficiente, "<NULL>", "<NULL>"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Svuota();
        InserisciGiustificativo("000040");
        for (std::size_t i = 0; i < caso.numeri.size(); ++i) {
            InserisciQuotaProvv(0, {{"NUM_RIGA", caso.numeri[i]}, {"QuotaParteEuro", caso.importi[i]}});
        }
        ASSERT_TRUE(exchange::ImportaQQPP(corsa));
        EXPECT_EQ(RigheQuery("SELECT ERRORE FROM QUOTEPARTE_PROVV ORDER BY rowid"), caso.errori);
    }
}

// The current operator's documents read for their amounts by a walk in the order of their numbers
// give what the plain lookups give: numbers asked in increasing order, across a gap longer than the
// walk goes before seeking again, backwards, missing (between two documents, before the first, after
// the last, held by another operator only). Document 0000nn is nn euros; every share is 45, so a
// document found has room for it from 000045 on. The same file is merged with every row of the usual
// types and with every row of an unusual one, which looks each document up on its own.
TEST_F(FusioneQuote, ImportiInOrdineComeLeRicerche)
{
    const QStringList presenti = {"000020", "000044", "000045", "000046", "000047", "000050", "000052",
                                  "000053", "000054", "000055", "000056", "000057", "000058", "000059",
                                  "000060", "000061", "000062", "000063", "000064", "000065", "000066",
                                  "000067", "000068", "000069", "000070", "000071", "000072", "000073",
                                  "000074", "000075", "000090", "000095"};
    const QStringList file = {"000010", "000044", "000045", "000048", "000050", "000051",
                              "000052", "000090", "000046", "000047", "000049", "000095",
                              "000099", "000096", "000060", "000061", "000061"};
    const auto fondi = [&](bool insolita) {
        Svuota();
        for (const QString& progr : presenti) {
            const double importo = progr.toInt();
            InserisciGiustificativo(progr, {{"NumFattura", "F-" + progr},
                                            {"ImponibileTotEuro", importo},
                                            {"ImportoTotaleEuro", importo}});
        }
        // Another operator's documents, one of a number the current operator lacks.
        for (const char* progr : {"000049", "000050"}) {
            InserisciGiustificativo(
                progr, {{"GrupOpe", "B"}, {"ImponibileTotEuro", 500.0}, {"ImportoTotaleEuro", 500.0}});
        }
        for (qsizetype i = 0; i < file.size(); ++i) {
            InserisciQuotaProvv(i + 1, {{"ProgrGiustificativo", file[i]},
                                        {"Cod_MacroVoce", insolita ? QVariant(1.0) : QVariant(1)},
                                        {"Cod_VoceCosto", static_cast<int>(i % 2) + 1},
                                        {"QuotaParteEuro", 45.0}});
        }
        stato.contatori = {};
        EXPECT_TRUE(exchange::ImportaQQPP(corsa));
        return Staged() +
               RigheQuery(
                   "SELECT ProgrGiustificativo, Cod_VoceCosto, QuotaParteEuro FROM QuoteParte ORDER BY "
                   "CodGiustificativo") +
               RigheQuery(
                   "SELECT GrupOpe, ProgrGiustificativo, ImportoRimanenteEuro FROM Giustificativi ORDER BY "
                   "GrupOpe, ProgrGiustificativo");
    };
    const QStringList attesi = fondi(true);
    // Merged: the shares on the documents found from 000045 on, but the second one of 000061.
    EXPECT_EQ(attesi.filter("<NULL>|1").size(), 9);
    EXPECT_EQ(fondi(false), attesi);
}

// The same file merged twice: every line the first merge took is counted unchanged the second time,
// and only the lines it refused are refused again; the second merge writes nothing. On 000040 (100,
// a credit note of 10) the cost item 1.1 takes 50 and 30 into one share and has no room for 20, the
// cost item 1.2 takes 5 and cannot go below 0; 000041 takes 10 and 10 into one share. The same file
// is merged on held documents and through the lookups.
TEST_F(FusioneQuote, StessoFileDueVolte)
{
    struct Quota
    {
        const char* progr;
        int voce;
        double importo;
    };
    const std::vector<Quota> file = {{"000040", 1, 50}, {"000041", 1, 10}, {"000040", 2, 5}, {"000040", 1, 30},
                                     {"000040", 1, 20}, {"000041", 1, 10}, {"000040", 2, -10}};
    for (const bool insolita : {false, true}) {
        SCOPED_TRACE(insolita);
        Svuota();
        InserisciGiustificativo("000040");
        InserisciGiustificativo("000041");
        InserisciGiustificativo("000090", {{"TipoGiustif", 4},
                                           {"NumFattura", "NC-1"},
                                           {"ImportoTotaleEuro", 10.0},
                                           {"Accredito_ProgrGiustificativo", "000040"}});
        const auto fondi = [&] {
            Esegui("DELETE FROM QUOTEPARTE_PROVV");
            for (std::size_t i = 0; i < file.size(); ++i) {
                InserisciQuotaProvv(static_cast<qint64>(i) + 1,
                                    {{"ProgrGiustificativo", file[i].progr},
                                     {"Cod_MacroVoce", insolita ? QVariant(1.0) : QVariant(1)},
                                     {"Cod_VoceCosto", file[i].voce},
                                     {"QuotaParteEuro", file[i].importo}});
            }
            stato.contatori = {};
            EXPECT_TRUE(exchange::ImportaQQPP(corsa));
            return Staged();
        };
        const QString insufficiente = "Disponibilità giustificativo insufficiente.|0";
        const QString negativo = "Importo complessivo qqpp ISO negativo).|0";
        EXPECT_EQ(fondi(), (QStringList{"<NULL>|1", "<NULL>|1", "<NULL>|1", "<NULL>|1", insufficiente, "<NULL>|1",
                                        negativo}));
        EXPECT_EQ(stato.contatori.NumImportatiC, 5);
        // The staged rows aside, the database after the first merge.
        const auto scritto = [&] {
            auto contenuto = Contenuto();
            contenuto.erase("QUOTEPARTE_PROVV");
            return contenuto;
        };
        const auto primo = scritto();
        EXPECT_EQ(RigheQuery("SELECT ProgrGiustificativo, Cod_VoceCosto, QuotaParteEuro FROM QuoteParte ORDER BY "
                             "CodGiustificativo"),
                  (QStringList{"000040|1|80.0", "000041|1|20.0", "000040|2|5.0"}));

        const QString presente = "Esiste già una quota parte non stampata del giustificativo per l'attività e la "
                                 "voce di costo.|0";
        EXPECT_EQ(fondi(),
                  (QStringList{"<NULL>|1", "<NULL>|1", "<NULL>|1", "<NULL>|1", presente, "<NULL>|1", presente}));
        EXPECT_EQ(stato.contatori.NumImportatiC, 0);
        EXPECT_EQ(stato.contatori.NumInvariatiC, 5);
        EXPECT_EQ(scritto(), primo);
    }
}

// A share refused by the checks stays as it is; a new share takes the table's defaults.
TEST_F(FusioneQuote, RigheRifiutateEPredefiniti)
{
    InserisciGiustificativo("000040");
    InserisciQuotaProvv(1, {{"ERRORE", "6- Giustificativo non presente."}});
    InserisciQuotaProvv(2, {{"QuotaParteEuro", 12.34}});
    ASSERT_TRUE(exchange::ImportaQQPP(corsa));
    EXPECT_EQ(Staged(), (QStringList{"6- Giustificativo non presente.|0", "<NULL>|1"}));
    EXPECT_EQ(RigheQuery("SELECT GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, QuotaParteEuro, "
                         "PeriodoStampato, ImportoRiconosciuto, Delegata FROM QuoteParte"),
              QStringList{"A|123|000040|5|12.34|VUOTO|<NULL>|"});
}

TEST_F(FusioneQuote, ErroreNellaFusione)
{
    InserisciGiustificativo("000040");
    InserisciQuotaProvv(1);
    Esegui("ALTER TABLE QuoteParte RENAME TO QuoteParteAltrove");
    EXPECT_FALSE(exchange::ImportaQQPP(corsa));
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Errore durante l'importazione.");
    EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Informazione);
}

// In debug mode a failed merge says "RESUME" and runs once more, then fails as usual.
class FusioneQuoteDebug : public QuoteProvv
{
protected:
    FusioneQuoteDebug() : QuoteProvv({"DEBUG"}) {}
};

TEST_F(FusioneQuoteDebug, UnaSolaRipresa)
{
    InserisciGiustificativo("000040");
    InserisciQuotaProvv(1);
    Esegui("ALTER TABLE QuoteParte RENAME TO QuoteParteAltrove");
    EXPECT_FALSE(exchange::ImportaQQPP(corsa));
    QStringList testi;
    for (const auto& messaggio : c.messaggi.Mostrati()) {
        testi << messaggio.testo;
    }
    ASSERT_EQ(testi.size(), 3);
    EXPECT_EQ(testi[1], "RESUME");
    EXPECT_EQ(testi[0], testi[2]);
    EXPECT_EQ(stato.contatori.NumImportatiC, 0);
}

} // namespace
