/*
 * Answers whether the current project's report and declaration have been printed or sent,
 * registers new transmissions, and asks a remote service about the current period. The local
 * yes-or-no questions mostly run a SELECT 1 through HaRighe, with a filter text and the key list
 * that fills its placeholders in the same order. Both registering functions keep their statements
 * in one transaction, confirmed at the end. No function here calls another check before
 * registering, so the order of checking, sending and registering is up to the caller.
 */
#include "transmission/RegistriTrasmissioni.h"

#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/RichiestaServizio.h"

namespace transmission {

namespace {

// Surrounding spaces are dropped and leading zeros do not count: " 071 " gives 71. Text that is
// not a number gives 0 without an error, so the query then looks for key 0.
qlonglong Numero(const QString& testo)
{
    return testo.trimmed().toLongLong();
}

platform::Database& Db(platform::Contesto& ctx)
{
    return ctx.BaseDatiAperta();
}

// Counts on ValoreScalare giving an invalid QVariant when no row is found. The callers select the
// constant 1, which cannot be NULL, so a row that exists is not mistaken for a missing one.
bool HaRighe(platform::Contesto& ctx, const QString& sql, const QVariantList& parametri)
{
    return Db(ctx).ValoreScalare(sql, parametri).isValid();
}

// The values are bound by position, so their order must stay that of the placeholders in
// FiltroProgetto. The INSERT statements below rely on the same order for their first five columns.
QVariantList ChiaveProgetto(const platform::Contesto& ctx)
{
    return {ctx.GrupOpe, Numero(ctx.Operatore), Numero(ctx.CodDiret), ctx.AnnGest, ctx.NumPratica};
}

// Seven values: the five of the project, then year and period, as FiltroPeriodo expects them.
QVariantList ChiavePeriodo(const platform::Contesto& ctx)
{
    return ChiaveProgetto(ctx) + QVariantList{ctx.AnnoSolare, ctx.Periodo};
}

const QString FiltroProgetto =
    QStringLiteral("GrupOpe = ? AND Operatore = ? AND CodDiret = ? AND AnnGest = ? AND NumPratica = ?");
// Built from FiltroProgetto, so it must stay defined after it: globals of one source file are
// initialised in the order they are written.
const QString FiltroPeriodo = FiltroProgetto + QStringLiteral(" AND AnnoSolare = ? AND Periodo = ?");

} // namespace

bool VerificaStampaRendiconto(platform::Contesto& ctx)
{
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT RendicontoTrasmesso FROM Corsi WHERE ") +
                                            FiltroProgetto);
    query.LegaTutti(ChiaveProgetto(ctx));
    // Stays false when the query finds no activity, so a project without activities does not pass
    // as printed.
    bool almenoUna = false;
    while (query.Avanza()) {
        almenoUna = true;
        // A NULL flag also converts to 0 and so counts as not printed; the first such activity
        // settles the answer.
        if (query.Valore(0).toLongLong() == 0) {
            return false;
        }
    }
    return almenoUna;
}

bool RendicontoGiaTrasmesso(platform::Contesto& ctx)
{
    return HaRighe(ctx, QStringLiteral("SELECT 1 FROM Rendiconti_Trasmessi WHERE ") + FiltroProgetto,
                   ChiaveProgetto(ctx));
}

void RegistraTrasmissioneRendiconto(platform::Contesto& ctx)
{
    platform::Database& db = Db(ctx);
    platform::Transazione transazione(db);
    // The update is tried first and its row count tells whether the project is already registered.
    // A NULL counter is taken as 0 and becomes 1, a counter of 2 becomes 3.
    const int cambiate = db.Esegui(
        QStringLiteral("UPDATE Rendiconti_Trasmessi SET NumTrasm = COALESCE(NumTrasm, 0) + 1 WHERE ") +
            FiltroProgetto,
        ChiaveProgetto(ctx));
    // No row was changed, so this is the first transmission and the row starts at 1.
    if (cambiate == 0) {
        db.Esegui(QStringLiteral("INSERT INTO Rendiconti_Trasmessi (GrupOpe, Operatore, CodDiret, AnnGest, "
                                 "NumPratica, NumTrasm) VALUES (?, ?, ?, ?, ?, 1)"),
                  ChiaveProgetto(ctx));
    }
    transazione.Conferma();
}

bool DichiarazioneStampata(platform::Contesto& ctx)
{
    return HaRighe(ctx, QStringLiteral("SELECT 1 FROM Dichiarazioni_Stampate WHERE ") + FiltroPeriodo,
                   ChiavePeriodo(ctx));
}

bool QuestionarioMancante(platform::Contesto& ctx)
{
    // This query looks at the activities without filtering by call; the call comes in with the
    // second one, which runs only when an activity without questionnaire was found.
    const bool senzaQuestionario = HaRighe(
        ctx,
        QStringLiteral(
            "SELECT 1 FROM Corsi WHERE GrupOpe = ? AND Operatore = ? AND AnnGest = ? AND NumPratica = ? "
            "AND NOT EXISTS (SELECT 1 FROM Corsi_QuestionarioTab q WHERE q.IdAttivita = "
            "Corsi.IdAttivita)"),
        {ctx.GrupOpe, Numero(ctx.Operatore), ctx.AnnGest, ctx.NumPratica});
    return senzaQuestionario &&
           HaRighe(ctx,
                   QStringLiteral(
                       "SELECT 1 FROM Periodo_Compilazione_QuestAPL WHERE CodDiret = ? AND AnnGest = ? "
                       "AND AnnoSolare = ? AND Periodo = ?"),
                   {Numero(ctx.CodDiret), ctx.AnnGest, ctx.AnnoSolare, ctx.Periodo});
}

bool PeriodoGiaRegistrato(platform::Contesto& ctx)
{
    return HaRighe(ctx, QStringLiteral("SELECT 1 FROM Dichiarazioni_Trasmesse WHERE ") + FiltroPeriodo,
                   ChiavePeriodo(ctx));
}

void RegistraTrasmissioneDichiarazione(platform::Contesto& ctx, const QString& tipo,
                                       const QString& descrizione)
{
    platform::Database& db = Db(ctx);
    platform::Transazione transazione(db);
    // With rows numbered 1 and 2 this gives 2 and the new row gets 3; with no rows COALESCE turns
    // the NULL maximum into 0 and the new row gets 1. Reading and inserting share the transaction.
    const qlonglong ultimo =
        db.ValoreScalare(
              QStringLiteral("SELECT COALESCE(MAX(NumTrasm), 0) FROM Dichiarazioni_Trasmesse WHERE ") +
                  FiltroPeriodo,
              ChiavePeriodo(ctx))
            .toLongLong();
    // The first seven columns must follow the order of ChiavePeriodo; the number, type,
    // description and date come after it.
    db.Esegui(QStringLiteral("INSERT INTO Dichiarazioni_Trasmesse (GrupOpe, Operatore, CodDiret, AnnGest, "
                             "NumPratica, AnnoSolare, Periodo, NumTrasm, TipoTrasm, Descrizione, DataTrasm) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              ChiavePeriodo(ctx) + QVariantList{ultimo + 1, tipo, descrizione,
                                                ctx.Oggi().toString(QStringLiteral("dd/MM/yyyy"))});
    transazione.Conferma();
}

StatoPeriodo VerificaPeriodoTrasmesso(platform::Contesto& ctx)
{
    // Two addresses are involved: the request goes to the one under PONTE, and the one under
    // DPS_INVIATE travels in the body as the target.
    const QString servizio = platform::LeggiIndirizzoServizio(ctx, QStringLiteral("DPS_INVIATE"));
    platform::RichiestaServizio richiesta;
    richiesta.indirizzo = platform::LeggiIndirizzoServizio(ctx, QStringLiteral("PONTE"));
    richiesta.nomeServizio = platform::NomeServizioDi(servizio);
    richiesta.paroleErrore = platform::ParoleErrore::ErroreDuePuntiMaiuscolo;
    // The target's query travels inside the body: its values are encoded, so that an "&" or "="
    // in a project number cannot change it.
    richiesta.corpo = servizio.toLatin1() + "?v_pratica=" + platform::CorpoModulo::Codifica(ctx.NumPratica) +
                      "&v_annosolare=" + platform::CorpoModulo::Codifica(ctx.AnnoSolare) +
                      "&v_periodo=" + platform::CorpoModulo::Codifica(ctx.Periodo);
    // The answer is one short line; a transfer error is told with the check's own words, in one
    // message.
    richiesta.limiteRisposta = platform::LimiteRispostaBreve;
    richiesta.erroreTrasmissioneDalChiamante = true;
    const QString senzaRisposta =
        QStringLiteral("A causa di un errore nella risposta del server non è possibile "
                       "stabilire se questa versione è aggiornata.");
    const platform::EsitoServizio esito = platform::EseguiRichiesta(ctx, richiesta);
    if (!esito.trasferimento.esito) {
        platform::MostraErroreTrasmissione(ctx, esito.trasferimento, richiesta.indirizzo, senzaRisposta);
        return StatoPeriodo::NonVerificato;
    }
    // An empty answer is reported here. For an unsuccessful outcome no message is shown at this
    // point, only NonVerificato is returned.
    if (!esito.riuscita || esito.risposta.isEmpty()) {
        if (esito.riuscita) {
            ctx.messaggi.Mostra(senzaRisposta, QStringLiteral("PELVAN - Controllo Versione"),
                                platform::Icona::Critico);
        }
        return StatoPeriodo::NonVerificato;
    }
    // The match is case sensitive, and a successful, non-empty answer without these words counts
    // as GiaPresente.
    return esito.risposta.contains(QLatin1String("PERIODO NON TRASMESSO")) ? StatoPeriodo::NonTrasmesso
                                                                           : StatoPeriodo::GiaPresente;
}

} // namespace transmission
