/*
 * Prepares and starts the prints of the document register and of the project lists. VerificaDate
 * turns the two box texts into a period and its caption; StampaRegistro then takes the bounds as
 * arguments but the formulas from ctx.FormuleReport. The project lists are instead chosen by
 * button index and selected by activity. Both prints clear ctx.StampaEseguita before they start,
 * and MostraEsitoStampa reads it, so it has to be called after the print.
 */
#include "documents/StampeGiustificativi.h"

#include <QRegularExpression>

#include "documents/RegoleGiustificativo.h"
#include "frame/SelezioneCorrente.h"
#include "frame/StampaReport.h"

namespace documents {

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString FormatoData = QStringLiteral("dd/MM/yyyy");
const QString TitoloStampe = QStringLiteral("Stampe Rilevazione Giustificativi");

void NonUnaData(platform::Messaggi& messaggi)
{
    messaggi.Mostra(QStringLiteral("Inserire una data in formato GG/MM/AAAA nella casella"),
                    platform::Messaggi::TitoloApplicazione, platform::Icona::Critico);
}

// Only an explicit yes counts as consent; whatever else the message returns is a no.
bool Conferma(platform::Messaggi& messaggi, const QString& domanda)
{
    return messaggi.Mostra(domanda, platform::Messaggi::TitoloApplicazione, platform::Icona::Nessuna,
                           platform::Pulsanti::SiNo) == platform::Risposta::Si;
}

} // namespace

// The pattern checks the shape and QDate then checks the calendar: "5/3/2007" is accepted,
// "5/3/07" fails the pattern, and "31/2/2007" passes it but still gives an invalid date.
QDate LeggiDataCasella(const QString& testo)
{
    const QString pulito = testo.trimmed();
    // Day and month may have one digit or two; the year always four.
    static const QRegularExpression forma(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4}$"));
    if (!forma.match(pulito).hasMatch()) {
        return {};
    }
    return QDate::fromString(pulito, QStringLiteral("d/M/yyyy"));
}

// Handles four cases by which boxes are empty: both, only the start, only the end, none. The
// result starts with the caller's bounds, and each case replaces them only after its last possible
// refusal, so a refused check returns them unchanged.
EsitoVerificaDate VerificaDate(platform::Messaggi& messaggi, const QString& testoDal, const QString& testoAl,
                               const QDate& inizio, const QDate& fine)
{
    EsitoVerificaDate esito;
    esito.inizio = inizio;
    esito.fine = fine;
    const auto Rifiuta = [&esito](CasellaPeriodo casella) {
        esito.casella = casella;
        return esito;
    };
    if (DataVuota(testoDal) && DataVuota(testoAl)) {
        if (!Conferma(messaggi,
                      QStringLiteral("Non sono state inserite né una data inizio né una data di fine "
                                     "periodo.") +
                          Crlf +
                          QStringLiteral("Verranno considerati tutti i giustificativi inseriti negli "
                                         "archivi") +
                          Crlf + QStringLiteral("Continuare?"))) {
            return Rifiuta(CasellaPeriodo::Dal);
        }
        // Only the lower bound is opened; the upper one stays as the caller passed it.
        esito.inizio = InizioPeriodoAperto;
        esito.formule = {QStringLiteral("PERIODO;;True")};
        esito.valida = true;
        return esito;
    }
    if (DataVuota(testoDal)) {
        const QDate dataAl = LeggiDataCasella(testoAl);
        if (!dataAl.isValid()) {
            NonUnaData(messaggi);
            return Rifiuta(CasellaPeriodo::Al);
        }
        if (!Conferma(messaggi, QStringLiteral("E' stata inserita la sola data di fine periodo. Verranno "
                                               "considerati tutti i giustificativi precedenti al") +
                                    testoAl + QStringLiteral(".") + Crlf + QStringLiteral("Confermi?"))) {
            return Rifiuta(CasellaPeriodo::Al);
        }
        esito.fine = dataAl;
        esito.inizio = InizioPeriodoAperto;
        // The question above shows the text as typed, while the caption uses the parsed date:
        // "1/3/2007" gives "PERIODO;al 01/03/2007;True".
        esito.formule = {QStringLiteral("PERIODO;al ") + dataAl.toString(FormatoData) +
                         QStringLiteral(";True")};
        esito.valida = true;
        return esito;
    }
    const QDate dataDal = LeggiDataCasella(testoDal);
    if (!dataDal.isValid()) {
        NonUnaData(messaggi);
        return Rifiuta(CasellaPeriodo::Dal);
    }
    if (DataVuota(testoAl)) {
        if (!Conferma(messaggi,
                      QStringLiteral("E' stata inserita la sola data di inizio. Verranno considerati "
                                     "tutti i giustificativi inseriti negli archivi successivamente "
                                     "al") +
                          testoDal)) {
            return Rifiuta(CasellaPeriodo::Dal);
        }
        // The end box is empty, so esito.fine keeps the caller's bound.
        esito.inizio = dataDal;
        esito.formule = {QStringLiteral("PERIODO;dal ") + dataDal.toString(FormatoData) +
                         QStringLiteral(";True")};
        esito.valida = true;
        return esito;
    }
    const QDate dataAl = LeggiDataCasella(testoAl);
    if (!dataAl.isValid()) {
        NonUnaData(messaggi);
        return Rifiuta(CasellaPeriodo::Al);
    }
    // Equal dates are accepted and give a period of one day.
    if (dataAl < dataDal) {
        messaggi.Mostra(QStringLiteral("La data 'DAL' deve essere precedente alla data 'AL'"),
                        platform::Messaggi::TitoloApplicazione, platform::Icona::Critico);
        return Rifiuta(CasellaPeriodo::Dal);
    }
    esito.inizio = dataDal;
    esito.fine = dataAl;
    esito.formule = {QStringLiteral("PERIODO;dal ") + dataDal.toString(FormatoData) + QStringLiteral(" al ") +
                     dataAl.toString(FormatoData) + QStringLiteral(";True")};
    esito.valida = true;
    return esito;
}

// Both comparisons include the bound, so documents dated on the first or last day are selected.
platform::SelezioneReport SelezionePeriodo(const QDate& inizio, const QDate& fine)
{
    return {{QStringLiteral("Data"), inizio, platform::Confronto::MaggioreUguale},
            {QStringLiteral("Data"), fine, platform::Confronto::MinoreUguale}};
}

QStringList FormuleElencoProgetto(const QDate& oggi)
{
    return {QStringLiteral("ANNO_SOLARE;STAMPA PER L'OPERATORE;True"),
            QStringLiteral("DATA;") + oggi.toString(FormatoData) + QStringLiteral(";True")};
}

// The empty name for an unknown index is what StampaElencoProgetto tests before printing.
QString NomeReportStampa(int indice)
{
    switch (indice) {
    case 1:
        return QStringLiteral("RPT_ANAGRAFICA_GIUSTIFICATIVI");
    case 2:
        return QStringLiteral("RPT_GIUSTIFICATIVI");
    case 3:
        return QStringLiteral("RPT_GIUSTIFICATIVI_DELEGA");
    case 4:
        return QStringLiteral("RPT_GIUSTIFICATIVI_PERSONALE");
    case 5:
        return QStringLiteral("RPT_GIUSTIFICATIVI_COFINANZIAMENTO");
    default:
        return QString();
    }
}

void StampaRegistro(platform::Contesto& ctx, platform::Report& crpt, const QDate& inizio, const QDate& fine)
{
    // Cleared first, so that the success of an earlier print is not reported as this one's.
    ctx.StampaEseguita = false;
    frame::StampaReport(ctx, NomeReportStampa(1), SelezionePeriodo(inizio, fine), crpt, ctx.FormuleReport);
}

void StampaElencoProgetto(platform::Contesto& ctx, platform::Report& crpt, int indice)
{
    ctx.StampaEseguita = false;
    ctx.TipoStampa = QStringLiteral("BOZZA");
    ctx.IdAttivita = frame::RecuperaIdAttivita(ctx);
    // Index 1 has a report name too, but it is the register, which is selected by period and not
    // by activity; hence the separate test for less than 2.
    if (ctx.IdAttivita == 0 || NomeReportStampa(indice).isEmpty() || indice < 2) {
        return;
    }
    // Replaces the formulas in the context, including a PERIODO caption left there, so the
    // register's formulas must be set again before its next print.
    ctx.FormuleReport = FormuleElencoProgetto(ctx.Oggi());
    frame::StampaReport(ctx, NomeReportStampa(indice),
                        {{QStringLiteral("IdAttivita"), static_cast<qlonglong>(ctx.IdAttivita)}}, crpt,
                        ctx.FormuleReport);
}

void MostraEsitoStampa(platform::Contesto& ctx)
{
    // A cancelled period dialog is not a failed print, so no message appears.
    if (ctx.SceltaPeriodoAnnullata) {
        return;
    }
    if (ctx.StampaEseguita) {
        ctx.messaggi.Mostra(QStringLiteral("Stampa conclusa."), TitoloStampe, platform::Icona::Informazione);
    } else {
        ctx.messaggi.Mostra(QStringLiteral("La stampa non è avvenuta correttamente, riprovare."),
                            TitoloStampe, platform::Icona::Critico);
    }
}

} // namespace documents
