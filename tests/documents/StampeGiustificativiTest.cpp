/*
 * Checks the period dialog's date check and the receipt prints built on it. The plain tests call
 * the date functions directly with scripted replies, while the fixture tests fill a test database,
 * hand it to the context and print through a Report subclass that turns each preview into a PDF.
 * The PDF text is read back and searched for what must and must not appear. Data flows from the
 * date check to the print: its two dates bound the selection and its formulas, copied into the
 * context before printing, give the period heading. The context also carries the outcome flag from
 * which the final message is chosen.
 */
#include "documents/StampeGiustificativi.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QTextDocument>

#include "schema/Schema.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"
#include "support/LocaleTemporaneo.h"

namespace {

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

// Message texts are compared whole, so the line breaks inside them have to be exactly CR LF.
const QString Crlf = QStringLiteral("\r\n");

// Each row gives the text of the two boxes, the scripted replies and the full expected result. In
// the refused rows the dates must come back as they were passed in, marzo1 and apertaFine, even
// when a box held a good date: "29/02/2024" as an end before the start still returns 2999.
TEST(VerificaDate, OgniCombinazioneDelleCaselle)
{
    // The input mask with nothing typed in it. The rows use it and the empty string in turn, since
    // both have to count as an empty box.
    const QString vuota = QStringLiteral("__/__/____");
    const QString nonData = QStringLiteral("Inserire una data in formato GG/MM/AAAA nella casella");
    const QString entrambe = QStringLiteral("Non sono state inserite né una data inizio né una data di fine "
                                            "periodo.") +
                             Crlf + "Verranno considerati tutti i giustificativi inseriti negli archivi" +
                             Crlf + "Continuare?";
    const QString soloFine =
        QStringLiteral("E' stata inserita la sola data di fine periodo. Verranno considerati "
                       "tutti i giustificativi precedenti al31/03/2024.") +
        Crlf + "Confermi?";
    const QString soloInizio =
        QStringLiteral("E' stata inserita la sola data di inizio. Verranno considerati "
                       "tutti i giustificativi inseriti negli archivi successivamente "
                       "al01/03/2024");
    const QString ordine = QStringLiteral("La data 'DAL' deve essere precedente alla data 'AL'");
    struct Caso
    {
        const char* nome;
        QString dal;
        QString al;
        // Replies for the Yes/No question, in order. An empty list means that no question is
        // expected, only an error box or silence.
        std::vector<Risposta> risposte;
        bool valida;
        QDate inizio;
        QDate fine;
        // Compared only for a valid period. The middle part is the wording of the period, left
        // empty when both dates are open.
        QString formula;
        // The box the result points to, Nessuna when the period is valid. Answering No to a single
        // date points back at the box that was filled, and answering No with both empty points at
        // Dal.
        documents::CasellaPeriodo casella;
        // An empty text means that no message at all may be shown.
        QString messaggio;
        Icona icona;
    };
    // Stands for a start that was not given. The check is called with marzo1 as the current start,
    // so getting 1601 back shows that the value was replaced and not just kept.
    const QDate apertoInizio(1601, 1, 1);
    const QDate apertaFine(2999, 1, 1);
    const QDate marzo1(2024, 3, 1);
    const QDate marzo31(2024, 3, 31);
    using documents::CasellaPeriodo;
    // Only a wholly empty box leads to a question. A half typed "31/0_/____", the digits without
    // slashes and the impossible 31/02/2024 are errors with no question. 2024 is a leap year, so
    // 29/02/2024 is a real date and its row fails on the order alone, while equal dates pass as a
    // period of one day.
    const Caso casi[] = {
        {"nessuna data, si",
         vuota,
         "",
         {Risposta::Si},
         true,
         apertoInizio,
         apertaFine,
         "PERIODO;;True",
         CasellaPeriodo::Nessuna,
         entrambe,
         Icona::Nessuna},
        {"nessuna data, no",
         "",
         vuota,
         {Risposta::No},
         false,
         marzo1,
         apertaFine,
         "",
         CasellaPeriodo::Dal,
         entrambe,
         Icona::Nessuna},
        {"solo fine, si",
         vuota,
         "31/03/2024",
         {Risposta::Si},
         true,
         apertoInizio,
         marzo31,
         "PERIODO;al 31/03/2024;True",
         CasellaPeriodo::Nessuna,
         soloFine,
         Icona::Nessuna},
        {"solo fine, no",
         vuota,
         "31/03/2024",
         {Risposta::No},
         false,
         marzo1,
         apertaFine,
         "",
         CasellaPeriodo::Al,
         soloFine,
         Icona::Nessuna},
        {"fine parziale",
         vuota,
         "31/0_/____",
         {},
         false,
         marzo1,
         apertaFine,
         "",
         CasellaPeriodo::Al,
         nonData,
         Icona::Critico},
        // The end box that lost its mask and was typed again without slashes.
        {"fine senza barre",
         "",
         "31032024",
         {},
         false,
         marzo1,
         apertaFine,
         "",
         CasellaPeriodo::Al,
         nonData,
         Icona::Critico},
        {"solo inizio, si",
         "01/03/2024",
         vuota,
         {Risposta::Si},
         true,
         marzo1,
         apertaFine,
         "PERIODO;dal 01/03/2024;True",
         CasellaPeriodo::Nessuna,
         soloInizio,
         Icona::Nessuna},
        {"solo inizio, no",
         "01/03/2024",
         "",
         {Risposta::No},
         false,
         marzo1,
         apertaFine,
         "",
         CasellaPeriodo::Dal,
         soloInizio,
         Icona::Nessuna},
        {"inizio non data",
         "31/02/2024",
         vuota,
         {},
         false,
         marzo1,
         apertaFine,
         "",
         CasellaPeriodo::Dal,
         nonData,
         Icona::Critico},
        {"fine non data",
         "01/03/2024",
         "1_/__/____",
         {},
         false,
         marzo1,
         apertaFine,
         "",
         CasellaPeriodo::Al,
         nonData,
         Icona::Critico},
        {"fine prima dell'inizio",
         "01/03/2024",
         "29/02/2024",
         {},
         false,
         marzo1,
         apertaFine,
         "",
         CasellaPeriodo::Dal,
         ordine,
         Icona::Critico},
        {"stesso giorno",
         "01/03/2024",
         "01/03/2024",
         {},
         true,
         marzo1,
         marzo1,
         "PERIODO;dal 01/03/2024 al 01/03/2024;True",
         CasellaPeriodo::Nessuna,
         "",
         Icona::Nessuna},
        {"entrambe",
         "01/03/2024",
         "31/03/2024",
         {},
         true,
         marzo1,
         marzo31,
         "PERIODO;dal 01/03/2024 al 31/03/2024;True",
         CasellaPeriodo::Nessuna,
         "",
         Icona::Nessuna},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Built anew for each row, so neither unused replies nor earlier messages carry over to
        // the next case.
        supporto::MessaggiScriptati messaggi;
        for (const Risposta risposta : caso.risposte) {
            messaggi.Rispondi(risposta);
        }
        // The dialog holds a start date from leaving its box; the end keeps its load value.
        const documents::EsitoVerificaDate esito =
            documents::VerificaDate(messaggi, caso.dal, caso.al, marzo1, apertaFine);
        EXPECT_EQ(esito.valida, caso.valida);
        EXPECT_EQ(esito.inizio, caso.inizio);
        EXPECT_EQ(esito.fine, caso.fine);
        // A refused period must give an empty list, not a list holding one empty formula, because
        // the caller copies the whole list into the context.
        EXPECT_EQ(esito.formule, caso.valida ? QStringList{caso.formula} : QStringList{});
        EXPECT_EQ(esito.casella, caso.casella);
        if (caso.messaggio.isEmpty()) {
            EXPECT_TRUE(messaggi.Mostrati().empty());
        } else {
            // Exactly one message, asserted because the lines below read the last one.
            ASSERT_EQ(messaggi.Mostrati().size(), 1U);
            EXPECT_EQ(messaggi.Ultimo().testo, caso.messaggio);
            EXPECT_EQ(messaggi.Ultimo().titolo, "TORVEXIN");
            EXPECT_EQ(messaggi.Ultimo().icona, caso.icona);
            // The buttons follow from the scripted replies: a row with a reply expects a question
            // with Yes and No, a row without one expects an error with just OK.
            EXPECT_EQ(messaggi.Ultimo().pulsanti, caso.risposte.empty() ? Pulsanti::Ok : Pulsanti::SiNo);
        }
    }
}

// The period becomes two criteria, "Data" from the start and up to the end, both inclusive, so
// that documents dated on either limit belong to it.
TEST(VerificaDate, LaSelezioneDelPeriodoHaIDueEstremi)
{
    // The open limits are passed like any other dates: they still give two criteria and are not
    // dropped.
    const platform::SelezioneReport selezione =
        documents::SelezionePeriodo(QDate(1601, 1, 1), QDate(2999, 1, 1));
    ASSERT_EQ(selezione.size(), 2U);
    EXPECT_EQ(selezione[0].campo, "Data");
    EXPECT_EQ(selezione[0].valore.toDate(), QDate(1601, 1, 1));
    EXPECT_EQ(selezione[0].confronto, platform::Confronto::MaggioreUguale);
    EXPECT_EQ(selezione[1].valore.toDate(), QDate(2999, 1, 1));
    EXPECT_EQ(selezione[1].confronto, platform::Confronto::MinoreUguale);
    // Day 4 and month 3 differ on purpose: 04/03/2026 shows that the day is written first and
    // padded with a zero.
    EXPECT_EQ(documents::FormuleElencoProgetto(QDate(2026, 3, 4)),
              (QStringList{"ANNO_SOLARE;STAMPA PER L'OPERATORE;True", "DATA;04/03/2026;True"}));
}

// The print preview of the prints window, which writes each report into a PDF to be read back.
class ReportInPdf : public platform::Report
{
public:
    ReportInPdf(platform::Contesto& ctx, QString cartella) : Report(ctx), m_cartella(std::move(cartella)) {}
    // Paths in the order of printing: first() is the earliest preview of the test and last() the
    // one just made.
    QStringList pdf;

protected:
    // Takes ownership of the document, which is destroyed on return, so the PDF has to be written
    // before that.
    void MostraAnteprima(std::unique_ptr<QTextDocument> documento, bool orizzontale) override
    {
        // The size is read before the new path is appended, so the files are named anteprima0.pdf,
        // anteprima1.pdf and so on, and a later print does not overwrite an earlier one.
        pdf << QDir(m_cartella).filePath(QStringLiteral("anteprima%1.pdf").arg(pdf.size()));
        ScriviPdf(*documento, pdf.last(), orizzontale);
    }

private:
    QString m_cartella;
};

// Joins the text of the pages with a newline, so that the last word of a page does not fuse with
// the first of the next. The load is checked with EXPECT because an ASSERT cannot be used in a
// function that returns a value.
QString TestoPdf(const QString& percorso)
{
    QPdfDocument documento;
    EXPECT_EQ(documento.load(percorso), QPdfDocument::Error::None);
    QString testo;
    for (int pagina = 0; pagina < documento.pageCount(); ++pagina) {
        testo += documento.getAllText(pagina).text() + QLatin1Char('\n');
    }
    return testo;
}

// Whether each word stands whole in the text read back from a PDF, not broken across two lines.
void ExpectParoleIntere(const QString& testo, std::initializer_list<const char*> parole)
{
    for (const char* parola : parole) {
        // A word counts when it has white space or an end of the text on both sides, so "Riferi"
        // and "mento" on two lines do not match "Riferimento". Escaping matters for "Progr.",
        // whose dot would otherwise match any character. One whole occurrence is enough.
        const QRegularExpression intera(QStringLiteral("(^|\\s)") +
                                        QRegularExpression::escape(QString::fromUtf8(parola)) +
                                        QStringLiteral("(\\s|$)"));
        EXPECT_TRUE(testo.contains(intera)) << parola << "\n" << testo.toStdString();
    }
}

// One operator with a partner; a project of two activities, the first by ProgrAttivita being the
// one with the higher key; documents around the end of February 2024 and shares of both holders.
class StampeGiustificativi : public ::testing::Test
{
protected:
    // All rows go in through db before db.Cedi() gives the database to the context. Rows added
    // later by a test go through c->DatabaseAperto instead.
    StampeGiustificativi()
    {
        const QVariant nullo;
        Esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 7, 'ENTE ALFA')");
        Esegui("INSERT INTO PartnerOper (GrupOpe, Operatore, Denominazione) VALUES ('B', 8, 'PARTNER BETA')");
        Esegui("INSERT INTO ModPag (CodPag, DesPagVideo, DesPagStampa) VALUES (1, 'Bonifico', 'BONIFICO')");
        Esegui("INSERT INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione) VALUES (29, 'PERSONALE')");
        Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, NumPratica, DenCorso, AnnGest, "
               "ProgrAttivita) "
               "VALUES (200, 'A', 7, 'P1', 'CORSO UNO', '2024', 1), (100, 'A', 7, 'P1', 'CORSO DUE', '2024', "
               "2)");
        // The marks stand for number, type, invoice number, date, month and amount, then the
        // holder's group and code and the reference. The payment code is fixed at 1.
        const QString documento = QStringLiteral(
            "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, NumFattura, "
            "Data, "
            "MeseRiferimento, ImportoTotaleEuro, CodPag, GrupOpePartner, OperatorePartner, Riferimento) "
            "VALUES ('A', 7, ?,?,?,?,?,?, 1, ?,?,?)");
        // The four dates lie on both sides of each limit of March: 29 February and 1 March, then
        // 31 March and 1 April. The first two documents belong to the operator A/7, the others to
        // the partner B/8.
        db->Esegui(documento, {"000001", 1, "F-FEB", QDate(2024, 2, 29), nullo, 100.0, "A", 7, "FORN1"});
        db->Esegui(documento, {"000002", 1, "F-MAR1", QDate(2024, 3, 1), nullo, 200.0, "A", 7, "FORN2"});
        db->Esegui(documento, {"000003", 3, "F-MAR31", QDate(2024, 3, 31), nullo, 300.5, "B", 8, "FORN3"});
        db->Esegui(documento, {"000004", 1, "F-APR", QDate(2024, 4, 1), nullo, 400.0, "B", 8, "FORN4"});
        // The last three marks are the flags Delegata, CostoPersonale and Cofinanziamento, in this
        // order.
        const QString quota = QStringLiteral(
            "INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
            "Cod_VoceCosto, QuotaParteEuro, Delegata, CostoPersonale, Cofinanziamento) "
            "VALUES ('A', 7, ?,?, 29, 1, ?,?,?,?)");
        // In activity 200 each share has a different single flag and a different amount, so each
        // filtered list must show exactly one of them: 20, 30 or 40.
        db->Esegui(quota, {"000002", 200, 20.0, "S", "N", "N"});
        db->Esegui(quota, {"000003", 200, 30.0, "N", "S", "N"});
        db->Esegui(quota, {"000004", 200, 40.0, "N", "N", "S"});
        // Carries all three flags but belongs to activity 100, so it would turn up in each list if
        // the print chose the wrong activity.
        db->Esegui(quota, {"000001", 100, 10.0, "S", "S", "S"});
        c->PercorsoDatabase = db.Percorso();
        c->DatabaseAperto = db.Cedi();
        c->NumPratica = QStringLiteral("P1");
        c->AnnGest = QStringLiteral("2024");
        // The report files are copied to the test's own folder, where a test can delete one
        // without touching the resources.
        for (int indice = 1; indice <= 5; ++indice) {
            const QString nome = documents::NomeReportStampa(indice) + QStringLiteral(".rpt");
            QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report/") + nome, c.cartella.File(nome));
        }
    }

    // Called only from the constructor, while db still holds the database.
    void Esegui(const char* sql) { db->Esegui(QString::fromUtf8(sql)); }

    // Members are built in the order of declaration, so the Italian locale is in force before the
    // database, the context and the report are created.
    supporto::LocaleTemporaneo locale{supporto::LocaleTemporaneo::Italia()};
    supporto::DatabaseDiProva db{supporto::Contenuto::SchemaERighe};
    supporto::ContestoDiProva c;
    // Takes both the context and its folder from c, so it has to be declared after it.
    ReportInPdf crpt{*c, c.cartella.Percorso()};
};

// Follows the whole path of a register print: check the boxes, copy the formulas, print between
// the checked dates, read the PDF and show the outcome.
TEST_F(StampeGiustificativi, IlRegistroDiMarzoComprendeIlPrimoMaNonIl29Febbraio)
{
    const documents::EsitoVerificaDate esito =
        documents::VerificaDate(c.messaggi, "01/03/2024", "31/03/2024", QDate(1601, 1, 1), QDate(2999, 1, 1));
    ASSERT_TRUE(esito.valida);
    // Has to come before the print, which takes the "Periodo:" heading from these formulas.
    c->FormuleReport = esito.formule;
    documents::StampaRegistro(*c, crpt, esito.inizio, esito.fine);
    ASSERT_TRUE(c->StampaEseguita);
    ASSERT_EQ(crpt.pdf.size(), 1);
    const QString testo = TestoPdf(crpt.pdf.first());
    // The total is the sum of the two March documents, 200,00 + 300,50 = 500,50. The 100,00 of
    // February and the 400,00 of April would change it.
    for (const char* atteso :
         {"Anagrafica Giustificativi di spesa", "Periodo: dal 01/03/2024 al 31/03/2024", "01/03/2024",
          "F-MAR1", "F-MAR31", "31/03/2024", "300,50", "Totale generale al netto delle note di accredito: 500,50"}) {
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso;
    }
    for (const char* assente : {"F-FEB", "29/02/2024", "F-APR"}) {
        EXPECT_FALSE(testo.contains(QString::fromUtf8(assente))) << assente;
    }
    // No heading is broken inside a word, even in a landscape page of thirteen columns.
    ExpectParoleIntere(testo, {"Progr.", "Riferimento", "Codice", "fiscale", "Descrizione", "Modalità",
                               "pagamento", "Imponibile", "Altri", "oneri", "Importo"});
    // Picks its message from the outcome flag the print has just set, here the success.
    documents::MostraEsitoStampa(*c);
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Stampa conclusa.");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Stampe Rilevazione Giustificativi");
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Informazione);
}

// An invoice of 1.000,00 and its credit note of 300,00 come to 700,00: the register's grand total
// takes the credit note off, while each type's subtotal adds its own documents.
TEST_F(StampeGiustificativi, IlTotaleGeneraleDelRegistroToglieLeNoteDiAccredito)
{
    // Type 4 is the credit note, tied to its invoice by the number in the last column. The rows go
    // through the context because it holds the database by now.
    c->DatabaseAperto->Esegui(
        "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, NumFattura, Data, "
        "ImportoTotaleEuro, Riferimento, Accredito_ProgrGiustificativo) VALUES "
        "('A', 7, '000010', 1, 'F-MAG', '2024-05-02', 1000, 'FORN5', NULL), "
        "('A', 7, '000011', 4, 'NC-MAG', '2024-05-20', 300, 'FORN5', '000010')");
    // May leaves out the fixture's four documents, so the totals come from these two rows alone.
    const documents::EsitoVerificaDate esito =
        documents::VerificaDate(c.messaggi, "01/05/2024", "31/05/2024", QDate(1601, 1, 1), QDate(2999, 1, 1));
    ASSERT_TRUE(esito.valida);
    c->FormuleReport = esito.formule;
    documents::StampaRegistro(*c, crpt, esito.inizio, esito.fine);
    ASSERT_EQ(crpt.pdf.size(), 1);
    // Runs of spaces and line breaks become one space, so a label and its amount can be searched
    // as one string even when the PDF text puts them on separate lines.
    const QString testo = TestoPdf(crpt.pdf.first()).simplified();
    for (const char* atteso : {"(1 giustificativi) 1.000,00", "(1 giustificativi) 300,00",
                               "Totale generale al netto delle note di accredito: 700,00"}) {
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso << "\n" << testo.toStdString();
    }
    // 1.300,00 is what a plain sum of the two documents would give.
    EXPECT_FALSE(testo.contains("1.300,00")) << testo.toStdString();
}

// Prints lists 2 to 5 in turn. Each must find the project's first activity by itself and then show
// only the shares that fit the list, grouped by holder.
TEST_F(StampeGiustificativi, GliElenchiDelProgettoStampanoLaPrimaAttivitaPerIntestatario)
{
    struct Caso
    {
        int indice;
        QStringList presenti;
        QStringList assenti;
    };
    // List 2 takes all the shares of activity 200: 20,00 for A7, 30,00 + 40,00 = 70,00 for B8,
    // 90,00 together. Lists 3, 4 and 5 keep the delegated, the staff and the cofinanced share.
    // F-FEB is absent throughout because its only share is in activity 100.
    const Caso casi[] = {
        {2,
         {"F-MAR1", "F-MAR31", "F-APR", "Totale intestatario (1 quote parte)", "20,00",
          "Totale intestatario (2 quote parte)", "70,00", "Totale generale quote parte: 90,00"},
         {"F-FEB"}},
        {3, {"Delegate", "F-MAR1", "Totale generale quote parte: 20,00"}, {"F-MAR31", "F-APR", "F-FEB"}},
        {4,
         {"Costi Personale", "F-MAR31", "Totale generale quote parte: 30,00"},
         {"F-MAR1", "F-APR", "F-FEB"}},
        {5,
         {"Cofinanziamento", "F-APR", "Totale generale quote parte: 40,00"},
         {"F-MAR1", "F-MAR31", "F-FEB"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.indice);
        // A wrong activity, an empty print type and a leftover period formula are set before each
        // print, so the checks after it show that the print replaces all three.
        c->IdAttivita = 100;
        c->TipoStampa.clear();
        c->FormuleReport = QStringList{"PERIODO;dal 01/03/2024;True"};
        documents::StampaElencoProgetto(*c, crpt, caso.indice);
        EXPECT_TRUE(c->StampaEseguita);
        EXPECT_EQ(c->IdAttivita, 200);
        EXPECT_EQ(c->TipoStampa, "BOZZA");
        EXPECT_EQ(c->FormuleReport,
                  (QStringList{"ANNO_SOLARE;STAMPA PER L'OPERATORE;True", "DATA;14/03/2026;True"}));
        const QString testo = TestoPdf(crpt.pdf.last());
        EXPECT_TRUE(testo.contains("STAMPA PER L'OPERATORE"));
        EXPECT_TRUE(testo.contains("Data: 14/03/2026"));
        for (const QString& atteso : caso.presenti) {
            EXPECT_TRUE(testo.contains(atteso)) << atteso.toStdString() << "\n" << testo.toStdString();
        }
        for (const QString& assente : caso.assenti) {
            EXPECT_FALSE(testo.contains(assente)) << assente.toStdString();
        }
        ExpectParoleIntere(testo, {"Macrovoce", "Riferimento", "Importo", "Quota", "parte", "Imponibile",
                                   "oneri", "diversi", "pagamento", "Modalità"});
    }
    // The operator's own documents come before the partner's.
    const QString tutti = TestoPdf(crpt.pdf.first());
    // indexOf gives -1 for a text that is not found, which would also pass as the smaller value.
    // The two checks below make sure that both holders are there.
    EXPECT_LT(tutti.indexOf("ENTE ALFA"), tutti.indexOf("PARTNER BETA"));
    EXPECT_TRUE(tutti.contains("Intestatario: A7 - ENTE ALFA"));
    EXPECT_TRUE(tutti.contains("Intestatario: B8 - PARTNER BETA"));
}

// Two ways to fail: no activity for the project, which the print leaves without a message, and no
// report file, which is reported at once.
TEST_F(StampeGiustificativi, SenzaAttivitaOSenzaReportLaStampaNonAvviene)
{
    // No activity has this project number, so the lookup must clear the 100 set below to 0 instead
    // of printing with it.
    c->NumPratica = QStringLiteral("ALTRA");
    c->IdAttivita = 100;
    documents::StampaElencoProgetto(*c, crpt, 2);
    EXPECT_FALSE(c->StampaEseguita);
    EXPECT_EQ(c->IdAttivita, 0);
    EXPECT_TRUE(crpt.pdf.isEmpty());
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    documents::MostraEsitoStampa(*c);
    EXPECT_EQ(c.messaggi.Ultimo().testo, "La stampa non è avvenuta correttamente, riprovare.");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Stampe Rilevazione Giustificativi");
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Critico);

    // A missing report file: the runner's message, then the failure.
    c.messaggi.Azzera();
    c->NumPratica = QStringLiteral("P1");
    QFile::remove(c.cartella.File("RPT_GIUSTIFICATIVI_DELEGA.rpt"));
    // Set to true so that the false expected afterwards can only come from the print itself.
    c->StampaEseguita = true;
    documents::StampaElencoProgetto(*c, crpt, 3);
    EXPECT_FALSE(c->StampaEseguita);
    ASSERT_FALSE(c.messaggi.Mostrati().empty());
    EXPECT_TRUE(c.messaggi.Mostrati().front().testo.startsWith("53   File non trovato: "));

    // A cancelled period shows nothing at all.
    c.messaggi.Azzera();
    // The outcome flag is still false from the print above, so silence here means that the
    // cancelled choice takes precedence over the failure message.
    c->SceltaPeriodoAnnullata = true;
    documents::MostraEsitoStampa(*c);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

} // namespace
