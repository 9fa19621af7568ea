/*
 * Runs the section1 functions straight against the fixture's database, with no window. A test
 * prepares rows through Esegui or the fixture's helpers, adjusts the context c where the case
 * needs it, calls the functions and checks the returned structure or a value read back with SQL.
 * The context and the rows are separate state: a test that moves the activity to another call has
 * to change both before it builds a grid. The expected sums rest on the fixture's starting rows,
 * so a change to those rows moves the totals here.
 */
#include "ProgettoSezione1.h"
#include "section1/Sezione1.h"

namespace {

using namespace section1;

class Sezione1 : public prova::ProgettoSezione1
{
protected:
    std::vector<int> Codici(const std::vector<RigaVoce>& voci)
    {
        // The codes keep the grid's order, so comparing the vectors checks the sequence as well as
        // the contents.
        std::vector<int> codici;
        for (const auto& v : voci) {
            codici.push_back(v.codice);
        }
        return codici;
    }
    // A missing or null value converts to 0, which suits the counts this is used for.
    long long Conta(const char* sql) { return Valore(sql).toLongLong(); }
};

TEST_F(Sezione1, GrigliaApprovataTagliataAlla60TranneE134)
{
    const auto griglia = PopolaSpesaIstruttoria(*c);
    EXPECT_EQ(Codici(griglia.voci), (std::vector<int>{17, 20, 21}));
    EXPECT_DOUBLE_EQ(griglia.voci.at(1).importo, 400);
    // Item 61 came after 60: one blank row.
    EXPECT_EQ(griglia.righeVuote, 1);
    // A second item above 60 adds a second blank row: the blanks are counted per item cut, not
    // once per grid.
    Approvato(62, 5);
    EXPECT_EQ(PopolaSpesaIstruttoria(*c).righeVuote, 2);
    // Item 60 itself stays approved, as the last list of this test shows. It is left out of the
    // grid without leaving a blank row, so the count falls to 0.
    Esegui("DELETE FROM Corsi_Spese_Approvate WHERE Cod_MacroVoce > 60");
    EXPECT_EQ(PopolaSpesaIstruttoria(*c).righeVuote, 0);
    Approvato(61, 10);
    // Changing the context fields alone lifts the cut. The approved rows are the same as just
    // before, yet 60 and 61 are now listed and no blank row remains.
    c->CodAsse = "E1";
    c->CodMisura = "3";
    c->CodAzione = "4";
    EXPECT_EQ(Codici(PopolaSpesaIstruttoria(*c).voci), (std::vector<int>{17, 20, 21, 60, 61}));
    EXPECT_EQ(PopolaSpesaIstruttoria(*c).righeVuote, 0);
}

TEST_F(Sezione1, GrigliaConsuntivoPerBando)
{
    // 55-2018: item 30 is not admitted and appears nowhere; a negative sum is shown and counted.
    Quota(61, -40, QVariant());
    GrigliaConsuntivo griglia = PopolaSpesaConsuntivoPPU(*c);
    ASSERT_EQ(griglia.righe.size(), 4U);
    EXPECT_EQ(griglia.righe[0].testoImporto, "0,00");
    EXPECT_EQ(griglia.righe[1].testoImporto, "150,00");
    EXPECT_EQ(griglia.righe[3].testoImporto, "-40,00");
    // The total is 0 + 150 + 250 - 40 = 360, so the negative item lowers it.
    EXPECT_DOUBLE_EQ(griglia.totale, 360);

    // 71-2016 writes the literal "0.00" for non-positive items and leaves them out.
    Esegui("UPDATE Corsi SET CodDiret = 71, AnnGest = '2016'");
    // The context has to match the row just updated, and CaricaSportello runs on it before the
    // grid is built for the new call.
    c->CodDiret = "71";
    c->AnnGest = "2016";
    rules::CaricaSportello(*c);
    for (int codice : {20, 21, 61, 62}) {
        Ammesso(71, "2016", codice);
    }
    Quota(62, 30, QVariant());
    griglia = PopolaSpesaConsuntivoPPU(*c);
    ASSERT_EQ(griglia.righe.size(), 4U);
    EXPECT_EQ(griglia.righe[2].testoImporto, "0.00");
    EXPECT_EQ(griglia.righe[3].testoImporto, "0.00");
    // The total is 150 + 250: neither the -40 of item 61 nor the 30 of item 62 enters it, and both
    // rows read "0.00".
    EXPECT_DOUBLE_EQ(griglia.totale, 400);
}

TEST_F(Sezione1, DueSalvataggiUnaRigaEFigureRilette)
{
    ParametriDigitati p;
    p.maschi = "1200";
    p.femmine = "34";
    // Five service lines are typed as text: the first has hours and a unit amount, the fifth hours
    // alone, and the three between are empty.
    p.ore = {"12", "", "", "", "3"};
    p.unitario = {"10,50", "", "", "", ""};
    EXPECT_TRUE(VerificaParametriDigitati(p).isEmpty());
    SalvaConsuntivo(*c, p);
    // The second save has to replace the first. A save that only inserted would leave two rows in
    // state 40.
    SalvaConsuntivo(*c, p);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM SpeseIter WHERE IdAttivita = 10 AND StatoAvanzamento = 40"), 1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM SpeseIter WHERE IdAttivita = 10 AND StatoAvanzamento = 18"), 1);
    const ParametriStato letti = LeggiParametri(*c, 40);
    EXPECT_TRUE(letti.spesaIter);
    EXPECT_DOUBLE_EQ(letti.maschi, 1200);
    EXPECT_DOUBLE_EQ(letti.femmine, 34);
    ASSERT_TRUE(letti.linee[0]);
    EXPECT_DOUBLE_EQ(letti.linee[0]->ore, 12);
    EXPECT_DOUBLE_EQ(letti.linee[0]->unitario, 10.5);
    // A line typed empty reads back as absent, not as zeros, and the fifth line keeps its position
    // instead of moving up.
    EXPECT_FALSE(letti.linee[1]);
    ASSERT_TRUE(letti.linee[4]);
    EXPECT_DOUBLE_EQ(letti.linee[4]->ore, 3);

    // The check returns a text: empty when the figures are accepted, the message to show when one
    // box is not a number.
    p.ore[1] = "x";
    EXPECT_EQ(VerificaParametriDigitati(p), MessaggioFormatoNumerico);

    CancellaConsuntivo40(*c);
    EXPECT_FALSE(LeggiParametri(*c, 40).spesaIter);
    // Cancelling has to remove the service lines along with the SpeseIter row.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM ServiziProgetto WHERE IdAttivita = 10 AND StatoAvanzamento = 40"), 0);
}

TEST_F(Sezione1, ImportoRiconosciutoMVInserisciAggiornaCancella)
{
    SalvaRiconosciutoMV(*c, 20, 100.0);
    EXPECT_EQ(LeggiRiconosciutoMV(*c, 20), 100.0);
    SalvaRiconosciutoMV(*c, 20, 120.5);
    EXPECT_EQ(LeggiRiconosciutoMV(*c, 20), 120.5);
    // An empty amount deletes the stored row. Zero would be a different thing, a recognised amount
    // of 0.
    SalvaRiconosciutoMV(*c, 20, std::nullopt);
    EXPECT_FALSE(LeggiRiconosciutoMV(*c, 20));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM QuoteParteMV"), 0);

    // Item 62 sets the flat-rate share's recognised amount; an empty confirmation leaves it.
    CreaQuotaCIF(*c, 10);
    // The share has to exist first, because the amount for item 62 is written on the row of
    // document '000000'.
    SalvaRiconosciutoMV(*c, 62, 0.5);
    EXPECT_DOUBLE_EQ(Valore("SELECT ImportoRiconosciuto FROM QuoteParte WHERE ProgrGiustificativo = '000000'").toDouble(),
                     0.5);
    SalvaRiconosciutoMV(*c, 62, std::nullopt);
    EXPECT_DOUBLE_EQ(Valore("SELECT ImportoRiconosciuto FROM QuoteParte WHERE ProgrGiustificativo = '000000'").toDouble(),
                     0.5);
}

TEST_F(Sezione1, QuotaCIFUnDocumentoPerDueAttivita)
{
    // The doubled quote is SQL escaping for L'ENTE. The name has to reach the document with its
    // apostrophe, and the code with its leading zero.
    Esegui("UPDATE Operatore SET Denominazione = 'L''ENTE', OperCodFiscale = '0123'");
    frame::CaricaOperatore(*c);
    SalvaRiconosciutoMV(*c, 62, 7);
    CreaQuotaCIF(*c, 20.01);
    // The second call for activity 10 overwrites 20.01 with 30. Activity 11 then gets a share of
    // its own on the same document, giving one document and two shares.
    CreaQuotaCIF(*c, 30);
    c->IdAttivita = 11;
    CreaQuotaCIF(*c, 5);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM Giustificativi WHERE ProgrGiustificativo = '000000'"), 1);
    EXPECT_EQ(Valore("SELECT Riferimento FROM Giustificativi WHERE ProgrGiustificativo = '000000'").toString(),
              "L'ENTE");
    EXPECT_EQ(Valore("SELECT Riferimento_CodFisc FROM Giustificativi WHERE ProgrGiustificativo = '000000'").toString(),
              "0123");
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM QuoteParte WHERE ProgrGiustificativo = '000000'"), 2);
    EXPECT_DOUBLE_EQ(
        Valore("SELECT QuotaParteEuro FROM QuoteParte WHERE ProgrGiustificativo = '000000' AND IdAttivita = 10")
            .toDouble(),
        30);
    // The reading functions take the activity from the context, so it goes back to 10 before they
    // are called.
    c->IdAttivita = 10;
    // The 7 saved before the share existed is no longer what is read: once the share is created,
    // item 62 reads 0.
    EXPECT_EQ(LeggiRiconosciutoMV(*c, 62), 0.0);
    EXPECT_EQ(LeggiQuotaCIF(*c), 30.0);
    // The base of call 35-2020 leaves the flat-rate share out: a second press gives the same amount.
    EXPECT_DOUBLE_EQ(LeggiBaseCIF(*c, 0).t, 449);
}

TEST_F(Sezione1, CancellazioneRiconosciutoEFallimentoAMeta)
{
    SalvaRiconosciuto(*c, {});
    SalvaRiconosciutoMV(*c, 20, 100);
    CreaQuotaCIF(*c, 10);
    // A failing statement midway leaves every table as it was.
    Esegui("CREATE TRIGGER guasto BEFORE DELETE ON QuoteParteMV BEGIN SELECT RAISE(ABORT, 'guasto'); END");
    // In SQLite, RAISE(ABORT) undoes only the failing statement and leaves earlier changes of the
    // transaction in place, so the rollback has to come from CancellaRiconosciuto itself.
    EXPECT_THROW(CancellaRiconosciuto(*c, true), platform::Errore);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM SpeseIter WHERE StatoAvanzamento = 60"), 1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM QuoteParte WHERE ImportoRiconosciuto IS NULL"), 0);
    // With the trigger still there, the second call would fail in the same way.
    Esegui("DROP TRIGGER guasto");

    CancellaRiconosciuto(*c, true);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM SpeseIter WHERE StatoAvanzamento = 60"), 0);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM QuoteParteMV"), 0);
    // No share had a null amount before the call, so these three are the ones it emptied.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM QuoteParte WHERE ImportoRiconosciuto IS NULL AND ProgrGiustificativo = "
                    "'000001'"),
              3);
    EXPECT_DOUBLE_EQ(Valore("SELECT QuotaParteEuro FROM QuoteParte WHERE ProgrGiustificativo = '000000'").toDouble(), 0);
}

TEST_F(Sezione1, VociRiconosciutoEDatiDelControllo)
{
    SalvaRiconosciutoMV(*c, 21, 180);
    const auto righe = VociRiconosciuto(*c, false);
    ASSERT_EQ(righe.size(), 4U);
    EXPECT_EQ(righe[1].codice, 20);
    EXPECT_DOUBLE_EQ(righe[1].quoteParte, 150);
    // No saved amount is an empty value, distinct from a recognised 0.
    EXPECT_FALSE(righe[1].riconosciuto);
    EXPECT_EQ(righe[2].riconosciuto, 180.0);
    const auto righe59 = VociRiconosciuto(*c, true);
    EXPECT_EQ(righe59.size(), 3U);

    const DatiControlloRiconosciuto d = RaccogliDatiControllo(*c, 180);
    EXPECT_DOUBLE_EQ(d.mvPubblico, 180);
    EXPECT_DOUBLE_EQ(d.apPubblico, 860);
    EXPECT_DOUBLE_EQ(d.ap17, 200);
    // 36 is a fifth of 180.
    EXPECT_DOUBLE_EQ(d.cifQuinto, 36);
    // Item 21 alone has a saved amount, so the recognition is not complete.
    EXPECT_FALSE(d.riconosciutoMVCompleto);
    EXPECT_EQ(d.senzaRiconosciuto, 0);
}

// What nothing invokes: the final amounts over the approved layout, the copy of an approved service and
// the flat rate on realisation.
TEST_F(Sezione1, OperazioniNonInvocate)
{
    const GrigliaConsuntivo griglia = PopolaSpesaConsuntivo(*c);
    ASSERT_EQ(griglia.righe.size(), 3U);
    EXPECT_EQ(griglia.righe[0].testoImporto, "0.00");
    EXPECT_EQ(griglia.righe[2].testoImporto, "250,00");
    // Item 17 has no share and adds nothing: 150 + 250 = 400.
    EXPECT_DOUBLE_EQ(griglia.totale, 400);

    // With no approved service in state 18 there is nothing to copy, and no row is written.
    VerificaCreaServizioProgetto(*c, 40, 1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM ServiziProgetto"), 0);
    Esegui("INSERT INTO ServiziProgetto (IdAttivita, StatoAvanzamento, ProgrServizio, CodServizio, DescServizio, "
           "OreServizio, NumDestServizio, TipoServizio, ImportoServizio, UMservizio, ProdottoOreDestinatari, "
           "ImportoTotaleServizio) VALUES (10, 18, 1, 'S1', 'INDIVIDUALE', 8, 2, 'I', 12.5, 'O', 16, 200)");
    VerificaCreaServizioProgetto(*c, 40, 1);
    // The repeated call finds the copy already there and adds no second one. The copy keeps the
    // unit amount 12.5 but starts with ProdottoOreDestinatari at 0 instead of the approved 16.
    VerificaCreaServizioProgetto(*c, 40, 1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM ServiziProgetto WHERE StatoAvanzamento = 40 AND ProgrServizio = 1 AND "
                    "CodServizio = 'S1' AND ProdottoOreDestinatari = 0 AND ImportoServizio = 12.5"),
              1);

    EXPECT_DOUBLE_EQ(CalcolaImportoCIFRealizzazione(*c), 40);
}

} // namespace
