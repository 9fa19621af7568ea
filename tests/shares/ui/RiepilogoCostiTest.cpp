/*
 * Drives the cost summary window through its two grids, the summary by macro-voce and voce and the
 * list of shares behind the selected row, and compares them with the fixture's data. A test
 * prepares the context, then opens the window through Apri or through the blocking
 * ApriRiepilogoCosti. Picking a project refills the summary, the total and the list; picking a
 * summary row refills the list. Answers must be queued before the action that raises the question,
 * because it is answered while that action runs.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "../FixtureRiepilogo.h"
#include "platform/FineProgramma.h"
#include "shares/ui/GrigliaFrazioni.h"
#include "shares/ui/ModelloQuoteRiepilogo.h"
#include "shares/ui/ModelloRiepilogo.h"
#include "shares/ui/RiepilogoCosti.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"
#include "support/LocaleTemporaneo.h"

using namespace shares;
using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

namespace {

const QString kNessunCosto = QStringLiteral("Non ci sono Costi Consuntivati Disponibili.\r\n Continuare ?");

class RiepilogoCostiTest : public supporto::FixtureRiepilogo
{
protected:
    // Applica runs first because the window is built on the context it works on. The window is
    // shown without a modal loop, so the test keeps control while it is open. The exposure check
    // is an EXPECT because an ASSERT cannot return from a function with a result.
    std::unique_ptr<RiepilogoCosti> Apri(const AperturaRiepilogo& apertura)
    {
        apertura.Applica(c.ctx());
        auto w = std::make_unique<RiepilogoCosti>(c.ctx());
        w->Form_Load();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    // The summary as shown: columns 1 to 4 of each row joined by "|".
    static QStringList Riepilogo(RiepilogoCosti& w)
    {
        QStringList righe;
        for (int r = 0; r < w.Riepilogo().rowCount(); ++r) {
            QStringList celle;
            for (int col = 1; col <= 4; ++col) {
                celle << w.Riepilogo().index(r, col).data().toString();
            }
            righe << celle.join(QLatin1Char('|'));
        }
        return righe;
    }
    // The documents grid as "macro/voce/number".
    static QStringList Documenti(RiepilogoCosti& w)
    {
        QStringList righe;
        for (int r = 0; r < w.Quote().rowCount(); ++r) {
            // A row with columns 1, 2 and 8 empty comes out as "//", while a grid without rows
            // gives an empty list; the tests rely on that difference.
            righe << QStringLiteral("%1/%2/%3")
                         .arg(w.Quote().Testo(r, 1), w.Quote().Testo(r, 2), w.Quote().Testo(r, 8));
        }
        return righe;
    }
    static void CliccaCella(GrigliaFrazioni* griglia, int riga, int colonna)
    {
        const QModelIndex indice = griglia->model()->index(riga, colonna);
        // The click needs viewport coordinates, and visualRect gives a point inside the viewport
        // only once the cell has been scrolled into view.
        griglia->scrollTo(indice);
        QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, griglia->visualRect(indice).center());
    }
    // Compares whole texts, line breaks included, and counts repeats, which a look at the last
    // message could not show.
    int Domande(const QString& testo) const
    {
        int n = 0;
        for (const auto& m : c.messaggi.Mostrati()) {
            n += m.testo == testo ? 1 : 0;
        }
        return n;
    }

    supporto::LocaleTemporaneo locale{supporto::LocaleTemporaneo::Italia()};
};

} // namespace

// ApriRiepilogoCosti returns after the window closes, so the checks are handed over beforehand and
// run inside the call. They end by pressing the exit button to let it return.
TEST_F(RiepilogoCostiTest, DalMenuGiustificativiMostraIlPrimoProgettoConLeSueQuote)
{
    c->NumDetermina = QStringLiteral("D-7");
    c->DataDetermina = QStringLiteral("01/02/2099");
    c->NumProtAtto = QStringLiteral("PR-1");
    bool aperta = false;
    supporto::QuandoAperta<RiepilogoCosti>([&](RiepilogoCosti& w) {
        aperta = true;
        EXPECT_EQ(w.windowTitle(), "Riepilogo Costi");
        EXPECT_EQ(w.lblDatoNprat->text(), " P1 ");
        EXPECT_EQ(w.lblDatoDirett->text(), " 99 ");
        EXPECT_EQ(w.lblDatoAnnoGest->text(), " 2099 ");
        EXPECT_EQ(w.lblDatoNdetermina->text(), " D-7 ");
        EXPECT_EQ(w.lblDatodel->text(), " 01/02/2099 ");
        EXPECT_EQ(w.lblDatoNprotAttodiAdesione->text(), " PR-1 ");
        EXPECT_EQ(w.lblProgetto->text(), " PRIMO PROGETTO");
        // The documents' area shows no period.
        EXPECT_FALSE(w.lblAnnoSolare->isVisible());
        EXPECT_FALSE(w.lblDatoTrimestreSolare->isVisible());
        ASSERT_EQ(w.cmbProgetto->count(), 4);
        EXPECT_EQ(w.cmbProgetto->itemText(2), "3 - 2099 - TERZO PROGETTO");
        EXPECT_EQ(w.cmbProgetto->currentIndex(), 0);
        EXPECT_EQ(w.lblAsse->text(), " E ");
        EXPECT_EQ(w.lblMisura->text(), " 1 ");
        EXPECT_EQ(w.lblLinea->text(), " 3 ");
        EXPECT_EQ(w.lblAzione->text(), " 1 ");
        EXPECT_EQ(w.lblSubAzione->text(), " A ");
        // Two holders on one cost item give two rows; amounts in the machine's format.
        EXPECT_EQ(Riepilogo(w),
                  QStringList({"20|1|PROGETTAZIONE|7,00", "20|1|PROGETTAZIONE|150,00", "20|2|DOCENZA|70,00",
                               "20||PREPARAZIONE|227,00", "62|1|FORFAIT|8,00", "62||COSTI INDIRETTI|8,00"}));
        EXPECT_EQ(w.Riepilogo().headerData(3, Qt::Horizontal).toString(), "Descrizione voce di costo");
        // Row 3 is the subtotal of macro-voce 20, recognisable by its empty voce column: 7 + 150 +
        // 70 = 227. It is painted pale yellow with a bold amount, while the cost-item row checked
        // below returns no background at all.
        EXPECT_EQ(w.Riepilogo().index(3, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192));
        EXPECT_TRUE(w.Riepilogo().index(3, 4).data(Qt::FontRole).value<QFont>().bold());
        EXPECT_FALSE(w.Riepilogo().index(3, 2).data(Qt::FontRole).value<QFont>().bold());
        EXPECT_FALSE(w.Riepilogo().index(0, 3).data(Qt::BackgroundRole).isValid());
        EXPECT_NE(w.Riepilogo().index(0, 4).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, 0);
        // Row 1 picked across the columns, and its shares listed.
        EXPECT_EQ(w.FlexGrCostisostenuti->currentIndex().row(), 0);
        EXPECT_EQ(w.FlexGrCostisostenuti->selectionModel()->selectedIndexes().size(), 5);
        // Rows 0 and 1 both belong to item 20/1, and the list goes by item: it holds the same
        // three shares that the macro-voce row lists for 20/1. Document 000001 occurs twice, so
        // its number does not identify a share.
        EXPECT_EQ(Documenti(w), QStringList({"20/1/000001", "20/1/000001", "20/1/000002"}));
        EXPECT_EQ(w.Quote().headerData(8, Qt::Horizontal).toString(),
                  "Identificativo interno del giustificativo");
        EXPECT_EQ(w.Quote().Testo(1, 3), "F-1");
        EXPECT_EQ(w.Quote().Testo(1, 10), "15/03/2023");
        EXPECT_EQ(w.Quote().Testo(1, 12), "1.000,00");
        // The total is not a sum of the visible rows: the subtotals give 227 + 8 = 235,00 and the
        // label shows 246,00.
        EXPECT_EQ(w.lblCosti->text(), "246,00");
        supporto::VerificaImpaginazione(w, "giustificativi");
        supporto::Clicca(w, "SSCommandHelp");
        supporto::ExpectMessaggio(
            c.messaggi,
            "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova "
            "nella cartella " +
                supporto::Nativo(c->CartellaProgramma()),
            "TORVEXIN", Icona::Nessuna);
        QTest::keyClick(w.FlexGrCostisostenuti, Qt::Key_F1);
        EXPECT_EQ(c.messaggi.Mostrati().size(), 2u);
        supporto::Clicca(w, "SSCommandEsci");
    });
    // A value unlike the expected 21 proves that the opening replaces it.
    c->IdAttivitaRiepilogo = 999;
    ApriRiepilogoCosti(c.ctx(), AperturaRiepilogo::DaMenuGiustificativi(c.ctx()), nullptr);
    EXPECT_TRUE(aperta);
    EXPECT_EQ(c->IdAttivitaRiepilogo, 21);
    EXPECT_EQ(c->AreaLavoro, "GIUSTIFICATIVI");
}

TEST_F(RiepilogoCostiTest, GliStessiTestiSuOgniMacchina)
{
    // Each pass builds a new window under another machine locale. The guard is declared before the
    // window, so it outlives it.
    for (const QLocale& macchina : supporto::LocaleTemporaneo::Macchine()) {
        SCOPED_TRACE(macchina.name().toStdString());
        supporto::LocaleTemporaneo guardia(macchina);
        auto w = Apri(AperturaRiepilogo::DaRendicon(c.ctx()));
        EXPECT_EQ(Riepilogo(*w),
                  QStringList({"20|1|PROGETTAZIONE|7,00", "20|1|PROGETTAZIONE|150,00", "20|2|DOCENZA|70,00",
                               "20||PREPARAZIONE|227,00", "62|1|FORFAIT|8,00", "62||COSTI INDIRETTI|8,00"}));
        EXPECT_EQ(w->Quote().Testo(1, 10), "15/03/2023");
        EXPECT_EQ(w->Quote().Testo(1, 12), "1.000,00");
        EXPECT_EQ(w->lblCosti->text(), "246,00");
    }
}

TEST_F(RiepilogoCostiTest, LeMosseDellUtenteApronoLeQuoteQuelleDelProgrammaNo)
{
    auto w = Apri(AperturaRiepilogo::DaRendicon(c.ctx()));
    // The testers watch the models' signals and abort on an inconsistent change, so they must be
    // attached before the clicks that refill the grids. Declared after the window, they are
    // destroyed before it.
    QAbstractItemModelTester tester1(&w->Riepilogo(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester tester2(&w->Quote(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A macro-voce row lists every share of its cost items, in item order.
    CliccaCella(w->FlexGrCostisostenuti, 3, 3);
    EXPECT_EQ(Documenti(*w),
              QStringList({"20/1/000001", "20/1/000001", "20/1/000002", "20/2/000003", "20/2/000004"}));
    // A cost-item row only its own.
    QTest::keyClick(w->FlexGrCostisostenuti, Qt::Key_Down);
    EXPECT_EQ(Documenti(*w), QStringList({"62/1/000001", "62/1/000004"}));
    CliccaCella(w->FlexGrCostisostenuti, 2, 1);
    EXPECT_EQ(Documenti(*w), QStringList({"20/2/000003", "20/2/000004"}));

    // Project 3's first row has no recorded document: the pick asks once, and the program's own
    // selection of that row asks nothing more.
    c.messaggi.Rispondi(Risposta::No);
    // The answer is already queued because setCurrentIndex raises the question before it returns.
    w->cmbProgetto->setCurrentIndex(2);
    EXPECT_EQ(Domande(kNessunCosto), 1);
    supporto::ExpectMessaggio(c.messaggi, kNessunCosto, "TORVEXIN", Icona::Nessuna, Pulsanti::SiNo);
    // No leaves only the header row.
    EXPECT_EQ(w->Quote().rowCount(), 0);
    EXPECT_EQ(Riepilogo(*w),
              QStringList({"20|1|PROGETTAZIONE|9,00", "20|2|DOCENZA|4,00", "20||PREPARAZIONE|13,00"}));
    CliccaCella(w->FlexGrCostisostenuti, 1, 3);
    EXPECT_EQ(Documenti(*w), QStringList({"20/2/000001"}));
    // The user's move back to that row asks again; Yes empties the cells.
    c.messaggi.Rispondi(Risposta::Si);
    CliccaCella(w->FlexGrCostisostenuti, 0, 3);
    EXPECT_EQ(Domande(kNessunCosto), 2);
    // Yes blanks the cells but keeps the rows of the previous list: one row for 20/2/000001
    // before, one "//" now.
    EXPECT_EQ(Documenti(*w), QStringList({"//"}));
    EXPECT_TRUE(c.messaggi.RisposteEsaurite());
}

TEST_F(RiepilogoCostiTest, IlTotaleSegueIlProgettoMostrato)
{
    // DaRendicon takes the starting project from the context, so the window opens on entry 1
    // instead of the first.
    c->IdAttivita = 22;
    auto w = Apri(AperturaRiepilogo::DaRendicon(c.ctx()));
    EXPECT_EQ(c->AreaLavoro, "GIUSTIFICATIVI");
    EXPECT_EQ(w->cmbProgetto->currentIndex(), 1);
    // Action E1.3.4 lists macro-voce 60.
    EXPECT_EQ(Riepilogo(*w), QStringList({"20|1|PROGETTAZIONE|10,00", "20||PREPARAZIONE|10,00",
                                          "60|1|VARIE|20,00", "60||ALTRE SPESE|20,00", "70|1||5,00"}));
    // 10 + 20 + 5 = 35: macro-voce 70 has neither a description nor a subtotal row, yet its item
    // counts towards the total.
    EXPECT_EQ(w->lblCosti->text(), "35,00");
    w->cmbProgetto->setCurrentIndex(0);
    EXPECT_EQ(w->lblCosti->text(), "246,00");
    // A project without shares: one empty row in each grid and a zero total.
    w->cmbProgetto->setCurrentIndex(3);
    EXPECT_EQ(Riepilogo(*w), QStringList({"|||"}));
    EXPECT_EQ(Documenti(*w), QStringList({"//"}));
    EXPECT_EQ(w->lblCosti->text(), "0,00");
    // The program-wide starting project is left as the opener set it.
    EXPECT_EQ(c->IdAttivitaRiepilogo, 22);
    // A project with no shares gets its empty rows silently; the question belongs to an existing
    // row whose document is not recorded.
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

TEST_F(RiepilogoCostiTest, DichiarazioneStampataConEtichetteDelPeriodo)
{
    StampaPeriodo();
    c->IdAttivitaRiepilogo = 0;
    auto w = Apri(AperturaRiepilogo::DaDichiarazioneCosti());
    EXPECT_TRUE(w->lblAnnoSolare->isVisible());
    EXPECT_TRUE(w->lblPeriodo->isVisible());
    EXPECT_EQ(w->lblPeriodo->text(), "Quadrimestre Solare  ");
    EXPECT_EQ(w->lblDatoAnnoSolare->text(), " 2023 ");
    EXPECT_EQ(w->lblDatoTrimestreSolare->text(), " 1 ");
    EXPECT_EQ(w->cmbProgetto->currentIndex(), 0);
    EXPECT_EQ(Riepilogo(*w), QStringList({"20|2|DOCENZA|40,00", "20||PREPARAZIONE|40,00"}));
    // As in the documents' area, the total stands 11,00 above the listed rows: 40 + 11 = 51.
    EXPECT_EQ(w->lblCosti->text(), "51,00");
    supporto::VerificaImpaginazione(*w, "dichiarazione");
}

// A click paints the grid in three ways: the clicked cell takes the highlight colour, the rest of
// its row pale yellow, and other rows the base colour with black text. Column 13 stays out of it,
// even when it is the one clicked.
TEST_F(RiepilogoCostiTest, IlQuadroDelleQuoteSiColoraDallaCellaDellUtente)
{
    auto w = Apri(AperturaRiepilogo::DaRendicon(c.ctx()));
    ASSERT_EQ(w->Quote().rowCount(), 3);
    // Nothing is painted until the user moves.
    EXPECT_FALSE(w->Quote().index(1, 4).data(Qt::BackgroundRole).isValid());
    CliccaCella(w->FlexGrGiustificativi, 1, 4);
    const QPalette tavolozza = QApplication::palette();
    EXPECT_EQ(w->Quote().index(1, 4).data(Qt::BackgroundRole).value<QColor>(),
              tavolozza.color(QPalette::Highlight));
    EXPECT_EQ(w->Quote().index(1, 4).data(Qt::ForegroundRole).value<QColor>(),
              tavolozza.color(QPalette::Base));
    EXPECT_EQ(w->Quote().index(1, 7).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192));
    EXPECT_EQ(w->Quote().index(0, 4).data(Qt::BackgroundRole).value<QColor>(),
              tavolozza.color(QPalette::Base));
    EXPECT_EQ(w->Quote().index(0, 4).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    // The last column never takes the colours.
    EXPECT_FALSE(w->Quote().index(1, 13).data(Qt::BackgroundRole).isValid());
    CliccaCella(w->FlexGrGiustificativi, 1, 13);
    EXPECT_FALSE(w->Quote().index(1, 13).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(w->Quote().index(1, 12).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192));
}

TEST_F(RiepilogoCostiTest, ImpaginazioneACaratteriIngranditi)
{
    // The guard comes before both windows so that they are built with the large font; the inner
    // block closes the first window before the second opens.
    supporto::CaratteriIngranditi ingranditi;
    {
        auto w = Apri(AperturaRiepilogo::DaRendicon(c.ctx()));
        supporto::VerificaImpaginazione(*w, "giustificativi, caratteri ingranditi");
    }
    auto w = Apri(AperturaRiepilogo::DaDichiarazioneCosti());
    supporto::VerificaImpaginazione(*w, "dichiarazione, caratteri ingranditi");
}

TEST_F(RiepilogoCostiTest, SenzaProgettiEConLetturaFallita)
{
    c->NumPratica = QStringLiteral("P9");
    {
        // The starting project is passed in as 21, so the total can still be worked out although
        // pratica P9 lists no project.
        auto w = Apri(AperturaRiepilogo::DaRendiconR(21));
        supporto::ExpectMessaggio(c.messaggi, "Non ci sono Progetti Disponibili. ", "TORVEXIN",
                                  Icona::Nessuna);
        EXPECT_EQ(w->cmbProgetto->count(), 0);
        EXPECT_EQ(w->lblProgetto->text(), "");
        // With no project listed the total is the starting project's.
        EXPECT_EQ(w->lblCosti->text(), "246,00");
    }
    // A summary that cannot be read: No ends the program.
    c->NumPratica = QStringLiteral("P1");
    c.messaggi.Azzera();
    Esegui("DROP TABLE Voci_Costo_QuoteParte");
    c.messaggi.Rispondi(Risposta::No);
    // FineProgramma has to travel out through the opener; a handler that swallowed it on the way
    // would leave the program running after No.
    EXPECT_THROW(ApriRiepilogoCosti(c.ctx(), AperturaRiepilogo::DaRendiconti(), nullptr),
                 platform::FineProgramma);
    EXPECT_EQ(
        c.messaggi.Ultimo().testo.toStdString(),
        "Errore nell' apertura del Recordset rstQuoteParteAttribuiteAlProgettoRiprovare? (Se no si esce dal "
        "progr(Antiloop))");
    EXPECT_EQ(c->AreaLavoro, "RENDICONTO");
    EXPECT_EQ(c->IdAttivitaRiepilogo, 0);
}

TEST_F(RiepilogoCostiTest, MacroVoceSenzaQuoteNellaPraticaChiedeSeContinuare)
{
    const QString domanda = QStringLiteral("Non ci sono  Macro Voci di Costo Disponibili.\r\n Continuare ?");
    auto w = Apri(AperturaRiepilogo::DaRendicon(c.ctx()));
    // The check looks at the activities of the pratica: once the project has left it, no activity of
    // the pratica has a share of macro-voce 62.
    Esegui("UPDATE Corsi SET NumPratica = 'PX' WHERE IdAttivita = 21");
    c.messaggi.Rispondi(Risposta::Si);
    // The window was loaded before the UPDATE, so its row for macro-voce 62 is still there to be
    // clicked, while the check reads the database at the click.
    CliccaCella(w->FlexGrCostisostenuti, 5, 3);
    supporto::ExpectMessaggio(c.messaggi, domanda, "TORVEXIN", Icona::Nessuna, Pulsanti::SiNo);
    // Yes keeps the row count of the list before it, here the three shares of item 20/1 shown on
    // opening, and blanks each row.
    EXPECT_EQ(Documenti(*w), QStringList({"//", "//", "//"}));
    // No goes on and lists the project's shares of the macro-voce.
    c.messaggi.Rispondi(Risposta::No);
    // The row is already current, so another column is clicked: a click on the same cell would not
    // change the current one.
    CliccaCella(w->FlexGrCostisostenuti, 5, 1);
    EXPECT_EQ(c.messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(Documenti(*w), QStringList({"62/1/000001", "62/1/000004"}));
    EXPECT_TRUE(c.messaggi.RisposteEsaurite());
}
