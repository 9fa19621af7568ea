/*
 * Checks the creation of the co-financing share: a typed amount becomes one supporting document in
 * Giustificativi and one share under item 17-99 in QuoteParte. CreaQuotaCofinanziamento gets the
 * amount through a callback, so the tests pass a lambda in place of the input box and queue the
 * answers to the questions. The results are then read back from the database with plain SQL.
 * Besides the normal path, the tests cover repeated use, document numbering, a renamed operator
 * and the refusals, which must leave both tables untouched.
 */
#include "auditor/Cofinanziamento.h"

#include "PraticaRevisore.h"
#include "frame/RoutineComuni.h"
#include "platform/Errore.h"

namespace {

using namespace auditor;
using platform::Risposta;

class Cofinanziamento : public prova::PraticaRevisore
{
protected:
    // Runs the button with the typed answer, confirming when asked.
    bool Crea(const QString& risposta, Risposta conferma = Risposta::Si)
    {
        c.messaggi.Azzera();
        c.messaggi.Rispondi(conferma);
        return CreaQuotaCofinanziamento(*c, [risposta] { return std::optional<QString>(risposta); });
    }
    // For queries that return a single number.
    int Conta(const char* sql) { return Valore(sql).toInt(); }
};

// With a comma present, dots before it are thousands separators: "1.200,50" gives 1200.5. Without
// a comma a dot is the decimal point, so "12.5" gives 12.5. A second comma, or a dot after the
// comma, makes the text invalid. Zero and negative amounts are parsed as numbers, distinct from
// the nullopt of invalid text.
TEST(LeggiImportoCofinanziamento, ConvenzioneItaliana)
{
    struct Caso
    {
        const char* testo;
        std::optional<double> importo;
    };
    const Caso casi[] = {{"12,5", 12.5},  {"12.5", 12.5},           {"1.200,50", 1200.5}, {" 7 ", 7.0},
                         {"-3,25", -3.25}, {"", std::nullopt},      {"abc", std::nullopt}, {"1,2,3", std::nullopt},
                         {"0", 0.0},      {"12,50.1", std::nullopt}};
    for (const Caso& caso : casi) {
        // Exact comparison works because each expected amount has an exact binary representation.
        EXPECT_EQ(LeggiImportoCofinanziamento(QString::fromLatin1(caso.testo)), caso.importo) << caso.testo;
    }
}

TEST_F(Cofinanziamento, DueUsiUnDocumentoEUnaQuota1799)
{
    EXPECT_TRUE(Crea(QStringLiteral("1.200,50")));
    EXPECT_EQ(c.messaggi.Mostrati().at(0).testo,
              "Confermando l'operazione verrà creato un giustificativo di tipo altro e la corrispondente quota parte "
              "sulla voce di spesa 17-99 per un importo pari ad euro 1200,5\r\nContinuare?");
    EXPECT_EQ(c.messaggi.Ultimo().testo, "La quota parte è stata creata, l'importo riconosciuto corrisponde "
                                         "all'importo del giustificativo.");
    // The second run for the same activity replaces the amount instead of adding to it: 1200.50
    // becomes 80 in both the document and its share, and the row counts stay at one.
    EXPECT_TRUE(Crea(QStringLiteral("80")));

    EXPECT_EQ(Conta("SELECT COUNT(*) FROM Giustificativi"), 1);
    platform::Istruzione doc(db(), QStringLiteral("SELECT ProgrGiustificativo, TipoGiustif, Descrizione, NumFattura, "
                                                  "Riferimento, Riferimento_CodFisc, Data, DataQuietanza, "
                                                  "ImponibileTotEuro, ImportoTotaleEuro, ImportoRimanenteEuro, CodPag, "
                                                  "GrupOpePartner, OperatorePartner, DenominazioneSede, IndirSede, "
                                                  "EmailSede FROM Giustificativi"));
    // Stops the test if there is no row, since the column reads below need a current one.
    ASSERT_TRUE(doc.Avanza());
    EXPECT_EQ(doc.Testo(0), "000001");
    EXPECT_EQ(doc.Intero(1), 3);
    EXPECT_EQ(doc.Testo(2), DescrizioneCofinanziamento);
    // The invoice number is the activity id, 10 here; this is what tells the documents of
    // different activities apart.
    EXPECT_EQ(doc.Testo(3), "10");
    EXPECT_EQ(doc.Testo(4), "ENTE DI PROVA");
    EXPECT_EQ(doc.Testo(5), "01234567890");
    EXPECT_EQ(doc.Testo(6), "2017-06-30");
    EXPECT_EQ(doc.Testo(7), "2017-06-30");
    EXPECT_DOUBLE_EQ(doc.Reale(8), 80.0);
    EXPECT_DOUBLE_EQ(doc.Reale(9), 80.0);
    // Nothing remains to be assigned, because the one share takes the whole 80 euros of the
    // document.
    EXPECT_DOUBLE_EQ(doc.Reale(10), 0.0);
    EXPECT_EQ(doc.Intero(11), 4);
    EXPECT_EQ(doc.Testo(12), "Z");
    EXPECT_EQ(doc.Intero(13), 9001);
    EXPECT_EQ(doc.Testo(14), "ENTE DI PROVA");
    EXPECT_EQ(doc.Testo(15), "VIA L'AQUILA 1");
    EXPECT_EQ(doc.Testo(16), "legale@esempio.invalid");

    platform::Istruzione quota(db(), QStringLiteral("SELECT ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
                                                    "Cod_VoceCosto, QuotaParteEuro, ImportoRiconosciuto, "
                                                    "NumDocVidimati FROM QuoteParte"));
    ASSERT_TRUE(quota.Avanza());
    EXPECT_EQ(quota.Testo(0), "000001");
    EXPECT_EQ(quota.Intero(1), 10);
    EXPECT_EQ(quota.Intero(2), 17);
    EXPECT_EQ(quota.Intero(3), 99);
    EXPECT_DOUBLE_EQ(quota.Reale(4), 80.0);
    EXPECT_DOUBLE_EQ(quota.Reale(5), 80.0);
    EXPECT_EQ(quota.Intero(6), 1);
    // No second row: the earlier share was updated or replaced, not joined by another.
    EXPECT_FALSE(quota.Avanza());

    // Another activity of the project gets a document of its own.
    c->IdAttivita = 11;
    EXPECT_TRUE(Crea(QStringLiteral("5")));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM Giustificativi WHERE NumFattura = '11' AND ProgrGiustificativo = "
                    "'000002'"),
              1);
}

TEST_F(Cofinanziamento, NumeroDopoQuelloDiUnAltroOperatoreEFineNumeri)
{
    // A document of another operator, group Q number 7. Numbering continues across operators, so
    // 000123 leads to 000124 rather than to 000001 for operator Z.
    Documento("000123", 1, "Q", 7);
    EXPECT_TRUE(Crea(QStringLiteral("10")));
    EXPECT_EQ(Valore("SELECT ProgrGiustificativo FROM Giustificativi WHERE GrupOpe = 'Z'").toString(), "000124");

    // Past "999999" nothing is written, neither document nor share.
    Esegui("DELETE FROM Giustificativi WHERE GrupOpe = 'Z'");
    Esegui("DELETE FROM QuoteParte");
    Documento("999999", 1, "Q", 7);
    c.messaggi.Azzera();
    c.messaggi.Rispondi(Risposta::Si);
    // The number after 999999 would need a seventh digit, so the call throws. The two counts below
    // show that the failure leaves no half-written pair behind.
    EXPECT_THROW(CreaQuotaCofinanziamento(*c, [] { return std::optional<QString>(QStringLiteral("10")); }),
                 platform::Errore);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM Giustificativi WHERE GrupOpe = 'Z'"), 0);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM QuoteParte"), 0);
}

TEST_F(Cofinanziamento, OperatoreRinominatoRiusaIlDocumento)
{
    EXPECT_TRUE(Crea(QStringLiteral("10")));
    // The document must be found without relying on the operator's name, which is then refreshed
    // in both columns that hold it. The apostrophe also checks that the name reaches the SQL as a
    // value.
    c->DenominazioneOperatore = QStringLiteral("ENTE D'ESEMPIO");
    EXPECT_TRUE(Crea(QStringLiteral("20")));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM Giustificativi"), 1);
    EXPECT_EQ(Valore("SELECT Riferimento FROM Giustificativi").toString(), "ENTE D'ESEMPIO");
    EXPECT_EQ(Valore("SELECT DenominazioneSede FROM Giustificativi").toString(), "ENTE D'ESEMPIO");
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM QuoteParte WHERE Cod_MacroVoce = 17 AND Cod_VoceCosto = 99"), 1);
}

TEST_F(Cofinanziamento, RifiutiSenzaScrivere)
{
    struct Caso
    {
        // Puts the project in the state that must be refused; it runs just before the call.
        std::function<void()> prepara;
        QString risposta;
        const char* messaggio;
    };
    const Caso casi[] = {
        {[this] { c->AnnGest = QStringLiteral("2017"); }, QStringLiteral("1"),
         "Questa funzionalità è utilizzabile solo sulle pratiche appartenenti al bando 71-2016 Progetti di pubblica "
         "utilità"},
        {[this] { c->RendicontoTrasmesso = true; }, QStringLiteral("1"),
         "Il rendiconto risulta già stampato in originale."},
        {[this] { Esegui("UPDATE Rendiconti SET NumVerbale = 12"); }, QStringLiteral("1"),
         "Il numero di verbale risulta essere già stato scaricato."},
        {[] {}, QStringLiteral("dieci"), "Non è stato inserito un importo valido, ritentare."},
    };
    for (const Caso& caso : casi) {
        // One obstacle at a time: the state is restored at the end of each pass, so the next
        // message can come from its own cause alone. A new case that changes something else must
        // be undone there too.
        caso.prepara();
        c.messaggi.Azzera();
        EXPECT_FALSE(CreaQuotaCofinanziamento(*c, [&caso] { return std::optional<QString>(caso.risposta); }));
        EXPECT_EQ(c.messaggi.Ultimo().testo, QString::fromUtf8(caso.messaggio));
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM Giustificativi"), 0);
        c->AnnGest = QStringLiteral("2016");
        c->RendicontoTrasmesso = false;
        Esegui("UPDATE Rendiconti SET NumVerbale = NULL");
    }
    // Cancelling the amount, or saying No at the end.
    c.messaggi.Azzera();
    // An input box that is cancelled yields nullopt and gets the same message as text that is not
    // a number.
    EXPECT_FALSE(CreaQuotaCofinanziamento(*c, [] { return std::nullopt; }));
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Non è stato inserito un importo valido, ritentare.");
    // Here the amount is valid and the refusal comes from the confirmation box, which is asked
    // before anything is written.
    EXPECT_FALSE(Crea(QStringLiteral("1"), Risposta::No));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM Giustificativi"), 0);
}

TEST_F(Cofinanziamento, MacroVociGestiteChiedonoConferma)
{
    // A progress row for the current activity, 10, is enough to trigger the extra question.
    Esegui("INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (10, 60)");
    c.messaggi.Azzera();
    c.messaggi.Rispondi(Risposta::No);
    EXPECT_FALSE(CreaQuotaCofinanziamento(*c, [] { return std::optional<QString>(QStringLiteral("1")); }));
    // This question is still the last box, so answering No ends the run before the confirmation of
    // the amount.
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Sono già stati gestiti i dati di una o più macrovoci, continuare?");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Richiesta di Conferma");
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM Giustificativi"), 0);
}

} // namespace
