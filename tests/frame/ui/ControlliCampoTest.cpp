/*
 * Checks the helpers that windows use on their input boxes: required fields, e-mail, masked dates,
 * amounts, centring and grid cells. The fixture shows an active window with two boxes and keeps
 * the focus on the one not under test, so that a failed check can be seen to move it. Messages go
 * to a scripted recorder in the context, where the tests read their text, title, icon and number.
 * Tests whose result could depend on the regional settings set a temporary locale first.
 */
#include "frame/ui/ControlliCampo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "support/ContestoDiProva.h"
#include "support/LocaleTemporaneo.h"
#include "support/MessaggiScriptati.h"

using platform::Icona;
using platform::Pulsanti;

namespace {

// An active window holding two boxes, so that a test can see the focus move to the checked one.
class FinestraCaselle : public ::testing::Test
{
protected:
    // The order matters: hasFocus is true only in the active window, so the window is shown,
    // activated and awaited before the focus is placed. If it never becomes active, the assertion
    // stops the test here.
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&m_finestra);
        m_altra = new QLineEdit(&m_finestra);
        m_casella = new QLineEdit(&m_finestra);
        layout->addWidget(m_altra);
        layout->addWidget(m_casella);
        m_finestra.show();
        QApplication::setActiveWindow(&m_finestra);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_finestra));
        m_altra->setFocus();
    }

    // The window owns both boxes through Qt's parent link and deletes them; the pointers below
    // only refer to them.
    QWidget m_finestra;
    QLineEdit* m_altra = nullptr;
    QLineEdit* m_casella = nullptr;
    supporto::ContestoDiProva m_ctx;
};

TEST_F(FinestraCaselle, CampoObbligatorioVuotoAvvisaEPrendeIlFuoco)
{
    // Override cursors form a stack, so two are pushed. The null cursor expected at the end proves
    // that the check removed both, leaving the message with a normal pointer.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    EXPECT_FALSE(frame::ControllaCampoObbligatorio(m_ctx.messaggi, m_casella, "Indicare la descrizione."));
    ASSERT_EQ(m_ctx.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(m_ctx.messaggi.Ultimo().testo, "Indicare la descrizione.");
    EXPECT_EQ(m_ctx.messaggi.Ultimo().titolo, "Verifica dati");
    EXPECT_EQ(m_ctx.messaggi.Ultimo().icona, Icona::Critico);
    EXPECT_EQ(m_ctx.messaggi.Ultimo().pulsanti, Pulsanti::Ok);
    EXPECT_TRUE(m_casella->hasFocus());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Only an empty text fails: a blank is a value.
    m_casella->setText(" ");
    // The focus goes back to the other box so that the next check can show that a passing field
    // does not take it.
    m_altra->setFocus();
    EXPECT_TRUE(frame::ControllaCampoObbligatorio(m_ctx.messaggi, m_casella, "x"));
    EXPECT_TRUE(m_altra->hasFocus());
    EXPECT_EQ(m_ctx.messaggi.Mostrati().size(), 1u);
}

TEST_F(FinestraCaselle, CampoObbligatorioLeggeAncheAltriControlli)
{
    // This control has no text() like that of a line edit, so the check must read its content in
    // another way.
    QPlainTextEdit note;
    EXPECT_FALSE(frame::ControllaCampoObbligatorio(m_ctx.messaggi, &note, "Note?"));
    note.setPlainText("ok");
    EXPECT_TRUE(frame::ControllaCampoObbligatorio(m_ctx.messaggi, &note, "Note?"));
    EXPECT_EQ(m_ctx.messaggi.Mostrati().size(), 1u);
}

TEST_F(FinestraCaselle, QuestionarioMostraLaSchedaDellErrore)
{
    auto* schede = new QTabWidget(&m_finestra);
    schede->setObjectName("SSTab1");
    m_finestra.layout()->addWidget(schede);
    schede->addTab(new QWidget, "Uno");
    auto* pagina = new QWidget;
    auto* sullaPagina = new QLineEdit(pagina);
    // The inner box is a child of the frame, not of the page; the checks below rely on this
    // difference.
    auto* riquadro = new QGroupBox(pagina);
    auto* nelRiquadro = new QLineEdit(riquadro);
    schede->addTab(pagina, "Due");
    schede->addTab(new QWidget, "Tre");
    // The index counts from zero, so 1 is the page "Due", while the tab widget starts on "Uno".
    m_ctx->SchedaErrore = 1;

    // A disabled box passes whatever it holds.
    sullaPagina->setEnabled(false);
    // The box is empty and would fail if it were enabled.
    EXPECT_TRUE(frame::VerificaCampoObbligatorio(*m_ctx, sullaPagina, "Manca il dato."));
    EXPECT_TRUE(m_ctx.messaggi.Mostrati().empty());

    // A box inside a frame on the page: the frame is its container, so the tab stays.
    EXPECT_FALSE(frame::VerificaCampoObbligatorio(*m_ctx, nelRiquadro, "Manca il riquadro."));
    // The check failed and its message was shown, yet the first page is still current.
    EXPECT_EQ(schede->currentIndex(), 0);

    sullaPagina->setEnabled(true);
    EXPECT_FALSE(frame::VerificaCampoObbligatorio(*m_ctx, sullaPagina, "Manca il dato."));
    // The box sits directly on the page, so its tab is brought forward first; a box on a hidden
    // page could not take the focus.
    EXPECT_EQ(schede->currentIndex(), 1);
    EXPECT_TRUE(sullaPagina->hasFocus());
    // One message for the box in the frame and one for this one; the disabled box added none.
    ASSERT_EQ(m_ctx.messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(m_ctx.messaggi.Ultimo().testo, "Manca il dato.");
    EXPECT_EQ(m_ctx.messaggi.Ultimo().titolo, "Verifica dati");
    EXPECT_EQ(m_ctx.messaggi.Ultimo().icona, Icona::Critico);

    sullaPagina->setText("x");
    EXPECT_TRUE(frame::VerificaCampoObbligatorio(*m_ctx, sullaPagina, "Manca il dato."));
}

TEST_F(FinestraCaselle, IndirizzoEmailImpostaEMailValida)
{
    // Starts from true, so the false found below must have been set by the check.
    m_ctx->EMailValida = true;
    m_casella->setText("mario rossi@x.it");
    frame::ControllaIndirizzoEmail(*m_ctx, m_casella);
    EXPECT_FALSE(m_ctx->EMailValida);
    ASSERT_EQ(m_ctx.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(m_ctx.messaggi.Ultimo().testo,
              "L'indirizzo e-mail non può contenere spazi all'inizio, alla fine o internamente.");
    EXPECT_EQ(m_ctx.messaggi.Ultimo().titolo, "Indirizzo e-mail");
    EXPECT_EQ(m_ctx.messaggi.Ultimo().icona, Icona::Informazione);
    EXPECT_TRUE(m_casella->hasFocus());

    m_casella->setText("mario.rossi@x.it");
    frame::ControllaIndirizzoEmail(*m_ctx, m_casella);
    // A good address sets the flag back to true, so an earlier failure does not stick.
    EXPECT_TRUE(m_ctx->EMailValida);
    EXPECT_EQ(m_ctx.messaggi.Mostrati().size(), 1u);
}

TEST_F(FinestraCaselle, AbilitaEDisabilitaCampo)
{
    m_casella->setText("12");
    // Disabling also deletes what was typed: the "12" is gone, not just greyed.
    frame::DisabilitaCampo(m_casella);
    EXPECT_FALSE(m_casella->isEnabled());
    EXPECT_EQ(m_casella->text(), "");
    EXPECT_EQ(m_casella->palette().color(QPalette::Disabled, QPalette::Base), QColor(224, 224, 224));

    frame::AbilitaCampo(m_casella);
    EXPECT_TRUE(m_casella->isEnabled());
    EXPECT_EQ(m_casella->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 255));
    // SetUp had put the focus on the other box, so it was AbilitaCampo that moved it here.
    EXPECT_TRUE(m_casella->hasFocus());
}

TEST(DataMaschera, LeggeLaMascheraComeData)
{
    supporto::LocaleTemporaneo locale(supporto::LocaleTemporaneo::Italia());
    QLineEdit data;
    // In a Qt mask each 9 is a required digit and "_" marks an empty place. The slashes stay in
    // the text, so an untouched box does not read as an empty string.
    data.setInputMask("99/99/9999;_");
    // The rows cover a real leap day, a day that does not exist, both sides of the lower limit
    // (1899 refused, 1900 accepted), and a date half typed or missing.
    const struct
    {
        const char* digitato;
        bool valida;
    } casi[] = {
        {"29022020", true}, {"31022021", false}, {"01011899", false},
        {"01011900", true}, {"1203", false},     {"", false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.digitato);
        data.clear();
        // The keys are typed at the caret, so it must stand on the first place of the mask.
        data.setCursorPosition(0);
        QTest::keyClicks(&data, caso.digitato);
        EXPECT_EQ(frame::VerificaDataMaschera(&data), caso.valida);
    }
}

TEST(DataMaschera, UnClicSullaCasellaVuotaPermetteDiScrivereLaData)
{
    QLineEdit data;
    data.resize(200, 24);
    data.setInputMask("99/99/9999;_");
    frame::CursoreDataAlClic(&data);
    data.show();
    // The click lands near the right edge, past the mask's text. With the caret left at the end
    // there would be no place for the digits, so the click on an empty box has to bring it to the
    // start.
    QTest::mouseClick(&data, Qt::LeftButton, {}, QPoint(190, 12));
    QTest::keyClicks(&data, "15032024");
    EXPECT_EQ(data.displayText(), "15/03/2024");
    // With a date in it the click keeps its place: here the end, after the last digit.
    QTest::mouseClick(&data, Qt::LeftButton, {}, QPoint(190, 12));
    EXPECT_EQ(data.cursorPosition(), 10);
}

TEST(CasellaImporto, ScritturaItalianaECursoreSuOgniMacchina)
{
    // The expected caret is not always after the same digit: in "1234567,5" it stands after the 1
    // and ends at 3, after the 2; in "-1234" it also stands after the 1 and ends at 6, after the
    // 4. A change to the caret rule must be checked against these rows.
    const struct
    {
        const char* testo;
        int cursore;
        const char* atteso;
        int cursoreAtteso;
    } casi[] = {
        {"1234", 4, "1.234,00", 5},
        {"999,5", 3, "999,50", 3},
        {"-1234", 2, "-1.234,00", 6},
        {"1234567,5", 1, "1.234.567,50", 3},
        // Typed as the box shows it.
        {"1.234,5", 5, "1.234,50", 6},
        {"0,5", 1, "0,50", 1},
        {"", 0, "", 0},
        // Not an amount: left as typed, caret and all, for the window's check to refuse.
        {"abc", 2, "abc", 2},
        {"12.50", 3, "12.50", 3},
        {"123.4567,00", 7, "123.4567,00", 7},
        // More than an amount can hold: left for the checks to refuse.
        {"99999999999999999999", 3, "99999999999999999999", 3},
    };
    // The expected texts do not change with the machine's locale: dot for thousands and comma for
    // decimals everywhere, although the format string is written the other way round.
    for (const QLocale& macchina : supporto::LocaleTemporaneo::Macchine()) {
        supporto::LocaleTemporaneo locale(macchina);
        for (const auto& caso : casi) {
            SCOPED_TRACE(macchina.name().toStdString() + " " + caso.testo);
            QLineEdit importo;
            importo.setText(caso.testo);
            // Must follow setText, which moves the caret to the end.
            importo.setCursorPosition(caso.cursore);
            frame::FormattaCasellaImporto(&importo, "###,##0.00");
            EXPECT_EQ(importo.text(), caso.atteso);
            EXPECT_EQ(importo.cursorPosition(), caso.cursoreAtteso);
        }
    }
}

TEST(CentraForm, CentraSulloSchermo)
{
    QWidget finestra;
    finestra.resize(301, 201);
    frame::CentraForm(&finestra);
    // The whole screen counts, not the area left free by panels. On a screen 800 wide, a frame of
    // 301 would start at (800 - 301) / 2 = 249, the half pixel being dropped.
    const QRect schermo = finestra.screen()->geometry();
    const QRect cornice = finestra.frameGeometry();
    EXPECT_EQ(cornice.left(), schermo.left() + (schermo.width() - cornice.width()) / 2);
    EXPECT_EQ(cornice.top(), schermo.top() + (schermo.height() - cornice.height()) / 2);
    // Guards against a window that was never moved and happened to match at zero.
    EXPECT_NE(cornice.left(), 0);
}

TEST(CellaValorizzata, NumeroDiversoDaZeroNellaColonnaUno)
{
    // "0,00" is a zero only where the comma is the decimal sign, so the locale is fixed.
    supporto::LocaleTemporaneo locale(supporto::LocaleTemporaneo::Italia());
    QStandardItemModel modello(0, 2);
    // Paired by position with attesi below. Text and real numbers are mixed because a model may
    // hold either; text that is not a number and a missing value count as not filled in.
    const QVariant valori[] = {"5", "0", "0,00", "", "abc", 3, 0, QVariant()};
    const bool attesi[] = {true, false, false, false, false, true, false, false};
    for (const QVariant& valore : valori) {
        auto* cella = new QStandardItem;
        cella->setData(valore, Qt::DisplayRole);
        modello.appendRow({new QStandardItem("riga"), cella});
    }
    QTableView griglia;
    griglia.setModel(&modello);
    EXPECT_FALSE(frame::CellaValorizzata(&griglia)) << "no current row";
    for (int riga = 0; riga < modello.rowCount(); ++riga) {
        SCOPED_TRACE(riga);
        // The current cell is in column 0, which holds "riga", so a true result can only come from
        // column 1 of the same row.
        griglia.setCurrentIndex(modello.index(riga, 0));
        EXPECT_EQ(frame::CellaValorizzata(&griglia), attesi[riga]);
    }
}

} // namespace
