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
// does; in a box Return presses the window's default.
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

// A cell typed into passes Tab to the next cell, as Qt does; past the last one (before the first,
// with Shift+Tab) the typing is kept and the focus goes on to the next (previous) control. Qt opened
// the same cell again, and Tab never left the grid.
TEST(TastieraProgramma, DallUltimaCellaInScritturaTabEsceDallaGriglia)
{
    FinestraConGriglia f;
    for (int riga = 0; riga < 3; ++riga) {
        for (int colonna = 0; colonna < 3; ++colonna) {
            auto* cella = new QStandardItem;
            cella->setEditable(false);
            f.modello.setItem(riga, colonna, cella);
        }
    }
    // Two cells typed into: the first and the last.
    f.modello.item(0, 0)->setEditable(true);
    f.modello.item(2, 2)->setEditable(true);
    const auto scrivi = [&f](int riga, int colonna, const char* testo) {
        f.griglia->setFocus();
        f.griglia->setCurrentIndex(f.modello.index(riga, colonna));
        f.griglia->edit(f.modello.index(riga, colonna));
        QWidget* cella = f.Fuoco();
        EXPECT_NE(cella, f.griglia);
        QTest::keyClicks(cella, testo);
        return cella;
    };

    QTest::keyClick(scrivi(2, 2, "ultima"), Qt::Key_Tab);
    EXPECT_EQ(f.Fuoco(), f.conferma);
    EXPECT_EQ(f.modello.item(2, 2)->text(), "ultima");

    QTest::keyClick(scrivi(0, 0, "prima"), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(f.Fuoco(), f.casella);
    EXPECT_EQ(f.modello.item(0, 0)->text(), "prima");

    // Between the two, Tab goes on to the next cell, as Qt's delegate has it.
    QTest::keyClick(scrivi(0, 0, "di nuovo"), Qt::Key_Tab);
    EXPECT_EQ(f.griglia->currentIndex(), f.modello.index(0, 1));
    EXPECT_EQ(f.modello.item(0, 0)->text(), "di nuovo");
}
