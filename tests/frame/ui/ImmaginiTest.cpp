#include "frame/ui/Immagini.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QImage>
#include <QPixmapCache>

namespace {

// Every button picture the windows ask for is read from the program's resources, once, and read
// again after the exit let them go; read ahead on a thread (as the start does), they are the same.
TEST(Immagini, OgniImmagineSiLeggeDalleRisorse)
{
    QHash<QString, QImage> lette;
    for (const QString& nome : frame::Immagini::Nomi()) {
        SCOPED_TRACE(nome.toStdString());
        const QPixmap immagine = frame::Immagini::Immagine(nome);
        ASSERT_FALSE(immagine.isNull());
        EXPECT_EQ(frame::Immagini::Immagine(nome).cacheKey(), immagine.cacheKey());
        lette.insert(nome, immagine.toImage());
    }
    frame::Immagini::Scarica();
    frame::Immagini::LeggiInAnticipo();
    for (const QString& nome : frame::Immagini::Nomi()) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_EQ(frame::Immagini::Immagine(nome).toImage(), lette.value(nome));
    }
    frame::Immagini::Scarica();
    EXPECT_FALSE(frame::Immagini::Immagine(QStringLiteral("imgHelp")).isNull());
    EXPECT_TRUE(frame::Immagini::Immagine(QStringLiteral("nessuna")).isNull());
}

} // namespace
