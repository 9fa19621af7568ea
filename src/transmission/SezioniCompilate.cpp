/*
 * Runs a fixed chain of checks on a project's final report and gives up at the first that fails,
 * after showing a message. SezioniCompilate drives the chain: it reads the report header once,
 * keeps what it found as flags, and tests them in between the queries on states, amounts and check
 * lists. The context supplies the open database, the activity, the project and the message window.
 * Amounts are read through one helper that turns a missing value into 0, so an activity without
 * shares compares as zero instead of failing.
 */
#include "transmission/SezioniCompilate.h"

#include "platform/Centesimi.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "rules/StatoRendiconto.h"

namespace transmission {

namespace {

const QString Titolo = QStringLiteral("TORVEXIN");

platform::Database& Db(platform::Contesto& ctx)
{
    return ctx.BaseDatiAperta();
}

qlonglong Attivita(const platform::Contesto& ctx)
{
    return static_cast<qlonglong>(ctx.IdAttivita);
}

// A sum or a value without value reads 0.
double Importo(platform::Contesto& ctx, const QString& sql)
{
    // A SUM over no rows yields a null, whereas a plain SELECT may yield no row at all; the next
    // line covers both.
    const QVariant valore = Db(ctx).ValoreScalare(sql, {Attivita(ctx)});
    return valore.isValid() && !valore.isNull() ? valore.toDouble() : 0.0;
}

// The project's report header: the fields the checks need, read from its first row. A project
// without a header has none of them.
struct TestataRendiconto
{
    bool revisore = false;
    bool verbale = false;
    bool anticipi = false;
};

// Present means not null: a stored 0 or an empty text sets the flag. Without a header row the
// flags keep their initial false, and SezioniCompilate stops at the auditor.
TestataRendiconto LeggiTestata(platform::Contesto& ctx)
{
    TestataRendiconto testata;
    platform::Istruzione query(Db(ctx),
                               QStringLiteral("SELECT IdRevisore, NumVerbale, TotaleAnticipiEuro FROM "
                                              "Rendiconti WHERE NumPratica = ? ORDER BY rowid LIMIT 1"));
    query.Lega(1, ctx.NumPratica);
    if (query.Avanza()) {
        testata.revisore = !query.EnNullo(0);
        testata.verbale = !query.EnNullo(1);
        testata.anticipi = !query.EnNullo(2);
    }
    return testata;
}

// Gives back false in every case, so that a check can show its message and leave in one return
// statement.
bool Rifiuta(platform::Contesto& ctx, const QString& messaggio)
{
    ctx.messaggi.Mostra(messaggio, Titolo, platform::Icona::Critico);
    return false;
}

// Begins at FROM and ends inside the WHERE clause with one placeholder. Callers put the SELECT in
// front and may append further AND conditions, but the activity stays the first value to bind.
const QString JoinCheckList =
    QStringLiteral("FROM OperazioneCheckList INNER JOIN Corsi ON Corsi.IdOperazione = "
                   "OperazioneCheckList.IdOperazione WHERE Corsi.IdAttivita = ?");

} // namespace

bool Dati_40_60_Gestiti(platform::Contesto& ctx)
{
    try {
        // State 60 is not looked at when state 40 fails.
        return rules::VerificaStato40(ctx) && rules::VerificaStato60(ctx);
    } catch (const platform::Errore& errore) {
        // A platform error is shown and becomes a plain false, so SezioniCompilate then adds its
        // own message about the statement.
        ctx.messaggi.Mostra(QStringLiteral("Dati_40_60_Gestiti - ") + QString::number(errore.Numero()) +
                                QStringLiteral(" - ") + errore.Descrizione(),
                            QStringLiteral("Contattare il K.M.V."), platform::Icona::Critico);
        return false;
    }
}

// Both sums are rounded before the comparison, so a binary remainder such as 0.1 + 0.2 =
// 0.30000000000000004 does not count as exceeding 0.30. Equal totals pass.
bool RiconosciutoSuperaValidato(platform::Contesto& ctx)
{
    const double validato = platform::ArrotondaPari2(
        Importo(ctx, QStringLiteral("SELECT SUM(ImportoRiconosciuto) FROM QuoteParte WHERE IdAttivita = ?")));
    const double riconosciuto = platform::ArrotondaPari2(Importo(
        ctx, QStringLiteral("SELECT SUM(ImportoRiconosciutoMV) FROM QuoteParteMV WHERE IdAttivita = ?")));
    return platform::ConfrontaImporti(riconosciuto, validato) > 0;
}

// The query yields 1 for an existing item, so no value at all means no items. An activity without
// a row in Corsi gives the same answer.
bool CheckListAssenti(platform::Contesto& ctx)
{
    return !Db(ctx).ValoreScalare(QStringLiteral("SELECT 1 ") + JoinCheckList, {Attivita(ctx)}).isValid();
}

// One item is enough: its Esito is null or empty and its Verifica is not 'NP'. A null Verifica is
// read as empty and so counts as open. Without items the answer is false, which is why
// CheckListAssenti is asked first.
bool CheckListIncomplete(platform::Contesto& ctx)
{
    return Db(ctx)
        .ValoreScalare(QStringLiteral("SELECT 1 ") + JoinCheckList +
                           QStringLiteral(" AND COALESCE(OperazioneCheckList.Esito, '') = '' AND "
                                          "COALESCE(OperazioneCheckList.Verifica, '') <> 'NP'"),
                       {Attivita(ctx)})
        .isValid();
}

double RiconosciutoQuoteParteCIF(platform::Contesto& ctx)
{
    return Importo(ctx,
                   QStringLiteral("SELECT SUM(ImportoRiconosciuto) FROM QuoteParte WHERE IdAttivita = ? AND "
                                  "Cod_MacroVoce = 62"));
}

double RiconosciutoMacroVoce62(platform::Contesto& ctx)
{
    return Importo(ctx,
                   QStringLiteral("SELECT SUM(ImportoRiconosciutoMV) FROM QuoteParteMV WHERE IdAttivita = ? "
                                  "AND Cod_MacroVoce = 62"));
}

// Reads the single row with the lowest rowid, unlike the neighbouring functions, which sum; no row
// gives 0.
double RiconosciutoMacroVoce17(platform::Contesto& ctx)
{
    return Importo(ctx,
                   QStringLiteral("SELECT ImportoRiconosciutoMV FROM QuoteParteMV WHERE IdAttivita = ? AND "
                                  "Cod_MacroVoce = 17 ORDER BY rowid LIMIT 1"));
}

double TotaleRiconosciutoMacroVoci(platform::Contesto& ctx)
{
    return Importo(
        ctx, QStringLiteral("SELECT SUM(ImportoRiconosciutoMV) FROM QuoteParteMV WHERE IdAttivita = ?"));
}

bool VerificaRiconosciutoCIF(platform::Contesto& ctx)
{
    // Equal amounts pass, and so does an activity with neither amount, since both then read 0.
    if (RiconosciutoQuoteParteCIF(ctx) < RiconosciutoMacroVoce62(ctx)) {
        ctx.messaggi.Mostra(
            QStringLiteral("Rilevata incongruenza tra l'importo riconosciuto della quota parte CIF "
                           "e l'importo riconosciuto a livello di macrovoce."));
        return false;
    }
    // Both parts are trimmed before joining, so padded database values still match this one call;
    // other calls skip the share test.
    if (ctx.CodDiret.trimmed() + QLatin1Char('-') + ctx.AnnGest.trimmed() == QLatin1String("71-2016")) {
        // A zero total cannot hold a fifth of anything: it fails like a share too small.
        const double totale = TotaleRiconosciutoMacroVoci(ctx);
        // The zero test must come first, as it guards the division. The added 0.01 is a tolerance:
        // on a total of 1000, an amount of 195 gives 0.205 and passes, while 185 gives 0.195 and
        // fails.
        if (totale == 0.0 || RiconosciutoMacroVoce17(ctx) / totale + 0.01 < 0.2) {
            ctx.messaggi.Mostra(QStringLiteral("L'importo riconosciuto, a livello di macrovoce, relativo al "
                                               "contributo privato non rappresenta il 20% del totale."));
            return false;
        }
    }
    return true;
}

// The order decides which message the user sees when several things are missing, and the check
// lists must be tested for existence before completeness.
bool SezioniCompilate(platform::Contesto& ctx)
{
    const TestataRendiconto testata = LeggiTestata(ctx);
    if (!testata.revisore) {
        return Rifiuta(ctx, QStringLiteral("Dati Revisore mancanti."));
    }
    if (!Dati_40_60_Gestiti(ctx)) {
        return Rifiuta(ctx, QStringLiteral("Dati Consuntivo mancanti."));
    }
    if (!testata.verbale) {
        return Rifiuta(ctx, QStringLiteral("Dati Verbale Svincolo Saldo incompleti."));
    }
    if (!testata.anticipi) {
        return Rifiuta(ctx, QStringLiteral("Sezione 4 incompleta."));
    }
    if (RiconosciutoSuperaValidato(ctx)) {
        return Rifiuta(
            ctx, QStringLiteral("il totale riconosciuto dal revisore è maggiore del totale calcolato con "
                                "la somma delle quote parti validate dal revisore"));
    }
    if (CheckListAssenti(ctx)) {
        return Rifiuta(ctx, QStringLiteral("Non risultano essere state scaricate le check list."));
    }
    if (CheckListIncomplete(ctx)) {
        return Rifiuta(ctx, QStringLiteral("Non risultano essere state compilate le check list."));
    }
    // This check has already shown the precise reason; the refusal adds a second message that
    // sends the user to the section to correct.
    if (!VerificaRiconosciutoCIF(ctx)) {
        return Rifiuta(ctx, QStringLiteral("Verificare e riconfermare i dati della sezione Riconosciuto."));
    }
    return true;
}

} // namespace transmission
