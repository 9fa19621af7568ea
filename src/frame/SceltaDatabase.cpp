/*
 * Checks, registers and creates the database files the program works on, and reads and extends the
 * export history of the open one. A chosen file passes from the plain checks on its name to a
 * trial opening, and is then recorded in the context, in ctx.registro and in the settings file. A
 * new installation copies the template and records the copy through the same routine. Recording
 * does not reopen anything: ctx.DatabaseAperto stays as it was, and the user is asked to restart
 * after choosing a file. The history functions need ctx.DatabaseAperto to be set and throw
 * otherwise.
 */
#include "frame/SceltaDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "frame/Formattazione.h"
#include "frame/Manutenzione.h"
#include "frame/RoutineComuni.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"

namespace frame {

namespace {

constexpr int LunghezzaMostrata = 55;

// Tables every database of the program has had since its first version.
const char* const TabelleEssenziali[] = {"Operatore", "Corsi", "Installazione", "Cat", "U_StoricoImpExp"};

// Compares canonical paths, in which links and ".." are resolved, so two spellings of one file
// match. The canonical path of a missing file is empty; without the test for that, two missing
// files would count as the same.
bool StessoFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Turns an unset pointer into a platform::Errore that callers can report. The reference stays
// owned by the context.
platform::Database& BaseDatiAperta(platform::Contesto& ctx)
{
    if (!ctx.DatabaseAperto) {
        throw platform::Errore(platform::Database::ErroreUsoImproprio,
                               QStringLiteral("La base dati non è aperta."));
    }
    return *ctx.DatabaseAperto;
}

} // namespace

// The second field holds the full path when the first had to be cut, and is empty otherwise. A
// path of 55 characters is shown whole; one of 56 shows its first 55 and "...".
PercorsoMostrato MostraPercorso(const QString& percorso)
{
    if (percorso.size() <= LunghezzaMostrata) {
        return {percorso, QString()};
    }
    return {percorso.left(LunghezzaMostrata) + QStringLiteral("..."), percorso};
}

bool EstensioneBaseDati(const QString& percorso)
{
    return percorso.right(3).toUpper() == QLatin1String("MDB");
}

// Gives an empty text when the file can be used, otherwise the reason in Italian, ready to be
// shown.
QString VerificaBaseDatiProgramma(platform::Contesto& ctx, const QString& percorso)
{
    // The database in use is accepted without a second opening.
    if (ctx.DatabaseAperto && ctx.DatabaseAperto->Aperto() &&
        StessoFile(percorso, ctx.DatabaseAperto->Percorso())) {
        return QString();
    }
    try {
        // A separate connection, so the trial leaves ctx.DatabaseAperto untouched whatever its
        // outcome.
        platform::Database database;
        database.Apri(percorso, ChiaveBaseDati(ctx));
        // The program creates no trigger: one would run the file's own code on our writes.
        if (database
                .ValoreScalare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"))
                .toLongLong() > 0) {
            return QStringLiteral("La base dati contiene istruzioni automatiche non previste.");
        }
        if (!database.ProblemiIntegrita().isEmpty()) {
            return QStringLiteral("La base dati è danneggiata.");
        }
        for (const char* tabella : TabelleEssenziali) {
            if (!database.EsisteTabella(QString::fromLatin1(tabella))) {
                return QStringLiteral("Il file non contiene le tabelle dell'applicativo.");
            }
        }
    } catch (const platform::Errore& errore) {
        // An opening or a query that fails with a platform::Errore becomes the reason for the
        // refusal, so the caller handles it like the other refusals.
        return errore.Descrizione();
    }
    return QString();
}

void RegistraBaseDati(platform::Contesto& ctx, const QString& percorso, bool nuovaInstallazione)
{
    // Kept so that a failed write can put the context back as it was.
    const QString percorsoPrecedente = ctx.PercorsoDatabase;
    const QString cartellaPrecedente = ctx.CartellaDati;
    ctx.PercorsoDatabase = QDir::toNativeSeparators(percorso);
    // Derives the folder from ctx.PercorsoDatabase, so it must follow the assignment above.
    ImpostaCartellaDati(ctx);
    // A new installation is recorded under the program folder, any other database under its own
    // folder, which ImpostaCartellaDati has just set.
    const QString cartellaRegistro =
        nuovaInstallazione ? QDir::toNativeSeparators(ctx.CartellaProgramma()) : ctx.CartellaDati;
    try {
        ctx.registro.Scrivi(QStringLiteral("TORVEXIN_") + SostituisciBackslash(cartellaRegistro),
                            QStringLiteral("MDB"), ctx.PercorsoDatabase);
        // The section has to be chosen before the write, since Scrivi receives just the key and
        // the value.
        ctx.FileINI.SetSezione(QStringLiteral("BaseDati"));
        ctx.FileINI.Scrivi(QStringLiteral("Database"), ctx.PercorsoDatabase);
    } catch (const platform::Errore&) {
        // A failure of either write brings back the previous path and folder, so the running
        // program does not point to a database whose registration failed. The error still goes on
        // to the caller.
        ctx.PercorsoDatabase = percorsoPrecedente;
        ctx.CartellaDati = cartellaPrecedente;
        throw;
    }
}

bool CartellaContieneBaseDati(const QString& cartella)
{
    const QDir dir(cartella);
    // Hidden and system files are listed too, so a database the user cannot see in the folder
    // still counts. QDir matches name filters without regard to case, so "DATI.MDB" is found as
    // well. A folder that does not exist gives false.
    return dir.exists() &&
           !dir.entryList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

EsitoNuovaInstallazione CreaNuovaInstallazione(platform::Contesto& ctx, const QString& cartella)
{
    if (CartellaContieneBaseDati(cartella)) {
        return EsitoNuovaInstallazione::CartellaConBaseDati;
    }
    const QString modello = ctx.PercorsoInCartellaProgramma(FileModelloBaseDati);
    if (!QFileInfo(modello).isFile()) {
        return EsitoNuovaInstallazione::ModelloMancante;
    }
    const QString nuovo = QDir::toNativeSeparators(QDir(cartella).filePath(FileBaseDati));
    // The user's database from its first byte: readable by its owner only.
    platform::FileSicuro::Copia(modello, nuovo, ctx.SondaFile, true);
    // The copy is made outside the try: if it throws, nothing has been registered yet and there is
    // no registration to undo.
    try {
        RegistraBaseDati(ctx, nuovo, true);
    } catch (const platform::Errore&) {
        // A copy left behind would make the next attempt in this folder end with
        // CartellaConBaseDati.
        QFile::remove(nuovo);
        throw;
    }
    return EsitoNuovaInstallazione::Creata;
}

// True when the newest row of the history has the flag "E".
bool VerificaStoricoImpExp(platform::Contesto& ctx)
{
    // Rows are only appended: the newest has the highest rowid.
    const QVariant flag = BaseDatiAperta(ctx).ValoreScalare(
        QStringLiteral("SELECT Flag FROM U_StoricoImpExp ORDER BY rowid DESC LIMIT 1"));
    return flag.toString() == QLatin1String("E");
}

// Appends a row with the flag "F", which becomes the newest, so VerificaStoricoImpExp then gives
// false. The earlier rows stay as they are.
void AnnullaEsportazione(platform::Contesto& ctx)
{
    BaseDatiAperta(ctx).Esegui(
        QStringLiteral("INSERT INTO U_StoricoImpExp (Flag, Data, Descrizione) VALUES (?, ?, ?)"),
        {QStringLiteral("F"), ctx.Oggi().toString(QStringLiteral("dd/MM/yyyy")),
         QStringLiteral("La corrente base dati è stata forzata dopo l'operazione di esportazione")});
}

bool AdottaBaseDatiScelta(platform::Contesto& ctx, const QString& testoCasella, const QString& file,
                          bool avvisaSeMancante)
{
    using platform::Icona;
    const QString titolo = QStringLiteral("Controllo dati");
    // testoCasella serves just for this test; all the later steps work on file.
    if (testoCasella.isEmpty()) {
        ctx.messaggi.Mostra(QStringLiteral("Selezionare una base dati."), titolo, Icona::Critico);
        return false;
    }
    if (!EstensioneBaseDati(file)) {
        ctx.messaggi.Mostra(QStringLiteral("Il file selezionato non è una base dati dell'applicativo."),
                            titolo, Icona::Critico);
        return false;
    }
    if (!QFileInfo::exists(file)) {
        // The flag silences the message alone: a missing file is refused either way.
        if (avvisaSeMancante) {
            ctx.messaggi.Mostra(QStringLiteral("File inesistente."), titolo, Icona::Critico);
        }
        return false;
    }
    // Comes after the checks on the name and on the file's existence because it opens the database
    // and reads through it.
    const QString motivo = VerificaBaseDatiProgramma(ctx, file);
    if (!motivo.isEmpty()) {
        ctx.messaggi.Mostra(
            QStringLiteral(
                "Il file selezionato non può essere utilizzato come base dati dell'applicativo.\n") +
                motivo,
            titolo, Icona::Critico);
        return false;
    }
    try {
        RegistraBaseDati(ctx, file, false);
    } catch (const platform::Errore& errore) {
        // RegistraBaseDati has already restored the path and folder in the context, so reporting
        // the error is enough here.
        ctx.messaggi.Mostra(platform::TestoErrore(errore), titolo, Icona::Critico);
        return false;
    }
    // The context now names the new file while the open connection is still the earlier one, hence
    // the request to restart.
    ctx.messaggi.Mostra(QStringLiteral("E' ora necessario riavviare l'applicativo."),
                        QStringLiteral("Impostazione base dati."), Icona::Informazione);
    return true;
}

} // namespace frame
