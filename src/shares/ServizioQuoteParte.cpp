/*
 * Stores, changes and deletes the shares that charge an expense document to an activity and a cost
 * item, and keeps the document's remaining amount in step. A command reads the stored share, the
 * document and the sums, hands the figures to the plain checks of RegoleQuoteParte.h, and opens a
 * transaction only when no check refuses. The functions ending in R take the activity from the
 * request or the stored share and leave the flat-rate documents alone; SalvaQuota works on the
 * context's current activity, and both it and CancellaQuota rebuild those documents. The Contesto
 * is the shared state: CaricaMacroVoci must run before CaricaVoci because it may change the
 * Sportello, and CaricaDatiAttivita sets the activity SalvaQuota writes to.
 */
#include "shares/ServizioQuoteParte.h"

#include <array>
#include <optional>

#include <QStringList>

#include "frame/Formattazione.h"
#include "platform/Centesimi.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "rules/GiustificativiCIF.h"
#include "rules/RegoleBando.h"
#include "rules/StatoRendiconto.h"

namespace shares {

namespace {

// The context holds its codes as text, while the queries bind them as integers. Surrounding spaces
// are dropped, so " 12 " gives 12; an empty or non-numeric text throws, which stops the command
// before its query runs.
qlonglong Numero(const QString& testo)
{
    bool ok = false;
    const qlonglong valore = testo.trimmed().toLongLong(&ok);
    if (!ok) {
        throw platform::Errore::Conversione(testo);
    }
    return valore;
}

// The calls with a rule of their own on the macro-voci; every other call offers all the admitted
// macro-voci but 62. The first row naming the key applies.
struct RegolaChiamata
{
    // Shorter rows leave the remaining slots null, and TrovaRegola skips those. A sixth key in one
    // row needs a wider array.
    std::array<const char*, 5> bandi;
    // When true, CaricaMacroVoci replaces the context's Sportello with "1" before it queries.
    bool sportelloUno;
    FiltroMacroVoci filtro;
    // When set, the filter of an activity with exactly one approved-cost row.
    std::optional<FiltroMacroVoci> seSpeseApprovateUniche;
};

// The last column is the alternative filter: only the third row has one, so it is the only row for
// which the approved costs are looked up. A call that is to behave like the default needs no row
// here.
const std::array<RegolaChiamata, 4> RegoleChiamata = {{
    {{"30-2019", "30-2020", "30-2021", "30-2022", "30-2023"}, true, FiltroMacroVoci::Tutte, std::nullopt},
    {{"55-2017", "55-2018", "34-2019"}, false, FiltroMacroVoci::Tutte, std::nullopt},
    {{"12-2017", "18-2017"}, false, FiltroMacroVoci::TranneIndiretti, FiltroMacroVoci::SoloSpeseApprovate},
    {{"71-2019", "71-2021"}, true, FiltroMacroVoci::TranneIndiretti, std::nullopt},
}};

// Returns a pointer into the constant table, so it stays valid and must not be freed. Null means
// the call has no row, which RegolaBando turns into the default. The comparison is exact, with no
// trimming or change of case.
const RegolaChiamata* TrovaRegola(const QString& chiave)
{
    for (const RegolaChiamata& regola : RegoleChiamata) {
        for (const char* bando : regola.bandi) {
            // The null test keeps the unused slots out of the comparison; without it an empty key
            // would equal one of them and pick up that row's rule.
            if (bando != nullptr && chiave == QLatin1String(bando)) {
                return &regola;
            }
        }
    }
    return nullptr;
}

// A document's fields, under the same names in a share row and in a document row.
DocumentoSpesa LeggiDocumentoSpesa(const platform::Istruzione& s, const QString& colonnaDescrizione)
{
    DocumentoSpesa d;
    d.ProgrGiustificativo = s.Testo(QStringLiteral("ProgrGiustificativo"));
    d.TipoGiustif = s.Testo(QStringLiteral("TipoGiustif"));
    d.DescrTipo = s.Testo(QStringLiteral("Descr"));
    d.Descrizione = s.Testo(colonnaDescrizione);
    d.NumFattura = s.Testo(QStringLiteral("NumFattura"));
    d.Data = s.Valore(QStringLiteral("Data"));
    d.MeseRiferimento = s.Testo(QStringLiteral("MeseRiferimento"));
    d.Riferimento = s.Testo(QStringLiteral("Riferimento"));
    d.Riferimento_CodFisc = s.Testo(QStringLiteral("Riferimento_CodFisc"));
    d.DataQuietanza = s.Valore(QStringLiteral("DataQuietanza"));
    d.ImportoTotaleEuro = s.Reale(QStringLiteral("ImportoTotaleEuro"));
    return d;
}

// Reads the row the statement stands on, by column name, so the caller must have advanced it and
// the query must return all these names. Both share lists use it on Qry_RiepilogoQuoteParte.
QuotaParte LeggiQuota(const platform::Istruzione& s)
{
    QuotaParte q;
    // The share list's query names the document's description after its table.
    static_cast<DocumentoSpesa&>(q) =
        LeggiDocumentoSpesa(s, QStringLiteral("Qry_Giustificativi.Descrizione"));
    q.CodGiustificativo = static_cast<long>(s.Intero(QStringLiteral("CodGiustificativo")));
    q.GrupOpe = s.Testo(QStringLiteral("GrupOpe"));
    q.Operatore = static_cast<long>(s.Intero(QStringLiteral("Operatore")));
    q.IdAttivita = static_cast<long>(s.Intero(QStringLiteral("IdAttivita")));
    q.Cod_MacroVoce = static_cast<int>(s.Intero(QStringLiteral("Cod_MacroVoce")));
    q.Cod_VoceCosto = static_cast<int>(s.Intero(QStringLiteral("Cod_VoceCosto")));
    q.QuotaParteEuro = s.Reale(QStringLiteral("QuotaParteEuro"));
    q.PeriodoStampato = s.Testo(QStringLiteral("PeriodoStampato"));
    q.Delegata = s.Testo(QStringLiteral("Delegata"));
    q.CostoPersonale = s.Testo(QStringLiteral("CostoPersonale"));
    q.Cofinanziamento = s.Testo(QStringLiteral("Cofinanziamento"));
    // Kept as the raw database value, because a share without a recognised amount is not the same
    // as one recognised for 0.
    q.ImportoRiconosciuto = s.Valore(QStringLiteral("ImportoRiconosciuto"));
    q.ImportoRimanenteEuro = s.Reale(QStringLiteral("ImportoRimanenteEuro"));
    return q;
}

// The document of the share: its remaining amount and description; nullopt when missing.
struct Documento
{
    double rimanente = 0;
    QString descrizione;
};
// The operator's two codes are part of the key, because the number alone does not identify a
// document. When the row is missing, the saves count a remaining amount of 0 and skip its update.
std::optional<Documento> LeggiDocumento(platform::Contesto& ctx, const QString& progr)
{
    platform::Istruzione s(ctx.BaseDatiAperta(),
                           QStringLiteral("SELECT ImportoRimanenteEuro, Descrizione FROM Giustificativi "
                                          "WHERE GrupOpe = ? AND Operatore = ? AND ProgrGiustificativo = ?"));
    s.LegaTutti({ctx.GrupOpe, Numero(ctx.Operatore), progr});
    if (!s.Avanza()) {
        return std::nullopt;
    }
    Documento d{s.Reale(0), s.Testo(1)};
    // The columns are copied into d before the reset, since they can be read only while the
    // statement stands on the row.
    s.Reimposta();
    return d;
}

// The stored share: document, activity, cost item, amount and period.
struct QuotaMemorizzata
{
    QString progr;
    long idAttivita = 0;
    int macroVoce = 0;
    int voce = 0;
    double importo = 0;
    QString periodo;
};
// The operator's codes are part of the condition, so another operator's share comes back as
// missing. The later UPDATE and DELETE go by CodGiustificativo alone and rely on this read having
// found the share first.
std::optional<QuotaMemorizzata> LeggiQuotaMemorizzata(platform::Contesto& ctx, long cod)
{
    platform::Istruzione s(ctx.BaseDatiAperta(),
                           QStringLiteral("SELECT ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
                                          "Cod_VoceCosto, QuotaParteEuro, PeriodoStampato "
                                          "FROM QuoteParte WHERE CodGiustificativo = ? AND GrupOpe = ? "
                                          "AND Operatore = ?"));
    s.LegaTutti({static_cast<qlonglong>(cod), ctx.GrupOpe, Numero(ctx.Operatore)});
    if (!s.Avanza()) {
        return std::nullopt;
    }
    QuotaMemorizzata q{s.Testo(0),
                       static_cast<long>(s.Intero(1)),
                       static_cast<int>(s.Intero(2)),
                       static_cast<int>(s.Intero(3)),
                       s.Reale(4),
                       s.Testo(5)};
    s.Reimposta();
    return q;
}

// The share a command names; code 0 is the window's empty box, no share.
std::optional<QuotaMemorizzata> QuotaIndicata(platform::Contesto& ctx, long cod)
{
    return cod == 0 ? std::nullopt : LeggiQuotaMemorizzata(ctx, cod);
}

// Adds up every share with these keys, frozen or not, including the one being changed or deleted.
// The callers therefore pass that share's own amount to the checks as a separate figure.
double SommaQuote(platform::Contesto& ctx, long idAttivita, const QString& progr, int macroVoce, int voce)
{
    platform::SommaImporti somma;
    platform::Istruzione s(ctx.BaseDatiAperta(),
                           QStringLiteral("SELECT QuotaParteEuro FROM QuoteParte WHERE GrupOpe = ? "
                                          "AND Operatore = ? AND ProgrGiustificativo = ? AND "
                                          "IdAttivita = ? AND Cod_MacroVoce = ? AND Cod_VoceCosto = ?"));
    s.LegaTutti(
        {ctx.GrupOpe, Numero(ctx.Operatore), progr, static_cast<qlonglong>(idAttivita), macroVoce, voce});
    while (s.Avanza()) {
        somma.Aggiungi(s.Valore(0));
    }
    return somma.Valore();
}

// A share of the document on the activity and cost item; with soloAperte only one no declaration
// has frozen.
bool EsisteQuota(platform::Contesto& ctx, long idAttivita, const QString& progr, int macroVoce, int voce,
                 bool soloAperte)
{
    QString sql = QStringLiteral("SELECT 1 FROM QuoteParte WHERE GrupOpe = ? AND Operatore = ? AND "
                                 "ProgrGiustificativo = ? AND IdAttivita = ? AND Cod_MacroVoce = ? AND "
                                 "Cod_VoceCosto = ?");
    if (soloAperte) {
        // 'VUOTO' is the text ScriviQuota puts in the period of a new share; the two literals must
        // stay equal, or new shares would not be found as open.
        sql += QStringLiteral(" AND PeriodoStampato = 'VUOTO'");
    }
    // A constant is selected so that a found row gives a valid value whatever its columns hold;
    // isValid then answers only whether a row exists.
    return ctx.BaseDatiAperta()
        .ValoreScalare(sql, {ctx.GrupOpe, Numero(ctx.Operatore), progr, static_cast<qlonglong>(idAttivita),
                             macroVoce, voce})
        .isValid();
}

// The transmitted flag is taken from the context as it was loaded, while the two states are asked
// of the rules at each call. VerificaBlocchiAttivita wraps this for an activity other than the
// current one.
EsitoVerifica VerificaBlocchi(platform::Contesto& ctx)
{
    // Both are read, as the window's load reads them.
    const bool stato59 = rules::VerificaStato59(ctx);
    // Held in its own variable: written directly after the || below, it would be skipped whenever
    // stato59 is true.
    const bool stato60 = rules::VerificaStato60(ctx);
    return VerificaBloccoPratica(ctx.RendicontoTrasmesso, stato59 || stato60);
}

// Stores a finished amount, not a difference, so the caller must work it out from the amount it
// has read. It opens no transaction; its three callers hold one, so that the document and its
// share change together.
void ScriviRimanente(platform::Contesto& ctx, const QString& progr, double rimanente)
{
    ctx.BaseDatiAperta().Esegui(
        QStringLiteral("UPDATE Giustificativi SET ImportoRimanenteEuro = ? WHERE GrupOpe = ? AND "
                       "Operatore = ? AND ProgrGiustificativo = ?"),
        {rimanente, ctx.GrupOpe, Numero(ctx.Operatore), progr});
}

// The flag columns hold the texts S and N, not a number.
QString SN(bool flag)
{
    return flag ? QStringLiteral("S") : QStringLiteral("N");
}

// The share's columns first, then the values in the same order.
const QStringList ColonneQuota = {
    QStringLiteral("GrupOpe"),       QStringLiteral("Operatore"),     QStringLiteral("ProgrGiustificativo"),
    QStringLiteral("IdAttivita"),    QStringLiteral("Cod_MacroVoce"), QStringLiteral("Cod_VoceCosto"),
    QStringLiteral("QuotaParteEuro")};

// Writes the share inside the caller's transaction: a new row, or the row codGiustificativo. The
// table's definition gives the period no default, so a new share is written free. Returns the
// share's code.
long ScriviQuota(platform::Database& db, bool inserzione, const QStringList& colonne, QVariantList valori,
                 long codGiustificativo)
{
    if (inserzione) {
        // One placeholder for each column, so valori must have the same length and order as
        // colonne. With the seven columns of ColonneQuota the statement gets seven question marks,
        // and the period follows as a literal that is not bound.
        const QStringList segnaposti(colonne.size(), QStringLiteral("?"));
        db.Esegui(QStringLiteral("INSERT INTO QuoteParte (") + colonne.join(QStringLiteral(", ")) +
                      QStringLiteral(", PeriodoStampato) VALUES (") + segnaposti.join(QStringLiteral(", ")) +
                      QStringLiteral(", 'VUOTO')"),
                  valori);
        // Read straight after the INSERT, because a further insert on the connection, such as one
        // made while the flat-rate documents are rebuilt, could replace it.
        return static_cast<long>(db.UltimoIdInserito());
    }
    // Only the columns in the list are assigned. The period is never among them, and a caller that
    // leaves out the three flags, as SalvaQuotaR does, keeps their stored values.
    QStringList assegnazioni;
    for (const QString& colonna : colonne) {
        assegnazioni << colonna + QStringLiteral(" = ?");
    }
    // The code goes last because the placeholder of the WHERE follows those of the assignments.
    // The list was received by value, so the caller's copy does not grow.
    valori << static_cast<qlonglong>(codGiustificativo);
    db.Esegui(QStringLiteral("UPDATE QuoteParte SET ") + assegnazioni.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE CodGiustificativo = ?"),
              valori);
    return codGiustificativo;
}

// Puts the share's amount back on its document and deletes the share, in one transaction. Where
// the flat-rate documents count, theirs stays 0 and they are rebuilt.
void EliminaQuota(platform::Contesto& ctx, const QuotaMemorizzata& q, long codGiustificativo, bool forfetari)
{
    platform::Database& db = ctx.BaseDatiAperta();
    platform::Transazione transazione(db);
    // When the document no longer exists there is nothing to give the amount back to, and the
    // share is deleted all the same.
    if (const std::optional<Documento> documento = LeggiDocumento(ctx, q.progr)) {
        ScriviRimanente(ctx, q.progr,
                        RimanenteDopoCancellazione(documento->rimanente, q.importo,
                                                   forfetari && DocumentoForfetario(documento->descrizione)));
    }
    db.Esegui(QStringLiteral("DELETE FROM QuoteParte WHERE CodGiustificativo = ?"),
              {static_cast<qlonglong>(codGiustificativo)});
    // Runs after the DELETE, so that the rebuild no longer finds the share, and before the
    // confirmation, so that both take effect together.
    if (forfetari) {
        rules::CreaGiustificativiCIF(ctx);
    }
    // An exception in the steps above leaves the function before this line, and the transaction
    // ends unconfirmed.
    transazione.Conferma();
}

} // namespace

// Depends only on its arguments. "12-2017" gives SoloSpeseApprovate when speseApprovateUniche is
// true and TranneIndiretti when it is false; "30-2020" gives Tutte in both cases, since its row
// has no alternative, and asks for Sportello 1. A key outside the table gives TranneIndiretti and
// leaves the Sportello as it is.
RegolaMacroVoci RegolaBando(const QString& chiaveBando, bool speseApprovateUniche)
{
    const RegolaChiamata* regola = TrovaRegola(chiaveBando);
    if (regola == nullptr) {
        return {FiltroMacroVoci::TranneIndiretti, false};
    }
    const FiltroMacroVoci filtro = speseApprovateUniche && regola->seSpeseApprovateUniche
                                       ? *regola->seSpeseApprovateUniche
                                       : regola->filtro;
    return {filtro, regola->sportelloUno};
}

// Besides returning the list, it changes the context: the Sportello it settles on stays there and
// is the one CaricaVoci queries with.
std::vector<VoceCosto> CaricaMacroVoci(platform::Contesto& ctx)
{
    // Comes before the rule is applied, so that a forced "1" is the last value set and the one the
    // query binds.
    rules::CaricaSportello(ctx);
    const QString chiave = rules::CodiceBando(ctx);
    // The approved costs count only for the calls whose rule looks at them.
    const RegolaChiamata* regolaChiamata = TrovaRegola(chiave);
    // The order of the conditions matters: a null rule is ruled out before it is followed, and the
    // approved costs are queried only for a call with an alternative filter.
    const bool speseApprovate = regolaChiamata != nullptr && regolaChiamata->seSpeseApprovateUniche &&
                                rules::VerificaSpeseApprovate(ctx, ctx.IdAttivita);
    const RegolaMacroVoci regola = RegolaBando(chiave, speseApprovate);
    if (regola.sportelloUno) {
        ctx.Sportello = QStringLiteral("1");
    }
    QString sql =
        QStringLiteral("SELECT Cod_MacroVoce, Descrizione FROM MacroVoci_Costo WHERE Cod_MacroVoce IN "
                       "(SELECT Cod_MacroVoce FROM VociCostoDirettivaSportello WHERE CodDiret = ? AND "
                       "AnnGest = ? AND CodSportello = ?)");
    // Each filter only narrows the macro-voci already admitted for the call and Sportello. There
    // is no default branch, so a new filter value without a case here would behave like Tutte.
    switch (regola.filtro) {
    case FiltroMacroVoci::Tutte:
        break;
    case FiltroMacroVoci::TranneIndiretti:
        sql += QStringLiteral(" AND Cod_MacroVoce <> 62");
        break;
    case FiltroMacroVoci::SoloSpeseApprovate:
        // A further condition, not a replacement: a code such as 20 is still left out when the
        // call does not admit it.
        sql += QStringLiteral(" AND Cod_MacroVoce IN (20, 21, 29, 61)");
        break;
    }
    sql += QStringLiteral(" ORDER BY Cod_MacroVoce");
    platform::Istruzione s(ctx.BaseDatiAperta(), sql);
    s.LegaTutti({Numero(ctx.CodDiret), ctx.AnnGest, Numero(ctx.Sportello)});
    std::vector<VoceCosto> voci;
    while (s.Avanza()) {
        voci.push_back({static_cast<int>(s.Intero(0)), s.Testo(1)});
    }
    return voci;
}

// Offers the cost items the call admits under one macro-voce, leaving out code 0. VociVisuali
// reads the same table without either limit.
std::vector<VoceCosto> CaricaVoci(platform::Contesto& ctx, int codMacroVoce)
{
    platform::Istruzione s(
        ctx.BaseDatiAperta(),
        QStringLiteral("SELECT Cod_VoceCosto, Descrizione FROM Voci_Costo_QuoteParte WHERE Cod_MacroVoce = ? "
                       "AND Cod_VoceCosto <> 0 AND Cod_VoceCosto IN (SELECT Cod_VoceCosto FROM "
                       "VociCostoDirettivaSportello WHERE Cod_MacroVoce = ? AND CodDiret = ? AND "
                       "AnnGest = ? AND CodSportello = ?) ORDER BY Cod_VoceCosto"));
    // The macro-voce is bound twice, for the outer table and for the inner one. Without the inner
    // test, a code admitted only under another macro-voce would pass as admitted under this one.
    s.LegaTutti({codMacroVoce, codMacroVoce, Numero(ctx.CodDiret), ctx.AnnGest, Numero(ctx.Sportello)});
    std::vector<VoceCosto> voci;
    while (s.Avanza()) {
        voci.push_back({static_cast<int>(s.Intero(0)), s.Testo(1)});
    }
    return voci;
}

// Lists the activities of the context's project and year without changing the context; choosing
// one of them is the work of CaricaDatiAttivita.
std::vector<Attivita> CaricaAttivita(platform::Contesto& ctx)
{
    platform::Istruzione s(ctx.BaseDatiAperta(),
                           QStringLiteral("SELECT IdAttivita, ProgrAttivita, AnnoInizio, DenCorso FROM "
                                          "Corsi WHERE GrupOpe = ? AND Operatore = ? AND AnnGest = ? AND "
                                          "NumPratica = ? ORDER BY IdAttivita"));
    s.LegaTutti({ctx.GrupOpe, Numero(ctx.Operatore), ctx.AnnGest, ctx.NumPratica});
    std::vector<Attivita> elenco;
    while (s.Avanza()) {
        // The values fill the Attivita by position, so the SELECT's column order has to follow the
        // order of its fields.
        elenco.push_back({static_cast<long>(s.Intero(0)), s.Testo(1), s.Testo(2), s.Testo(3)});
    }
    return elenco;
}

// Makes the given activity the current one. SalvaQuota later takes IdAttivita, ProgrAttivita and
// AnnoInizio from what is set here.
void CaricaDatiAttivita(platform::Contesto& ctx, const Attivita& attivita)
{
    // The number and the start year are cut out of the activity's display text, so that text must
    // keep them as its first two parts, separated by " - ".
    const QString testo = attivita.Testo();
    ctx.ProgrAttivita = frame::EstraiElemento(testo, QStringLiteral(" - "), 0);
    ctx.AnnoInizio = frame::EstraiElemento(testo, QStringLiteral(" - "), 1);
    ctx.IdAttivita = attivita.IdAttivita;
    ctx.DenCorso = attivita.DenCorso;
    platform::Istruzione s(ctx.BaseDatiAperta(),
                           QStringLiteral("SELECT Corsi.TipoAttivita, Corsi.IdCorsoPadre, "
                                          "Componenti.Componente, Componenti.Denominazione, "
                                          "Componenti.TipoCompo, Componenti.Indirizzo FROM Corsi LEFT JOIN "
                                          "Componenti ON Componenti.GrupOpe = Corsi.GrupOpe AND "
                                          "Componenti.Operatore = Corsi.Operatore AND "
                                          "Componenti.Componente = Corsi.Componente "
                                          "WHERE Corsi.IdAttivita = ?"));
    s.Lega(1, static_cast<qlonglong>(attivita.IdAttivita));
    // The join is a LEFT JOIN, so an activity without a component still gives a row. Only an
    // activity that is not in Corsi ends here.
    if (!s.Avanza()) {
        throw platform::Errore(platform::Errore::NessunRecordCorrente,
                               QStringLiteral("Nessun record corrente."));
    }
    // The parent course counts only for activities of type "I"; for the others -1 stands for no
    // parent, whatever the column holds.
    ctx.IdCorsoPadre = s.Testo(0) == QLatin1String("I") ? static_cast<long>(s.Intero(1)) : -1;
    // Tests the column of the joined table, which is null when no component matched. Both fields
    // are then overwritten, so that nothing of the previously chosen activity's component remains.
    if (s.EnNullo(2)) {
        ctx.Componente = -1;
        ctx.DescrizioneComponente.clear();
    } else {
        ctx.Componente = static_cast<int>(s.Intero(2));
        // The name is cut to 35 characters, then the type and the address follow, separated by " -
        // ".
        ctx.DescrizioneComponente =
            s.Testo(3).left(35) + QStringLiteral(" - ") + s.Testo(4) + QStringLiteral(" - ") + s.Testo(5);
    }
    s.Reimposta();
}

// The title comes back with a leading space, ready to be appended to other text: "Corso A" gives "
// Corso A". A project with no row or with an empty title gives an empty string, without the space.
QString TitoloProgetto(platform::Contesto& ctx)
{
    // The first row as the table holds it.
    const QVariant titolo = ctx.BaseDatiAperta().ValoreScalare(
        QStringLiteral("SELECT DenCorso FROM Corsi WHERE NumPratica = ? ORDER BY rowid LIMIT 1"),
        {ctx.NumPratica});
    const QString testo = titolo.toString();
    return testo.isEmpty() ? QString() : QLatin1Char(' ') + testo;
}

// Lists the shares of one activity and cost item across all documents, in code order;
// ElencoQuoteGiustificativo starts from the document instead. The list is empty when there are
// none.
std::vector<QuotaParte> ElencoQuote(platform::Contesto& ctx, long idAttivita, int codMacroVoce,
                                    int codVoceCosto)
{
    platform::Istruzione s(ctx.BaseDatiAperta(),
                           QStringLiteral("SELECT * FROM Qry_RiepilogoQuoteParte WHERE IdAttivita = ? AND "
                                          "Cod_MacroVoce = ? AND Cod_VoceCosto = ? ORDER BY "
                                          "CodGiustificativo"));
    s.LegaTutti({static_cast<qlonglong>(idAttivita), codMacroVoce, codVoceCosto});
    std::vector<QuotaParte> elenco;
    while (s.Avanza()) {
        elenco.push_back(LeggiQuota(s));
    }
    return elenco;
}

// The explicit <QuotaParte> selects the template of the same name. Without it, overload resolution
// would prefer this plain function, which would then call itself without end.
long QuotaDopoCancellazione(const std::vector<QuotaParte>& elenco, long codCancellata)
{
    return QuotaDopoCancellazione<QuotaParte>(elenco, codCancellata);
}

// The mere presence of a row counts as the auditor's record; its amount is not looked at, so one
// of 0 blocks as well.
bool EsisteRiconosciutoMacroVoce(platform::Contesto& ctx, long idAttivita, int codMacroVoce)
{
    return ctx.BaseDatiAperta()
        .ValoreScalare(
            QStringLiteral("SELECT 1 FROM QuoteParteMV WHERE IdAttivita = ? AND Cod_MacroVoce = ?"),
            {static_cast<qlonglong>(idAttivita), codMacroVoce})
        .isValid();
}

// Returns -1 when the value has no text, the mark the save checks read as no recognised amount. 0
// cannot serve for that, because it is an amount the auditor can record.
double LeggiImportoRiconosciuto(platform::Contesto& ctx, long codGiustificativo)
{
    const QVariant valore = ctx.BaseDatiAperta().ValoreScalare(
        QStringLiteral("SELECT ImportoRiconosciuto FROM QuoteParte WHERE CodGiustificativo = ?"),
        {static_cast<qlonglong>(codGiustificativo)});
    if (frame::FormattaCampo(valore, QStringLiteral("str")).isEmpty()) {
        return -1;
    }
    return valore.toDouble();
}

// Totals the document's shares over all activities and cost items, whereas SommaQuote keeps to one
// of each. Shares of 1000 and 250.5 add up to 1250.5 before formatting.
QString CalcolaSommaQuoteParte(platform::Contesto& ctx, const QString& progrGiustificativo)
{
    platform::SommaImporti somma;
    platform::Istruzione s(ctx.BaseDatiAperta(),
                           QStringLiteral("SELECT QuotaParteEuro FROM QuoteParte WHERE GrupOpe = ? AND "
                                          "Operatore = ? AND ProgrGiustificativo = ?"));
    s.LegaTutti({ctx.GrupOpe, Numero(ctx.Operatore), progrGiustificativo});
    // Tells a document without shares, which gives an empty text, from one whose shares add up to
    // 0, which gives a formatted zero.
    bool righe = false;
    while (s.Avanza()) {
        righe = true;
        somma.Aggiungi(s.Valore(0));
    }
    return righe ? frame::FormattaImporto(somma.Valore(), QStringLiteral("###,##0.00")) : QString();
}

// Returns the first refusal with code 0, or no refusal and the share's code. All reads and checks
// come before the transaction, so a refused save has written nothing. The order of the checks
// decides which message the user gets when several apply.
EsitoSalvataggio SalvaQuota(platform::Contesto& ctx, const RichiestaQuota& r)
{
    if (EsitoVerifica blocco = VerificaBlocchi(ctx)) {
        return {blocco, 0};
    }
    const bool inserzione = r.modalita == Modalita::Inserzione;
    std::optional<QuotaMemorizzata> memorizzata;
    if (!inserzione) {
        memorizzata = LeggiQuotaMemorizzata(ctx, r.codGiustificativo);
        if (!memorizzata) {
            // A code that finds no share is answered with the refusal for an empty list, by
            // passing true as the first argument.
            return {VerificaModifica(true, false), 0};
        }
        if (EsitoVerifica bloccata = VerificaQuotaBloccata(memorizzata->periodo)) {
            return {bloccata, 0};
        }
        // The auditor's record is looked up under the stored macro-voce, not the requested one,
        // since it is the existing share that must be free to change.
        if (EsitoVerifica revisore = VerificaModifica(
                false, EsisteRiconosciutoMacroVoce(ctx, ctx.IdAttivita, memorizzata->macroVoce))) {
            return {revisore, 0};
        }
    }
    const std::optional<Documento> documento = LeggiDocumento(ctx, r.progrGiustificativo);
    DatiSalvataggio d;
    d.modalita = r.modalita;
    d.testoImporto = r.testoImporto;
    d.rimanente = documento ? documento->rimanente : 0;
    d.forfetario = documento && DocumentoForfetario(documento->descrizione);
    d.importoPrecedente = memorizzata ? memorizzata->importo : 0;
    // On a modify that keeps its keys, the old amount is part of this sum. With stored shares of
    // 60 and 40, changing the 40 passes somma 100 and importoPrecedente 40, so the check can tell
    // the other shares' 60 apart.
    d.somma = SommaQuote(ctx, ctx.IdAttivita, r.progrGiustificativo, r.codMacroVoce, r.codVoceCosto);
    d.riconosciuto = inserzione ? -1 : LeggiImportoRiconosciuto(ctx, r.codGiustificativo);
    // Only an open share stands in the way of an insert here: once a declaration has frozen the
    // earlier one, a second share with the same keys may be added. A modify skips the query
    // altogether.
    d.esisteQuotaAperta = inserzione && EsisteQuota(ctx, ctx.IdAttivita, r.progrGiustificativo,
                                                    r.codMacroVoce, r.codVoceCosto, true);
    d.progrAttivita = ctx.ProgrAttivita;
    d.annoInizio = ctx.AnnoInizio;
    d.testoMacroVoce = r.testoMacroVoce;
    d.testoVoce = r.testoVoce;
    if (EsitoVerifica rifiuto = VerificaSalvataggio(d)) {
        return {rifiuto, 0};
    }
    // The checks have already refused a text that is not a number, so the 0 only gives the
    // optional a value to fall back on.
    const double importo = LeggiImportoQuota(r.testoImporto).value_or(0);

    platform::Database& db = ctx.BaseDatiAperta();
    platform::Transazione transazione(db);
    if (documento) {
        // On an insert importoPrecedente is 0, so the same call serves both cases: only a modify
        // has an old amount to give back before the new one is taken.
        ScriviRimanente(ctx, r.progrGiustificativo,
                        RimanenteDopoSalvataggio(d.rimanente, d.importoPrecedente, importo, d.forfetario));
    }
    const QStringList colonne =
        ColonneQuota + QStringList{QStringLiteral("Delegata"), QStringLiteral("CostoPersonale"),
                                   QStringLiteral("Cofinanziamento")};
    // The values must follow the order of colonne: the seven common ones, then the three flags.
    // The last argument matters only on a modify; an insert ignores it and returns the new code.
    const long codice = ScriviQuota(db, inserzione, colonne,
                                    {ctx.GrupOpe, Numero(ctx.Operatore), r.progrGiustificativo,
                                     static_cast<qlonglong>(ctx.IdAttivita), r.codMacroVoce, r.codVoceCosto,
                                     importo, SN(r.delegata), SN(r.costoPersonale), SN(r.cofinanziamento)},
                                    r.codGiustificativo);
    // Rebuilt once the share is written, so that the new figures are counted, and still inside the
    // transaction, so that a failure here leaves the share unconfirmed too.
    rules::CreaGiustificativiCIF(ctx);
    transazione.Conferma();
    return {std::nullopt, codice};
}

namespace {

// The checks of a delete on the share already read.
EsitoVerifica VerificaCancellazioneLetta(platform::Contesto& ctx, const std::optional<QuotaMemorizzata>& q)
{
    // A missing share is refused before anything else, and the steps below can then use q freely.
    // Taking the share already read lets CancellaQuota check and delete the same values.
    if (!q) {
        return VerificaCancellazione(true, false, 0, 0);
    }
    if (EsitoVerifica blocco = VerificaBlocchi(ctx)) {
        return blocco;
    }
    if (EsitoVerifica bloccata = VerificaQuotaBloccata(q->periodo)) {
        return bloccata;
    }
    // The sum includes the share to be deleted, whose amount goes along separately. With shares of
    // 50 and -20, deleting the 50 passes somma 30 and importo 50; what remains is -20, below 0,
    // which the rule refuses.
    return VerificaCancellazione(false, EsisteRiconosciutoMacroVoce(ctx, q->idAttivita, q->macroVoce),
                                 SommaQuote(ctx, q->idAttivita, q->progr, q->macroVoce, q->voce), q->importo);
}

} // namespace

// Runs the checks of CancellaQuota without writing, so a caller can learn of a refusal first.
// CancellaQuota makes them again on a fresh read and does not depend on this call.
EsitoVerifica VerificaCancellazioneQuota(platform::Contesto& ctx, long codGiustificativo)
{
    return VerificaCancellazioneLetta(ctx, QuotaIndicata(ctx, codGiustificativo));
}

EsitoVerifica CancellaQuota(platform::Contesto& ctx, long codGiustificativo)
{
    const std::optional<QuotaMemorizzata> q = QuotaIndicata(ctx, codGiustificativo);
    if (EsitoVerifica rifiuto = VerificaCancellazioneLetta(ctx, q)) {
        return rifiuto;
    }
    // Following q relies on the check above refusing an empty one; that refusal must stay if the
    // checks are rearranged.
    EliminaQuota(ctx, *q, codGiustificativo, true);
    return std::nullopt;
}

namespace {

// Returns the first row only, so the order is up to the SQL received. The view must offer the
// column names LeggiDocumentoSpesa asks for, with the description as plain Descrizione, and the
// parameters must follow the placeholders.
std::optional<DocumentoSpesa> PrimoDocumento(platform::Contesto& ctx, const QString& sql,
                                             const QVariantList& parametri)
{
    platform::Istruzione s(ctx.BaseDatiAperta(), sql);
    s.LegaTutti(parametri);
    if (!s.Avanza()) {
        return std::nullopt;
    }
    DocumentoSpesa d = LeggiDocumentoSpesa(s, QStringLiteral("Descrizione"));
    s.Reimposta();
    return d;
}

// The project locks of one activity: the rules read the current activity, so it stands in for
// the time of the check.
EsitoVerifica VerificaBlocchiAttivita(platform::Contesto& ctx, long idAttivita)
{
    // Its destructor puts the former activity back on every way out, including an exception thrown
    // by the rules.
    struct Ripristino
    {
        platform::Contesto& ctx;
        long idAttivita;
        ~Ripristino() { ctx.IdAttivita = idAttivita; }
    } ripristino{ctx, ctx.IdAttivita};
    // Set only after ripristino has taken the former value. The result returned below is computed
    // before the destructor runs, so the rules still see the substitute activity.
    ctx.IdAttivita = idAttivita;
    return VerificaBlocchi(ctx);
}

// The locks of a stored share: its activity's, its freeze and the auditor's macro-voce.
EsitoVerifica VerificaQuotaR(platform::Contesto& ctx, const QuotaMemorizzata& q)
{
    if (EsitoVerifica blocco = VerificaBlocchiAttivita(ctx, q.idAttivita)) {
        return blocco;
    }
    if (EsitoVerifica bloccata = VerificaQuotaBloccata(q.periodo)) {
        return bloccata;
    }
    // The share is known to exist, hence false for the empty list. This last check gives the
    // function's result, which is empty when nothing stands in the way.
    return VerificaModifica(false, EsisteRiconosciutoMacroVoce(ctx, q.idAttivita, q.macroVoce));
}

} // namespace

std::optional<DocumentoSpesa> PrimoGiustificativo(platform::Contesto& ctx)
{
    return PrimoDocumento(
        ctx,
        QStringLiteral("SELECT * FROM Qry_Giustificativi WHERE GrupOpe = ? AND Operatore = ? "
                       "ORDER BY ProgrGiustificativo LIMIT 1"),
        {ctx.GrupOpe, Numero(ctx.Operatore)});
}

std::optional<DocumentoSpesa> LeggiGiustificativo(platform::Contesto& ctx, const QString& progr)
{
    return PrimoDocumento(
        ctx,
        QStringLiteral("SELECT * FROM Qry_Giustificativi WHERE GrupOpe = ? AND Operatore = ? "
                       "AND ProgrGiustificativo = ?"),
        {ctx.GrupOpe, Numero(ctx.Operatore), progr});
}

// Same key as LeggiGiustificativo but on another view, which has to supply the same column names.
std::optional<DocumentoSpesa> LeggiTipoGiustificativo(platform::Contesto& ctx, const QString& progr)
{
    return PrimoDocumento(ctx,
                          QStringLiteral("SELECT * FROM QryTipoGiustificativi WHERE GrupOpe = ? AND "
                                         "Operatore = ? AND ProgrGiustificativo = ?"),
                          {ctx.GrupOpe, Numero(ctx.Operatore), progr});
}

// An empty result means that the document does not exist, which a caller can thus tell from one
// with 0 left.
std::optional<double> RimanenteGiustificativo(platform::Contesto& ctx, const QString& progr)
{
    if (const std::optional<Documento> documento = LeggiDocumento(ctx, progr)) {
        return documento->rimanente;
    }
    return std::nullopt;
}

// Pairs the real code, used by the queries, with a text that shows the visual one: code 5 with
// visual code 3 and description "Docenza" gives 5 and "3 - Docenza". Rows sharing a visual code
// are ordered by the real one, and macro-voce 17 is left out.
std::vector<VoceVisuale> MacroVociVisuali(platform::Contesto& ctx)
{
    platform::Istruzione s(ctx.BaseDatiAperta(),
                           QStringLiteral("SELECT Cod_MacroVoce, Cod_MacroVoce_Visual, Descrizione "
                                          "FROM MacroVoci_Costo WHERE Cod_MacroVoce <> 17 "
                                          "ORDER BY Cod_MacroVoce_Visual, Cod_MacroVoce"));
    std::vector<VoceVisuale> voci;
    while (s.Avanza()) {
        voci.push_back({static_cast<int>(s.Intero(0)), s.Testo(1) + QStringLiteral(" - ") + s.Testo(2)});
    }
    return voci;
}

// Here the number shown is the real code. Nothing is filtered by call or Sportello, and code 0 is
// listed too, unlike in CaricaVoci.
std::vector<VoceVisuale> VociVisuali(platform::Contesto& ctx, int codMacroVoce)
{
    platform::Istruzione s(
        ctx.BaseDatiAperta(),
        QStringLiteral("SELECT Cod_VoceCosto, Descrizione FROM Voci_Costo_QuoteParte WHERE "
                       "Cod_MacroVoce = ? ORDER BY Cod_VoceCosto"));
    s.Lega(1, codMacroVoce);
    std::vector<VoceVisuale> voci;
    while (s.Avanza()) {
        const int codice = static_cast<int>(s.Intero(0));
        voci.push_back({codice, QString::number(codice) + QStringLiteral(" - ") + s.Testo(1)});
    }
    return voci;
}

// Lists one document's shares on a cost item over all activities of the context's project and
// year. Since the rows can belong to different activities, each one also carries its activity's
// number, year and title.
std::vector<QuotaPratica> ElencoQuoteGiustificativo(platform::Contesto& ctx, const QString& progr,
                                                    int codMacroVoce, int codVoceCosto)
{
    platform::Istruzione s(ctx.BaseDatiAperta(),
                           QStringLiteral("SELECT * FROM Qry_RiepilogoQuoteParte WHERE GrupOpe = ? AND "
                                          "Operatore = ? AND ProgrGiustificativo = ? AND Cod_MacroVoce = ? "
                                          "AND Cod_VoceCosto = ? AND AnnGest = ? AND NumPratica = ? "
                                          "ORDER BY CodGiustificativo"));
    s.LegaTutti(
        {ctx.GrupOpe, Numero(ctx.Operatore), progr, codMacroVoce, codVoceCosto, ctx.AnnGest, ctx.NumPratica});
    std::vector<QuotaPratica> elenco;
    while (s.Avanza()) {
        QuotaPratica q;
        // Fills only the base part of q; the three activity fields that follow belong to
        // QuotaPratica and are read from the same row.
        static_cast<QuotaParte&>(q) = LeggiQuota(s);
        q.ProgrAttivita = s.Testo(QStringLiteral("ProgrAttivita"));
        q.AnnoInizio = s.Testo(QStringLiteral("AnnoInizio"));
        q.DenCorso = s.Testo(QStringLiteral("DenCorso"));
        elenco.push_back(q);
    }
    return elenco;
}

// Answers whether a change may begin. SalvaQuotaR repeats the same checks on a new read, so a lock
// that appears in the meantime still stops the save.
EsitoVerifica VerificaModificaQuotaR(platform::Contesto& ctx, long codGiustificativo)
{
    const std::optional<QuotaMemorizzata> q = QuotaIndicata(ctx, codGiustificativo);
    if (!q) {
        return VerificaModifica(true, false);
    }
    return VerificaQuotaR(ctx, *q);
}

// Works on the activity of the request or of the stored share, so the context's current activity
// is the same after the call as before. As in SalvaQuota, a refusal returns code 0 and has written
// nothing.
EsitoSalvataggio SalvaQuotaR(platform::Contesto& ctx, const RichiestaQuotaR& r)
{
    const bool inserzione = r.modalita == Modalita::Inserzione;
    std::optional<QuotaMemorizzata> memorizzata;
    if (inserzione) {
        // An insert has no stored share that could be frozen, so only the locks of the requested
        // activity are checked here.
        if (EsitoVerifica blocco = VerificaBlocchiAttivita(ctx, r.idAttivita)) {
            return {blocco, 0};
        }
    } else {
        // The share is read once, for its checks and for what the modify keeps.
        memorizzata = QuotaIndicata(ctx, r.codGiustificativo);
        if (!memorizzata) {
            return {VerificaModifica(true, false), 0};
        }
        if (EsitoVerifica rifiuto = VerificaQuotaR(ctx, *memorizzata)) {
            return {rifiuto, 0};
        }
    }
    // A modify keeps the share's document, activity and cost item.
    const QString progr = memorizzata ? memorizzata->progr : r.progrGiustificativo;
    const long idAttivita = memorizzata ? memorizzata->idAttivita : r.idAttivita;
    const int macroVoce = memorizzata ? memorizzata->macroVoce : r.codMacroVoce;
    const int voce = memorizzata ? memorizzata->voce : r.codVoceCosto;
    const std::optional<Documento> documento = LeggiDocumento(ctx, progr);
    DatiSalvataggioR d;
    d.modalita = r.modalita;
    d.testoImporto = r.testoImporto;
    d.rimanente = documento ? documento->rimanente : 0;
    d.importoPrecedente = memorizzata ? memorizzata->importo : 0;
    d.somma = SommaQuote(ctx, idAttivita, progr, macroVoce, voce);
    d.riconosciuto = inserzione ? -1 : LeggiImportoRiconosciuto(ctx, r.codGiustificativo);
    // Passing false makes a frozen share count as well, so one already declared also blocks a
    // second insert, unlike in SalvaQuota.
    d.esisteQuota = inserzione && EsisteQuota(ctx, idAttivita, progr, macroVoce, voce, false);
    d.descrizione = r.descrizione;
    d.data = r.data;
    d.progrAttivita = r.progrAttivita;
    d.annoInizio = r.annoInizio;
    d.testoMacroVoce = r.testoMacroVoce;
    d.testoVoce = r.testoVoce;
    if (EsitoVerifica rifiuto = VerificaSalvataggioR(d)) {
        return {rifiuto, 0};
    }
    const double importo = LeggiImportoQuota(r.testoImporto).value_or(0);

    platform::Database& db = ctx.BaseDatiAperta();
    platform::Transazione transazione(db);
    if (documento) {
        // The flat-rate argument is always false here, so the remaining amount is worked out in
        // the same way for every document.
        ScriviRimanente(ctx, progr,
                        RimanenteDopoSalvataggio(d.rimanente, d.importoPrecedente, importo, false));
    }
    // Only the common columns are passed: a modify leaves Delegata, CostoPersonale and
    // Cofinanziamento as stored, and an insert leaves them to the table's own defaults.
    const long codice = ScriviQuota(db, inserzione, ColonneQuota,
                                    {ctx.GrupOpe, Numero(ctx.Operatore), progr,
                                     static_cast<qlonglong>(idAttivita), macroVoce, voce, importo},
                                    r.codGiustificativo);
    transazione.Conferma();
    return {std::nullopt, codice};
}

namespace {

EsitoVerifica VerificaCancellazioneLettaR(platform::Contesto& ctx, const std::optional<QuotaMemorizzata>& q)
{
    if (!q) {
        return VerificaCancellazione(true, false, 0, 0);
    }
    if (EsitoVerifica rifiuto = VerificaQuotaR(ctx, *q)) {
        return rifiuto;
    }
    // The second argument is false because VerificaQuotaR has just checked the auditor's record;
    // what is left to test is the sum of the other shares.
    return VerificaCancellazione(false, false,
                                 SommaQuote(ctx, q->idAttivita, q->progr, q->macroVoce, q->voce), q->importo);
}

} // namespace

EsitoVerifica VerificaCancellazioneQuotaR(platform::Contesto& ctx, long codGiustificativo)
{
    return VerificaCancellazioneLettaR(ctx, QuotaIndicata(ctx, codGiustificativo));
}

EsitoVerifica CancellaQuotaR(platform::Contesto& ctx, long codGiustificativo)
{
    const std::optional<QuotaMemorizzata> q = QuotaIndicata(ctx, codGiustificativo);
    if (EsitoVerifica rifiuto = VerificaCancellazioneLettaR(ctx, q)) {
        return rifiuto;
    }
    // With false the amount goes back on a flat-rate document as on any other, and the flat-rate
    // documents are not rebuilt, in line with SalvaQuotaR.
    EliminaQuota(ctx, *q, codGiustificativo, false);
    return std::nullopt;
}

} // namespace shares
