/*
 * Sends the requests prepared for the bridge to the test server and checks both what arrives and
 * what comes back. Each request is built from the context of the current file, run by
 * EseguiRichiesta, then compared with the body or the date the test service recorded. A second
 * test checks a sum computed from database rows.
 */
#include <gtest/gtest.h>

#include "PraticaVerbale.h"
#include "auditor/ServizioRichiestaRevisore.h"
#include "auditor/ServizioVerbale.h"
#include "platform/RichiestaServizio.h"

namespace {

class ServiziPonteTest : public prova::PraticaVerbale
{
};

TEST_F(ServiziPonteTest, LeVariantiPerIlPonteRaggiungonoIServizi)
{
    const platform::EsitoServizio numero = platform::EseguiRichiesta(ctx(), auditor::RichiestaNumVerbalePonte(ctx(), "id"));
    ASSERT_TRUE(numero.riuscita);
    EXPECT_EQ(numero.risposta, "#1234#");
    EXPECT_EQ(s.servizi.Verbale.Corpi("numverbale"),
              std::vector<std::string>{"gruppo=Z&codice=9001&anno=2018&pratica=DEMO-55-2018-001&zelmo_id=id"});
    // The identity is handed in by the caller, so no request has to go out to obtain one.
    const std::vector<strumenti::RichiestaRicevuta> ricevute = s.servizi.Ricevute();
    EXPECT_TRUE(ricevute.empty());

    const platform::EsitoServizio data =
        platform::EseguiRichiesta(ctx(), auditor::RichiestaDataSistemaPonte(ctx(), "PONTE"));
    ASSERT_TRUE(data.riuscita);
    EXPECT_EQ(data.risposta, "#DEMO-55-2018-001#,##,#15/03/2024#,#S#\r\n");

    // The date travels with its month as a name; the service records it as 20/03/2024.
    ASSERT_TRUE(
        platform::EseguiRichiesta(ctx(), auditor::RichiestaInvioRevisorePonte(ctx(), "20-mar-2024", "id")).riuscita);
    EXPECT_EQ(s.servizi.Verbale.RichiestaCentrale(), "20/03/2024");
    // Unlike the number request, this body starts with the page's path, and the year and the file
    // are named v_anno and v_pratica.
    EXPECT_EQ(auditor::RichiestaInvioRevisorePonte(ctx(), "20-mar-2024", "id").corpo,
              "TORVEXIN/serTORVEXIN_RichiestaRevisore.jsp?gruppo=Z&codice=9001&v_anno=2018&v_pratica=DEMO-55-2018-001"
              "&data=20-mar-2024&zelmo_id=id");
}

TEST_F(ServiziPonteTest, RiconosciutoQuietanzatoSenzaNoteDiCredito)
{
    // Document 1 qualifies, document 2 is of type 4 and document 3 has no receipt date.
    Esegui("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, DataQuietanza) VALUES "
           "('Z', 9001, '000001', 1, '01/02/2019'), ('Z', 9001, '000002', 4, '01/02/2019'), "
           "('Z', 9001, '000003', 1, NULL)");
    Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, Cod_VoceCosto, "
           "QuotaParteEuro, ImportoRiconosciuto) VALUES ('Z', 9001, '000001', 10, 20, 1, 10, 100.1), "
           "('Z', 9001, '000001', 11, 20, 1, 10, 7), ('Z', 9001, '000002', 10, 20, 1, 10, 50), "
           "('Z', 9001, '000003', 10, 20, 1, 10, 30)");
    // Of the four shares 100.1 alone counts: 7 belongs to activity 11, 50 to the type 4 document,
    // 30 to the one without a receipt date.
    EXPECT_DOUBLE_EQ(auditor::SommaRiconosciutoQuietanzato(ctx()), 100.1);
}

} // namespace
