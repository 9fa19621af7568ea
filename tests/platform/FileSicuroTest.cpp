#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "support/FileDiProva.h"

using namespace platform;

TEST(FileSicuro, CopiaSostituisceLaDestinazioneSenzaResidui)
{
    QTemporaryDir cartella;
    const QString origine = cartella.filePath(QStringLiteral("origine.bin"));
    const QString destinazione = cartella.filePath(QStringLiteral("destinazione.bin"));
    QByteArray grande(3 * (1 << 20) + 17, 'x');
    FileSicuro::Scrivi(origine, grande);
    FileSicuro::Scrivi(destinazione, "vecchio");

    FileSicuro::Copia(origine, destinazione);

    EXPECT_EQ(supporto::LeggiByte(destinazione), grande);
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files).size(), 2) << "no temporary file is left behind";
}

TEST(FileSicuro, UnaCopiaFallitaLasciaLaDestinazioneComEra)
{
    QTemporaryDir cartella;
    const QString destinazione = cartella.filePath(QStringLiteral("destinazione.bin"));
    FileSicuro::Scrivi(destinazione, "vecchio");

    EXPECT_THROW(FileSicuro::Copia(cartella.filePath(QStringLiteral("manca.bin")), destinazione), Errore);
    EXPECT_EQ(supporto::LeggiByte(destinazione), QByteArray("vecchio"));

    // A destination inside a "folder" that is a file cannot be written, even by root.
    EXPECT_THROW(FileSicuro::Scrivi(destinazione + QStringLiteral("/dentro.bin"), "nuovo"), Errore);
    EXPECT_EQ(supporto::LeggiByte(destinazione), QByteArray("vecchio"));
}
