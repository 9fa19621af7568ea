/*
 * Builds the requests for the server date and for an auditor, and records the request date in the
 * local database. Nothing is sent here: each builder returns a request for the caller to run. The
 * direct builders fill in a form and pass it through RichiestaSilenziosa; the bridge variants take
 * the body of the direct ones and wrap it for the bridge address.
 */
#include "auditor/ServizioRichiestaRevisore.h"

#include "auditor/ServizioVerbale.h"
#include "platform/Database.h"
#include "platform/Impostazioni.h"

namespace auditor {

namespace {

constexpr platform::Impostazione PecControlli{"CONNESSIONE", "PECCONTROLLI",
                                              "controlli.fse@pec.regione-ostrevia.example"};

platform::RichiestaServizio RichiestaSilenziosa(platform::Contesto& ctx, const QString& chiave,
                                                const platform::CorpoModulo& corpo)
{
    platform::RichiestaServizio richiesta =
        RichiestaDaChiave(ctx, chiave, corpo.Testo(), platform::ParoleErrore::ErroreDuePuntiMaiuscolo);
    // Switched off after the build, as RichiestaDaChiave leaves this field alone. Whoever runs the
    // request must look at the outcome and tell the user.
    richiesta.messaggiRisposta = false;
    return richiesta;
}

} // namespace

platform::RichiestaServizio RichiestaDataSistema(platform::Contesto& ctx)
{
    platform::CorpoModulo corpo;
    // The field names belong to this one service: year and project are annoGestione and v_pratica1
    // here, but v_anno and v_pratica in RichiestaInvioRevisore.
    corpo.Aggiungi(QStringLiteral("gruppo"), ctx.GrupOpe)
        .Aggiungi(QStringLiteral("codice"), QString::number(ctx.Operatore.toLongLong()))
        .Aggiungi(QStringLiteral("annoGestione"), ctx.AnnGest)
        .Aggiungi(QStringLiteral("v_pratica1"), ctx.NumPratica);
    return RichiestaSilenziosa(ctx, QStringLiteral("DATASISTEMA"), corpo);
}

platform::RichiestaServizio RichiestaInvioRevisore(platform::Contesto& ctx, const QString& dataRichiesta,
                                                   const QString& idZelmo)
{
    platform::CorpoModulo corpo;
    corpo.Aggiungi(QStringLiteral("gruppo"), ctx.GrupOpe)
        .Aggiungi(QStringLiteral("codice"), QString::number(ctx.Operatore.toLongLong()))
        .Aggiungi(QStringLiteral("v_anno"), ctx.AnnGest)
        .Aggiungi(QStringLiteral("v_pratica"), ctx.NumPratica)
        .Aggiungi(QStringLiteral("data"), dataRichiesta)
        .Aggiungi(QStringLiteral("zelmo_id"), idZelmo);
    return RichiestaSilenziosa(ctx, QStringLiteral("RICHIESTAREVISORE"), corpo);
}

platform::RichiestaServizio RichiestaDataSistemaPonte(platform::Contesto& ctx, const QString& chiavePonte)
{
    // The direct request is built for its body alone, but building it also sets ctx.NomeServer. As
    // an argument it is evaluated first, so the bridge's server name is written last and stands.
    platform::RichiestaServizio richiesta =
        RichiestaPonte(ctx, chiavePonte, QStringLiteral("DATASISTEMA"), RichiestaDataSistema(ctx).corpo,
                       platform::ParoleErrore::ErroreDuePuntiMaiuscolo);
    // Only the body was taken over from the direct request, so its silence has to be set again.
    richiesta.messaggiRisposta = false;
    return richiesta;
}

platform::RichiestaServizio RichiestaInvioRevisorePonte(platform::Contesto& ctx, const QString& dataRichiesta,
                                                        const QString& idZelmo)
{
    platform::RichiestaServizio richiesta = RichiestaPonte(
        ctx, QStringLiteral("SERVIZIOPONTE"), QStringLiteral("RICHIESTAREVISORE"),
        RichiestaInvioRevisore(ctx, dataRichiesta, idZelmo).corpo, platform::ParoleErrore::ErroreDuePuntiMaiuscolo);
    richiesta.messaggiRisposta = false;
    return richiesta;
}

void RegistraDataRichiestaRevisore(platform::Contesto& ctx, const QDate& data)
{
    platform::Database& db = ctx.BaseDatiAperta();
    platform::Transazione transazione(db);
    // Updating no row is not an SQL error, so a project without a final-report row passes without
    // notice. Exceptions are not caught here and reach the caller before Conferma.
    db.Esegui(QStringLiteral("UPDATE Rendiconti SET DataRichiestaRevisore = ? WHERE NumPratica = ?"),
              {data, ctx.NumPratica});
    transazione.Conferma();
}

QString IndirizzoPecControlli(platform::Contesto& ctx)
{
    return platform::LeggiImpostazione(ctx.FileINI, PecControlli);
}

} // namespace auditor
