#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace frame {

// The program's own button pictures, under the names the windows ask for ("imgHelp", "imgExit",
// "ImgDichiar", "imgDichiarD", ...). They ship inside the program and are read the first time a
// window asks for one; Scarica() lets them go (the exit does), and the next request reads them again.
class Immagini
{
public:
    static QPixmap Immagine(const QString& nome);
    // Reads every picture on a thread of its own, ahead of the first window that shows them (the
    // start calls it while the database is opened); the first request takes what it read.
    static void LeggiInAnticipo();
    static QIcon Icona(const QString& nome) { return QIcon(Immagine(nome)); }
    static void Scarica();
    static const QStringList& Nomi();
};

} // namespace frame
