/*
 * Runs named .rpt reports through a report control and tells the user when a run fails; two small
 * helpers for Word documents follow. The three runners share ctx.StampaEseguita: StampaReport
 * comes first and sets it once its run succeeds, and the two others return at once when it is
 * false, so a failure in either of them stops the pages after it. StampaReport takes the file from
 * the program folder, while the others go through PercorsoInCartellaDati and look in the data
 * folder first.
 */
#include "frame/StampaReport.h"

#include <QDir>
#include <QFileInfo>

namespace frame {

namespace {

const QString TitoloPercorsi = QStringLiteral("Verifica del percorsi .rpt e .mdb ");

void MostraErrore(platform::Contesto& ctx, const platform::Errore& errore)
{
    const QString numero = QString::number(errore.Numero());
    ctx.messaggi.Mostra(numero + QStringLiteral("   ") + errore.Descrizione() + QStringLiteral("  ") +
                        numero);
}

void MostraPercorsi(platform::Contesto& ctx, const QString& percorsoReport)
{
    ctx.messaggi.Mostra(
        QStringLiteral("Il percorso del file .rpt relativo alla stampa è il seguente:\n") + percorsoReport +
            QStringLiteral("\nIl percorso della base dati è il seguente:\n") + ctx.PercorsoDatabase,
        TitoloPercorsi, platform::Icona::Informazione);
}

// With CartellaDati "/dati" and the name "Elenco" the first candidate is "/dati/Elenco.rpt". When
// neither folder has the file, the path in the data folder is returned, so the run is tried with
// that path and a failure message names it.
QString PercorsoInCartellaDati(platform::Contesto& ctx, const QString& nomeReport)
{
    // The data folder keeps its final separator for every later use.
    if (!ctx.CartellaDati.endsWith(QDir::separator())) {
        ctx.CartellaDati += QDir::separator();
    }
    const QString nomeFile = nomeReport + QStringLiteral(".rpt");
    const QString percorso = ctx.CartellaDati + nomeFile;
    // The report files ship in the program folder; a data folder elsewhere holds only the copies
    // a user put there.
    if (!QFileInfo::exists(percorso)) {
        const QString delProgramma = ctx.PercorsoInCartellaProgramma(nomeFile);
        if (QFileInfo::exists(delProgramma)) {
            return delProgramma;
        }
    }
    return percorso;
}

} // namespace

void StampaReport(platform::Contesto& ctx, const QString& nomeReport,
                  const platform::SelezioneReport& selezione, platform::Report& crpt,
                  const QStringList& formuleReport)
{
    crpt.destinazione = platform::Report::Destinazione::Anteprima;
    crpt.selezione = selezione;
    for (int indice = 0; indice < formuleReport.size(); ++indice) {
        // Parameters are set by position, so the clearing loop after the run has to cover the same
        // indices.
        crpt.ImpostaParametro(indice, formuleReport.at(indice));
    }
    crpt.nomeFileReport = ctx.PercorsoInCartellaProgramma(nomeReport + QStringLiteral(".rpt"));
    try {
        crpt.Esegui();
        // Reached only when Esegui has not thrown; it lets the further pages of the run through.
        ctx.StampaEseguita = true;
    } catch (const platform::Errore& errore) {
        MostraErrore(ctx, errore);
        if (!ctx.ModalitaDebug()) {
            ctx.StampaEseguita = false;
            MostraPercorsi(ctx, crpt.nomeFileReport);
            return;
        }
    }
    for (int indice = 0; indice < formuleReport.size(); ++indice) {
        crpt.ImpostaParametro(indice, QString());
    }
}

void StampaReportSelezione(platform::Contesto& ctx, const QString& nomeReport,
                           const platform::SelezioneReport& selezione, platform::Report& crpt)
{
    if (!ctx.StampaEseguita) {
        return;
    }
    crpt.destinazione = platform::Report::Destinazione::Anteprima;
    crpt.selezione = selezione;
    crpt.nomeFileReport = PercorsoInCartellaDati(ctx, nomeReport);
    try {
        crpt.Esegui();
    } catch (const platform::Errore& errore) {
        MostraErrore(ctx, errore);
        // Cleared in debug mode too: here the mode decides only whether the paths are shown.
        ctx.StampaEseguita = false;
        if (!ctx.ModalitaDebug()) {
            MostraPercorsi(ctx, crpt.nomeFileReport);
        }
    }
}

void StampaReportStampante(platform::Contesto& ctx, const QString& nomeReport,
                           const platform::SelezioneReport& selezione, platform::Report& crpt)
{
    if (!ctx.StampaEseguita) {
        return;
    }
    crpt.destinazione = platform::Report::Destinazione::Stampante;
    crpt.selezione = selezione;
    crpt.nomeFileReport = PercorsoInCartellaDati(ctx, nomeReport);
    try {
        crpt.Esegui();
    } catch (const platform::Errore& errore) {
        ctx.StampaEseguita = false;
        MostraErrore(ctx, errore);
    }
}

// The numeric arguments become a font description: sizes 0 and -3 both pass as 0, and bold and
// border count as set for any value but 0, so -1 works as well as 1.
void SostituisciSegnapostoWord(platform::DocumentoWord& documento, const QString& testo,
                               const QString& segnaposto, const QString& nomeCarattere, qint16 dimensione,
                               qint16 grassetto, qint16 bordo)
{
    documento.SostituisciSegnaposto(segnaposto, testo,
                                    {.nome = nomeCarattere,
                                     .dimensione = dimensione > 0 ? dimensione : 0,
                                     .grassetto = grassetto != 0,
                                     .bordo = bordo != 0});
}

// A caller cannot tell a real indent of 12.5 from the fallback. Exceptions of other types still
// pass through.
double LeggiRientroRighe(const platform::DocumentoWord& documento)
{
    try {
        return documento.RientroTabella();
    } catch (const platform::Errore&) {
        // Whatever the document cannot give counts as the usual indent.
        return 12.5;
    }
}

} // namespace frame
