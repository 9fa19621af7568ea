/*
 * Copies the help pages into the test's own folder before the help window is set up on its
 * context, and finds the visible help windows among the application's top-level widgets.
 */
#include "support/AiutoDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace supporto {

void PreparaAiuto(ContestoDiProva& c)
{
    QDir().mkpath(c.cartella.File(QStringLiteral("HTML")));
    QDirIterator pagine(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/HTML"), {QStringLiteral("*.html")});
    while (pagine.hasNext()) {
        const QString pagina = pagine.next();
        // QFile::copy does not overwrite, so a second call on the same folder fails here for each
        // page.
        EXPECT_TRUE(QFile::copy(pagina, c.cartella.File(QStringLiteral("HTML/") + pagine.fileName())));
    }
    frame::ImpostaFinestraAiuto(*c);
}

QList<frame::FinestraAiuto*> FinestreAiutoAperte()
{
    QList<frame::FinestraAiuto*> aperte;
    for (QWidget* finestra : QApplication::topLevelWidgets()) {
        if (auto* aiuto = qobject_cast<frame::FinestraAiuto*>(finestra);
            aiuto != nullptr && aiuto->isVisible()) {
            aperte << aiuto;
        }
    }
    return aperte;
}

} // namespace supporto
