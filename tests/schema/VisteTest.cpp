/*
 * Checks the query views of the schema against a small set of rows whose joins partly fail on
 * purpose. SetUp builds the tables, writes the model rows and adds one operator, one activity,
 * four documents and four shares of them; a test may then add or change rows before it reads.
 * Reading goes through Colonna, which returns one column as a list of texts, so an expected list
 * fixes the number of rows, their order and their NULLs together. The recurring question is
 * whether a missing decode keeps the row with a NULL or drops it.
 */
#include "schema/Viste.h"

#include <gtest/gtest.h>

#include "schema/Modello.h"
#include "support/DatabaseDiProva.h"

namespace {

// One operator with one activity, a partner, documents of every kind and shares flagged in every
// way a flag can be: "S", "N", the empty text and NULL. Some codes decode to nothing.
class Viste : public ::testing::Test
{
protected:
    // Runs before each test on a fixture object of its own, so the updates a test makes do not
    // reach the next one. The expected lists depend on these exact rows: a document or share added
    // here changes the length of several of them.
    void SetUp() override
    {
        schema::CostruisciSchema(db.db());
        // Must follow the building of the tables. The document type names and the ZZ0001
        // municipality that the tests expect are not inserted below, so they have to be present
        // once this call returns.
        schema::ScriviRigheModello(db.db());
        // A default-constructed QVariant stands for NULL when bound, unlike the empty string,
        // which stays a text; the flags below need both.
        const QVariant nullo;
        // The operator has a municipality in CodComSL and none in CodComAmm, so the heading query
        // can be checked with one decoded and one missing.
        Esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione, CodComSL, CodComAmm) VALUES "
               "(?,?,?,?,?)",
               {"A", 7, "OPERATORE ALFA", "ZZ0001", nullo});
        // Partner B/8 is the one partner with a row here. The documents also name A/7 and C/9,
        // which find no partner name.
        Esegui("INSERT INTO PartnerOper (GrupOpe, Operatore, Denominazione) VALUES ('B', 8, 'PARTNER BETA')");
        Esegui("INSERT INTO ModPag (CodPag, DesPagVideo, DesPagStampa) VALUES (1, 'Bonifico', 'BONIFICO')");
        // Macro item 29 with cost item 1 is the pair that decodes. The third share uses 88/5,
        // which has no row in either table.
        Esegui("INSERT INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione) VALUES (29, 'PERSONALE')");
        Esegui("INSERT INTO Voci_Costo_QuoteParte (Cod_MacroVoce, Cod_VoceCosto, Descrizione) VALUES (29, 1, "
               "'DOCENTI')");
        Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, NumPratica, DenCorso, AnnGest) "
               "VALUES (100, 'A', 7, 'P1', 'CORSO UNO', '2024')");
        // The thirteen placeholders follow the column list after the fixed operator A/7, so each
        // list below starts with ProgrGiustificativo and ends with Riferimento.
        const QString documento = QStringLiteral(
            "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, NumFattura, "
            "Data, MeseRiferimento, IVATotEuro, AltriOneriEuro, CodPag, CodComSede, GrupOpePartner, "
            "OperatorePartner, Accredito_ProgrGiustificativo, Riferimento) "
            "VALUES ('A', 7, ?,?,?,?,?,?,?,?,?,?,?,?,?)");
        // An invoice with a date, VAT, a known payment mode and a known municipality: the row in
        // which these decodes succeed.
        db->Esegui(documento, {"000001", 1, "F-1", QDate(2024, 3, 15), nullo, 22.0, nullo, 1, "ZZ0001", "A",
                               7, nullo, "FORNITORE"});
        // A payslip with no date and a reference month instead, other charges instead of VAT, and
        // payment mode 99, which is not in ModPag.
        db->Esegui(documento,
                   {"000002", 2, "", nullo, "02/2024", nullo, 5.0, 99, nullo, "B", 8, nullo, "ROSSI"});
        // A credit note that points back to document 000001, whose number and date the view has to
        // bring in. Its partner C/9 does not exist.
        db->Esegui(documento, {"000003", 4, "NC-1", QDate(2024, 4, 1), nullo, nullo, nullo, 1, nullo, "C", 9,
                               "000001", "FORNITORE"});
        // Type 7 has no description, so the document stays in the lists with a NULL Descr.
        db->Esegui(documento, {"000004", 7, "X-1", QDate(2024, 5, 1), nullo, nullo, nullo, 1, nullo, "A", 7,
                               nullo, "ALTRO"});
        const QString quota = QStringLiteral(
            "INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
            "Cod_VoceCosto, QuotaParteEuro, PeriodoStampato, Delegata, CostoPersonale, Cofinanziamento) "
            "VALUES ('A', 7, ?,?,?,?,?,?,?,?,?)");
        // The last three values are Delegata, CostoPersonale and Cofinanziamento. Across the first
        // three shares each flag is "S" exactly once, and the other values are "N", an empty text
        // or NULL.
        db->Esegui(quota, {"000001", 100, 29, 1, 10.0, "VUOTO", "S", "N", nullo});
        db->Esegui(quota, {"000002", 100, 29, 1, 20.0, "20241", "N", "S", ""});
        db->Esegui(quota, {"000003", 100, 88, 5, 30.0, "VUOTO", nullo, "", "S"});
        // A share of an activity that is not in the database drops out of every query.
        db->Esegui(quota, {"000004", 999, 29, 1, 40.0, "VUOTO", "S", "S", "S"});
    }

    void Esegui(const char* sql, const QVariantList& valori = {})
    {
        db->Esegui(QString::fromLatin1(sql), valori);
    }

    // The values of one column of a query, row by row, as text ("NULL" for a NULL).
    QStringList Colonna(const QString& sql, const QString& colonna)
    {
        // The query runs again for each column that is checked. Lists of different columns line up
        // row by row only if the query or the view fixes the order.
        platform::Istruzione lettura(db.db(), sql);
        QStringList valori;
        while (lettura.Avanza()) {
            // NULL is tested before the text is read, so that it stays distinct from an empty
            // text: Cofinanziamento gives "NULL" for the first share and "" for the second.
            valori << (lettura.EnNullo(colonna) ? QStringLiteral("NULL") : lettura.Testo(colonna));
        }
        return valori;
    }

    supporto::DatabaseDiProva db;
};

// Each document must appear exactly once whichever decodes are missing. An inner join on type,
// payment mode or municipality would lose rows here, and a join that matches twice would repeat
// them.
TEST_F(Viste, GiustificativiUnaRigaPerDocumentoConIDecodificatiVuotiSeMancano)
{
    const QString sql =
        QStringLiteral("SELECT * FROM Qry_Giustificativi WHERE GrupOpe = 'A' AND Operatore = 7 "
                       "ORDER BY ProgrGiustificativo");
    EXPECT_EQ(Colonna(sql, "ProgrGiustificativo"), QStringList({"000001", "000002", "000003", "000004"}));
    EXPECT_EQ(Colonna(sql, "Descr"), QStringList({"FATTURA", "CEDOLINO", "NOTA DI CREDITO", "NULL"}));
    EXPECT_EQ(Colonna(sql, "DesPagVideo"), QStringList({"Bonifico", "NULL", "Bonifico", "Bonifico"}));
    EXPECT_EQ(Colonna(sql, "Denominazione"), QStringList({"COMUNE DI PROVA UNO", "NULL", "NULL", "NULL"}));
    // Only 000003 has a credited document, so "F-1" is the number of 000001 seen from the credit
    // note.
    EXPECT_EQ(Colonna(sql, "Accredito_NumFattura"), QStringList({"NULL", "NULL", "F-1", "NULL"}));
    // Colonna would turn the dates into text; this reads the values themselves, to check that a
    // date reached through the link to the credited document is still a QDate. Parameters count
    // from 1 and columns from 0.
    platform::Istruzione notaCredito(
        db.db(),
        QStringLiteral("SELECT Accredito_Data, Data FROM Qry_Giustificativi WHERE ProgrGiustificativo = ?"));
    notaCredito.Lega(1, QStringLiteral("000003"));
    ASSERT_TRUE(notaCredito.Avanza());
    EXPECT_EQ(notaCredito.Valore(0), QVariant(QDate(2024, 3, 15)));
    EXPECT_EQ(notaCredito.Valore(1), QVariant(QDate(2024, 4, 1)));
}

// The share on 88/5 stays with NULL descriptions, while the share of activity 999 disappears: the
// cost item is optional for this view, the activity is not.
TEST_F(Viste, RiepilogoQuoteParteTieneLeQuoteSenzaVoceELasciaQuelleSenzaAttivita)
{
    // The fixture does not set CodGiustificativo; the expected lists count on it following the
    // order in which the shares were inserted.
    const QString sql = QStringLiteral("SELECT * FROM Qry_RiepilogoQuoteParte ORDER BY CodGiustificativo");
    EXPECT_EQ(Colonna(sql, "ProgrGiustificativo"), QStringList({"000001", "000002", "000003"}));
    EXPECT_EQ(Colonna(sql, "MacroVoci_Costo.Descrizione"), QStringList({"PERSONALE", "PERSONALE", "NULL"}));
    EXPECT_EQ(Colonna(sql, "Voci_Costo_QuoteParte.Descrizione"), QStringList({"DOCENTI", "DOCENTI", "NULL"}));
    EXPECT_EQ(Colonna(sql, "Operatore.Denominazione"),
              QStringList({"OPERATORE ALFA", "OPERATORE ALFA", "OPERATORE ALFA"}));
    // Denominazione exists for the operator and for the document's municipality, so the view tells
    // them apart by a prefix that is part of the column name.
    EXPECT_EQ(Colonna(sql, "Qry_Giustificativi.Denominazione"),
              QStringList({"COMUNE DI PROVA UNO", "NULL", "NULL"}));
    EXPECT_EQ(Colonna(sql, "PeriodoStampato"), QStringList({"VUOTO", "20241", "VUOTO"}));
    EXPECT_EQ(Colonna(sql, "Cofinanziamento"), QStringList({"NULL", "", "S"}));
    EXPECT_EQ(Colonna(sql, "NumPratica"), QStringList({"P1", "P1", "P1"}));
}

// This view does not need the activity: the share of activity 999 is in the list, so there are
// four rows where Qry_RiepilogoQuoteParte gives three.
TEST_F(Viste, QuoteConDataQuietanzaUnaRigaPerQuotaEVociConICodiciVisibili)
{
    // The fixture leaves the payment date empty. Setting it on one document shows that the date
    // reaches that document's share and no other.
    Esegui("UPDATE Giustificativi SET DataQuietanza = ? WHERE ProgrGiustificativo = '000002'",
           {QDate(2024, 6, 30)});
    const QString quote = QStringLiteral("SELECT * FROM QryQPAttivita ORDER BY CodGiustificativo");
    EXPECT_EQ(Colonna(quote, "ProgrGiustificativo"), QStringList({"000001", "000002", "000003", "000004"}));
    EXPECT_EQ(Colonna(quote, "IdAttivita"), QStringList({"100", "100", "100", "999"}));
    EXPECT_EQ(Colonna(quote, "DataQuietanza"), QStringList({"NULL", "2024-06-30", "NULL", "NULL"}));
    EXPECT_EQ(Colonna(quote, "PeriodoStampato"), QStringList({"VUOTO", "20241", "VUOTO", "VUOTO"}));

    // Only the macro item gets a visible code that differs from its number. The cost item is given
    // none, and its visible code is expected to read "1", the same as its number.
    Esegui("UPDATE MacroVoci_Costo SET Cod_MacroVoce_Visual = 'B2' WHERE Cod_MacroVoce = 29");
    const QString voci = QStringLiteral("SELECT * FROM Qry_Voci_Costo_QuoteParte_Visual");
    EXPECT_EQ(Colonna(voci, "Cod_MacroVoce"), QStringList({"29"}));
    EXPECT_EQ(Colonna(voci, "Cod_MacroVoce_Visual"), QStringList({"B2"}));
    EXPECT_EQ(Colonna(voci, "Cod_VoceCosto_Visual"), QStringList({"1"}));
}

// One view lists documents and the other shares, so the same data give four rows and then three.
TEST_F(Viste, TipoGiustificativiPerDocumentoERiepilogoRPerQuotaConLaPratica)
{
    const QString documenti =
        QStringLiteral("SELECT * FROM QryTipoGiustificativi WHERE GrupOpe = 'A' AND Operatore = 7 "
                       "ORDER BY ProgrGiustificativo");
    EXPECT_EQ(Colonna(documenti, "Descr"), QStringList({"FATTURA", "CEDOLINO", "NOTA DI CREDITO", "NULL"}));
    EXPECT_EQ(Colonna(documenti, "MeseRiferimento"), QStringList({"NULL", "02/2024", "NULL", "NULL"}));

    // The share of an activity that is not in the database has no pratica and drops out.
    const QString quote = QStringLiteral("SELECT * FROM QryRiepilogoR ORDER BY CodGiustificativo");
    EXPECT_EQ(Colonna(quote, "ProgrGiustificativo"), QStringList({"000001", "000002", "000003"}));
    EXPECT_EQ(Colonna(quote, "NumPratica"), QStringList({"P1", "P1", "P1"}));
    EXPECT_EQ(Colonna(quote, "AnnGest"), QStringList({"2024", "2024", "2024"}));
    EXPECT_EQ(Colonna(quote, "QuotaParte"), QStringList({"10.0", "20.0", "30.0"}));
}

// A flag counts only when it is "S"; "N", the empty text and NULL are left out alike. Share 000004
// has "S" in all three flags and still appears nowhere, because its activity is missing.
TEST_F(Viste, LeStampeDeiGiustificativiFiltranoSoloIFlagS)
{
    // Documents 000001, 000002 and 000003 carry the invoice numbers "F-1", "" and "NC-1".
    struct Caso
    {
        const char* vista;
        QStringList fatture;
    };
    const std::vector<Caso> casi = {
        {"QryStampaGiustificativiDelega", {"F-1"}},
        {"QryStampaGiustificativiPersonale", {""}},
        {"QryStampaGiustificativiCofinanziamento", {"NC-1"}},
        // No filter; rows come by partner group and number, macro cost item, date.
        {"QryStampaGiustificativi", {"F-1", "", "NC-1"}},
    };
    // No ORDER BY is added, so the order of the unfiltered list is the view's own: partners A/7,
    // B/8, C/9.
    for (const Caso& caso : casi) {
        EXPECT_EQ(Colonna(QStringLiteral("SELECT * FROM %1").arg(caso.vista), "NumFattura"), caso.fatture)
            << caso.vista;
    }
}

// Checks the computed columns on rows that lack one or both of their inputs.
TEST_F(Viste, LeStampeCalcolanoDataIVAeOneriEDataOrdine)
{
    const QString sql = QStringLiteral("SELECT * FROM QryStampaGiustificativi WHERE IdAttivita = 100");
    // A document without a date shows its reference month as written, while DataOrdine turns
    // "02/2024" into the first day of that month so that it sorts among real dates.
    EXPECT_EQ(Colonna(sql, "DATA"), QStringList({"2024-03-15", "02/2024", "2024-04-01"}));
    EXPECT_EQ(Colonna(sql, "DataOrdine"), QStringList({"2024-03-15", "2024-02-01", "2024-04-01"}));
    // A NULL operand counts as zero in the sum: 22.0 with no charges gives 22.0, no VAT with 5.0
    // gives 5.0, and two NULLs give an integer 0, hence "0" and not "0.0".
    EXPECT_EQ(Colonna(sql, "IVAeOneri"), QStringList({"22.0", "5.0", "0"}));
    EXPECT_EQ(Colonna(sql, "PartnerOper.Denominazione"), QStringList({"NULL", "PARTNER BETA", "NULL"}));
    EXPECT_EQ(Colonna(sql, "Operatore.Denominazione"),
              QStringList({"OPERATORE ALFA", "OPERATORE ALFA", "OPERATORE ALFA"}));
    EXPECT_EQ(Colonna(sql, "Voci_Costo_Istruttoria.Descrizione"),
              QStringList({"VOCE DI PROVA: PERSONALE", "VOCE DI PROVA: PERSONALE", "NULL"}));
    EXPECT_EQ(Colonna(sql, "Descr"), QStringList({"FATTURA", "CEDOLINO", "NOTA DI CREDITO"}));
}

// One auditor has a municipality and one has NULL; both must be listed. Cap is a column of both
// tables, so the prefixed names must return the auditor's own value and the municipality's
// separately.
TEST_F(Viste, RevisoriSenzaComuneRestanoInElenco)
{
    Esegui(
        "INSERT INTO RevisoreAnagrafica (IdRevisore, Cognome, Cod_Comune, Cap) VALUES ('00001', 'BIANCHI', "
        "'ZZ0002', '99999')");
    Esegui("INSERT INTO RevisoreAnagrafica (IdRevisore, Cognome, Cod_Comune, Cap) VALUES ('00002', 'VERDI', "
           "NULL, "
           "'88888')");
    const QString sql = QStringLiteral("SELECT * FROM QryRevAnag ORDER BY IdRevisore");
    EXPECT_EQ(Colonna(sql, "Denominazione"), QStringList({"COMUNE DI PROVA DUE", "NULL"}));
    EXPECT_EQ(Colonna(sql, "Comuni.Cap"), QStringList({"00002", "NULL"}));
    EXPECT_EQ(Colonna(sql, "RevisoreAnagrafica.Cap"), QStringList({"99999", "88888"}));
}

// The second person has no enrolment and must not appear. For the enrolled one, the unknown
// municipality ZZ9999 and the unknown citizenship XX give NULL without dropping the row.
TEST_F(Viste, DestinatariSoloIscrittiConIDatiDecodificati)
{
    Esegui("INSERT INTO TitStudio (TitoloStudio, Descrizione) VALUES ('05', 'DIPLOMA')");
    Esegui(
        "INSERT INTO PersoneAnagrafica (CodFiscale, Cognome, ComuneNasc, ComuneRes, TitoloStudio, CodCitt) "
        "VALUES ('RSSMRA80A01Z000A', 'ROSSI', 'ZZ0001', 'ZZ9999', '05', 'XX')");
    Esegui("INSERT INTO PersoneAnagrafica (CodFiscale, Cognome) VALUES ('BNCLCU90A01Z000B', 'BIANCHI')");
    Esegui("INSERT INTO PersoneIscrizioni (IdAttivita, CodFiscale) VALUES (100, 'RSSMRA80A01Z000A')");
    const QString sql = QStringLiteral("SELECT * FROM Qry_Destinatari");
    EXPECT_EQ(Colonna(sql, "Cognome"), QStringList({"ROSSI"}));
    EXPECT_EQ(Colonna(sql, "ComNasc"), QStringList({"COMUNE DI PROVA UNO"}));
    EXPECT_EQ(Colonna(sql, "ComRes"), QStringList({"NULL"}));
    EXPECT_EQ(Colonna(sql, "TitStudio.Descrizione"), QStringList({"DIPLOMA"}));
    EXPECT_EQ(Colonna(sql, "DescrCitt"), QStringList({"NULL"}));
    EXPECT_EQ(Colonna(sql, "NumPratica"), QStringList({"P1"}));
}

// The heading must still come out as one row when auditor 00009 has no record and the operator has
// no CodComAmm. Comuni and Comuni_1 are two separate lookups, so one can be filled while the other
// is NULL.
TEST_F(Viste, IntestazioneR1ConRevisoreESedeAmministrativaMancanti)
{
    Esegui("INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica, IdRevisore) "
           "VALUES ('A', 7, '2024', 'P1', '00009')");
    Esegui(
        "INSERT INTO R1_TipoStampa (NumPratica, TipoStampa, Versione) VALUES ('P1', 'Bozza', 'ver. 1.0.0')");
    const QString sql = QStringLiteral("SELECT * FROM QR1_1_Intest");
    EXPECT_EQ(Colonna(sql, "TipoStampa"), QStringList({"Bozza"}));
    EXPECT_EQ(Colonna(sql, "Comuni.Denominazione"), QStringList({"COMUNE DI PROVA UNO"}));
    EXPECT_EQ(Colonna(sql, "Comuni_1.Denominazione"), QStringList({"NULL"}));
    EXPECT_EQ(Colonna(sql, "Cognome"), QStringList({"NULL"}));
    EXPECT_EQ(Colonna(sql, "IdAttivita"), QStringList({"100"}));
}

// Item 29 adds two shares, 10 + 20 = 30, and item 88 has one of 30. The totals are equal, so the
// list of codes is what shows that the groups are kept apart.
TEST_F(Viste, ContoEconomicoSommaPerAttivitaEVoce)
{
    const QString sql = QStringLiteral("SELECT * FROM QryStampaContoEconomico WHERE IdAttivita = 100");
    EXPECT_EQ(Colonna(sql, "Cod_MacroVoce"), QStringList({"29", "88"}));
    EXPECT_EQ(Colonna(sql, "TotaleVoce"), QStringList({"30.0", "30.0"}));
    EXPECT_EQ(Colonna(sql, "MacroVoci_Costo.Descrizione"), QStringList({"PERSONALE", "NULL"}));
}

} // namespace
