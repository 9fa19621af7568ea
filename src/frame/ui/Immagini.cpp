#include "frame/ui/Immagini.h"

#include <QImageReader>
#include <QPixmapCache>

namespace frame {

namespace {

QString Chiave(const QString& nome)
{
    return QStringLiteral("Immagini/") + nome;
}

} // namespace

const QStringList& Immagini::Nomi()
{
    static const QStringList nomi = {
        QStringLiteral("ImgSeleDB"),   QStringLiteral("ImgAggiorna"),       QStringLiteral("imgDiario"),
        QStringLiteral("imgImpExp"),   QStringLiteral("imgImporta"),        QStringLiteral("imgImportaD"),
        QStringLiteral("ImgDichiar"),  QStringLiteral("imgDichiarD"),       QStringLiteral("imgBackup"),
        QStringLiteral("imgMailHelp"), QStringLiteral("imgHelp"),           QStringLiteral("imgExit"),
        QStringLiteral("imgExitD"),    QStringLiteral("imgGiustificativi"), QStringLiteral("imgRendiconto"),
        QStringLiteral("imgNuovo"),    QStringLiteral("imgMail"),           QStringLiteral("imgAutocertificato"),
        QStringLiteral("imgSalva"),    QStringLiteral("ImgAggUno"),         QStringLiteral("ImgRimUno"),
        QStringLiteral("imgPrimo"),    QStringLiteral("imgPrimoD"),         QStringLiteral("imgDietro"),
        QStringLiteral("imgDietroD"),  QStringLiteral("imgAvanti"),         QStringLiteral("imgAvantiD"),
        QStringLiteral("imgUltimo"),   QStringLiteral("imgUltimoD"),        QStringLiteral("imgVai"),
        QStringLiteral("imgVaiD"),     QStringLiteral("imgCance"),          QStringLiteral("imgCanceD"),
        QStringLiteral("imgSalvaD"),   QStringLiteral("imgNuovoD"),         QStringLiteral("ImgConfermaRed"),
        QStringLiteral("imgSend"),     QStringLiteral("imgAutocertificatoD")};
    return nomi;
}

QPixmap Immagini::Immagine(const QString& nome)
{
    QPixmap immagine;
    // Qt's pixmap cache keeps each picture read once for the whole run.
    if (!QPixmapCache::find(Chiave(nome), &immagine)) {
        // Read as the PNG files they are: a reader left to recognise them loads every image-format
        // plugin first to ask it.
        QImageReader lettore(QStringLiteral(":/immagini/") + nome + QStringLiteral(".png"), "png");
        lettore.setAutoDetectImageFormat(false);
        immagine = QPixmap::fromImage(lettore.read());
        if (!immagine.isNull()) {
            QPixmapCache::insert(Chiave(nome), immagine);
        }
    }
    return immagine;
}

void Immagini::Scarica()
{
    for (const QString& nome : Nomi()) {
        QPixmapCache::remove(Chiave(nome));
    }
}

} // namespace frame
