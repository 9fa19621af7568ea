#include "platform/ui/SelettoriQt.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QProcess>
#include <QUrl>

#include "platform/Messaggi.h"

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

QString ApritoreUrlQt::TestoNonAperto(const QUrl& indirizzo)
{
    const QString nome =
        indirizzo.isLocalFile() ? QDir::toNativeSeparators(indirizzo.toLocalFile()) : indirizzo.toString();
    return QStringLiteral("Il sistema non ha potuto aprire ") + nome +
           QStringLiteral(": verificare che sul computer sia impostato un programma predefinito per aprire "
                          "questo tipo di file.");
}

bool ApritoreUrlQt::Apri(const QUrl& indirizzo)
{
#if defined(Q_OS_LINUX)
    // Qt starts xdg-open and reports only that it started; its exit code says whether a program
    // was found. The opener is not waited for: a program it starts in the foreground may run long.
    auto* opener = new QProcess;
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({indirizzo.isLocalFile() ? indirizzo.toLocalFile() : indirizzo.toString()});
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    Messaggi* messaggi = &m_messaggi;
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, messaggi, indirizzo](int codice, QProcess::ExitStatus stato) {
                         opener->deleteLater();
                         if (stato != QProcess::NormalExit || codice != 0) {
                             messaggi->Mostra(TestoNonAperto(indirizzo), QStringLiteral("Apertura file"),
                                              Icona::Esclamazione);
                         }
                     });
    opener->start();
    if (!opener->waitForStarted()) {
        delete opener;
        return false;
    }
    return true;
#else
    return QDesktopServices::openUrl(indirizzo);
#endif
}

} // namespace platform
