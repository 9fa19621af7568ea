#include "platform/ui/SelettoriQt.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>

namespace platform {

QString SelettoriQt::ScegliCartella(const QString& titolo)
{
    const QString cartella = QFileDialog::getExistingDirectory(QApplication::activeWindow(), titolo,
                                                               QString(), QFileDialog::ShowDirsOnly);
    return cartella.isEmpty() ? QString() : QDir::toNativeSeparators(cartella);
}

bool ApritoreUrlQt::Apri(const QUrl& indirizzo)
{
    return QDesktopServices::openUrl(indirizzo);
}

} // namespace platform
