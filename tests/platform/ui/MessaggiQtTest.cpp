/*
 * Builds message boxes with CreaFinestraMessaggio and compares their properties with a table, then
 * runs a real one through MessaggiQt::Mostra, which a timer answers while the call is still
 * waiting. The boxes made directly belong to the test, so each is held in a unique_ptr and
 * destroyed before the next is made. VerificaImpaginazione checks the layout both of the box
 * opened by Mostra and of those built with a long text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/ui/MessaggiQt.h"
#include "support/ControlloImpaginazione.h"

using namespace platform;

TEST(MessaggiQt, FinestraConTestoTitoloIconaEPulsanti)
{
    const struct
    {
        Icona icona;
        Pulsanti pulsanti;
        QMessageBox::Icon iconaQt;
        QMessageBox::StandardButtons pulsantiQt;
    } casi[] = {
        {Icona::Informazione, Pulsanti::Ok, QMessageBox::Information, QMessageBox::Ok},
        {Icona::Critico, Pulsanti::SiNo, QMessageBox::Critical, QMessageBox::Yes | QMessageBox::No},
        {Icona::Esclamazione, Pulsanti::RiprovaAnnulla, QMessageBox::Warning,
         QMessageBox::Retry | QMessageBox::Cancel},
    };
    for (const auto& caso : casi) {
        std::unique_ptr<QMessageBox> finestra(CreaFinestraMessaggio(
            QStringLiteral("Riga uno\nRiga <due>"), QStringLiteral("Titolo"), caso.icona, caso.pulsanti));
        EXPECT_EQ(finestra->text(), QStringLiteral("Riga uno\nRiga <due>"));
        // text() returns the string as it was set whatever the format, so this check is what tells
        // that "<due>" is not taken for a tag.
        EXPECT_EQ(finestra->textFormat(), Qt::PlainText) << "texts are shown as typed, never as markup";
        EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Titolo"));
        EXPECT_EQ(finestra->icon(), caso.iconaQt);
        // The whole set of flags is compared: a button too many fails as well as a missing one.
        EXPECT_EQ(finestra->standardButtons(), caso.pulsantiQt);
    }
}

// Qt's standard buttons speak Italian, as the rest of the program: the real message box, opened
// through the program's messages, shows "Sì" and "No" and answers with the one clicked.
TEST(MessaggiQt, PulsantiStandardInItaliano)
{
    MessaggiQt messaggi;
    QStringList testi;
    // Set before Mostra, which returns only once the box is answered: the timer fires in the event
    // loop that runs while the box is open.
    QTimer::singleShot(0, [&testi] {
        auto* finestra = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(finestra, nullptr);
        for (QAbstractButton* pulsante : finestra->buttons()) {
            // Qt marks the shortcut letter with an ampersand, so "&No" is compared as "No".
            testi << pulsante->text().remove(QLatin1Char('&'));
        }
        support::VerificaImpaginazione(*finestra, QStringLiteral("Sì/No"));
        // The click comes last because it closes the box and lets Mostra return.
        finestra->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(messaggi.Mostra(QStringLiteral("Confermi l'uscita?"), QStringLiteral("Selezione base dati"),
                              Icona::Domanda, Pulsanti::SiNo),
              Risposta::No);
    // The order of the buttons depends on the platform's style; sorted, "No" comes before "Sì".
    testi.sort();
    EXPECT_EQ(testi, QStringList({QStringLiteral("No"), QStringLiteral("Sì")}));
}

// Every kind of message box fits its text and buttons, also with large fonts and a long text.
TEST(MessaggiQt, Impaginazione)
{
    const QString lungo =
        QStringLiteral("Non tutti i file .Tx1 sono presenti, Base Dati non caricabile. \n\n"
                       "Se è la prima volta che l'applicativo viene eseguito, è necessario "
                       "prima scaricare una base dati (piano corsi finanziati) da Internet.\n"
                       "Rieseguire lo scarico della base dati da Internet.");
    for (const bool grandi : {false, true}) {
        // Filled on the second pass only, before any box is made, and kept until that pass ends.
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        for (const Pulsanti pulsanti :
             {Pulsanti::Ok, Pulsanti::SiNoAnnulla, Pulsanti::InterrompiRiprovaIgnora}) {
            std::unique_ptr<QMessageBox> finestra(
                CreaFinestraMessaggio(lungo, QStringLiteral("Orvalda"), Icona::Critico, pulsanti));
            support::VerificaImpaginazione(*finestra, QString::number(static_cast<int>(pulsanti)));
        }
    }
}
