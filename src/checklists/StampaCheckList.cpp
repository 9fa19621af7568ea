/*
 * Turns an operation and a period into one run of the check-list report. The report's parameters
 * are formatted as texts and kept in the context, while the row selection travels apart as named
 * values to the shared print routine.
 */
#include "checklists/StampaCheckList.h"

#include "frame/StampaReport.h"
#include "rules/RicerchePratica.h"

namespace checklists {

namespace {

// For example ParNumeroDiPratica with the value 12 gives "ParNumeroDiPratica;12;True".
QString Formula(const QString& nome, const QString& valore)
{
    return nome + QLatin1Char(';') + valore + QStringLiteral(";True");
}

} // namespace

QStringList FormuleCheckList(platform::Contesto& ctx, const QString& periodo, const QString& tipoStampa)
{
    return {Formula(QStringLiteral("ParDataDiStampa"), ctx.Oggi().toString(QStringLiteral("dd/MM/yyyy"))),
            Formula(QStringLiteral("ParDenomProgetto"), rules::LeggiDenCorso(ctx)),
            Formula(QStringLiteral("ParNumeroDiPratica"), ctx.NumPratica),
            Formula(QStringLiteral("ParTipoDiCheckList"), periodo),
            Formula(QStringLiteral("ParTipoStampa"), tipoStampa)};
}

void StampaCheckList(platform::Contesto& ctx, platform::Report& controllo, long idOperazione,
                     const QString& periodo, const QString& tipoStampa)
{
    ctx.StampaEseguita = true;
    // The list is stored in the context first and then passed on from there, so the context and
    // the print routine hold the same parameters.
    ctx.FormuleReport = FormuleCheckList(ctx, periodo, tipoStampa);
    // The selection's values are bound, never written into the report's text.
    const platform::SelezioneReport selezione = {
        {QStringLiteral("IdOperazione"), static_cast<qlonglong>(idOperazione)},
        {QStringLiteral("Periodo"), periodo}};
    ctx.StampaEseguita = true;
    frame::StampaReport(ctx, ReportCheckList, selezione, controllo, ctx.FormuleReport);
}

} // namespace checklists
