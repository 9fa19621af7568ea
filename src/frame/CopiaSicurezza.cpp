/*
 * Packs the database file into a zip archive and puts a database back from one. A restore goes
 * through stages, each of which must pass before the next: list the archive, unpack its entry into
 * a temporary folder, check that file and rebuild its views, copy the current database if asked,
 * then swap. The live file changes only in the last stage. A refused archive comes back as a
 * reason in EsitoCopia, while unusable paths and failed file operations are thrown.
 */
#include "frame/CopiaSicurezza.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "frame/FileCartelle.h"
#include "frame/Manutenzione.h"
#include "frame/PuliziaAvvio.h"
#include "frame/SceltaDatabase.h"
#include "platform/Archivio.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/Percorsi.h"
#include "schema/Definizioni.h"
#include "schema/Viste.h"

namespace frame {

namespace {

[[noreturn]] void ArgomentoNonValido()
{
    throw platform::Errore(ErroreArgomentoNonValido,
                           QStringLiteral("Chiamata di routine o argomento non validi."));
}

} // namespace

QString PrefissoEstrazione()
{
    return QStringLiteral("DBUnzip-%1-").arg(QCoreApplication::applicationPid());
}

QString PreparaBaseDatiEsterna(platform::Contesto& ctx, const QString& percorso)
{
    // The check runs before the file is opened for changes, so a refused file keeps its views.
    const QString motivo = VerificaBaseDatiProgramma(ctx, percorso);
    if (!motivo.isEmpty()) {
        return motivo;
    }
    try {
        platform::Database database;
        database.Apri(percorso, ChiaveBaseDati(ctx));
        platform::Transazione transazione(database);
        // The names are gathered first and the inner block ends the SELECT, because SQLite refuses
        // to drop a view while a statement is still reading.
        QStringList viste;
        {
            platform::Istruzione elenco(database,
                                        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'"));
            while (elenco.Avanza()) {
                viste << elenco.Testo(0);
            }
        }
        // A view of the file could read anything; only the program's own text stays.
        for (const QString& vista : viste) {
            // SQL takes no bound parameter for a view name, so the name read from the file goes
            // through Identificatore before it joins the text.
            database.Esegui(QStringLiteral("DROP VIEW ") + schema::Identificatore(vista));
        }
        for (const schema::Vista& vista : schema::Viste()) {
            schema::CostruisciVista(database, vista);
        }
        transazione.Conferma();
        // Closed inside the try, so an error here also becomes a reason, and the caller gets a
        // file that is no longer open.
        database.Chiudi();
    } catch (const platform::Errore& errore) {
        return errore.Descrizione();
    }
    return QString();
}

QString PercorsoArchivioBackup(const QString& testo)
{
    // With "C:\Dati\copia.bak" the folder part is "C:/Dati/" and the name "copia.bak", which gives
    // "copia.zip" in that folder. The dot is looked for in the name alone: "C:/v1.2/copia" throws
    // although its folder has one.
    const QString percorso = platform::PercorsoInterno(testo);
    const qsizetype barra = percorso.lastIndexOf(QLatin1Char('/'));
    if (barra < 0) {
        ArgomentoNonValido();
    }
    const QString nome = percorso.mid(barra + 1);
    const qsizetype punto = nome.lastIndexOf(QLatin1Char('.'));
    if (punto < 0) {
        ArgomentoNonValido();
    }
    return platform::PercorsoNativo(percorso.left(barra + 1) + nome.left(punto) + QStringLiteral(".zip"));
}

EsitoCopia EseguiBackup(platform::Contesto& ctx, const QString& testo)
{
    EsitoCopia esito;
    esito.archivio = PercorsoArchivioBackup(testo);
    const QFileInfo archivio(platform::PercorsoInterno(esito.archivio));
    // No volumes are written: a folder on "A:" gets one archive like any other.
    platform::Archivio zipper;
    zipper.ElencoDeiFile = {ctx.PercorsoDatabase};
    zipper.NomeDelloZIP = archivio.fileName();
    zipper.PercorsoDiDestinazione = archivio.path();
    zipper.SondaFile = ctx.SondaFile;
    RegistraCartellaArchivio(ctx, archivio.path());
    esito.riuscito = zipper.Zip();
    esito.motivo = zipper.Motivo();
    ctx.FileINI.SetSezione(QStringLiteral("BaseDati"));
    // The restore tab starts from the archive really written.
    ctx.FileINI.Scrivi(ChiaveFileBackup, esito.riuscito ? esito.archivio : QString());
    return esito;
}

EsitoCopia RipristinaBackup(platform::Contesto& ctx, const QString& testo, bool conservaCopia)
{
    EsitoCopia esito;
    const QString percorso = platform::PercorsoInterno(testo);
    if (percorso.lastIndexOf(QLatin1Char('/')) < 0) {
        ArgomentoNonValido();
    }
    const QFileInfo archivio(percorso);
    QStringList voci;
    try {
        // An archive that cannot be listed is a refusal to show the user, so the exception stops
        // here and becomes esito.motivo.
        voci = platform::Archivio::Voci(percorso);
    } catch (const platform::Errore& errore) {
        esito.motivo = errore.Descrizione();
        return esito;
    }
    // A backup holds the database file and nothing else.
    if (voci.size() != 1 || !platform::Archivio::NomeSemplice(voci.front()) ||
        !EstensioneBaseDati(voci.front())) {
        esito.motivo = QStringLiteral("L'archivio non contiene una base dati dell'applicativo.");
        return esito;
    }

    const QString cartellaDati =
        ctx.CartellaDati.isEmpty() ? ctx.CartellaProgramma() : platform::PercorsoInterno(ctx.CartellaDati);
    // A fresh folder for each restore: nothing of an earlier one can slip in.
    QTemporaryDir estrazione(QDir(cartellaDati).filePath(PrefissoEstrazione() + QStringLiteral("XXXXXX")));
    // QTemporaryDir deletes its folder when it goes out of scope, so each return or throw below
    // also removes the unpacked database. The swap must therefore finish inside this function.
    if (!estrazione.isValid()) {
        throw platform::Errore(platform::Errore::ErroreAccessoFile,
                               QStringLiteral("Impossibile creare la cartella di estrazione in %1: %2")
                                   .arg(platform::PercorsoNativo(cartellaDati), estrazione.errorString()));
    }
    platform::Archivio unzipper;
    unzipper.NomeDelloZIP = archivio.fileName();
    unzipper.PercorsoDelloZIP = archivio.path() + QLatin1Char('/');
    unzipper.PercorsoDiDestinazione = estrazione.path();
    unzipper.VociDaEstrarre = voci;
    unzipper.SondaFile = ctx.SondaFile;
    if (!unzipper.UnZip(0)) {
        esito.motivo = unzipper.Motivo();
        return esito;
    }
    const QString estratto = QDir(estrazione.path()).filePath(voci.front());
    esito.motivo = PreparaBaseDatiEsterna(ctx, estratto);
    if (!esito.motivo.isEmpty()) {
        return esito;
    }

    const QString baseDati = platform::PercorsoInterno(ctx.PercorsoDatabase);
    // The copy waits until the archive has passed its checks, so a refused one leaves the earlier
    // copy in place. With no database file yet there is nothing to keep and the restore goes on.
    if (conservaCopia && QFileInfo(baseDati).isFile()) {
        const QString copie = QDir(cartellaDati).filePath(CartellaCopiaRipristino);
        if (!platform::FileSicuro::CreaCartella(copie)) {
            throw platform::Errore(
                76,
                QStringLiteral("Impossibile creare la cartella %1.").arg(platform::PercorsoNativo(copie)));
        }
        const QString copia = QDir(copie).filePath(QFileInfo(baseDati).fileName());
        platform::FileSicuro::Copia(baseDati, copia, ctx.SondaFile, true);
    }
    // Failure leaves by exception, so riuscito becomes true only after the swap.
    SostituisciBaseDati(ctx, estratto, baseDati);
    esito.riuscito = true;
    return esito;
}

void SostituisciBaseDati(platform::Contesto& ctx, const QString& nuovo, const QString& destinazione)
{
    // The new content is staged beside the database, checked with the key, and renamed over it
    // in one step: the database file is at every moment the old one or the new one, whole.
    platform::FileSicuro::OpzioniSostituzione opzioni;
    opzioni.soloProprietario = true;
    opzioni.sonda = ctx.SondaFile;
    // The check opens the staged copy rather than the source, so damage done while copying is
    // caught too. It closes the file again because Windows may refuse to rename one that is open.
    opzioni.verifica = [&ctx](const QString& preparato) {
        platform::Database prova;
        prova.Apri(preparato, ChiaveBaseDati(ctx));
        prova.Chiudi();
    };
    platform::FileSicuro::Sostituisci(platform::PercorsoInterno(nuovo),
                                      platform::PercorsoInterno(destinazione), opzioni);
}

} // namespace frame
