/*
 * Reads and writes the section-1 figures of the current activity: heading, cost grids, typed
 * parameters, recognised amounts and the flat-rate share. The functions take the shared context,
 * whose IdAttivita selects the activity in most queries, and reach the database through it. A save
 * runs through SalvaStato, which makes the missing state rows and then writes the figures in one
 * transaction; no save checks the typed texts, so VerificaParametriDigitati has to come first. For
 * the flat-rate share, LeggiBaseCIF reads the base, ImportoCIF turns it into an amount and
 * CreaQuotaCIF records it. RaccogliDatiControllo collects the stored side of the final validation,
 * which ControlloRiconosciuto then judges.
 */
#include "section1/Sezione1.h"

#include <cmath>

#include "finalreport/SommeSezione1.h"
#include "frame/Formattazione.h"
#include "frame/SelezioneCorrente.h"
#include "platform/Centesimi.h"
#include "platform/Database.h"
#include "rules/RegoleBando.h"
#include "rules/SommeVoci.h"
#include "rules/StatoRendiconto.h"

namespace section1 {

namespace {

// The document number that marks the flat-rate share among the rows of QuoteParte. Reading,
// replacing, zeroing and leaving out that share all depend on it, so the same value must be used
// in each place.
const QString DocumentoCIF = QStringLiteral("000000");

platform::Database& Db(platform::Contesto& ctx)
{
    return ctx.BaseDatiAperta();
}

// Null or blank gives an empty text, a readable date gives day/month/year, and a text that cannot
// be read as a date comes back unchanged. An empty result therefore means that no value is stored,
// which is what DateAttivitaPresenti tests.
QString DataBreve(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull() || valore.toString().trimmed().isEmpty()) {
        return {};
    }
    const QVariant data = frame::LeggiData(valore.toString());
    if (data.canConvert<QDate>() && data.toDate().isValid()) {
        return data.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    return valore.toString();
}

bool AzioneE134(const platform::Contesto& ctx)
{
    return CodiceAzione(ctx) == QLatin1String("E1.3.4");
}

// The query must return code, description and amount in that order. Queries without an amount
// select a constant 0 in third place. Amounts are rounded to cents here, so callers receive them
// ready to show.
std::vector<RigaVoce> LeggiVoci(platform::Contesto& ctx, const QString& sql, const QVariantList& parametri)
{
    std::vector<RigaVoce> righe;
    platform::Istruzione q(Db(ctx), sql);
    q.LegaTutti(parametri);
    while (q.Avanza()) {
        righe.push_back({static_cast<int>(q.Intero(0)), q.Testo(1), platform::ArrotondaCentesimi(q.Reale(2))});
    }
    return righe;
}

// The approved items of the activity with their amounts, in code order.
std::vector<RigaVoce> VociApprovate(platform::Contesto& ctx, int* righeVuote = nullptr)
{
    // The inner join drops an approved item that has no row in MacroVoci_Costo. The order by code
    // matters below, where everything from item 60 onwards is cut.
    std::vector<RigaVoce> righe = LeggiVoci(
        ctx,
        QStringLiteral("SELECT m.Cod_MacroVoce, m.Descrizione, SUM(c.Tot_Euro) FROM Corsi_Spese_Approvate c "
                       "INNER JOIN MacroVoci_Costo m ON m.Cod_MacroVoce = c.Cod_MacroVoce WHERE c.IdAttivita = ? "
                       "GROUP BY m.Cod_MacroVoce, m.Descrizione ORDER BY m.Cod_MacroVoce"),
        {static_cast<qlonglong>(ctx.IdAttivita)});
    if (!AzioneE134(ctx)) {
        // Item 60 ends the listing: it and every later item are left out, and the grid keeps a
        // blank row for each item after it.
        for (auto it = righe.begin(); it != righe.end(); ++it) {
            if (it->codice == 60) {
                // The count has to be taken before the erase, which invalidates the iterator. With
                // items 21, 60, 62 and 70, three rows remain from item 60 on, so the count is 2
                // and only item 21 stays. Without an item 60 the caller's value is left as it was.
                if (righeVuote != nullptr) {
                    *righeVuote = static_cast<int>(righe.end() - it) - 1;
                }
                righe.erase(it, righe.end());
                break;
            }
        }
    }
    return righe;
}

// Gives nothing both for a blank box and for a wrong text. A caller that must tell the two apart
// has to test for blank itself, as VerificaParametriDigitati does.
std::optional<int> NumeroIntero(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const double numero = frame::LeggiNumeroDigitato(t, &ok);
    // The range is tested before the cast, because converting a double that does not fit an int is
    // undefined. 12 passes and 0 passes, while 12.5, -1 and 2147483648 are refused.
    if (!ok || numero < 0 || numero != std::floor(numero) || numero > 2147483647.0) {
        return std::nullopt;
    }
    return static_cast<int>(numero);
}

// A blank box is stored as NULL and not as 0, so "not given" stays distinct from a typed zero.
QVariant InteroONull(const QString& testo)
{
    const auto numero = NumeroIntero(testo);
    return numero ? QVariant(*numero) : QVariant();
}

// Only the existence of a row counts; the selected value is never read.
bool RigaPresente(platform::Contesto& ctx, const QString& sql, const QVariantList& parametri)
{
    platform::Istruzione q(Db(ctx), sql);
    q.LegaTutti(parametri);
    return q.Avanza();
}

// The figures shown, into the state's SpeseIter row and its service rows by line number.
void ScriviParametri(platform::Contesto& ctx, int stato, const ParametriDigitati& p)
{
    const qlonglong id = ctx.IdAttivita;
    // This only updates: without a SpeseIter row for the state the two figures would be lost
    // silently. SalvaStato creates the row before calling here.
    Db(ctx).Esegui(QStringLiteral("UPDATE SpeseIter SET F1_num = ?, F1_numDonne = ? WHERE IdAttivita = ? AND "
                                  "StatoAvanzamento = ?"),
                   {InteroONull(p.maschi), InteroONull(p.femmine), id, stato});
    for (int linea = 1; linea <= 5; ++linea) {
        const QString& ore = p.ore.at(linea - 1);
        const QString& unitario = p.unitario.at(linea - 1);
        const QVariantList chiave{id, stato, linea};
        const bool esiste = RigaPresente(ctx,
                                         QStringLiteral("SELECT 1 FROM ServiziProgetto WHERE IdAttivita = ? AND "
                                                        "StatoAvanzamento = ? AND ProgrServizio = ?"),
                                         chiave);
        // A line that was never stored and is still blank gets no row. A line that has a row goes
        // on even when blank, so that clearing its hours brings the stored quantity and total back
        // to 0.
        if (!esiste && ore.trimmed().isEmpty() && unitario.trimmed().isEmpty()) {
            continue;
        }
        if (!esiste) {
            CreaServiziProgetto(ctx, stato, linea);
        }
        // The second look is needed because CreaServiziProgetto copies the state 18 row of the
        // same line and inserts nothing when there is none. Without the fallback row the update at
        // the end of the loop would match no record.
        if (!RigaPresente(ctx,
                          QStringLiteral("SELECT 1 FROM ServiziProgetto WHERE IdAttivita = ? AND StatoAvanzamento = ? "
                                         "AND ProgrServizio = ?"),
                          chiave)) {
            // No approved service to copy: a row of the line's own, so that its figures are kept.
            Db(ctx).Esegui(QStringLiteral("INSERT INTO ServiziProgetto (IdAttivita, StatoAvanzamento, ProgrServizio, "
                                          "CodServizio, OreServizio, NumDestServizio, TipoServizio, ImportoServizio, "
                                          "UMservizio, ProdottoOreDestinatari, ImportoTotaleServizio) VALUES (?, ?, ?, "
                                          "?, 0, 0, '-', 0, '-', 0, 0)"),
                           {id, stato, linea, QString::number(linea)});
        }
        // Blank or wrong text counts 0 here, so errors must have been refused earlier by
        // VerificaParametriDigitati.
        const double numeroOre = NumeroCasella(ore);
        double importo = NumeroCasella(unitario);
        if (unitario.trimmed().isEmpty()) {
            // The unit amount's box is read-only: empty, it showed no amount of the user's, and the
            // line keeps the one its row holds (the approved service's, copied when the row was made).
            importo = Db(ctx)
                          .ValoreScalare(
                              QStringLiteral("SELECT ImportoServizio FROM ServiziProgetto WHERE "
                                             "IdAttivita = ? AND StatoAvanzamento = ? AND ProgrServizio = ?"),
                              chiave)
                          .toDouble();
        }
        // The cast drops a fraction of the quantity but the total uses the full value; the two
        // agree because only whole quantities pass the validation. A quantity of 10 at 12.50
        // stores 10, 12.50 and a total of 125.00.
        Db(ctx).Esegui(QStringLiteral("UPDATE ServiziProgetto SET ProdottoOreDestinatari = ?, ImportoServizio = ?, "
                                      "ImportoTotaleServizio = ? WHERE IdAttivita = ? AND StatoAvanzamento = ? AND "
                                      "ProgrServizio = ?"),
                       {static_cast<qlonglong>(numeroOre), importo,
                        platform::ArrotondaCentesimi(numeroOre * importo), id, stato, linea});
    }
}

// Makes sure that each state in the list has its SpeseIter row, but writes the figures into
// statoFigure alone, which must be one of the listed states. Rows and figures share one
// transaction, confirmed after the last write.
void SalvaStato(platform::Contesto& ctx, std::initializer_list<int> stati, int statoFigure,
                const ParametriDigitati& parametri)
{
    platform::Transazione transazione(Db(ctx));
    for (const int stato : stati) {
        if (!RigaPresente(ctx,
                          QStringLiteral("SELECT 1 FROM SpeseIter WHERE StatoAvanzamento = ? AND IdAttivita = ?"),
                          {stato, static_cast<qlonglong>(ctx.IdAttivita)})) {
            CreaSpeseIter(ctx, stato);
        }
    }
    ScriviParametri(ctx, statoFigure, parametri);
    transazione.Conferma();
}

} // namespace

// The heading comes from the first activity of the file number, not from the current one. Nothing
// is returned when the file has no activity (0), when its Corsi row is missing or when DenCorso is
// empty.
std::optional<IntestazioneSezione1> CaricaIntestazione(platform::Contesto& ctx)
{
    const long prima = frame::PrimaAttivitaPratica(Db(ctx), ctx.NumPratica);
    if (prima == 0) {
        return std::nullopt;
    }
    platform::Istruzione q(Db(ctx), QStringLiteral("SELECT DenCorso, DataInizio, DataFine, StatoAvanzamento FROM "
                                                   "Corsi WHERE IdAttivita = ?"));
    q.Lega(1, static_cast<qlonglong>(prima));
    if (!q.Avanza() || q.Testo(0).isEmpty()) {
        return std::nullopt;
    }
    IntestazioneSezione1 i;
    i.denCorso = q.Testo(0);
    i.dataInizio = DataBreve(q.Valore(1));
    i.dataFine = DataBreve(q.Valore(2));
    // A NULL state is shown as blank, since a printed number would look like a recorded state.
    i.statoAvanzamento = q.EnNullo(3) ? QString() : QString::number(q.Intero(3));
    i.descrizioneStato = DescrizioneStatoAvanzamento(static_cast<int>(q.Intero(3)));
    return i;
}

// Looks at the current activity, unlike CaricaIntestazione. Both dates must hold something; a text
// that is not a date still counts as present, because DataBreve returns it unchanged.
bool DateAttivitaPresenti(platform::Contesto& ctx)
{
    platform::Istruzione q(Db(ctx), QStringLiteral("SELECT DataInizio, DataFine FROM Corsi WHERE IdAttivita = ?"));
    q.Lega(1, static_cast<qlonglong>(ctx.IdAttivita));
    return q.Avanza() && !DataBreve(q.Valore(0)).isEmpty() && !DataBreve(q.Valore(1)).isEmpty();
}

// The three parts are joined as they stand, without trimming. AzioneE134 compares the result
// exactly, so it matches just for "E1", "3" and "4"; a stray space in one part would make the
// comparison fail.
QString CodiceAzione(const platform::Contesto& ctx)
{
    return ctx.CodAsse + QLatin1Char('.') + ctx.CodMisura + QLatin1Char('.') + ctx.CodAzione;
}

GrigliaIstruttoria PopolaSpesaIstruttoria(platform::Contesto& ctx)
{
    GrigliaIstruttoria griglia;
    // The blank-row count is filled only when the listing is cut at item 60; otherwise it keeps
    // the default of GrigliaIstruttoria.
    griglia.voci = VociApprovate(ctx, &griglia.righeVuote);
    return griglia;
}

std::vector<RigaVoce> VociSportello(platform::Contesto& ctx)
{
    // Runs first because the query below binds ctx.Sportello.
    rules::CaricaSportello(ctx);
    // The amount is a constant 0, as these rows only say which items the call admits; callers look
    // up the amounts item by item. Codes are bound as numbers, and a text that is not a number
    // becomes 0.
    return LeggiVoci(ctx,
                     QStringLiteral("SELECT DISTINCT v.Cod_MacroVoce, v.Descrizione, 0 FROM Voci_Costo_QuoteParte v "
                                    "INNER JOIN VociCostoDirettivaSportello s ON v.Cod_MacroVoce = s.Cod_MacroVoce "
                                    "WHERE v.Cod_VoceCosto = 0 AND s.CodDiret = ? AND s.AnnGest = ? AND "
                                    "s.CodSportello = ? ORDER BY v.Cod_MacroVoce"),
                     {ctx.CodDiret.trimmed().toInt(), ctx.AnnGest, ctx.Sportello.trimmed().toInt()});
}

// The activity is a parameter of its own, so the sum can also be asked for an activity other than
// the current one.
double SommaQuoteParteAttivita(platform::Contesto& ctx, long idAttivita, int codMacroVoce)
{
    return rules::Somma(ctx,
                        QStringLiteral("SELECT QuotaParteEuro FROM QryQPAttivita WHERE IdAttivita = ? AND "
                                       "Cod_MacroVoce = ?"),
                        {static_cast<qlonglong>(idAttivita), codMacroVoce});
}

GrigliaConsuntivo PopolaSpesaConsuntivoPPU(platform::Contesto& ctx)
{
    // The call number is compared as a number and the year as text, so "071" matches 71 but the
    // year must read exactly 2016 once trimmed.
    const bool bando712016 = ctx.CodDiret.trimmed().toInt() == 71 && ctx.AnnGest.trimmed() == QLatin1String("2016");
    GrigliaConsuntivo griglia;
    platform::SommaImporti totale;
    for (const RigaVoce& voce : VociSportello(ctx)) {
        const double importo = SommaQuoteParteAttivita(ctx, ctx.IdAttivita, voce.codice);
        RigaConsuntivo riga{voce.codice, voce.descrizione, {}};
        // Call 71-2016 counts only positive items other than 62, and shows the others as "0.00" as written.
        if (bando712016 && (voce.codice == 62 || platform::ConfrontaImporti(importo, 0) <= 0)) {
            riga.testoImporto = QStringLiteral("0.00");
        } else {
            // For the other calls an amount of any sign is shown and added: 100.00 and -20.00 give
            // a total of 80.00. PopolaSpesaConsuntivo differs, since there only positive amounts
            // count.
            riga.testoImporto = frame::FormattaImporto(importo, QStringLiteral("###,##0.00"));
            totale.Aggiungi(importo);
        }
        griglia.righe.push_back(riga);
    }
    griglia.totale = totale.Valore();
    return griglia;
}

GrigliaConsuntivo PopolaSpesaConsuntivo(platform::Contesto& ctx)
{
    GrigliaConsuntivo griglia;
    platform::SommaImporti totale;
    // The items come from the costs recorded for the activity and not from those the call admits.
    // The left join keeps an item whose description is missing.
    const std::vector<RigaVoce> voci =
        LeggiVoci(ctx,
                  QStringLiteral("SELECT DISTINCT q.Cod_MacroVoce, m.Descrizione, 0 FROM QryCosti q LEFT JOIN "
                                 "MacroVoci_Costo m ON m.Cod_MacroVoce = q.Cod_MacroVoce WHERE q.IdAttivita = ? "
                                 "ORDER BY q.Cod_MacroVoce"),
                  {static_cast<qlonglong>(ctx.IdAttivita)});
    for (const RigaVoce& voce : voci) {
        // Stopping here is right only because the query sorts by code: item 60 and the later ones
        // stay out of both rows and total. With 21 at 100, 60 at 50 and 62 at 30 the total is 100,
        // except for action E1.3.4, where it is 180.
        if (!AzioneE134(ctx) && voce.codice == 60) {
            break;
        }
        const double importo = SommaQuoteParteAttivita(ctx, ctx.IdAttivita, voce.codice);
        RigaConsuntivo riga{voce.codice, voce.descrizione, QStringLiteral("0.00")};
        if (platform::ConfrontaImporti(importo, 0) > 0) {
            riga.testoImporto = frame::FormattaImporto(importo, QStringLiteral("###,##0.00"));
            totale.Aggiungi(importo);
        }
        griglia.righe.push_back(riga);
    }
    griglia.totale = totale.Valore();
    return griglia;
}

// Reads a state without creating anything. spesaIter is set only when the SpeseIter row exists,
// which lets the caller tell a missing state from one whose figures are zero.
ParametriStato LeggiParametri(platform::Contesto& ctx, int stato)
{
    ParametriStato p;
    const qlonglong id = ctx.IdAttivita;
    {
        platform::Istruzione q(Db(ctx), QStringLiteral("SELECT F1_num, F1_numDonne FROM SpeseIter WHERE "
                                                       "StatoAvanzamento = ? AND IdAttivita = ?"));
        q.Lega(1, stato).Lega(2, id);
        if (q.Avanza()) {
            p.spesaIter = true;
            p.maschi = q.Reale(0);
            p.femmine = q.Reale(1);
        }
    }
    platform::Istruzione q(Db(ctx), QStringLiteral("SELECT ProgrServizio, ProdottoOreDestinatari, ImportoServizio FROM "
                                                   "ServiziProgetto WHERE StatoAvanzamento = ? AND IdAttivita = ? "
                                                   "ORDER BY ProgrServizio"));
    q.Lega(1, stato).Lega(2, id);
    while (q.Avanza()) {
        const auto linea = q.Intero(0);
        if (linea >= 1 && linea <= 5) {
            p.linee.at(static_cast<size_t>(linea - 1)) = LineaServizio{q.Reale(1), q.Reale(2)};
        }
    }
    return p;
}

// An empty result means that everything is acceptable. Blank boxes pass, since the save stores
// them as NULL, as 0 or as the unit amount already held.
QString VerificaParametriDigitati(const ParametriDigitati& parametri)
{
    // NumeroIntero is tested for holding a value, not for being non-zero, so a typed 0 is valid.
    const auto valido = [](const QString& testo) { return testo.trimmed().isEmpty() || NumeroIntero(testo); };
    bool ok = valido(parametri.maschi) && valido(parametri.femmine);
    for (const QString& ore : parametri.ore) {
        ok = ok && valido(ore);
    }
    for (const QString& unitario : parametri.unitario) {
        // EUnNumero has to be asked first: NumeroCasella turns a wrong text into 0, which would
        // pass the test against zero.
        ok = ok && (unitario.trimmed().isEmpty() || (EUnNumero(unitario) && NumeroCasella(unitario) >= 0));
    }
    return ok ? QString() : MessaggioFormatoNumerico;
}

// Inserts without looking for an existing row, so the caller checks first, as SalvaStato does. It
// opens no transaction of its own.
void CreaSpeseIter(platform::Contesto& ctx, int stato)
{
    const qlonglong id = ctx.IdAttivita;
    Db(ctx).Esegui(QStringLiteral("INSERT INTO SpeseIter (IdAttivita, NumFasi, StatoAvanzamento) VALUES (?, 1, ?)"),
                   {id, stato});
    Db(ctx).Esegui(QStringLiteral("UPDATE SpeseIter SET CostoOrario1 = 0, CostoOrario2 = 0, CostoOrario3 = 0 WHERE "
                                  "IdAttivita = ? AND StatoAvanzamento = ?"),
                   {id, stato});
}

// Copies the service line approved in state 18 into the given state, keeping its unit amount and
// setting hours, quantity and total to 0. When state 18 lacks that line nothing is inserted and no
// error is raised, so a caller that needs the row must check again.
void CreaServiziProgetto(platform::Contesto& ctx, int stato, int servizio)
{
    const qlonglong id = ctx.IdAttivita;
    Db(ctx).Esegui(QStringLiteral("INSERT INTO ServiziProgetto (IdAttivita, StatoAvanzamento, ProgrServizio, "
                                  "CodServizio, DescServizio, OreServizio, NumDestServizio, TipoServizio, "
                                  "ImportoServizio, UMservizio, ProdottoOreDestinatari, ImportoTotaleServizio) SELECT "
                                  "IdAttivita, ?, ?, CodServizio, DescServizio, 0, NumDestServizio, TipoServizio, "
                                  "ImportoServizio, UMservizio, 0, 0 FROM ServiziProgetto WHERE IdAttivita = ? AND "
                                  "StatoAvanzamento = 18 AND ProgrServizio = ?"),
                   {stato, servizio, id, servizio});
    Db(ctx).Esegui(QStringLiteral("UPDATE ServiziProgetto SET OreServizio = 0, ProdottoOreDestinatari = 0, "
                                  "ImportoTotaleServizio = 0 WHERE IdAttivita = ? AND StatoAvanzamento = ? AND "
                                  "ProgrServizio = ?"),
                   {id, stato, servizio});
}

// An existing row is left untouched, figures included. After the call the row may still be
// missing, because the fallback row for a line without an approved service is made only by
// ScriviParametri.
void VerificaCreaServizioProgetto(platform::Contesto& ctx, int stato, int servizio)
{
    if (!RigaPresente(ctx,
                      QStringLiteral("SELECT 1 FROM ServiziProgetto WHERE StatoAvanzamento = ? AND IdAttivita = ? AND "
                                     "ProgrServizio = ?"),
                      {stato, static_cast<qlonglong>(ctx.IdAttivita), servizio})) {
        platform::Transazione transazione(Db(ctx));
        CreaServiziProgetto(ctx, stato, servizio);
        transazione.Conferma();
    }
}

void SalvaConsuntivo(platform::Contesto& ctx, const ParametriDigitati& parametri)
{
    // State 18 only gets its SpeseIter row if it lacks one; the typed figures go to state 40.
    SalvaStato(ctx, {18, 40}, 40, parametri);
}

void SalvaRiconosciuto(platform::Contesto& ctx, const ParametriDigitati& parametri)
{
    SalvaStato(ctx, {60}, 60, parametri);
}

// State 18 is not touched, so the approved service lines remain available for the next save to
// copy.
void CancellaConsuntivo40(platform::Contesto& ctx)
{
    const QVariantList id{static_cast<qlonglong>(ctx.IdAttivita)};
    platform::Transazione transazione(Db(ctx));
    Db(ctx).Esegui(QStringLiteral("DELETE FROM SpeseIter WHERE StatoAvanzamento = 40 AND IdAttivita = ?"), id);
    Db(ctx).Esegui(QStringLiteral("DELETE FROM ServiziProgetto WHERE StatoAvanzamento = 40 AND IdAttivita = ?"), id);
    transazione.Conferma();
}

void CancellaRiconosciuto(platform::Contesto& ctx, bool stato60)
{
    const QVariantList id{static_cast<qlonglong>(ctx.IdAttivita)};
    platform::Database& db = Db(ctx);
    platform::Transazione transazione(db);
    // Clears every share of the activity, the flat-rate one included. The update that sets that
    // one back to 0 must therefore stay after this, or its amount would end as NULL.
    db.Esegui(QStringLiteral("UPDATE QuoteParte SET ImportoRiconosciuto = NULL WHERE IdAttivita = ?"), id);
    db.Esegui(QStringLiteral("UPDATE QuoteParte SET NumDocVidimati = NULL WHERE IdAttivita = ?"), id);
    // Rows of state 60 go only when the caller says that state exists; those of state 59 are
    // deleted in either case.
    if (stato60) {
        db.Esegui(QStringLiteral("DELETE FROM SpeseIter WHERE StatoAvanzamento = 60 AND IdAttivita = ?"), id);
        db.Esegui(QStringLiteral("DELETE FROM ServiziProgetto WHERE StatoAvanzamento = 60 AND IdAttivita = ?"), id);
    }
    db.Esegui(QStringLiteral("DELETE FROM SpeseIter WHERE StatoAvanzamento = 59 AND IdAttivita = ?"), id);
    db.Esegui(QStringLiteral("DELETE FROM ServiziProgetto WHERE StatoAvanzamento = 59 AND IdAttivita = ?"), id);
    db.Esegui(QStringLiteral("DELETE FROM QuoteParteMV WHERE IdAttivita = ?"), id);
    // The flat-rate share keeps its row with zero amounts.
    db.Esegui(QStringLiteral("UPDATE QuoteParte SET QuotaParteEuro = 0, ImportoRiconosciuto = 0 WHERE "
                             "ProgrGiustificativo = ? AND IdAttivita = ?"),
              {DocumentoCIF, static_cast<qlonglong>(ctx.IdAttivita)});
    transazione.Conferma();
}

// Layout 59 lists the approved items, so outside action E1.3.4 item 60 and the later ones are
// missing; the other layout lists the items admitted by the call. The approved amount is not
// carried over. Each row costs two further lookups, for the sum of the recognised shares and for
// the amount stored on the item.
std::vector<RigaRiconosciuto> VociRiconosciuto(platform::Contesto& ctx, bool layout59)
{
    const std::vector<RigaVoce> voci = layout59 ? VociApprovate(ctx) : VociSportello(ctx);
    std::vector<RigaRiconosciuto> righe;
    righe.reserve(voci.size());
    for (const RigaVoce& voce : voci) {
        righe.push_back({voce.codice, voce.descrizione, std::nullopt,
                         rules::SommaRiconosciutoMacroVoce(ctx, voce.codice), LeggiRiconosciutoMV(ctx, voce.codice)});
    }
    return righe;
}

// A missing row and a NULL amount both give nothing, while a stored 0 is returned as an amount.
std::optional<double> LeggiRiconosciutoMV(platform::Contesto& ctx, int codMacroVoce)
{
    const QVariant valore = Db(ctx).ValoreScalare(
        QStringLiteral("SELECT ImportoRiconosciutoMV FROM QuoteParteMV WHERE IdAttivita = ? AND Cod_MacroVoce = ?"),
        {static_cast<qlonglong>(ctx.IdAttivita), codMacroVoce});
    if (!valore.isValid() || valore.isNull()) {
        return std::nullopt;
    }
    return valore.toDouble();
}

void SalvaRiconosciutoMV(platform::Contesto& ctx, int codMacroVoce, std::optional<double> importo)
{
    const qlonglong id = ctx.IdAttivita;
    platform::Database& db = Db(ctx);
    platform::Transazione transazione(db);
    // No amount means that the row goes, so LeggiRiconosciutoMV afterwards finds nothing rather
    // than 0.
    if (!importo) {
        db.Esegui(QStringLiteral("DELETE FROM QuoteParteMV WHERE IdAttivita = ? AND Cod_MacroVoce = ?"),
                  {id, codMacroVoce});
    } else if (RigaPresente(ctx,
                            QStringLiteral("SELECT 1 FROM QuoteParteMV WHERE IdAttivita = ? AND Cod_MacroVoce = ?"),
                            {id, codMacroVoce})) {
        db.Esegui(QStringLiteral("UPDATE QuoteParteMV SET ImportoRiconosciutoMV = ? WHERE IdAttivita = ? AND "
                                 "Cod_MacroVoce = ?"),
                  {*importo, id, codMacroVoce});
    } else {
        db.Esegui(QStringLiteral("INSERT INTO QuoteParteMV (IdAttivita, Cod_MacroVoce, ImportoRiconosciutoMV) VALUES "
                                 "(?, ?, ?)"),
                  {id, codMacroVoce, *importo});
    }
    // Item 62 is the one under which CreaQuotaCIF records the flat-rate share, so its amount is
    // copied there too, rounded to cents. Without a share row the update changes nothing, and
    // removing the item's amount leaves the share as it is.
    if (codMacroVoce == 62 && importo) {
        db.Esegui(QStringLiteral("UPDATE QuoteParte SET ImportoRiconosciuto = ? WHERE IdAttivita = ? AND "
                                 "ProgrGiustificativo = ?"),
                  {platform::ArrotondaCentesimi(*importo), id, DocumentoCIF});
    }
    transazione.Conferma();
}

// S is handed in by the caller, while the other three amounts are read from the database at this
// moment. Recognised amounts must be saved before the call to be counted in them.
BaseCIF LeggiBaseCIF(platform::Contesto& ctx, double s)
{
    BaseCIF base;
    base.s = s;
    base.g = finalreport::CalcolaImportoRiconosciutoVoceSpesa2147(ctx);
    base.p = finalreport::LeggiImportoRiconosciutoCostoPersonale(ctx);
    // The flat-rate share itself stays out of its own base, so that a second press gives the same amount.
    base.t = rules::Somma(ctx,
                          QStringLiteral("SELECT ImportoRiconosciuto FROM QuoteParte WHERE IdAttivita = ? AND "
                                         "ProgrGiustificativo <> ?"),
                          {static_cast<qlonglong>(ctx.IdAttivita), DocumentoCIF});
    return base;
}

// Records the amount as given, with no test of its sign; RifiutoImportoCIF is the test to make
// beforehand. Document, share and item amount are written in one transaction.
void CreaQuotaCIF(platform::Contesto& ctx, double importo)
{
    platform::Database& db = Db(ctx);
    const qlonglong id = ctx.IdAttivita;
    const QVariant operatore = ctx.Operatore.trimmed().toLongLong();
    platform::Transazione transazione(db);
    // The document is created once and reused: the share refers to it by number, so it is inserted
    // only when no row carries that number.
    if (db.ValoreScalare(QStringLiteral("SELECT COUNT(*) FROM Giustificativi WHERE ProgrGiustificativo = ?"),
                         {DocumentoCIF})
            .toLongLong() == 0) {
        platform::Istruzione sede(db, QStringLiteral("SELECT CodComSL, CAPSL, IndirSL, TelSL, FaxSL, RiferimentoSL, "
                                                     "EmailSL, OperCodFiscale FROM Operatore WHERE GrupOpe = ? AND "
                                                     "Operatore = ?"));
        sede.Lega(1, ctx.GrupOpe).Lega(2, operatore);
        // Eight null values stand ready, so an operator without a row still gets its document,
        // with empty seat data. The index follows the column order of the query, with the tax code
        // last at 7.
        QVariantList valoriSede(8);
        if (sede.Avanza()) {
            for (int i = 0; i < 8; ++i) {
                valoriSede[i] = sede.Valore(i);
            }
        }
        const QString oggi = ctx.Oggi().toString(Qt::ISODate);
        db.Esegui(QStringLiteral("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
                                 "Descrizione, Data, Riferimento, Riferimento_CodFisc, DataQuietanza, ImponibileTotEuro, "
                                 "GrupOpePartner, OperatorePartner, DenominazioneSede, CodComSede, CAPSede, IndirSede, "
                                 "TelSede, FaxSede, RiferimentoSede, EmailSede) VALUES (?, ?, ?, 3, ?, ?, ?, ?, ?, 0, "
                                 "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {ctx.GrupOpe, operatore, DocumentoCIF,
                   QStringLiteral("COSTI INDIRETTI DI FUNZIONAMENTO A FORFAIT"), oggi, ctx.DenominazioneOperatore,
                   valoriSede[7].isNull() ? QVariant(QString()) : valoriSede[7], oggi, ctx.GrupOpe, operatore,
                   ctx.DenominazioneOperatore, valoriSede[0], valoriSede[1], valoriSede[2], valoriSede[3],
                   valoriSede[4], valoriSede[5], valoriSede[6]});
    }
    // Deleting before inserting keeps a single flat-rate share per activity: a second run replaces
    // the amount instead of adding to it.
    db.Esegui(QStringLiteral("DELETE FROM QuoteParte WHERE IdAttivita = ? AND ProgrGiustificativo = ?"),
              {id, DocumentoCIF});
    // The same figure goes into the share and its recognised amount, so 200.00 is stored as 200.00
    // in both.
    db.Esegui(QStringLiteral("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                             "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, ImportoRiconosciuto, NumDocVidimati) "
                             "VALUES (?, ?, ?, ?, 62, 99, ?, ?, 1)"),
              {ctx.GrupOpe, operatore, DocumentoCIF, id, importo, importo});
    // Resets the amount stored on item 62, which belonged to the previous share. If the item has
    // no row, none is created.
    db.Esegui(QStringLiteral("UPDATE QuoteParteMV SET ImportoRiconosciutoMV = 0 WHERE IdAttivita = ? AND "
                             "Cod_MacroVoce = 62"),
              {id});
    transazione.Conferma();
}

// Nothing means no share or a NULL amount. After CancellaRiconosciuto an existing share reads as
// 0, not as nothing.
std::optional<double> LeggiQuotaCIF(platform::Contesto& ctx)
{
    platform::Istruzione q(Db(ctx), QStringLiteral("SELECT QuotaParteEuro FROM QuoteParte WHERE IdAttivita = ? AND "
                                                   "ProgrGiustificativo = ?"));
    q.Lega(1, static_cast<qlonglong>(ctx.IdAttivita)).Lega(2, DocumentoCIF);
    if (!q.Avanza() || q.EnNullo(0)) {
        return std::nullopt;
    }
    return q.Reale(0);
}

// Takes 20% of the recognised shares of item 21 alone: 1,000.00 gives 200.00.
double CalcolaImportoCIFRealizzazione(platform::Contesto& ctx)
{
    const double r = rules::Somma(ctx,
                                  QStringLiteral("SELECT ImportoRiconosciuto FROM QuoteParte WHERE IdAttivita = ? AND "
                                                 "Cod_MacroVoce = 21"),
                                  {static_cast<qlonglong>(ctx.IdAttivita)});
    return platform::ArrotondaPari2(r * 20 / 100);
}

// Fills only what the database and S can give. grigliaCompleta and the box texts TR, TQ, TA and TI
// keep their defaults (true and empty), so the caller sets them before passing the data to
// ControlloRiconosciuto.
DatiControlloRiconosciuto RaccogliDatiControllo(platform::Contesto& ctx, double s)
{
    rules::CaricaSportello(ctx);
    DatiControlloRiconosciuto d;
    d.chiave = finalreport::ChiaveBandoCorrente(ctx);
    d.codAzione = ctx.CodAzione;
    d.numPratica = ctx.NumPratica;
    d.esisteMacrovoce62 = finalreport::EsisteMacrovoce62a18(ctx);
    d.quotaCIF = LeggiQuotaCIF(ctx);
    // One reading of the base serves all five amounts, so they are consistent with each other.
    // They are computed whatever the call is, leaving the choice to the rules; with S at 1,000.00
    // the first two are 200.00 and 250.00.
    const BaseCIF base = LeggiBaseCIF(ctx, s);
    d.cifQuinto = ImportoCIF(CalcoloCIF::Quinto, base);
    d.cif25 = ImportoCIF(CalcoloCIF::Venticinque, base);
    d.cif35 = ImportoCIF(CalcoloCIF::Trentacinque, base);
    d.cif40 = ImportoCIF(CalcoloCIF::Quaranta, base);
    d.cifPersonale15 = ImportoCIF(CalcoloCIF::Personale15, base);
    d.totaliValidatiEccedono = finalreport::LeggiTotaliValidati(ctx);
    using finalreport::GruppoMacroVoci;
    d.mvPubblico = finalreport::LeggiImportoRiconosciutoGruppoMV(ctx, GruppoMacroVoci::Pubblico);
    d.mvPrivato = finalreport::LeggiImportoRiconosciutoGruppoMV(ctx, GruppoMacroVoci::Privato);
    d.mvRealizzazione = finalreport::LeggiImportoRiconosciutoGruppoMV(ctx, GruppoMacroVoci::Realizzazione);
    d.mvCostiIndiretti = finalreport::LeggiImportoRiconosciutoGruppoMV(ctx, GruppoMacroVoci::CostiIndiretti);
    // The approved amounts of items 17 and 21, to be set against the recognised ones.
    d.ap17 = finalreport::LeggiCorsiSpeseApprovate(ctx, 17);
    d.apPubblico = finalreport::LeggiCorsiSpeseApprovate(ctx, 21);
    d.am = finalreport::LeggiImportoRiconosciutoCostoPersonale(ctx);
    d.senzaRiconosciuto = finalreport::ContaQuoteParteSenzaRiconosciuto(ctx);
    d.senzaVidimati = finalreport::ContaQuoteParteSenzaVidimati(ctx);
    d.riconosciutoMVCompleto = rules::VerificaRiconosciutoMV(ctx);
    return d;
}

} // namespace section1
