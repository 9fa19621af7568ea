#include "frame/ui/FiltroTasti.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "support/MessaggiScriptati.h"

using frame::TipoFiltro;

namespace {

class FiltroSuCasella : public ::testing::Test
{
protected:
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
    QSignalSpy invio(casella, &QLineEdit::returnPressed);
    QTest::keyClicks(casella, "a#b");
    QTest::sendKeyEvent(QTest::Click, casella, Qt::Key_unknown, QStringLiteral("Ж"), Qt::NoModifier);
    QTest::keyClick(casella, Qt::Key_Return);

    EXPECT_EQ(casella->text(), QStringLiteral("abЖ"));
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
        QTest::sendKeyEvent(QTest::Click, casella, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
    }
    EXPECT_EQ(casella->text(), QStringLiteral("AÈ1Z"));
    // The replaced keys go through undo as typing does.
    casella->undo();
    EXPECT_EQ(casella->text(), QString());
    EXPECT_TRUE(m_messaggi.Mostrati().empty());
}

TEST_F(FiltroSuCasella, ImportoTieneIlPuntoDelleMigliaiaEDalTastierinoMetteLaVirgola)
{
    QLineEdit* casella = Casella(TipoFiltro::Importo);
    QTest::keyClicks(casella, "1.234");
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

    QTest::keyClick(casella, Qt::Key_Left);
    QTest::keyClicks(casella, "3");
    EXPECT_EQ(casella->text(), "132");
    QTest::keyClick(casella, Qt::Key_Backspace);
    EXPECT_EQ(casella->text(), "12");
    QTest::keyClick(casella, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(casella, "9");
    EXPECT_EQ(casella->text(), "9");
    EXPECT_EQ(m_messaggi.Mostrati().size(), 1u);
}

} // namespace
