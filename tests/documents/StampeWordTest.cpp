/*
 * Checks the Word prints made from templates: the register of receipts for a period, the partners'
 * share report with one document per activity, and the helpers that add sections, headings and
 * totals. The fixture fills a test database, hands it to the context and copies the templates into
 * a temporary program folder, where a test can delete or swap them. The tests then reopen the
 * written documents and compare text, page breaks and table cells. They also follow what the user
 * would notice: the messages, the files opened and the outcome flag kept in the context. A derived
 * fixture adds the activities, cost items and shares that the partner report needs.
 */
#include "documents/StampeWord.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/Errore.h"
#include "schema/Schema.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"
#include "support/LocaleTemporaneo.h"

namespace {

using platform::DocumentoWord;
using Tabella = std::vector<QStringList>;

// The width is not a count of characters: with 3, four small letters are kept but only three
// capitals. A shorter text comes back unchanged, and a width of 0 still keeps the first character.
TEST(RiduciStringa, EsempiERiscriviInMinuscolo)
{
    struct Caso
    {
        QString testo;
        int larghezza;
        QString atteso;
    };
    const Caso casi[] = {
        {"abcdef", 3, "abcd"},
        {"ABCDEF", 3, "ABC"},
        {"abc", 3, "abc"},
        {"", 0, ""},
        // Capital on an even weight adds 2, on an odd one 1: a(1) B(2) c(3) stop.
        {"aBcdef", 3, "aBcd"},
        {"A bcdef", 4, "A b"},
        {"12345678", 5, "1234"},
        {"abcdefgh", 0, "a"},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(documents::RiduciStringa(caso.testo, caso.larghezza), caso.atteso)
            << caso.testo.toStdString() << " " << caso.larghezza;
    }
    // The first letter becomes a capital and the rest small, whatever the case before. The share
    // tables show cost items and payment methods in this form.
    EXPECT_EQ(documents::RiscriviInMinuscolo("DOCENTI ESTERNI"), "Docenti esterni");
    EXPECT_EQ(documents::RiscriviInMinuscolo("bonifico Bancario"), "Bonifico bancario");
    EXPECT_EQ(documents::RiscriviInMinuscolo(""), "");
}

// The operator A/7 with its partner B/8; the program's own templates in the program folder.
class StampeWord : public ::testing::Test
{
protected:
    // The order matters: the first rows are inserted while db holds the database, then db.Cedi()
    // passes it to the context. The constructor of a derived fixture runs after this one and so
    // already works through the context.
    StampeWord()
    {
        // The last column is the commune of the registered office, needed for the front page of
        // the share report. A later test changes it to an unknown code.
        Esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione, CodComSL) "
               "VALUES ('A', 7, 'ENTE ALFA', 'ZZ0001')");
        // The two descriptions differ so that the prints show which one they use: both the
        // register and the share tables have to show the longer one, meant for printing.
        Esegui("INSERT INTO ModPag (CodPag, DesPagVideo, DesPagStampa) VALUES (1, 'Bonifico', 'BONIFICO "
               "BANCARIO')");
        c->PercorsoDatabase = db.Percorso();
        c->DatabaseAperto = db.Cedi();
        c->GrupOpe = QStringLiteral("A");
        c->Operatore = QStringLiteral("7");
        c->NumPratica = QStringLiteral("P1");
        c->AnnGest = QStringLiteral("2024");
        // The leading zero is there to be dropped: the share report has to print "Direttiva: 55".
        c->CodDiret = QStringLiteral("055");
        c->Obiettivo = QStringLiteral("OB3");
        c->TipoStampa = QStringLiteral("BOZZA");
        c->CartellaDati = c.cartella.Percorso() + QDir::separator();
        // The register's template and the six parts from which the share report is put together.
        // They are copies, so a test can damage one without harming the resources.
        for (const QString& nome :
             {documents::ModelloRegistro, documents::ModelloQQPPTesta, documents::ModelloQQPPSoggetto,
              documents::ModelloQQPPSezione, documents::ModelloQQPPCoda, documents::ModelloQQPPRiga,
              documents::ModelloQQPPTotale}) {
            QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/") + nome, c.cartella.File(nome));
        }
    }

    // Uses the context's database once it holds one and db before that, so the same helper serves
    // the constructor, the derived fixture and the tests.
    void Esegui(const char* sql, const QVariantList& valori = {})
    {
        platform::Database& database = c->DatabaseAperto ? *c->DatabaseAperto : db.db();
        database.Esegui(QString::fromUtf8(sql), valori);
    }

    // Adds one receipt of operator A/7. Without the last arguments the holder is the operator
    // itself and the payment method is the one that exists, while code 99 gives a document with no
    // matching payment row.
    void Documento(const char* progr, int tipo, const char* numero, const QVariant& data,
                   const QVariant& mese, double importo, int codPag = 1, const char* gruppoPartner = "A",
                   int partner = 7, const char* sede = "SEDE ALFA")
    {
        // The amount is used both as taxable amount and as total. VAT is 22% of it, so 1234.5
        // gives 271.59, and is left null for type 2, the pay statements. Other charges are fixed
        // at 1.5 and the payment date at 2 May 2024.
        Esegui(
            "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, NumFattura, "
            "Data, "
            "MeseRiferimento, Riferimento, Descrizione, ImponibileTotEuro, IVATotEuro, AltriOneriEuro, "
            "ImportoTotaleEuro, CodPag, DataQuietanza, GrupOpePartner, OperatorePartner, DenominazioneSede) "
            "VALUES ('A', 7, ?, ?, ?, ?, ?, 'FORNITORE', 'SPESA', ?, ?, 1.5, ?, ?, '2024-05-02', ?, ?, ?)",
            {progr, tipo, numero, data, mese, importo, tipo == 2 ? QVariant() : QVariant(importo * 0.22),
             importo, codPag, gruppoPartner, partner, sede});
    }

    supporto::LocaleTemporaneo locale{supporto::LocaleTemporaneo::Italia()};
    supporto::DatabaseDiProva db{supporto::Contenuto::SchemaERighe};
    // Declared after db, so it is destroyed first, together with its hold on the database.
    supporto::ContestoDiProva c;
};

// The period runs from November 2023 to February 2024. Pay statements have no date, only a month
// written MM/YYYY, which cannot be compared as text across a year: "11/2023" sorts after "02/2024"
// although it comes first.
TEST_F(StampeWord, IlRegistroPrendeICedoliniPerMeseAttraversoLAnno)
{
    const QVariant nullo;
    // One month before the period, the four inside it and one after it.
    for (const char* mese : {"10/2023", "11/2023", "12/2023", "01/2024", "02/2024", "03/2024"}) {
        // The key is cut to six characters, so "C10/2023" becomes "C10/20". It stays unique
        // because the six months differ in their first two digits. The temporary behind
        // constData() lives until the call has ended.
        Documento(QByteArray("C").append(mese).left(6).constData(), 2, "", nullo, QString::fromLatin1(mese),
                  100);
    }
    Documento("F00001", 1, "01/02/2024", QDate(2024, 1, 10), nullo, 1234.5);
    // One day after the end of the period, 29 February.
    Documento("F00002", 1, "F-FUORI", QDate(2024, 3, 1), nullo, 10);
    // No payment method row: never listed.
    Documento("F00003", 1, "F-SENZAPAG", QDate(2024, 1, 11), nullo, 10, 99);
    // Credit notes and other documents without a date cannot be placed in a period and have to be
    // listed all the same. A dated credit note is filtered as usual: the next one, of 31 October,
    // falls one day before the start.
    Documento("N00001", 4, "NC-SENZADATA", nullo, nullo, 5);
    Documento("N00002", 4, "NC-FUORI", QDate(2023, 10, 31), nullo, 5);
    Documento("X00001", 3, "", nullo, nullo, 7);

    // Returns the path of the written document, or an empty string when nothing was written.
    const QString percorso = documents::StampaRegistroWord(*c, QDate(2023, 11, 1), QDate(2024, 2, 29));
    ASSERT_FALSE(percorso.isEmpty()) << c.messaggi.Ultimo().testo.toStdString();
    EXPECT_TRUE(c->StampaEseguita);
    const DocumentoWord documento(percorso);
    const QString testo = documento.Testo();
    EXPECT_TRUE(testo.contains("Periodo dal 01/11/2023 al 29/02/2024")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("Operatore: A7 - ENTE ALFA"));
    // Three breaks part the four sections from each other, with none after the last.
    EXPECT_EQ(documento.InterruzioniPagina(), 3);
    // One table for each kind of document, in the order type 1, type 2, type 4, type 3. The first
    // row of each holds the headings, so the data start at index 1.
    const auto tabelle = documento.Tabelle();
    ASSERT_EQ(tabelle.size(), 4U);
    // Invoices: the number stays as typed though it reads as a date; amounts with the euro sign.
    ASSERT_EQ(tabelle[0].size(), 2U);
    EXPECT_EQ(tabelle[0][1],
              (QStringList{"F00001", "01/02/2024", "10/01/2024", "FORNITORE", "", "SPESA",
                           "BONIFICO BANCARIO", "€ 1.234,50", "€ 271,59", "€ 1,50", "02/05/2024"}));
    QStringList mesi;
    for (std::size_t riga = 1; riga < tabelle[1].size(); ++riga) {
        mesi << tabelle[1][riga][1];
    }
    // The rows are not in order of time: they follow the text of the key or of the month, so
    // January and February 2024 come before November and December 2023, which were inserted first.
    EXPECT_EQ(mesi, (QStringList{"01/2024", "02/2024", "11/2023", "12/2023"}));
    // The pay statements' table has its amount in column 6, one place before the invoices' table.
    EXPECT_EQ(tabelle[1][1][6], "€ 100,00");
    ASSERT_EQ(tabelle[2].size(), 2U);
    EXPECT_EQ(tabelle[2][1][1], "NC-SENZADATA");
    EXPECT_EQ(tabelle[2][1][2], "");
    ASSERT_EQ(tabelle[3].size(), 2U);
    EXPECT_EQ(tabelle[3][1][0], "X00001");
    // The finished document is opened once, by its local path, and the request to wait for the
    // printer is the last message shown.
    ASSERT_EQ(c.apritoreUrl.Aperti().size(), 1U);
    EXPECT_EQ(c.apritoreUrl.Aperti()[0].toLocalFile(), percorso);
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Attendere che la stampa sia avvenuta prima di premere 'OK'.");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Attesa conferma...");
    EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Domanda);
}

TEST_F(StampeWord, LeDateDiTestataEIGuasti)
{
    const QVariant nullo;
    Documento("F00001", 1, "F-1", QDate(2022, 5, 6), nullo, 10);
    Documento("F00002", 1, "F-2", QDate(2024, 7, 8), nullo, 10);
    const QDate aperto(1601, 1, 1);
    const QDate aperta(2999, 1, 1);
    struct Caso
    {
        QDate inizio;
        QDate fine;
        const char* testata;
    };
    // With one open limit the heading shows a dash on that side. With both open it takes the
    // earliest and the latest document date instead, here 6 May 2022 and 8 July 2024.
    const Caso casi[] = {
        {QDate(2024, 3, 1), aperta, "Periodo dal 01/03/2024 al -"},
        {aperto, QDate(2024, 3, 31), "Periodo dal - al 31/03/2024"},
        {aperto, aperta, "Periodo dal 06/05/2022 al 08/07/2024"},
    };
    for (const Caso& caso : casi) {
        c.messaggi.Azzera();
        const QString percorso = documents::StampaRegistroWord(*c, caso.inizio, caso.fine);
        ASSERT_FALSE(percorso.isEmpty()) << caso.testata;
        EXPECT_TRUE(DocumentoWord(percorso).Testo().contains(caso.testata)) << caso.testata;
    }

    // Nothing in the period: the question, and No writes nothing.
    c.messaggi.Azzera();
    // Replies have to be queued before the call, because the question is asked while the register
    // is being prepared.
    c.messaggi.Rispondi(platform::Risposta::No);
    EXPECT_TRUE(documents::StampaRegistroWord(*c, QDate(2030, 1, 1), QDate(2030, 1, 31)).isEmpty());
    EXPECT_FALSE(c->StampaEseguita);
    EXPECT_EQ(c.messaggi.Ultimo().testo,
              "Per il periodo selezionato non sono stati immessi giustificativi\r\n"
              "Continuare comunque?\r\n (verrà stampato un modello vuoto)");
    EXPECT_EQ(c.messaggi.Ultimo().pulsanti, platform::Pulsanti::SiNo);

    // An operator that is not in the database.
    c.messaggi.Azzera();
    c->Operatore = QStringLiteral("8");
    EXPECT_TRUE(documents::StampaRegistroWord(*c, QDate(2024, 1, 1), QDate(2024, 12, 31)).isEmpty());
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Attenzione Non è' possibile trovare l'operatore. ERRORE");

    // A template without its marks, or none at all.
    c->Operatore = QStringLiteral("7");
    // The old file has to go first, since QFile::copy does not overwrite an existing one. The
    // closing part of the share report then stands in for the register: a valid document, but
    // without the <DataDa> mark.
    QFile::remove(c.cartella.File(documents::ModelloRegistro));
    QFile::copy(c.cartella.File(documents::ModelloQQPPCoda), c.cartella.File(documents::ModelloRegistro));
    // Starts as true, so the false below shows that a failed print resets the flag and does not
    // just leave it alone.
    c->StampaEseguita = true;
    // The year 2024 holds F-2, so the question about an empty period does not come up and the
    // template's error is the last message.
    EXPECT_TRUE(documents::StampaRegistroWord(*c, QDate(2024, 1, 1), QDate(2024, 12, 31)).isEmpty());
    EXPECT_FALSE(c->StampaEseguita);
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Impossibile preparare il registro dei giustificativi.\n"
                                         "Segnaposto non trovato nel modello: <DataDa>");
    EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Critico);
    // Now there is no template at all. The error must name the file with its full path, written
    // with the separators of the platform.
    QFile::remove(c.cartella.File(documents::ModelloRegistro));
    EXPECT_TRUE(documents::StampaRegistroWord(*c, QDate(2024, 1, 1), QDate(2024, 12, 31)).isEmpty());
    EXPECT_EQ(c.messaggi.Ultimo().testo,
              "Impossibile preparare il registro dei giustificativi.\nFile non trovato: " +
                  QDir::toNativeSeparators(c.cartella.File(documents::ModelloRegistro)));
}

TEST_F(StampeWord, IlRegistroDiUnPeriodoApertoSenzaGiustificativiLoDiceInItaliano)
{
    // No document at all: no bounds to show, and the question of an empty register.
    c.messaggi.Rispondi(platform::Risposta::Si);
    // Both limits are open and there are no documents to take dates from, so neither side of the
    // heading can be filled and both show a dash.
    const QString percorso = documents::StampaRegistroWord(*c, QDate(1601, 1, 1), QDate(2999, 1, 1));
    ASSERT_FALSE(percorso.isEmpty());
    EXPECT_TRUE(c->StampaEseguita);
    EXPECT_TRUE(DocumentoWord(percorso).Testo().contains("Periodo dal - al -"));
    // The question comes first, and after the Yes at least one more message follows, as the
    // register goes on to be written.
    ASSERT_GE(c.messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(c.messaggi.Mostrati()[0].testo,
              "Per il periodo selezionato non sono stati immessi giustificativi\r\n"
              "Continuare comunque?\r\n (verrà stampato un modello vuoto)");
}

// Two activities; holders A7 (the operator) and B8 (a partner); three macro cost items and the
// excluded 17. B8 has shares only in the second activity.
class QuotePartner : public StampeWord
{
protected:
    // Runs after the base constructor, so these rows go through the database already held by the
    // context.
    QuotePartner()
    {
        const QVariant nullo;
        // The last column gives the order of display, which differs from that of the codes: 30
        // (A1), 29 (B1), 31 (C1). Item 17 has A0 and would come first if it were not excluded.
        Esegui("INSERT INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione, Cod_MacroVoce_Visual) VALUES "
               "(29, 'PERSONALE', 'B1'), (30, 'ATTREZZATURE', 'A1'), (31, 'SERVIZI', 'C1'), (17, 'ESCLUSA', "
               "'A0')");
        Esegui("INSERT INTO Voci_Costo_QuoteParte (Cod_MacroVoce, Cod_VoceCosto, Descrizione) VALUES "
               "(29, 1, 'DOCENTI ESTERNI'), (29, 2, 'TUTOR'), (30, 1, 'NOLEGGI')");
        Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, NumPratica, DenCorso, AnnGest, "
               "ProgrAttivita, "
               "AnnoInizio) VALUES (200, 'A', 7, 'P1', 'CORSO UNO', '2024', 1, '2024'), "
               "(100, 'A', 7, 'P1', 'CORSO DUE', '2024', 2, '2024')");
        Documento("000001", 1, "F-1", QDate(2024, 3, 1), nullo, 100);
        Documento("000002", 2, "", nullo, "02/2024", 200);
        Documento("000003", 1, "F-3", QDate(2024, 3, 3), nullo, 300);
        Documento("000004", 1, "F-PARTNER", QDate(2024, 3, 4), nullo, 400, 1, "B", 8, "SEDE BETA");
        // No payment method: out of its table and of its total.
        Documento("000005", 1, "F-SENZAPAG", QDate(2024, 3, 5), nullo, 500, 99);
        // The marks stand for receipt, activity, macro item, cost item and amount.
        const char* quota = "INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                            "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro) VALUES ('A', 7, ?, ?, ?, ?, ?)";
        // Inserted out of order on purpose, so the order of the table rows has to come from the
        // report's own sorting.
        Esegui(quota, {"000003", 200, 29, 1, 30.10});
        Esegui(quota, {"000001", 200, 29, 2, 10.20});
        Esegui(quota, {"000002", 200, 29, 1, 20.30});
        Esegui(quota, {"000001", 200, 30, 1, 5.00});
        // A share of the receipt without a payment method. Its 50.00 must not enter the total of
        // PERSONALE.
        Esegui(quota, {"000005", 200, 29, 1, 50.00});
        Esegui(quota, {"000004", 100, 29, 1, 40.00});
    }
};

// Each document has one table for every pair of holder and macro item, with a heading row, the
// shares and a total. Pairs without shares still get their table.
TEST_F(QuotePartner, UnDocumentoPerAttivitaConUnaTabellaPerIntestatarioEMacrovoce)
{
    const QStringList scritti = documents::StampaQQPP_Partner(*c);
    ASSERT_TRUE(c->StampaEseguita) << (c.messaggi.Mostrati().empty()
                                           ? ""
                                           : c.messaggi.Ultimo().testo.toStdString());
    ASSERT_EQ(scritti.size(), 2);
    // The context is left on the last activity printed. They go by ProgrAttivita, so 200 is
    // written first and 100 last, although its key is lower.
    EXPECT_EQ(c->IdAttivita, 100);
    EXPECT_EQ(c->ProgrAttivita, "2");

    const DocumentoWord primo(scritti[0]);
    EXPECT_EQ(primo.TestoIntestazioni(), "Mod. R/1 BOZZA");
    const QString testo = primo.Testo();
    for (const char* atteso :
         {"Data: 14/03/2026", "Operatore: A7 - ENTE ALFA", "Direttiva: 55", "Pratica: P1", "Obiettivo: OB3",
          "Attività: 1 - 2024 - CORSO UNO", "___________________", "Soggetto intestatario: A7 - SEDE ALFA",
          "Soggetto intestatario: B8 - SEDE BETA"}) {
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso << "\n" << testo.toStdString();
    }
    // No mark may be left in a finished document, and a single "<" would give one away.
    EXPECT_FALSE(testo.contains("<"));
    EXPECT_FALSE(testo.contains("ESCLUSA"));
    // Macro items in their shown order within each holder.
    EXPECT_LT(testo.indexOf("ATTREZZATURE"), testo.indexOf("PERSONALE"));
    // indexOf finds the first occurrence, so the order is checked on the first holder's tables.
    EXPECT_LT(testo.indexOf("PERSONALE"), testo.indexOf("SERVIZI"));
    const auto tabelle = primo.Tabelle();
    // Two holders times three macro items. Tables 0 to 2 belong to A7 and 3 to 5 to B8, each group
    // in the order ATTREZZATURE, PERSONALE, SERVIZI.
    ASSERT_EQ(tabelle.size(), 6U);
    const QStringList intestazione = tabelle[0][0];
    ASSERT_EQ(intestazione.size(), 13);
    EXPECT_EQ(intestazione.last(), "N° doc. vidimati");
    // A7, ATTREZZATURE.
    ASSERT_EQ(tabelle[0].size(), 3U);
    // VAT and other charges share one column: 22% of 100 is 22,00, plus 1,50 makes 23,50. The
    // share, 5,00, stands apart from the document's amount.
    EXPECT_EQ(tabelle[0][1],
              (QStringList{"Noleggi", "fattura", "F-1", "01/03/2024", "FORNITORE", "100,00", "5,00", "100,00",
                           "23,50", "02/05/2024", "Bonifico bancario", "", ""}));
    EXPECT_EQ(tabelle[0][2][0], "Totale");
    EXPECT_EQ(tabelle[0][2][6], "5,00");
    // A7, PERSONALE: by cost item, then document; the pay statement shows its month.
    const Tabella& personale = tabelle[1];
    ASSERT_EQ(personale.size(), 5U);
    QStringList righe;
    // Skips the heading row and keeps only the cost item, document number, date or month, and
    // share, which are enough to see order and sums.
    for (std::size_t riga = 1; riga < personale.size(); ++riga) {
        righe << personale[riga][0] + "|" + personale[riga][2] + "|" + personale[riga][3] + "|" +
                     personale[riga][6];
    }
    // Within "Docenti esterni" receipt 000002 comes before 000003, although it was inserted later.
    // The total is 20,30 + 30,10 + 10,20 = 60,60, without the 50,00 of the receipt that has no
    // payment method.
    EXPECT_EQ(righe, (QStringList{"Docenti esterni||02/2024|20,30", "Docenti esterni|F-3|03/03/2024|30,10",
                                  "Tutor|F-1|01/03/2024|10,20", "Totale|||60,60"}));
    // The row of F-3: 22% of 300 is 66,00, plus 1,50 of other charges.
    EXPECT_EQ(personale[2][8], "67,50");
    // A7, SERVIZI: only the total.
    EXPECT_EQ(tabelle[2],
              (Tabella{intestazione, {"Totale", "", "", "", "", "", "0,00", "", "", "", "", "", ""}}));
    // B8 has no share in this activity: three tables of a zero total.
    for (std::size_t indice = 3; indice < 6; ++indice) {
        ASSERT_EQ(tabelle[indice].size(), 2U) << indice;
        EXPECT_EQ(tabelle[indice][1][6], "0,00") << indice;
    }

    const auto secondo = DocumentoWord(scritti[1]).Tabelle();
    ASSERT_EQ(secondo.size(), 6U);
    // In the second activity A7 has no shares, so its PERSONALE table holds just headings and
    // total. Table 4 is the same item for B8, with the only share of this activity.
    EXPECT_EQ(secondo[1].size(), 2U);
    ASSERT_EQ(secondo[4].size(), 3U);
    EXPECT_EQ(secondo[4][1][2], "F-PARTNER");
    EXPECT_EQ(secondo[4][2][6], "40,00");
    // Each of the two documents is opened for the user.
    EXPECT_EQ(c.apritoreUrl.Aperti().size(), 2U);
}

// Sets apart three outcomes: nothing to print, which is no failure; a broken template, which stops
// the report; and an incomplete front page, which gives a message but lets the report go on.
TEST_F(QuotePartner, SenzaAttivitaNullaEConUnModelloGuastoLaStampaFallisce)
{
    // No activity belongs to this year, so the list of documents is empty, yet the flag is true
    // and no message appears.
    c->AnnGest = QStringLiteral("2030");
    EXPECT_TRUE(documents::StampaQQPP_Partner(*c).isEmpty());
    EXPECT_TRUE(c->StampaEseguita);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());

    // A table template without its row mark: the error, no document shown.
    c->AnnGest = QStringLiteral("2024");
    // Swaps in a valid document that lacks the mark where rows are added, so the failure comes
    // while the tables are being filled.
    QFile::remove(c.cartella.File(documents::ModelloQQPPSezione));
    QFile::copy(c.cartella.File(documents::ModelloQQPPCoda), c.cartella.File(documents::ModelloQQPPSezione));
    EXPECT_TRUE(documents::StampaQQPP_Partner(*c).isEmpty());
    EXPECT_FALSE(c->StampaEseguita);
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Impossibile stampare le quote parte dei partner.\n"
                                         "Segnaposto non trovato nel modello: <tag-dmv>");
    EXPECT_TRUE(c.apritoreUrl.Aperti().empty());

    // An operator whose commune is unknown: the front page stays unfilled, the report goes on.
    QFile::remove(c.cartella.File(documents::ModelloQQPPSezione));
    // Puts the good template back, so that the commune is the only thing wrong in the last case.
    QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/") + documents::ModelloQQPPSezione,
                c.cartella.File(documents::ModelloQQPPSezione));
    Esegui("UPDATE Operatore SET CodComSL = 'XX9999'");
    c.messaggi.Azzera();
    const QStringList scritti = documents::StampaQQPP_Partner(*c);
    EXPECT_TRUE(c->StampaEseguita);
    ASSERT_EQ(scritti.size(), 2);
    EXPECT_EQ(c.messaggi.Mostrati().front().testo,
              "Impossibile compilare il frontespizio: l'operatore o il comune della sua sede legale non sono "
              "presenti in base dati.");
    // The front page keeps its unfilled mark, unlike in the normal report, where no mark is left.
    EXPECT_TRUE(DocumentoWord(scritti[0]).Testo().contains("<n2>"));
}

// Repeats the same print under each machine locale and expects the same cells each time: dates
// with the day first, a point for thousands and a comma for decimals.
TEST_F(StampeWord, IlRegistroHaGliStessiTestiSuOgniMacchina)
{
    Documento("F00001", 1, "F-1", QDate(2024, 1, 10), QVariant(), 1234.5);
    for (const QLocale& macchina : supporto::LocaleTemporaneo::Macchine()) {
        SCOPED_TRACE(macchina.name().toStdString());
        // Replaces the fixture's Italian locale for one round and is destroyed at the end of it.
        supporto::LocaleTemporaneo guardia(macchina);
        const QString percorso = documents::StampaRegistroWord(*c, QDate(2024, 1, 1), QDate(2024, 1, 31));
        ASSERT_FALSE(percorso.isEmpty()) << c.messaggi.Ultimo().testo.toStdString();
        const DocumentoWord documento(percorso);
        EXPECT_TRUE(documento.Testo().contains("Periodo dal 01/01/2024 al 31/01/2024"));
        const auto tabelle = documento.Tabelle();
        ASSERT_FALSE(tabelle.empty());
        ASSERT_EQ(tabelle[0].size(), 2U);
        EXPECT_EQ(tabelle[0][1],
                  (QStringList{"F00001", "F-1", "10/01/2024", "FORNITORE", "", "SPESA", "BONIFICO BANCARIO",
                               "€ 1.234,50", "€ 271,59", "€ 1,50", "02/05/2024"}));
    }
}

// Runs a query given by the caller and writes its columns as text into the table at the given
// mark. The rows are inserted in reverse, so their order in the table comes from the query.
TEST_F(StampeWord, LaSezioneGenericaScriveOgniColonnaComeTesto)
{
    Documento("000002", 3, "X-2", QDate(2024, 3, 1), QVariant(), 50.25);
    Documento("000001", 1, "F-1", QDate(2024, 2, 1), QVariant(), 100.0);
    DocumentoWord documento(c.cartella.File(documents::ModelloRegistro));
    EXPECT_TRUE(documents::CompilaSezioneGenerica(
        *c, documento, QStringLiteral("<a1>"),
        QStringLiteral("SELECT ProgrGiustificativo, NumFattura, MeseRiferimento, ImportoTotaleEuro "
                       "FROM Giustificativi WHERE GrupOpe = ? ORDER BY ProgrGiustificativo"),
        {QStringLiteral("A")}));
    QList<QStringList> righe;
    for (const auto& tabella : documento.Tabelle()) {
        for (const QStringList& riga : tabella) {
            // The document holds other tables and heading rows too. Only the rows written here
            // begin with a receipt number such as "000001".
            if (riga.value(0).startsWith(QLatin1String("00000"))) {
                // One cell more than the four columns of the query, to see that the next cell
                // stays empty.
                righe << riga.mid(0, 5);
            }
        }
    }
    ASSERT_EQ(righe.size(), 2);
    // A null month gives an empty cell, and a whole amount is written without decimals, 100 and
    // not 100,00.
    EXPECT_EQ(righe[0], (QStringList{"000001", "F-1", "", "100", ""}));
    // A number with decimals in the program's writing.
    EXPECT_EQ(righe[1], (QStringList{"000002", "X-2", "", "50,25", ""}));
    // A mark that is not in the document makes the function return false. It does not throw.
    EXPECT_FALSE(documents::CompilaSezioneGenerica(*c, documento, QStringLiteral("<nessuna>"),
                                                   QStringLiteral("SELECT 1"), {}));
}

// The heading text comes from the body of a file in the program folder and ends up in the page
// headers of the register, while the mark that gave the place is removed from the text.
TEST_F(StampeWord, LIntestazioneDiSezioneVieneDalFileDellaCartellaProgramma)
{
    DocumentoWord registro(c.cartella.File(documents::ModelloRegistro));
    const QString testata = DocumentoWord(c.cartella.File(documents::ModelloQQPPCoda)).Testo();
    EXPECT_TRUE(documents::InserisciIntestazioneSezione(*c, registro, QStringLiteral("<tag-interruzione2>"),
                                                        documents::ModelloQQPPCoda, 3));
    // Makes the next check meaningful, since any text ends with an empty string.
    ASSERT_FALSE(testata.trimmed().isEmpty());
    EXPECT_TRUE(registro.TestoIntestazioni().endsWith(testata)) << registro.TestoIntestazioni().toStdString();
    EXPECT_FALSE(registro.Testo().contains("<tag-interruzione2>"));
    // Here the error reaches the caller as an exception, whereas the full register print turns a
    // file that is not found into a message.
    EXPECT_THROW(documents::InserisciIntestazioneSezione(*c, registro, QStringLiteral("<tag-interruzione3>"),
                                                         QStringLiteral("manca.docx"), 4),
                 platform::Errore);
}

// These helpers work on marks in the document: each needs its own mark, and some use it up, so the
// order of the calls decides what can still be added.
TEST_F(StampeWord, LeSezioniDiRigaEDiTotaleSenzaChiamante)
{
    DocumentoWord documento(c.cartella.File(documents::ModelloQQPPTesta));
    // The older total writes a line of text, "Totale della sezione", and the newer one a table
    // row, so after both calls there is a single table.
    documents::AggiungiSezTotale_OLD(*c, documento);
    documents::InserisciInterruzioneDiPagina(documento);
    documents::AggiungiSezTotale(*c, documento);
    EXPECT_TRUE(documento.Testo().contains("Totale della sezione"));
    EXPECT_EQ(documento.InterruzioniPagina(), 1);
    const auto tabelle = documento.Tabelle();
    ASSERT_EQ(tabelle.size(), 1U);
    // The amount is still a mark: adding the row and filling in its total are separate steps.
    EXPECT_EQ(tabelle[0], (Tabella{{"TOTALE", "", "", "", "", "", "<..t1>", "", "", "", "", "", ""}}));
    EXPECT_FALSE(documento.Testo().contains("<tag-riga>"));
    // The row template brings no "<tag-sezione>": nothing more can be added.
    EXPECT_THROW(documents::AggiungiRigaQQPP(*c, documento), platform::Errore);

    // A fresh copy of the front template, because the marks of the first document have been used
    // up.
    DocumentoWord intestazioni(c.cartella.File(documents::ModelloQQPPTesta));
    documents::AggiungiRigaQQPP(*c, intestazioni);
    documents::AggiungiECompilaIntestazioni(*c, intestazioni);
    const auto righe = intestazioni.Tabelle();
    // The added row comes first, still with its marks, and the headings form a table of their own
    // after it. Their 13 columns are those of the share tables.
    ASSERT_EQ(righe.size(), 2U);
    EXPECT_EQ(righe[0][0].first(), "<dvc1>");
    EXPECT_EQ(righe[1][0], (QStringList{"Descrizione", "Tipo doc.", "Num. doc.", "Data doc.", "Riferimento",
                                        "Importo doc.", "Quota parte", "Imponibile", "IVA / oneri diversi",
                                        "Data pagamento", "Modalità pagamento", "Importo riconosciuto",
                                        "N° doc. vidimati"}));
}

} // namespace
