/*
 * Builds the read-only expense summaries: the projects of a pratica, their shares totalled by cost
 * item and macro-voce, the single shares behind a summary row, and overall totals. A
 * CriteriRiepilogo made from the context decides which shares count, and the query methods turn it
 * into SQL conditions with bound parameters appended in the same order. Amounts are added in C++
 * through platform::SommaImporti rather than by SQL. Nothing is cached between calls, so each
 * result reflects the database at the time of its query.
 */
#include "shares/ServizioRiepilogo.h"

#include "frame/Formattazione.h"
#include "frame/SelezioneCorrente.h"
#include "platform/Centesimi.h"
#include "platform/Database.h"
#include "rules/RicerchePratica.h"

namespace shares {

namespace {

// The share's document joined by its whole key: another operator's document with the same number
// must not stand in for it.
const QString JoinGiustificativo =
    QStringLiteral(" Giustificativi ON Giustificativi.GrupOpe = QuoteParte.GrupOpe"
                   " AND Giustificativi.Operatore = QuoteParte.Operatore"
                   " AND Giustificativi.ProgrGiustificativo = QuoteParte.ProgrGiustificativo");
// The LEFT JOIN keeps a share whose cost item has no row in Voci_Costo_QuoteParte; its description
// is then NULL. Unlike the document join above, this text brings its own join keyword, so it must
// follow a complete join and not a bare "JOIN".
const QString JoinVoce = QStringLiteral(
    " LEFT JOIN Voci_Costo_QuoteParte ON Voci_Costo_QuoteParte.Cod_MacroVoce = QuoteParte.Cod_MacroVoce"
    " AND Voci_Costo_QuoteParte.Cod_VoceCosto = QuoteParte.Cod_VoceCosto");

// Dates are stored as ISO text, with or without a time: date() makes both comparable with the
// bound day, and a share whose document has no payment date fails the test.
const QString CondizionePagata = QStringLiteral(" AND date(%1DataQuietanza) <= ?");
// The %1 takes the table prefix with its dot, or nothing when the query reads a view. A NULL
// PeriodoStampato makes the comparison NULL, which leaves the share out.
const QString CondizioneStampata = QStringLiteral(" AND %1PeriodoStampato <= ?");

// An invalid date gives an empty text, and the payment condition then lets no share through.
QString DataIso(const QDate& data)
{
    return data.toString(Qt::ISODate);
}

// Keeps a NULL code apart from code 0, so that the two never fall into the same group of the
// summary.
std::optional<int> InteroOpzionale(const platform::Istruzione& riga, int colonna)
{
    if (riga.EnNullo(colonna)) {
        return std::nullopt;
    }
    return static_cast<int>(riga.Intero(colonna));
}

} // namespace

// Outside the expense declaration area the default criteria come back and the other arguments are
// ignored. Inside it exactly one filter is chosen, but both the period code and the end date are
// filled in, because QuoteVoce needs both for the printed filter.
CriteriRiepilogo CriteriPerArea(const QString& areaLavoro, bool periodoStampato, const QString& annoSolare,
                                const QString& periodo, const QDate& finePeriodo)
{
    CriteriRiepilogo criteri;
    if (areaLavoro != AreaDichiarazioneSpesa) {
        return criteri;
    }
    criteri.filtro = periodoStampato ? CriteriRiepilogo::Filtro::StampateEntroPeriodo
                                     : CriteriRiepilogo::Filtro::PagateEntroFinePeriodo;
    // Year then period, joined without a separator: "2019" and "2" give "20192". It must have the
    // same form as the stored PeriodoStampato it is compared with.
    criteri.codicePeriodo = annoSolare + periodo;
    criteri.finePeriodo = finePeriodo;
    return criteri;
}

CriteriRiepilogo CriteriDaContesto(platform::Contesto& ctx)
{
    // Leaving here also spares the query for the printed declaration, whose answer matters only in
    // this area.
    if (ctx.AreaLavoro != AreaDichiarazioneSpesa) {
        return {};
    }
    // The typed date wins; the text FinePeriodo is parsed only when that date is invalid.
    QDate fine = ctx.DataFinePeriodo;
    if (!fine.isValid()) {
        fine = frame::LeggiData(ctx.FinePeriodo).toDate();
    }
    return CriteriPerArea(ctx.AreaLavoro, rules::EsisteDichiarazioneStampata(ctx), ctx.AnnoSolare,
                          ctx.Periodo, fine);
}

// The activity number is used as it stands, since ElencoProgetti has already passed it through
// TogliSpazi.
QString ProgettoRiepilogo::Testo() const
{
    return progrAttivita + QStringLiteral(" - ") + annoInizio + QStringLiteral(" - ") + denCorso;
}

// With codAsse "A1", codMisura "2" and codAzione "3" the result is "A1.2.3"; an empty part still
// leaves its dot.
QString ProgettoRiepilogo::CodiceAzione() const
{
    return codAsse + QLatin1Char('.') + codMisura + QLatin1Char('.') + codAzione;
}

std::vector<ProgettoRiepilogo> ServizioRiepilogo::ElencoProgetti(const QString& numPratica,
                                                                 const QString& annGest) const
{
    // No order: the list shows the activities as the table holds them.
    platform::Istruzione riga(m_ctx.BaseDatiAperta(),
                              QStringLiteral("SELECT IdAttivita, AnnoInizio, ProgrAttivita, DenCorso, "
                                             "CodAsse, CodMisura, CodAzione, CodSubAzione "
                                             "FROM Corsi WHERE NumPratica = ? AND AnnGest = ?"));
    riga.Lega(1, numPratica).Lega(2, annGest);
    std::vector<ProgettoRiepilogo> progetti;
    while (riga.Avanza()) {
        ProgettoRiepilogo p;
        p.idAttivita = static_cast<long>(riga.Intero(0));
        p.annoInizio = riga.Testo(1);
        p.progrAttivita = frame::TogliSpazi(riga.Testo(2));
        p.denCorso = riga.Testo(3);
        p.codAsse = riga.Testo(4);
        // The first and last characters of the code: "A1" gives asse "A" and misura "1". A
        // one-character code gives the same character for both.
        p.asse = p.codAsse.left(1);
        p.misura = p.codAsse.right(1);
        p.codMisura = riga.Testo(5);
        p.codAzione = riga.Testo(6);
        p.codSubAzione = riga.Testo(7);
        progetti.push_back(p);
    }
    return progetti;
}

// Works in two passes: the query rows are first gathered into groups, then each run of groups with
// one macro-voce becomes its item rows followed by a total row. The document is LEFT JOINed, so a
// share without one still counts, unless the payment filter drops it for its NULL date.
std::vector<RigaRiepilogo> ServizioRiepilogo::RiepilogoPerVoce(long idAttivita,
                                                               const CriteriRiepilogo& criteri,
                                                               bool elencaMacroVoce60) const
{
    QString sql = QStringLiteral("SELECT QuoteParte.Cod_MacroVoce, QuoteParte.Cod_VoceCosto, "
                                 "Voci_Costo_QuoteParte.Descrizione, QuoteParte.QuotaParteEuro, "
                                 "QuoteParte.GrupOpe, QuoteParte.Operatore FROM QuoteParte LEFT JOIN") +
                  JoinGiustificativo + JoinVoce + QStringLiteral(" WHERE QuoteParte.IdAttivita = ?");
    QVariantList parametri{static_cast<qlonglong>(idAttivita)};
    if (criteri.filtro == CriteriRiepilogo::Filtro::StampateEntroPeriodo) {
        sql += CondizioneStampata.arg(QStringLiteral("QuoteParte."));
        parametri << criteri.codicePeriodo;
    } else if (criteri.filtro == CriteriRiepilogo::Filtro::PagateEntroFinePeriodo) {
        sql += CondizionePagata.arg(QStringLiteral("Giustificativi."));
        parametri << DataIso(criteri.finePeriodo);
    }
    // The rows of one group come together, and the groups in the order the summary lists them.
    sql += QStringLiteral(" ORDER BY QuoteParte.Cod_MacroVoce, QuoteParte.Cod_VoceCosto, "
                          "Voci_Costo_QuoteParte.Descrizione, QuoteParte.GrupOpe, QuoteParte.Operatore");

    // Rows of one cost item and holder, each sum kept in cents.
    struct Gruppo
    {
        int macro = 0;
        std::optional<int> voce;
        QVariant descrizione;
        QString grupOpe;
        qlonglong operatore = 0;
        platform::SommaImporti somma;
    };
    std::vector<Gruppo> gruppi;
    platform::Istruzione riga(m_ctx.BaseDatiAperta(), sql);
    riga.LegaTutti(parametri);
    while (riga.Avanza()) {
        const int macro = static_cast<int>(riga.Intero(0));
        const std::optional<int> voce = InteroOpzionale(riga, 1);
        const QVariant descrizione = riga.Valore(2);
        const QString grupOpe = riga.Testo(4);
        const qlonglong operatore = riga.Intero(5);
        // Comparing with the last group alone is enough because the ORDER BY covers every field of
        // the key; a field added to one must be added to the other. For example, 10.00 and 5.50 on
        // item 20/1 and then 3.00 on item 20/2, same holder, give two groups, 15.50 and 3.00. The
        // empty test must come first, as back() needs an element.
        if (gruppi.empty() || gruppi.back().macro != macro || gruppi.back().voce != voce ||
            gruppi.back().descrizione != descrizione || gruppi.back().grupOpe != grupOpe ||
            gruppi.back().operatore != operatore) {
            gruppi.push_back({macro, voce, descrizione, grupOpe, operatore, {}});
        }
        gruppi.back().somma.Aggiungi(riga.Valore(3));
    }

    std::vector<RigaRiepilogo> righe;
    platform::Istruzione descrizioneMacro(
        m_ctx.BaseDatiAperta(),
        QStringLiteral("SELECT Descrizione FROM MacroVoci_Costo WHERE Cod_MacroVoce = ?"));
    std::size_t i = 0;
    while (i < gruppi.size()) {
        const int macro = gruppi[i].macro;
        std::size_t fine = i;
        // Moves fine one past the last group of this macro-voce, so the groups from i up to fine
        // share one total.
        while (fine < gruppi.size() && gruppi[fine].macro == macro) {
            ++fine;
        }
        // Drops the items together with their total. The index must jump to fine before
        // continuing, or the loop would meet the same group again and never end.
        if (macro == MacroVoceEsclusa && !elencaMacroVoce60) {
            i = fine;
            continue;
        }
        platform::SommaImporti totale;
        // Two holders of the same cost item give two rows, though the row does not carry the
        // holder. In the example above, the rows of 15.50 and 3.00 lead to a total of 18.50.
        for (; i < fine; ++i) {
            RigaRiepilogo voce;
            voce.codMacroVoce = macro;
            voce.codVoceCosto = gruppi[i].voce;
            voce.descrizione = gruppi[i].descrizione.toString();
            voce.importo = gruppi[i].somma.Valore();
            totale.Aggiungi(voce.importo);
            righe.push_back(voce);
        }
        descrizioneMacro.Lega(1, macro);
        if (!descrizioneMacro.Avanza()) {
            // An unknown macro-voce ends the list after its items, without a total row.
            break;
        }
        RigaRiepilogo totaleMacro;
        totaleMacro.macroVoce = true;
        totaleMacro.codMacroVoce = macro;
        totaleMacro.descrizione = descrizioneMacro.Testo(0);
        totaleMacro.importo = totale.Valore();
        // The statement is prepared once and reused, so it is reset before the next macro-voce is
        // bound. The description has to be read before this.
        descrizioneMacro.Reimposta();
        righe.push_back(totaleMacro);
    }
    return righe;
}

// Lists the single shares behind a summary row. The INNER JOIN requires a document, and the WHERE
// on MacroVoci_Costo drops shares whose macro-voce is not in that table, despite its LEFT JOIN.
std::vector<QuotaRiepilogo> ServizioRiepilogo::QuoteVoce(long idAttivita, const CriteriRiepilogo& criteri,
                                                         int codMacroVoce,
                                                         std::optional<int> codVoceCosto) const
{
    QString sql =
        QStringLiteral(
            "SELECT MacroVoci_Costo.Cod_MacroVoce, Voci_Costo_QuoteParte.Cod_VoceCosto, "
            "Giustificativi.NumFattura, Giustificativi.Data, Giustificativi.MeseRiferimento, "
            "Giustificativi.Riferimento, Giustificativi.Descrizione, Giustificativi.ProgrGiustificativo, "
            "Giustificativi.Riferimento_CodFisc, Giustificativi.DataQuietanza, QuoteParte.QuotaParteEuro, "
            "Giustificativi.ImportoTotaleEuro, Giustificativi.ImportoRimanenteEuro "
            "FROM QuoteParte INNER JOIN") +
        JoinGiustificativo + JoinVoce +
        QStringLiteral(
            " LEFT JOIN MacroVoci_Costo ON MacroVoci_Costo.Cod_MacroVoce = QuoteParte.Cod_MacroVoce"
            " WHERE QuoteParte.IdAttivita = ? AND MacroVoci_Costo.Cod_MacroVoce = ?");
    QVariantList parametri{static_cast<qlonglong>(idAttivita), codMacroVoce};
    // The payment date is tested under both filters, and the printed one adds the period code as a
    // second condition. The parameters must be appended in the order in which the question marks
    // enter the text.
    if (criteri.filtro != CriteriRiepilogo::Filtro::Tutte) {
        sql += CondizionePagata.arg(QStringLiteral("Giustificativi."));
        parametri << DataIso(criteri.finePeriodo);
    }
    if (criteri.filtro == CriteriRiepilogo::Filtro::StampateEntroPeriodo) {
        sql += CondizioneStampata.arg(QStringLiteral("QuoteParte."));
        parametri << criteri.codicePeriodo;
    }
    // Without a code the whole macro-voce is listed, including shares whose item is missing from
    // Voci_Costo_QuoteParte; with a code those shares fail the test, as the joined column is NULL.
    if (codVoceCosto) {
        sql += QStringLiteral(" AND Voci_Costo_QuoteParte.Cod_VoceCosto = ?");
        parametri << *codVoceCosto;
    }
    // Within one cost item, by holder, document and share, so that the list reads the same each time.
    sql += QStringLiteral(" ORDER BY MacroVoci_Costo.Cod_MacroVoce, Voci_Costo_QuoteParte.Cod_VoceCosto, "
                          "QuoteParte.GrupOpe, QuoteParte.Operatore, QuoteParte.ProgrGiustificativo, "
                          "QuoteParte.CodGiustificativo");
    platform::Istruzione riga(m_ctx.BaseDatiAperta(), sql);
    riga.LegaTutti(parametri);
    std::vector<QuotaRiepilogo> quote;
    while (riga.Avanza()) {
        // The values fill QuotaRiepilogo by position, so the SELECT list and the order of its
        // fields must change together.
        quote.push_back({riga.Valore(0), riga.Valore(1), riga.Valore(2), riga.Valore(3), riga.Valore(4),
                         riga.Valore(5), riga.Valore(6), riga.Valore(7), riga.Valore(8), riga.Valore(9),
                         riga.Valore(10), riga.Valore(11), riga.Valore(12)});
    }
    return quote;
}

// The query selects a constant and stops at the first match, so a valid value means that at least
// one share exists, whatever its amount.
bool ServizioRiepilogo::EsistonoQuoteMacroVoce(const QString& numPratica, int codMacroVoce) const
{
    return m_ctx.BaseDatiAperta()
        .ValoreScalare(
            QStringLiteral("SELECT 1 FROM QuoteParte"
                           " INNER JOIN Corsi ON Corsi.IdAttivita = QuoteParte.IdAttivita"
                           " INNER JOIN MacroVoci_Costo"
                           " ON MacroVoci_Costo.Cod_MacroVoce = QuoteParte.Cod_MacroVoce"
                           " WHERE MacroVoci_Costo.Cod_MacroVoce = ? AND Corsi.NumPratica = ? LIMIT 1"),
            {codMacroVoce, numPratica})
        .isValid();
}

// Returns nullopt when no share passes the filter, which keeps that case apart from shares that
// add up to zero, such as 100.00 and -100.00.
std::optional<double> ServizioRiepilogo::CalcolaTotaleSpese(long idAttivita,
                                                            const CriteriRiepilogo& criteri) const
{
    QString sql = QStringLiteral("SELECT QuotaParteEuro FROM QryQPAttivita WHERE IdAttivita = ?");
    QVariantList parametri{static_cast<qlonglong>(idAttivita)};
    if (criteri.filtro == CriteriRiepilogo::Filtro::StampateEntroPeriodo) {
        // The empty argument removes the %1: the query reads a single view, whose columns need no
        // table prefix.
        sql += CondizioneStampata.arg(QString());
        parametri << criteri.codicePeriodo;
    } else if (criteri.filtro == CriteriRiepilogo::Filtro::PagateEntroFinePeriodo) {
        sql += CondizionePagata.arg(QString());
        parametri << DataIso(criteri.finePeriodo);
    }
    platform::Istruzione riga(m_ctx.BaseDatiAperta(), sql);
    riga.LegaTutti(parametri);
    platform::SommaImporti totale;
    bool trovate = false;
    while (riga.Avanza()) {
        totale.Aggiungi(riga.Valore(0));
        trovate = true;
    }
    if (!trovate) {
        return std::nullopt;
    }
    return totale.Valore();
}

QVariant ServizioRiepilogo::DenCorsoPrimoProgetto(const QString& numPratica) const
{
    const long id = frame::PrimaAttivitaPratica(m_ctx.BaseDatiAperta(), numPratica);
    // An id of 0 stands for a pratica without activities; the caller then gets an invalid
    // QVariant.
    if (id == 0) {
        return {};
    }
    return m_ctx.BaseDatiAperta().ValoreScalare(
        QStringLiteral("SELECT DenCorso FROM Corsi WHERE IdAttivita = ?"), {static_cast<qlonglong>(id)});
}

// Sums the document's shares within the context's pratica only, unlike CalcolaSommaQuoteParte,
// which covers every share of the document.
QString CalcolaSommaQuotePratica(platform::Contesto& ctx, const QString& progrGiustificativo)
{
    // The pratica's decision number and date may be missing on both sides.
    platform::Istruzione riga(
        ctx.BaseDatiAperta(),
        QStringLiteral("SELECT QuotaParte FROM QryRiepilogoR WHERE GrupOpe = ? AND Operatore = ? "
                       "AND ProgrGiustificativo = ? AND CodDiret = ? AND AnnGest = ? AND NumPratica = ? "
                       "AND IFNULL(NumDetermina, '') = ? AND IFNULL(DataDetermina, '') = ?"));
    // The values follow the order of the question marks. Operatore and CodDiret are held as text
    // and bound as numbers; text that is not a number becomes 0.
    riga.LegaTutti({ctx.GrupOpe, ctx.Operatore.toLongLong(), progrGiustificativo, ctx.CodDiret.toLongLong(),
                    ctx.AnnGest, ctx.NumPratica, ctx.NumDetermina, ctx.DataDetermina});
    platform::SommaImporti somma;
    while (riga.Avanza()) {
        somma.Aggiungi(riga.Valore(0));
    }
    return frame::TestoNumeroMacchina(somma.Valore());
}

} // namespace shares
