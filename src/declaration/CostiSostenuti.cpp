/*
 * Compares, macro-voce by macro-voce, the approved amounts of an activity with the shares that
 * count for the current period, and turns rows and totals into display text.
 * CaricaCostiIstruttoria builds the rows with their approved amounts; CaricaCostiSostenuti must
 * then run on those same rows, since until it does their costs stay 0 and TotaleCostiSostenuti
 * shows no costs. The costs come from SommeQuoteParteVoci, which picks its filter by whether the
 * period's declaration is already printed. Sums are kept in whole cents and become decimals only
 * when they are handed out or formatted.
 */
#include "declaration/CostiSostenuti.h"

#include <QDate>

#include "declaration/StampaDichiarazione.h"
#include "frame/Formattazione.h"
#include "platform/Centesimi.h"
#include "platform/Database.h"
#include "rules/RicerchePratica.h"

namespace declaration {

namespace {

const QString FormatoImporto = QStringLiteral("###,##0.00");

// The last day of the period: the date the period window left, or its text when only that is set.
QVariant UltimoGiornoPeriodo(const platform::Contesto& ctx)
{
    if (ctx.DataFinePeriodo.isValid()) {
        return ctx.DataFinePeriodo;
    }
    const QVariant data = frame::LeggiData(ctx.FinePeriodo);
    return data.isValid() ? QVariant(data.toDate()) : QVariant();
}

} // namespace

QString RigaCostiSostenuti::TestoCodice() const
{
    return QString::number(codMacroVoce);
}

QString RigaCostiSostenuti::TestoDescrizione() const
{
    return frame::SostituisciVuotoConZero(descrizione);
}

QString RigaCostiSostenuti::TestoApprovato() const
{
    return frame::FormattaImporto(platform::DaCentesimi(approvato.value_or(0)), FormatoImporto);
}

QString RigaCostiSostenuti::TestoCosti() const
{
    // Costs of -5000 cents show like no costs at all, and TotaleCostiSostenuti skips them too, so
    // the column and its total agree.
    return frame::FormattaImporto(platform::DaCentesimi(costi > 0 ? costi : 0), FormatoImporto);
}

std::vector<RigaCostiSostenuti> CaricaCostiIstruttoria(platform::Contesto& ctx, long idAttivita)
{
    // Every macro-voce with shares or an approved line, each approved line beside it; the lines
    // of one macro-voce come together, so they are added up as they are read.
    platform::Istruzione query(
        *ctx.DatabaseAperto,
        QStringLiteral(
            "SELECT Voci.Cod_MacroVoce, MacroVoci_Costo.Descrizione, Corsi_Spese_Approvate.Tot_Euro "
            "FROM (SELECT Cod_MacroVoce FROM QrySommaQP WHERE IdAttivita = ? "
            "UNION SELECT Cod_MacroVoce FROM Corsi_Spese_Approvate WHERE IdAttivita = ?) AS Voci "
            "LEFT JOIN MacroVoci_Costo ON MacroVoci_Costo.Cod_MacroVoce = Voci.Cod_MacroVoce "
            "LEFT JOIN Corsi_Spese_Approvate ON Corsi_Spese_Approvate.IdAttivita = ? "
            "AND Corsi_Spese_Approvate.Cod_MacroVoce = Voci.Cod_MacroVoce "
            "ORDER BY MacroVoci_Costo.Descrizione, Voci.Cod_MacroVoce"));
    // The same id fills three placeholders: the two halves of the UNION and the join on the
    // approved lines.
    const auto id = static_cast<qlonglong>(idAttivita);
    query.LegaTutti({id, id, id});
    std::vector<RigaCostiSostenuti> righe;
    while (query.Avanza()) {
        const int codice = query.Valore(0).toInt();
        // A new row starts when the code changes. This needs the ORDER BY to end with
        // Cod_MacroVoce: two macro-voci with the same description would otherwise mix their lines
        // and give repeated rows.
        if (righe.empty() || righe.back().codMacroVoce != codice) {
            RigaCostiSostenuti riga;
            riga.codMacroVoce = codice;
            riga.descrizione = query.EnNullo(1) ? QVariant() : query.Valore(1);
            righe.push_back(riga);
        }
        // A macro-voce that has only shares gets NULL from the LEFT JOIN and keeps approvato
        // without a value. Approved lines of 100,00 and 50,50 give 10000 + 5050 = 15050.
        if (!query.EnNullo(2)) {
            RigaCostiSostenuti& riga = righe.back();
            riga.approvato = riga.approvato.value_or(0) + platform::InCentesimi(query.Valore(2));
        }
    }
    return righe;
}

std::map<int, std::int64_t> SommeQuoteParteVoci(platform::Contesto& ctx, long idAttivita)
{
    // Read once, because the SQL text and the value bound to its second placeholder must follow
    // the same choice: a period code for frozen shares, a date for paid documents.
    const bool stampata = rules::EsisteDichiarazioneStampata(ctx);
    // "VUOTO" of a free share sorts after every period code.
    const QString sql =
        QStringLiteral("SELECT Cod_MacroVoce, QuotaParteEuro FROM QryQPAttivita WHERE IdAttivita = ? AND ") +
        (stampata ? QStringLiteral("PeriodoStampato <= ?")
                  : QStringLiteral("date(DataQuietanza) <= date(?)"));
    platform::Istruzione query(*ctx.DatabaseAperto, sql);
    query.LegaTutti({static_cast<qlonglong>(idAttivita),
                     stampata ? QVariant(CodicePeriodo(ctx)) : UltimoGiornoPeriodo(ctx)});
    std::map<int, platform::SommaImporti> somme;
    while (query.Avanza()) {
        somme[query.Valore(0).toInt()].Aggiungi(query.Valore(1));
    }
    std::map<int, std::int64_t> centesimi;
    for (const auto& [codice, somma] : somme) {
        centesimi[codice] = somma.Centesimi();
    }
    return centesimi;
}

double SommaQuoteParteVoce(platform::Contesto& ctx, long idAttivita, int codMacroVoce)
{
    // Runs the whole query of the activity to pick one sum; a loop over many macro-voci should
    // call SommeQuoteParteVoci once and look them up in the map.
    const std::map<int, std::int64_t> somme = SommeQuoteParteVoci(ctx, idAttivita);
    const auto trovata = somme.find(codMacroVoce);
    return trovata == somme.end() ? 0.0 : platform::DaCentesimi(trovata->second);
}

void CaricaCostiSostenuti(platform::Contesto& ctx, long idAttivita, std::vector<RigaCostiSostenuti>& righe)
{
    const std::map<int, std::int64_t> somme = SommeQuoteParteVoci(ctx, idAttivita);
    for (RigaCostiSostenuti& riga : righe) {
        const auto trovata = somme.find(riga.codMacroVoce);
        // Overwrites the old costs, also with 0 when the map has no entry, so the same rows can be
        // filled again after the period changes. Sums of macro-voci that have no row are ignored.
        riga.costi = trovata == somme.end() ? 0 : trovata->second;
    }
}

QString TotaleSpeseApprovate(const std::vector<RigaCostiSostenuti>& righe)
{
    if (righe.empty()) {
        return QStringLiteral("0");
    }
    std::int64_t totale = 0;
    for (const RigaCostiSostenuti& riga : righe) {
        totale += riga.approvato.value_or(0);
    }
    return frame::FormattaImporto(platform::DaCentesimi(totale), QStringLiteral("###,##.00"));
}

QString TotaleCostiSostenuti(const std::vector<RigaCostiSostenuti>& righe)
{
    if (righe.empty()) {
        return QString();
    }
    std::int64_t totale = 0;
    for (const RigaCostiSostenuti& riga : righe) {
        // Costs not above 0 (credit notes) are shown as "0,00" and left out.
        if (riga.costi > 0) {
            totale += riga.costi;
        }
    }
    return frame::FormattaImporto(platform::DaCentesimi(totale), FormatoImporto);
}

QString DenominazioneProgetto(platform::Contesto& ctx, long idAttivita)
{
    const QVariant titolo =
        ctx.DatabaseAperto->ValoreScalare(QStringLiteral("SELECT DenCorso FROM Corsi WHERE IdAttivita = ?"),
                                          {static_cast<qlonglong>(idAttivita)});
    return titolo.isValid() && !titolo.isNull() ? QStringLiteral(" ") + titolo.toString() : QString();
}

} // namespace declaration
