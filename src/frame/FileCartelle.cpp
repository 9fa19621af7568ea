/*
 * Moves and renames files, starts outside programs and reads text files for an upload. Failures
 * are raised as platform::Errore with a code and an Italian message, so callers handle one kind of
 * error whichever library reported it. The move tries a rename first and falls back on copy and
 * delete, leaving the disk work to platform::FileSicuro. The functions share no state, and paths
 * are put in the platform's internal form before they are taken apart.
 */
#include "frame/FileCartelle.h"

#include <filesystem>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/Percorsi.h"
#include "platform/TestoAnsi.h"

namespace frame {

namespace {

constexpr long kArgomentoNonValido = 5;
constexpr long kPercorsoNonTrovato = 76;

} // namespace

void SpostaFile(const QString& origine, const QString& destinazione, const platform::FileSicuro::Sonda& sonda,
                bool sincronizza)
{
    const QString da = platform::PercorsoInterno(origine);
    const QString a = platform::PercorsoInterno(destinazione);
    const QFileInfo infoOrigine(da);
    // A folder or a missing path fails this test too, so the call returns before any destination
    // folder is created.
    if (!infoOrigine.isFile()) {
        return;
    }
    // The search for "/" relies on PercorsoInterno having run: "dati\2024\a.pdf" becomes
    // "dati/2024/a.pdf" and gives the folder "dati/2024".
    const qsizetype separatore = a.lastIndexOf(QLatin1Char('/'));
    if (separatore < 0) {
        throw platform::Errore(
            kArgomentoNonValido,
            QStringLiteral("Il percorso di destinazione %1 non indica una cartella.").arg(destinazione));
    }
    const QString cartella = a.left(separatore);
    // The folders the files are archived in hold personal data: their owner's only from their creation.
    if (!cartella.isEmpty() && !QFileInfo(cartella).isDir() &&
        !platform::FileSicuro::CreaCartella(cartella, platform::FileSicuro::Livelli::SoloUltimo)) {
        throw platform::Errore(
            kPercorsoNonTrovato,
            QStringLiteral("Impossibile creare la cartella %1.").arg(QDir::toNativeSeparators(cartella)));
    }
    // Copying a file onto itself and then deleting the "source" would lose it.
    const QString canonicaDestinazione = QFileInfo(a).canonicalFilePath();
    // The canonical path is empty while the destination does not exist, hence the first test. When
    // it exists, links and ".." are resolved on both sides, so two spellings of one file are
    // recognised.
    if (!canonicaDestinazione.isEmpty() && canonicaDestinazione == infoOrigine.canonicalFilePath()) {
        return;
    }
    // Within one file system the file is renamed: one step, nothing copied.
    if (platform::FileSicuro::SpostaRinominando(da, a, sonda)) {
        if (sincronizza) {
            platform::FileSicuro::SincronizzaCartella(cartella);
        }
        return;
    }
    // Reached when the rename reports false. A failed copy throws, so the source is deleted only
    // after the destination is complete; sincronizza plays no part on this path.
    platform::FileSicuro::Copia(da, a, sonda);
    QFile file(da);
    // When the deletion fails the copy stays in place, so the file exists in both folders and the
    // caller gets the error.
    if (!file.remove()) {
        throw platform::Errore(platform::Errore::ErroreAccessoFile,
                               QStringLiteral("Impossibile eliminare il file %1: %2")
                                   .arg(QDir::toNativeSeparators(da), file.errorString()));
    }
}

void RinominaFile(const QString& da, const QString& a)
{
    std::error_code errore;
    // Unlike QFile::rename, this call replaces an existing destination. The error_code overload
    // reports a failure without a standard exception, so callers see platform::Errore alone.
    std::filesystem::rename(std::filesystem::path(da.toStdU16String()),
                            std::filesystem::path(a.toStdU16String()), errore);
    if (errore) {
        throw platform::Errore(platform::Errore::ErroreAccessoFile,
                               QStringLiteral("Impossibile rinominare il file %1 in %2: %3")
                                   .arg(platform::PercorsoNativo(da), platform::PercorsoNativo(a),
                                        QString::fromStdString(errore.message())));
    }
}

QString ScegliCartella(platform::Contesto& ctx, const QString& titolo)
{
    return ctx.selettori.ScegliCartella(titolo);
}

bool VerificaNomeFile(const QString& nomeFile, const QString& estensione)
{
    static const QString kVietati = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : nomeFile) {
        if (kVietati.contains(c)) {
            return false;
        }
    }
    // The extension is compared as a plain ending, so it must be passed with its point: "pdf"
    // would also accept "reportpdf", while ".pdf" accepts "report.PDF".
    return nomeFile.endsWith(estensione, Qt::CaseInsensitive);
}

void EseguiEAttendi(const QString& programma, const QStringList& argomenti)
{
    QProcess processo;
    // The program's output is not read here: let it through rather than pile up in memory.
    processo.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop attesa;
    QObject::connect(&processo, &QProcess::finished, &attesa, &QEventLoop::quit);
    processo.start(programma, argomenti);
    if (!processo.waitForStarted(-1)) {
        throw platform::Errore(
            platform::Errore::FileNonTrovato,
            QStringLiteral("Impossibile avviare il programma %1: %2").arg(programma, processo.errorString()));
    }
    // No time-out: the user decides when the program it started is done (an editor, say).
    if (processo.state() != QProcess::NotRunning) {
        // A program that has already ended would have sent its finished signal to a loop not yet
        // running, and exec would then wait forever. That is why the state is tested first.
        attesa.exec();
    }
}

QString LeggiFileTesto(const platform::Contesto& ctx, const QString& nomeFile)
{
    const QString percorso = ctx.PercorsoInCartellaProgramma(platform::PercorsoInterno(nomeFile));
    QFile file(percorso);
    if (!file.exists()) {
        throw platform::Errore(platform::Errore::FileNonTrovato,
                               QStringLiteral("File non trovato: %1").arg(percorso));
    }
    // Opened without the Text flag, which could drop the carriage returns that the loop below
    // splits on.
    if (!file.open(QIODevice::ReadOnly)) {
        throw platform::Errore(
            platform::Errore::ErroreAccessoFile,
            QStringLiteral("Impossibile leggere il file %1: %2").arg(percorso, file.errorString()));
    }
    const QString testo = platform::TestoAnsi::Decodifica(file.readAll());

    QString risultato = nomeFile + QLatin1Char('\n');
    qsizetype inizio = 0;
    // For "a\r\nb\nc\r" the lines added are "a" and "b\nc": the pair counts as one ending and the
    // lone line feed stays. The final carriage return leaves inizio at the text's size, so no
    // extra empty line follows.
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo.at(i) != QLatin1Char('\r')) {
            continue;
        }
        risultato += QStringView(testo).mid(inizio, i - inizio);
        risultato += QLatin1Char('\n');
        if (i + 1 < testo.size() && testo.at(i + 1) == QLatin1Char('\n')) {
            ++i;
        }
        inizio = i + 1;
    }
    // A last line without its carriage return still counts as a line.
    if (inizio < testo.size()) {
        risultato += QStringView(testo).mid(inizio);
        risultato += QLatin1Char('\n');
    }
    return risultato;
}

} // namespace frame
