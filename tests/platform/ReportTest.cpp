#include "platform/Report.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextTable>

#include "platform/Errore.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"
#include "support/FileDiProva.h"
#include "support/LocaleTemporaneo.h"
#include "support/ReportDaStampare.h"
#include "support/TestoStampato.h"

namespace {

using platform::Report;

const QString Definizione = QStringLiteral(R"(-- Expenses by type.
-- query: SELECT Tipo, Numero, Data, Operatore,
-- query:   Importo FROM Spese
-- ordine: Tipo, Numero
-- gruppo: Tipo
-- totali: Importo
-- parametri: TITOLO, PERIODO
<html><head><title>Spese</title></head><body>
<h1>{{TITOLO}} {{PERIODO}}</h1>
{{#gruppi}}<h2>Tipo {{Tipo}}</h2>
<table border="1" cellspacing="0">{{#righe}}<tr><td>{{Numero}}</td><td>{{Data}}</td><td>{{Importo}}</td></tr>{{/righe}}
<tr><td>Totale tipo {{Tipo}}: {{totali.Importo}} ({{numeroRighe}})</td></tr></table>{{/gruppi}}
<p>Totale generale: {{totali.Importo}}</p>
</body></html>
)");

class ReportTest : public ::testing::Test
{
protected:
    ReportTest()
    {
        db->EseguiScript(QStringLiteral(
            "CREATE TABLE Spese (Tipo INTEGER, Numero TEXT, Data DATETIME, Operatore TEXT, Importo REAL);"));
        Inserisci(1, "A-1", "2026-03-05", "Alfa", 0.10);
        Inserisci(1, "A-2", "2026-03-06", "Alfa", 0.20);
        Inserisci(1, "A-3", "2026-03-07", "Beta", 1234.5);
        Inserisci(2, "B-1", "2026-04-01", "Alfa", 10);
        Inserisci(2, "B-2", "2026-04-02", "O'Hara", 7.25);
        c->DatabaseAperto = db.Cedi();
        percorsoReport = c.cartella.File("Spese.rpt");
        supporto::ScriviByte(percorsoReport, Definizione.toUtf8());
        report.nomeFileReport = percorsoReport;
        report.filePdf = c.cartella.File("Spese.pdf");
        report.destinazione = Report::Destinazione::FilePdf;
    }

    void Inserisci(int tipo, const char* numero, const char* data, const QString& operatore, double importo)
    {
        db->Esegui(QStringLiteral("INSERT INTO Spese VALUES (?, ?, ?, ?, ?)"),
                   {tipo, QString::fromLatin1(numero), QString::fromLatin1(data), operatore, importo});
    }

    // The text of each page of the PDF written.
    QStringList Pagine()
    {
        QPdfDocument pdf;
        EXPECT_EQ(pdf.load(report.filePdf), QPdfDocument::Error::None);
        QStringList pagine;
        for (int pagina = 0; pagina < pdf.pageCount(); ++pagina) {
            pagine << pdf.getAllText(pagina).text();
        }
        return pagine;
    }

    // What the report's PDF file prints: its text, and the words of the page that it does not print whole,
    // joined by blanks (ParoleSpezzate).
    struct Stampato
    {
        QString testo;
        std::string spezzate;
    };
    // Runs the report into its PDF file and reads it back; every page's text stays within the page's
    // right edge.
    Stampato StampaERileggi()
    {
        report.Esegui();
        QTextDocument documento;
        documento.setHtml(report.UltimoHtml());
        const supporto::StampaLetta stampa = supporto::LeggiStampa(report.filePdf);
        Stampato stampato{stampa.Testo(), {}};
        EXPECT_FALSE(stampato.testo.isEmpty());
        EXPECT_EQ(stampa.OltreIlBordo(), QList<int>{});
        stampato.spezzate = supporto::ParoleSpezzate(documento.toPlainText(), stampato.testo)
                                .join(QLatin1Char(' '))
                                .toStdString();
        return stampato;
    }

    supporto::LocaleTemporaneo locale{supporto::LocaleTemporaneo::Italia()};
    supporto::ContestoDiProva c;
    supporto::DatabaseDiProva db;
    QString percorsoReport;
    Report report{*c};
};

TEST_F(ReportTest, IlPdfRaggruppaETotalizzaAlCentesimoNelFormatoDellaMacchina)
{
    report.ImpostaParametro(0, "");
    report.ImpostaParametro(1, "TITOLO;Elenco spese;True");
    report.ImpostaParametro(2, "periodo;marzo;aprile;True");
    report.Esegui();

    const QStringList pagine = Pagine();
    ASSERT_EQ(pagine.size(), 1);
    const QString testo = pagine.first();
    // The value keeps its own semicolons; the name is matched without regard to case.
    EXPECT_TRUE(testo.contains("Elenco spese marzo;aprile"));
    EXPECT_TRUE(testo.contains("05/03/2026"));
    EXPECT_TRUE(testo.contains("1.234,50"));
    EXPECT_TRUE(testo.contains("Totale tipo 1: 1.234,80 (3)"));
    EXPECT_TRUE(testo.contains("Totale tipo 2: 17,25 (2)"));
    EXPECT_TRUE(testo.contains("Totale generale: 1.252,05"));
    EXPECT_TRUE(testo.contains("Pagina 1 di 1"));
    EXPECT_LT(testo.indexOf("A-3"), testo.indexOf("Tipo 2"));
    // The reports print names and amounts of the user's projects: the file is its owner's only.
    EXPECT_TRUE(supporto::SoloDelProprietario(report.filePdf));
}

TEST_F(ReportTest, GliStessiTestiSuOgniMacchina)
{
    // A half cent, rounded away from zero as the program adds amounts up.
    c->DatabaseAperto->Esegui(
        QStringLiteral("INSERT INTO Spese VALUES (2, 'B-3', '2026-04-03', 'Alfa', 1.005)"));
    report.ImpostaParametro(1, "TITOLO;Elenco spese;True");
    QStringList primi;
    for (const QLocale& macchina : supporto::LocaleTemporaneo::Macchine()) {
        SCOPED_TRACE(macchina.name().toStdString());
        supporto::LocaleTemporaneo guardia(macchina);
        report.Esegui();
        const QStringList pagine = Pagine();
        ASSERT_EQ(pagine.size(), 1);
        for (const char* atteso : {"05/03/2026", "1.234,50", "1,01", "Totale tipo 1: 1.234,80 (3)",
                                   "Totale tipo 2: 18,26 (3)", "Totale generale: 1.253,06"}) {
            EXPECT_TRUE(pagine.first().contains(QLatin1String(atteso))) << atteso;
        }
        if (primi.isEmpty()) {
            primi = pagine;
        }
        EXPECT_EQ(pagine, primi);
    }
}

TEST_F(ReportTest, LaSelezioneEIParametriCambianoLaStampa)
{
    report.selezione = {{"Operatore", QStringLiteral("O'Hara")}};
    report.ImpostaParametro(1, "TITOLO;Solo O'Hara;True");
    report.Esegui();
    EXPECT_TRUE(report.UltimoHtml().contains("Solo O&#39;Hara") ||
                report.UltimoHtml().contains("Solo O&apos;Hara"))
        << report.UltimoHtml().toStdString();
    EXPECT_TRUE(report.UltimoHtml().contains("B-2"));
    EXPECT_FALSE(report.UltimoHtml().contains("B-1"));
    EXPECT_FALSE(report.UltimoHtml().contains("Tipo 1"));
    EXPECT_TRUE(report.UltimoHtml().contains("Totale generale: 7,25"));

    // Two terms, one a number; a cleared parameter shows nothing.
    report.selezione = {{"Operatore", QStringLiteral("Alfa")}, {"Tipo", 1}};
    report.ImpostaParametro(1, "");
    report.Esegui();
    EXPECT_TRUE(report.UltimoHtml().contains("<h1> </h1>"));
    EXPECT_TRUE(report.UltimoHtml().contains("Totale generale: 0,30"));
    EXPECT_FALSE(report.UltimoHtml().contains("A-3"));

    // No row: no group, totals of zero.
    report.selezione = {{"Operatore", QVariant()}};
    report.Esegui();
    EXPECT_FALSE(report.UltimoHtml().contains("<h2>"));
    EXPECT_TRUE(report.UltimoHtml().contains("Totale generale: 0,00"));
}

TEST_F(ReportTest, OgniConfrontoDellaSelezioneELegatoComeValore)
{
    using platform::Confronto;
    struct Caso
    {
        const char* nome;
        platform::SelezioneReport selezione;
        QStringList presenti;
        QStringList assenti;
    };
    const QDate marzo6(2026, 3, 6);
    const Caso casi[] = {
        {">= data", {{"Data", marzo6, Confronto::MaggioreUguale}}, {"A-2", "A-3", "B-1"}, {"A-1"}},
        {"<= data", {{"Data", marzo6, Confronto::MinoreUguale}}, {"A-1", "A-2"}, {"A-3", "B-1"}},
        {"< data", {{"Data", marzo6, Confronto::Minore}}, {"A-1"}, {"A-2", "A-3"}},
        {"> data", {{"Data", marzo6, Confronto::Maggiore}}, {"A-3", "B-2"}, {"A-1", "A-2"}},
        {"<> testo",
         {{"Operatore", QStringLiteral("Alfa"), Confronto::Diverso}},
         {"A-3", "B-2"},
         {"A-1", "B-1"}},
        {"intervallo di un giorno",
         {{"Data", marzo6, Confronto::MaggioreUguale}, {"Data", marzo6, Confronto::MinoreUguale}},
         {"A-2"},
         {"A-1", "A-3"}},
        // A value that reads as SQL stays a value: nothing is equal to it.
        {"valore con apice",
         {{"Operatore", QStringLiteral("x' OR '1'='1"), Confronto::Diverso}},
         {"A-1", "B-2"},
         {}},
        {"diverso da null", {{"Numero", QVariant(), Confronto::Diverso}}, {"A-1", "B-2"}, {}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        report.selezione = caso.selezione;
        report.Esegui();
        for (const QString& numero : caso.presenti) {
            EXPECT_TRUE(report.UltimoHtml().contains(numero)) << numero.toStdString();
        }
        for (const QString& numero : caso.assenti) {
            EXPECT_FALSE(report.UltimoHtml().contains(numero)) << numero.toStdString();
        }
    }
    report.selezione = {{"Data", QVariant(), Confronto::MaggioreUguale}};
    try {
        report.Esegui();
        ADD_FAILURE() << "un confronto d'ordine con null deve fallire";
    } catch (const platform::Errore& errore) {
        EXPECT_EQ(errore.Numero(), Report::ErroreSelezione);
        EXPECT_EQ(errore.Descrizione(), "Confronto con un valore nullo: Data");
    }
}

// The rows reach the template in their groups and outside them, and a column the template names
// only as a section is there too; a column it never names changes nothing.
TEST_F(ReportTest, LeRigheSonoNeiGruppiEFuori)
{
    supporto::ScriviByte(
        percorsoReport,
        QByteArrayLiteral("-- query: SELECT Tipo, Numero, Operatore, Importo FROM Spese\n"
                          "-- ordine: Tipo, Numero\n-- gruppo: Tipo\n-- totali: Importo\n"
                          "<p>{{#gruppi}}[{{Tipo}}:{{#righe}}{{Numero}} {{/righe}}{{totali.Importo}}]"
                          "{{/gruppi}}</p><p>{{#righe}}{{Numero}}{{#Operatore}}={{Operatore}}"
                          "{{/Operatore}} {{/righe}}</p>"));
    report.Esegui();
    EXPECT_TRUE(report.UltimoHtml().contains("<p>[1:A-1 A-2 A-3 1.234,80][2:B-1 B-2 17,25]</p>"))
        << report.UltimoHtml().toStdString();
    EXPECT_TRUE(report.UltimoHtml().contains("<p>A-1=Alfa A-2=Alfa A-3=Beta B-1=Alfa B-2=O&apos;Hara </p>"))
        << report.UltimoHtml().toStdString();
}

TEST_F(ReportTest, LePagineSonoNumerate)
{
    for (int riga = 0; riga < 120; ++riga) {
        c->DatabaseAperto->Esegui(QStringLiteral("INSERT INTO Spese VALUES (3, ?, '2026-05-01', 'Gamma', 1)"),
                                  {QStringLiteral("C-%1").arg(riga, 3, 10, QLatin1Char('0'))});
    }
    report.Esegui();
    const QStringList pagine = Pagine();
    ASSERT_GE(pagine.size(), 2);
    for (int pagina = 0; pagina < pagine.size(); ++pagina) {
        EXPECT_TRUE(
            pagine.at(pagina).contains(QStringLiteral("Pagina %1 di %2").arg(pagina + 1).arg(pagine.size())))
            << pagina;
    }
    EXPECT_TRUE(pagine.last().contains("Totale tipo 3: 120,00 (120)"));
}

// Headings and dates in columns narrower than their words, over a table long enough to be cut
// into consecutive tables: every word and every date prints whole, the narrow columns taking their room from
// the column that can wrap.
TEST_F(ReportTest, NessunaParolaNeDataSpezzataNelleColonneStrette)
{
    supporto::ScriviByte(percorsoReport,
                         QByteArrayLiteral(R"(-- query: SELECT Numero, Data, Operatore, Importo FROM Spese
-- ordine: Numero
<html><body><table width="100%" border="1" cellspacing="0">
<thead><tr><th width="3%">Bloccante</th><th width="3%">Raccomandazione</th><th>Descrizione</th><th width="3%">Data</th><th width="3%">Importo</th></tr></thead>
{{#righe}}<tr><td>{{Numero}}</td><td>{{Operatore}}</td><td>Spesa {{Numero}} sostenuta dall'operatore {{Operatore}} nel periodo di riferimento del progetto</td><td>{{Data}}</td><td>{{Importo}}</td></tr>{{/righe}}
</table></body></html>
)"));
    for (int riga = 0; riga < 120; ++riga) {
        c->DatabaseAperto->Esegui(QStringLiteral("INSERT INTO Spese VALUES (3, ?, '2026-05-01', 'Gamma', 1)"),
                                  {QStringLiteral("C-%1").arg(riga, 3, 10, QLatin1Char('0'))});
    }
    report.Esegui();
    QTextDocument documento;
    documento.setHtml(report.UltimoHtml());
    const QString stampato = Pagine().join(QLatin1Char('\n'));
    const QStringList spezzate = supporto::ParoleSpezzate(documento.toPlainText(), stampato);
    EXPECT_TRUE(spezzate.isEmpty()) << "parole spezzate: " << spezzate.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(stampato.contains(QStringLiteral("01/05/2026")));
    EXPECT_TRUE(stampato.contains(QStringLiteral("Raccomandazione")));
}

// Narrow columns of codes that a line could break after a hyphen ("RIC-B-10"), of amounts that it
// could break after a point ("3.337,40") and of single-word headings, over a table long enough to be
// cut into consecutive tables whose columns come from a sample of its rows, with one reference in a
// note too long for any column: that reference alone breaks; every heading, code, amount and other
// word prints whole, and nothing lies beyond the page's edge.
TEST_F(ReportTest, SoloLaParolaTroppoLungaSiSpezza)
{
    const QString lunga =
        QStringLiteral("verbale_di_verifica_amministrativa_in_loco_numero_0001234_del_01_03_2021_"
                       "protocollo_regionale_della_formazione");
    supporto::ScriviByte(percorsoReport,
                         QByteArrayLiteral(R"(-- query: SELECT Numero, Data, Operatore, Importo FROM Spese
-- ordine: Data, Numero
<html><body><table width="100%" border="1" cellspacing="0">
<thead><tr><th width="2%">Numero</th><th width="2%">Bloccante</th><th>Controllo</th><th width="2%">Indicatore</th><th width="2%">Importo</th><th width="10%">Raccomandazione</th><th width="2%">Compilata</th></tr></thead>
{{#righe}}<tr><td>{{Numero}}</td><td>S</td><td>Controllo della spesa {{Numero}} del {{Data}}</td><td>C01</td><td align="right">{{Importo}}</td><td>{{Operatore}}</td><td>SI</td></tr>{{/righe}}
</table></body></html>
)"));
    c->DatabaseAperto->Esegui(QStringLiteral("DELETE FROM Spese"));
    for (int riga = 0; riga < 120; ++riga) {
        // The widest codes and amounts come last, far from the rows the columns are sized on.
        c->DatabaseAperto->Esegui(
            QStringLiteral("INSERT INTO Spese VALUES (1, ?, ?, ?, ?)"),
            {riga < 110 ? QStringLiteral("RIC-A-%1").arg(riga % 10) : QStringLiteral("RIC-BW-%1").arg(riga),
             QDate(2026, 1, 1).addDays(riga).toString(Qt::ISODate),
             riga == 3 ? QStringLiteral("Vedi ") + lunga : QStringLiteral("nessuna"),
             riga < 110 ? 1.5 : 3337.4 + riga});
    }
    const Stampato stampato = StampaERileggi();
    ASSERT_TRUE(stampato.testo.contains(QStringLiteral("RIC-BW-119"))) << stampato.testo.toStdString();
    EXPECT_EQ(stampato.spezzate, lunga.toStdString());
}

// A code too long for any room the page can give its column (ten of them side by side): the words
// of that page may break, so that nothing lies beyond the page's right edge, also when the table is
// long enough to be cut into consecutive tables; a page whose words fit keeps them whole.
TEST_F(ReportTest, SoloUnaParolaPiuLargaDellaPaginaSiSpezza)
{
    struct Caso
    {
        int colonne;
        int righe;
        bool intere;
    };
    for (const Caso caso : {Caso{10, 5, false}, Caso{10, 120, false}, Caso{2, 120, true}}) {
        SCOPED_TRACE(testing::Message() << caso.colonne << " colonne, " << caso.righe << " righe");
        c->DatabaseAperto->Esegui(QStringLiteral("DELETE FROM Spese"));
        for (int riga = 0; riga < caso.righe; ++riga) {
            c->DatabaseAperto->Esegui(
                QStringLiteral("INSERT INTO Spese VALUES (1, ?, '2026-03-05', 'Alfa', 1)"),
                {QStringLiteral("A-%1").arg(riga)});
        }
        QString celle;
        for (int colonna = 0; colonna < caso.colonne; ++colonna) {
            celle += QStringLiteral("<td width=\"10%\">IT60X054281110100000012345%1</td>").arg(colonna);
        }
        supporto::ScriviByte(percorsoReport,
                             QStringLiteral("-- query: SELECT Numero FROM Spese\n<table width=\"100%\" "
                                            "border=\"1\">{{#righe}}<tr><td>{{Numero}}</td>%1</tr>{{/righe}}"
                                            "</table>")
                                 .arg(celle)
                                 .toUtf8());
        EXPECT_EQ(StampaERileggi().spezzate.empty(), caso.intere);
    }
}

// A long list cut into consecutive tables whose columns come from a sample of its rows, written at
// 1200 dpi: a reference of wide letters ("WWW...") is shorter in characters than the references the
// sample is taken from, so the sample leaves its column narrower than that word. Its column widens
// on the page, taking the room from the descriptions, and the reference, every date, amount and
// number print whole.
TEST_F(ReportTest, UnaParolaLargaFuoriDalCampioneNonSiSpezza)
{
    supporto::ScriviByte(percorsoReport,
                         QByteArrayLiteral(R"(-- query: SELECT Numero, Data, Operatore, Importo FROM Spese
-- ordine: Numero
<html><body><table width="100%" border="1" cellspacing="0">
<thead><tr><th>Numero</th><th>Data</th><th>Riferimento</th><th>Descrizione</th><th>Importo</th></tr></thead>
{{#righe}}<tr><td>{{Numero}}</td><td>{{Data}}</td><td>{{Operatore}}</td><td>Spesa {{Numero}} sostenuta nel periodo di riferimento del progetto approvato</td><td align="right">{{Importo}}</td></tr>{{/righe}}
</table></body></html>
)"));
    const QString larga = QStringLiteral("WWWWWWWWWWWW");
    c->DatabaseAperto->Esegui(QStringLiteral("DELETE FROM Spese"));
    for (int riga = 0; riga < 120; ++riga) {
        c->DatabaseAperto->Esegui(QStringLiteral("INSERT INTO Spese VALUES (1, ?, ?, ?, ?)"),
                                  {QStringLiteral("N-%1").arg(riga, 3, 10, QLatin1Char('0')),
                                   QDate(2026, 1, 1).addDays(riga).toString(Qt::ISODate),
                                   riga == 115 ? larga : QStringLiteral("illimitatamente"), 1234.5 + riga});
    }
    const Stampato stampato = StampaERileggi();
    ASSERT_TRUE(stampato.testo.contains(QStringLiteral("N-119"))) << stampato.testo.toStdString();
    EXPECT_EQ(stampato.spezzate, "");
}

// A list of the expenses in a table with ruled cells, of the header's cells and a row's.
QByteArray Lista(const char* intestazione, const char* riga)
{
    return QByteArrayLiteral(R"(-- query: SELECT Numero, Data, Importo FROM Spese
-- ordine: Numero
<html><head><style>
table.elenco { border-collapse: collapse; }
table.elenco th, table.elenco td { border: 1px solid black; padding: 3px; }
</style></head><body><table class="elenco" width="100%" cellspacing="0">
<thead><tr>)") +
           intestazione + "</tr></thead>\n{{#righe}}<tr>" + riga +
           "</tr>{{/righe}}\n</table></body></html>\n";
}

// A list of a long invoice number, four dates and three amounts a row beside five columns of long words:
// printed upright, too wide for the page at its smallest text.
const QByteArray ListaLarga = Lista(
    "<th>Fattura</th><th>Data</th><th>Dal</th><th>Al</th><th>Pagato</th><th>Importo</th><th>Imponibile</th>"
    "<th>IVA</th><th>Oggetto</th><th>Esito</th><th>Nota</th><th>Verifica</th><th>Motivo</th>",
    "<td>FT-{{Numero}}/2019/PROT/000013</td><td>{{Data}}</td><td>{{Data}}</td><td>{{Data}}</td><td>{{Data}}</"
    "td>"
    "<td align=\"right\">{{Importo}}</td><td align=\"right\">{{Importo}}</td><td "
    "align=\"right\">{{Importo}}</td>"
    "<td>rendicontazione</td><td>amministrativa</td><td>documentazione</td><td>autorizzazione</td>"
    "<td>responsabilità</td>");

// A list of four dates and four amounts a row beside eight codes without a separator, each narrower than an
// amount: printed upright at its smallest text, its dates and amounts, its widest words, leave no room beside
// them for a readable part of each code, so that no sharing of the page holds it.
const QByteArray ListaDiCodici = Lista(
    "<th>Data</th><th>Dal</th><th>Al</th><th>Pagato</th><th>Importo</th><th>Imponibile</th><th>IVA</th>"
    "<th>Saldo</th><th>CIG</th><th>CUP</th><th>Conto</th><th>Sede</th><th>Corso</th><th>Aula</th><th>Ente</"
    "th>"
    "<th>Lotto</th>",
    "<td>{{Data}}</td><td>{{Data}}</td><td>{{Data}}</td><td>{{Data}}</td><td align=\"right\">{{Importo}}</td>"
    "<td align=\"right\">{{Importo}}</td><td align=\"right\">{{Importo}}</td><td "
    "align=\"right\">{{Importo}}</td>"
    "<td>Z4F1A2B3C</td><td>J12B3456K</td><td>CC0012345</td><td>SD77K1M2N</td><td>CR2019A7X</td>"
    "<td>AU12BX9YZ</td><td>EN9K2M4P6</td><td>LT5R8S2T4</td>");

// A list of sixteen amounts a row beside two columns of long words: printed upright, even half its size
// leaves no room beside its amounts for a readable part of each word.
const QByteArray ListaDiImporti =
    Lista(QByteArray("<th>Oggetto</th><th>Nota</th>") + QByteArray("<th>Importo</th>").repeated(16),
          QByteArray("<td>rendicontazione</td><td>amministrativa</td>") +
              QByteArray("<td align=\"right\">{{Importo}}</td>").repeated(16));

// The wide lists printed upright, their amounts over a million. The first shares the page by the words
// that must stay whole: its invoice number breaks at its separators, every date and amount keeps its room
// and prints whole, the long words break, each column keeping room for a readable part of them. The second
// no sharing holds at the smallest size the lists print in: its text prints smaller still, its codes break
// anywhere and its headings keep a readable room, never a date or an amount, though these are wider. The
// third not even at half its size: its words break anywhere and its type shrinks as far as its amounts need.
TEST_F(ReportTest, UnaListaTroppoLargaNonSpezzaDateNeImporti)
{
    struct Caso
    {
        const char* nome;
        QByteArray lista;
        const char* spezzate;
    };
    c->DatabaseAperto->Esegui(QStringLiteral("UPDATE Spese SET Importo = Importo + 1234567"));
    for (const Caso& caso :
         {Caso{"codici con separatori", ListaLarga,
               "FT-A-1/2019/PROT/000013 rendicontazione amministrativa documentazione autorizzazione "
               "responsabilità FT-A-2/2019/PROT/000013 FT-A-3/2019/PROT/000013 "
               "FT-B-1/2019/PROT/000013 FT-B-2/2019/PROT/000013"},
          Caso{"codici senza separatori", ListaDiCodici,
               "Z4F1A2B3C J12B3456K CC0012345 SD77K1M2N CR2019A7X AU12BX9YZ EN9K2M4P6 LT5R8S2T4"},
          Caso{"importi in ogni colonna", ListaDiImporti, "Oggetto Nota rendicontazione amministrativa"}}) {
        SCOPED_TRACE(caso.nome);
        supporto::ScriviByte(percorsoReport, caso.lista);
        EXPECT_EQ(StampaERileggi().spezzate, caso.spezzate);
    }
}

// The wide list with words whose later letters are wider than their first six ("FUNZIONAMENTO", whose
// "NAMENT" is wider than "FUNZIO", and a word of 85 letters), printed upright at a screen's and at a
// printer's highest resolution: every line of a broken word but its last holds six letters or more (a
// column given the width of a word's first six letters put five on some of its lines: "FUNZIO" "NAMEN" "TO").
TEST_F(ReportTest, OgniRigaDiUnaParolaSpezzataTieneSeiLettere)
{
    const QString lunga = QStringLiteral("PRECIPITEVOLISSIMEVOLMENTE") +
                          QStringLiteral("MWOSOANHMENT").repeated(4) + QStringLiteral("FUNZIONAMENTOLMEN");
    ASSERT_EQ(lunga.size(), 91);
    QByteArray lista = ListaLarga;
    lista.replace("rendicontazione", lunga.toUtf8()).replace("amministrativa", "FUNZIONAMENTO");
    supporto::ScriviByte(percorsoReport, lista);
    supporto::ReportDaStampare stampa(*c);
    stampa.nomeFileReport = percorsoReport;
    stampa.Esegui();
    ASSERT_NE(stampa.documento, nullptr);
    QTextDocument documento;
    documento.setHtml(stampa.UltimoHtml());
    const QString pdf = c.cartella.File("parole.pdf");
    for (const int risoluzione : {96, 2400}) {
        SCOPED_TRACE(risoluzione);
        {
            QPdfWriter scrittore(pdf);
            scrittore.setResolution(risoluzione);
            scrittore.setPageLayout(Report::Impaginazione(false));
            Report::DisegnaPagine(*stampa.documento, scrittore);
        }
        const QString stampato = supporto::TestoPdf(pdf);
        const std::map<QString, qsizetype> righe =
            supporto::RigheCorteDelleParoleSpezzate(documento.toPlainText(), stampato);
        EXPECT_EQ(righe.count(lunga), 1U);
        // The codes break after their separators, into pieces of any length.
        QStringList strette;
        for (const auto& [parola, lettere] : righe) {
            if (lettere < 6 && !parola.contains(QLatin1Char('/'))) {
                strette << QStringLiteral("%1 (%2)").arg(parola).arg(lettere);
            }
        }
        EXPECT_EQ(strette.join(QLatin1Char(' ')).toStdString(), "");
    }
}

// Every PDF file written lays out a copy of the document: the wide list written upright (its text smaller,
// its long words broken, its columns fixed for that page), then across, prints across what a document fresh
// from the template prints.
TEST_F(ReportTest, OgniPdfScrittoImpaginaLaSuaCopia)
{
    supporto::ScriviByte(percorsoReport, ListaLarga);
    const auto Documento = [this] {
        supporto::ReportDaStampare stampa(*c);
        stampa.nomeFileReport = percorsoReport;
        stampa.Esegui();
        return std::move(stampa.documento);
    };
    const std::unique_ptr<QTextDocument> documento = Documento();
    ASSERT_NE(documento, nullptr);
    const QString verticale = c.cartella.File("verticale.pdf");
    const QString orizzontale = c.cartella.File("orizzontale.pdf");
    const QString nuovo = c.cartella.File("nuovo.pdf");
    Report::ScriviPdf(*documento, verticale, false);
    Report::ScriviPdf(*documento, orizzontale, true);
    Report::ScriviPdf(*Documento(), nuovo, true);
    ASSERT_FALSE(supporto::ImprontaPdf(nuovo).isEmpty());
    EXPECT_EQ(supporto::DifferenzaStampe(supporto::ImprontaPdf(orizzontale), supporto::ImprontaPdf(nuovo)),
              "");
}

// A long list whose descriptions wrap to up to seven lines, one of them to pages: every row a page
// can hold prints on one page, its number with its first and last words, so that no page opens
// with the rest of a row whose number is on the page before; the header opens every page; the row
// taller than a page prints whole over its pages.
TEST_F(ReportTest, UnaRigaNonVieneTagliataDalPiedeDellaPagina)
{
    supporto::ScriviByte(percorsoReport,
                         QByteArrayLiteral(R"(-- query: SELECT Numero, Data, Operatore, Importo FROM Spese
-- ordine: Numero
<html><head><style>
table.elenco { border-collapse: collapse; }
table.elenco th, table.elenco td { border: 1px solid black; padding: 3px; }
</style></head><body><h1>Elenco</h1>
<table class="elenco" width="100%" cellspacing="0">
<thead><tr><th width="12%">Numero</th><th width="12%">Data</th><th>Descrizione</th><th width="14%">Importo</th></tr></thead>
{{#righe}}<tr><td>{{Numero}}</td><td>{{Data}}</td><td>{{Operatore}}</td><td align="right">{{Importo}}</td></tr>{{/righe}}
</table></body></html>
)"));
    constexpr int Righe = 150;
    constexpr int Lunghissima = 70;
    const auto numero = [](int riga) { return QStringLiteral("%1").arg(riga, 3, 10, QLatin1Char('0')); };
    c->DatabaseAperto->Esegui(QStringLiteral("DELETE FROM Spese"));
    for (int riga = 0; riga < Righe; ++riga) {
        const int parole = riga == Lunghissima ? 1500 : (riga % 6) * 12;
        const QString descrizione = QStringLiteral("inizio") + numero(riga) +
                                    QStringLiteral(" spesa").repeated(parole) + QStringLiteral(" fine") +
                                    numero(riga);
        c->DatabaseAperto->Esegui(QStringLiteral("INSERT INTO Spese VALUES (1, ?, '2026-05-01', ?, 1)"),
                                  {QStringLiteral("N-") + numero(riga), descrizione});
    }

    report.Esegui();

    const QStringList pagine = Pagine();
    ASSERT_GE(pagine.size(), 5);
    const auto pagina = [&](const QString& testo) {
        for (int p = 0; p < pagine.size(); ++p) {
            if (pagine.at(p).contains(testo)) {
                return p;
            }
        }
        return -1;
    };
    for (int riga = 0; riga < Righe; ++riga) {
        SCOPED_TRACE(numero(riga).toStdString());
        const int primaParola = pagina(QStringLiteral("inizio") + numero(riga));
        const int ultimaParola = pagina(QStringLiteral("fine") + numero(riga));
        EXPECT_EQ(pagina(QStringLiteral("N-") + numero(riga)), primaParola);
        ASSERT_GE(primaParola, 0);
        if (riga == Lunghissima) {
            EXPECT_GT(ultimaParola, primaParola);
        } else {
            EXPECT_EQ(ultimaParola, primaParola);
        }
    }
    for (int p = 0; p < pagine.size(); ++p) {
        EXPECT_TRUE(pagine.at(p).contains(QStringLiteral("Descrizione"))) << p;
    }
}

TEST_F(ReportTest, OgniGuastoEUnErroreConNumeroEDescrizione)
{
    struct Caso
    {
        const char* nome;
        std::function<void()> prepara;
        long numero;
        QString descrizione;
    };
    const QString mancante = c.cartella.File("Manca.rpt");
    const auto Riscrivi = [this](const QString& testo) {
        supporto::ScriviByte(percorsoReport, testo.toUtf8());
    };
    const Caso casi[] = {
        {"file mancante", [&] { report.nomeFileReport = mancante; }, 53,
         "File non trovato: " + QDir::toNativeSeparators(mancante)},
        {"parametro sconosciuto", [&] { report.ImpostaParametro(3, "ANNO;2026;True"); },
         Report::ErroreParametro, "Parametro sconosciuto: ANNO"},
        {"parametro senza valore", [&] { report.ImpostaParametro(1, "TITOLO"); }, Report::ErroreParametro,
         "Parametro non valido: TITOLO"},
        {"campo di selezione",
         [&] {
             report.selezione = {{"Tipo = 1 OR 1", 1}};
         },
         Report::ErroreSelezione, "Campo di selezione non valido: Tipo = 1 OR 1"},
        {"campo assente",
         [&] {
             report.selezione = {{"Assente", 1}};
         },
         1, "no such column: Assente"},
        {"query errata", [&] { Riscrivi("-- query: SELECT * FROM Nessuna\n<p/>"); }, 1,
         "no such table: Nessuna"},
        {"senza query", [&] { Riscrivi("-- gruppo: Tipo\n<p/>"); }, Report::ErroreDefinizione,
         "Report non valido, manca la query: " + QDir::toNativeSeparators(percorsoReport)},
        {"modello errato", [&] { Riscrivi("-- query: Spese\n{{#gruppi}}"); }, Report::ErroreDefinizione,
         "Report non valido: Unclosed section \"gruppi\" at 0"},
        {"totale sconosciuto", [&] { Riscrivi("-- query: Spese\n-- totali: Costo\n<p/>"); },
         Report::ErroreDefinizione, "Colonna dei totali sconosciuta: Costo"},
        {"anteprima senza finestre", [&] { report.destinazione = Report::Destinazione::Anteprima; },
         Report::ErroreStampa, "Anteprima di stampa non disponibile"},
        {"base dati chiusa", [&] { c->DatabaseAperto->Chiudi(); }, 21, "Base dati non aperta"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Riscrivi(Definizione);
        report.nomeFileReport = percorsoReport;
        report.selezione.clear();
        report.destinazione = Report::Destinazione::FilePdf;
        report.filePdf = c.cartella.File("Guasto.pdf");
        for (int indice = 0; indice < 4; ++indice) {
            report.ImpostaParametro(indice, "");
        }
        QFile::remove(report.filePdf);
        caso.prepara();
        const platform::Errore errore = supporto::ErroreDi([&] { report.Esegui(); });
        EXPECT_EQ(errore.Numero(), caso.numero);
        EXPECT_EQ(errore.Descrizione(), caso.descrizione);
        EXPECT_FALSE(QFile::exists(report.filePdf));
    }
}

// Each shared edge is drawn once, by the cell on its left or above, with the wider of the two
// borders, as collapsing would; the outer edges stay; a table with separate borders is left alone.
TEST(SeparaBordiCollassatiTest, OgniLatoComuneEDisegnatoUnaVoltaColBordoPrevalente)
{
    QTextDocument documento;
    documento.setHtml(QStringLiteral(
        "<table style=\"border-collapse: collapse\" cellspacing=\"2\">"
        "<thead><tr><th style=\"border: 1px solid black\">A</th><th style=\"border: 1px solid black\">B</th>"
        "</tr></thead>"
        "<tr><td style=\"border: 1px solid black\">1</td><td style=\"border: 3px solid red\">2</td></tr>"
        "<tr><td colspan=\"2\" style=\"border: 1px solid black\">3</td></tr></table>"
        "<table cellspacing=\"0\"><tr><td style=\"border: 1px solid black\">4</td>"
        "<td style=\"border: 1px solid black\">5</td></tr></table>"));
    const QList<QTextFrame*> tabelle = documento.rootFrame()->childFrames();
    ASSERT_EQ(tabelle.size(), 2);
    auto* collassata = qobject_cast<QTextTable*>(tabelle.at(0));
    auto* separata = qobject_cast<QTextTable*>(tabelle.at(1));
    ASSERT_TRUE(collassata && separata);
    ASSERT_TRUE(collassata->format().borderCollapse());

    Report::SeparaBordiCollassati(documento);

    EXPECT_FALSE(collassata->format().borderCollapse());
    EXPECT_EQ(collassata->format().cellSpacing(), 0);
    EXPECT_EQ(collassata->format().headerRowCount(), 1);
    const auto Cella = [&](int r, int c) { return collassata->cellAt(r, c).format().toTableCellFormat(); };
    // Header: the edge between A and B once; the edge under B takes the wider red border of 2.
    EXPECT_EQ(Cella(0, 0).leftBorder(), 1);
    EXPECT_EQ(Cella(0, 0).topBorder(), 1);
    EXPECT_EQ(Cella(0, 0).rightBorder(), 1);
    EXPECT_EQ(Cella(0, 1).leftBorder(), 0);
    EXPECT_EQ(Cella(0, 1).bottomBorder(), 3);
    EXPECT_EQ(Cella(0, 1).bottomBorderBrush().color(), QColor(Qt::red));
    EXPECT_EQ(Cella(0, 1).rightBorder(), 1);
    // Body: 1 hands its right edge the red border of 2; the spanning row below keeps its outer edges.
    EXPECT_EQ(Cella(1, 0).topBorder(), 0);
    EXPECT_EQ(Cella(1, 0).rightBorder(), 3);
    EXPECT_EQ(Cella(1, 1).leftBorder(), 0);
    EXPECT_EQ(Cella(1, 1).bottomBorder(), 3);
    EXPECT_EQ(Cella(1, 1).rightBorder(), 3);
    EXPECT_EQ(Cella(2, 0).topBorder(), 0);
    EXPECT_EQ(Cella(2, 0).leftBorder(), 1);
    EXPECT_EQ(Cella(2, 0).rightBorder(), 1);
    EXPECT_EQ(Cella(2, 0).bottomBorder(), 1);

    EXPECT_FALSE(separata->format().borderCollapse());
    EXPECT_EQ(separata->cellAt(0, 1).format().toTableCellFormat().leftBorder(), 1);
}

} // namespace

namespace {

const QString DefinizioneConParametri =
    QStringLiteral(R"(-- Expenses up to a date, with a quoted colon that is no parameter.
-- query: SELECT Numero, 'ore 10:30' AS Nota FROM Spese
-- query: WHERE Data <= :FINO_A AND (:TUTTI = 1 OR Tipo = :TIPO) AND Operatore <> ':NESSUNO'
-- ordine: Numero
<html><body>{{#righe}}<p>{{Numero}} {{Nota}}</p>{{/righe}}</body></html>
)");

} // namespace

TEST_F(ReportTest, IParametriDellaQuerySonoLegatiColLoroTipo)
{
    supporto::ScriviByte(percorsoReport, DefinizioneConParametri.toUtf8());
    struct Caso
    {
        QDate finoA;
        int tutti;
        int tipo;
        const char* attesi;
    };
    const Caso casi[] = {
        {QDate(2026, 3, 6), 1, 0, "A-1 A-2"},
        {QDate(2026, 4, 30), 0, 2, "B-1 B-2"},
        {QDate(2026, 4, 1), 0, 2, "B-1"},
        {QDate(2026, 2, 1), 1, 0, ""},
    };
    for (const Caso& caso : casi) {
        report.parametriQuery = {{"FINO_A", caso.finoA}, {"TUTTI", caso.tutti}, {"TIPO", caso.tipo}};
        report.Esegui();
        QStringList numeri;
        static const QRegularExpression riga(QStringLiteral("<p>(\\S+) ore 10:30</p>"));
        for (const QRegularExpressionMatch& m : riga.globalMatch(report.UltimoHtml())) {
            numeri << m.captured(1);
        }
        EXPECT_EQ(numeri.join(QLatin1Char(' ')), QString::fromLatin1(caso.attesi))
            << caso.finoA.toString().toStdString();
    }
    // The selection's marks follow the query's: both are bound in place.
    report.parametriQuery = {{"FINO_A", QDate(2026, 4, 30)}, {"TUTTI", 1}, {"TIPO", 0}};
    report.selezione = {{QStringLiteral("Numero"), QStringLiteral("B-2")}};
    report.Esegui();
    EXPECT_TRUE(report.UltimoHtml().contains(QStringLiteral("B-2 ore")));
    EXPECT_FALSE(report.UltimoHtml().contains(QStringLiteral("A-1 ore")));
}

TEST_F(ReportTest, UnParametroDellaQuerySenzaValoreOSenzaNomeEUnErrore)
{
    supporto::ScriviByte(percorsoReport, DefinizioneConParametri.toUtf8());
    const std::map<QString, QVariant> casi[] = {
        {{"FINO_A", QDate(2026, 4, 30)}, {"TUTTI", 1}},
        {{"FINO_A", QDate(2026, 4, 30)}, {"TUTTI", 1}, {"TIPO", 1}, {"NESSUNO", 1}},
    };
    for (const auto& valori : casi) {
        report.parametriQuery = valori;
        try {
            report.Esegui();
            ADD_FAILURE() << "no error";
        } catch (const platform::Errore& errore) {
            EXPECT_EQ(errore.Numero(), Report::ErroreParametro);
        }
    }
}
