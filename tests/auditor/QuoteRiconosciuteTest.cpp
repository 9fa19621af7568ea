/*
 * Tests how the auditor sorts, checks, saves and totals the recognised amounts of the cost shares.
 * The sort clause and the amount check are plain functions, tested from tables of cases; the rest
 * runs against the five shares that the fixture inserts. The expected counts and sums are derived
 * from those shares, so adding or changing one in the constructor means working the numbers out
 * again in several tests.
 */
#include "auditor/QuoteRiconosciute.h"

#include "PraticaRevisore.h"
#include "platform/Errore.h"
#include "section1/RegoleConsuntivo.h"

namespace {

using namespace auditor;

class QuoteRiconosciute : public prova::PraticaRevisore
{
protected:
    // Shares 1 to 4 belong to the current activity 10 and share 5 to activity 11. Only share 2
    // starts with a recognised amount, and none has a count of stamped documents. Document 000000
    // is the flat-rate one: the grid leaves it out, but the completeness counts include it.
    QuoteRiconosciute()
    {
        Documento("000007");
        Documento("000000", 3);
        Documento("000003", 2);
        Esegui("UPDATE Giustificativi SET MeseRiferimento = '03/2017' WHERE ProgrGiustificativo = '000003'");
        Esegui("INSERT INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione) VALUES (17, 'PROG'), (21, 'DOC')");
        Quota(1, "000007", 10, 21, 41, 100.0);
        Quota(2, "000007", 10, 17, 1, 60.0, 60.0);
        Quota(3, "000000", 10, 17, 2, 5.0);
        Quota(4, "000003", 10, 21, 41, 100.0);
        Quota(5, "000003", 11, 17, 1, 1.0);
    }
};

TEST(ClausolaOrdinamento, CriteriRipetutiEVuoti)
{
    struct Caso
    {
        int a, b, c;
        const char* clausola;
    };
    // A repeated criterion is written once: {2, 2, 9} gives two columns. One criterion may bring
    // two columns, as 7 does. When the first criterion names no column the clause falls back to
    // the first three columns of the query, whatever follows: {99, -1, 2} ignores the valid 2.
    const Caso casi[] = {
        {1, 2, 3,
         " Order by Giustificativi.DenominazioneSede, MacroVoci_Costo.Cod_MacroVoce, "
         "Voci_Costo_QuoteParte.Cod_VoceCosto"},
        {2, 2, 9, " Order by MacroVoci_Costo.Cod_MacroVoce, Giustificativi.DataQuietanza"},
        {0, 4, 5, " Order by 1, 2, 3"},
        {7, 7, 7, " Order by Giustificativi.Data, Giustificativi.MeseRiferimento"},
        {3, 1, 3, " Order by Voci_Costo_QuoteParte.Cod_VoceCosto, Giustificativi.DenominazioneSede"},
        // Indices outside the fixed table sort nothing of their own.
        {99, -1, 2, " Order by 1, 2, 3"},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(ClausolaOrdinamento(caso.a, caso.b, caso.c), QString::fromLatin1(caso.clausola));
    }
    // Callers pass positions in this table, so its size and order matter. Position 9 is the one
    // that sorts by DataQuietanza in the cases above.
    EXPECT_EQ(CriteriOrdinamento().size(), 11u);
    EXPECT_EQ(CriteriOrdinamento().at(9).etichetta, "Data pagamento");
}

TEST(ControllaImportoRiconosciutoQP, LimitiInCentesimi)
{
    // Share amount, recognised amount before the change, new one (empty when it is cleared), then
    // the sum recognised over the shares of the macro item and the total recognised on the item
    // itself.
    struct Caso
    {
        double quota, prima;
        std::optional<double> nuovo;
        double somma, mv;
        bool rifiutato;
    };
    // Two limits are tested. The new amount may not exceed the share, compared in cents because
    // 0.1 + 0.2 is slightly more than 0.3 as a double. A lowered amount may not bring the sum
    // below the macro item's total: 100 - 40 + 39.99 = 99.99 is refused against 100. Clearing
    // counts as zero, so the sum becomes 60, refused against 100 but accepted against 60.
    const Caso casi[] = {
        {100.0, 0, 100.0, 0, 0, false},     // equal to the share amount
        {100.0, 0, 100.01, 0, 0, true},     // one cent more
        {0.3, 0, 0.1 + 0.2, 0, 0, false},   // in cents, not in doubles
        {40.0, 40.0, 39.99, 100.0, 100.0, true},
        {50.0, 40.0, 50.0, 100.0, 100.0, false},
        {40.0, 40.0, 10.0, 100.0, 0, false}, // no recognised total: any lowering
        {40.0, 40.0, std::nullopt, 100.0, 100.0, true},
        {40.0, 40.0, std::nullopt, 100.0, 60.0, false},
    };
    for (const Caso& caso : casi) {
        ControlloRiconosciuto controllo{caso.quota, caso.prima, caso.nuovo, 17, caso.somma, caso.mv};
        EXPECT_EQ(ControllaImportoRiconosciutoQP(controllo).has_value(), caso.rifiutato)
            << caso.quota << " " << caso.nuovo.value_or(-1);
    }
    // The message shows the sum as it would be after the change, 99,99 with a decimal comma, and
    // prints the whole amount 100 without decimals.
    const auto rifiuto = ControllaImportoRiconosciutoQP({40.0, 40.0, 39.99, 17, 100.0, 100.0});
    ASSERT_TRUE(rifiuto);
    EXPECT_EQ(rifiuto->testo, "L'importo riconosciuto a livello di MacorVoce ( euro 100) risulta superiore \r\n"
                              "alla somma degli importi riconosciuti delle singole quote parte sulla Macro Voce 17 "
                              "( euro 99,99).\r\nPer poter ridurre l'importo riconosciuto della quota parte è "
                              "necessario prima intervenire\r\nsull'importo Riconosciuto a livello di Macro Voce.");
    EXPECT_EQ(rifiuto->titolo, "TORVEXIN");
    EXPECT_EQ(rifiuto->icona, platform::Icona::Critico);
    EXPECT_EQ(ControllaImportoRiconosciutoQP({100.0, 0, 100.01, 17, 0, 0})->testo,
              "L'importo riconosciuto non puo' superare l'importo assegnato alla quota parte.");
}

TEST_F(QuoteRiconosciute, GrigliaSenzaForfaitNellOrdineScelto)
{
    // Share 2 comes first with macro item 17. Shares 1 and 4 tie on item 21, and the second
    // criterion puts document 000007 ahead of 000003. Share 3 is missing as flat-rate, share 5
    // because it belongs to activity 11.
    const auto quote = LeggiQuoteRiconosciute(*c, ClausolaOrdinamento(2, 5, 0));
    ASSERT_EQ(quote.size(), 3u);
    EXPECT_EQ(quote[0].codGiustificativo, 2);
    EXPECT_EQ(quote[0].codMacroVoce.toInt(), 17);
    EXPECT_EQ(quote[1].progrGiustificativo, "000007");
    EXPECT_EQ(quote[2].progrGiustificativo, "000003");
    EXPECT_EQ(quote[2].meseRiferimento, "03/2017");
    // The whole criteria table is valid SQL on the joined tables.
    for (int criterio = 0; criterio < static_cast<int>(CriteriOrdinamento().size()); ++criterio) {
        EXPECT_EQ(LeggiQuoteRiconosciute(*c, ClausolaOrdinamento(criterio, 0, 0)).size(), 3u) << criterio;
    }
}

TEST_F(QuoteRiconosciute, ModificaPerIdentificativoEVidimatiSulDocumento)
{
    // A twin of share 1: same document, cost item and amount, frozen in an earlier period.
    Esegui("INSERT INTO QuoteParte (CodGiustificativo, GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
           "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, PeriodoStampato) "
           "VALUES (6, 'Z', 9001, '000007', 10, 21, 41, 100, '2017-1')");
    // The amount is written to share 1 only, found by its identifier, since its twin 6 matches it
    // in document, cost item and amount. The count goes to all the shares of document 000007,
    // namely 1, 2 and 6, hence the three rows expected below.
    AggiornaQuotaParteRiconosciuto(*c, 1, 99.5, 3);
    EXPECT_DOUBLE_EQ(Valore("SELECT ImportoRiconosciuto FROM QuoteParte WHERE CodGiustificativo = 1").toDouble(), 99.5);
    EXPECT_TRUE(Valore("SELECT ImportoRiconosciuto FROM QuoteParte WHERE CodGiustificativo = 6").isNull());
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM QuoteParte WHERE NumDocVidimati = 3").toInt(), 3);
    EXPECT_TRUE(Valore("SELECT NumDocVidimati FROM QuoteParte WHERE CodGiustificativo = 4").isNull());

    // An empty value is stored as NULL, not 0, so the share counts as not filled in again.
    AggiornaQuotaParteRiconosciuto(*c, 1, std::nullopt, std::nullopt);
    EXPECT_TRUE(Valore("SELECT ImportoRiconosciuto FROM QuoteParte WHERE CodGiustificativo = 1").isNull());
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM QuoteParte WHERE NumDocVidimati IS NOT NULL").toInt(), 0);

    // A share gone meanwhile (or of another activity): nothing written, the count included.
    EXPECT_THROW(AggiornaQuotaParteRiconosciuto(*c, 5, 1.0, 2), platform::Errore);
    // Share 5 is on document 000003, so a count written before the failure would show here on that
    // document's shares.
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM QuoteParte WHERE NumDocVidimati IS NOT NULL").toInt(), 0);
}

TEST_F(QuoteRiconosciute, CompletezzaContaIlForfaitEVidimaTutto)
{
    // Shares 1, 3 and 4 lack the amount, while all four of activity 10 lack the count.
    EXPECT_EQ(ContaNonCompilatiImporto(*c), 3);
    EXPECT_EQ(ContaNonCompilatiVidimati(*c), 4);
    EXPECT_EQ(MessaggioCompilazione(3, 4).testo,
              "Numero di quote parte per le quali non è stato indicato l'importo riconosciuto:3\r\n"
              "Numero di  quote parte per le quali non è stato indicato il numero di documenti vidimati:4");
    EXPECT_EQ(MessaggioCompilazione(3, 4).titolo, "Compilazione incompleta");
    EXPECT_TRUE(EsisteImportoRiconosciuto(*c));
    Esegui("UPDATE QuoteParte SET ImportoRiconosciuto = NULL");
    // Only the flat-rate share now has an amount, and that alone does not count as a recognised
    // amount.
    Esegui("UPDATE QuoteParte SET ImportoRiconosciuto = 1 WHERE ProgrGiustificativo = '000000'");
    EXPECT_FALSE(EsisteImportoRiconosciuto(*c));

    VidimaTutteLeQuoteParte(*c);
    EXPECT_EQ(ContaNonCompilatiImporto(*c), 0);
    EXPECT_EQ(ContaNonCompilatiVidimati(*c), 0);
    // The 1 set above is replaced by the full share amount, 5: the bulk operation overwrites
    // amounts already entered. Share 5, on the other activity, stays NULL.
    EXPECT_DOUBLE_EQ(Valore("SELECT ImportoRiconosciuto FROM QuoteParte WHERE CodGiustificativo = 3").toDouble(), 5.0);
    EXPECT_TRUE(Valore("SELECT ImportoRiconosciuto FROM QuoteParte WHERE CodGiustificativo = 5").isNull());
    EXPECT_EQ(MessaggioCompilazione(0, 0).testo, "La compilazione dei dati dell'importo riconosciuto è completa.");
    EXPECT_EQ(MessaggioCompilazione(0, 0).titolo, "Compilazione Completa");
}

TEST_F(QuoteRiconosciute, SommeDellaMacroVoce)
{
    Quota(7, "000003", 10, 17, 3, 0.2, 0.2);
    Quota(8, "000003", 10, 17, 4, 0.1, 0.1);
    // 60 + 0.2 + 0.1; share 3 is on the same item but has no recognised amount and adds nothing.
    EXPECT_DOUBLE_EQ(SommaRiconosciutoQuoteMacroVoce(*c, 17), 60.3);
    // 100 + 60 + 5 + 100 + 0.2 + 0.1: the flat-rate share is included, the 1 of activity 11 is
    // not.
    EXPECT_DOUBLE_EQ(SommaQuoteParteAttivita(*c), 265.3);
    // No row in QuoteParteMV reads as 0, the value that the amount check treats as no recognised
    // total. Once there is a row its own figure is returned, 55.5, not the 60.3 summed from the
    // shares.
    EXPECT_DOUBLE_EQ(LeggiRiconosciutoMacroVoce(*c, 17), 0.0);
    Esegui("INSERT INTO QuoteParteMV (IdAttivita, Cod_MacroVoce, ImportoRiconosciutoMV) VALUES (10, 17, 55.5)");
    EXPECT_DOUBLE_EQ(LeggiRiconosciutoMacroVoce(*c, 17), 55.5);
    EXPECT_EQ(section1::DescrizioneStatoAvanzamento(35), "FINE ATTIVITA'");
    EXPECT_EQ(section1::DescrizioneStatoAvanzamento(59), "");
    const auto dati = LeggiDatiAttivita(*c);
    ASSERT_TRUE(dati);
    EXPECT_EQ(dati->denCorso, "CANTIERE");
}

} // namespace
