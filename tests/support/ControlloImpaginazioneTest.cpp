/*
 * Builds small Qt windows, sound ones and deliberately broken ones, and compares the messages of
 * the layout check with what each window should yield. The tests go through
 * support::DifettiImpaginazione, which returns one string per fault, or
 * support::VerificaImpaginazione, and a sound window must give an empty list. Object names matter
 * throughout, because the assertions find a fault by looking for the control's name in its
 * message. Broken states are mostly made with fixed geometries on windows without a layout, so
 * nothing moves the controls back into place. The last test covers the scoped enlargement of the
 * application font instead.
 */
#include "support/ControlloImpaginazione.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// The parent owns the label. Callers pass nullptr when they hand it straight to a scroll area or a
// tab widget, which takes ownership itself.
QLabel* Etichetta(const QString& nome, const QString& testo, QWidget* genitore)
{
    auto* etichetta = new QLabel(testo, genitore);
    etichetta->setObjectName(nome);
    return etichetta;
}

// Long enough that one unwrapped line is far wider than the small windows and boxes below,
// whatever the font in use.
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
    // The scroll area is not set to resize its content, so the label keeps the width of three
    // texts on one line behind a 120 by 60 opening.
    scorrimento->setWidget(Etichetta(QStringLiteral("lblLunga"), Lungo + Lungo + Lungo, nullptr));
    scorrimento->setFixedSize(120, 60);
    layout->addWidget(scorrimento);
    // Hidden controls take no room and are not looked at.
    auto* nascosta = Etichetta(QStringLiteral("lblNascosta"), Lungo, &finestra);
    // A box of 10 by 10 would cut this text if it were looked at. The label stays out of the
    // layout so that nothing enlarges it.
    nascosta->setGeometry(0, 0, 10, 10);
    nascosta->hide();
    EXPECT_EQ(support::DifettiImpaginazione(finestra, QString()), QStringList());
}

// Each fault is found and named: the window, the mode, the control and what is wrong.
TEST(ControlloImpaginazione, TestiTagliatiSovrapposizioniEControlliFuoriFinestra)
{
    QWidget finestra;
    finestra.setObjectName(QStringLiteral("Cattiva"));
    // With no layout, the geometries below stay exactly as set. They are spaced so that each
    // control shows one fault and only lblSopra and lblSotto overlap.
    finestra.resize(400, 300);
    auto* aCapo = Etichetta(QStringLiteral("lblACapo"), Lungo, &finestra);
    aCapo->setWordWrap(true);
    // At 150 pixels wide the text wraps onto several lines, while a height of 20 has room for
    // about one.
    aCapo->setGeometry(10, 10, 150, 20);
    auto* pulsante = new QPushButton(QStringLiteral("Esci dall'installazione"), &finestra);
    pulsante->setObjectName(QStringLiteral("CmdEsci"));
    pulsante->setGeometry(10, 100, 30, 30);
    auto* sopra = Etichetta(QStringLiteral("lblSopra"), QStringLiteral("Uno"), &finestra);
    sopra->setGeometry(200, 10, 100, 30);
    auto* sotto = Etichetta(QStringLiteral("lblSotto"), QStringLiteral("Due"), &finestra);
    // lblSopra covers x 200 to 300 and y 10 to 40, this one x 250 to 350 and y 20 to 50, so they
    // share an area of 50 by 20. Both texts are short enough to fit, which leaves the overlap as
    // the only fault.
    sotto->setGeometry(250, 20, 100, 30);
    auto* fuori = Etichetta(QStringLiteral("lblFuori"), QStringLiteral("Fuori"), &finestra);
    // Starts inside the window but ends at x 480, past its width of 400.
    fuori->setGeometry(380, 250, 100, 30);
    auto* riquadro = new QGroupBox(QStringLiteral("Visualizzazione testo al passaggio del mouse"), &finestra);
    riquadro->setObjectName(QStringLiteral("fraVisualizzazione"));
    riquadro->setGeometry(10, 200, 60, 60);
    // A box cut by the window's edge hides what is typed at its end.
    auto* casella = new QLineEdit(&finestra);
    casella->setObjectName(QStringLiteral("txtFuori"));
    // Ends at x 500 in a window 400 wide. The height comes from the size hint so that the box is
    // not also reported as squashed.
    casella->setGeometry(300, 150, 200, casella->sizeHint().height());

    const QStringList difetti = support::DifettiImpaginazione(finestra, QStringLiteral("di prova"));
    // Seven controls give six messages, because the overlapping pair counts once. An exact count
    // also catches a control reported twice or a fault nobody expected.
    ASSERT_EQ(difetti.size(), 6) << difetti.join('\n').toStdString();
    for (const QString& difetto : difetti) {
        EXPECT_TRUE(difetto.contains(QStringLiteral("Cattiva"))) << difetto.toStdString();
        EXPECT_TRUE(difetto.contains(QStringLiteral("di prova"))) << difetto.toStdString();
    }
    // Joining the filtered list turns a missing message into an empty string, so the expectation
    // fails cleanly where indexing the list would go out of range.
    EXPECT_TRUE(difetti.filter(QStringLiteral("lblACapo")).join("").contains("a capo"));
    EXPECT_TRUE(
        difetti.filter(QStringLiteral("CmdEsci \"Esci dall'installazione\"")).join("").contains("meno"));
    EXPECT_TRUE(difetti.filter(QStringLiteral("lblSopra")).join("").contains("si sovrappongono"));
    EXPECT_TRUE(difetti.filter(QStringLiteral("lblFuori")).join("").contains("esce da"));
    EXPECT_TRUE(difetti.filter(QStringLiteral("fraVisualizzazione")).join("").contains("meno"));
    EXPECT_TRUE(difetti.filter(QStringLiteral("txtFuori")).join("").contains("esce da Cattiva"));
}

// The pictures folder holds the windows as the program lays them out: a state a test builds to
// show that a fault is found (a page that cannot grow, a box pushed out) leaves no picture there.
TEST(ControlloImpaginazione, CatturaSoloDelleFinestreVere)
{
    QTemporaryDir catture;
    ASSERT_TRUE(catture.isValid());
    // A null result means the variable was not set, which is different from set but empty. The
    // restore below relies on that difference.
    const QByteArray prima = qgetenv("ORVALDA_CATTURE");
    qputenv("ORVALDA_CATTURE", QFile::encodeName(catture.path()));

    QWidget guasta;
    guasta.setObjectName(QStringLiteral("Guasta"));
    guasta.resize(200, 100);
    Etichetta(QStringLiteral("lblUno"), QStringLiteral("Uno"), &guasta)->setGeometry(0, 0, 100, 30);
    Etichetta(QStringLiteral("lblDue"), QStringLiteral("Due"), &guasta)->setGeometry(50, 10, 100, 30);
    EXPECT_FALSE(support::DifettiImpaginazione(guasta, QStringLiteral("simulata")).isEmpty());
    // Read before the sound window is checked, since that check writes into the same folder.
    const QStringList dopoIlGuasto = QDir(catture.path()).entryList(QDir::Files);

    QWidget buona;
    buona.setObjectName(QStringLiteral("Buona"));
    (new QVBoxLayout(&buona))->addWidget(Etichetta(QStringLiteral("lblUno"), QStringLiteral("Uno"), &buona));
    support::VerificaImpaginazione(buona, QStringLiteral("vera"));
    const QStringList dopoLaVera = QDir(catture.path()).entryList(QDir::Files);

    // The environment is put back before the assertions on the results: ASSERT_EQ leaves the
    // function when it fails, and later tests would then inherit a variable naming a folder
    // already deleted.
    if (prima.isNull()) {
        qunsetenv("ORVALDA_CATTURE");
    } else {
        qputenv("ORVALDA_CATTURE", prima);
    }
    EXPECT_TRUE(dopoIlGuasto.isEmpty()) << dopoIlGuasto.join(QLatin1Char(' ')).toStdString();
    // Must stop the test on failure, as the next line reads the first element.
    ASSERT_EQ(dopoLaVera.size(), 1);
    EXPECT_TRUE(dopoLaVera[0].startsWith(QStringLiteral("Buona_vera_"))) << dopoLaVera[0].toStdString();
}

// A panel revealed into a parent that keeps its old size: its rows are pressed together, the
// check boxes lose their text and the percentage box its height, with no two rectangles overlapping.
TEST(ControlloImpaginazione, PannelloSchiacciatoSottoIlSuoMinimo)
{
    QWidget finestra;
    finestra.setObjectName(QStringLiteral("Questionario"));
    finestra.resize(400, 300);
    auto* pannello = new QGroupBox(QStringLiteral("Strumenti utilizzati"), &finestra);
    pannello->setObjectName(QStringLiteral("frmStrumenti"));
    auto* griglia = new QGridLayout(pannello);
    // Creates ck1_1 to ck1_4 in rows 0 to 3. The expression further down matches these names and
    // must find all four.
    for (int riga = 0; riga < 4; ++riga) {
        auto* spunta = new QCheckBox(QStringLiteral("Strumento %1").arg(riga + 1), pannello);
        spunta->setObjectName(QStringLiteral("ck1_%1").arg(riga + 1));
        griglia->addWidget(spunta, riga, 0);
    }
    auto* percentuale = new QLineEdit(pannello);
    percentuale->setObjectName(QStringLiteral("txt1_2Perc"));
    griglia->addWidget(percentuale, 4, 0);
    // Sixty pixels have to hold the title and five rows. The layout of a child widget does not
    // force its minimum size on it, so the panel really stays this small.
    pannello->setGeometry(10, 10, 300, 60);

    const QStringList difetti = support::DifettiImpaginazione(finestra, QStringLiteral("strumenti"));
    EXPECT_EQ(difetti.filter(QStringLiteral("frmStrumenti \"Strumenti utilizzati\" è schiacciato")).size(), 1)
        << difetti.join('\n').toStdString();
    EXPECT_EQ(difetti.filter(QStringLiteral("txt1_2Perc è schiacciato")).size(), 1)
        << difetti.join('\n').toStdString();
    EXPECT_EQ(
        difetti.filter(QRegularExpression(QStringLiteral("ck1_\\d .* mostra meno del suo testo"))).size(), 4);
    EXPECT_TRUE(difetti.filter(QStringLiteral("si sovrappongono")).isEmpty());

    // The same panel with the room its layout asks for passes.
    pannello->resize(pannello->minimumSizeHint().expandedTo(QSize(300, 0)));
    EXPECT_EQ(support::DifettiImpaginazione(finestra, QStringLiteral("strumenti")), QStringList());
}

// Every page of a tab control is looked at, the hidden ones too, inside their scroll areas; the
// shown page comes back and the window's handlers hear of no change.
TEST(ControlloImpaginazione, OgniSchedaEIlContenutoDelleAreeDiScorrimento)
{
    QWidget finestra;
    finestra.setObjectName(QStringLiteral("Schede"));
    auto* layout = new QVBoxLayout(&finestra);
    auto* schede = new QTabWidget(&finestra);
    schede->setObjectName(QStringLiteral("SSTab1"));
    layout->addWidget(schede);
    schede->addTab(Etichetta(QStringLiteral("lblPrima"), QStringLiteral("Prima pagina"), nullptr),
                   QStringLiteral("Prima"));
    // The second page overlaps two labels.
    auto* seconda = new QWidget;
    Etichetta(QStringLiteral("lblUno"), QStringLiteral("Uno"), seconda)->setGeometry(0, 0, 100, 30);
    // Covers x 50 to 150 and y 10 to 40, against 0 to 100 and 0 to 30 for lblUno.
    Etichetta(QStringLiteral("lblDue"), QStringLiteral("Due"), seconda)->setGeometry(50, 10, 100, 30);
    schede->addTab(seconda, QStringLiteral("Seconda"));
    // The third scrolls, and its page is wider than what it shows.
    auto* scorrimento = new QScrollArea;
    scorrimento->setObjectName(QStringLiteral("Tab2"));
    // The page follows the size of the area but is not shrunk below its own minimum. The unwrapped
    // long label therefore keeps it wider than a window of 300.
    scorrimento->setWidgetResizable(true);
    auto* larga = new QWidget;
    larga->setObjectName(QStringLiteral("TabPagina2"));
    auto* riga = new QHBoxLayout(larga);
    riga->addWidget(Etichetta(QStringLiteral("lblLunga"), Lungo, larga));
    scorrimento->setWidget(larga);
    schede->addTab(scorrimento, QStringLiteral("Terza"));
    finestra.resize(300, 200);
    int cambi = 0;
    // Connected only after the tabs are added, because adding the first one makes it current and
    // would already count as a change.
    QObject::connect(schede, &QTabWidget::currentChanged, [&cambi] { ++cambi; });

    const QStringList difetti = support::DifettiImpaginazione(finestra, QStringLiteral("schede"));
    // The messages are expected in tab order, the second page before the third, and none for the
    // first.
    ASSERT_EQ(difetti.size(), 2) << difetti.join('\n').toStdString();
    EXPECT_TRUE(difetti[0].contains(QStringLiteral("scheda \"Seconda\"")) &&
                difetti[0].contains(QStringLiteral("si sovrappongono")))
        << difetti[0].toStdString();
    EXPECT_TRUE(difetti[1].contains(QStringLiteral("scheda \"Terza\"")) &&
                difetti[1].contains(QStringLiteral("Tab2 taglia a destra TabPagina2")))
        << difetti[1].toStdString();
    EXPECT_EQ(schede->currentIndex(), 0);
    EXPECT_EQ(cambi, 0);
}

// A grid's heading narrower than its words is cut; blanks that pad a heading are not words.
TEST(ControlloImpaginazione, IntestazioniDelleGriglie)
{
    QStandardItemModel modello(1, 3);
    modello.setHorizontalHeaderLabels({QStringLiteral("Importo rimanente"),
                                       QStringLiteral("Descrizione") + QString(40, QLatin1Char(' ')),
                                       QString(10, QLatin1Char(' '))});
    QTableView griglia;
    griglia.setObjectName(QStringLiteral("FlexGrGiustificativi"));
    griglia.setModel(&modello);
    // A stretched last section would fill the view and override the 4 pixels given to the third
    // column.
    griglia.horizontalHeader()->setStretchLastSection(false);
    const QFontMetrics misure(griglia.horizontalHeader()->font());
    // Room for the first word only, so "rimanente" is cut and this column gives the single fault
    // expected.
    griglia.setColumnWidth(0, misure.horizontalAdvance(QStringLiteral("Importo")));
    // Twice the bare word leaves space for the heading's margins, so only the padding blanks could
    // fail to fit.
    griglia.setColumnWidth(1, misure.horizontalAdvance(QStringLiteral("Descrizione")) * 2);
    griglia.setColumnWidth(2, 4);
    griglia.resize(600, 200);

    const QStringList difetti = support::DifettiImpaginazione(griglia, QStringLiteral("griglia"));
    ASSERT_EQ(difetti.size(), 1) << difetti.join('\n').toStdString();
    EXPECT_TRUE(difetti[0].contains(QStringLiteral(
        "l'intestazione \"Importo rimanente\" di FlexGrGiustificativi mostra meno del suo testo")))
        << difetti[0].toStdString();
}

// A grid whose row is selected draws every heading in bold: a column as wide as its heading in the
// normal font cuts it.
TEST(ControlloImpaginazione, IntestazioniInGrassettoConUnaRigaScelta)
{
    QStandardItemModel modello(2, 2);
    modello.setHorizontalHeaderLabels({QStringLiteral("Raccomandazioni"), QStringLiteral("Completa")});
    QTableView griglia;
    griglia.setObjectName(QStringLiteral("GrdLIstaCheck"));
    griglia.setModel(&modello);
    // Selecting a row then selects a cell in both columns, so both headings are affected.
    griglia.setSelectionBehavior(QAbstractItemView::SelectRows);
    griglia.horizontalHeader()->setStretchLastSection(false);
    griglia.resize(600, 200);
    griglia.show();
    for (int colonna = 0; colonna < 2; ++colonna) {
        // Asks the style how wide each heading must be in the header's normal font. The columns
        // have just enough room for that, and the heavier bold text no longer fits.
        QStyleOptionHeader opzione;
        opzione.initFrom(griglia.horizontalHeader());
        opzione.text = modello.headerData(colonna, Qt::Horizontal).toString();
        griglia.setColumnWidth(colonna, griglia.style()
                                            ->sizeFromContents(QStyle::CT_HeaderSection, &opzione, QSize(),
                                                               griglia.horizontalHeader())
                                            .width());
    }
    // Shows that the widths are sufficient before the selection, so the two faults found
    // afterwards come from the bold headings alone.
    EXPECT_EQ(support::DifettiImpaginazione(griglia, QStringLiteral("nessuna riga scelta")), QStringList());

    griglia.selectRow(0);
    const QStringList difetti = support::DifettiImpaginazione(griglia, QStringLiteral("riga scelta"));
    EXPECT_EQ(difetti.filter(QStringLiteral("mostra meno del suo testo")).size(), 2)
        << difetti.join('\n').toStdString();
}

TEST(ControlloImpaginazione, CaratteriIngranditiPerLaDurataDelloScope)
{
    const QFont normale = QApplication::font();
    {
        support::CaratteriIngranditi grandi;
        // A QFont holds its size in points or in pixels, and pointSizeF gives -1 for one set in
        // pixels.
        if (normale.pointSizeF() > 0) {
            EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), normale.pointSizeF() * 1.5);
        } else {
            // Integer arithmetic rounds down: 13 pixels become 39 / 2 = 19.
            EXPECT_EQ(QApplication::font().pixelSize(), normale.pixelSize() * 3 / 2);
        }
        // Created while the larger font is in force, to show that new widgets pick it up.
        QLabel etichetta(QStringLiteral("Percorso:"));
        EXPECT_EQ(etichetta.font(), QApplication::font());
    }
    // The enlarging object was destroyed at the end of the block, and the font must equal the copy
    // taken at the start.
    EXPECT_EQ(QApplication::font(), normale);
}

} // namespace
