#include "platform/ui/SelettoriQt.h"

#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QDir>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"
#include "support/MessaggiScriptati.h"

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

#if defined(Q_OS_LINUX)
// The desktop's opener (xdg-open) looks for a program after it has started, and says by its exit
// code that it found none: the user is told in Italian, naming the file. An opener that cannot
// even start is a failure Apri returns.
TEST(ApritoreUrlQt, UnFileCheIlDesktopNonApreLoDice)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    QFile opener(QDir(cartella.path()).filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    // As xdg-open on a machine with no program for the file: exit code 3.
    opener.write("#!/bin/sh\nexit 3\n");
    opener.close();
    opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray percorso = qgetenv("PATH");
    const auto ripristina = qScopeGuard([&percorso] { qputenv("PATH", percorso); });
    qputenv("PATH", QFile::encodeName(cartella.path()));

    supporto::MessaggiScriptati messaggi;
    platform::ApritoreUrlQt apritore(messaggi);
    const QUrl guida =
        QUrl::fromLocalFile(QStringLiteral("/cartella/NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf"));
    EXPECT_TRUE(apritore.Apri(guida));
    ASSERT_TRUE(QTest::qWaitFor([&messaggi] { return !messaggi.Mostrati().empty(); }));
    supporto::ExpectMessaggio(messaggi,
                              "Il sistema non ha potuto aprire " +
                                  QDir::toNativeSeparators(QStringLiteral(
                                      "/cartella/NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf")) +
                                  ": verificare che sul computer sia impostato un programma predefinito per "
                                  "aprire questo tipo di file.",
                              "Apertura file", platform::Icona::Esclamazione);

    QTemporaryDir vuota;
    qputenv("PATH", QFile::encodeName(vuota.path()));
    messaggi.Azzera();
    EXPECT_FALSE(apritore.Apri(guida));
}
#endif

} // namespace
