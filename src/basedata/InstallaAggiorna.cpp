/*
 * Loads a set of text files into the database as one guarded run and then archives them. A step
 * list says what to load and in which order; InstallaAggiorna copies the database file, executes
 * the steps in one transaction and commits, or hands over to the restore on the first failure.
 * CorsaCaricamento carries the context, the loaded project and the failure reason from step to
 * step. After the commit an empty mark file stands beside the database until archiving is
 * complete, so a start after an interruption can finish through CompletaCaricamentoInterrotto
 * without loading again.
 */
#include "basedata/InstallaAggiorna.h"

#include <algorithm>
#include <exception>
#include <limits>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "basedata/CaricamentoAvvio.h"
#include "basedata/RigheBaseDati.h"
#include "frame/CopieBaseDati.h"
#include "frame/CorrezioniAvvio.h"
#include "frame/FileCartelle.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/Percorsi.h"

namespace basedata {

namespace {

// Receives the files of a committed load; those of a failed run go to kCartellaScartati instead.
const QString kCartellaCaricati = QStringLiteral("CAR");
// Both names come from frame, so that they are spelled in one place.
const QString& kCartellaScartati = frame::CartellaScartati;
const QString& kDatabaseScartato = frame::NomeBaseDatiScartata;

// The reason goes last, after the colon, because the text asks the user to report it. A failed
// backup copy and a failed run both use this message.
QString TestoFallimento(const QString& motivo)
{
    return QStringLiteral(
               "L'aggiornamento della base dati non è andato a buon fine, verrà ripristinata la "
               "situazione iniziale. Contattare il servizio di assistenza K.M.V. riportando questo "
               "messaggio: ") +
           motivo;
}

// The archives hold personal data of the participants: only the user may read them, and nobody else
// may enter their folders from the moment they are made.
QString CartellaArchivio(const QString& cartellaDati, const QString& nome)
{
    // The data folder must already end with a separator, because the name is simply appended:
    // "/dati/" and "CAR" give "/dati/CAR". Callers pass the folder after CartellaConSeparatore,
    // and the result gets its own final separator so that file names can be appended in the same
    // way.
    const QString percorso = cartellaDati + nome;
    platform::FileSicuro::CreaCartella(percorso, platform::FileSicuro::Livelli::SoloUltimo);
    return CartellaConSeparatore(percorso);
}

void Archivia(const QString& origine, const QString& destinazione, const platform::FileSicuro::Sonda& sonda)
{
    // A file that is absent, or was moved by an earlier attempt, is not a failure. This is what
    // lets the same step list be archived a second time after an interruption.
    if (!QFileInfo(origine).isFile()) {
        return;
    }
    frame::SpostaFile(origine, destinazione, sonda, false);
    // Applied to the archived file, since a rename keeps the permissions the file arrived with.
    // The result is not checked, so a refusal here does not count as a file left unmoved.
    QFile::setPermissions(destinazione, platform::FileSicuro::SoloProprietario);
}

// One step; false (with the reason in ErroreCaricamento) when it fails.
bool EseguiPasso(CorsaCaricamento& corsa, const PassoCaricamento& passo, const QString& cartella)
{
    // Cleared for each step, because the end of the function takes an empty reason to mean that
    // the loader gave none; an old text would be blamed on the wrong step.
    corsa.ErroreCaricamento.clear();
    bool riuscito = false;
    try {
        // Must come before the loader check: an archive-only step has no loader and would
        // otherwise stop the run as "caricatore non disponibile".
        if (passo.soloArchivio) {
            return true;
        }
        // An empty file name is what marks an operation step. Such an operation returns nothing,
        // so it succeeds unless it throws.
        if (passo.file.isEmpty()) {
            if (!passo.senzaFile) {
                corsa.ErroreCaricamento = passo.operazione + QStringLiteral(" - operazione non disponibile");
                return false;
            }
            passo.senzaFile(corsa);
            return true;
        }
        // Calling an empty std::function would throw std::bad_function_call; checking first gives
        // a reason that names the step.
        if (!passo.caricatore) {
            corsa.ErroreCaricamento = passo.operazione + QStringLiteral(" - caricatore non disponibile");
            return false;
        }
        // The path is handed over even when no such file exists, as TrovaFile then returns the
        // plain joined path. What a missing file means is left to the loader.
        riuscito = passo.caricatore(corsa, TrovaFile(cartella, passo.file), passo.tabella);
    } catch (const platform::Errore& errore) {
        corsa.ErroreCaricamento = MotivoErrore(passo.operazione, errore, nullptr);
        return false;
    } catch (const std::exception& errore) {
        corsa.ErroreCaricamento =
            passo.operazione + QStringLiteral(" - ") + QString::fromLocal8Bit(errore.what());
        return false;
    }
    // A loader may return false after writing its own reason, which is kept. Otherwise the step
    // name is used, as in "AggSpese - caricamento non riuscito", so that the message to the user
    // can be traced to a step.
    if (!riuscito && corsa.ErroreCaricamento.isEmpty()) {
        corsa.ErroreCaricamento = passo.operazione + QStringLiteral(" - caricamento non riuscito");
    }
    return riuscito;
}

// Chooses the files whose lines make up the maximum of the progress bar. A step that is not
// counted is still loaded; its lines are just missing from that maximum. Archive-only files are
// left out because no loader reads them.
QStringList FileContati(const std::vector<PassoCaricamento>& passi)
{
    QStringList nomi;
    for (const auto& passo : passi) {
        if (passo.contato && !passo.file.isEmpty() && !passo.soloArchivio) {
            nomi << passo.file;
        }
    }
    return nomi;
}

// Moves the run's files into an archive folder, each under its archive name and extension;
// returns the reasons of the files that could not be moved, so that one file cannot stop the rest.
QStringList ArchiviaFile(platform::Contesto& ctx, const std::vector<PassoCaricamento>& passi,
                         const QString& cartella, const QString& archivio, const QString& estensione,
                         bool soloAccantonati)
{
    QStringList nonSpostati;
    for (const auto& passo : passi) {
        // After a commit soloAccantonati is false and every step with a file takes part,
        // archive-only ones included. After a failed run it is true, and files without the
        // accantonato flag stay in the data folder.
        if (passo.file.isEmpty() || (soloAccantonati && !passo.accantonato)) {
            continue;
        }
        const QString file = TrovaFile(cartella, passo.file);
        try {
            // The archive name comes from the step, not from the spelling found on disk:
            // "QV_PraticaRata.TXT" in the full list becomes "qv_PraticaRata.car" after a load and
            // "qv_PraticaRata.bad" after a failure.
            Archivia(file, archivio + passo.archivio + estensione, ctx.SondaFile);
        } catch (const platform::Errore& errore) {
            nonSpostati << errore.Descrizione();
        } catch (const std::exception& errore) {
            nonSpostati << file + QStringLiteral(": ") + QString::fromLocal8Bit(errore.what());
        }
    }
    // The files were renamed into the archive one after the other: one flush makes them all durable.
    platform::FileSicuro::SincronizzaCartella(platform::PercorsoInterno(archivio));
    // A move changes two folders, so the source is flushed as well; otherwise a power loss could
    // bring back the old entry of a file already archived.
    platform::FileSicuro::SincronizzaCartella(platform::PercorsoInterno(cartella));
    return nonSpostati;
}

// Shows the failure and puts the database file back: the transaction has already undone the
// writes, and the copy taken before the run replaces the file all the same, in one rename, so
// that there is never a moment without a database file. Nothing here ends the program: a file
// that cannot be set aside is reported and the rest goes on.
void Ripristina(CorsaCaricamento& corsa, const std::vector<PassoCaricamento>& passi, const QString& cartella,
                const QString& copia)
{
    platform::Contesto& ctx = corsa.ctx;
    ctx.ChiudiSplashSeVisibile();
    ctx.messaggi.Mostra(TestoFallimento(corsa.ErroreCaricamento), QStringLiteral("DICHIARAZIONE DI SPESA"),
                        platform::Icona::Critico);
    // The database file is copied and replaced below, so the connection is closed first. It is not
    // reopened here: the run ends with the database closed on failure too.
    ctx.DatabaseAperto->Chiudi();
    const QString scartati = CartellaArchivio(cartella, kCartellaScartati);
    QStringList nonSpostati;
    // If the copy has disappeared there is nothing to put back, and the database file stays as the
    // rollback left it.
    if (QFileInfo(copia).isFile()) {
        // The failed file is kept by copying it aside; the database file itself stays in place.
        try {
            // This has its own try block so that failing to keep the failed file does not prevent
            // the restore that follows.
            platform::FileSicuro::Copia(ctx.PercorsoDatabase, scartati + kDatabaseScartato, ctx.SondaFile, true);
        } catch (const platform::Errore& errore) {
            nonSpostati << errore.Descrizione();
        }
        try {
            platform::FileSicuro::OpzioniSostituzione opzioni;
            // The copy is moved rather than duplicated, so a successful restore also uses up the
            // backup file.
            opzioni.sposta = true;
            opzioni.soloProprietario = true;
            opzioni.sonda = ctx.SondaFile;
            platform::FileSicuro::Sostituisci(copia, ctx.PercorsoDatabase, opzioni);
        } catch (const platform::Errore& errore) {
            nonSpostati << errore.Descrizione();
        }
    }
    // Failures of the two steps above and of the files set aside end up in one list, so the user
    // gets a single further message. Archiving comes after the restore, so trouble with a text
    // file cannot hold back the database.
    nonSpostati << ArchiviaFile(ctx, passi, cartella, scartati, QStringLiteral(".bad"), true);
    SegnalaNonSpostati(ctx, nonSpostati, scartati, QStringLiteral("DICHIARAZIONE DI SPESA"));
}

// Archives the loaded files after the commit and then drops the mark of the committed load;
// a file that cannot be moved is reported, and the mark stays so that the next start tries again.
void ConcludiCaricamento(platform::Contesto& ctx, const std::vector<PassoCaricamento>& passi,
                         const QString& cartella)
{
    const QString caricati = CartellaArchivio(cartella, kCartellaCaricati);
    const QStringList nonSpostati =
        ArchiviaFile(ctx, passi, cartella, caricati, QStringLiteral(".car"), false);
    // While the mark exists, CompletaCaricamentoInterrotto repeats the archiving and does not
    // load. Files moved this time are skipped then, because Archivia ignores a missing source.
    if (!nonSpostati.isEmpty()) {
        SegnalaNonSpostati(ctx, nonSpostati, caricati, QStringLiteral("DICHIARAZIONE DI SPESA"));
        return;
    }
    // The mark goes last. Removed any earlier, an interruption would leave loaded files in the
    // data folder with nothing to say that they are already in the database.
    QFile::remove(PercorsoSegnoCaricamento(ctx.PercorsoDatabase));
    // The mark sits beside the database, so that folder is flushed to make its removal durable.
    platform::FileSicuro::SincronizzaCartella(QFileInfo(ctx.PercorsoDatabase).absolutePath());
}

// Builds a step that reads a file. The four texts share one type, so the compiler does not notice
// two of them swapped: the order is operation, file, table, archive name. An empty loader is
// accepted here and judged later by EseguiPasso.
PassoCaricamento Passo(const char* operazione, const char* file, const char* tabella, const char* archivio,
                       bool contato, bool accantonato, const Caricatore& caricatore)
{
    PassoCaricamento passo;
    passo.operazione = QString::fromLatin1(operazione);
    passo.file = QString::fromLatin1(file);
    passo.tabella = QString::fromLatin1(tabella);
    passo.archivio = QString::fromLatin1(archivio);
    passo.contato = contato;
    passo.accantonato = accantonato;
    passo.caricatore = caricatore;
    return passo;
}

// Builds a step without a file. Leaving "file" empty is what sends EseguiPasso to senzaFile and
// keeps the step out of both the line count and the archiving. The table name is recorded but not
// handed to the operation.
PassoCaricamento Operazione(const char* operazione, const char* tabella, const OperazioneCaricamento& esegui)
{
    PassoCaricamento passo;
    passo.operazione = QString::fromLatin1(operazione);
    passo.tabella = QString::fromLatin1(tabella);
    passo.senzaFile = esegui;
    return passo;
}

} // namespace

// The order matters because several steps name the same table: AggOperatore and AggOperatoreCIF
// share Operatore, and AggProgetti is followed by later steps on Corsi. A new step belongs after
// those whose rows it relies on, and it needs the right two flags: the first affects the progress
// range, the second the move to the rejected folder after a failure.
std::vector<PassoCaricamento> PassiCaricamento(const CaricatoriRun& c)
{
    // Placed right after AggSpese in the list, since it works on the approved costs which that
    // step has just handled. It needs just the context, hence the wrapper.
    const OperazioneCaricamento completaSpese = [](CorsaCaricamento& corsa) {
        frame::CompletaSpeseApprovate(corsa.ctx);
    };
    // operation, file, table, archive name, counted, set aside
    return {
        Passo("AggOperatore", "qv_oper.txt", "Operatore", "qv_oper", true, true, c.AggOperatore),
        Passo("AggOperatoreCIF", "qv_operCIF.txt", "Operatore", "qv_OperCIF", true, false, c.AggOperatoreCIF),
        Passo("AggComponenti", "qv_compo.txt", "Componenti", "qv_compo", true, true, c.AggComponenti),
        Passo("AggProgetti", "qv_proge.txt", "Corsi", "qv_proge", true, true, c.AggProgetti),
        Passo("AggProgettiExt", "qv_proge_ext.txt", "Corsi_Exten", "qv_proge_ext", true, false,
              c.AggProgettiExt),
        Passo("AggSpese", "qv_spese.txt", "Corsi_Spese_Approvate", "qv_spese", true, true, c.AggSpese),
        Operazione("CompletaSpeseApprovate", "Corsi_Spese_Approvate", completaSpese),
        Passo("AggSpeseIter", "qv_spese_app.txt", "SpeseIter", "qv_spese_app", true, false, c.AggSpeseIter),
        Passo("AggPartnerOper", "qv_partoper.txt", "PartnerOper", "qv_partoper", true, true,
              c.AggPartnerOper),
        Passo("AggPartnerOperCIF", "qv_partnerCIF.txt", "PartnerOper", "qv_partnerCIF", true, false,
              c.AggPartnerOperCIF),
        Passo("AggPartnerCompo", "QV_PARTCOMPO.txt", "PartnerCompo", "QV_PARTCOMPO", true, true,
              c.AggPartnerCompo),
        Passo("AggCorsiPartner", "QV_PARTPROGE.TXT", "CorsiPartner", "QV_PARTPROGE", true, true,
              c.AggCorsiPartner),
        Passo("AggPersoneAnagrafica", "QV_PERS.TXT", "PersoneAnagrafica", "QV_PERS", true, true,
              c.AggPersoneAnagrafica),
        Passo("AggPersoneIscrizioni", "QV_PERSPROGE.TXT", "PersoneIscrizioni", "QV_PERSPROGE", true, true,
              c.AggPersoneIscrizioni),
        Passo("AggCorsiSintCitt", "QV_SINTCITT.TXT", "CorsiSintCitt", "QV_SINTCITT", true, true,
              c.AggCorsiSintCitt),
        Passo("AggCorsiSintEta", "QV_SINTETA.TXT", "CorsiSintEta", "QV_SINTETA", true, true,
              c.AggCorsiSintEta),
        Passo("AggCorsiSintOccup", "QV_SINTOCCUP.TXT", "CorsiSintOccup", "QV_SINTOCCUP", true, true,
              c.AggCorsiSintOccup),
        Passo("AggCorsiSintSogg", "QV_SINTSOGG.TXT", "CorsiSintSogg", "QV_SINTSOGG", true, true,
              c.AggCorsiSintSogg),
        Passo("AggCorsiSintTitStudio", "QV_SINTTITSTUDIO.TXT", "CorsiSintTitStudio", "QV_SINTTITSTUDIO", true,
              true, c.AggCorsiSintTitStudio),
        Operazione("AnnullaConfermeNonStampate", "Conferma_Dichiarazioni", c.AnnullaConfermeNonStampate),
        Passo("AggServiziDestinatario", "QV_ServiziDestinatario.TXT", "ServiziDestinatario",
              "QV_ServiziDestinatario", true, true, c.AggServiziDestinatario),
        Passo("AggServiziDiGruppo", "QV_ServiziDiGruppo.TXT", "ServiziDiGruppo", "QV_ServiziDiGruppo", true,
              true, c.AggServiziDiGruppo),
        Passo("AggPraticaRata", "QV_PraticaRata.TXT", "PraticaRata", "qv_PraticaRata", true, true,
              c.AggPraticaRata),
        Passo("AggVerbaliMonitoraggio", "QV_VerbaliMonitoraggio.TXT", "VerbaliMonitoraggio",
              "qv_VerbaliMonitoraggio", true, true, c.AggVerbaliMonitoraggio),
        Passo("AggServiziProgetto", "QV_ServiziProgetto.TXT", "ServiziProgetto", "QV_ServiziProgetto", true,
              true, c.AggServiziProgetto),
        Passo("AggCodiceCUPeIDoperazione", "QV_CodiceCUPeIdOperazione.txt", "Corsi",
              "QV_CodiceCUPeIdOperazione", true, true, c.AggCodiceCUPeIDoperazione),
        Passo("AggInternoEsterno", "QV_InternoEsterno.txt", "Corsi", "QV_InternoEsterno", false, false,
              c.AggInternoEsterno),
        Passo("AggNumSportello", "QV_numSportello.txt", "Corsi", "QV_numSportello", false, false,
              c.AggNumSportello),
        Passo("AggTipoAttivita", "qv_tipoattivita.txt", "Corsi", "qv_tipoattivita", false, false,
              c.AggTipoAttivita),
        Passo("AggDateProgetti", "qv_dateInizioFineAttivita.txt", "Corsi", "qv_dateInizioFineAttivita", false,
              false, c.AggDateProgetti),
        Passo("AggSportelliDataDetermina", "qv_SportelloDataDetermina.txt", "SportelloDataDetermina",
              "qv_SportelloDataDetermina", false, false, c.AggSportelliDataDetermina),
    };
}

// Differs from PassiCaricamento in more than its length. It has no operation steps, so neither the
// cost completion nor the reset of unprinted confirmations happens as a step. The late Corsi files
// are counted here, while four service, instalment and report files are not set aside after a
// failure. A change to one list therefore does not carry over to the other.
std::vector<PassoCaricamento> PassiCaricamentoMain(const CaricatoriRun& c)
{
    // The empty loader is deliberate and valid only together with soloArchivio. The file moves to
    // "CAR" after a commit, and stays in the data folder after a failed run because it is not
    // flagged to be set aside.
    PassoCaricamento internoEsterno =
        Passo("AggInternoEsterno", "QV_InternoEsterno.txt", "Corsi", "QV_InternoEsterno", false, false, {});
    internoEsterno.soloArchivio = true;
    // operation, file, table, archive name, counted, set aside
    return {
        Passo("AggOperatore", "qv_oper.txt", "Operatore", "qv_oper", true, true, c.AggOperatore),
        Passo("AggComponenti", "qv_compo.txt", "Componenti", "qv_compo", true, true, c.AggComponenti),
        Passo("AggProgetti", "qv_proge.txt", "Corsi", "qv_proge", true, true, c.AggProgetti),
        Passo("AggProgettiExt", "qv_proge_ext.txt", "Corsi_Exten", "qv_proge_ext", true, false,
              c.AggProgettiExt),
        Passo("AggSpese", "qv_spese.txt", "Corsi_Spese_Approvate", "qv_spese", true, true, c.AggSpese),
        Passo("AggSpeseIter", "qv_spese_app.txt", "SpeseIter", "qv_spese_app", true, false, c.AggSpeseIter),
        Passo("AggPartnerOper", "qv_partoper.txt", "PartnerOper", "qv_partoper", true, true,
              c.AggPartnerOper),
        Passo("AggPartnerCompo", "QV_PARTCOMPO.txt", "PartnerCompo", "QV_PARTCOMPO", true, true,
              c.AggPartnerCompo),
        Passo("AggCorsiPartner", "QV_PARTPROGE.TXT", "CorsiPartner", "QV_PARTPROGE", true, true,
              c.AggCorsiPartner),
        Passo("AggPersoneAnagrafica", "QV_PERS.TXT", "PersoneAnagrafica", "QV_PERS", true, true,
              c.AggPersoneAnagrafica),
        Passo("AggPersoneIscrizioni", "QV_PERSPROGE.TXT", "PersoneIscrizioni", "QV_PERSPROGE", true, true,
              c.AggPersoneIscrizioni),
        Passo("AggCorsiSintCitt", "QV_SINTCITT.TXT", "CorsiSintCitt", "QV_SINTCITT", true, true,
              c.AggCorsiSintCitt),
        Passo("AggCorsiSintEta", "QV_SINTETA.TXT", "CorsiSintEta", "QV_SINTETA", true, true,
              c.AggCorsiSintEta),
        Passo("AggCorsiSintOccup", "QV_SINTOCCUP.TXT", "CorsiSintOccup", "QV_SINTOCCUP", true, true,
              c.AggCorsiSintOccup),
        Passo("AggCorsiSintSogg", "QV_SINTSOGG.TXT", "CorsiSintSogg", "QV_SINTSOGG", true, true,
              c.AggCorsiSintSogg),
        Passo("AggCorsiSintTitStudio", "QV_SINTTITSTUDIO.TXT", "CorsiSintTitStudio", "QV_SINTTITSTUDIO", true,
              true, c.AggCorsiSintTitStudio),
        Passo("AggServiziDestinatario", "QV_ServiziDestinatario.TXT", "ServiziDestinatario",
              "QV_ServiziDestinatario", true, false, c.AggServiziDestinatario),
        Passo("AggServiziDiGruppo", "QV_ServiziDiGruppo.TXT", "ServiziDiGruppo", "QV_ServiziDiGruppo", true,
              false, c.AggServiziDiGruppo),
        Passo("AggPraticaRata", "QV_PraticaRata.TXT", "PraticaRata", "QV_PraticaRata", true, false,
              c.AggPraticaRata),
        Passo("AggVerbaliMonitoraggio", "QV_VerbaliMonitoraggio.TXT", "VerbaliMonitoraggio",
              "QV_VerbaliMonitoraggio", true, false, c.AggVerbaliMonitoraggio),
        Passo("AggServiziProgetto", "QV_ServiziProgetto.TXT", "ServiziProgetto", "QV_ServiziProgetto", true,
              true, c.AggServiziProgetto),
        Passo("AggCodiceCUPeIDoperazione", "QV_CodiceCUPeIDoperazione.TXT", "Corsi",
              "QV_CodiceCUPeIDoperazione", true, true, c.AggCodiceCUPeIDoperazione),
        Passo("AggNumSportello", "QV_numSportello.txt", "Corsi", "QV_numSportello", true, false,
              c.AggNumSportello),
        Passo("AggTipoAttivita", "qv_tipoattivita.txt", "Corsi", "qv_tipoattivita", true, false,
              c.AggTipoAttivita),
        Passo("AggSportelliDataDetermina", "qv_SportelloDataDetermina.txt", "SportelloDataDetermina",
              "qv_SportelloDataDetermina", true, false, c.AggSportelliDataDetermina),
        Passo("AggDateInizioFineAttivita", "qv_dateInizioFineAttivita.txt", "Corsi",
              "qv_dateInizioFineAttivita", true, false, c.AggDateProgetti),
        internoEsterno,
    };
}

QString CartellaConSeparatore(const QString& cartella)
{
    // Either kind of slash counts as a final separator, so applying the function twice changes
    // nothing. An empty folder gives the bare separator.
    if (cartella.endsWith(QLatin1Char('/')) || cartella.endsWith(QLatin1Char('\\'))) {
        return cartella;
    }
    return cartella + QDir::separator();
}

QString TrovaFile(const QString& cartella, const QString& nome)
{
    const QString conSeparatore = CartellaConSeparatore(cartella);
    // An exact match wins, even when another spelling of the same name would sort before it.
    if (QFileInfo::exists(conSeparatore + nome)) {
        return conSeparatore + nome;
    }
    // Sorting by name makes the choice repeatable when several spellings exist. Folders are listed
    // too, so the result may be one; Archivia checks for a regular file before moving it.
    const QStringList presenti =
        QDir(cartella).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    const auto trovato = std::find_if(presenti.begin(), presenti.end(), [&](const QString& presente) {
        return presente.compare(nome, Qt::CaseInsensitive) == 0;
    });
    // The spelling found on disk is returned, so "qv_oper.txt" can yield a path ending in
    // "QV_OPER.TXT". Without a match the path is still well formed but names nothing, and callers
    // must allow for that.
    return conSeparatore + (trovato != presenti.end() ? *trovato : nome);
}

QString PercorsoCopia(const QString& percorsoDatabase)
{
    return frame::PercorsoCopiaCaricamento(percorsoDatabase);
}

// For a database "dati.mdb" the mark is "dati.caricato" in the same folder.
QString PercorsoSegnoCaricamento(const QString& percorsoDatabase)
{
    return frame::PercorsoConEstensione(percorsoDatabase, QStringLiteral(".caricato"));
}

bool CompletaCaricamentoInterrotto(platform::Contesto& ctx, const std::vector<PassoCaricamento>& passi)
{
    // The mark counts by its existence alone; its content is not read.
    if (!QFileInfo(PercorsoSegnoCaricamento(ctx.PercorsoDatabase)).isFile()) {
        return false;
    }
    // Normalised in the context itself, because CartellaArchivio appends folder names without
    // adding a separator.
    ctx.CartellaDati = CartellaConSeparatore(ctx.CartellaDati);
    // The load committed: its copy is of no further use, and its files are already in the database.
    QFile::remove(PercorsoCopia(ctx.PercorsoDatabase));
    // The mark is still in place while this works, so being killed here just means that the next
    // start does the same again.
    ConcludiCaricamento(ctx, passi, ctx.CartellaDati);
    // True says that a mark was found, not that archiving succeeded: when a file could not be
    // moved the mark is still there.
    return true;
}

void ContaRecordTotali(AvanzamentoCaricamento& avanzamento, const QString& cartella, const QStringList& nomi)
{
    // Summed in 64 bits and then capped for the bar, which takes an int. Two files of 1500000000
    // lines give 3000000000, shown as a maximum of 2147483647 instead of wrapping to a negative
    // number.
    qint64 totale = 0;
    for (const QString& nome : nomi) {
        totale += ContaRighe(TrovaFile(cartella, nome));
    }
    avanzamento.Barra(0, int(std::min<qint64>(totale, std::numeric_limits<int>::max())), 0);
}

bool InstallaAggiorna(CorsaCaricamento& corsa, const std::vector<PassoCaricamento>& passi,
                      const OpzioniRun& opzioni)
{
    platform::Contesto& ctx = corsa.ctx;
    platform::Database& database = *ctx.DatabaseAperto;
    // Closed so that the copy below is taken from a file this connection is not writing to.
    database.Chiudi();
    ctx.CartellaDati = CartellaConSeparatore(ctx.CartellaDati);
    // Kept as a separate value, so the files are looked for and archived in the same folder even
    // if a step changes the context.
    const QString cartella = ctx.CartellaDati;
    const QString copia = PercorsoCopia(ctx.PercorsoDatabase);

    // Without a complete copy there is nothing to go back to: the run does not start, and the
    // files stay for the next start.
    try {
        platform::FileSicuro::Copia(ctx.PercorsoDatabase, copia, ctx.SondaFile, true);
    } catch (const platform::Errore& errore) {
        corsa.ErroreCaricamento = MotivoErrore(QStringLiteral("InstallaAggiorna"), errore, nullptr);
        ctx.ChiudiSplashSeVisibile();
        ctx.messaggi.Mostra(TestoFallimento(corsa.ErroreCaricamento),
                            QStringLiteral("DICHIARAZIONE DI SPESA"), platform::Icona::Critico);
        // No step has run yet, so there is nothing to restore and Ripristina is not called.
        return false;
    }
    database.Riapri();

    bool caricato = true;
    try {
        // Counting is inside the try block, so an error raised here takes the same restore path as
        // a failed step.
        ContaRecordTotali(corsa.avanzamento, cartella, FileContati(passi));
        // One transaction as well as the copy: a killed process leaves the database as it was.
        platform::Transazione transazione(database);
        for (const auto& passo : passi) {
            // The first failure ends the loop, because later steps may rely on its rows. Control
            // then leaves the block without Conferma, and the transaction is undone as it goes out
            // of scope.
            if (!EseguiPasso(corsa, passo, cartella)) {
                caricato = false;
                break;
            }
        }
        if (caricato) {
            frame::CorreggiSportello71(ctx);
            // The hook is optional, and an empty std::function must not be called. An error it
            // throws as platform::Errore undoes the whole load.
            if (opzioni.dopoCorrezioni) {
                opzioni.dopoCorrezioni(corsa);
            }
            // The settings row goes with the data it names: a kill after the commit cannot leave
            // one without the other.
            if (opzioni.reimpostaImpostazioni) {
                ReimpostaImpostazioni(ctx, corsa.NumPraticaCaricata, corsa.avanzamento);
            }
            // Confirmed last, so that steps, corrections, hook and settings row take effect
            // together or not at all.
            transazione.Conferma();
        }
    } catch (const platform::Errore& errore) {
        // EseguiPasso turns the exceptions of a step into a reason, so what arrives here comes
        // from the counting, the transaction itself, the corrections, the hook or the settings
        // row.
        corsa.ErroreCaricamento = MotivoErrore(QStringLiteral("InstallaAggiorna"), errore, nullptr);
        caricato = false;
    }
    // The test stands outside the try block on purpose: the transaction object is gone by now, so
    // the rollback is over before Ripristina closes the database and replaces its file.
    if (!caricato) {
        Ripristina(corsa, passi, cartella, copia);
        return false;
    }

    database.Chiudi();
    // From here the load is in the database: the mark tells the next start, should this run be
    // killed, to archive the files left rather than leave them beside the program. Without the
    // mark (a kill before it is written) the files are all still there and load again, which
    // changes nothing.
    try {
        platform::FileSicuro::Scrivi(PercorsoSegnoCaricamento(ctx.PercorsoDatabase), QByteArray(),
                                     ctx.SondaFile);
    } catch (const platform::Errore&) {
        // Without the mark the next start loads the same files again: nothing is lost.
    }
    // The backup is dropped after the commit, when going back is no longer wanted. If this is
    // interrupted, CompletaCaricamentoInterrotto removes the copy, provided the mark was written.
    QFile::remove(copia);
    ConcludiCaricamento(ctx, passi, cartella);
    // The result speaks of the database alone. Files that could not be archived are reported by
    // ConcludiCaricamento and do not turn a committed load into a failure.
    return true;
}

void SegnalaNonSpostati(platform::Contesto& ctx, const QStringList& nonSpostati, const QString& cartella,
                        const QString& titolo)
{
    // Lets callers pass their list without checking it first.
    if (nonSpostati.isEmpty()) {
        return;
    }
    // The folder is inserted before the reasons are appended, so a percent sign in a file name is
    // not taken for a placeholder.
    ctx.messaggi.Mostra(
        QStringLiteral("Alcuni file non sono stati spostati nella cartella %1:").arg(cartella) +
            QLatin1Char('\n') + nonSpostati.join(QLatin1Char('\n')),
        titolo, platform::Icona::Esclamazione);
}

} // namespace basedata
