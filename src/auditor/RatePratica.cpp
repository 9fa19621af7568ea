/*
 * Downloads a project's bundle, picks the instalment lines out of it and merges them into
 * PraticaRata. ScaricaRatePratica runs the steps in order: a new login id, the request, RigheRate
 * on the payload, then AggPraticaRataVerbale. The first step that fails ends the run with riuscita
 * still false and a message already shown. The merge reports its outcome as a value and shows
 * nothing itself, so the message is left to the caller.
 */
#include "auditor/RatePratica.h"

#include <optional>

#include "basedata/ComuneCaricatori.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/RichiestaServizio.h"
#include "server/Record.h"

namespace auditor {

namespace {

// One text serves a failed download, a bundle without the instalment file and a failed merge, so
// the user sees no difference between the three.
void MostraAggiornamentoFallito(platform::Contesto& ctx)
{
    ctx.messaggi.Mostra(QStringLiteral("L'aggiornamento delle Rate erogate sulla pratica ") + ctx.NumPratica +
                        QStringLiteral(" non è andato a buon fine.") + QStringLiteral("\r\n") +
                        QStringLiteral("Occorre rieffettuare l'operazione e nel caso il problema persista, "
                                       "contattare l'assistenza tecnica riportando questo messaggio."));
}

// The instalment file of a downloaded bundle; none when the bundle lacks it or names a file that
// is not a bare, expected name.
std::optional<QStringList> RigheRate(const QString& bundle)
{
    QStringList ammessi = server::NomiFileScaricabili();
    ammessi << FileRatePratica;
    const server::ContenutoBundle contenuto = server::LeggiBundle(bundle, ammessi);
    // One refused name discards the whole bundle, even if the instalment file in it was read. The
    // test is isNull and not isEmpty, so a refused name that is empty but not null still counts as
    // refused.
    if (!contenuto.nomeRifiutato.isNull()) {
        return std::nullopt;
    }
    // Stays without a value unless a name matches. A file that is present but has no lines gives
    // an empty list instead, which the caller merges as a success that changes nothing.
    std::optional<QStringList> righe;
    for (const server::FileBundle& file : contenuto.file) {
        if (file.nome.compare(FileRatePratica, Qt::CaseInsensitive) == 0) {
            // A name given twice is the last one, as when the file was written again.
            righe = file.righe;
        }
    }
    return righe;
}

} // namespace

RateScaricate ScaricaRatePratica(platform::Contesto& ctx, const std::function<QString()>& richiestaIdZelmo,
                                 const platform::OsservatoreTrasferimento& osservatore)
{
    RateScaricate esito;
    // The callback is tested first because calling an empty std::function throws; without a
    // callback the run ends like a failed login.
    const QString id = richiestaIdZelmo ? richiestaIdZelmo() : QString();
    if (id.isEmpty()) {
        ctx.messaggi.Mostra(QStringLiteral("Autenticazione non riuscita"), QStringLiteral("Dati pratica"),
                            platform::Icona::Critico);
        return esito;
    }
    platform::CorpoModulo corpo;
    corpo.Aggiungi(QStringLiteral("gruppo"), ctx.GrupOpe)
        .Aggiungi(QStringLiteral("codice"), QString::number(ctx.Operatore.toLongLong()))
        .Aggiungi(QStringLiteral("pratica"), ctx.NumPratica)
        .Aggiungi(QStringLiteral("zelmo_id"), id);
    platform::RichiestaServizio richiesta;
    richiesta.indirizzo = platform::BasePathServizi(ctx) + PercorsoScaricoPraticaZelmo;
    richiesta.nomeServizio = platform::NomeServizioDi(richiesta.indirizzo);
    // Written into the shared context and not into the request, so the change outlasts this call.
    ctx.NomeServer = platform::NomeServerDi(richiesta.indirizzo);
    richiesta.corpo = corpo.Testo();
    richiesta.paroleErrore = platform::ParoleErrore::ErroreDuePunti;
    const platform::EsitoServizio scarico = platform::EseguiRichiesta(ctx, richiesta, osservatore);
    // Only this download's own file is merged: an older file never stands in for a failed one.
    const std::optional<QStringList> righe =
        scarico.riuscita ? RigheRate(scarico.carico) : std::optional<QStringList>();
    if (!righe) {
        MostraAggiornamentoFallito(ctx);
        return esito;
    }
    const EsitoRate unione = AggPraticaRataVerbale(ctx, *righe);
    if (!unione.riuscito) {
        MostraAggiornamentoFallito(ctx);
        return esito;
    }
    // Set only once the merge is confirmed, so the lines handed back are the ones the table now
    // holds.
    esito.riuscita = true;
    esito.righe = *righe;
    return esito;
}

EsitoRate AggPraticaRataVerbale(platform::Contesto& ctx, const QStringList& righe)
{
    EsitoRate esito;
    platform::Database& db = ctx.BaseDatiAperta();
    try {
        // Declared before the statements, so on leaving the block they are destroyed first and the
        // transaction last. An exception skips Conferma, and the rows already written for earlier
        // lines are not kept.
        platform::Transazione transazione(db);
        platform::Istruzione trova(db, QStringLiteral("SELECT rowid FROM PraticaRata WHERE NumPratica = ? AND "
                                                      "TipoRata = ? AND ProgrRata = ?"));
        platform::Istruzione inserisci(db, QStringLiteral("INSERT INTO PraticaRata (NumPratica, TipoRata, ProgrRata, "
                                                          "DataStampaMandato, ImportoRata, IdConvenzione) "
                                                          "VALUES (?, ?, ?, ?, ?, ?)"));
        platform::Istruzione aggiorna(db, QStringLiteral("UPDATE PraticaRata SET DataStampaMandato = ?, "
                                                         "ImportoRata = ?, IdConvenzione = ? WHERE rowid = ?"));
        // Each line is looked up by its key, then updates the row found or inserts one. When a key
        // comes twice, the second line finds the row the first one inserted and overwrites it.
        for (const QString& riga : righe) {
            server::Campi c;
            server::SeparaCampi(riga.trimmed(), c);
            // The comparison is on the text, so "0123" would not match project "123". One foreign
            // line ends the whole merge, not just its own step.
            if (c[0] != ctx.NumPratica) {
                throw platform::Errore(platform::Errore::TipoNonCorrispondente,
                                       QStringLiteral("la riga \"%1\" non appartiene alla pratica %2")
                                           .arg(riga.trimmed(), ctx.NumPratica));
            }
            const std::int64_t progressivo = basedata::Chiave(c[2], "ProgrRata");
            const QVariant data = basedata::DataColonna(c[3], "DataStampaMandato");
            const double importo = basedata::Valore(c[4]);
            const QVariant convenzione =
                basedata::InteroColonna(c[5], "IdConvenzione", basedata::kMinLungo, basedata::kMaxLungo);
            trova.LegaTutti({c[0], c[1], static_cast<qlonglong>(progressivo)});
            const bool trovata = trova.Avanza();
            // The rowid must be copied out before Reimposta, which ends the row the query stands
            // on. The empty variant is never bound, since trovata also chooses the branch below.
            const QVariant rowid = trovata ? trova.Valore(0) : QVariant();
            trova.Reimposta();
            if (trovata) {
                // The values follow the order of the UPDATE's marks, with rowid last. The key
                // columns are not written, as the lookup has just matched them.
                aggiorna.LegaTutti({data, importo, convenzione, rowid});
                aggiorna.Esegui();
                aggiorna.Reimposta();
            } else {
                inserisci.LegaTutti({c[0], c[1], static_cast<qlonglong>(progressivo), data, importo, convenzione});
                inserisci.Esegui();
                inserisci.Reimposta();
            }
        }
        transazione.Conferma();
        esito.riuscito = true;
    } catch (const platform::Errore& errore) {
        // Only platform::Errore becomes a result; another kind of exception passes on to the
        // caller, with the transaction unconfirmed as well.
        esito.errore = QStringLiteral("AggPraticaRataVerbale - ") + platform::NumeroEDescrizione(errore);
    }
    return esito;
}

} // namespace auditor
