/*
 * Loads the whole demo data set twice through the same list of steps the program uses, and checks
 * both the resulting data and that the second pass changes nothing. CaricaDemo walks the steps in
 * order inside one transaction, and Tutto takes a snapshot of the tables for the comparison. The
 * order of the steps matters because some loaders need rows written by earlier ones.
 */
#include "basedata/InstallaAggiorna.h"

#include "CaricatoriTest.h"

using supporto::FixtureCaricatori;

namespace {

class CaricatoriDemo : public FixtureCaricatori
{
protected:
    // Every file of the demo set through the real loaders in the run's order, in one transaction.
    void CaricaDemo()
    {
        // A failed ASSERT_TRUE in the loop returns from this function, so Conferma is reached
        // after a complete pass and not after a partial one.
        platform::Transazione transazione(db());
        for (const basedata::PassoCaricamento& passo :
             basedata::PassiCaricamento(basedata::CaricatoriBaseDati())) {
            SCOPED_TRACE(passo.operazione.toStdString());
            // A step has either a loader with its file and table or a function that works without
            // a file; one with neither is passed over.
            if (passo.caricatore) {
                ASSERT_TRUE(passo.caricatore(*corsa, basedata::TrovaFile(ORVALDA_CARTELLA_DEMO, passo.file),
                                             passo.tabella))
                    << corsa->ErroreCaricamento.toStdString();
            } else if (passo.senzaFile) {
                passo.senzaFile(*corsa);
            }
        }
        transazione.Conferma();
    }

    // Every table the loaders write, row by row.
    QStringList Tutto()
    {
        QStringList righe;
        // A loader that writes to another table needs that table added here, or a change made by
        // the second load would go unnoticed. Each name is put before its rows, so a difference
        // can be traced to its table.
        for (const char* tabella : {"Operatore",
                                    "Componenti",
                                    "Corsi",
                                    "Corsi_Exten",
                                    "Corsi_Spese_Approvate",
                                    "SpeseIter",
                                    "PartnerOper",
                                    "PartnerCompo",
                                    "CorsiPartner",
                                    "PersoneAnagrafica",
                                    "PersoneIscrizioni",
                                    "CorsiSintCitt",
                                    "CorsiSintEta",
                                    "CorsiSintOccup",
                                    "CorsiSintSogg",
                                    "CorsiSintTitStudio",
                                    "ServiziDestinatario",
                                    "ServiziDiGruppo",
                                    "PraticaRata",
                                    "VerbaliMonitoraggio",
                                    "ServiziProgetto",
                                    "SportelloDataDetermina"}) {
            righe << QString::fromLatin1(tabella) << Righe(QString::fromLatin1(tabella));
        }
        return righe;
    }
};

} // namespace

TEST_F(CaricatoriDemo, IlDatasetDimostrativoSiCaricaEUnaSecondaVoltaNonCambiaNulla)
{
    CaricaDemo();
    EXPECT_EQ(Valore("SELECT Denominazione FROM Operatore").toString(),
              "ENTE DI FORMAZIONE ORVALDA - DATI DIMOSTRATIVI FITTIZI");
    EXPECT_EQ(Valore("SELECT ForfaitCIF FROM Operatore").toString(), "N");
    // The three columns together identify a project, so the four activities counted below belong
    // to two projects. In SQL a NULL part makes the whole key NULL, and count(DISTINCT) leaves it
    // out.
    EXPECT_EQ(
        Valore("SELECT count(DISTINCT NumPratica || '/' || CodDiret || '-' || AnnGest) FROM Corsi").toInt(),
        2);
    EXPECT_EQ(Conta("Corsi"), 4);
    EXPECT_EQ(Conta("PartnerOper"), 2);
    // The accented capital checks that the file's encoding survives the way into the database.
    EXPECT_EQ(Valore("SELECT DenCorso FROM Corsi WHERE IdAttivita = 2001").toString(),
              QString::fromUtf8("ATTIVITÀ DI ORIENTAMENTO (DIMOSTRATIVA)"));
    // The approved macro cost item 92 of the file is 29.
    EXPECT_EQ(Valore("SELECT count(*) FROM Corsi_Spese_Approvate WHERE Cod_MacroVoce = 29").toInt(), 1);
    EXPECT_EQ(Valore("SELECT ProdottoOreDestinatari FROM ServiziProgetto WHERE IdAttivita = 2001 AND "
                     "ProgrServizio = 2")
                  .toLongLong(),
              36);
    EXPECT_EQ(Conta("PersoneIscrizioni"), 6);
    EXPECT_EQ(corsa->NumPraticaCaricata, "DEMO-03-2021-001");
    EXPECT_EQ(corsa->AnnGestCaricata, "2021");
    EXPECT_EQ(c.messaggi.Mostrati().size(), 0u);

    // The second pass meets existing rows and so takes the update paths; equal snapshots mean no
    // duplicates and no altered values.
    const QStringList prima = Tutto();
    CaricaDemo();
    EXPECT_EQ(Tutto(), prima);
    EXPECT_EQ(c.messaggi.Mostrati().size(), 0u);
}
