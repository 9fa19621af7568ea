/*
 * Creates flat-rate documents (type 3), one for each activity and holder, and keeps their amounts
 * equal to the sum of their shares. The fixtures prepare operator, partners, activities and calls;
 * a test then runs CreaGiustificativiCIF and compares the Giustificativi table before and after.
 * Front-page rows must exist before that call, otherwise it changes nothing. A second run has to
 * recognise the documents of the first rather than add more. The later tests cover the operator's
 * flat-rate choice with its counts and lists, and the same creation on the demo data set.
 */
#include "rules/GiustificativiCIF.h"

#include "../basedata/CaricatoriTest.h"
#include "ProgettoDiProva.h"
#include "basedata/InstallaAggiorna.h"

namespace {

using prova::ProgettoDiProva;

// Serves as a snapshot of the documents: the fixed order lets two results be compared as lists,
// and a NULL shows as "<NULL>", distinct from an empty text or a 0.
const QString Documenti = QStringLiteral(
    "SELECT ProgrGiustificativo, TipoGiustif, Descrizione, NumFattura, Data, DataQuietanza, Riferimento, "
    "Riferimento_CodFisc, ImponibileTotEuro, IVATotEuro, AltriOneriEuro, ImportoTotaleEuro, "
    "ImportoRimanenteEuro, "
    "CodPag, AltroPag, GrupOpePartner, OperatorePartner, DenominazioneSede, CodComSede, IndirSede, "
    "EmailSede, "
    "PrefSede, MeseRiferimento FROM Giustificativi ORDER BY ProgrGiustificativo");

// Activity 345 of call 55-2018 with two partners; activity 346 of call 55-2019, which has no
// flat-rate documents; activity 347 of call 34-2019 without start date and without partners.
class GiustificativiCIF : public ProgettoDiProva
{
protected:
    GiustificativiCIF()
    {
        Esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione, OperCodFiscale) VALUES "
               "('Z', 9001, 'ENTE', 'CFENTE')");
        Esegui("INSERT INTO PartnerOper (GrupOpe, Operatore, Denominazione, CodFisc, ProgSedeLeg) VALUES "
               "('B', 12, 'PARTNER B', 'CFB', 1), ('C', 7, 'PARTNER C', 'CFC', NULL)");
        Esegui("INSERT INTO Corsi (IdAttivita, CodDiret, AnnGest, NumPratica, DataInizio) VALUES "
               "(345, 55, '2018', 'P1', '2018-10-01'), (346, 55, '2019', 'P2', '2019-10-01'), "
               "(347, 34, '2019', 'P3', NULL)");
        // Activity 346 gets a partner too, so the absence of its documents cannot be put down to a
        // lack of holders.
        Esegui(
            "INSERT INTO CorsiPartner (IdAttivita, GrupOpe, Operatore) VALUES (345, 'B', 12), (345, 'C', 7), "
            "(346, 'B', 12)");
        // An earlier document of the operator: the new ones follow its number.
        Esegui("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif) VALUES "
               "('Z', 9001, '000041', 1)");
    }
    // Kept out of the constructor so that a test can run without front pages. There is a row for
    // P1 and one for P3, with different addresses, and none for P2.
    void Frontespizio()
    {
        Esegui("INSERT INTO Rendiconti_Frontespizio_Sez3 (GrupOpe, Operatore, AnnGest, NumPratica, "
               "CodComAmmRend, "
               "IndirAmmRend, EmailAmmRend) VALUES ('Z', 9001, '2018', 'P1', 'ZZ0001', 'VIA UNO', "
               "'a@b.example'), "
               "('Z', 9001, '2019', 'P3', 'ZZ0002', 'VIA DUE', 'c@d.example')");
    }
};

} // namespace

TEST_F(GiustificativiCIF, SenzaFrontespizioNonFaNulla)
{
    Esegui(
        "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, NumFattura, "
        "GrupOpePartner, OperatorePartner, ImportoTotaleEuro) VALUES ('Z', 9001, '000050', 3, '345_B12_CIF', "
        "'B', 12, 99)");
    // The share of 10 disagrees with the document's total of 99. A recalculation would alter the
    // total, so the unchanged snapshot shows that existing documents are left alone too.
    Quota("000050", 3, "2018-10-01", 29, 1, 10.0, QVariant(), 345);
    const QStringList prima = Righe(Documenti);
    rules::CreaGiustificativiCIF(c.ctx());
    EXPECT_EQ(Righe(Documenti), prima);
}

TEST_F(GiustificativiCIF, CreaUnDocumentoPerTitolareEAttivitaUnaVoltaSola)
{
    Frontespizio();
    rules::CreaGiustificativiCIF(c.ctx());
    const QStringList creati = Righe(Documenti);
    // Numbers continue from 000041, with the partners of an activity ahead of the operator.
    // NumFattura joins activity, holder and suffix: activity 345 with partner B 12 gives
    // "345_B12_CIF". The document of activity 347 carries the address of the P1 front page,
    // although P3 has its own row.
    EXPECT_EQ(
        creati,
        QStringList({
            "000041|1|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>|<"
            "NULL>|"
            "<NULL>|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>",
            "000042|3|GESTIONE FORFETARIA DEI COSTI INDIRETTI PER IL PROGETTO 345 OPERATORE B12|345_B12_CIF|"
            "2018-10-01|2018-10-01|PARTNER B|CFB|0|0|0|0|0|5|NON APPLICABILE|B|12|PARTNER B|ZZ0001|VIA UNO|"
            "a@b.example|0|<NULL>",
            "000043|3|GESTIONE FORFETARIA DEI COSTI INDIRETTI PER IL PROGETTO 345 OPERATORE C7|345_C7_CIF|"
            "2018-10-01|2018-10-01|PARTNER C|CFC|0|0|0|0|0|5|NON APPLICABILE|C|7|PARTNER C|ZZ0001|VIA UNO|"
            "a@b.example|0|<NULL>",
            "000044|3|GESTIONE FORFETARIA DEI COSTI INDIRETTI PER IL PROGETTO 345 OPERATORE "
            "Z9001|345_Z9001_CIF|"
            "2018-10-01|2018-10-01|ENTE|CFENTE|0|0|0|0|0|5|NON APPLICABILE|Z|9001|ENTE|ZZ0001|VIA UNO|"
            "a@b.example|0|<NULL>",
            // No start date: the day of creation (the test clock's).
            "000045|3|GESTIONE FORFETARIA DEI COSTI INDIRETTI PER IL PROGETTO 347 OPERATORE "
            "Z9001|347_Z9001_CIF|"
            "2026-03-14|2026-03-14|ENTE|CFENTE|0|0|0|0|0|5|NON APPLICABILE|Z|9001|ENTE|ZZ0001|VIA UNO|"
            "a@b.example|0|<NULL>",
        }));
    // Run again with nothing to change, it writes nothing (the engine counts every row written).
    const QVariant scritte = Valore("SELECT total_changes()");
    rules::CreaGiustificativiCIF(c.ctx());
    EXPECT_EQ(Righe(Documenti), creati);
    // SQLite counts an UPDATE even if it stores equal values, so this catches needless rewriting
    // that the comparison of rows would miss.
    EXPECT_EQ(Valore("SELECT total_changes()"), scritte);
}

TEST_F(GiustificativiCIF, GliImportiSonoLaSommaDelleQuote)
{
    Frontespizio();
    rules::CreaGiustificativiCIF(c.ctx());
    // Shares of any activity, cost item or frozen period count; the sum is the paper one.
    Quota("000042", 3, nullptr, 29, 1, 100.10, QVariant(), 345);
    Quota("000042", 3, nullptr, 29, 2, 0.25, QVariant(), 346, "2019-1");
    Quota("000044", 3, nullptr, 29, 1, 0.10, QVariant(), 345);
    Quota("000044", 3, nullptr, 29, 2, 0.20, QVariant(), 345);
    // The two edits separate what a rerun recalculates from what it keeps: the 5 goes back to 0,
    // while the changed description survives.
    Esegui("UPDATE Giustificativi SET IVATotEuro = 5, Descrizione = 'CAMBIATA' WHERE ProgrGiustificativo = "
           "'000042'");
    rules::CreaGiustificativiCIF(c.ctx());
    const QString importi = "SELECT ProgrGiustificativo, ImponibileTotEuro, IVATotEuro, AltriOneriEuro, "
                            "ImportoTotaleEuro, ImportoRimanenteEuro, Descrizione FROM Giustificativi "
                            "WHERE TipoGiustif = 3 ORDER BY ProgrGiustificativo";
    const QStringList righe = Righe(importi);
    // Stops the test here if the number of rows is wrong, since the lines below index into the
    // list.
    ASSERT_EQ(righe.size(), 4);
    EXPECT_EQ(righe[0], "000042|100.35|0|0|100.35|0|CAMBIATA");
    EXPECT_TRUE(righe[2].startsWith("000044|0.3|0|0|0.3|0|")) << righe[2].toStdString();
    // Adding 0.10 and 0.20 as doubles gives 0.30000000000000004, which is not equal to 0.30. The
    // exact comparison therefore fails if the shares are summed as plain doubles without rounding.
    EXPECT_EQ(Valore("SELECT ImportoTotaleEuro FROM Giustificativi WHERE ProgrGiustificativo = '000044'")
                  .toDouble(),
              0.30);
    // Shares deleted: the document stays with amounts 0.
    Esegui("DELETE FROM QuoteParte WHERE ProgrGiustificativo = '000042'");
    rules::CreaGiustificativiCIF(c.ctx());
    EXPECT_EQ(Righe(importi)[0], "000042|0|0|0|0|0|CAMBIATA");
}

TEST_F(GiustificativiCIF, UnErroreLasciaLaBaseDatiComEra)
{
    Frontespizio();
    // Refuses the last document in creation order: the three of activity 345 come before it. An
    // unchanged table thus proves that inserts already made are undone, not merely that the
    // failing one is absent.
    Esegui("CREATE TRIGGER rifiuta BEFORE INSERT ON Giustificativi WHEN NEW.NumFattura = '347_Z9001_CIF' "
           "BEGIN SELECT RAISE(ABORT, 'no'); END");
    const QStringList prima = Righe(Documenti);
    EXPECT_THROW(rules::CreaGiustificativiCIF(c.ctx()), platform::Errore);
    EXPECT_EQ(Righe(Documenti), prima);
}

TEST_F(GiustificativiCIF, SceltaForfetaria)
{
    EXPECT_EQ(rules::LeggiForfaitCIFOperatore(c.ctx()), "");
    Esegui("UPDATE Operatore SET ForfaitCIF = 'N'");
    EXPECT_EQ(rules::LeggiForfaitCIFOperatore(c.ctx()), "N");
    // The letter reads the opposite way to what one might expect: "N" is the choice with the flat
    // rate, "S" the one without. Another capital such as "X" reads like "S", whereas lower case
    // and null give an empty text.
    EXPECT_EQ(rules::DescriviSceltaCIF("N"), "Con Forfetizzazione CIF");
    EXPECT_EQ(rules::DescriviSceltaCIF("S"), "Senza Forfetizzazione CIF");
    EXPECT_EQ(rules::DescriviSceltaCIF("X"), "Senza Forfetizzazione CIF");
    EXPECT_EQ(rules::DescriviSceltaCIF("s"), "");
    EXPECT_EQ(rules::DescriviSceltaCIF(QVariant()), "");

    Esegui("INSERT INTO Direttiva (CodDiret, AnnGest, FlagForfaitCIF) VALUES (55, '2018', 'S'), (55, '2019', "
           "'N'), "
           "(34, '2019', 'S')");
    Esegui("INSERT INTO GiustifCorsi (IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, ProgrGiustificativo, "
           "AnnualitaCIF) "
           "VALUES (345, 'q', 31, '000000', '2019'), (345, 'q', 31, '000000', '0000'), (347, 'q', 31, "
           "'000000', '2020'), "
           "(346, 'q', 31, '000000', '2019'), (345, 'a', 31, '000000', '2019')");
    // Of the five rows, leave out the one with item 'a' and that of activity 346, whose call is
    // flagged 'N'. Three remain: annualities '2019' and '2020' make the 2 for "N", and '0000'
    // makes the 1 for "S".
    EXPECT_EQ(rules::ContaQuoteParteCIF(c.ctx(), "N"), 2);
    EXPECT_EQ(rules::ContaQuoteParteCIF(c.ctx(), "S"), 1);

    EXPECT_EQ(rules::ElencaPraticheCIF(c.ctx()), "");
    EXPECT_TRUE(rules::VerificaSceltaCIFModificabile(c.ctx()));
    // Activities 345 and 346 are both marked, yet only P1 is expected in the first list; P2
    // belongs to the call flagged 'N'. Activity 347 reaches the second list through its state 40
    // in SpeseIter. With either list filled, the choice can no longer be changed.
    Esegui("UPDATE Corsi SET RendicontoTrasmesso = 1 WHERE IdAttivita IN (345, 346)");
    Esegui("INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (347, 40)");
    EXPECT_EQ(rules::ElencaPraticheCIF(c.ctx()).toStdString(),
              "Elenco pratiche con R1 stampato \r\n\r\nP1 direttiva 55 - 2018"
              "Elenco pratiche con Consuntivo stampato \r\n\r\nP3 direttiva 34 - 2019");
    EXPECT_FALSE(rules::VerificaSceltaCIFModificabile(c.ctx()));
}

namespace {

// The demo data set loaded through the program's own loaders.
class GiustificativiCIFDemo : public ProgettoDiProva
{
protected:
    // Runs the loading steps in the order given, all with the same corsa, which also holds the
    // error text printed on failure. A step either reads a file or works without one. Conferma
    // comes after the loop, so a loader that fails leaves the method before anything is confirmed.
    void CaricaDemo()
    {
        supporto::AvanzamentoRegistrato avanzamento;
        basedata::CorsaCaricamento corsa{c.ctx(), avanzamento, QString(), QString(), QString()};
        platform::Transazione transazione(db());
        for (const basedata::PassoCaricamento& passo :
             basedata::PassiCaricamento(basedata::CaricatoriBaseDati())) {
            if (passo.caricatore) {
                ASSERT_TRUE(passo.caricatore(corsa, basedata::TrovaFile(ORVALDA_CARTELLA_DEMO, passo.file),
                                             passo.tabella))
                    << corsa.ErroreCaricamento.toStdString();
            } else if (passo.senzaFile) {
                passo.senzaFile(corsa);
            }
        }
        transazione.Conferma();
    }
};

} // namespace

TEST_F(GiustificativiCIFDemo, DocumentiDelleAttivitaDimostrative)
{
    // A fatal assertion inside CaricaDemo only leaves that method; this wrapper makes the test
    // stop as well instead of going on with half-loaded data.
    ASSERT_NO_FATAL_FAILURE(CaricaDemo());
    // The demo operator is A 9001, while the other tests work with Z 9001.
    c->GrupOpe = QStringLiteral("A");
    // The address columns stay NULL here; documents are expected all the same.
    Esegui("INSERT INTO Rendiconti_Frontespizio_Sez3 (GrupOpe, Operatore, AnnGest, NumPratica) VALUES "
           "('A', 9001, '2018', 'DEMO-55-2018-001')");
    rules::CreaGiustificativiCIF(c.ctx());
    // Call 55-2018: activity 1001 with its partner and the operator, 1002 with the operator only.
    EXPECT_EQ(
        Righe("SELECT NumFattura, Riferimento FROM Giustificativi WHERE TipoGiustif = 3 ORDER BY NumFattura"),
        QStringList({"1001_A9001_CIF|ENTE DI FORMAZIONE ORVALDA - DATI DIMOSTRATIVI FITTIZI",
                     "1001_A9101_CIF|PARTNER FITTIZIO UNO SRL",
                     "1002_A9001_CIF|ENTE DI FORMAZIONE ORVALDA - DATI DIMOSTRATIVI FITTIZI"}));
    const QStringList prima = Righe(Documenti);
    rules::CreaGiustificativiCIF(c.ctx());
    EXPECT_EQ(Righe(Documenti), prima);
}
