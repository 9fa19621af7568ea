/*
 * Checks the tree model of objectives and actions on a four-entry catalogue with one saved answer.
 * The model is loaded, its actions are fetched on request and one row is reset. A text snapshot
 * taken before the actions are fetched is compared again after these steps, because opening a
 * branch must not look like a changed answer.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "questionnaires/ui/ModelloObiettivi.h"

using namespace questionnaires;

namespace {

// Entries 2 and 3 name entry 1 as their parent; entry 4 has no actions.
std::vector<VoceCatalogo> Catalogo()
{
    return {{1, std::nullopt, "1.1.1", "OBIETTIVO UNO", false},
            {2, 1, "1.1.1.01", "AZIONE UNO", false},
            {3, 1, "1.1.1.99", "Altro (specificare)", true},
            {4, std::nullopt, "2.1.1", "OBIETTIVO SENZA AZIONI", false}};
}

} // namespace

TEST(ModelloObiettivi, CaricaEspandeEAzzeraSenzaSpostareLIstantanea)
{
    ModelloObiettivi modello;
    QAbstractItemModelTester tester(&modello, QAbstractItemModelTester::FailureReportingMode::Fatal);
    modello.Carica(Catalogo(), {{"1.1.1.99", "Sportello", "Non realizzata", {}}});
    EXPECT_EQ(modello.rowCount(), 2);
    EXPECT_EQ(modello.headerData(2, Qt::Horizontal).toString(), "Descrizione" + QString(60, ' '));
    const QString prima = modello.Istantanea();
    EXPECT_EQ(prima.toStdString(), "1.1.1.99\t1\tSportello\tNon realizzata\n");

    const QModelIndex uno = modello.TrovaObiettivo("1.1.1");
    EXPECT_TRUE(modello.CaricaAzioni(uno));
    // A repeated request returns false and adds no rows, so the count below stays at two.
    EXPECT_FALSE(modello.CaricaAzioni(uno));
    ASSERT_EQ(modello.rowCount(uno), 2);
    EXPECT_EQ(modello.Riga(modello.index(1, 0, uno)).descrizione, "Sportello");
    EXPECT_EQ(modello.data(modello.index(1, 0, uno), ModelloObiettivi::SegnoRole).toString(), "1");
    EXPECT_EQ(modello.Istantanea(), prima);

    // An objective without actions loses its placeholder and stays without children.
    const QModelIndex due = modello.TrovaObiettivo("2.1.1");
    EXPECT_EQ(modello.rowCount(due), 1);
    modello.CaricaAzioni(due);
    EXPECT_EQ(modello.rowCount(due), 0);
    EXPECT_EQ(modello.Istantanea(), prima);

    // The row passed in ends up marked, while its sibling returns to the catalogue text with mark
    // 0 and no value.
    modello.AzzeraRisposte(modello.index(0, 0, uno));
    const auto righe = modello.Righe();
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(righe[1].segno, "1");
    EXPECT_EQ(righe[2].segno, "0");
    EXPECT_EQ(righe[2].descrizione, "Altro (specificare)");
    EXPECT_EQ(righe[2].valore, "");
    EXPECT_NE(modello.Istantanea(), prima);
}
