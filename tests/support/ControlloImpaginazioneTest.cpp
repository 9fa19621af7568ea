#include "support/ControlloImpaginazione.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The failures the check adds while it looks at the window, kept from the running test.
QStringList Difetti(QWidget& finestra, const QString& modo)
{
    ::testing::TestPartResultArray risultati;
    {
        ::testing::ScopedFakeTestPartResultReporter intercetta(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &risultati);
        support::VerificaImpaginazione(finestra, modo);
    }
    QStringList difetti;
    for (int i = 0; i < risultati.size(); ++i) {
        difetti << QString::fromUtf8(risultati.GetTestPartResult(i).message());
    }
    return difetti;
}

QLabel* Etichetta(const QString& nome, const QString& testo, QWidget* genitore)
{
    auto* etichetta = new QLabel(testo, genitore);
    etichetta->setObjectName(nome);
    return etichetta;
}

const QString Lungo = QStringLiteral("Indicare il percorso ed il nome della cartella di destinazione della "
                                     "Nuova base dati. Verificare che la cartella esista.");

TEST(ControlloImpaginazione, UnaFinestraConIlSuoLayoutPassa)
{
    QWidget finestra;
    finestra.setObjectName(QStringLiteral("Buona"));
    auto* layout = new QVBoxLayout(&finestra);
    auto* testo = Etichetta(QStringLiteral("lblTesto"), Lungo, &finestra);
    testo->setWordWrap(true);
    layout->addWidget(testo);
    layout->addWidget(new QPushButton(QStringLiteral("Conferma"), &finestra));
    // A text larger than the scroll area that shows it is scrolled, not cut.
    auto* scorrimento = new QScrollArea(&finestra);
    scorrimento->setWidget(Etichetta(QStringLiteral("lblLunga"), Lungo + Lungo + Lungo, nullptr));
    scorrimento->setFixedSize(120, 60);
    layout->addWidget(scorrimento);
    // Hidden controls take no room and are not looked at.
    auto* nascosta = Etichetta(QStringLiteral("lblNascosta"), Lungo, &finestra);
    nascosta->setGeometry(0, 0, 10, 10);
    nascosta->hide();
    EXPECT_EQ(Difetti(finestra, QString()), QStringList());
}

// Each fault is found and named: the window, the mode, the control and what is wrong.
TEST(ControlloImpaginazione, TestiTagliatiSovrapposizioniEControlliFuoriFinestra)
{
    QWidget finestra;
    finestra.setObjectName(QStringLiteral("Cattiva"));
    finestra.resize(400, 300);
    auto* aCapo = Etichetta(QStringLiteral("lblACapo"), Lungo, &finestra);
    aCapo->setWordWrap(true);
    aCapo->setGeometry(10, 10, 150, 20);
    auto* pulsante = new QPushButton(QStringLiteral("Esci dall'installazione"), &finestra);
    pulsante->setObjectName(QStringLiteral("CmdEsci"));
    pulsante->setGeometry(10, 100, 30, 30);
    auto* sopra = Etichetta(QStringLiteral("lblSopra"), QStringLiteral("Uno"), &finestra);
    sopra->setGeometry(200, 10, 100, 30);
    auto* sotto = Etichetta(QStringLiteral("lblSotto"), QStringLiteral("Due"), &finestra);
    sotto->setGeometry(250, 20, 100, 30);
    auto* fuori = Etichetta(QStringLiteral("lblFuori"), QStringLiteral("Fuori"), &finestra);
    fuori->setGeometry(380, 250, 100, 30);
    auto* riquadro = new QGroupBox(QStringLiteral("Visualizzazione testo al passaggio del mouse"), &finestra);
    riquadro->setObjectName(QStringLiteral("fraVisualizzazione"));
    riquadro->setGeometry(10, 200, 60, 60);

    const QStringList difetti = Difetti(finestra, QStringLiteral("di prova"));
    ASSERT_EQ(difetti.size(), 5) << difetti.join('\n').toStdString();
    for (const QString& difetto : difetti) {
        EXPECT_TRUE(difetto.contains(QStringLiteral("Cattiva"))) << difetto.toStdString();
        EXPECT_TRUE(difetto.contains(QStringLiteral("di prova"))) << difetto.toStdString();
    }
    EXPECT_TRUE(difetti.filter(QStringLiteral("lblACapo")).join("").contains("a capo"));
    EXPECT_TRUE(
        difetti.filter(QStringLiteral("CmdEsci \"Esci dall'installazione\"")).join("").contains("meno"));
    EXPECT_TRUE(difetti.filter(QStringLiteral("lblSopra")).join("").contains("si sovrappongono"));
    EXPECT_TRUE(difetti.filter(QStringLiteral("lblFuori")).join("").contains("esce da"));
    EXPECT_TRUE(difetti.filter(QStringLiteral("fraVisualizzazione")).join("").contains("meno"));
}

TEST(ControlloImpaginazione, CaratteriIngranditiPerLaDurataDelloScope)
{
    const QFont normale = QApplication::font();
    {
        support::CaratteriIngranditi grandi;
        if (normale.pointSizeF() > 0) {
            EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), normale.pointSizeF() * 1.5);
        } else {
            EXPECT_EQ(QApplication::font().pixelSize(), normale.pixelSize() * 3 / 2);
        }
        QLabel etichetta(QStringLiteral("Percorso:"));
        EXPECT_EQ(etichetta.font(), QApplication::font());
    }
    EXPECT_EQ(QApplication::font(), normale);
}

} // namespace
