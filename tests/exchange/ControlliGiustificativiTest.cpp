/*
 * Checks the rules that accept or refuse staged document rows before they are imported. Each test
 * stages rows with InserisciProvv, runs one or more of the three checks on corsa and compares the
 * ERRORE texts, one per row in key order. A row keeps the first error it receives, and later rules
 * leave it alone. The checks return true even when rows were refused; false means that the user
 * chose to stop at an error, which can happen when stato.FermaSuErrore is on and opzioni.scelte
 * supplies the answers.
 */
#include "exchange/ControlliGiustificativi.h"

#include "ImportazioneDiProva.h"
#include "exchange/RigheProvvisorie.h"
#include "schema/Definizioni.h"

namespace {

using exchange::SceltaErrore;

class Controlli : public prova::ImportazioneDiProva
{
protected:
    Controlli() { Prepara(QStringLiteral("/tmp/file"), false); }
};

// Ties the column enumeration to the staging table. Positions count from 1, while the table's
// fields count from 0, so position 7, TipoGiustif, is field 6. The same numbers open the error
// texts, as in "7- Tipologia del documento errata.", so moving a column would make those texts
// point to the wrong field.
TEST_F(Controlli, LePosizioniDelleColonneSonoQuelleDellaTabella)
{
    const schema::Tabella* tabella = schema::TrovaTabella("GIUSTIFICATIVI_PROVV");
    // Both assertions guard the loop: a missing table would be a null pointer, and fewer than 31
    // fields would be read past the end.
    ASSERT_NE(tabella, nullptr);
    ASSERT_EQ(tabella->campi.size(), 31u);
    for (int posto = 1; posto <= 31; ++posto) {
        EXPECT_EQ(exchange::NomeColonnaProvv(static_cast<exchange::ColonnaProvv>(posto)),
                  QString::fromLatin1(tabella->campi[static_cast<std::size_t>(posto - 1)].nome));
    }
    EXPECT_EQ(static_cast<int>(exchange::ColonnaProvv::TipoGiustif), 7);
    EXPECT_EQ(static_cast<int>(exchange::ColonnaProvv::NumFattura), 9);
    EXPECT_EQ(static_cast<int>(exchange::ColonnaProvv::ImponibileTotEuro), 14);
    EXPECT_EQ(static_cast<int>(exchange::ColonnaProvv::Accredito_ProgrGiustificativo), 31);
}

// Each case is one staged row: its changes and the ERRORE the field rules leave ("" for none).
TEST_F(Controlli, RegolePerTipo)
{
    // Stored as NULL, unlike the empty text "". The cases use both, because the rules treat either
    // one as an unfilled field.
    const QVariant null;
    struct Caso
    {
        // Only the fields that differ from the default row are listed. That row is a valid
        // invoice, as the first case shows with no changes and no error.
        std::map<QString, QVariant> cambi;
        const char* errore;
    };
    // Where a case breaks several rules, the expected text shows which is tested first: number
    // before date, and month before credit reference. The pay statement cases put right one fault
    // at a time, from a missing month to a number, then a date, so that the next rule comes to
    // light. With a wrong type nothing else is judged, so a null type with a null number gives
    // error 7 and not 9.
    const std::vector<Caso> casi = {
        {{}, ""},
        // invoices: only the first rule broken is reported
        {{{"NumFattura", ""}, {"Data", null}}, "9- Numero Fattura non valorizzato."},
        {{{"NumFattura", null}}, "9- Numero Fattura non valorizzato."},
        {{{"Data", null}}, "10- Data Fattura non valorizzata."},
        {{{"MeseRiferimento", "03/2023"}, {"Accredito_ProgrGiustificativo", "000004"}},
         "19- Mese rif. non deve essere valorizzato."},
        {{{"Accredito_ProgrGiustificativo", "000004"}}, "31- Il progr. rif. non deve essere valorizzato."},
        {{{"Descrizione", null}}, ""},
        // pay statements
        {{{"TipoGiustif", 2}, {"MeseRiferimento", ""}}, "19- Mese Riferimento non valorizzato."},
        {{{"TipoGiustif", 2}, {"MeseRiferimento", "03/2023"}}, "9- Cedolino: num. doc. deve essere vuoto."},
        {{{"TipoGiustif", 2}, {"MeseRiferimento", "03/2023"}, {"NumFattura", null}},
         "10- Cedolino: data doc. deve essere vuota."},
        {{{"TipoGiustif", 2},
          {"MeseRiferimento", "03/2023"},
          {"NumFattura", null},
          {"Data", null},
          {"Accredito_ProgrGiustificativo", "000004"}},
         "31- Cedolino: Fattura rif. deve essere vuoto."},
        {{{"TipoGiustif", 2}, {"MeseRiferimento", "03/2023"}, {"NumFattura", null}, {"Data", null}}, ""},
        // other documents
        {{{"TipoGiustif", 3}, {"NumFattura", ""}}, "9- Numero Documento non valorizzato."},
        {{{"TipoGiustif", 3}, {"Data", null}}, "10- La data del doc. deve essere valorizzata."},
        {{{"TipoGiustif", 3}, {"Descrizione", ""}}, "8- Descrizione del documento assente."},
        {{{"TipoGiustif", 3}, {"MeseRiferimento", "03/2023"}}, "19- Mese rif. non deve essere valorizzato."},
        {{{"TipoGiustif", 3}, {"Accredito_ProgrGiustificativo", "000004"}},
         "31- Progressivo fattura rif. deve essere vuoto."},
        // any other type
        {{{"TipoGiustif", 4}}, "7- Tipologia del documento errata."},
        {{{"TipoGiustif", null}, {"NumFattura", null}}, "7- Tipologia del documento errata."},
    };
    for (std::size_t i = 0; i < casi.size(); ++i) {
        // Keys start at 1, so case i is row i + 1 and its error stands at index i. The refused row
        // added afterwards has key 100, which puts it last.
        InserisciProvv(static_cast<qint64>(i + 1), casi[i].cambi);
    }
    // A row the staging refused is not tested again.
    InserisciProvv(100, {{"ERRORE", "5- Operatore non corretto."}, {"NumFattura", null}});

    // True although many rows are refused: errors in the rows do not stop the check.
    EXPECT_TRUE(exchange::ControllaGiustificativi(corsa));
    const QStringList errori = ErroriProvv();
    for (std::size_t i = 0; i < casi.size(); ++i) {
        EXPECT_EQ(errori[static_cast<qsizetype>(i)], QString::fromUtf8(casi[i].errore)) << "caso " << i;
    }
    EXPECT_EQ(errori.last(), "5- Operatore non corretto.");
    // No dialog while FermaSuErrore is false.
    EXPECT_TRUE(opzioni.errori.empty());
}

// The set-based conditions on a filled or an empty field, over every kind of stored value: a number
// (zero too) or a text with characters is filled; NULL and "" are empty; a blob is neither.
TEST_F(Controlli, CondizioniCampoPienoEVuoto)
{
    struct Caso
    {
        const char* valore;
        int pieno;
        int vuoto;
    };
    // A single space counts as filled, since nothing is trimmed, and so do 0 and 0.0. The two
    // blobs, one of them empty, must fail both conditions, so vuoto is not simply the opposite of
    // pieno.
    const Caso casi[] = {{"NULL", 0, 1}, {"''", 0, 1},     {"'x'", 1, 0},     {"' '", 1, 0}, {"0", 1, 0},
                         {"-3", 1, 0},   {"1.5", 1, 0},    {"0.0", 1, 0},     {"X'00'", 0, 0}, {"X''", 0, 0},
                         {"'0'", 1, 0}};
    for (const Caso& caso : casi) {
        // A condition on NULL easily gives NULL instead of 0. The coalesce turns that into -1,
        // which matches neither expected value, so each condition has to answer a plain 0 or 1.
        const QString sql = QStringLiteral("SELECT coalesce(%1, -1) FROM (SELECT %2 AS NumFattura)");
        EXPECT_EQ(Valore(sql.arg(exchange::CampoPieno("NumFattura"), caso.valore)).toInt(), caso.pieno)
            << caso.valore;
        EXPECT_EQ(Valore(sql.arg(exchange::CampoVuoto("NumFattura"), caso.valore)).toInt(), caso.vuoto)
            << caso.valore;
    }
}

TEST_F(Controlli, DialogoPerRigaEBloccoSullaRigaK)
{
    // From here each refused row raises a question. Rows 3, 5 and 6 are faulty and row 4 is good,
    // so the second question must be about row 5.
    stato.FermaSuErrore = true;
    InserisciProvv(3, {{"NumFattura", ""}, {"ProgrGiustificativo", "000003"}});
    InserisciProvv(4);
    InserisciProvv(5, {{"Data", QVariant()}, {"ProgrGiustificativo", "000005"}});
    InserisciProvv(6, {{"NumFattura", ""}});
    // Used in order: the first answer goes on after row 3, the second stops at row 5.
    opzioni.scelte = {SceltaErrore::Si, SceltaErrore::Blocca};

    EXPECT_FALSE(exchange::ControllaGiustificativi(corsa));
    ASSERT_EQ(opzioni.errori.size(), 2u);
    // The question shows the error without the "9- " that the ERRORE column keeps in front of it.
    EXPECT_TRUE(opzioni.errori[0].startsWith("La riga 3 con chiave 000003\r\npresenta il seguente errore:\r\n\r\n"
                                             "<<Numero Fattura non valorizzato.>>"));
    EXPECT_TRUE(opzioni.errori[1].startsWith("La riga 5 con chiave 000005"));
    // Row 6 comes after the stop: untested.
    EXPECT_EQ(ErroriProvv(), (QStringList{"9- Numero Fattura non valorizzato.", "",
                                          "10- Data Fattura non valorizzata.", ""}));
}

TEST_F(Controlli, Operatori)
{
    // Partners 7, 8 and 9 have a name on record. B 7 is in force, B 8 ended in 2020 and C 9 has no
    // activity; D 4, added below, is the reverse case, in force but without a name.
    Esegui("INSERT INTO PartnerOper (GrupOpe, Operatore, Denominazione) VALUES ('B', 7, 'PARTNER'), "
           "('B', 8, 'CESSATO'), ('C', 9, 'SENZA CORSI')");
    Esegui("INSERT INTO CorsiPartner (IdAttivita, GrupOpe, Operatore, DataFineVal) VALUES (9, 'B', 7, NULL), "
           "(5, 'B', 8, '2020-01-01'), (5, 'D', 4, NULL)");
    InserisciProvv(1, {{"Operatore", 124}});
    // The partner is valid, but the document's own group is not the operator's. That is tested
    // first, so the row gets error 4.
    InserisciProvv(2, {{"GrupOpe", "B"}, {"GrupOpePartner", "B"}, {"OperatorePartner", 7}});
    InserisciProvv(3, {{"GrupOpePartner", "B"}, {"OperatorePartner", 7}});
    InserisciProvv(4, {{"GrupOpePartner", "B"}, {"OperatorePartner", 8}});
    // In force but not among the partners: the merge could not name the holder.
    InserisciProvv(5, {{"GrupOpePartner", "D"}, {"OperatorePartner", 4}});
    // Known by name but tied to no activity, so it is refused like the partner whose period has
    // ended.
    InserisciProvv(6, {{"GrupOpePartner", "C"}, {"OperatorePartner", 9}});
    InserisciProvv(7);
    // The operator's own number written with leading zeros is still the operator.
    InserisciProvv(8, {{"Operatore", "00123"}, {"OperatorePartner", "0123"}});

    EXPECT_TRUE(exchange::ControllaOperatori(corsa));
    const QString estraneo = "4- Codice dell'Operatore estraneo.";
    const QString partner = "20- Operatore Partner non valido.";
    EXPECT_EQ(ErroriProvv(), (QStringList{estraneo, estraneo, "", partner, partner, partner, "", ""}));
}

TEST_F(Controlli, ImportiEPagamento)
{
    const QVariant null;
    // On an invoice even -0.01 is refused, while a null VAT passes. A pay statement accepts null
    // or zero and refuses 1.5.
    InserisciProvv(1, {{"IVATotEuro", -0.01}});
    InserisciProvv(2, {{"IVATotEuro", null}});
    InserisciProvv(3, {{"TipoGiustif", 3}, {"IVATotEuro", 0.0}});
    InserisciProvv(4, {{"TipoGiustif", 2}, {"IVATotEuro", null}});
    InserisciProvv(5, {{"TipoGiustif", 2}, {"IVATotEuro", 0.0}});
    InserisciProvv(6, {{"TipoGiustif", 2}, {"IVATotEuro", 1.5}});
    // Refused for its VAT, not again for its payment.
    InserisciProvv(7, {{"IVATotEuro", -1.0}, {"CodPag", "5"}});
    // Payment code 5 needs a description in AltroPag, so the null is refused here and "ASSEGNO"
    // passes in the next row. Code 3 needs none, and its empty text is accepted.
    InserisciProvv(8, {{"CodPag", "5"}, {"AltroPag", null}});
    InserisciProvv(9, {{"CodPag", "5"}, {"AltroPag", "ASSEGNO"}});
    InserisciProvv(10, {{"CodPag", "3"}, {"AltroPag", ""}});

    EXPECT_TRUE(exchange::ControllaImportiEDuplicati(corsa));
    const QString iva = "15- IVATotEuro non valorizzato.";
    EXPECT_EQ(ErroriProvv(), (QStringList{iva, "", "", "", "", "15- L'importo IVA Tot.deve essere ## o #0#.", iva,
                                          "18- Modalità altern.pagamento non specificata.", "", ""}));
}

// The checks let SQL clear the rows it can and judge the rest by the rules: values of types the
// staging never writes must reach the rules and be judged by them.
TEST_F(Controlli, ValoriDiAltroTipoGiudicatiDalleRegole)
{
    const QVariant null;
    // The type is judged by its value and not by how it is stored: the text "1" is still an
    // invoice, so its empty number is reported, and 2.0 in the next row is still a pay statement
    // without a month.
    InserisciProvv(1, {{"TipoGiustif", "1"}, {"NumFattura", ""}});
    InserisciProvv(2, {{"TipoGiustif", 2.0}, {"MeseRiferimento", ""}});
    InserisciProvv(3, {{"TipoGiustif", "3"}});
    // A number zero is a filled field, not a missing one, so the invoice passes.
    InserisciProvv(4, {{"NumFattura", 0}});
    // The numbers are compared by value: 123.0 and "123" are both the operator, while 124.0 in the
    // next row is not and is refused as a partner.
    InserisciProvv(5, {{"Operatore", 123.0}, {"OperatorePartner", "123"}});
    InserisciProvv(6, {{"OperatorePartner", 124.0}});
    // As text, "-1" must still be judged as a negative amount.
    InserisciProvv(7, {{"IVATotEuro", "-1"}});
    InserisciProvv(8, {{"TipoGiustif", "2"}, {"MeseRiferimento", "03/2023"}, {"NumFattura", null},
                       {"Data", null}, {"IVATotEuro", 0.0}});
    // Blanks around the code are ignored, so this is code 5 and lacks its description, as does the
    // number 5 below. The code "15" passes, because merely containing a 5 is not enough.
    InserisciProvv(9, {{"CodPag", " 5 "}, {"AltroPag", null}});
    InserisciProvv(10, {{"CodPag", 5}});
    InserisciProvv(11, {{"CodPag", "15"}});

    // The three checks run over the same rows, so the list below mixes errors from all of them;
    // rows 1 and 2 are already refused when the second one starts.
    EXPECT_TRUE(exchange::ControllaGiustificativi(corsa));
    EXPECT_TRUE(exchange::ControllaOperatori(corsa));
    EXPECT_TRUE(exchange::ControllaImportiEDuplicati(corsa));
    const QString pagamento = "18- Modalità altern.pagamento non specificata.";
    EXPECT_EQ(ErroriProvv(), (QStringList{"9- Numero Fattura non valorizzato.", "19- Mese Riferimento non valorizzato.",
                                          "", "", "", "20- Operatore Partner non valido.",
                                          "15- IVATotEuro non valorizzato.", "", pagamento, pagamento, ""}));
}

// An unpaid staged document whose stored twin already carries shares or credit notes.
TEST_F(Controlli, NonQuietanzatiConGemelloInBaseDati)
{
    const QVariant null;
    InserisciGiustificativo("000007", {{"NumFattura", "F-7"}});
    // A share on 000007 is what makes its unpaid twin an error. Document 000008 has no share, but
    // the credit note 000009 points to it, and that leads to the other message.
    InserisciQuota("000007", 10.0);
    InserisciGiustificativo("000008", {{"NumFattura", "F-8"}});
    InserisciGiustificativo("000009", {{"NumFattura", "NC-9"}, {"TipoGiustif", 4},
                                       {"Accredito_ProgrGiustificativo", "000008"}});
    // The apostrophe would end an SQL text literal early if it were pasted in as it is. Staged row
    // 5 must still find this document.
    InserisciGiustificativo("000010", {{"NumFattura", "F'10"}});
    InserisciQuota("000010", 10.0);
    // A pay statement: counterpart, month and holder, no number or date.
    InserisciGiustificativo("000011", {{"TipoGiustif", 2}, {"NumFattura", null}, {"Data", null},
                                       {"MeseRiferimento", "02/2023"}});
    InserisciQuota("000011", 5.0);

    InserisciProvv(1, {{"NumFattura", "F-7"}, {"DataQuietanza", null}});
    InserisciProvv(2, {{"NumFattura", "F-8"}, {"DataQuietanza", null}});
    // No stored document has this number, so being unpaid is no fault in itself.
    InserisciProvv(3, {{"NumFattura", "F-1"}, {"DataQuietanza", null}});
    InserisciProvv(4, {{"NumFattura", "F-7"}}); // paid: never looked up
    InserisciProvv(5, {{"NumFattura", "F'10"}, {"DataQuietanza", null}});
    // Same number as 000007 but dated otherwise, so it is a different document and not its twin.
    InserisciProvv(6, {{"NumFattura", "F-7"}, {"Data", "2023-03-16"}, {"DataQuietanza", null}});
    InserisciProvv(7, {{"TipoGiustif", 2}, {"NumFattura", null}, {"Data", null}, {"MeseRiferimento", "02/2023"},
                       {"IVATotEuro", null}, {"DataQuietanza", null}});
    // Same month as 000011 but held by partner B 7, so it is no twin. Row 7, with the default
    // holder, is one, although it has neither number nor date.
    InserisciProvv(8, {{"TipoGiustif", 2}, {"NumFattura", null}, {"Data", null}, {"MeseRiferimento", "02/2023"},
                       {"IVATotEuro", null}, {"GrupOpePartner", "B"}, {"OperatorePartner", 7}, {"DataQuietanza", null}});

    EXPECT_TRUE(exchange::ControllaImportiEDuplicati(corsa));
    const QString quote = "Data quietanza null con presenza quote parte.";
    // Rows 1, 5 and 7 meet a twin with shares and row 2 one with a credit note. Unlike the other
    // errors, the one about shares has no column number in front.
    EXPECT_EQ(ErroriProvv(), (QStringList{quote, "6- Data quietanza non valorizzata con presenza Nota Accredito.",
                                          "", "", quote, "", quote, ""}));
}

TEST_F(Controlli, BloccoInImportiEDuplicati)
{
    stato.FermaSuErrore = true;
    InserisciProvv(1, {{"CodPag", "5"}, {"AltroPag", ""}});
    InserisciProvv(2, {{"CodPag", "5"}, {"AltroPag", ""}});
    opzioni.scelte = {SceltaErrore::Blocca};
    EXPECT_FALSE(exchange::ControllaImportiEDuplicati(corsa));
    // Both rows have the same fault. The first keeps its error although the run stops there, and
    // the second stays empty because it was never judged.
    EXPECT_EQ(ErroriProvv(), (QStringList{"18- Modalità altern.pagamento non specificata.", ""}));
}

} // namespace
