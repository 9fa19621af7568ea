/*
 * Reads, checks and writes the recognised amount and document count that the QuoteParte table
 * holds for each share of the context's current activity. For the grid, the chosen sort indices
 * become a clause that is appended to one fixed SELECT, whose columns are then read by position.
 * For an edit, the two macro cost item readers supply the figures that the check compares, and the
 * update follows as a separate step that does not repeat the check, so the caller must run them in
 * that order. The bulk stamp overwrites the same two columns, and the two counts of blanks feed
 * the completeness message.
 */
#include "auditor/QuoteRiconosciute.h"

#include <algorithm>

#include "frame/Formattazione.h"
#include "platform/Centesimi.h"
#include "platform/Errore.h"
#include "rules/SommeVoci.h"

namespace auditor {

namespace {

// The reference belongs to the context; callers here use it without keeping it beyond the call.
platform::Database& Db(platform::Contesto& ctx)
{
    return ctx.BaseDatiAperta();
}

// The columns the grid shows, in the order the sort clause " Order by 1, 2, 3" counts them; the
// row id comes last so that it does not shift that count.
const QString SqlQuote = QStringLiteral(
    "SELECT Giustificativi.ProgrGiustificativo, Giustificativi.DenominazioneSede AS SoggettoIntestatario, "
    "MacroVoci_Costo.Cod_MacroVoce, Voci_Costo_QuoteParte.Cod_VoceCosto, Voci_Costo_QuoteParte.Descrizione, "
    "TipoGiustif.Descr, Giustificativi.NumFattura, Giustificativi.Data, Giustificativi.MeseRiferimento, "
    "Giustificativi.Riferimento, Giustificativi.ImportoTotaleEuro, QuoteParte.QuotaParteEuro, "
    "Giustificativi.ImponibileTotEuro, Giustificativi.IVATotEuro, Giustificativi.AltriOneriEuro, "
    "Giustificativi.DataQuietanza, ModPag.DesPagStampa, QuoteParte.ImportoRiconosciuto, "
    "QuoteParte.NumDocVidimati, QuoteParte.CodGiustificativo "
    "FROM QuoteParte "
    "INNER JOIN Giustificativi ON Giustificativi.ProgrGiustificativo = QuoteParte.ProgrGiustificativo "
    "AND Giustificativi.Operatore = QuoteParte.Operatore AND Giustificativi.GrupOpe = QuoteParte.GrupOpe "
    "LEFT JOIN TipoGiustif ON TipoGiustif.CodTipo = Giustificativi.TipoGiustif "
    "LEFT JOIN ModPag ON ModPag.CodPag = Giustificativi.CodPag "
    "LEFT JOIN Voci_Costo_QuoteParte ON Voci_Costo_QuoteParte.Cod_MacroVoce = QuoteParte.Cod_MacroVoce "
    "AND Voci_Costo_QuoteParte.Cod_VoceCosto = QuoteParte.Cod_VoceCosto "
    "LEFT JOIN MacroVoci_Costo ON MacroVoci_Costo.Cod_MacroVoce = QuoteParte.Cod_MacroVoce "
    "WHERE QuoteParte.IdAttivita = ? AND Giustificativi.ProgrGiustificativo <> '000000'");

} // namespace

// Built once, on the first call, and shared afterwards. The position in the list is the index
// ClausolaOrdinamento takes, so moving an entry changes what a chosen index sorts by.
const std::vector<CriterioOrdinamento>& CriteriOrdinamento()
{
    // Each expression names its table: the payment code is in two of the joined tables.
    static const std::vector<CriterioOrdinamento> criteri = {
        {QString(), QString()},
        {QStringLiteral("Soggetto Intestatario"), QStringLiteral("Giustificativi.DenominazioneSede")},
        {QStringLiteral("Gruppo di spesa"), QStringLiteral("MacroVoci_Costo.Cod_MacroVoce")},
        {QStringLiteral("Voce di spesa"), QStringLiteral("Voci_Costo_QuoteParte.Cod_VoceCosto")},
        {QStringLiteral("Descr. Voce spesa"), QStringLiteral("Voci_Costo_QuoteParte.Descrizione")},
        {QStringLiteral("Tipo documento"), QStringLiteral("Giustificativi.TipoGiustif")},
        {QStringLiteral("Numero documento"), QStringLiteral("Giustificativi.NumFattura")},
        {QStringLiteral("Data documento"), QStringLiteral("Giustificativi.Data, Giustificativi.MeseRiferimento")},
        {QStringLiteral("Riferimento/Fornitore"), QStringLiteral("Giustificativi.Riferimento")},
        {QStringLiteral("Data pagamento"), QStringLiteral("Giustificativi.DataQuietanza")},
        {QStringLiteral("Modalità pagamento"), QStringLiteral("Giustificativi.CodPag")},
    };
    return criteri;
}

// For example 3, 3, 1 gives " Order by Voci_Costo_QuoteParte.Cod_VoceCosto,
// Giustificativi.DenominazioneSede": the repeated 3 is dropped and 1 moves up. The leading space
// matters, because the clause is glued straight onto the end of the SELECT.
QString ClausolaOrdinamento(int criterio1, int criterio2, int criterio3)
{
    const auto& criteri = CriteriOrdinamento();
    // Index 0, negative indices and indices from 11 up all give an empty expression, so the list
    // is never read out of bounds.
    auto espressione = [&criteri](int indice) {
        return indice > 0 && indice < static_cast<int>(criteri.size()) ? criteri.at(indice).espressione
                                                                        : QString();
    };
    const QString e1 = espressione(criterio1);
    QString e2 = espressione(criterio2);
    QString e3 = espressione(criterio3);
    // A blank first criterion discards the other two even when they are set: 0, 2, 3 sorts by the
    // first three columns of the SELECT.
    if (e1.isEmpty()) {
        return QStringLiteral(" Order by 1, 2, 3");
    }
    if (e2 == e1) {
        e2.clear();
    }
    // Also true when both are blank, where clearing changes nothing.
    if (e3 == e1 || e3 == e2) {
        e3.clear();
    }
    // A blank second criterion does not stop the third: 1, 0, 4 sorts by the holder and then by
    // the item description.
    QStringList parti{e1};
    for (const QString& parte : {e2, e3}) {
        if (!parte.isEmpty()) {
            parti << parte;
        }
    }
    return QStringLiteral(" Order by ") + parti.join(QStringLiteral(", "));
}

std::vector<QuotaRiconosciuta> LeggiQuoteRiconosciute(platform::Contesto& ctx, const QString& clausola)
{
    // A sort expression cannot be bound as a parameter, so the clause enters the SQL as text; this
    // is why it must come from the fixed table of criteria.
    platform::Istruzione query(Db(ctx), SqlQuote + clausola);
    // Parameters are numbered from 1, while the columns read below are numbered from 0.
    query.Lega(1, static_cast<qint64>(ctx.IdAttivita));
    std::vector<QuotaRiconosciuta> quote;
    while (query.Avanza()) {
        QuotaRiconosciuta q;
        // The numbers follow the column order of SqlQuote; inserting a column there shifts every
        // later index here, as well as the columns that the default sort counts.
        q.progrGiustificativo = query.Testo(0);
        q.soggettoIntestatario = query.Testo(1);
        // Taken from the joined cost tables, not from the share, so this value and the next are
        // NULL when the LEFT JOIN finds no matching item; the share still appears in the grid.
        q.codMacroVoce = query.Valore(2);
        q.codVoceCosto = query.Valore(3);
        q.descrizioneVoce = query.Testo(4);
        q.tipoDocumento = query.Testo(5);
        q.numFattura = query.Testo(6);
        q.data = query.Valore(7);
        q.meseRiferimento = query.Testo(8);
        q.riferimento = query.Testo(9);
        q.importoTotale = query.Valore(10);
        q.quotaParte = query.Valore(11);
        q.imponibile = query.Valore(12);
        q.iva = query.Valore(13);
        q.altriOneri = query.Valore(14);
        q.dataQuietanza = query.Valore(15);
        q.modalitaPagamento = query.Testo(16);
        q.importoRiconosciuto = query.Valore(17);
        q.numDocVidimati = query.Valore(18);
        // The key that AggiornaQuotaParteRiconosciuto needs to write this row back.
        q.codGiustificativo = query.Intero(19);
        quote.push_back(std::move(q));
    }
    return quote;
}

std::optional<DatiAttivitaRiconosciuto> LeggiDatiAttivita(platform::Contesto& ctx)
{
    // Looked up by project number, unlike the other queries here, which go by activity; ordering
    // by rowid settles which row counts as first.
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT DenCorso, DataInizio, DataFine, StatoAvanzamento "
                                                       "FROM Corsi WHERE NumPratica = ? ORDER BY rowid"));
    query.Lega(1, ctx.NumPratica);
    // Only the first row is looked at: when its name is empty the result is nothing, even if a
    // later row has one.
    if (!query.Avanza() || query.Testo(0).isEmpty()) {
        return std::nullopt;
    }
    return DatiAttivitaRiconosciuto{query.Testo(0), query.Valore(1), query.Valore(2), query.Valore(3)};
}

// Document "000000" is not filtered out, so the sum can include a share that the grid does not
// list. The values are given in the order of the question marks.
double SommaRiconosciutoQuoteMacroVoce(platform::Contesto& ctx, int codMacroVoce)
{
    return rules::Somma(ctx,
                        QStringLiteral("SELECT ImportoRiconosciuto FROM QuoteParte "
                                       "WHERE IdAttivita = ? AND Cod_MacroVoce = ?"),
                        {static_cast<qint64>(ctx.IdAttivita), codMacroVoce});
}

double LeggiRiconosciutoMacroVoce(platform::Contesto& ctx, int codMacroVoce)
{
    // A negative reading is raised to 0, so it cannot enter the comparison of
    // ControllaImportoRiconosciutoQP as a total below zero.
    return std::max(0.0, rules::LeggiImportoRiconosciutoMV(ctx, codMacroVoce));
}

// Works on the figures passed in and reads nothing itself. The macro cost item's sum must still
// contain the amount before the edit, so it has to be read before the update is written.
std::optional<MessaggioRifiuto> ControllaImportoRiconosciutoQP(const ControlloRiconosciuto& c)
{
    // An amount equal to the share passes: on a share of 250.00, 250.00 is accepted and 250.01
    // refused. A blank amount skips this test but not the next.
    if (c.nuovo && platform::ConfrontaImporti(*c.nuovo, c.quotaParte) > 0) {
        return MessaggioRifiuto{
            QStringLiteral("L'importo riconosciuto non puo' superare l'importo assegnato alla quota parte."), {}, {}};
    }
    // Swaps the old amount for the new one inside the stored sum. With a sum of 1000, 300 before
    // and 200 now, the total is 900: a section 1 total of 900 passes, one of 950 is refused.
    // Blanking the amount counts as 0 and gives 700.
    platform::SommaImporti totale;
    totale.Aggiungi(c.sommaMacroVoce);
    totale.Sottrai(c.primaDellaModifica);
    totale.Aggiungi(c.nuovo.value_or(0.0));
    if (platform::ConfrontaImporti(totale.Valore(), c.riconosciutoMacroVoce) >= 0) {
        return std::nullopt;
    }
    return MessaggioRifiuto{
        QStringLiteral("L'importo riconosciuto a livello di MacorVoce ( euro %1) risulta superiore \r\n"
                       "alla somma degli importi riconosciuti delle singole quote parte sulla Macro Voce %2 "
                       "( euro %3).\r\n"
                       "Per poter ridurre l'importo riconosciuto della quota parte è necessario prima "
                       "intervenire\r\n"
                       "sull'importo Riconosciuto a livello di Macro Voce.")
            .arg(frame::TestoNumeroMacchina(c.riconosciutoMacroVoce))
            .arg(c.codMacroVoce)
            .arg(frame::TestoNumeroMacchina(totale.Valore())),
        QStringLiteral("TORVEXIN"), platform::Icona::Critico};
}

// The amount goes to one share and the count to all the shares of its document, so a single edit
// can change several grid rows and the caller's other rows may be out of date afterwards.
void AggiornaQuotaParteRiconosciuto(platform::Contesto& ctx, qint64 codGiustificativo,
                                    const std::optional<double>& importo, const std::optional<int>& vidimati)
{
    platform::Database& db = Db(ctx);
    platform::Transazione transazione(db);
    // An empty QVariant stores NULL, which the count of blanks looks for; a 0 would count as
    // filled in.
    const QVariant valoreImporto = importo ? QVariant(platform::ArrotondaCentesimi(*importo)) : QVariant();
    // The activity is part of the condition, so a row id belonging to another activity matches
    // nothing and ends in the exception instead of changing that share.
    if (db.Esegui(QStringLiteral("UPDATE QuoteParte SET ImportoRiconosciuto = ? "
                                 "WHERE CodGiustificativo = ? AND IdAttivita = ?"),
                  {valoreImporto, codGiustificativo, static_cast<qint64>(ctx.IdAttivita)}) != 1) {
        throw platform::Errore(platform::Errore::NessunRecordCorrente,
                               QStringLiteral("La quota parte non è più presente nella base dati."));
    }
    // The count belongs to the document: every share of it in the activity takes it.
    db.Esegui(QStringLiteral("UPDATE QuoteParte SET NumDocVidimati = ? WHERE IdAttivita = ? AND "
                             "ProgrGiustificativo = (SELECT ProgrGiustificativo FROM QuoteParte "
                             "WHERE CodGiustificativo = ?) AND GrupOpe = (SELECT GrupOpe FROM QuoteParte "
                             "WHERE CodGiustificativo = ?) AND Operatore = (SELECT Operatore FROM QuoteParte "
                             "WHERE CodGiustificativo = ?)"),
              {vidimati ? QVariant(*vidimati) : QVariant(), static_cast<qint64>(ctx.IdAttivita),
               codGiustificativo, codGiustificativo, codGiustificativo});
    // Both updates become final together here; an exception from either leaves the function before
    // this point.
    transazione.Conferma();
}

// Gives 0 for an activity without shares, since COUNT returns a row even when nothing matches.
int ContaNonCompilatiImporto(platform::Contesto& ctx)
{
    return Db(ctx)
        .ValoreScalare(QStringLiteral("SELECT COUNT(*) FROM QuoteParte WHERE IdAttivita = ? "
                                      "AND ImportoRiconosciuto IS NULL"),
                       {static_cast<qint64>(ctx.IdAttivita)})
        .toInt();
}

int ContaNonCompilatiVidimati(platform::Contesto& ctx)
{
    return Db(ctx)
        .ValoreScalare(QStringLiteral("SELECT COUNT(*) FROM QuoteParte WHERE IdAttivita = ? "
                                      "AND NumDocVidimati IS NULL"),
                       {static_cast<qint64>(ctx.IdAttivita)})
        .toInt();
}

// An amount of 0 counts as recognised; only NULL does not.
bool EsisteImportoRiconosciuto(platform::Contesto& ctx)
{
    return Db(ctx)
        .ValoreScalare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM QuoteParte WHERE IdAttivita = ? "
                                      "AND ProgrGiustificativo <> '000000' AND ImportoRiconosciuto IS NOT NULL)"),
                       {static_cast<qint64>(ctx.IdAttivita)})
        .toBool();
}

void VidimaTutteLeQuoteParte(platform::Contesto& ctx)
{
    platform::Database& db = Db(ctx);
    platform::Transazione transazione(db);
    db.Esegui(QStringLiteral("UPDATE QuoteParte SET ImportoRiconosciuto = QuotaParteEuro, NumDocVidimati = 1 "
                             "WHERE IdAttivita = ?"),
              {static_cast<qint64>(ctx.IdAttivita)});
    transazione.Conferma();
}

double SommaQuoteParteAttivita(platform::Contesto& ctx)
{
    return rules::Somma(ctx, QStringLiteral("SELECT QuotaParteEuro FROM QuoteParte WHERE IdAttivita = ?"),
                        {static_cast<qint64>(ctx.IdAttivita)});
}

// Takes the results of the two counting functions. A share lacking both values appears in both
// numbers, so their sum is not a number of shares and serves only to tell whether anything is
// missing.
MessaggioRifiuto MessaggioCompilazione(int nonCompilatiImporto, int nonCompilatiVidimati)
{
    if (nonCompilatiImporto + nonCompilatiVidimati > 0) {
        return {QStringLiteral("Numero di quote parte per le quali non è stato indicato l'importo riconosciuto:%1"
                               "\r\nNumero di  quote parte per le quali non è stato indicato il numero di "
                               "documenti vidimati:%2")
                    .arg(nonCompilatiImporto)
                    .arg(nonCompilatiVidimati),
                QStringLiteral("Compilazione incompleta"), platform::Icona::Informazione};
    }
    // Also the answer for an activity with no shares, where both counts are 0.
    return {QStringLiteral("La compilazione dei dati dell'importo riconosciuto è completa."),
            QStringLiteral("Compilazione Completa"), platform::Icona::Informazione};
}

} // namespace auditor
