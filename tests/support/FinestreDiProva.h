#pragma once

#include <functional>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QDir>
#include <QMenu>
#include <QRadioButton>
#include <QString>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/ui/ApplicazioneProgramma.h"
#include "support/MessaggiScriptati.h"

namespace supporto {

// A path as the windows show it, with the machine's own separator.
inline QString Nativo(const QString& percorso)
{
    return QDir::toNativeSeparators(percorso);
}

// The first window of that class on the screen, or nullptr.
template <typename T> T* FinestraVisibile()
{
    for (QWidget* finestra : QApplication::topLevelWidgets()) {
        if (auto* trovata = qobject_cast<T*>(finestra); trovata != nullptr && trovata->isVisible()) {
            return trovata;
        }
    }
    return nullptr;
}

// Runs the action on the modal window of that class as soon as it shows.
template <typename T> void QuandoAperta(std::function<void(T&)> azione)
{
    QTimer::singleShot(0, [azione] {
        if (T* trovata = FinestraVisibile<T>()) {
            azione(*trovata);
            return;
        }
        ADD_FAILURE() << "finestra non aperta";
    });
}

// Runs the action on the modal window of that class as soon as it shows; the action is to close it.
// A window it leaves open fails the test and is closed, so that its opener returns.
template <typename T> void QuandoApertaEChiusa(std::function<void(T&)> azione)
{
    QuandoAperta<T>([azione](T& finestra) {
        azione(finestra);
        if (finestra.isVisible()) {
            ADD_FAILURE() << "finestra rimasta aperta";
            finestra.done(QDialog::Rejected);
        }
    });
}

// Escape pressed in a box something was typed into: the program asks before throwing it away, as the
// document editor does. Answered No, the window stays with the box as typed; then Escape again,
// answered Yes, and the window leaves.
inline void EscChiedeNoPoiSi(MessaggiScriptati& messaggi, QDialog& finestra, QLineEdit& casella)
{
    const QString digitato = casella.text();
    messaggi.Rispondi(platform::Risposta::No);
    QTest::keyClick(&casella, Qt::Key_Escape);
    ASSERT_FALSE(messaggi.Mostrati().empty());
    EXPECT_EQ(messaggi.Ultimo().testo, QStringLiteral("Confermi annullamento operazione?"));
    EXPECT_EQ(messaggi.Ultimo().titolo, QStringLiteral("Annulla"));
    EXPECT_EQ(messaggi.Ultimo().icona, platform::Icona::Nessuna);
    EXPECT_EQ(messaggi.Ultimo().pulsanti, platform::Pulsanti::SiNo);
    EXPECT_TRUE(finestra.isVisible());
    EXPECT_EQ(casella.text(), digitato);
    messaggi.Rispondi(platform::Risposta::Si);
    QTest::keyClick(&casella, Qt::Key_Escape);
    EXPECT_FALSE(finestra.isVisible());
}

// The window loses the keyboard and gets it back while the focus stays in the box: a menu opened over
// the window and closed, then another window made active (as another application, or a box of the
// program, takes the keyboard) and the window made active again. Qt tells the box so with the popup's and
// the window's reasons. The box has the focus again at the end; the user never left it.
inline void TastieraAltroveEIndietro(QWidget& casella)
{
    QWidget* finestra = casella.window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(finestra));
    ASSERT_TRUE(casella.hasFocus());
    {
        QMenu menu(finestra);
        menu.addAction(QStringLiteral("Copia"));
        menu.popup(casella.mapToGlobal(casella.rect().center()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        EXPECT_EQ(QApplication::activePopupWidget(), &menu);
    }
    {
        QWidget altra;
        altra.setWindowTitle(QStringLiteral("Un'altra applicazione"));
        altra.show();
        altra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&altra));
        EXPECT_FALSE(finestra->isActiveWindow());
    }
    finestra->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(finestra));
    EXPECT_TRUE(casella.hasFocus());
}

// Clicks a row of a grid, as the user picks it.
inline void ScegliRiga(QTableView* griglia, int riga)
{
    ASSERT_LT(riga, griglia->model()->rowCount());
    const QModelIndex cella = griglia->model()->index(riga, 1);
    griglia->scrollTo(cella);
    QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, griglia->visualRect(cella).center());
}

// Clicks the visible button or option of that name as the user would.
inline void Clicca(QWidget& finestra, const char* nome)
{
    auto* pulsante = finestra.findChild<QAbstractButton*>(nome);
    ASSERT_NE(pulsante, nullptr) << nome;
    ASSERT_TRUE(pulsante->isVisible()) << nome;
    // An option reacts only on its circle and text, which a wide row may not centre.
    const QPoint punto = qobject_cast<QRadioButton*>(pulsante) != nullptr ? QPoint(8, pulsante->height() / 2)
                                                                          : pulsante->rect().center();
    QTest::mouseClick(pulsante, Qt::LeftButton, {}, punto);
}

// The last message shown, all of it: text, title, icon and buttons.
inline void ExpectMessaggio(const MessaggiScriptati& messaggi, const QString& testo, const QString& titolo,
                            platform::Icona icona, platform::Pulsanti pulsanti = platform::Pulsanti::Ok)
{
    ASSERT_FALSE(messaggi.Mostrati().empty());
    EXPECT_EQ(messaggi.Ultimo().testo, testo);
    EXPECT_EQ(messaggi.Ultimo().titolo, titolo);
    EXPECT_EQ(messaggi.Ultimo().icona, icona);
    EXPECT_EQ(messaggi.Ultimo().pulsanti, pulsanti);
}

// While it lives, the program's application object tells the user of an exception a command lets
// escape through these messages, as the program does once its event loop runs.
class MessaggiDellApplicazione
{
public:
    explicit MessaggiDellApplicazione(platform::Messaggi& messaggi)
        : m_applicazione(dynamic_cast<platform::ApplicazioneProgramma*>(QCoreApplication::instance()))
    {
        if (m_applicazione == nullptr) {
            ADD_FAILURE() << "l'applicazione non è quella del programma";
            return;
        }
        m_applicazione->ImpostaMessaggi(&messaggi);
    }
    ~MessaggiDellApplicazione()
    {
        if (m_applicazione != nullptr) {
            m_applicazione->ImpostaMessaggi(nullptr);
        }
    }
    MessaggiDellApplicazione(const MessaggiDellApplicazione&) = delete;
    MessaggiDellApplicazione& operator=(const MessaggiDellApplicazione&) = delete;

private:
    platform::ApplicazioneProgramma* m_applicazione;
};

} // namespace supporto
