/*
 * Exercises VerificaGiustificativo, which runs the fields of a document editor through ordered
 * rules and yields no refusal, a refusal naming rule, field and message, or the Forfettario
 * outcome. The cases start from one valid invoice, change a few fields and compare the rule that
 * answers. Registro plays the stored data: its lambdas return preset sums and flags and log the
 * duplicate lookup. The check writes zeros into empty amount boxes of the DatiEditor it receives,
 * so a test that reuses one may find fields changed. The tax code, month and sum helpers are
 * tested directly.
 */
#include "documents/RegoleGiustificativo.h"

#include <gtest/gtest.h>

using namespace documents;

namespace {

// A valid invoice; each case changes what it tests.
DatiEditor Fattura()
{
    DatiEditor d;
    d.tipo = QStringLiteral("1 - Fattura");
    d.numFattura = QStringLiteral("F-12");
    d.data = QStringLiteral("10/03/2024");
    d.fornitore = QStringLiteral("FORNITORE SRL");
    d.codFisc = QStringLiteral("01234567890");
    d.imponibile = QStringLiteral("100,00");
    d.iva = QStringLiteral("22,00");
    d.codPag = QStringLiteral("1 - Bonifico");
    // An untouched date mask means no payment date. That is accepted here, but it triggers rule 13
    // once a stored document has shares.
    d.dataQuietanza = QStringLiteral("__/__/____");
    return d;
}

// Holds the answers the rules will get and records what they asked. Fonti() captures this, so the
// Registro must outlive the sources it hands out. The lambdas read the members when called, so a
// value changed between two checks takes effect.
struct Registro
{
    double quote = 0;
    double note = 0;
    bool limite = false;
    bool duplicato = false;
    QStringList chiamate;
    FontiRegole Fonti()
    {
        FontiRegole f;
        f.sommaQuoteParte = [this](const QString&) { return quote; };
        f.sommaNoteAccredito = [this](const QString&) { return note; };
        f.limiteProgressivoRaggiunto = [this] { return limite; };
        f.esisteDuplicato = [this](int tipo, const QString& a, const QString& b, const QString& c,
                                   const QString& escluso) {
            // The four strings go through a single arg() call, so a percent sign inside a document
            // number is not taken for a placeholder. The last part is the number of the document
            // to leave out of the search, empty for a new one.
            chiamate << QStringLiteral("%1|%2|%3|%4|%5").arg(tipo).arg(a, b, c, escluso);
            return duplicato;
        };
        f.grupOpe = QStringLiteral("Z");
        f.operatore = QStringLiteral("9001");
        return f;
    }
};

// Takes the document by value because the check fills empty amounts in place; the caller's copy
// stays as it was. An empty result means accepted, so the flat-rate outcome needs a word of its
// own.
QString Regola(DatiEditor d, Registro& r)
{
    const ControlloGiustificativo esito = VerificaGiustificativo(d, r.Fonti());
    if (esito.esito == EsitoRegole::Forfettario) {
        return QStringLiteral("forfettario");
    }
    return esito.rifiuto ? esito.rifiuto->regola : QString();
}

QString Regola(const DatiEditor& d)
{
    Registro r;
    return Regola(d, r);
}

} // namespace

TEST(RegoleGiustificativo, CodiceFiscale)
{
    // In the 16-character form a letter may stand where a digit is usual, as in the second and
    // third cases, but a digit may not replace a letter of the surname or the month. Lower case is
    // refused. In the 11-character form a hyphen passes and a letter does not.
    const std::pair<const char*, bool> casi[] = {
        {"RSSMRA80A01H501U", true},  {"RSSMRAL0A01H5L1U", true},  {"RSSMRA8AAAAHAAAU", true},
        {"RSSMR180A01H501U", false}, {"RSSMRA80101H501U", false}, {"RSSMRA80A01H501_", false},
        {"rssmra80a01h501u", false}, {"RSSMRA80A01H501", false},  {"12345-67890", true},
        {"1234567890A", false},      {"1234567890", false},
    };
    for (const auto& [testo, atteso] : casi) {
        EXPECT_EQ(ControllaCodiceFiscale(QString::fromLatin1(testo)), atteso) << testo;
    }
}

TEST(RegoleGiustificativo, MeseAnno)
{
    // The month needs two digits from 01 to 12 and the separator must be a slash. The year's lower
    // bound lies between the two old cases: 1899 is refused and 1900 accepted.
    const std::pair<const char*, bool> casi[] = {
        {"13/2024", false}, {"1/2024", false}, {"03/1899", false}, {"03/2024", true},
        {"00/2024", false}, {"12/1900", true}, {"03-2024", false}, {"0a/2024", false},
    };
    for (const auto& [testo, atteso] : casi) {
        EXPECT_EQ(ControllaMeseAnno(QString::fromLatin1(testo)), atteso) << testo;
    }
}

TEST(RegoleGiustificativo, TotaleSommaInCentesimiLeCaselleNumeriche)
{
    EXPECT_DOUBLE_EQ(SommaImporti("0,10", "0,20", ""), 0.30);
    // The dot groups thousands and the comma marks decimals, while text that is no number counts
    // as zero: 1000.50 + 0 + 2 = 1002.50.
    EXPECT_DOUBLE_EQ(SommaImporti("1.000,50", "abc", "2"), 1002.50);
}

TEST(RegoleGiustificativo, OgniRegolaRifiutaConIlSuoCampo)
{
    // One change to the valid invoice, with the rule and the field expected to answer. An empty
    // rule means the document must pass.
    struct Caso
    {
        const char* regola;
        std::function<void(DatiEditor&)> cambia;
        const char* campo;
    };
    const Caso casi[] = {
        {"", [](DatiEditor&) {}, ""},
        {"1", [](DatiEditor& d) { d.numFattura = "  "; }, "txtNumFattura"},
        {"2", [](DatiEditor& d) { d.data = "__/__/____"; }, "MaskData"},
        {"2b", [](DatiEditor& d) { d.data = "31/02/2024"; }, "MaskData"},
        {"3",
         [](DatiEditor& d) {
             d.tipo = "2 - Cedolino";
             d.meseRif = "";
         },
         "txtMeseRif"},
        {"3b",
         [](DatiEditor& d) {
             d.tipo = "2 - Cedolino";
             d.meseRif = "13/2024";
         },
         "txtMeseRif"},
        {"4", [](DatiEditor& d) { d.tipo = "4 - Nota"; }, "cmdCercaFattura"},
        {"5", [](DatiEditor& d) { d.tipo = "3 - Altro"; }, "Txt_descr"},
        {"6", [](DatiEditor& d) { d.fornitore = " "; }, "txt_Fornitore"},
        {"7", [](DatiEditor& d) { d.codFisc = ""; }, "txtRiferimento_CodFisc"},
        {"8", [](DatiEditor& d) { d.codFisc = "0123456789"; }, "txtRiferimento_CodFisc"},
        {"8b", [](DatiEditor& d) { d.codFisc = "1234567890A"; }, "txtRiferimento_CodFisc"},
        {"9", [](DatiEditor& d) { d.imponibile = ""; }, "txtImponibileTotEuro"},
        {"9a", [](DatiEditor& d) { d.imponibile = "12a"; }, "txtImponibileTotEuro"},
        {"9b", [](DatiEditor& d) { d.imponibile = "0,0"; }, "txtImponibileTotEuro"},
        {"9b", [](DatiEditor& d) { d.imponibile = "00"; }, "txtImponibileTotEuro"},
        {"9a", [](DatiEditor& d) { d.iva = "x"; }, "txtIVATotEuro"},
        // Too large for the field: named before any reading, whatever comes before it.
        {"9c", [](DatiEditor& d) { d.imponibile = "12345678901234567890"; }, "txtImponibileTotEuro"},
        {"9c",
         [](DatiEditor& d) {
             // Alone this would be refused as 9a. The oversized amount in a later box still wins,
             // which shows that lengths are tested for every box before the first one is read as a
             // number.
             d.imponibile = "12a";
             d.altriOneri = "99999999999999";
         },
         "txtAltriOneriEuro"},
        {"10", [](DatiEditor& d) { d.codPag = "5 - Altro"; }, "TxtAltroPag"},
        {"10b",
         [](DatiEditor& d) {
             d.codPag = "5 - Altro";
             // This text is reserved: typed into a new document it is refused, while a stored row
             // that already holds it gives the Forfettario outcome.
             d.altroPag = "NON APPLICABILE";
         },
         "TxtAltroPag"},
        {"12", [](DatiEditor& d) { d.dataQuietanza = "32/01/2024"; }, "maskDataQuietanza"},
    };
    for (const Caso& caso : casi) {
        // A fresh document for each case keeps the change, and the zeros the check writes, from
        // leaking into the next one.
        DatiEditor d = Fattura();
        caso.cambia(d);
        Registro r;
        const ControlloGiustificativo esito = VerificaGiustificativo(d, r.Fonti());
        const QString regola = esito.rifiuto ? esito.rifiuto->regola : QString();
        EXPECT_EQ(regola, QString::fromLatin1(caso.regola));
        if (esito.rifiuto) {
            EXPECT_EQ(esito.rifiuto->campo, QString::fromLatin1(caso.campo)) << caso.regola;
        }
    }
}

TEST(RegoleGiustificativo, LaPrimaRegolaInOrdineVinceEZeriRiempitiPrimaDellImponibile)
{
    DatiEditor d = Fattura();
    d.fornitore.clear();
    // Two faults at once: the missing supplier, rule 6, must be reported before the bad payment
    // date, rule 12.
    d.dataQuietanza = "99/99/9999";
    Registro r;
    ControlloGiustificativo esito = VerificaGiustificativo(d, r.Fonti());
    ASSERT_TRUE(esito.rifiuto);
    EXPECT_EQ(esito.rifiuto->regola, "6");
    EXPECT_EQ(esito.rifiuto->messaggio,
              "Attenzione manca il Cognome/Nome o la Denominazione del Riferimento");
    EXPECT_EQ(esito.rifiuto->titolo, "Verifica dati");

    DatiEditor c = Fattura();
    c.iva.clear();
    // With the taxable amount missing as well the check stops at rule 9, yet the other two boxes
    // must already hold zeros. This pins the filling before that rule.
    c.imponibile.clear();
    VerificaGiustificativo(c, r.Fonti());
    EXPECT_EQ(c.iva, "0,00");
    EXPECT_EQ(c.altriOneri, "0,00");
    // A pay statement's VAT box is disabled and stays empty.
    DatiEditor p = Fattura();
    p.tipo = "2 - Cedolino";
    p.meseRif = "03/2024";
    p.iva.clear();
    p.ivaAbilitata = false;
    EXPECT_EQ(Regola(p), "");
    // Regola worked on a copy, so the check runs again on p itself to see whether its box was
    // written.
    VerificaGiustificativo(p, r.Fonti());
    EXPECT_EQ(p.iva, "");
}

TEST(RegoleGiustificativo, ForfettarioSoloDaRigaMemorizzata)
{
    DatiEditor d = Fattura();
    d.nuovo = false;
    // The stored text settles the outcome before the field rules, so the supplier cleared below is
    // not reported as rule 6.
    d.altroPagMemorizzato = "NON APPLICABILE";
    d.fornitore.clear();
    EXPECT_EQ(Regola(d), "forfettario");
}

TEST(RegoleGiustificativo, TotaleNonSottoLeQuoteGiaAssegnate)
{
    DatiEditor d = Fattura();
    d.nuovo = false;
    d.progr = "000007";
    // A payment date keeps rule 13 out of the way, so that only the total is measured.
    d.dataQuietanza = "01/04/2024";
    d.imponibile = "900,00";
    d.iva = "";
    d.ivaAbilitata = true;
    Registro r;
    // Shares and credit notes add up to 700 + 200 = 900. A total of 900,00 just passes and 899,99
    // falls one cent short.
    r.quote = 700;
    r.note = 200;
    EXPECT_EQ(Regola(d, r), "");
    d.imponibile = "899,99";
    d.iva = "";
    ControlloGiustificativo esito = VerificaGiustificativo(d, r.Fonti());
    ASSERT_TRUE(esito.rifiuto);
    EXPECT_EQ(esito.rifiuto->regola, "11");
    EXPECT_TRUE(esito.rifiuto->messaggio.startsWith("La somma delle quote parte e delle eventuali note"));
    // Either decimal separator is accepted, so the test does not depend on how the amount is
    // formatted.
    EXPECT_TRUE(esito.rifiuto->messaggio.endsWith("900.00") || esito.rifiuto->messaggio.endsWith("900,00"));

    // Other documents quote their shares alone.
    d.tipo = "3 - Altro";
    d.descrizione = "Descr";
    d.iva = "";
    esito = VerificaGiustificativo(d, r.Fonti());
    ASSERT_TRUE(esito.rifiuto);
    EXPECT_TRUE(esito.rifiuto->messaggio.startsWith("La somma delle quote parte che si riferiscono"));
    EXPECT_TRUE(esito.rifiuto->messaggio.endsWith("700.00") || esito.rifiuto->messaggio.endsWith("700,00"));

    // Removing the payment date of a document with shares.
    d = Fattura();
    d.nuovo = false;
    d.progr = "000007";
    // The total of 122 covers these shares, so rule 11 stays silent and the empty payment date
    // alone is refused. With no shares the same document passes.
    r.quote = 10;
    r.note = 0;
    EXPECT_EQ(Regola(d, r), "13");
    r.quote = 0;
    EXPECT_EQ(Regola(d, r), "");
}

TEST(RegoleGiustificativo, NotaDiAccreditoControRimanenteDellaFattura)
{
    DatiEditor d = Fattura();
    d.tipo = "4 - Nota di accredito";
    d.numFatturaRif = "F-1";
    d.chiaveFatturaRif = "000003";
    // The note totals 100 + 22 = 122, so it may use up the invoice's remainder exactly; one cent
    // less gives rule 14.
    d.importoRimanenteRif = 122.00;
    EXPECT_EQ(Regola(d), "");
    d.importoRimanenteRif = 121.99;
    EXPECT_EQ(Regola(d), "14");
    // A note kept on its invoice may use its own previous total.
    d.nuovo = false;
    d.progr = "000009";
    d.fatturaRifCaricata = "000003";
    // The invoice loaded with the note is still the linked one, so its old total is added back:
    // 121.99 + 0.01 = 122.00, just enough.
    d.totaleMemorizzato = 0.01;
    EXPECT_EQ(Regola(d), "");
    // Moved to another invoice: measured against that invoice alone.
    d.fatturaRifCaricata = "000002";
    DatiEditor copia = d;
    Registro r;
    const ControlloGiustificativo esito = VerificaGiustificativo(copia, r.Fonti());
    ASSERT_TRUE(esito.rifiuto);
    EXPECT_EQ(esito.rifiuto->regola, "14");
    EXPECT_TRUE(esito.rifiuto->messaggio.endsWith("121.99") || esito.rifiuto->messaggio.endsWith("121,99"));
}

TEST(RegoleGiustificativo, LimiteProgressivoPrimaDeiDuplicati)
{
    Registro r;
    r.limite = true;
    r.duplicato = true;
    DatiEditor d = Fattura();
    const ControlloGiustificativo esito = VerificaGiustificativo(d, r.Fonti());
    ASSERT_TRUE(esito.rifiuto);
    EXPECT_EQ(esito.rifiuto->regola, "15");
    EXPECT_TRUE(esito.rifiuto->messaggio.contains("Operatore.\n\rCancellare"));
    // The empty log proves that the limit is tested first and that the duplicate search is not
    // even started.
    EXPECT_TRUE(r.chiamate.isEmpty());
}

TEST(RegoleGiustificativo, DuplicatiConLeChiaviDelTipo)
{
    Registro r;
    r.duplicato = true;
    DatiEditor d = Fattura();
    const ControlloGiustificativo esito = VerificaGiustificativo(d, r.Fonti());
    ASSERT_TRUE(esito.rifiuto);
    EXPECT_EQ(esito.rifiuto->regola, "16");
    EXPECT_EQ(
        esito.rifiuto->messaggio,
        "E' stato già inserito un Giustificativo Fattura con gli stessi Num.Documento, Data Documento e "
        "Cod.Fisc./P.IVA del Fornitore. Specificare valori diversi per una o più di queste informazioni.");
    // The type is sent as the number leading its text. A new document excludes nothing, hence the
    // empty last part.
    EXPECT_EQ(r.chiamate, QStringList{"1|F-12|10/03/2024|01234567890|"});

    Registro c;
    c.duplicato = true;
    DatiEditor p = Fattura();
    p.tipo = "2 - Cedolino";
    p.meseRif = "03/2024";
    p.nuovo = false;
    p.progr = "000004";
    p.grupOpePartner = "B";
    p.operatorePartner = "12";
    EXPECT_EQ(Regola(p, c), "17");
    // A pay statement is matched on tax code, month and partner, with group and operator joined as
    // B12. Being a stored document, it passes its own number to be excluded.
    EXPECT_EQ(c.chiamate.last(), "2|01234567890|03/2024|B12|000004");
    // Saving for the seat window does not test the pay statement.
    p.salvataggioPerSede = true;
    EXPECT_EQ(Regola(p, c), "");
}
