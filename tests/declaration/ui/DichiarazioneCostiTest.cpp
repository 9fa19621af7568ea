/*
 * Tests the costs window: the loading of criteria, grid and totals, the confirm and cancel
 * buttons, help, exits and failed reads. Each test prepares the context and tables, builds the
 * window and calls Form_Load, which fills it; showing it is a separate step. Message boxes go
 * through the test context, where replies are queued before the action that asks and the messages
 * shown are examined afterwards. Failures are provoked by dropping the view a read depends on.
 */
#include "declaration/ui/DichiarazioneCosti.h"

#include <cmath>

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "../DichiarazioneDiProva.h"
#include "declaration/AnnullamentoDichiarazione.h"
#include "frame/ui/LarghezzaIntestazione.h"
#include "platform/FineProgramma.h"
#include "shares/ui/GrigliaFrazioni.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"
#include "support/LocaleTemporaneo.h"

namespace {

using declaration::DichiarazioneCosti;
using platform::Risposta;

// Activity 10 of project P1 with an approved line and shares of the period.
class FinestraCosti : public prova::DichiarazioneDiProva
{
protected:
    FinestraCosti()
    {
        c->IdAttivitaRiepilogo = 10;
        c->NumDetermina = "D7";
        c->DataDetermina = "01/02/2018";
        c->NumProtAtto = "PR9";
        Esegui("INSERT INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione) VALUES (1, 'PERSONALE'), "
               "(2, 'ATTREZZATURE')");
        // Category 1 gets an approved amount, while category 2 has none and must still appear in
        // the grid with zeros.
        Approvato(10, 1, 1, 1500.5);
        Documento("000001", QStringLiteral("2024-02-10"));
        Quota("000001", 10, 1234.5);
        // This share must not count: the costs come to 1.234,50, not 1.231,50.
        Quota("000001", 10, -3, "VUOTO", 2);
    }
    // Stands in for the summary window. It records work area and activity as they are at the
    // moment of the call, so a test can tell what the button set beforehand, then runs
    // duranteRiepilogo if one was given.
    declaration::ApritoriCostiSostenuti Apritori()
    {
        declaration::ApritoriCostiSostenuti apritori;
        apritori.RiepilogoCosti = [this](QWidget*) {
            aperte << "RiepilogoCosti:" + c->AreaLavoro + ":" + QString::number(c->IdAttivitaRiepilogo);
            if (duranteRiepilogo) {
                duranteRiepilogo();
            }
        };
        return apritori;
    }
    // Reads the text from the model, so the result does not depend on the row being visible or the
    // column wide enough.
    QString Cella(DichiarazioneCosti& finestra, int riga, int colonna)
    {
        const QAbstractItemModel* modello = finestra.SpesaIstruttoriaFlexGr->model();
        return modello->data(modello->index(riga, colonna)).toString();
    }
    // Checks the layout on newly loaded windows, once with normal fonts and once enlarged. The
    // inner block destroys the first window before the fonts grow.
    void VerificaCompleta(const QString& modo)
    {
        {
            DichiarazioneCosti finestra(*c, Apritori());
            finestra.Form_Load();
            supporto::VerificaImpaginazione(finestra, modo);
        }
        supporto::CaratteriIngranditi grandi;
        DichiarazioneCosti finestra(*c, Apritori());
        finestra.Form_Load();
        supporto::VerificaImpaginazione(finestra, modo + " 150%");
    }

    // Keeps the Italian locale for the whole test, which the expected amounts such as "1.500,50"
    // rely on.
    supporto::LocaleTemporaneo italiano{supporto::LocaleTemporaneo::Italia()};
    QStringList aperte;
    // Simulates work done while the summary is open; empty unless a test sets it.
    std::function<void()> duranteRiepilogo;
};

TEST_F(FinestraCosti, CaricamentoMostraCriteriGrigliaETotali)
{
    DichiarazioneCosti finestra(*c, Apritori());
    finestra.Form_Load();
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), "Spese Sostenute / Dichiarazione Costi");
    EXPECT_EQ(finestra.lblDatoAnnoSolare->text(), " 2024 ");
    EXPECT_EQ(finestra.lblPeriodo->text(), "Trimestre Solare  ");
    EXPECT_EQ(finestra.lblDatoTrimestreSolare->text(), " 1 ");
    EXPECT_EQ(finestra.lblDatoDirett->text(), " 55 ");
    EXPECT_EQ(finestra.lblDatoAnnoGest->text(), " 2018 ");
    EXPECT_EQ(finestra.lblDatoNprat->text(), " P1 ");
    EXPECT_EQ(finestra.lblDatoNdetermina->text(), " D7 ");
    EXPECT_EQ(finestra.lblDatodel->text(), " 01/02/2018 ");
    EXPECT_EQ(finestra.lblDatoNprotAttodiAdesione->text(), " PR9 ");
    EXPECT_EQ(finestra.lblProgetto->text(), " CORSO UNO");

    const QAbstractItemModel* modello = finestra.SpesaIstruttoriaFlexGr->model();
    // Column 0 has an empty heading; the data starts at column 1 with the category code.
    ASSERT_EQ(modello->columnCount(), 5);
    const QStringList intestazioni{"", "           ", "Descrizione ", "Spese approvate", "Costi sostenuti "};
    const Qt::Alignment allineamenti[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter,
                                          Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                                          Qt::AlignRight | Qt::AlignVCenter};
    for (int colonna = 0; colonna < 5; ++colonna) {
        EXPECT_EQ(modello->headerData(colonna, Qt::Horizontal).toString(), intestazioni[colonna]);
        EXPECT_EQ(modello->data(modello->index(0, colonna), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                  allineamenti[colonna]);
    }
    // One row for each category, not in order of code: ATTREZZATURE (2) comes before PERSONALE
    // (1).
    ASSERT_EQ(modello->rowCount(), 2);
    EXPECT_EQ(QStringList({Cella(finestra, 0, 1), Cella(finestra, 0, 2), Cella(finestra, 0, 3),
                           Cella(finestra, 0, 4)}),
              (QStringList{"2", "ATTREZZATURE", "0,00", "0,00"}));
    EXPECT_EQ(QStringList({Cella(finestra, 1, 1), Cella(finestra, 1, 2), Cella(finestra, 1, 3),
                           Cella(finestra, 1, 4)}),
              (QStringList{"1", "PERSONALE", "1.500,50", "1.234,50"}));
    EXPECT_EQ(finestra.lblDatoTotaledellapraticaIstruttoria->text(), "1.500,50");
    EXPECT_EQ(finestra.lblCosti->text(), "1.234,50");

    // The columns take their shares of the grid's width; a heading that needs more (drawn in bold
    // while a row is selected) takes it from the description's share.
    const int larghezza = finestra.SpesaIstruttoriaFlexGr->width();
    // The shares add up to 0.9825 of the width, not to all of it. For a grid of 1000 pixels they
    // round to 20, 63, 600, 150 and 150, in total 983.
    const double frazioni[] = {1.0 / 50, 1.0 / 16, 3.0 / 5, 6.0 / 40, 6.0 / 40};
    int totale = 0;
    long quote = 0;
    for (int colonna = 0; colonna < 5; ++colonna) {
        // Each share is rounded on its own before adding, since rounding the sum could differ by a
        // pixel or more from the real columns.
        quote += std::lround(frazioni[colonna] * larghezza);
        // A column is as wide as its share or its heading, whichever is larger. If a 150 pixel
        // share has a heading that needs 163, the column gets 163 and the description drops from
        // 600 to 587, leaving the total at 983.
        const int attesa = std::max(
            static_cast<int>(std::lround(frazioni[colonna] * larghezza)),
            frame::LarghezzaIntestazione(*finestra.SpesaIstruttoriaFlexGr->horizontalHeader(), colonna));
        // The description has no fixed expected width because it gives up what the others need;
        // the total and the upper bound below check it instead.
        if (colonna != 2) {
            EXPECT_EQ(finestra.SpesaIstruttoriaFlexGr->columnWidth(colonna), attesa) << colonna;
        }
        totale += finestra.SpesaIstruttoriaFlexGr->columnWidth(colonna);
    }
    EXPECT_EQ(totale, quote);
    EXPECT_LE(finestra.SpesaIstruttoriaFlexGr->columnWidth(2), std::lround(frazioni[2] * larghezza));
    EXPECT_EQ(finestra.CmdAnnullaDichiarazione->toolTip(), "Cancella la Dichiarazione");
    EXPECT_EQ(finestra.cmdConferma->toolTip(), "Conferma la dichiarazione");
    EXPECT_TRUE(finestra.cmdConferma->isEnabled());
    // No confirmation has been recorded yet, so there is nothing to cancel.
    EXPECT_FALSE(finestra.CmdAnnullaDichiarazione->isEnabled());
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    VerificaCompleta("con righe");
}

// With project P9 and activity 0 there is nothing to load, yet the window opens without a message
// and the grid keeps its headings. The two totals differ when empty: the approved one shows "0"
// and the costs one stays blank.
TEST_F(FinestraCosti, SenzaAttivitaSoloIntestazione)
{
    c->NumPratica = "P9";
    c->IdAttivitaRiepilogo = 0;
    DichiarazioneCosti finestra(*c, Apritori());
    finestra.Form_Load();
    finestra.show();
    EXPECT_EQ(finestra.lblProgetto->text(), "");
    EXPECT_EQ(finestra.SpesaIstruttoriaFlexGr->model()->rowCount(), 0);
    EXPECT_EQ(finestra.SpesaIstruttoriaFlexGr->model()->headerData(3, Qt::Horizontal).toString(),
              "Spese approvate");
    EXPECT_EQ(finestra.lblDatoTotaledellapraticaIstruttoria->text(), "0");
    EXPECT_EQ(finestra.lblCosti->text(), "");
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    VerificaCompleta("senza righe");
}

TEST_F(FinestraCosti, RendicontoStampatoAvvisaUnaVoltaEBloccaConferma)
{
    // Has to be set before loading. It blocks the confirmation but not the reading: both rows
    // still appear.
    c->RendicontoTrasmesso = true;
    DichiarazioneCosti finestra(*c, Apritori());
    finestra.Form_Load();
    finestra.show();
    supporto::ExpectMessaggio(c.messaggi,
                              "Per la pratica selezionata è già stato stampato il mod. R/1.\r\n"
                              "Non è possibile effettuare dichiarazioni.",
                              "TORVEXIN", platform::Icona::Nessuna);
    EXPECT_FALSE(finestra.cmdConferma->isEnabled());
    EXPECT_EQ(finestra.SpesaIstruttoriaFlexGr->model()->rowCount(), 2);
    // Coming back from the summary is an activation, not a new load.
    supporto::Clicca(finestra, "cmdRiepilogo");
    EXPECT_EQ(c.messaggi.Mostrati().size(), 1U);
    // Kept last, since it loads two more windows and these could add warnings to the count checked
    // above.
    VerificaCompleta("mod. R/1 stampato");
}

TEST_F(FinestraCosti, AnnullaSeguiLaConfermaAdOgniAttivazione)
{
    DichiarazioneCosti finestra(*c, Apritori());
    finestra.Form_Load();
    finestra.show();
    EXPECT_FALSE(finestra.CmdAnnullaDichiarazione->isEnabled());
    // A confirmation recorded while the summary is open shows on return.
    c->AreaLavoro = "GIUSTIFICATIVI";
    // Runs inside the opener, so the confirmation is already recorded when the button's handler
    // gets control back and the window refreshes its buttons.
    duranteRiepilogo = [this] { declaration::RegistraConferma(*c); };
    supporto::Clicca(finestra, "cmdRiepilogo");
    // The area was GIUSTIFICATIVI before the click, so this shows that the button sets
    // DICHIARAZIONE_SPESA before calling the opener.
    EXPECT_EQ(aperte, QStringList{"RiepilogoCosti:DICHIARAZIONE_SPESA:10"});
    ASSERT_TRUE(finestra.CmdAnnullaDichiarazione->isEnabled());

    // Cancel on the question changes nothing.
    c.messaggi.Rispondi(Risposta::Annulla);
    supporto::Clicca(finestra, "CmdAnnullaDichiarazione");
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Si intende cancellare la precedente dichiarazione?");
    EXPECT_TRUE(declaration::DichiarazioneConfermata(*c));
    EXPECT_TRUE(finestra.CmdAnnullaDichiarazione->isEnabled());

    // The reply is queued first because the question is asked, and must be answered, within the
    // click.
    c.messaggi.Rispondi(Risposta::Ok);
    supporto::Clicca(finestra, "CmdAnnullaDichiarazione");
    supporto::ExpectMessaggio(c.messaggi, "Cancellazione effettuata.", "Dichiarazioni Costi",
                              platform::Icona::Nessuna);
    EXPECT_FALSE(declaration::DichiarazioneConfermata(*c));
    // The button follows the deletion at once, without the window being opened again.
    EXPECT_FALSE(finestra.CmdAnnullaDichiarazione->isEnabled());
    // The grid is not reloaded.
    EXPECT_EQ(finestra.lblCosti->text(), "1.234,50");
}

TEST_F(FinestraCosti, AiutoF1EUscite)
{
    DichiarazioneCosti finestra(*c, Apritori());
    finestra.Form_Load();
    finestra.show();
    const QString guida =
        "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova nella "
        "cartella " +
        supporto::Nativo(c->CartellaProgramma());
    supporto::Clicca(finestra, "SSCommandHelp");
    supporto::ExpectMessaggio(c.messaggi, guida, "TORVEXIN", platform::Icona::Nessuna);
    // Clears the first message, so the check after F1 cannot pass on the one left by the button.
    c.messaggi.Azzera();
    QTest::keyClick(&finestra, Qt::Key_F1);
    supporto::ExpectMessaggio(c.messaggi, guida, "TORVEXIN", platform::Icona::Nessuna);
    supporto::Clicca(finestra, "cmdConferma");
    EXPECT_FALSE(finestra.isVisible());
    // Confirming from here closes the window but records no confirmation by itself.
    EXPECT_TRUE(declaration::DichiarazioneConfermata(*c) == false);
    // The same window is shown again to try the second exit; it needs no new load.
    finestra.show();
    supporto::Clicca(finestra, "SSCommandEsci");
    EXPECT_FALSE(finestra.isVisible());
    // Without an opener the summary is not available yet.
    DichiarazioneCosti senza(*c, {});
    senza.Form_Load();
    senza.show();
    supporto::Clicca(senza, "cmdRiepilogo");
    EXPECT_TRUE(c.messaggi.Ultimo().testo.contains("non è ancora disponibile"));
}

TEST_F(FinestraCosti, LetturaFallitaChiedeSeRiprovare)
{
    // Without this view the read of the approved amounts fails, and the window asks whether to
    // retry.
    Esegui("DROP VIEW QrySommaQP");
    const QString domanda =
        "Errore nell' apertura del Recordset rstCostiIstruttoriaRiprovare? (Se no si esce "
        "dal progr(Antiloop))";
    // Yes: the grid stays empty and the window opens.
    c.messaggi.Rispondi(Risposta::Si);
    {
        DichiarazioneCosti finestra(*c, Apritori());
        finestra.Form_Load();
        // A single question: outside debug mode, answering Yes lets the load continue without
        // asking again, even though the read has not succeeded.
        EXPECT_EQ(c.messaggi.Mostrati().size(), 1U);
        EXPECT_EQ(c.messaggi.Ultimo().testo, domanda);
        EXPECT_EQ(finestra.SpesaIstruttoriaFlexGr->model()->rowCount(), 0);
        EXPECT_EQ(finestra.lblDatoTotaledellapraticaIstruttoria->text(), "0");
        EXPECT_EQ(finestra.lblCosti->text(), "");
    }
    // No ends the program.
    c.messaggi.Rispondi(Risposta::No);
    DichiarazioneCosti finestra(*c, Apritori());
    // The refusal leaves Form_Load as an exception, so no code after the failed read runs. The
    // window itself is built outside the check, as construction must not throw.
    EXPECT_THROW(finestra.Form_Load(), platform::FineProgramma);
}

TEST_F(FinestraCosti, InDebugMostraLErroreERiprovaUnaVolta)
{
    Esegui("DROP VIEW QrySommaQP");
    supporto::ContestoDiProva debug({QStringLiteral("DEBUG")});
    // The database is handed over, not shared: after this the fixture's context has none, so the
    // view has to be dropped before.
    debug->DatabaseAperto = std::move(c->DatabaseAperto);
    // The new context does not inherit the activity set by the fixture.
    debug->IdAttivitaRiepilogo = 10;
    // Three replies in the order of the messages: Yes to the question, Ok to the error text, Yes
    // to the question after the retry.
    debug.messaggi.Rispondi(Risposta::Si);
    debug.messaggi.Rispondi(Risposta::Ok);
    debug.messaggi.Rispondi(Risposta::Si);
    DichiarazioneCosti finestra(*debug, Apritori());
    finestra.Form_Load();
    // The question, the failure's description, the question again; then the load goes on.
    ASSERT_EQ(debug.messaggi.Mostrati().size(), 3U);
    EXPECT_TRUE(debug.messaggi.Mostrati()[0].testo.contains("rstCostiIstruttoria"));
    EXPECT_TRUE(debug.messaggi.Mostrati()[1].testo.contains("QrySommaQP"));
    EXPECT_TRUE(debug.messaggi.Mostrati()[2].testo.contains("rstCostiIstruttoria"));
    EXPECT_EQ(finestra.SpesaIstruttoriaFlexGr->model()->rowCount(), 0);
}

TEST_F(FinestraCosti, CostiIllegibiliRiprovatiUnaVoltaSola)
{
    // Breaks the second read alone: the approved amounts load normally, and the costs fail.
    Esegui("DROP VIEW QryQPAttivita");
    c.messaggi.Rispondi(Risposta::Si);
    c.messaggi.Rispondi(Risposta::Si);
    DichiarazioneCosti finestra(*c, Apritori());
    finestra.Form_Load();
    // Two questions mean one retry: the first Yes reads again, the second gives up and goes on.
    // The approved amounts, in contrast, ask once outside debug mode.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2U);
    EXPECT_TRUE(c.messaggi.Ultimo().testo.contains("rstCostiSostenutiRiprovare?"));
    // The approved amounts stay; the costs show zero and no total.
    EXPECT_EQ(Cella(finestra, 1, 3), "1.500,50");
    // The cell falls back to a formatted zero, while the total stays blank, so a failed read can
    // be told from costs that add up to zero.
    EXPECT_EQ(Cella(finestra, 1, 4), "0,00");
    EXPECT_EQ(finestra.lblCosti->text(), "");
}

} // namespace
