/*
 * Decides at start-up between three paths: loading the downloaded files into a database already in
 * use, installing a first one, or leaving the data as it is. The operator count and the export
 * mark pick the path, and on the last two the start-mode window answers through ctx.ModalitaAvvio,
 * which is read back after the window closes. Each load runs through InstallaAggiorna with a
 * CorsaCaricamento built on the spot, and the database is reopened after it. ReimpostaImpostazioni
 * stands apart from that decision and serves the load itself, rewriting the settings row.
 */
#include "basedata/CaricamentoAvvio.h"

#include <QDir>
#include <QFileInfo>

#include "basedata/ServiziAvvio.h"
#include "basedata/TabelleDecodifica.h"
#include "frame/SceltaDatabase.h"
#include "platform/Database.h"
#include "platform/FineProgramma.h"

namespace basedata {

namespace {

// The files without which a normal start has nothing to load.
const QStringList kFileBase = {
    QStringLiteral("qv_oper.txt"),      QStringLiteral("qv_compo.txt"),
    QStringLiteral("qv_proge.txt"),     QStringLiteral("qv_proge_ext.txt"),
    QStringLiteral("qv_spese.txt"),     QStringLiteral("qv_spese_app.txt"),
    QStringLiteral("qv_partoper.txt"),  QStringLiteral("QV_PARTCOMPO.TXT"),
    QStringLiteral("QV_PARTPROGE.TXT"),
};
// A first installation also needs the services files.
const QStringList kFilePrimaInstallazione =
    kFileBase +
    QStringList{QStringLiteral("qv_ServiziDestinatario.txt"), QStringLiteral("QV_ServiziDiGruppo.TXT")};

// An empty std::function throws when called, so a window that was not filled in is skipped and its
// step counts as done.
void Esegui(const std::function<void()>& passo)
{
    if (passo) {
        passo();
    }
}

std::int64_t ContaOperatori(platform::Database& database)
{
    return database.ValoreScalare(QStringLiteral("SELECT COUNT(*) FROM Operatore")).toLongLong();
}

// Stops at the first name that is not a regular file; a folder of that name does not count as
// present.
bool FilePresenti(const platform::Contesto& ctx, const QStringList& nomi)
{
    for (const QString& nome : nomi) {
        if (!QFileInfo(TrovaFile(ctx.CartellaDati, nome)).isFile()) {
            return false;
        }
    }
    return true;
}

// Does not return: code after a call to it may rely on the files being there. The splash is closed
// first, then the message is shown, and the exception carries exit code 1.
[[noreturn]] void FileMancanti(platform::Contesto& ctx)
{
    ctx.ChiudiSplashSeVisibile();
    ctx.messaggi.Mostra(
        QStringLiteral("Non tutti i file .Tx1 sono presenti, Base Dati non caricabile. ") +
            QStringLiteral("\n\n") +
            QStringLiteral(
                "Se è la prima volta che l'applicativo viene eseguito, è necessario prima scaricare una "
                "base dati (piano corsi finanziati) da Internet.") +
            QLatin1Char('\n') + QStringLiteral("Rieseguire lo scarico della base dati da Internet."),
        QStringLiteral("Orvalda"), platform::Icona::Critico);
    throw platform::FineProgramma{1, QStringLiteral("file della base dati mancanti")};
}

void MostraAttesa(const FinestreCaricamento& finestre, const QString& titolo)
{
    if (finestre.MostraAttesa) {
        finestre.MostraAttesa(titolo);
    }
}

} // namespace

void CaricaBaseDati(platform::Contesto& ctx, const FinestreCaricamento& finestre)
{
    // Declared before the run because CorsaCaricamento keeps a reference to it: it has to live
    // until the load is over.
    AvanzamentoCaricamento silenzioso;
    AvanzamentoCaricamento& avanzamento =
        finestre.Avanzamento != nullptr ? *finestre.Avanzamento : silenzioso;
    platform::Database& database = *ctx.DatabaseAperto;
    // A load killed after its commit is finished first, so that its files do not wait forever.
    CompletaCaricamentoInterrotto(ctx, finestre.Passi);
    // Counted after the interrupted load is completed, so that the choice below sees the operators
    // that load left.
    const std::int64_t operatori = ContaOperatori(database);
    const bool esportata = frame::VerificaStoricoImpExp(ctx);
    // With 3 operators and no export mark the files are loaded here; with 0 operators, or with the
    // mark set, control goes on to the start-mode window below.
    if (operatori > 0 && !esportata) {
        // A missing file is no error on this path: the program starts with the data it already
        // has. In a first installation the same check ends the program.
        if (!FilePresenti(ctx, kFileBase)) {
            return;
        }
        ctx.ChiudiSplashSeVisibile();
        MostraAttesa(finestre, QStringLiteral("Orvalda - Caricamento Base Dati"));
        CorsaCaricamento corsa{ctx, avanzamento};
        // A failed load has shown its message and put the database back; the start goes on.
        InstallaAggiorna(corsa, finestre.Passi);
        database.Riapri();
        LeggiForfaitCIF(ctx);
        // Comes after LeggiForfaitCIF so that the operator's own choice, when it can be read, is
        // the value that stands.
        if (finestre.LeggiForfaitCIFOperatore) {
            ctx.ForfaitCIF = finestre.LeggiForfaitCIFOperatore();
        }
        return;
    }

    // Emptied so that an earlier value cannot pass for an answer: from here on an empty mode means
    // that nothing was chosen.
    ctx.ModalitaAvvio.clear();
    if (esportata) {
        ctx.ChiudiSplashSeVisibile();
        Esegui(finestre.ApriModalitaAvvio);
        // Tested before PrimaInstallazione and AreaLavoro are set, so a forced start leaves both
        // untouched.
        if (ctx.ModalitaAvvio == QLatin1String("Forzatura")) {
            return;
        }
    }
    ctx.PrimaInstallazione = true;
    ctx.ChiudiSplashSeVisibile();
    MostraAttesa(finestre, QStringLiteral("Orvalda - Installazione"));
    ctx.AreaLavoro = QStringLiteral("Avvio");
    // The export path has already opened this window above; the condition keeps it from being
    // shown twice.
    if (operatori == 0 && !esportata) {
        Esegui(finestre.ApriModalitaAvvio);
    }
    if (ctx.ModalitaAvvio == QLatin1String("Avvio_Importa")) {
        return;
    }
    // A first-installation download never runs into a database that already has an operator.
    if (operatori > 0) {
        // Operators without the export mark have returned above, so this is an exported database
        // whose window gave neither "Forzatura" nor "Avvio_Importa". Exit code 0 marks it as a
        // normal end.
        throw platform::FineProgramma{0, QStringLiteral("base dati esportata: nessuna scelta")};
    }
    Esegui(finestre.ApriScaricoProgetti);
    if (!FilePresenti(ctx, kFilePrimaInstallazione)) {
        FileMancanti(ctx);
    }
    // Set again so that the load runs with this value whatever the download window left there.
    ctx.AreaLavoro = QStringLiteral("Avvio");
    CorsaCaricamento corsa{ctx, avanzamento};
    // Unlike the normal start, a failed load ends the program here, as there was no operator
    // before it to go on with.
    if (!InstallaAggiorna(corsa, finestre.Passi)) {
        throw platform::FineProgramma{1, QStringLiteral("caricamento della base dati non riuscito")};
    }
    database.Riapri();
    ctx.ForfaitCIF = QStringLiteral("S");
    AggiornaTabelleDecodifica(ctx, avanzamento);
}

// The first operator is the one with the lowest GrupOpe, then the lowest Operatore. If the project
// has several activities, the row with the lowest AnnGest, then the lowest CodDiret, gives the
// call and year.
void ReimpostaImpostazioni(platform::Contesto& ctx, const QString& numPraticaCaricata,
                           AvanzamentoCaricamento& avanzamento)
{
    platform::Database& database = *ctx.DatabaseAperto;
    platform::Istruzione operatore(
        database, QStringLiteral("SELECT GrupOpe, Operatore FROM Operatore ORDER BY GrupOpe, Operatore"));
    if (!operatore.Avanza()) {
        return;
    }
    // Copied out before the statement is reset, since the values are bound only after the DELETE.
    const QVariant grupOpe = operatore.Valore(0);
    const QVariant numeroOperatore = operatore.Valore(1);
    operatore.Reimposta();

    platform::Istruzione progetto(
        database, QStringLiteral("SELECT CodDiret, AnnGest, NumPratica FROM Corsi "
                                 "WHERE NumPratica = ? ORDER BY AnnGest, CodDiret, NumPratica"));
    progetto.Lega(1, numPraticaCaricata);

    // The DELETE and the INSERT belong together: Conferma is reached only when both have gone
    // through, so the table is not confirmed empty.
    platform::Transazione transazione(database);
    database.Esegui(QStringLiteral("DELETE FROM Impostazioni"));
    avanzamento.File(QStringLiteral("Impostazioni"));
    avanzamento.Tabella(QStringLiteral("Impostazioni"));
    avanzamento.TestoRecord(QStringLiteral("-----"));
    if (progetto.Avanza()) {
        database.Esegui(
            QStringLiteral("INSERT INTO Impostazioni (GrupOpe, Operatore, Periodo, CodDiret, AnnGest, "
                           "NumPratica, AnnoSolare) VALUES (?, ?, 1, ?, ?, ?, '2018')"),
            {grupOpe, numeroOperatore, progetto.Valore(0), progetto.Valore(1), progetto.Valore(2)});
        progetto.Reimposta();
    } else {
        // The project's columns and AnnoSolare are left out and take their defaults.
        database.Esegui(
            QStringLiteral("INSERT INTO Impostazioni (GrupOpe, Operatore, Periodo) VALUES (?, ?, 1)"),
            {grupOpe, numeroOperatore});
    }
    transazione.Conferma();
}

} // namespace basedata
