#include "server/Ricarica.h"

#include <QFile>
#include <QFileInfo>

#include "basedata/InstallaAggiorna.h"
#include "basedata/RigheBaseDati.h"
#include "frame/CopieBaseDati.h"
#include "frame/FileCartelle.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/Percorsi.h"
#include "platform/TestoAnsi.h"
#include "basedata/AnnullaConferme.h"
#include "server/Record.h"

namespace server {

namespace {

const QString kTitolo = QStringLiteral("CARICA TXT RENDICONTO");
const QString& kCopia = frame::NomeCopiaRicarica;
// Beside the copy from the commit until the files are archived.
const QString kSegnoRicarica = QStringLiteral("TORVEXIN.ricaricato");
// In the data folder from before the bundle is unpacked until the reload has taken its files.
const QString kSegnoScarico = QStringLiteral("TORVEXIN.scarico");
const QString& kDatabaseScartato = frame::NomeBaseDatiScartata;

QString TestoFallimento(const QString& motivo)
{
    return QStringLiteral(
               "L'aggiornamento della base dati non è andato a buon fine, verrà ripristinata la "
               "situazione iniziale. Contattare il servizio di assistenza K.M.V. riportando questo "
               "messaggio: ") +
           motivo + QStringLiteral(" - 0");
}

// The archives hold personal data: only the user may read them, and nobody else may enter their
// folders from the moment they are made.
QString Cartella(const QString& base, const QString& nome)
{
    const QString percorso = basedata::CartellaConSeparatore(base) + nome;
    platform::FileSicuro::CreaCartella(percorso, platform::FileSicuro::Livelli::SoloUltimo);
    return basedata::CartellaConSeparatore(percorso);
}

// Moves the reload's files of the program folder into an archive folder under their extension;
// returns the reasons of those that could not be moved, so that one cannot stop the rest.
QStringList Archivia(platform::Contesto& ctx, const QString& cartella, const QString& estensione)
{
    const QString destinazione = Cartella(ctx.CartellaProgramma(), cartella);
    QStringList nonSpostati;
    for (const QString& nome : FileRicarica()) {
        const QString origine = ctx.PercorsoInCartellaProgramma(nome);
        if (!QFileInfo(origine).isFile()) {
            continue;
        }
        const QString archiviato = destinazione + QFileInfo(nome).completeBaseName() + estensione;
        try {
            frame::SpostaFile(origine, archiviato, ctx.SondaFile);
            QFile::setPermissions(archiviato, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } catch (const platform::Errore& errore) {
            nonSpostati << errore.Descrizione();
        }
    }
    return nonSpostati;
}

// Archives the loaded files and then drops the mark of the committed reload; a file that cannot
// be moved is reported, and the mark stays so that the next start tries again.
void ConcludiRicarica(platform::Contesto& ctx, const QString& segno)
{
    const QStringList nonSpostati = Archivia(ctx, QStringLiteral("CARICATI"), QStringLiteral(".CAR"));
    if (!nonSpostati.isEmpty()) {
        basedata::SegnalaNonSpostati(ctx, nonSpostati, QStringLiteral("CARICATI"), kTitolo);
        return;
    }
    QFile::remove(segno);
    platform::FileSicuro::SincronizzaCartella(QFileInfo(segno).absolutePath());
}

// The reload's files of the program folder, removed: nothing of them is in the database.
void RimuoviFileRicarica(platform::Contesto& ctx)
{
    for (const QString& nome : FileRicarica()) {
        const QString file = ctx.PercorsoInCartellaProgramma(nome);
        if (QFileInfo(file).isFile()) {
            QFile::remove(file);
        }
    }
}

// Whether the database file holds the copy's bytes: the reload never committed. The engine undoes a
// transaction killed before its commit page by page, at the next open, down to the file's size;
// every commit rewrites the file's first page. A file that cannot be read counts as different, so
// that the files are kept in the archive rather than removed.
bool UgualeAllaCopia(const QString& database, const QString& copia)
{
    QFile attuale(database);
    QFile precedente(copia);
    if (!attuale.open(QIODevice::ReadOnly) || !precedente.open(QIODevice::ReadOnly) ||
        attuale.size() != precedente.size()) {
        return false;
    }
    constexpr qint64 blocco = 1 << 20;
    while (!attuale.atEnd()) {
        const QByteArray parte = attuale.read(blocco);
        if (parte.isEmpty() || parte != precedente.read(blocco)) {
            return false;
        }
    }
    return true;
}

// Opens the database again; a file that cannot be opened is reported by the caller's trap.
void Riapri(platform::Contesto& ctx)
{
    if (!ctx.DatabaseAperto->Aperto()) {
        ctx.DatabaseAperto->Riapri();
    }
}

} // namespace

const std::vector<PassoRicarica>& PassiRicarica()
{
    static const std::vector<PassoRicarica> passi = {
        {QStringLiteral("QV_OPER.TXT"), AggiornaOper},
        {QStringLiteral("QV_COMPO.TXT"), AggiornaCompo},
        {QStringLiteral("QV_PROGE.TXT"), AggiornaCorsi},
        {QStringLiteral("QV_SPESE.TXT"), AggiornaSpese},
        {QStringLiteral("QV_PARTOPER.TXT"), AggiornaPartner},
        {QStringLiteral("QV_PARTCOMPO.TXT"), AggiornaPartCompo},
        {QStringLiteral("QV_PARTPROGE.TXT"), AggiornaCorsiPart},
        {QStringLiteral("QV_PERS.TXT"), AggiornaPersAnag},
        {QStringLiteral("QV_PERSPROGE.TXT"), AggiornaPersIscr},
        {QStringLiteral("QV_SINTCITT.TXT"), AggiornaSintCitt},
        {QStringLiteral("QV_SINTETA.TXT"), AggiornaSintEta},
        {QStringLiteral("QV_SINTOCCUP.TXT"), AggiornaSintOccup},
        {QStringLiteral("QV_SINTSOGG.TXT"), AggiornaSintSogg},
        {QStringLiteral("QV_SINTTITSTUDIO.TXT"), AggiornaSintStudio},
    };
    return passi;
}

QStringList FileRicarica()
{
    QStringList nomi;
    for (const auto& passo : PassiRicarica()) {
        nomi << passo.file;
    }
    return nomi;
}

bool CaricaTxtRendiconto(CorsaRicarica& corsa)
{
    platform::Contesto& ctx = corsa.ctx;
    QStringList mancanti;
    for (const QString& nome : FileRicarica()) {
        if (!QFileInfo(ctx.PercorsoInCartellaProgramma(nome)).isFile()) {
            mancanti << nome;
        }
    }
    if (!mancanti.isEmpty()) {
        // An incomplete bundle loads nothing; the files that came are set aside so that no later
        // run takes them for a whole one.
        const QStringList nonSpostati = Archivia(ctx, QStringLiteral("BAD"), QStringLiteral(".BAD"));
        ctx.messaggi.Mostra(
            QStringLiteral("I dati scaricati sono incompleti: mancano i file %1. La base dati "
                           "non è stata modificata.")
                .arg(mancanti.join(QStringLiteral(", "))),
            kTitolo, platform::Icona::Esclamazione);
        basedata::SegnalaNonSpostati(ctx, nonSpostati, QStringLiteral("BAD"), kTitolo);
        return false;
    }

    corsa.avanzamento.MostraFinestra(QString(), QString(),
                                     QStringLiteral("Caricamento BaseDati in corso, attendere prego ..."));
    platform::Database& database = *ctx.DatabaseAperto;
    const QString copia = basedata::CartellaConSeparatore(ctx.CartellaDati) + kCopia;
    try {
        database.Chiudi();
        platform::FileSicuro::Copia(ctx.PercorsoDatabase, copia, ctx.SondaFile, true);
        database.Riapri();
    } catch (const platform::Errore& errore) {
        // Without a copy the reload does not start; the database is open again before the message.
        try {
            Riapri(ctx);
        } catch (const platform::Errore&) {
        }
        ctx.messaggi.Mostra(QStringLiteral("Errore in 'ScaricoDati': ") + errore.Descrizione() +
                                QStringLiteral(" - ") + QString::number(errore.Numero()),
                            QStringLiteral("TORVEXIN"), platform::Icona::Critico);
        return false;
    }

    bool caricato = true;
    corsa.ErroreAggiornamento.clear();
    try {
        // One transaction as well as the copy: a killed process leaves the database as it was.
        platform::Transazione transazione(database);
        for (const auto& passo : PassiRicarica()) {
            if (!passo.caricatore(corsa)) {
                caricato = false;
                break;
            }
        }
        if (caricato) {
            basedata::AnnullaConfermeNonStampate(ctx, ctx.NumPratica, ctx.AnnGest);
            transazione.Conferma();
        }
    } catch (const platform::Errore& errore) {
        corsa.ErroreAggiornamento = QStringLiteral("CaricaTxtRendiconto - %1 - %2")
                                        .arg(QString::number(errore.Numero()), errore.Descrizione());
        caricato = false;
    }

    if (caricato) {
        // From here the reload is in the database: the mark has the next start archive the files,
        // should this run be killed, as the start-up load's mark does.
        const QString segno = basedata::CartellaConSeparatore(ctx.CartellaDati) + kSegnoRicarica;
        try {
            platform::FileSicuro::Scrivi(segno, QByteArray(), ctx.SondaFile);
        } catch (const platform::Errore&) {
            // Without the mark the next start only removes what is left: nothing is lost.
        }
        QFile::remove(copia);
        ConcludiRicarica(ctx, segno);
        return true;
    }

    // The transaction has undone the writes; the copy is put back all the same, in one rename,
    // and the failed file is kept aside. The database is open again before the user is told.
    QStringList nonSpostati;
    try {
        database.Chiudi();
        const QString scartati = Cartella(ctx.CartellaDati, frame::CartellaScartati);
        platform::FileSicuro::Copia(ctx.PercorsoDatabase, scartati + kDatabaseScartato, ctx.SondaFile, true);
    } catch (const platform::Errore& errore) {
        nonSpostati << errore.Descrizione();
    }
    try {
        platform::FileSicuro::OpzioniSostituzione opzioni;
        opzioni.sposta = true;
        opzioni.soloProprietario = true;
        opzioni.sonda = ctx.SondaFile;
        platform::FileSicuro::Sostituisci(copia, ctx.PercorsoDatabase, opzioni);
    } catch (const platform::Errore& errore) {
        nonSpostati << errore.Descrizione();
    }
    Riapri(ctx);
    if (corsa.ErroreAggiornamento == TestoPraticaTrasmessa) {
        ctx.messaggi.Mostra(TestoPraticaTrasmessa, kTitolo, platform::Icona::Esclamazione);
    } else {
        ctx.messaggi.Mostra(TestoFallimento(corsa.ErroreAggiornamento), kTitolo, platform::Icona::Critico);
    }
    nonSpostati << Archivia(ctx, QStringLiteral("BAD"), QStringLiteral(".BAD"));
    basedata::SegnalaNonSpostati(ctx, nonSpostati, QStringLiteral("BAD"), kTitolo);
    return false;
}

namespace {

QString LeggiConnessione(platform::Contesto& ctx, const QString& sezione, const QString& chiave)
{
    const QString precedente = ctx.FileINI.Sezione();
    ctx.FileINI.SetSezione(sezione);
    const QString valore = ctx.FileINI.Leggi(chiave, QString());
    ctx.FileINI.SetSezione(precedente);
    return valore;
}

} // namespace

bool CompletaRicaricaInterrotta(platform::Contesto& ctx)
{
    // Every download unpacks its bundle and removes it before it returns: one found at start is a
    // killed run's.
    const QString bundle = ctx.PercorsoInCartellaProgramma(FileBundleScaricato);
    if (QFileInfo(bundle).isFile()) {
        QFile::remove(bundle);
    }
    const QString cartellaDati = basedata::CartellaConSeparatore(ctx.CartellaDati);
    const QString copia = cartellaDati + kCopia;
    const QString segno = cartellaDati + kSegnoRicarica;
    const QString scarico = cartellaDati + kSegnoScarico;
    const bool confermata = QFileInfo(segno).isFile();
    const bool copiata = QFileInfo(copia).isFile();
    if (!confermata && !copiata && !QFileInfo(scarico).isFile()) {
        return false;
    }
    // Killed after its commit, its mark written or not yet: the database is no longer its copy.
    if (confermata ||
        (copiata && !UgualeAllaCopia(platform::PercorsoInterno(ctx.PercorsoDatabase), copia))) {
        // The files are in the database and go to "CARICATI", as a completed reload's do.
        ConcludiRicarica(ctx, segno);
    } else {
        // Killed while unpacking its files or before its commit: the database is as it was, the
        // files loaded nothing and are of no further use.
        RimuoviFileRicarica(ctx);
    }
    if (copiata) {
        // The copy is the user's data as they were before the reload: it goes only when the
        // database is known to be whole.
        bool intera = false;
        try {
            intera = ctx.BaseDatiAperta().ProblemiIntegrita().isEmpty();
        } catch (const platform::Errore&) {
            intera = false;
        }
        if (intera) {
            QFile::remove(copia);
        }
    }
    QFile::remove(scarico);
    platform::FileSicuro::SincronizzaCartella(QFileInfo(copia).absolutePath());
    return true;
}

platform::RichiestaServizio RichiestaRicarica(platform::Contesto& ctx, const QString& idZelmo)
{
    const QString connessione = QStringLiteral("CONNESSIONE");
    const QString prova = QStringLiteral("CONNESSIONEtest");
    // A test request goes to the test section's addresses, never to one an earlier request left.
    const auto leggi = [&](const QString& chiave) {
        if (ctx.ModalitaDebug()) {
            const QString valore = LeggiConnessione(ctx, prova, chiave);
            if (!valore.isEmpty()) {
                return valore;
            }
        }
        return LeggiConnessione(ctx, connessione, chiave);
    };
    platform::RichiestaServizio richiesta;
    richiesta.indirizzo = leggi(QStringLiteral("PONTE"));
    richiesta.nomeServizio = platform::NomeServizioDi(richiesta.indirizzo);
    richiesta.paroleErrore = platform::ParoleErrore::ErroreMaiuscolo;
    richiesta.messaggioConnessione = true;
    richiesta.corpo = platform::TestoAnsi::Codifica(leggi(QStringLiteral("SERVIZIO"))) + '?' +
                      platform::CorpoModulo()
                          .Aggiungi(QStringLiteral("gruppo"), ctx.GrupOpe)
                          .Aggiungi(QStringLiteral("codice"), ctx.Operatore.trimmed())
                          .Aggiungi(QStringLiteral("pratica"), ctx.NumPratica)
                          .Aggiungi(QStringLiteral("zelmo_id"), idZelmo)
                          .Testo();
    return richiesta;
}

bool ScaricoDati(CorsaRicarica& corsa, const FinestreRicarica& finestre)
{
    platform::Contesto& ctx = corsa.ctx;
    const auto attesa = [&](bool visibile) {
        if (finestre.MostraAttesa) {
            finestre.MostraAttesa(visibile);
        }
    };
    if (ctx.messaggi.Mostra(
            QStringLiteral("Attivazione collegamento con Internet.\r\nProcedere solo dopo aver "
                           "aperto la connessione \r\ncon il vostro Provider"),
            QStringLiteral("Scarico Dati"), platform::Icona::Informazione,
            platform::Pulsanti::OkAnnulla) != platform::Risposta::Ok) {
        return false;
    }
    ctx.IndirizzoEMail.clear();
    if (finestre.ApriIdentificazione) {
        finestre.ApriIdentificazione();
    }
    if (ctx.IndirizzoEMail.isEmpty()) {
        return false;
    }
    const QString bundle = ctx.PercorsoInCartellaProgramma(FileBundleScaricato);
    const QString cartellaDati = basedata::CartellaConSeparatore(ctx.CartellaDati);
    const QString scarico = cartellaDati + kSegnoScarico;
    try {
        attesa(true);
        corsa.avanzamento.Barra(0, 1, 1);
        QString id;
        if (!ctx.ModalitaDebug()) {
            id = finestre.Accesso ? finestre.Accesso() : QString();
            if (id.isEmpty()) {
                attesa(false);
                ctx.messaggi.Mostra(QStringLiteral("Autenticazione non riuscita"),
                                    QStringLiteral("Dati pratica"), platform::Icona::Critico);
                return false;
            }
        }
        const platform::EsitoServizio esito =
            platform::EseguiRichiesta(ctx, RichiestaRicarica(ctx, id), finestre.osservatore);
        if (!esito.riuscita) {
            attesa(false);
            return false;
        }
        // Until the load has taken the files unpacked beside the program, the mark tells the next
        // start, should this run be killed, that they are this reload's.
        platform::FileSicuro::Scrivi(scarico, QByteArray(), ctx.SondaFile);
        platform::FileSicuro::Scrivi(
            bundle, platform::TestoAnsi::Codifica(esito.carico + QStringLiteral("\r\n")), ctx.SondaFile);
        corsa.avanzamento.MostraFinestra(QString(), QString(),
                                         QStringLiteral("Elaborazione dati scaricati in corso ..."));
        const bool scompattato = ScompattaFileRicevuti(ctx);
        corsa.avanzamento.MostraFinestra(QString(), QString(),
                                         QStringLiteral("Elaborazione dati scaricati completata."));
        if (!scompattato) {
            // A bundle not wholly unpacked loads nothing, and none of its files may be taken later
            // for another bundle's.
            RimuoviFileRicarica(ctx);
        }
        const bool caricato = scompattato && CaricaTxtRendiconto(corsa);
        QFile::remove(bundle);
        QFile::remove(scarico);
        attesa(false);
        return caricato;
    } catch (const platform::Errore& errore) {
        QFile::remove(bundle);
        // Before the load's copy the files are of no use; after it the reload's own marks tell
        // the next start what to do.
        if (QFileInfo(scarico).isFile() && !QFileInfo(cartellaDati + kCopia).isFile() &&
            !QFileInfo(cartellaDati + kSegnoRicarica).isFile()) {
            RimuoviFileRicarica(ctx);
            QFile::remove(scarico);
        }
        // Whatever failed, the database is open again before the user is told.
        try {
            Riapri(ctx);
        } catch (const platform::Errore&) {
        }
        attesa(false);
        ctx.messaggi.Mostra(QStringLiteral("Errore in 'ScaricoDati': ") + errore.Descrizione() +
                                QStringLiteral(" - ") + QString::number(errore.Numero()),
                            QStringLiteral("TORVEXIN"), platform::Icona::Critico);
        return false;
    }
}

} // namespace server
