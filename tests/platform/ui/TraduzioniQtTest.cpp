#include "platform/ui/TraduzioniQt.h"

#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace {

// The harness loads Qt's Italian texts as the program does: the context menu of a text box is
// in Italian.
TEST(TraduzioniQt, IlMenuDelleCaselleDiTestoEInItaliano)
{
    QLineEdit casella(QStringLiteral("testo"));
    std::unique_ptr<QMenu> menu(casella.createStandardContextMenu());
    QStringList voci;
    for (const QAction* azione : menu->actions()) {
        if (!azione->isSeparator()) {
            voci << azione->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        }
    }
    EXPECT_TRUE(voci.contains(QStringLiteral("Copia"))) << voci.join(", ").toStdString();
    EXPECT_TRUE(voci.contains(QStringLiteral("Incolla"))) << voci.join(", ").toStdString();
    EXPECT_FALSE(voci.contains(QStringLiteral("Copy"))) << voci.join(", ").toStdString();
}

} // namespace
