#include "platform/ui/SelettoriQt.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>

namespace platform {

namespace {

// Qt's own dialog (used where the system has none) sizes its list's columns for the normal font:
// as it shows, each column narrower than its heading is widened to it.
class ColonneIntere : public QObject
{
public:
    explicit ColonneIntere(QFileDialog& dialogo) : QObject(&dialogo) { dialogo.installEventFilter(this); }

    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show) {
            for (QHeaderView* intestazioni : static_cast<QWidget*>(oggetto)->findChildren<QHeaderView*>()) {
                for (int colonna = 0; colonna < intestazioni->count(); ++colonna) {
                    const int necessaria = intestazioni->sectionSizeHint(colonna);
                    if (intestazioni->sectionSize(colonna) < necessaria) {
                        intestazioni->resizeSection(colonna, necessaria);
                    }
                }
            }
        }
        return false;
    }
};

// The first path the user chose, with the system's separators; empty on a cancel.
QString Scelta(QFileDialog& dialogo)
{
    new ColonneIntere(dialogo);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) {
        return {};
    }
    return QDir::toNativeSeparators(dialogo.selectedFiles().constFirst());
}

} // namespace

QString SelettoriQt::ScegliCartella(const QString& titolo)
{
    QFileDialog dialogo(QApplication::activeWindow(), titolo);
    dialogo.setFileMode(QFileDialog::Directory);
    dialogo.setOption(QFileDialog::ShowDirsOnly);
    return Scelta(dialogo);
}

QString SelettoriQt::ScegliFile(const QString& titolo, const QString& filtro)
{
    // The open dialog only accepts an existing file.
    QFileDialog dialogo(QApplication::activeWindow(), titolo, QString(), filtro);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    return Scelta(dialogo);
}

QString SelettoriQt::ScegliFileDaSalvare(const QString& titolo, const QString& cartella, const QString& nome)
{
    QFileDialog dialogo(QApplication::activeWindow(), titolo, cartella);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    // Qt asks before replacing an existing file unless told not to.
    dialogo.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialogo.selectFile(nome);
    return Scelta(dialogo);
}

bool ApritoreUrlQt::Apri(const QUrl& indirizzo)
{
    return QDesktopServices::openUrl(indirizzo);
}

} // namespace platform
