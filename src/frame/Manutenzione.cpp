#include "frame/Manutenzione.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include "platform/ChiaveAnticipata.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/FiloDiLavoro.h"
#include "platform/FineProgramma.h"
#include "platform/Impostazioni.h"
#include "platform/Percorsi.h"
#include "platform/Registro.h"
#include "schema/Definizioni.h"
#include "frame/NomiFile.h"

namespace frame {

namespace {

bool BaseDatiAperta(const platform::Contesto& ctx)
{
    return ctx.DatabaseAperto && ctx.DatabaseAperto->Aperto();
}

void ChiudiBaseDati(platform::Contesto& ctx)
{
    if (ctx.DatabaseAperto) {
        ctx.DatabaseAperto->Chiudi();
    }
}

// There is no repair operation: a file that fails the check is reported, never used as a source.
// The engine's own lines (often a hundred) are only the detail, for debug mode.
void VerificaIntegrita(platform::Database& database)
{
    const QStringList problemi = database.ProblemiIntegrita();
    if (!problemi.isEmpty()) {
        throw platform::Database::ErroreMotore(platform::Database::ErroreDanneggiato, database.Percorso(),
                                               problemi.join(QLatin1Char('\n')));
    }
}

bool Danneggiata(const platform::Errore& errore)
{
    const long numero = errore.Numero() & 0xff;
    return numero == platform::Database::ErroreDanneggiato || numero == platform::Database::ErroreNonDatabase;
}

// A damaged database is not used further: the user is told and offered the restore of a backup;
// the start goes on only when the file then passes the check.
void BaseDatiDanneggiata(platform::Contesto& ctx, const platform::Errore& errore,
                         const std::function<void()>& apriRipristino)
{
    ChiudiBaseDati(ctx);
    const platform::Risposta risposta = ctx.messaggi.Mostra(
        TestoBaseDatiDanneggiata.arg(platform::PercorsoNativo(ctx.PercorsoDatabase)) +
            (apriRipristino ? QStringLiteral("\n\nRipristinare ora una copia di sicurezza?") : QString()),
        TitoloManutenzione, platform::Icona::Critico,
        apriRipristino ? platform::Pulsanti::SiNo : platform::Pulsanti::Ok);
    if (ctx.ModalitaDebug() && !errore.Dettaglio().isEmpty()) {
        ctx.messaggi.Mostra(errore.Dettaglio(), QStringLiteral("DEBUG"));
    }
    if (apriRipristino && risposta == platform::Risposta::Si) {
        apriRipristino();
        try {
            if (!BaseDatiAperta(ctx)) {
                RiapriBaseDati(ctx);
            }
            VerificaIntegrita(*ctx.DatabaseAperto);
            return;
        } catch (const platform::Errore& ancora) {
            ChiudiBaseDati(ctx);
            ctx.messaggi.Mostra(QStringLiteral("Compattazione - ") + platform::NumeroEDescrizione(ancora));
        }
    }
    throw platform::FineProgramma{1, QStringLiteral("base dati danneggiata")};
}

// The failure of a compaction; a database that could not even be opened again ends the program,
// since nothing after this step can work without it.
void SegnalaErroreCompattazione(platform::Contesto& ctx, const platform::Errore& errore,
                                const std::function<void()>& apriRipristino)
{
    if (Danneggiata(errore)) {
        BaseDatiDanneggiata(ctx, errore, apriRipristino);
        return;
    }
    ctx.messaggi.Mostra(QStringLiteral("Compattazione - ") + platform::NumeroEDescrizione(errore));
    if (ctx.ModalitaDebug() && !errore.Dettaglio().isEmpty()) {
        ctx.messaggi.Mostra(errore.Dettaglio(), QStringLiteral("DEBUG"));
    }
    if (!BaseDatiAperta(ctx)) {
        throw platform::FineProgramma{1, QStringLiteral("base dati non riaperta dopo la compattazione")};
    }
}


// What the compaction's work needs of the context, read from it beforehand: the work touches nothing
// else of it, so that it can run on a thread of its own while the windows' thread goes on.
struct LavoroCompattazione
{
    platform::Database& database;
    QString percorsoDatabase;
    QString chiave;
    QString lavoro;
    platform::FileSicuro::Sonda sonda;
};

// On the calling thread: the database open, with its lock, which stays held through the work.
LavoroCompattazione PreparaCompattazione(platform::Contesto& ctx)
{
    const QString lavoro = ctx.PercorsoInCartellaProgramma(FileCompattazione);
    try {
        if (!BaseDatiAperta(ctx)) {
            RiapriBaseDati(ctx);
        } else if (QFileInfo(platform::PercorsoInterno(ctx.PercorsoDatabase)).isFile()) {
            ctx.BloccoDatabase.Prendi(ctx.PercorsoDatabase);
        }
    } catch (const platform::Errore&) {
        platform::Database::RimuoviFile(lavoro);
        throw;
    }
    return {*ctx.DatabaseAperto, ctx.PercorsoDatabase, ChiaveBaseDati(ctx), lavoro, ctx.SondaFile};
}

void EseguiCompattazione(const LavoroCompattazione& compattazione)
{
    platform::Database& database = compattazione.database;
    const QString& lavoro = compattazione.lavoro;
    bool chiusa = false;
    try {
        VerificaIntegrita(database);
        // A work file left by an interrupted run is of no use.
        platform::Database::RimuoviFile(lavoro);
        try {
            database.CompattaIn(lavoro);
        } catch (const platform::Errore& errore) {
            if ((errore.Numero() & 0xff) != platform::Database::ErroreDiscoPieno) {
                throw;
            }
            throw platform::Errore(
                errore.Numero(),
                TestoDiscoPienoCompattazione.arg(platform::PercorsoNativo(compattazione.percorsoDatabase),
                                                 platform::PercorsoNativo(QFileInfo(lavoro).absolutePath())),
                errore.Dettaglio());
        }
        {
            platform::Database copia;
            copia.Apri(lavoro, compattazione.chiave);
            VerificaIntegrita(copia);
        }
        database.Chiudi();
        chiusa = true;
        // Copied beside the database under a temporary name, flushed and renamed over it in one
        // step; the work file goes afterwards.
        platform::FileSicuro::OpzioniSostituzione opzioni;
        opzioni.sposta = true;
        opzioni.soloProprietario = true;
        opzioni.sonda = compattazione.sonda;
        platform::FileSicuro::Sostituisci(lavoro, compattazione.percorsoDatabase, opzioni);
        database.Apri(compattazione.percorsoDatabase, compattazione.chiave);
        chiusa = false;
    } catch (const platform::Errore&) {
        platform::Database::RimuoviFile(lavoro);
        if (chiusa) {
            database.Apri(compattazione.percorsoDatabase, compattazione.chiave);
        }
        throw;
    }
}

} // namespace

QString ChiaveBaseDati(platform::Contesto& ctx)
{
    return platform::LeggiImpostazione(ctx.FileINI, platform::Impostazioni::ChiaveBaseDati);
}

void RiapriBaseDati(platform::Contesto& ctx, platform::ChiaveAnticipata* anticipata)
{
    if (!ctx.DatabaseAperto) {
        ctx.DatabaseAperto = std::make_unique<platform::Database>();
    }
    // The lock outlives every close of the database: another copy of the program cannot slip in
    // while this one has its database closed for a copy or a restore.
    if (QFileInfo(platform::PercorsoInterno(ctx.PercorsoDatabase)).isFile()) {
        if (anticipata != nullptr) {
            ctx.BloccoDatabase.Adotta(ctx.PercorsoDatabase, anticipata->PrendiBlocco(ctx.PercorsoDatabase));
        }
        ctx.BloccoDatabase.Prendi(ctx.PercorsoDatabase);
    }
    ctx.DatabaseAperto->Apri(ctx.PercorsoDatabase, ChiaveBaseDati(ctx), anticipata);
}

void RipristinaECompatta(platform::Contesto& ctx)
{
    EseguiCompattazione(PreparaCompattazione(ctx));
}

void VerificaRapidaBaseDati(platform::Contesto& ctx, const std::function<void()>& apriRipristino)
{
    std::optional<platform::Errore> danno;
    try {
        const QStringList problemi = ctx.BaseDatiAperta().ProblemiIntegrita(true);
        if (!problemi.isEmpty()) {
            danno = platform::Database::ErroreMotore(platform::Database::ErroreDanneggiato,
                                                     ctx.PercorsoDatabase, problemi.join(QLatin1Char('\n')));
        }
    } catch (const platform::Errore& errore) {
        if (!Danneggiata(errore)) {
            throw;
        }
        danno = errore;
    }
    if (danno) {
        ctx.ChiudiSplashSeVisibile();
        BaseDatiDanneggiata(ctx, *danno, apriRipristino);
    }
}

void Compattazione(platform::Contesto& ctx, const AttesaManutenzione& attesa)
{
    // An ISO date; anything unreadable counts as never.
    const QDate ultima = QDate::fromString(
        ctx.registro.Leggi(platform::Registro::SezionePrincipale, ChiaveUltimaCompattazione), Qt::ISODate);
    const QDate oggi = ctx.Oggi();
    if (ultima.isValid() && ultima == oggi) {
        return;
    }
    ctx.ChiudiSplashSeVisibile();
    if (attesa.Mostra) {
        attesa.Mostra();
    }
    try {
        const LavoroCompattazione compattazione = PreparaCompattazione(ctx);
        // The work on a thread of its own, so that the wait window paints whenever the screen asks,
        // however late a window manager frames it; this thread touches nothing of the work meanwhile.
        platform::EseguiInUnAltroFilo([&compattazione] { EseguiCompattazione(compattazione); });
        ctx.registro.Scrivi(platform::Registro::SezionePrincipale, ChiaveUltimaCompattazione,
                            oggi.toString(Qt::ISODate));
    } catch (const platform::Errore& errore) {
        if (attesa.Nascondi) {
            attesa.Nascondi();
        }
        SegnalaErroreCompattazione(ctx, errore, attesa.ApriRipristino);
        return;
    }
    if (attesa.Nascondi) {
        attesa.Nascondi();
    }
}

void CompattaBaseDati(platform::Contesto& ctx, const std::function<void()>& apriRipristino)
{
    ctx.ChiudiSplashSeVisibile();
    try {
        RipristinaECompatta(ctx);
    } catch (const platform::Errore& errore) {
        SegnalaErroreCompattazione(ctx, errore, apriRipristino);
        return;
    }
    ctx.messaggi.Mostra(QStringLiteral("DB Compattato e Ripristinato."));
}

QStringList TabelleDaSvuotare(platform::Database& database)
{
    // Table names come from a table of the database: only names of the program's own tables
    // are accepted, and the statements use the program's spelling of them.
    QStringList tabelle;
    for (const char* tipo : {"U", "S"}) {
        platform::Istruzione elenco(database,
                                    QStringLiteral("SELECT NomeTabella FROM Cat WHERE TipoTabella = ? "
                                                   "ORDER BY OrdineCancellazione"));
        elenco.Lega(1, QString::fromLatin1(tipo));
        while (elenco.Avanza()) {
            const QString nome = elenco.Testo(0).trimmed();
            const schema::Tabella* tabella = schema::TrovaTabella(nome);
            if (tabella == nullptr) {
                throw platform::Errore(
                    platform::Errore::IndiceFuoriIntervallo,
                    QStringLiteral("La tabella \"%1\" del catalogo Cat non è una tabella dell'applicativo.")
                        .arg(nome));
            }
            tabelle.append(QString::fromUtf8(tabella->nome));
        }
    }
    return tabelle;
}

void SvuotaBaseDati(platform::Contesto& ctx)
{
    ctx.ChiudiSplashSeVisibile();
    if (!BaseDatiAperta(ctx)) {
        RiapriBaseDati(ctx);
    }
    const QStringList tabelle = TabelleDaSvuotare(*ctx.DatabaseAperto);
    if (SalvaCopiaDatata(ctx, QStringLiteral("TORVEXIN-SVUOTADB-") + TimbroCopia(ctx.Adesso())).isEmpty()) {
        throw platform::FineProgramma{
            1, QStringLiteral("copia della base dati non riuscita, base dati non svuotata")};
    }
    platform::Database& database = *ctx.DatabaseAperto;
    {
        platform::Transazione transazione(database);
        for (const QString& tabella : tabelle) {
            database.Esegui(QStringLiteral("DELETE FROM ") + schema::Identificatore(tabella));
        }
        transazione.Conferma();
    }
    ctx.messaggi.Mostra(QStringLiteral("DB Svuotato"));
    CompattaBaseDati(ctx);
    throw platform::FineProgramma{0, QStringLiteral("SVUOTADB")};
}

QString CartellaCopieBaseDati(platform::Contesto& ctx)
{
    const QString impostata =
        platform::LeggiImpostazione(ctx.FileINI, platform::Impostazioni::CartellaCopieBaseDati);
    if (!impostata.isEmpty()) {
        return QDir::toNativeSeparators(impostata);
    }
    return QDir::toNativeSeparators(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                        .filePath(QStringLiteral("BasiDati")));
}

QString TimbroCopia(const QDateTime& momento)
{
    // toString with a format writes plain digits, whatever the locale.
    return momento.toString(QStringLiteral("ddMMyyyyHHmmss"));
}

QString CopiaBaseDatiIn(platform::Contesto& ctx, const QString& cartella, const QString& nome)
{
    const QDir dir(cartella);
    if (!platform::FileSicuro::CreaCartella(cartella)) {
        throw platform::Errore(platform::Errore::ErroreAccessoFile,
                               QStringLiteral("Impossibile creare la cartella."));
    }
    QString destinazione = dir.filePath(nome + QStringLiteral(".mdb"));
    for (int numero = 2; QFileInfo::exists(destinazione); ++numero) {
        destinazione = dir.filePath(QStringLiteral("%1_%2.mdb").arg(nome).arg(numero));
    }
    // The open database is closed for the copy and reopened as it was opened (same file, same key).
    platform::Database* aperta = BaseDatiAperta(ctx) ? ctx.DatabaseAperto.get() : nullptr;
    if (aperta != nullptr) {
        aperta->Chiudi();
    }
    try {
        platform::FileSicuro::Copia(ctx.PercorsoDatabase, destinazione, ctx.SondaFile, true);
    } catch (const platform::Errore&) {
        if (aperta != nullptr) {
            aperta->Riapri();
        }
        throw;
    }
    if (aperta != nullptr) {
        aperta->Riapri();
    }
    return QDir::toNativeSeparators(destinazione);
}

QString SalvaCopiaDatata(platform::Contesto& ctx, const QString& nome)
{
    const QString cartella = CartellaCopieBaseDati(ctx);
    try {
        return CopiaBaseDatiIn(ctx, cartella, nome);
    } catch (const platform::Errore& errore) {
        ctx.ChiudiSplashSeVisibile();
        ctx.messaggi.Mostra(QStringLiteral("Impossibile salvare la copia della base dati nella cartella") +
                                QLatin1Char('\n') + cartella + QLatin1Char('\n') + errore.Descrizione(),
                            QStringLiteral("Copia della base dati"), platform::Icona::Esclamazione);
        return QString();
    }
}

void SalvaCopiaBaseDati(platform::Contesto& ctx, const QString& etichetta)
{
    SalvaCopiaDatata(
        ctx, QStringLiteral("TORVEXIN-%1-%2-%3")
                 .arg(etichetta, frame::SostituisciBarre(ctx.NumPratica), TimbroCopia(ctx.Adesso())));
}

} // namespace frame
