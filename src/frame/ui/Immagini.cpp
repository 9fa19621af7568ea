/*
 * Supplies the button pictures as pixmaps, looking first in Qt's pixmap cache, then among images
 * read ahead on another thread, and last in the PNG resource itself. LeggiInAnticipo() starts the
 * background reading, and the first request that misses the cache collects its result. The future
 * and the hash of images are shared without a lock: the reading thread fills a hash of its own and
 * hands it over through the future, so the public methods belong on the GUI thread.
 */
#include "frame/ui/Immagini.h"

#include <future>

#include <QHash>
#include <QImage>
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

namespace {

// Read as the PNG file it is: a reader left to recognise it loads every image-format plugin first to
// ask it.
QImage Leggi(const QString& nome)
{
    // The thread reading ahead makes QImage objects because a QPixmap belongs to the GUI thread;
    // Immagine() does the conversion there.
    QImageReader lettore(QStringLiteral(":/immagini/") + nome + QStringLiteral(".png"), "png");
    lettore.setAutoDetectImageFormat(false);
    return lettore.read();
}

// The pictures read ahead (LeggiInAnticipo), until the first request takes them.
std::future<QHash<QString, QImage>>& LetturaAnticipata()
{
    static std::future<QHash<QString, QImage>> lettura;
    return lettura;
}

// Images collected from the thread and not yet asked for; each leaves the hash when it is first
// requested.
QHash<QString, QImage>& LetteInAnticipo()
{
    static QHash<QString, QImage> lette;
    return lette;
}

} // namespace

void Immagini::LeggiInAnticipo()
{
    // A valid future means a reading not yet collected, a filled hash one collected but not used
    // up. Either way a second call starts nothing.
    if (!LetturaAnticipata().valid() && LetteInAnticipo().isEmpty()) {
        LetturaAnticipata() = std::async(std::launch::async, [] {
            QHash<QString, QImage> lette;
            for (const QString& nome : Nomi()) {
                lette.insert(nome, Leggi(nome));
            }
            return lette;
        });
    }
}

QPixmap Immagini::Immagine(const QString& nome)
{
    QPixmap immagine;
    // Qt's pixmap cache keeps each picture read once for the whole run.
    if (!QPixmapCache::find(Chiave(nome), &immagine)) {
        if (LetturaAnticipata().valid()) {
            // get() waits for the thread if it is still reading, and leaves the future invalid, so
            // this happens once per reading.
            LetteInAnticipo() = LetturaAnticipata().get();
        }
        const QImage letta = LetteInAnticipo().take(nome);
        // A name that was not read ahead, or whose image was already taken, gives a null image
        // here and is read directly.
        immagine = QPixmap::fromImage(letta.isNull() ? Leggi(nome) : letta);
        if (!immagine.isNull()) {
            QPixmapCache::insert(Chiave(nome), immagine);
        }
    }
    return immagine;
}

void Immagini::Scarica()
{
    if (LetturaAnticipata().valid()) {
        // Waiting for the thread and dropping its result keeps a late reading from filling the
        // hash again after the release.
        LetturaAnticipata().get();
    }
    LetteInAnticipo().clear();
    for (const QString& nome : Nomi()) {
        QPixmapCache::remove(Chiave(nome));
    }
}

} // namespace frame
