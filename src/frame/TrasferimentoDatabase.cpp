/*
 * Packs an installation's database, settings file and template into one ZIP, and installs such a
 * package into another folder. CreaPacchetto builds the ZIP with a temporary copy of the settings,
 * and RegistraEsportazione adds the history row through the open database. InstallaPacchetto
 * checks the entry names, extracts into a temporary folder, prepares the database, stages the
 * files and only then replaces the final ones, writing the settings key last. Refusals come back
 * as false with a text in *motivo, so that pointer must be valid, while failed file operations of
 * the installation throw platform::Errore.
 */
#include "frame/TrasferimentoDatabase.h"

#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "frame/CopiaSicurezza.h"
#include "frame/FileCartelle.h"
#include "frame/PuliziaAvvio.h"
#include "frame/SceltaDatabase.h"
#include "platform/Archivio.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/Percorsi.h"
#include "platform/TestoAnsi.h"
#include "platform/cFileINI.h"

namespace frame {

namespace {

// Gives a folder one spelling for comparison: cleanPath drops a final separator, so "/dati/" and
// "/dati" match, and canonicalFilePath resolves symbolic links. The latter returns an empty string
// for a path that does not exist; the cleaned path then stands in, so missing folders are compared
// by their text.
QString CartellaConfrontabile(const QString& cartella)
{
    const QString pulita = QDir::cleanPath(platform::PercorsoInterno(cartella));
    const QString canonica = QFileInfo(pulita).canonicalFilePath();
    return canonica.isEmpty() ? pulita : canonica;
}

} // namespace

QString CartellaDiPercorso(const QString& percorso)
{
    // For "dati/base.mdb" the last separator is at index 4, and left(5) gives "dati/".
    const qsizetype barra = platform::PercorsoInterno(percorso).lastIndexOf(QLatin1Char('/'));
    return barra < 0 ? QString()
                     : platform::PercorsoNativo(platform::PercorsoInterno(percorso).left(barra + 1));
}

bool StessaCartella(const QString& a, const QString& b)
{
    return CartellaConfrontabile(a) == CartellaConfrontabile(b);
}

bool CreaPacchetto(platform::Contesto& ctx, const QString& cartella, QString* motivo)
{
    // SetSezione chooses the section the next Leggi reads from, so the two calls belong together.
    ctx.FileINI.SetSezione(QStringLiteral("BaseDati"));
    const QString baseDati = ctx.FileINI.Leggi(QStringLiteral("Database"), QString());

    // The service credential stays on this computer: the package carries a copy without it.
    QTemporaryDir copiaIni;
    // The temporary folder is deleted when copiaIni goes out of scope, so Zip has to run within
    // this function.
    const QString impostazioni = QDir(copiaIni.path()).filePath(FileImpostazioni);
    try {
        if (!copiaIni.isValid()) {
            throw platform::Errore(platform::Errore::ErroreAccessoFile, copiaIni.errorString());
        }
        platform::FileSicuro::Copia(ctx.PercorsoInCartellaProgramma(FileImpostazioni), impostazioni);
        platform::cFileINI ini(copiaIni.path());
        ini.SetNomeFile(impostazioni);
        ini.SetSezione(QStringLiteral("CONNESSIONE"));
        if (!ini.Leggi(QStringLiteral("PWD"), QString()).isEmpty()) {
            ini.Scrivi(QStringLiteral("PWD"), QString());
        }
    } catch (const platform::Errore& errore) {
        *motivo = errore.Descrizione();
        return false;
    }

    platform::Archivio zipper;
    zipper.ElencoDeiFile = {baseDati, impostazioni, ctx.PercorsoInCartellaProgramma(FileModelloBaseDati)};
    zipper.NomeDelloZIP = FilePacchetto;
    zipper.PercorsoDiDestinazione = cartella;
    zipper.SondaFile = ctx.SondaFile;
    RegistraCartellaArchivio(ctx, cartella);
    const bool riuscito = zipper.Zip();
    *motivo = zipper.Motivo();
    return riuscito;
}

void RegistraEsportazione(platform::Contesto& ctx, const QString& cartellaDestinazione)
{
    if (!ctx.DatabaseAperto || !ctx.DatabaseAperto->Aperto()) {
        throw platform::Errore(platform::Database::ErroreUsoImproprio,
                               QStringLiteral("La base dati non è aperta."));
    }
    // The values are bound to the "?" marks, so folder names that contain quotes need no escaping.
    ctx.DatabaseAperto->Esegui(
        QStringLiteral("INSERT INTO U_StoricoImpExp (Flag, Data, Descrizione) VALUES (?, ?, ?)"),
        {QStringLiteral("E"), ctx.Oggi().toString(QStringLiteral("dd/MM/yyyy")),
         QStringLiteral("Esportazione: da ") + ctx.CartellaDati + QStringLiteral(" - a - ") +
             cartellaDestinazione});
}

bool InstallaPacchetto(platform::Contesto& ctx, const CartelleTrasferimento& cartelle, QString* motivo)
{
    motivo->clear();
    const QString destinazione = platform::PercorsoInterno(cartelle.CartellaDestinazione);
    if (!QFileInfo(destinazione).isDir()) {
        *motivo = QStringLiteral("La cartella %1 non esiste.").arg(cartelle.CartellaDestinazione);
        return false;
    }
    const QString pacchetto =
        QDir(platform::PercorsoInterno(cartelle.CartellaOrigine)).filePath(FilePacchetto);
    QStringList voci;
    try {
        // The entries are listed before anything is extracted, and a package that cannot be listed
        // ends as a refusal, not as an exception.
        voci = platform::Archivio::Voci(pacchetto);
    } catch (const platform::Errore& errore) {
        *motivo = errore.Descrizione();
        return false;
    }
    // Only the files an export writes are taken; anything else in the package is left out.
    QString baseDati;
    QStringList daInstallare;
    for (const QString& voce : voci) {
        if (voce == FileImpostazioni || voce == FileModelloBaseDati) {
            daInstallare << voce;
        } else if (platform::Archivio::NomeSemplice(voce) && EstensioneBaseDati(voce)) {
            // The settings key can name only one database, so a second one refuses the whole
            // package instead of replacing the first choice.
            if (!baseDati.isEmpty()) {
                *motivo = QStringLiteral("Il pacchetto contiene più di una base dati.");
                return false;
            }
            baseDati = voce;
            daInstallare << voce;
        }
    }
    // Only the database is required: a package without the settings file or the template is still
    // accepted, and just the entries found are installed.
    if (baseDati.isEmpty()) {
        *motivo = QStringLiteral("Il pacchetto non contiene la base dati.");
        return false;
    }

    // A fresh folder for each import: leftovers of an earlier one cannot be installed.
    QTemporaryDir estrazione(
        ctx.PercorsoInCartellaProgramma(PrefissoEstrazione() + QStringLiteral("XXXXXX")));
    // The extraction folder is removed whenever the function is left, by return or by exception,
    // so everything needed from it must be copied out before then.
    if (!estrazione.isValid()) {
        throw platform::Errore(
            platform::Errore::ErroreAccessoFile,
            QStringLiteral("Impossibile creare la cartella di estrazione: %1").arg(estrazione.errorString()));
    }
    platform::Archivio unzipper;
    unzipper.NomeDelloZIP = FilePacchetto;
    unzipper.PercorsoDelloZIP = cartelle.CartellaOrigine;
    unzipper.PercorsoDiDestinazione = estrazione.path();
    unzipper.VociDaEstrarre = daInstallare;
    unzipper.SondaFile = ctx.SondaFile;
    if (!unzipper.UnZip(0)) {
        *motivo = unzipper.Motivo();
        return false;
    }
    *motivo = PreparaBaseDatiEsterna(ctx, QDir(estrazione.path()).filePath(baseDati));
    // An empty string means that the database is accepted. The check works on the extracted copy,
    // so a refusal here leaves the destination untouched.
    if (!motivo->isEmpty()) {
        return false;
    }

    // Every file is staged beside its place before any is replaced; each (the database, the settings
    // file with the services' password), staged and in place, is readable by its owner only.
    std::vector<std::pair<QString, QString>> preparati;
    try {
        for (const QString& nome : daInstallare) {
            // For "TORVEXIN.ini" the staged file is ".TORVEXIN.ini.importazione" in the
            // destination folder.
            const QString preparato =
                QDir(destinazione).filePath(QLatin1Char('.') + nome + QStringLiteral(".importazione"));
            platform::FileSicuro::OpzioniSostituzione copia;
            copia.sonda = ctx.SondaFile;
            platform::FileSicuro::Sostituisci(QDir(estrazione.path()).filePath(nome), preparato, copia);
            // Added only after the copy has succeeded, so the list names finished staged files and
            // nothing else.
            preparati.emplace_back(preparato, QDir(destinazione).filePath(nome));
        }
        for (auto& [preparato, finale] : preparati) {
            platform::FileSicuro::OpzioniSostituzione opzioni;
            opzioni.sposta = true;
            opzioni.sonda = ctx.SondaFile;
            platform::FileSicuro::Sostituisci(preparato, finale, opzioni);
            // An emptied first name marks a file that has reached its place. If the second of
            // three replacements throws, the handler skips the first pair and removes the staged
            // files of the other two; it does not touch final files.
            preparato.clear();
        }
    } catch (const platform::Errore&) {
        for (const auto& preparato : preparati) {
            if (!preparato.first.isEmpty()) {
                QFile::remove(preparato.first);
            }
        }
        throw;
    }

    ctx.FileINI.SetSezione(QStringLiteral("BaseDati"));
    // Comes after the last replacement, so an exception above skips this write.
    ctx.FileINI.Scrivi(QStringLiteral("DataBase"),
                       platform::PercorsoNativo(QDir(destinazione).filePath(baseDati)));
    return true;
}

// The line quotes both folders as the caller gave them; PercorsoInterno is applied only to the
// path the log is written to.
void ScriviLogImportazione(const CartelleTrasferimento& cartelle)
{
    platform::TestoAnsi::ScriviRighe(
        QDir(platform::PercorsoInterno(cartelle.CartellaDestinazione)).filePath(FileLogImportazione),
        {QStringLiteral("\"Importazione: da ") + cartelle.CartellaOrigine + QStringLiteral(" - a - ") +
         cartelle.CartellaDestinazione + QLatin1Char('"')});
}

} // namespace frame
