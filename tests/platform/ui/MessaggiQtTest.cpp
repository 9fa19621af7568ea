#include <gtest/gtest.h>

#include <memory>

#include <QAbstractButton>
#include <QMessageBox>

#include "platform/ui/MessaggiQt.h"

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
        EXPECT_EQ(finestra->textFormat(), Qt::PlainText) << "texts are shown as typed, never as markup";
        EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Titolo"));
        EXPECT_EQ(finestra->icon(), caso.iconaQt);
        EXPECT_EQ(finestra->standardButtons(), caso.pulsantiQt);
    }
}
