#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

// The keys the program's application object (the test's own) gives every window.

namespace {

// A window as the program builds them: a box, a grid of three rows and three columns, then
// "Conferma" (the window's default) and "Esci", built not to be pressed by Return.
struct FinestraConGriglia
{
    QDialog finestra;
    QLineEdit* casella = new QLineEdit(&finestra);
    QStandardItemModel modello{3, 3};
    QTableView* griglia = new QTableView(&finestra);
    QPushButton* conferma = new QPushButton(QStringLiteral("Conferma"), &finestra);
    QPushButton* esci = new QPushButton(QStringLiteral("Esci"), &finestra);
    QStringList premuti;

    FinestraConGriglia()
    {
        griglia->setModel(&modello);
        conferma->setDefault(true);
        esci->setAutoDefault(false);
        auto* layout = new QVBoxLayout(&finestra);
        layout->addWidget(casella);
        layout->addWidget(griglia);
        auto* pulsanti = new QHBoxLayout;
        pulsanti->addWidget(conferma);
        pulsanti->addWidget(esci);
        layout->addLayout(pulsanti);
        QObject::connect(conferma, &QPushButton::clicked, [this] { premuti << QStringLiteral("Conferma"); });
        QObject::connect(esci, &QPushButton::clicked, [this] { premuti << QStringLiteral("Esci"); });
        finestra.show();
    }

    QWidget* Fuoco() const { return finestra.focusWidget(); }
};

} // namespace

// Tab and Shift+Tab leave a grid for the next and the previous control; the arrows move within it.
TEST(TastieraProgramma, TabEShiftTabEsconoDallaGrigliaLeFrecceCiRestano)
{
    FinestraConGriglia f;
    f.griglia->setFocus();
    f.griglia->setCurrentIndex(f.modello.index(0, 0));
    QTest::keyClick(f.griglia, Qt::Key_Right);
    QTest::keyClick(f.griglia, Qt::Key_Down);
    EXPECT_EQ(f.Fuoco(), f.griglia);
    EXPECT_EQ(f.griglia->currentIndex(), f.modello.index(1, 1));

    QTest::keyClick(f.griglia, Qt::Key_Tab);
    EXPECT_EQ(f.Fuoco(), f.conferma);
    EXPECT_EQ(f.griglia->currentIndex(), f.modello.index(1, 1));
    f.griglia->setFocus();
    QTest::keyClick(f.griglia, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(f.Fuoco(), f.casella);
    EXPECT_TRUE(f.premuti.isEmpty());
}

// Return and Enter press the focused button, also one that is not its window's default, as Space
// does; in a box Return still presses the window's default, as before.
TEST(TastieraProgramma, InvioPremeIlPulsanteColFuoco)
{
    FinestraConGriglia f;
    f.esci->setFocus();
    QTest::keyClick(f.esci, Qt::Key_Return);
    EXPECT_EQ(f.premuti, QStringList{"Esci"});
    QTest::keyClick(f.esci, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(f.premuti, (QStringList{"Esci", "Esci"}));
    // Held down, the key presses once.
    QTest::keyPress(f.esci, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent ripetuto(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QApplication::sendEvent(f.esci, &ripetuto);
    EXPECT_EQ(f.premuti, (QStringList{"Esci", "Esci", "Esci"}));

    f.premuti.clear();
    f.casella->setFocus();
    QTest::keyClick(f.casella, Qt::Key_Return);
    EXPECT_EQ(f.premuti, QStringList{"Conferma"});
}
