/*
 * Exercises the window that prints the expense reports and the dialog that asks for the period.
 * Finestra() gives the window a print control that records previews instead of showing them, so a
 * test clicks a command and then inspects the text and the selection that reached the preview. The
 * register goes through the period dialog first, and the dialog hands its outcome back through the
 * session: the cancelled flag and the report formulas. Other tests open the dialog alone, to
 * follow its input mask as the focus moves and its refusal of dates in the wrong order.
 */
#include "documents/ui/StampeGiustificativi.h"

#include <optional>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>

#include "../../rules/ProgettoDiProva.h"
#include "documents/StampeGiustificativi.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

using namespace documents;

namespace {

// The print control of the window, keeping each preview's text and selection.
class ReportRegistrato : public platform::Report
{
public:
    using Report::Report;
    // The two lists grow together, so the same index in both belongs to the same preview.
    QStringList anteprime;
    std::vector<platform::SelezioneReport> selezioni;

protected:
    // Nothing is shown, so no window waits to be closed. The document is owned here and destroyed
    // on return, which is why its text is taken out first.
    void MostraAnteprima(std::unique_ptr<QTextDocument> documento, bool) override
    {
        anteprime << documento->toPlainText();
        // Stored as a copy, so what a later print does to the control's selection cannot change
        // what was recorded.
        selezioni.push_back(selezione);
    }
};

class FinestraStampe : public prova::ProgettoDiProva
{
protected:
    // The two documents fall on either side of a leap-year month end, 29 February and 1 March
    // 2024, so a period starting on 1 March must keep the second and drop the first.
    FinestraStampe()
    {
        Esegui(
            "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, NumFattura, "
            "Data, ImportoTotaleEuro) VALUES ('Z', 9001, '000101', 1, 'F-FEB', '2024-02-29', 1), "
            "('Z', 9001, '000102', 1, 'F-MAR', '2024-03-01', 2)");
        Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, NumPratica, AnnGest, ProgrAttivita, "
               "DenCorso) "
               "VALUES (10, 'Z', 9001, 'P1', '2018', 1, 'CORSO')");
        for (int indice = 1; indice <= 5; ++indice) {
            const QString nome = NomeReportStampa(indice) + QStringLiteral(".rpt");
            QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report/") + nome, c.cartella.File(nome));
        }
    }

    std::unique_ptr<StQuoteParte> Finestra()
    {
        auto crpt = std::make_unique<ReportRegistrato>(*c);
        // The pointer is taken before the move, since crpt is empty afterwards. The window then
        // owns the control, so registrato is valid only as long as the returned window lives.
        registrato = crpt.get();
        return std::make_unique<StQuoteParte>(*c, nullptr, std::move(crpt));
    }

    static void Scrivi(QLineEdit* casella, const QString& cifre)
    {
        casella->setFocus();
        // Typing has to start at the first place of the mask, wherever the focus left the cursor.
        // Digits are enough, as the mask supplies the slashes: 01032024 becomes 01/03/2024.
        casella->setCursorPosition(0);
        QTest::keyClicks(casella, cifre);
    }

    // Does not own the control, and is null until Finestra() has been called.
    ReportRegistrato* registrato = nullptr;
};

} // namespace

TEST_F(FinestraStampe, Impaginazione)
{
    for (const bool grandi : {false, true}) {
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        auto finestra = Finestra();
        finestra->show();
        EXPECT_FALSE(finestra->Fra_Attesa->isVisible());
        EXPECT_FALSE(finestra->cmdStampa[0]->isVisible());
        support::VerificaImpaginazione(*finestra, QStringLiteral("stampe"));
        // The waiting panel is hidden outside a print, so it is shown by hand to have its layout
        // checked as well.
        finestra->Fra_Attesa->show();
        support::VerificaImpaginazione(*finestra, QStringLiteral("stampa in corso"));
        finestra->Fra_Attesa->hide();
        StAnagraficaGiustificativi periodo(*c);
        periodo.show();
        support::VerificaImpaginazione(periodo, QStringLiteral("periodo"));
    }
}

TEST_F(FinestraStampe, IlRegistroChiedeIlPeriodoEStampaDalPrimoMarzo)
{
    auto finestra = Finestra();
    finestra->show();
    EXPECT_EQ(finestra->lblStampa[1]->text(), "Anagrafica Giustificativi di spesa");
    supporto::QuandoAperta<StAnagraficaGiustificativi>([](StAnagraficaGiustificativi& periodo) {
        EXPECT_EQ(periodo.windowTitle(), "Seleziona Periodo");
        EXPECT_EQ(periodo.Mask_Dal->displayText(), "__/__/____");
        Scrivi(periodo.Mask_Dal, "01032024");
        Scrivi(periodo.Mask_Al, "31032024");
        supporto::Clicca(periodo, "Cmd_Stampa");
    });
    // The click runs the whole print, period dialog included, so the handler that fills in the
    // dialog is queued before it.
    supporto::Clicca(*finestra, "cmdStampa_1");
    // An assertion and not an expectation, because the next lines read element 0.
    ASSERT_EQ(registrato->anteprime.size(), 1);
    EXPECT_TRUE(registrato->anteprime[0].contains("F-MAR"));
    EXPECT_FALSE(registrato->anteprime[0].contains("F-FEB"));
    EXPECT_TRUE(registrato->anteprime[0].contains("Periodo: dal 01/03/2024 al 31/03/2024"));
    supporto::ExpectMessaggio(c.messaggi, "Stampa conclusa.", "Stampe Rilevazione Giustificativi",
                              platform::Icona::Informazione);
    EXPECT_FALSE(finestra->Fra_Attesa->isVisible());
}

TEST_F(FinestraStampe, OgniAltraChiusuraDelPeriodoAnnullaSenzaMessaggi)
{
    auto finestra = Finestra();
    finestra->show();
    // Escape leaves the dialog without its print button. The window must take that as a
    // cancellation: flag set, no preview, no message, and the window still open.
    supporto::QuandoAperta<StAnagraficaGiustificativi>(
        [](StAnagraficaGiustificativi& periodo) { QTest::keyClick(&periodo, Qt::Key_Escape); });
    supporto::Clicca(*finestra, "cmdStampa_1");
    EXPECT_TRUE(c->SceltaPeriodoAnnullata);
    EXPECT_TRUE(registrato->anteprime.isEmpty());
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_TRUE(finestra->isVisible());
}

TEST_F(FinestraStampe, LaFineRiprendeLaMascheraQuandoVieneRiletta)
{
    StAnagraficaGiustificativi periodo(*c);
    periodo.show();
    // Leaving the box is what removes the mask, and focus moves between boxes only in the active
    // window.
    QApplication::setActiveWindow(&periodo);
    Scrivi(periodo.Mask_Al, "31032024");
    // Moving the focus to the other box is what counts as leaving Mask_Al.
    periodo.Mask_Dal->setFocus();
    // Left, the box shows its text without the mask.
    EXPECT_TRUE(periodo.Mask_Al->inputMask().isEmpty());
    EXPECT_EQ(periodo.Mask_Al->text(), "31/03/2024");
    // Emptied and typed again with digits only: the mask puts the slashes back.
    periodo.Mask_Al->setFocus();
    periodo.Mask_Al->selectAll();
    QTest::keyClick(periodo.Mask_Al, Qt::Key_Delete);
    Scrivi(periodo.Mask_Al, "30042024");
    EXPECT_EQ(periodo.Mask_Al->displayText(), "30/04/2024");
    c.messaggi.Rispondi(platform::Risposta::Si);
    supporto::Clicca(periodo, "Cmd_Stampa");
    EXPECT_FALSE(periodo.isVisible());
    EXPECT_FALSE(c->SceltaPeriodoAnnullata);
    // The start was left empty, so it becomes 1 January 1601, and the formula names just the end:
    // "al 30/04/2024" without a "dal" part.
    EXPECT_EQ(periodo.data_inizio_periodo, QDate(1601, 1, 1));
    EXPECT_EQ(periodo.data_fine_periodo, QDate(2024, 4, 30));
    EXPECT_EQ(c->FormuleReport, QStringList{"PERIODO;al 30/04/2024;True"});
}

// The end of the period keeps its mask and what was typed while the window loses the keyboard and
// gets it back: typing goes on into the mask, and leaving by Tab shows the date without it.
TEST_F(FinestraStampe, LaFineRestaNellaMascheraQuandoLaFinestraPerdeLaTastiera)
{
    StAnagraficaGiustificativi periodo(*c);
    periodo.show();
    periodo.activateWindow();
    // Losing and regaining the keyboard means something only if the window had it to begin with,
    // so the test stops here when activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&periodo));
    Scrivi(periodo.Mask_Al, "3103");
    supporto::TastieraAltroveEIndietro(*periodo.Mask_Al);
    // Here the focus went away with the window and not to another box, so the mask must stay. Day
    // and month are kept, and the year is still open for typing.
    EXPECT_FALSE(periodo.Mask_Al->inputMask().isEmpty());
    EXPECT_EQ(periodo.Mask_Al->displayText(), "31/03/____");
    QTest::keyClicks(periodo.Mask_Al, "2024");
    EXPECT_EQ(periodo.Mask_Al->displayText(), "31/03/2024");
    // Tab moves to another box of the same window, which is a real departure, so now the mask
    // goes.
    QTest::keyClick(periodo.Mask_Al, Qt::Key_Tab);
    EXPECT_TRUE(periodo.Mask_Al->inputMask().isEmpty());
    EXPECT_EQ(periodo.Mask_Al->text(), "31/03/2024");
    c.messaggi.Rispondi(platform::Risposta::Si);
    supporto::Clicca(periodo, "Cmd_Stampa");
    EXPECT_FALSE(periodo.isVisible());
    EXPECT_EQ(periodo.data_fine_periodo, QDate(2024, 3, 31));
}

TEST_F(FinestraStampe, UnRifiutoLasciaApertoIlPeriodoConIlFuocoSullaCasella)
{
    StAnagraficaGiustificativi periodo(*c);
    periodo.show();
    QApplication::setActiveWindow(&periodo);
    Scrivi(periodo.Mask_Dal, "01032024");
    // 29 February comes just before the start of 1 March, so the period runs backwards.
    Scrivi(periodo.Mask_Al, "29022024");
    supporto::Clicca(periodo, "Cmd_Stampa");
    EXPECT_TRUE(periodo.isVisible());
    // The flag still says cancelled after a refusal, so closing the dialog now would print
    // nothing. It reads false once a valid period has been accepted.
    EXPECT_TRUE(c->SceltaPeriodoAnnullata);
    // Typing ended in Mask_Al, so the refusal itself must have moved the focus back to the start.
    EXPECT_TRUE(periodo.Mask_Dal->hasFocus());
    supporto::ExpectMessaggio(c.messaggi, "La data 'DAL' deve essere precedente alla data 'AL'", "TORVEXIN",
                              platform::Icona::Critico);
}

TEST_F(FinestraStampe, GliElenchiDelProgettoEF1)
{
    auto finestra = Finestra();
    finestra->show();
    supporto::Clicca(*finestra, "cmdStampa_4");
    // The streamed text is evaluated only if the assertion fails, so front() is not called on an
    // empty list when the preview exists. On failure the first message shown tells why.
    ASSERT_EQ(registrato->anteprime.size(), 1) << c.messaggi.Mostrati().front().testo.toStdString();
    ASSERT_EQ(registrato->selezioni[0].size(), 1U);
    EXPECT_EQ(registrato->selezioni[0][0].campo, "IdAttivita");
    EXPECT_EQ(registrato->selezioni[0][0].valore.toLongLong(), c->IdAttivita);
    // Rules out a match between two ids that were both left at zero.
    EXPECT_NE(c->IdAttivita, 0);
    EXPECT_TRUE(registrato->anteprime[0].contains("'Costi Personale'"));
    supporto::ExpectMessaggio(c.messaggi, "Stampa conclusa.", "Stampe Rilevazione Giustificativi",
                              platform::Icona::Informazione);

    QTest::keyClick(finestra.get(), Qt::Key_F1);
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith(
        "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova nella cartella "));
    supporto::Clicca(*finestra, "cmdAnnul");
    EXPECT_FALSE(finestra->isVisible());
}
