#include <gtest/gtest.h>

#include <QStringList>

#include "FixtureRiepilogo.h"
#include "shares/ServizioRiepilogo.h"

using namespace shares;

namespace {

class ServizioRiepilogoTest : public supporto::FixtureRiepilogo
{
protected:
    // Each row as "macro|voce|description|amount", a macro-voce total marked "TOT".
    static QStringList Testi(const std::vector<RigaRiepilogo>& righe)
    {
        QStringList testi;
        for (const RigaRiepilogo& r : righe) {
            testi << QStringLiteral("%1%2|%3|%4|%5")
                         .arg(r.macroVoce ? QStringLiteral("TOT ") : QString())
                         .arg(r.codMacroVoce)
                         .arg(r.codVoceCosto ? QString::number(*r.codVoceCosto) : QString())
                         .arg(r.descrizione)
                         .arg(r.importo, 0, 'f', 2);
        }
        return testi;
    }
    // Each share listed as "holder/number:amount".
    static QStringList Documenti(const std::vector<QuotaRiepilogo>& quote)
    {
        QStringList testi;
        for (const QuotaRiepilogo& q : quote) {
            testi << QStringLiteral("%1/%2:%3")
                         .arg(q.numFattura.toString(), q.progrGiustificativo.toString())
                         .arg(q.quotaParte.toDouble(), 0, 'f', 2);
        }
        return testi;
    }

    ServizioRiepilogo servizio{c.ctx()};
};

struct CasoArea
{
    const char* nome;
    const char* area;
    bool stampato;
    QStringList riepilogo;
    QStringList quoteMacro20;
    double totale;
};

} // namespace

// One fixture, every working area: which shares the summary, the shares behind a macro-voce and the
// total count.
TEST_F(ServizioRiepilogoTest, LeQuoteCheContanoSeguonoLAreaDiLavoro)
{
    const QStringList tutte = {"20|1|PROGETTAZIONE|7.00", "20|1|PROGETTAZIONE|150.00",
                               "20|2|DOCENZA|70.00",      "TOT 20||PREPARAZIONE|227.00",
                               "62|1|FORFAIT|8.00",       "TOT 62||COSTI INDIRETTI|8.00"};
    const QStringList quoteTutte = {"Y-1/000001:7.00", "F-1/000001:100.00", "F-2/000002:50.00",
                                    "F-3/000003:30.00", "F-4/000004:40.00"};
    const std::vector<CasoArea> casi = {
        {"documenti", "GIUSTIFICATIVI", false, tutte, quoteTutte, 246},
        {"rendiconto", "RENDICONTO", false, tutte, quoteTutte, 246},
        // Printed: the shares frozen up to the period; a paid open share is left out, an earlier
        // frozen one is in, a later frozen one is out.
        {"dichiarazione stampata",
         "DICHIARAZIONE_SPESA",
         true,
         {"20|2|DOCENZA|40.00", "TOT 20||PREPARAZIONE|40.00"},
         {"F-4/000004:40.00"},
         51},
        // Not printed: the shares paid by the period's end, frozen or not; unpaid never.
        {"dichiarazione aperta",
         "DICHIARAZIONE_SPESA",
         false,
         {"20|1|PROGETTAZIONE|7.00", "20|1|PROGETTAZIONE|100.00", "20|2|DOCENZA|40.00",
          "TOT 20||PREPARAZIONE|147.00", "62|1|FORFAIT|8.00", "TOT 62||COSTI INDIRETTI|8.00"},
         {"Y-1/000001:7.00", "F-1/000001:100.00", "F-4/000004:40.00"},
         166},
    };
    for (const CasoArea& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const CriteriRiepilogo criteri =
            CriteriPerArea(QString::fromLatin1(caso.area), caso.stampato, QStringLiteral("2023"),
                           QStringLiteral("1"), QDate(2023, 4, 30));
        EXPECT_EQ(Testi(servizio.RiepilogoPerVoce(21, criteri, false)), caso.riepilogo);
        EXPECT_EQ(Documenti(servizio.QuoteVoce(21, criteri, 20, std::nullopt)), caso.quoteMacro20);
        // The total keeps macro-voce 60, which the summary leaves out.
        EXPECT_EQ(servizio.CalcolaTotaleSpese(21, criteri), caso.totale);
    }
}

TEST_F(ServizioRiepilogoTest, LeCondizioniDellaDichiarazioneSiLeggonoDallaSelezione)
{
    EXPECT_EQ(CriteriDaContesto(c.ctx()).filtro, CriteriRiepilogo::Filtro::Tutte);
    c->AreaLavoro = AreaDichiarazioneSpesa;
    // The period end as the period window leaves it, also when only its text is set.
    c->DataFinePeriodo = QDate();
    CriteriRiepilogo criteri = CriteriDaContesto(c.ctx());
    EXPECT_EQ(criteri.filtro, CriteriRiepilogo::Filtro::PagateEntroFinePeriodo);
    EXPECT_EQ(criteri.finePeriodo, QDate(2023, 4, 30));
    StampaPeriodo();
    criteri = CriteriDaContesto(c.ctx());
    EXPECT_EQ(criteri.filtro, CriteriRiepilogo::Filtro::StampateEntroPeriodo);
    EXPECT_EQ(criteri.codicePeriodo, "20231");
}

TEST_F(ServizioRiepilogoTest, UnaVoceOUnaMacroVoceIntera)
{
    const CriteriRiepilogo tutte;
    EXPECT_EQ(Documenti(servizio.QuoteVoce(21, tutte, 20, 2)),
              QStringList({"F-3/000003:30.00", "F-4/000004:40.00"}));
    EXPECT_EQ(Documenti(servizio.QuoteVoce(21, tutte, 62, std::nullopt)),
              QStringList({"F-1/000001:5.00", "F-4/000004:3.00"}));
    // A share whose document is not recorded is summed but has no document to list.
    EXPECT_EQ(Testi(servizio.RiepilogoPerVoce(25, tutte, false)),
              QStringList({"20|1|PROGETTAZIONE|9.00", "20|2|DOCENZA|4.00", "TOT 20||PREPARAZIONE|13.00"}));
    EXPECT_TRUE(servizio.QuoteVoce(25, tutte, 20, 1).empty());
    const std::vector<QuotaRiepilogo> quote = servizio.QuoteVoce(21, tutte, 20, 1);
    ASSERT_EQ(quote.size(), 3u);
    EXPECT_EQ(quote[1].codMacroVoce.toInt(), 20);
    EXPECT_EQ(quote[1].codVoceCosto.toInt(), 1);
    EXPECT_EQ(quote[1].data.toDate(), QDate(2023, 1, 5));
    EXPECT_EQ(quote[1].dataQuietanza.toDate(), QDate(2023, 3, 15));
    EXPECT_EQ(quote[1].importoTotale.toDouble(), 1000);
    EXPECT_EQ(quote[1].importoRimanente.toDouble(), 100);
    EXPECT_EQ(quote[1].riferimento.toString(), "FORNITORE");
}

TEST_F(ServizioRiepilogoTest, MacroVoce60SoloPerLAzioneE134EMacroVoceSconosciutaChiudeLElenco)
{
    const CriteriRiepilogo tutte;
    // Macro-voce 60 is listed with its action; an unknown macro-voce keeps its item rows and ends
    // the list without a total.
    EXPECT_EQ(Testi(servizio.RiepilogoPerVoce(22, tutte, true)),
              QStringList({"20|1|PROGETTAZIONE|10.00", "TOT 20||PREPARAZIONE|10.00", "60|1|VARIE|20.00",
                           "TOT 60||ALTRE SPESE|20.00", "70|1||5.00"}));
    EXPECT_EQ(Testi(servizio.RiepilogoPerVoce(22, tutte, false)),
              QStringList({"20|1|PROGETTAZIONE|10.00", "TOT 20||PREPARAZIONE|10.00", "70|1||5.00"}));
    EXPECT_EQ(servizio.CalcolaTotaleSpese(22, tutte), 35);
    // No share: no row and no total.
    EXPECT_TRUE(servizio.RiepilogoPerVoce(26, tutte, false).empty());
    EXPECT_FALSE(servizio.CalcolaTotaleSpese(26, tutte).has_value());
}

TEST_F(ServizioRiepilogoTest, ElencoProgettiEControlloDellaMacroVoce)
{
    const std::vector<ProgettoRiepilogo> progetti = servizio.ElencoProgetti("P1", "2099");
    QStringList testi;
    for (const ProgettoRiepilogo& p : progetti) {
        testi << p.Testo();
    }
    EXPECT_EQ(testi, QStringList({"1 - 2099 - PRIMO PROGETTO", "2 - 2099 - SECONDO PROGETTO",
                                  "3 - 2099 - TERZO PROGETTO", "4 - 2099 - QUARTO PROGETTO"}));
    EXPECT_EQ(progetti[1].idAttivita, 22);
    EXPECT_EQ(progetti[1].asse, "E");
    EXPECT_EQ(progetti[1].misura, "1");
    EXPECT_EQ(progetti[1].CodiceAzione(), AzioneConMacroVoce60);
    EXPECT_EQ(progetti[0].codSubAzione, "A");

    // Any activity of the pratica, whatever the area.
    EXPECT_TRUE(servizio.EsistonoQuoteMacroVoce("P1", 60));
    EXPECT_FALSE(servizio.EsistonoQuoteMacroVoce("P2", 20));
    EXPECT_TRUE(servizio.EsistonoQuoteMacroVoce("P2", 62));
    // A macro-voce without its row is never found.
    EXPECT_FALSE(servizio.EsistonoQuoteMacroVoce("P1", 70));
}

TEST_F(ServizioRiepilogoTest, SommaDelleQuoteDiUnGiustificativoSuiProgettiDellaPratica)
{
    // Projects 21, 22 and 25 of the pratica; 23 is of another management year, 24 of another pratica,
    // and Y's document 000001 belongs to another holder.
    EXPECT_EQ(CalcolaSommaQuotePratica(c.ctx(), "000001"), "155");
    EXPECT_EQ(CalcolaSommaQuotePratica(c.ctx(), "000004"), "43");
    EXPECT_EQ(CalcolaSommaQuotePratica(c.ctx(), "000077"), "0");
    c->NumDetermina = QStringLiteral("D-1");
    EXPECT_EQ(CalcolaSommaQuotePratica(c.ctx(), "000001"), "0");
}
