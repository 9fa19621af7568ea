/*
 * Sends keys, pastes, drops, input-method commits and context-menu actions to line edits and plain
 * text edits that carry the key filters, then compares the text left in the box with the messages
 * and beeps recorded. InstallaFiltroTasti hooks the filter to a widget and reports refusals to a
 * scripted MessaggiScriptati, so no real dialog opens. The fixture tests look at single typed
 * keys, while the table test runs the same texts through the four values of Via by way of Box and
 * Rilascia. The last tests cover wholly refused texts, the length limit and the amount range. In
 * each test the filter has to be installed before the first event is sent.
 */
#include "frame/ui/FiltroTasti.h"

#include <memory>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "support/MessaggiScriptati.h"

using frame::TipiFiltro;
using frame::TipoFiltro;

namespace {

// Holds one line edit and one message recorder per test, so counts of messages and beeps start
// from zero each time.
class FiltroSuCasella : public ::testing::Test
{
protected:
    // Installs the filter on every call, so a test calls it once, at its start, and then works
    // through the returned pointer. The box stays owned by the fixture.
    QLineEdit* Casella(TipoFiltro tipo)
    {
        frame::InstallaFiltroTasti(&m_casella, m_messaggi, tipo);
        return &m_casella;
    }

    QLineEdit m_casella;
    supporto::MessaggiScriptati m_messaggi;
};

TEST_F(FiltroSuCasella, DescrittivoRifiutaCancellettoEInvio)
{
    QLineEdit* casella = Casella(TipoFiltro::Descrittivo);
    // The spy is connected before any key is sent, because it counts only the signals emitted
    // after its creation.
    QSignalSpy invio(casella, &QLineEdit::returnPressed);
    QTest::keyClicks(casella, "a#b");
    // A Cyrillic letter goes in with Key_unknown, so only its text can tell the filter what it is.
    // It is kept, which shows that the descriptive rule is not limited to Latin letters.
    QTest::sendKeyEvent(QTest::Click, casella, Qt::Key_unknown, QStringLiteral("Ж"), Qt::NoModifier);
    QTest::keyClick(casella, Qt::Key_Return);

    EXPECT_EQ(casella->text(), QStringLiteral("abЖ"));
    // Return is stopped before the line edit sees it: besides the message, returnPressed must not
    // be emitted, or a window listening to it would act on a refused key.
    EXPECT_EQ(invio.count(), 0);
    ASSERT_EQ(m_messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(m_messaggi.Mostrati()[0].testo, "Carattere non ammesso.");
    EXPECT_EQ(m_messaggi.Mostrati()[1].testo, "<Invio> non ammesso.");
    EXPECT_EQ(m_messaggi.Ultimo().titolo, "Campo descrittivo");
    EXPECT_EQ(m_messaggi.NumeroBeep(), 2);
}

TEST_F(FiltroSuCasella, MaiuscoloScriveLaLetteraMaiuscola)
{
    QLineEdit* casella = Casella(TipoFiltro::Maiuscolo);
    // QTest types ASCII only; accented letters are sent with their own key code.
    for (const QChar c : QStringLiteral("aè1z")) {
        // For Latin-1 letters Qt's key codes equal the code of the capital, so 'è' (U+00E8) is
        // sent with the code of 'È' (U+00C8). The text stays lower case, leaving the conversion to
        // the filter; '1' has no capital and goes through as it is.
        QTest::sendKeyEvent(QTest::Click, casella, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
    }
    EXPECT_EQ(casella->text(), QStringLiteral("AÈ1Z"));
    // The replaced keys go through undo as typing does.
    casella->undo();
    // One undo takes back all four characters, so the replaced keys have to merge into a single
    // undo step instead of leaving "AÈ1".
    EXPECT_EQ(casella->text(), QString());
    EXPECT_TRUE(m_messaggi.Mostrati().empty());
}

TEST_F(FiltroSuCasella, ImportoTieneIlPuntoDelleMigliaiaEDalTastierinoMetteLaVirgola)
{
    QLineEdit* casella = Casella(TipoFiltro::Importo);
    QTest::keyClicks(casella, "1.234");
    // The same key code means two things here: the period of "1.234" comes without KeypadModifier
    // and stays a period, while this one carries it and becomes a comma. With the 5 that follows,
    // and the x refused, the box reads "1.234,5".
    QTest::keyClick(casella, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(casella, "5x");
    EXPECT_EQ(casella->text(), "1.234,5");
    ASSERT_EQ(m_messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(m_messaggi.Ultimo().testo, "Carattere non numerico");
    EXPECT_EQ(m_messaggi.Ultimo().titolo, "Campo Numerico");
    EXPECT_EQ(m_messaggi.NumeroBeep(), 1);
}

TEST_F(FiltroSuCasella, InteroLasciaPassareTastiSenzaTestoEScorciatoie)
{
    QLineEdit* casella = Casella(TipoFiltro::Intero);
    QTest::keyClicks(casella, "1,2");
    EXPECT_EQ(casella->text(), "12");
    EXPECT_EQ(m_messaggi.Ultimo().testo, "Carattere non ammesso");
    EXPECT_EQ(m_messaggi.Ultimo().titolo, "Campo Numerico Intero");

    // Left moves the cursor from after the 2 to before it, so the 3 lands in the middle: "12"
    // becomes "132". Backspace then removes that same 3.
    QTest::keyClick(casella, Qt::Key_Left);
    QTest::keyClicks(casella, "3");
    EXPECT_EQ(casella->text(), "132");
    QTest::keyClick(casella, Qt::Key_Backspace);
    EXPECT_EQ(casella->text(), "12");
    // Select all has to reach the box: if it were swallowed, the 9 would be added to "12" instead
    // of replacing it.
    QTest::keyClick(casella, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(casella, "9");
    EXPECT_EQ(casella->text(), "9");
    // The one message is still the comma's, so neither the arrow, Backspace nor Ctrl+A was
    // reported as a refused character.
    EXPECT_EQ(m_messaggi.Mostrati().size(), 1u);
}

// --- every way in meets the typed keys' rule ---

enum class Via
{
    Digitato,
    Incollato,
    Rilasciato,
    Composto // committed by an input method
};

// Gives the trace of the table test a readable name for the route, so that a failure tells which
// of the four runs broke.
const char* NomeVia(Via via)
{
    switch (via) {
    case Via::Digitato:
        return "digitato";
    case Via::Incollato:
        return "incollato";
    case Via::Rilasciato:
        return "rilasciato";
    case Via::Composto:
        return "composto";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a new route
    // needs its own case here and in the table test.
    return "";
}

// Drags the text over the widget and drops it there, as a user would; returns whether the drop
// was taken.
bool Rilascia(QWidget* superficie, const QString& testo)
{
    // Both events keep only a pointer to this object, so it has to live until the drop has been
    // delivered.
    QMimeData dati;
    dati.setText(testo);
    const QPointF punto(4, 4);
    // The drag's entry makes the widget the target of the drop.
    QDragEnterEvent entrata(punto.toPoint(), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(superficie, &entrata);
    QDropEvent rilascio(punto, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(superficie, &rilascio);
    // sendEvent returns after the widget has handled the event, so the flag already holds the
    // widget's answer.
    return rilascio.isAccepted();
}

// A box of either kind, as the windows build them, with its filters.
struct Box
{
    // Builds exactly one of the two widgets and leaves the other pointer null; Testo and
    // Superficie rely on that to tell the kinds apart. The filters go in last, once m_widget
    // points to the widget built.
    Box(bool area, const TipiFiltro& tipi, platform::Messaggi& messaggi)
    {
        if (area) {
            m_area = std::make_unique<QPlainTextEdit>();
            m_widget = m_area.get();
        } else {
            m_riga = std::make_unique<QLineEdit>();
            m_widget = m_riga.get();
        }
        frame::InstallaFiltroTasti(m_widget, messaggi, tipi);
    }

    QString Testo() const { return m_area ? m_area->toPlainText() : m_riga->text(); }
    // Where drops and clicks arrive.
    QWidget* Superficie() const { return m_area ? m_area->viewport() : m_widget; }

    // Sends one key event per character, turning a line feed into the Return key, so "b\nc" is
    // typed as b, Return, c. QTest::keyClicks would not do for the accented letters of the table.
    void Digita(const QString& testo) const
    {
        for (const QChar c : testo) {
            if (c == QLatin1Char('\n')) {
                QTest::keyClick(m_widget, Qt::Key_Return);
            } else {
                QTest::sendKeyEvent(QTest::Click, m_widget, Qt::Key(c.toUpper().unicode()), QString(c),
                                    Qt::NoModifier);
            }
        }
    }

    // Replaces the content of the application's clipboard, which outlives the box; each paste
    // therefore sets its own text first.
    void Incolla(const QString& testo) const
    {
        QGuiApplication::clipboard()->setText(testo);
        QTest::keyClick(m_widget, Qt::Key_V, Qt::ControlModifier);
    }

    // Sends a commit with no preedit text, so the whole string arrives in one event, as a paste
    // does, and not key by key.
    void Componi(const QString& testo) const
    {
        QInputMethodEvent composizione;
        composizione.setCommitString(testo);
        QApplication::sendEvent(m_widget, &composizione);
    }

    std::unique_ptr<QLineEdit> m_riga;
    std::unique_ptr<QPlainTextEdit> m_area;
    // Points to the widget owned by m_riga or m_area and owns nothing itself.
    QWidget* m_widget = nullptr;
};

TEST(FiltroTastiVie, OgniViaSegueLaRegolaDeiTastiDigitati)
{
    struct Caso
    {
        TipiFiltro tipi;
        bool area;
        QString testo;
        // The text the box must hold at the end, the same for the four routes.
        QString tenuto;
        // The first refusal: what typing shows first, and the only one a whole text shows.
        const char* messaggio;
        const char* titolo;
        // Whether a refusal also beeps; among the refusing rows only the TestoLungo one is silent.
        bool beep;
    };
    using T = TipoFiltro;
    // Each refusing row has a line feed and another refused character between accepted ones, to
    // show that the rest is kept in order. In the Numerico row "1a2,5\n.3" loses the a, the line
    // feed and the period, which leaves "12,53". The Importo row "1,5a\n0" loses two characters
    // and leaves "1,50".
    const Caso casi[] = {
        {{T::Descrittivo}, false, "a#b\nc", "abc", "Carattere non ammesso.", "Campo descrittivo", true},
        {{T::Maiuscolo}, false, "àb\n#c", "ÀBC", "Carattere non ammesso.", "Campo Descrittivo", true},
        {{T::Numerico}, false, "1a2,5\n.3", "12,53", "Carattere non numerico", "Campo Numerico", true},
        {{T::Importo}, false, "1,5a\n0", "1,50", "Carattere non numerico", "Campo Numerico", true},
        {{T::Intero}, false, "1,2a\n3", "123", "Carattere non ammesso", "Campo Numerico Intero", true},
        {{T::SoloNumeri},
         false,
         "1a2",
         "12",
         "Carattere non numerico o numero minore di 1",
         "Campo Numerico",
         true},
        {{T::TestoLungo}, true, "a#b\nc", "abc", "Carattere non ammesso.", "TORVEXIN", false},
        // The document editor's pair: the descriptive rule first, then capitals.
        {{T::Descrittivo, T::Maiuscolo},
         true,
         "a#b\nc",
         "ABC",
         "Carattere non ammesso.",
         "Campo descrittivo",
         true},
        // What passes every rule is not touched, and nothing is told.
        {{T::Descrittivo}, false, "Via Roma, 1", "Via Roma, 1", nullptr, nullptr, false},
        {{}, true, "a#b", "a#b", nullptr, nullptr, false},
    };
    for (const Caso& caso : casi) {
        for (const Via via : {Via::Digitato, Via::Incollato, Via::Rilasciato, Via::Composto}) {
            SCOPED_TRACE(caso.testo.toStdString() + " " + NomeVia(via));
            // Recorder and box are new for each route, so a message or text from one run cannot
            // make the next one pass. The recorder is declared first because the box's filter uses
            // it.
            supporto::MessaggiScriptati messaggi;
            Box casella(caso.area, caso.tipi, messaggi);
            switch (via) {
            case Via::Digitato:
                casella.Digita(caso.testo);
                break;
            case Via::Incollato:
                casella.Incolla(caso.testo);
                break;
            case Via::Rilasciato:
                // The drop must be reported as taken even when part of its text is refused,
                // because something of it went in. It goes to the viewport for a text area and to
                // the widget itself for a line edit.
                EXPECT_TRUE(Rilascia(casella.Superficie(), caso.testo));
                break;
            case Via::Composto:
                casella.Componi(caso.testo);
                break;
            }
            EXPECT_EQ(casella.Testo(), caso.tenuto);
            // A null message marks a row where nothing is refused. The loop goes on from here
            // because front() below needs at least one message.
            if (caso.messaggio == nullptr) {
                EXPECT_TRUE(messaggi.Mostrati().empty());
                continue;
            }
            ASSERT_FALSE(messaggi.Mostrati().empty());
            EXPECT_EQ(messaggi.Mostrati().front().testo, QString::fromUtf8(caso.messaggio));
            EXPECT_EQ(messaggi.Mostrati().front().titolo, QString::fromUtf8(caso.titolo));
            EXPECT_EQ(messaggi.Mostrati().front().icona, platform::Icona::Informazione);
            if (via != Via::Digitato) {
                // A whole text is told once.
                EXPECT_EQ(messaggi.Mostrati().size(), 1u);
                EXPECT_EQ(messaggi.NumeroBeep(), caso.beep ? 1 : 0);
            } else {
                // Typing meets the refused characters one at a time, so "a#b\nc" can be reported
                // twice. Here only the presence or absence of beeps is fixed, not their number.
                EXPECT_EQ(messaggi.NumeroBeep() > 0, caso.beep);
            }
        }
    }
}

// Covers the case where filtering leaves nothing: inserting an empty result would delete the
// selected text, so the edit must not happen at all. The refusal is still told once for each
// attempt.
TEST(FiltroTastiVie, UnTestoTuttoRifiutatoNonCambiaNullaNeppureLaSelezione)
{
    supporto::MessaggiScriptati messaggi;
    QLineEdit casella;
    frame::InstallaFiltroTasti(&casella, messaggi, TipoFiltro::SoloNumeri);
    casella.setText("123");
    casella.selectAll();
    QGuiApplication::clipboard()->setText("abc");
    QTest::keyClick(&casella, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(casella.text(), "123");
    EXPECT_EQ(casella.selectedText(), "123");
    EXPECT_EQ(messaggi.Mostrati().size(), 1u);

    // The drop counts as not taken, unlike a partly refused one, so the drag's source is not told
    // that its text was moved or copied.
    EXPECT_FALSE(Rilascia(&casella, "abc"));
    EXPECT_EQ(casella.text(), "123");
    EXPECT_EQ(messaggi.Mostrati().size(), 2u);

    // A pasted number replaces the selection, as the box's own paste does, in one undo step.
    casella.selectAll();
    QGuiApplication::clipboard()->setText("4x5");
    QTest::keyClick(&casella, Qt::Key_V, Qt::ControlModifier);
    // Of "4x5" the x is dropped and "45" takes the place of the selected "123". A single undo must
    // bring the old number back, so removal and insertion belong to one step.
    EXPECT_EQ(casella.text(), "45");
    casella.undo();
    EXPECT_EQ(casella.text(), "123");

    // A read-only box takes no paste at all, and tells nothing.
    casella.setReadOnly(true);
    // Clears the refusals recorded so far, so that the empty check below speaks of the read-only
    // paste alone.
    messaggi.Azzera();
    QTest::keyClick(&casella, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(casella.text(), "123");
    EXPECT_TRUE(messaggi.Mostrati().empty());
}

TEST(FiltroTastiVie, MaiuscoloEInsertEMenuContestualeIncollanoFiltrato)
{
    supporto::MessaggiScriptati messaggi;
    QLineEdit casella;
    frame::InstallaFiltroTasti(&casella, messaggi, TipoFiltro::Maiuscolo);
    casella.show();
    QGuiApplication::clipboard()->setText("ab#");
    // Shift+Insert is a second paste shortcut; it has to be filtered like Ctrl+V, giving "AB" from
    // "ab#" and one message.
    QTest::keyClick(&casella, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(casella.text(), "AB");
    ASSERT_EQ(messaggi.Mostrati().size(), 1u);

    QGuiApplication::clipboard()->setText("c#d");
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(4, 4), casella.mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(&casella, &menu);
    // The menu is looked up as a child of the box once the event has been handled, so it must be
    // open without blocking sendEvent.
    auto* popup = casella.findChild<QMenu*>();
    ASSERT_NE(popup, nullptr);
    QAction* incolla = nullptr;
    for (QAction* azione : popup->actions()) {
        // The action is found by its object name, which does not change with the language; its
        // label may be Italian or English, as the check below allows.
        if (azione->objectName() == QLatin1String("edit-paste")) {
            incolla = azione;
        }
    }
    ASSERT_NE(incolla, nullptr);
    EXPECT_TRUE(incolla->isEnabled());
    EXPECT_TRUE(incolla->text().startsWith(QStringLiteral("&Incolla")) ||
                incolla->text().startsWith(QStringLiteral("&Paste")));
    // The cursor is still after "AB", so the filtered "CD" is added there. Running the action must
    // go through the filter too, which the second message confirms.
    incolla->trigger();
    popup->close();
    EXPECT_EQ(casella.text(), "ABCD");
    EXPECT_EQ(messaggi.Mostrati().size(), 2u);
}

TEST(FiltroTastiVie, UnaCasellaDiTestoLungoNonPassaLaSuaLunghezza)
{
    supporto::MessaggiScriptati messaggi;
    QPlainTextEdit casella;
    // InstallaFiltroTasti returns the filter it installed, which lets the limit be set in the same
    // statement. Five characters are allowed in the whole box, not per insertion.
    frame::InstallaFiltroTasti(&casella, messaggi, TipoFiltro::TestoLungo)->ImpostaLunghezzaMassima(5);
    QTest::keyClicks(&casella, "abcdefg");
    EXPECT_EQ(casella.toPlainText(), "abcde");
    // A paste takes what fits where it goes; the text after it stays.
    casella.moveCursor(QTextCursor::Start);
    casella.setPlainText("ab");
    casella.moveCursor(QTextCursor::Start);
    QGuiApplication::clipboard()->setText("12345");
    QTest::keyClick(&casella, Qt::Key_V, Qt::ControlModifier);
    // The box holds 2 of its 5 characters, so 3 are free: "12345" is cut to "123" and put before
    // "ab". Cutting the end of the result instead would have given "12345" and lost the old text.
    EXPECT_EQ(casella.toPlainText(), "123ab");
    // A text loaded longer than the box is cut too.
    casella.setPlainText("0123456789");
    EXPECT_EQ(casella.toPlainText(), "01234");
    // Reaching the length limit is silent: typing, pasting and loading were all cut without a
    // message.
    EXPECT_TRUE(messaggi.Mostrati().empty());
}

// The range check looks at the amount the box would hold after the edit, not at single characters,
// so digits that the Importo rule accepts can still be refused.
TEST(FiltroTastiIntervallo, UnNumeroTroppoGrandeNonEntraInNessunModo)
{
    const QString troppo = QStringLiteral("Il numero indicato nel campo \"Imp. Quota Parte\" supera il "
                                          "massimo ammesso (9.999.999.999.999,99).");
    supporto::MessaggiScriptati messaggi;
    QLineEdit casella;
    frame::InstallaFiltroTasti(&casella, messaggi, TipoFiltro::Importo)
        ->ImpostaIntervallo(frame::IntervalloImporto(QStringLiteral("Imp. Quota Parte")));
    // Typed past the range, the amount stops at the largest one, the value the message names.
    QTest::keyClicks(&casella, "99999999999999");
    // Thirteen nines fit. The fourteenth would pass the limit, so the box is set to the largest
    // amount, decimals included, and the user is told once.
    EXPECT_EQ(casella.text(), "9999999999999,99");
    ASSERT_EQ(messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(messaggi.Ultimo().testo, troppo);
    EXPECT_EQ(messaggi.Ultimo().titolo, "Campo Numerico");
    EXPECT_EQ(messaggi.NumeroBeep(), 1);

    // Twenty digits pasted or dropped are refused whole; the box keeps what it had.
    casella.setText("12");
    messaggi.Azzera();
    QGuiApplication::clipboard()->setText("12345678901234567890");
    QTest::keyClick(&casella, Qt::Key_V, Qt::ControlModifier);
    // A whole text over the range is not brought down to the maximum as typing is: the box keeps
    // "12".
    EXPECT_EQ(casella.text(), "12");
    EXPECT_FALSE(Rilascia(&casella, "12345678901234567890"));
    EXPECT_EQ(casella.text(), "12");
    ASSERT_EQ(messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(messaggi.Ultimo().testo, troppo);
    // Typing over a selection counts what the box would hold.
    casella.setText("9999999999999");
    casella.selectAll();
    QTest::keyClicks(&casella, "1");
    // Adding the 1 to the thirteen nines would pass the limit, but it replaces the selection, so
    // the amount to check is just 1.
    EXPECT_EQ(casella.text(), "1");
}

} // namespace
