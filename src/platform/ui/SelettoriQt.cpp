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

QString SelettoriQt::ScegliFile(const QString& titolo, const QString& filtro)
{
    // The open dialog only accepts an existing file.
    const QString file =
        QFileDialog::getOpenFileName(QApplication::activeWindow(), titolo, QString(), filtro);
    return file.isEmpty() ? QString() : QDir::toNativeSeparators(file);
}

bool ApritoreUrlQt::Apri(const QUrl& indirizzo)
{
    return QDesktopServices::openUrl(indirizzo);
}

} // namespace platform
