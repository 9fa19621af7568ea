/*
 * Checks what the final report tells about its own progress: the text for each stored state, the
 * date of the auditor's request and whether the shares still lack a receipt date. The state text
 * is a plain function run over a table of cases. The other tests work on the database
 * PraticaRendiconto builds anew for each of them, changing its rows with Esegui and calling the
 * reader again.
 */
#include "finalreport/DatiRendiconti.h"

#include "PraticaRendiconto.h"

namespace {

TEST(TestoStatoRendiconto, UnTestoPerOgniStato)
{
    struct Caso
    {
        // Kept as int so that a failure prints a number such as 30; a uint8_t would be streamed as
        // a character. The cast is made at the call.
        int stato;
        QString testo;
    };
    // States 30 and 40 must read exactly the same, so both rows share one text.
    const QString certificato = QStringLiteral(
        "La certificazione del riconosciuto è stata compilata. E' possibile stampare il modello R/1 "
        "definitivo.\r\n"
        "Dopo aver confermato la stampa non saranno permesse modifiche ai dati della pratica.");
    const Caso casi[] = {
        {10, "Dati di consuntivo non compilati. Il soggetto attuatore deve procedere alla loro compilazione "
             "mediante "
             "l'apposita sezione."},
        {20, "I dati di consuntivo sono stati compilati. Il revisore contabile può procedere alla "
             "compilazione di "
             "quelli del riconosciuto."},
        {30, certificato},
        {40, certificato},
        {50, "Il modello R/1 definitivo è stato stampato. E' possibile procedere con la trasmissione del "
             "rendiconto.\r\nNon sono consentite modifiche ai dati della pratica."},
        {60,
         "Il modello R/1 definitivo è stato stampato e trasmesso,\r\n(L'avvenuta ricezione dei dati "
         "trasmessi è "
         "garantita solo dalla mail di conferma del server della Regione Ostrevia).\r\nNon sono consentite "
         "modifiche ai dati della pratica."},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(finalreport::TestoStatoRendiconto(static_cast<std::uint8_t>(caso.stato)), caso.testo)
            << caso.stato;
    }
}

class DatiRendicontiTest : public prova::PraticaRendiconto
{};

TEST_F(DatiRendicontiTest, DataDellaRichiestaDelRevisore)
{
    EXPECT_EQ(finalreport::LeggiDataRichiestaRevisore(*c), "");
    Esegui("UPDATE Rendiconti SET DataRichiestaRevisore = '2023-03-15'");
    EXPECT_EQ(finalreport::LeggiDataRichiestaRevisore(*c), "15/03/2023");
    Esegui("UPDATE Rendiconti SET DataRichiestaRevisore = ''");
    EXPECT_EQ(finalreport::LeggiDataRichiestaRevisore(*c), "");
    Esegui("DELETE FROM Rendiconti");
    // A missing row is no error here: it reads as no date, like an empty one.
    EXPECT_EQ(finalreport::LeggiDataRichiestaRevisore(*c), "");
}

TEST_F(DatiRendicontiTest, QuietanzeEQuoteDellAttivita)
{
    // With no shares stored, nothing lacks a receipt date and the check passes.
    EXPECT_TRUE(finalreport::VerificaQuietanze(*c));
    Esegui("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif) "
           "VALUES ('Z', 9001, '000001', 1)");
    Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
           "Cod_VoceCosto, QuotaParteEuro) VALUES ('Z', 9001, '000001', 10, 1, 1, 10)");
    platform::Istruzione quote = finalreport::ApriRiepilogoQuoteParte(*c);
    int righe = 0;
    while (quote.Avanza()) {
        ++righe;
    }
    // Whether the summary query shows a share depends on its joins; the activity selects it.
    EXPECT_EQ(righe, Valore("SELECT count(*) FROM Qry_RiepilogoQuoteParte WHERE IdAttivita = 10").toInt());
    // The document above was inserted without DataQuietanza, so if the view lists its share both
    // sides are false; if a join drops it, both are true.
    EXPECT_EQ(
        finalreport::VerificaQuietanze(*c),
        Valore(
            "SELECT count(*) FROM Qry_RiepilogoQuoteParte WHERE NumPratica = 'P1' AND DataQuietanza IS NULL")
                .toInt() == 0);
    Esegui("DROP VIEW Qry_RiepilogoQuoteParte");
    // A failing query is answered with false and a critical message, not with an exception.
    EXPECT_FALSE(finalreport::VerificaQuietanze(*c));
    EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Critico);
}

} // namespace
