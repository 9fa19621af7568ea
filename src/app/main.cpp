#include <clocale>
#include <cstring>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/AvvioProgramma.h"
#include "frame/SequenzaAvvio.h"
#include "frame/ui/Immagini.h"
#include "platform/ChiaveAnticipata.h"
#include "platform/Convenzioni.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/FineProgramma.h"
#include "platform/Registro.h"
#include "platform/ui/ApplicazioneProgramma.h"
#include "platform/ui/Browser.h"
#include "platform/ui/CaratteriAnticipati.h"
#include "platform/ui/MessaggiQt.h"
#include "platform/ui/SelettoriQt.h"
#include "platform/ui/TraduzioniQt.h"

namespace {

// The executable's folder, known before the application object is (as Qt finds it).
QString CartellaEseguibile()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

// The program folder is the executable's folder when it is writable (the self-contained folder
// laid out by the run script); an installed, read-only copy works in a per-user folder instead.
// Known before the application object is, with its name set.
QString CartellaProgrammaPrevista(const QString& cartellaEseguibile)
{
    return QFileInfo(cartellaEseguibile).isWritable()
               ? cartellaEseguibile
               : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// The program folder; the per-user one is filled at the first start with the files shipped beside
// the executable.
QString CartellaProgramma(const QString& cartellaEseguibile)
{
    const QString cartellaUtente = CartellaProgrammaPrevista(cartellaEseguibile);
    if (cartellaUtente == cartellaEseguibile) {
        return cartellaEseguibile;
    }
    platform::FileSicuro::CreaCartella(cartellaUtente);
    QDirIterator file(cartellaEseguibile, QDir::Files, QDirIterator::Subdirectories);
    while (file.hasNext()) {
        const QString origine = file.next();
        const QString relativo = QDir(cartellaEseguibile).relativeFilePath(origine);
        const QString destinazione = QDir(cartellaUtente).filePath(relativo);
        if (QFileInfo(origine).isExecutable() || QFileInfo::exists(destinazione)) {
            continue;
        }
        platform::FileSicuro::CreaCartella(QFileInfo(destinazione).path());
        // What is copied becomes the user's (the database, the settings file with the services'
        // password): readable by its owner only.
        platform::FileSicuro::Copia(origine, destinazione);
    }
    return cartellaUtente;
}

} // namespace

int main(int argc, char** argv)
{
    // What the threads started below read is set first: the environment, the C library's locale (the
    // one the application object sets, which then finds it set) and the program's names.
    // Debug mode, the whole command line "DEBUG" as the context reads it, keeps the engine's reports.
    platform::PreparaBrowser(argc == 2 && std::strcmp(argv[1], "DEBUG") == 0);
    std::setlocale(LC_ALL, "");
    QApplication::setApplicationName(QStringLiteral("Orvalda"));
    QApplication::setOrganizationName(platform::Registro::Applicazione);
    // While the application object is built: the font configuration, and the database's key, lock
    // and quick check (the key is wiped once the start-up is over).
    const platform::CaratteriAnticipati caratteri;
    const QString cartellaEseguibile = CartellaEseguibile();
    auto chiaveAnticipata = frame::AnticipaChiaveBaseDati(CartellaProgrammaPrevista(cartellaEseguibile));
    platform::ApplicazioneProgramma applicazione(argc, argv);
    // Italian numbers and dates whatever the machine's locale, before any window is built.
    platform::ImpostaLocaleProgramma();
    platform::CaricaTraduzioniQt(applicazione);
    // The button pictures the home window shows, read while the database is opened.
    frame::Immagini::LeggiInAnticipo();

    platform::MessaggiQt messaggi;
    try {
        platform::Registro registro;
        platform::SelettoriQt selettori;
        platform::ApritoreUrlQt apritoreUrl(messaggi);
        QStringList argomenti = QCoreApplication::arguments();
        argomenti.removeFirst();
        const app::AmbienteProgramma ambiente{
            CartellaProgramma(cartellaEseguibile), argomenti, messaggi, registro, selettori, apritoreUrl};
        return app::EseguiProgramma(applicazione, ambiente, std::move(chiaveAnticipata));
    } catch (const platform::FineProgramma& fine) {
        return fine.codice;
    } catch (const platform::Errore& errore) {
        // A step of the start-up without a handler of its own: the start must not go on.
        messaggi.Mostra(platform::TestoErrore(errore), QStringLiteral("Errore di inizializzazione procedura"),
                        platform::Icona::Esclamazione);
        return 1;
    } catch (...) {
        // Memory run out, or an error no step expected, during the start-up: told, and the start ends.
        platform::MostraOperazioneNonCompletata(messaggi);
        return 1;
    }
}
