/*
 * Fetches the data of one project in a fixed chain: obtain the identity id, post the request,
 * store the answer as a bundle in the program folder, unpack it, delete the bundle. Each stage
 * needs the one before it, and a missing id or a failed request ends the call before anything is
 * written to disk. The unpacking result becomes the result of the whole call.
 */
#include "home/ScaricoMain.h"

#include <QFile>

#include "platform/FileSicuro.h"
#include "platform/Messaggi.h"
#include "platform/RichiestaServizio.h"
#include "platform/TestoAnsi.h"
#include "platform/Trasferimento.h"
#include "server/Identita.h"
#include "server/Record.h"

namespace home {

bool ScaricaDatiPratica(platform::Contesto& ctx, platform::PaginaWeb& pagina, const QString& numPratica)
{
    const QString id =
        server::Zelmo2(ctx, pagina, server::FormaZelmo::Breve, server::PrefissoZelmoListaPratiche, {});
    // An empty id means the login gave no identity, so the user is told and no project request
    // goes out.
    if (id.isEmpty()) {
        ctx.messaggi.Mostra(QStringLiteral("Autenticazione non riuscita"), QStringLiteral("Dati pratica"),
                            platform::Icona::Critico);
        return false;
    }
    platform::RichiestaServizio richiesta;
    richiesta.indirizzo = platform::ConBasePathServizi(
        platform::LeggiIndirizzoServizio(ctx, QStringLiteral("SERVIZIO")), platform::BasePathServizi(ctx));
    richiesta.nomeServizio = platform::NomeServizioDi(richiesta.indirizzo);
    // A pratica holding "&" or "=" stays one value.
    richiesta.corpo = platform::CorpoModulo()
                          .Aggiungi(QStringLiteral("gruppo"), ctx.GrupOpe)
                          .Aggiungi(QStringLiteral("codice"), ctx.Operatore.trimmed())
                          .Aggiungi(QStringLiteral("pratica"), numPratica)
                          .Aggiungi(QStringLiteral("zelmo_id"), id)
                          .Testo();
    // "ERRORE" anywhere is the server's refusal: its text is never unpacked as data.
    richiesta.paroleErrore = platform::ParoleErrore::ErroreMaiuscolo;
    const platform::EsitoServizio esito = platform::EseguiRichiesta(ctx, richiesta);
    if (!esito.riuscita) {
        return false;
    }
    const QString bundle = ctx.PercorsoInCartellaProgramma(server::FileBundleScaricato);
    platform::FileSicuro::Scrivi(bundle,
                                 platform::TestoAnsi::Codifica(esito.carico + QStringLiteral("\r\n")));
    // The outcome is kept in a variable because the bundle must still exist while it is unpacked
    // and is removed afterwards, whether or not the unpacking succeeded.
    const bool scompattato = server::ScompattaFileRicevuti(ctx);
    QFile::remove(bundle);
    return scompattato;
}

} // namespace home
