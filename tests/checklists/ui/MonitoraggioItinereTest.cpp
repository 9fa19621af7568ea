/*
 * Checks the monitoring-reports window on a project holding a chosen number of reports. Each test
 * fills the database, builds the window on the project's context and calls Form_Activate before
 * looking at any widget. Moves between reports are made by calling the click handlers directly,
 * and the outcome is read from the field texts, the position label and the four navigation
 * buttons, packed into one string.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "../ProgettoCheckList.h"
#include "checklists/ui/MonitoraggioItinere.h"
#include "support/ControlloImpaginazione.h"

using checklists::MonitoraggioItinere;

namespace {

// Gives P1 reports 1 to numero. The day is the digit 2 followed by the report number, so report 2
// is dated 2021-05-22 and numero has to stay below 10. Report 2 alone has a NULL note.
void Verbali(prova::ProgettoCheckList& p, int numero)
{
    for (int i = 1; i <= numero; ++i) {
        p.db().Esegui(QStringLiteral("INSERT INTO VerbaliMonitoraggio (NumPratica, NumVerbale, DataVerbale, "
                                     "TipoVerbaleDesc, NoteIspettore, Osservazioni, EsitoIspezione, IdConvenzione) "
                                     "VALUES ('P1', ?, '2021-05-2' || ?, ?, ?, 'oss', 'OK', 1)"),
                      {i, i, QStringLiteral("VISITA %1").arg(i),
                       i == 2 ? QVariant() : QVariant(QStringLiteral("nota %1").arg(i))});
    }
    // Shares IdConvenzione 1 with the P1 rows, so only a selection by project keeps it out, even
    // when P1 has no reports.
    p.Esegui("INSERT INTO VerbaliMonitoraggio (NumPratica, NumVerbale, TipoVerbaleDesc, IdConvenzione) "
             "VALUES ('P2', 9, 'ALTRO PROGETTO', 1)");
}

// Which of first, previous, next, last are visible and enabled ("-" hidden, "0" disabled, "1" enabled).
QString Pulsanti(const MonitoraggioItinere& f)
{
    QString stato;
    for (const QToolButton* p : {f.cmdFirst, f.cmdPrevious, f.cmdNext, f.cmdLast}) {
        // isHidden() is used because isVisible() is false for every child of a window that is not
        // on screen.
        stato += p->isHidden() ? QLatin1Char('-') : p->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    }
    return stato;
}

} // namespace

TEST(MonitoraggioItinere, QuantiVerbaliTanteNavigazioni)
{
    struct Caso
    {
        int numero;
        const char* pulsanti;
        const char* posizione; // "" when the label is hidden
        const char* primo;
    };
    // A single report fills the fields but needs no navigation, so buttons and position stay
    // hidden; from two on, the first report opens with only next and last enabled.
    const Caso casi[] = {{0, "----", "", ""},
                         {1, "----", "", "1"},
                         {2, "0011", "( 1 / 2 )", "1"},
                         {3, "0011", "( 1 / 3 )", "1"}};
    for (const Caso& caso : casi) {
        prova::ProgettoCheckList p;
        Verbali(p, caso.numero);
        MonitoraggioItinere f(p.ctx());
        f.Form_Activate();
        EXPECT_EQ(Pulsanti(f), caso.pulsanti) << caso.numero;
        EXPECT_EQ(f.lblPosizioneRecord->isHidden() ? QString() : f.lblPosizioneRecord->text(), caso.posizione)
            << caso.numero;
        EXPECT_EQ(f.txtNumVerbale->text(), caso.primo) << caso.numero;
        EXPECT_FALSE(f.txtTipoVerbaleDesc->text().contains("ALTRO")) << caso.numero;
    }
}

TEST(MonitoraggioItinere, LaNavigazioneEUnaNotaMancante)
{
    prova::ProgettoCheckList p;
    Verbali(p, 3);
    // The leading zero must not reach the label, which shows 55.
    p.ctx().CodDiret = "055";
    MonitoraggioItinere f(p.ctx());
    f.Form_Activate();
    EXPECT_EQ(f.lblDirettiva->text().trimmed(), "55 - 2018");
    EXPECT_EQ(f.txtNote->toPlainText(), "nota 1");
    f.cmdNext_Click();
    EXPECT_EQ(Pulsanti(f), "1111");
    EXPECT_EQ(f.lblPosizioneRecord->text(), "( 2 / 3 )");
    // The second report has no note: the first's does not stay behind.
    EXPECT_EQ(f.txtNote->toPlainText(), "");
    EXPECT_EQ(f.txtDataVerbale->text(), "22/05/2021");
    f.cmdLast_Click();
    EXPECT_EQ(Pulsanti(f), "1100");
    EXPECT_EQ(f.txtNumVerbale->text(), "3");
    // Next on the last report, like previous on the first one below, must stay where it is.
    f.cmdNext_Click();
    EXPECT_EQ(f.lblPosizioneRecord->text(), "( 3 / 3 )");
    f.cmdFirst_Click();
    EXPECT_EQ(f.txtNumVerbale->text(), "1");
    f.cmdPrevious_Click();
    EXPECT_EQ(f.Posizione(), 1);
    f.cmdAiuto_Click();
    EXPECT_TRUE(p.messaggi().Ultimo().testo.startsWith(
        "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova nella cartella "));
}

TEST(MonitoraggioItinere, Impaginazione)
{
    for (bool grande : {false, true}) {
        // Declared before the window, so it is in place while the window is built and is destroyed
        // after it. Two reports are loaded below so that the navigation buttons and the position
        // take part in the layout.
        std::unique_ptr<supporto::CaratteriIngranditi> caratteri;
        if (grande) {
            caratteri = std::make_unique<supporto::CaratteriIngranditi>();
        }
        prova::ProgettoCheckList p;
        Verbali(p, 2);
        MonitoraggioItinere f(p.ctx());
        f.Form_Activate();
        supporto::VerificaImpaginazione(f, grande ? "150%" : "normale");
    }
}
