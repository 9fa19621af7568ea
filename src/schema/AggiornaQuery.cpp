/*
 * Creates and rewrites the database's stored queries, turning database errors into messages and a
 * bool. CreaQuery and RiscriviQuery do the shared work for most routines, which add only the
 * query's name, its text and the prefix of the message. The two routines built on AggiornaQry
 * instead get the error text back in a string and show it under a title. AggiornaQuery runs the
 * start-up sequence: missing print queries first, then the summary query, then fields, superseded
 * queries and missing queries. Only the first of these stages can make it return false.
 */
#include "schema/AggiornaQuery.h"

#include "platform/Errore.h"
#include "platform/Messaggi.h"
#include "schema/Schema.h"
#include "schema/Viste.h"

namespace schema {

namespace {

// DatabaseAperto is called inside the try, so a platform::Errore raised while getting the database
// is shown in the same way as one raised by the creation itself.
bool CreaQuery(platform::Contesto& contesto, const char* nome, const QString& sql, const QString& prefisso)
{
    try {
        CostruisciVista(DatabaseAperto(contesto), {nome, sql});
        return true;
    } catch (const platform::Errore& errore) {
        contesto.messaggi.Mostra(prefisso + platform::NumeroEDescrizione(errore));
        return false;
    }
}

bool RiscriviQuery(platform::Contesto& contesto, const char* nome, const QString& sql,
                   const QString& prefisso)
{
    try {
        RiscriviVista(DatabaseAperto(contesto), QString::fromLatin1(nome), sql);
        return true;
    } catch (const platform::Errore& errore) {
        contesto.messaggi.Mostra(prefisso + platform::NumeroEDescrizione(errore));
        return false;
    }
}

// The template's text of a stored query.
QString TestoVista(const char* nome)
{
    // The result of TrovaVista is dereferenced at once, so nome must be a query that the schema
    // defines.
    return TrovaVista(QString::fromLatin1(nome))->sql;
}

} // namespace

bool AggiungiQR1_1_Intest(platform::Contesto& contesto)
{
    return CreaQuery(contesto, "QR1_1_Intest", TestoVista("QR1_1_Intest"),
                     QStringLiteral("Errore in QR1_1_Intest - "));
}

bool ModificaQryStampaGiustificativi(platform::Contesto& contesto)
{
    return RiscriviQuery(contesto, "QryStampaGiustificativi", SqlStampaGiustificativi(),
                         QStringLiteral("Errore in ModificaQryStampaGiustificativi - "));
}

bool ModificaQryDestinatari(platform::Contesto& contesto)
{
    return RiscriviQuery(contesto, "Qry_Destinatari", TestoVista("Qry_Destinatari"),
                         QStringLiteral("Errore in ModificaQryDestinatari - "));
}

bool ModificaQry_RiepilogoQuoteParte(platform::Contesto& contesto)
{
    // This writes the preceding text of the summary query; AggiornaQryRiepilogoQuoteParte writes
    // the current one over it when AggiornaQuery runs afterwards.
    return RiscriviQuery(contesto, "Qry_RiepilogoQuoteParte", SqlRiepilogoQuotePartePrecedente(),
                         QStringLiteral("Errore in ModificaQry_RiepilogoQuoteParte - "));
}

bool ModificaQryRevAnag(platform::Contesto& contesto)
{
    // With no prefix the message is just the number and description of the error.
    return RiscriviQuery(contesto, "QryRevAnag", TestoVista("QryRevAnag"), QString());
}

bool AggiornaAllQry(platform::Contesto& contesto)
{
    QString erroreAggiornaQry;
    if (!AggiornaQry(contesto, QStringLiteral("QryStampaGiustificativi"), SqlStampaGiustificativiPrecedente(),
                     erroreAggiornaQry)) {
        contesto.messaggi.Mostra(QStringLiteral("Errore in Modulo.ModificheDB::AggiornaAllQry :") +
                                     erroreAggiornaQry,
                                 QStringLiteral("ERRORE"), platform::Icona::Critico);
        return false;
    }
    return true;
}

bool AggiungiQryStampaGiustificativiDelega(platform::Contesto& contesto)
{
    return CreaQuery(contesto, "QryStampaGiustificativiDelega", SqlStampaGiustificativiDelega(),
                     QStringLiteral("Errore in AggiungiQryStampaGiustificativiDelega - "));
}

bool AggiungiQryStampaGiustificativiPersonale(platform::Contesto& contesto)
{
    return CreaQuery(contesto, "QryStampaGiustificativiPersonale", SqlStampaGiustificativiPersonale(),
                     QStringLiteral("Errore in AggiungiQryStampaGiustificativiPersonale - "));
}

bool AggiungiQryStampaGiustificativiCofinanziamento(platform::Contesto& contesto)
{
    return CreaQuery(contesto, "QryStampaGiustificativiCofinanziamento",
                     SqlStampaGiustificativiCofinanziamento(),
                     QStringLiteral("Errore in AggiungiQryStampaGiustificativiCofinanziamento - "));
}

bool AggiornaQryRiepilogoQuoteParte(platform::Contesto& contesto)
{
    const QString prefisso = QStringLiteral("Errore in Modulo.ModificheDB::AggiornaQryRiepilogoQuoteParte :");
    QString erroreAggiornaQry;
    // AggiornaQry reports failure through its result and fills erroreAggiornaQry, so the message
    // is composed here and not in a catch.
    if (!AggiornaQry(contesto, QStringLiteral("Qry_RiepilogoQuoteParte"), SqlRiepilogoQuoteParte(),
                     erroreAggiornaQry)) {
        contesto.messaggi.Mostra(prefisso + erroreAggiornaQry, QStringLiteral("ERRORE"),
                                 platform::Icona::Critico);
        return false;
    }
    return true;
}

bool AggiornaQuery(platform::Contesto& contesto)
{
    // Pairs each query's name with the routine that creates it, so the loop can test for the query
    // before calling. The name here must match the one the routine passes to CreaQuery, or the
    // existence test would look at a different query.
    struct Creatore
    {
        const char* nome;
        bool (*crea)(platform::Contesto&);
    };
    const Creatore creatori[] = {
        {"QryStampaGiustificativiDelega", AggiungiQryStampaGiustificativiDelega},
        {"QryStampaGiustificativiPersonale", AggiungiQryStampaGiustificativiPersonale},
        {"QryStampaGiustificativiCofinanziamento", AggiungiQryStampaGiustificativiCofinanziamento},
    };
    // The creators catch their own database errors; this try is for the ones raised by
    // EsisteQuery.
    try {
        for (const Creatore& creatore : creatori) {
            // A query that exists keeps its text, even when it differs from the current one.
            if (!EsisteQuery(contesto, QString::fromLatin1(creatore.nome)) && !creatore.crea(contesto)) {
                // Queries created by earlier turns of the loop are not removed here; the next run
                // finds them and goes straight to the one that failed.
                return false;
            }
        }
    } catch (const platform::Errore& errore) {
        contesto.messaggi.Mostra(platform::NumeroEDescrizione(errore));
        return false;
    }
    // A failed rewrite has shown its own message; the start goes on with the query as it was.
    AggiornaQryRiepilogoQuoteParte(contesto);
    // Then every field and every other stored query a database of an earlier build lacks. A
    // failure is shown and the start goes on: the routines that read what is missing report their
    // own error.
    try {
        // Fields come before the queries handled below, so that those can read columns an older
        // database did not have. Each of the three steps has its own try, so a failure in one does
        // not skip the next.
        CreaCampiMancanti(DatabaseAperto(contesto));
    } catch (const platform::Errore& errore) {
        contesto.messaggi.Mostra(QStringLiteral("Errore in CreaCampiMancanti - ") +
                                 platform::NumeroEDescrizione(errore));
    }
    try {
        AggiornaVisteSuperate(DatabaseAperto(contesto));
    } catch (const platform::Errore& errore) {
        contesto.messaggi.Mostra(QStringLiteral("Errore in AggiornaVisteSuperate - ") +
                                 platform::NumeroEDescrizione(errore));
    }
    try {
        CreaVisteMancanti(DatabaseAperto(contesto));
    } catch (const platform::Errore& errore) {
        contesto.messaggi.Mostra(QStringLiteral("Errore in CreaVisteMancanti - ") +
                                 platform::NumeroEDescrizione(errore));
    }
    // Reached even when the summary rewrite or one of the last three steps has failed and shown
    // its message.
    return true;
}

} // namespace schema
