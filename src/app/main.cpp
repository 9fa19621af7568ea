#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/Contesto.h"
#include "platform/Errore.h"
#include "platform/FineProgramma.h"
#include "platform/FileSicuro.h"
#include "platform/Registro.h"
#include "platform/ui/MessaggiQt.h"
#include "platform/ui/SelettoriQt.h"

namespace {

// The program folder is the executable's folder when it is writable (the self-contained folder
// laid out by the run script); an installed, read-only copy works in a per-user folder instead,
// filled at the first start with the files shipped beside the executable.
QString CartellaProgramma()
{
    const QString cartellaEseguibile = QCoreApplication::applicationDirPath();
    if (QFileInfo(cartellaEseguibile).isWritable()) {
        return cartellaEseguibile;
    }
    const QString cartellaUtente = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(cartellaUtente);
    QDirIterator file(cartellaEseguibile, QDir::Files, QDirIterator::Subdirectories);
    while (file.hasNext()) {
        const QString origine = file.next();
        const QString relativo = QDir(cartellaEseguibile).relativeFilePath(origine);
        const QString destinazione = QDir(cartellaUtente).filePath(relativo);
        if (QFileInfo(origine).isExecutable() || QFileInfo::exists(destinazione)) {
            continue;
        }
        QDir().mkpath(QFileInfo(destinazione).path());
        platform::FileSicuro::Copia(origine, destinazione);
    }
    return cartellaUtente;
}

// The first steps of the start-up: the debug announcement and the settings file, which the
// program cannot run without.
void Avvia(platform::Contesto& ctx)
{
    if (ctx.ModalitaDebug()) {
        ctx.messaggi.Mostra(QStringLiteral("E' stata attivata la modalità DEBUG"));
    }
    const QString percorsoIni = ctx.PercorsoInCartellaProgramma(QStringLiteral("TORVEXIN.ini"));
    if (!QFileInfo::exists(percorsoIni)) {
        ctx.messaggi.Mostra(
            QStringLiteral("Impossibile trovare il file TORVEXIN.INI nella cartella ") +
                QDir::toNativeSeparators(ctx.CartellaProgramma()) + QStringLiteral(".\n") +
                QStringLiteral("Il file è indispensabile per il funzionamento dell'applicativo.\n") +
                QStringLiteral("La procedura verrà terminata."),
            QStringLiteral("Errore di inizializzazione"), platform::Icona::Critico);
        throw platform::FineProgramma{1, QStringLiteral("file delle impostazioni mancante")};
    }
    ctx.FileINI.SetNomeFile(percorsoIni);
    ctx.FileINI.SetSezione(QStringLiteral("BaseDati"));
    ctx.PercorsoDatabase = ctx.FileINI.Leggi(QStringLiteral("Database"), QString());
    ctx.CartellaDati = ctx.CartellaProgramma() + QDir::separator();
    if (!ctx.PercorsoDatabase.isEmpty() && QFileInfo::exists(ctx.PercorsoDatabase)) {
        return;
    }
    const QString inizio =
        ctx.PercorsoDatabase.isEmpty()
            ? QStringLiteral("La base dati non è presente nella cartella ")
            : QStringLiteral("Primo avvio dell'applicativo o base dati non presente nella cartella ");
    ctx.messaggi.Mostra(inizio + QLatin1Char('\n') + QDir::toNativeSeparators(ctx.CartellaDati) +
                            QLatin1Char('\n') +
                            QStringLiteral("Indicare il percorso della base dati nella prossima schermata."),
                        QStringLiteral("Imposta base dati"), platform::Icona::Informazione);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication applicazione(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvalda"));
    QApplication::setOrganizationName(platform::Registro::Applicazione);

    platform::MessaggiQt messaggi;
    try {
        platform::Registro registro;
        platform::SelettoriQt selettori;
        platform::ApritoreUrlQt apritoreUrl;
        QStringList argomenti = QCoreApplication::arguments();
        argomenti.removeFirst();
        platform::Contesto ctx(CartellaProgramma(), argomenti, messaggi, registro, selettori, apritoreUrl);
        QDir::setCurrent(ctx.CartellaProgramma());
        Avvia(ctx);
        return 0;
    } catch (const platform::FineProgramma& fine) {
        return fine.codice;
    } catch (const platform::Errore& errore) {
        messaggi.Mostra(QStringLiteral("Errore %1 -> %2").arg(errore.Numero()).arg(errore.Descrizione()),
                        QStringLiteral("Errore di inizializzazione procedura"),
                        platform::Icona::Esclamazione);
        return 1;
    }
}
