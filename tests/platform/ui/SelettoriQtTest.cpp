#include "platform/ui/SelettoriQt.h"

#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>

#include "support/ControlloImpaginazione.h"

namespace {

struct Picker
{
    QString titolo;
    QStringList pulsanti;
};

// Reads the picker that opens next, checks its layout and closes it as a cancel would.
void QuandoSiApre(Picker& letto, const QString& modo)
{
    QTimer::singleShot(0, [&letto, modo] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr) << "selettore non aperto";
        letto.titolo = dialogo->windowTitle();
        for (QAbstractButton* pulsante : dialogo->findChild<QDialogButtonBox*>()->buttons()) {
            letto.pulsanti << pulsante->text().remove(QLatin1Char('&'));
        }
        letto.pulsanti.sort();
        support::VerificaImpaginazione(*dialogo, modo);
        dialogo->reject();
    });
}

// The real pickers, as the program shows them: Qt's dialog in Italian, whole at both font sizes,
// and a cancel gives an empty answer.
TEST(SelettoriQt, IPickerParlanoItalianoEUnAnnulloNonScegliNulla)
{
    platform::SelettoriQt selettori;
    for (const bool grandi : {false, true}) {
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        Picker file;
        QuandoSiApre(file, QStringLiteral("file"));
        EXPECT_EQ(selettori.ScegliFile(QStringLiteral("Scegliere il database"),
                                       QStringLiteral("Base dati dell'applicativo (*.mdb)")),
                  QString());
        EXPECT_EQ(file.titolo, "Scegliere il database");
        EXPECT_EQ(file.pulsanti, QStringList({"Annulla", "Apri"}));

        Picker cartella;
        QuandoSiApre(cartella, QStringLiteral("cartella"));
        EXPECT_EQ(selettori.ScegliCartella(QStringLiteral("Percorso della nuova installazione")), QString());
        EXPECT_EQ(cartella.titolo, "Percorso della nuova installazione");
        EXPECT_EQ(cartella.pulsanti, QStringList({"Annulla", "Scegli"}));
    }
}

} // namespace
