/*
 * Prints the Mod. R/1 page by page through callbacks given by the caller, and records a definitive
 * print in the database. EseguiStampaR1 is the outer sequence: it runs StampaModelloR1, offers a
 * copy after a complete print that is not a draft, then asks once whether the print came out right
 * and marks the activities. StampaModelloR1 walks a fixed page table, turns each row into a report
 * call and hands it to the runner. Section, print type, formulas and print flags travel in the
 * shared context, so the order of the steps matters.
 */
#include "finalreport/StampaModelloR1.h"

#include <iterator>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include "documents/SedeGiustificativo.h"
#include "frame/Formattazione.h"
#include "frame/RoutineComuni.h"
#include "frame/SequenzaAvvio.h"
#include "frame/StampaReport.h"
#include "platform/Database.h"
#include "rules/Comune.h"
#include "rules/RicerchePratica.h"
#include "rules/StampaR1.h"

namespace finalreport {

using rules::interno::Db;
using rules::interno::Numero;

namespace {

using Esecutore = ChiamataPaginaR1::Esecutore;

// One row of the page sequence.
struct PaginaR1
{
    // Compared with ctx.SezioneDaStampare to find the page of a single-section print.
    QString sezione;
    QString testo;
};

// Row order is print order. PaginaDi, PaginaStampabile and PaginaGiustificativi refer to rows by
// index, so inserting or moving a row means changing them too.
const PaginaR1 Pagine[] = {
    {QStringLiteral("Frontespizio"), QStringLiteral("Stampa FRONTESPIZIO in corso ...")},
    {QStringLiteral("Sez1_Dati184060"), QStringLiteral("Stampa Sezione 1 in corso ...")},
    {QStringLiteral("Sez2_DatiProgetto"), QStringLiteral("Stampa SEZ.2 in corso ...")},
    {QStringLiteral("Sez4.1_Dichiarazione"), QStringLiteral("Stampa SEZ.4 Dich. in corso ...")},
    {QStringLiteral("Sez4.2_DichSost"), QStringLiteral("Stampa SEZ.4 Sost. in corso ...")},
    {QStringLiteral("Sez5C_QQPP"), QStringLiteral("Stampa SEZ. 5-C in corso ...")},
};
// Index in Pagine of the "Sez5C_QQPP" row. StampaModelloR1 treats it as the last page.
constexpr int PaginaGiustificativi = 5;

const QString TestoCheckList = QStringLiteral("Stampa Check List in corso ...");
const QString ReportCheckList = QStringLiteral("R1_CheckList");

// Builds one report parameter as name, value and a fixed flag: "ATSsino" with "SI" gives
// "ATSsino;SI;True".
QString Formula(const QString& nome, const QString& valore)
{
    return nome + QLatin1Char(';') + valore + QStringLiteral(";True");
}

// A list of parameters padded with empty entries to its length.
QStringList Formule(QStringList voci, int numero)
{
    // One entry with numero 7 gets six empty ones after it; a list already that long is returned
    // unchanged.
    while (voci.size() < numero) {
        voci << QString();
    }
    return voci;
}

// Callbacks are optional. Calling an empty std::function would throw, so this helper and the two
// below test it first.
void Mostra(const std::function<void(const QString&)>& funzione, const QString& testo)
{
    if (funzione) {
        funzione(testo);
    }
}

void Avanza(const ServiziStampaR1& servizi, int percentuale)
{
    if (servizi.avanzamento) {
        servizi.avanzamento(percentuale);
    }
}

// Without an attendi callback the print runs with no pauses at all.
void Pausa(const ServiziStampaR1& servizi, int secondi)
{
    if (servizi.attendi) {
        servizi.attendi(secondi);
    }
}

// The page of section 2 and 3: whether the activity's project is run by a network of partners.
ChiamataPaginaR1 Pagina3(platform::Contesto& ctx)
{
    platform::Istruzione query(Db(ctx),
                               QStringLiteral("SELECT ProgettoInRete FROM Corsi_Exten WHERE IdAttivita = ?"));
    query.Lega(1, static_cast<qlonglong>(ctx.IdAttivita));
    // An activity without its Corsi_Exten row raises an error here; only a row whose value is NULL
    // or false prints "NO".
    if (!query.Avanza()) {
        throw rules::interno::NessunRecord();
    }
    const QVariant inRete = query.Valore(0);
    query.Reimposta();
    const bool si = inRete.isValid() && !inRete.isNull() && inRete.toBool();
    // The formulas are left in the context and also copied into the returned call, which is what
    // the runner receives.
    ctx.FormuleReport =
        Formule({Formula(QStringLiteral("ATSsino"), si ? QStringLiteral("SI") : QStringLiteral("NO"))}, 7);
    return {Esecutore::StampaReport, QStringLiteral("R1_3_Sez2_Sez3"), {}, ctx.FormuleReport};
}

ChiamataPaginaR1 Pagina7(platform::Contesto& ctx)
{
    // Rebuilds the totals of stamped documents in QuoteParte before the call is made. A database
    // error there is shown and not passed on, so the page is still printed.
    AggiornaDocumentiVidimati(ctx);
    // The version ends with a point after each of its three numbers.
    const QString versione = QStringLiteral("ver. ") + frame::VersioneProgramma().mid(5) + QLatin1Char('.');
    // The print type comes from the context, not from the tipoStampaModulo argument of
    // StampaModelloR1, so a copy has to change both.
    ctx.FormuleReport = Formule({Formula(QStringLiteral("DataStampa"), ctx.DataStampa),
                                 Formula(QStringLiteral("TipoStampa"), ctx.TipoStampa),
                                 Formula(QStringLiteral("Versione"), versione)},
                                7);
    return {Esecutore::StampaReport,
            QStringLiteral("R1_7_GIUSTIFICATIVI"),
            {{QStringLiteral("IdAttivita"), static_cast<qlonglong>(ctx.IdAttivita)}},
            ctx.FormuleReport};
}

// Rows 2 and 5 have their own builders because they need formulas or a selection; the others only
// need a report name.
ChiamataPaginaR1 PaginaDi(platform::Contesto& ctx, int riga)
{
    // Indexed by the row of Pagine. The empty entry holds the place of row 2, which is built by
    // Pagina3, and row 5 never reaches the lookup.
    static const QString senzaParametri[] = {QStringLiteral("R1_1_Intestaz"), QStringLiteral("R1_2_184060"),
                                             QString(), QStringLiteral("R1_4_Dichiarazione"),
                                             QStringLiteral("R1_5_Dichiar_Notorieta")};
    if (riga == 2) {
        return Pagina3(ctx);
    }
    if (riga == PaginaGiustificativi) {
        return Pagina7(ctx);
    }
    return {Esecutore::StampaReportSelezione, senzaParametri[riga], {}, {}};
}

// Page 4 is the declaration of group "A" operators, page 5 the sworn statement of the others.
bool PaginaStampabile(const platform::Contesto& ctx, int riga)
{
    const bool gruppoA = ctx.GrupOpe == QLatin1String("A");
    // An operator of group "A" gets rows 0, 1, 2, 3 and 5, any other operator rows 0, 1, 2, 4 and
    // 5.
    return !(riga == 3 && !gruppoA) && !(riga == 4 && gruppoA);
}

// The flag is raised before the call so that a runner can lower it to report a failure. With no
// runner the result is false and the whole print counts as incomplete.
bool Esegui(platform::Contesto& ctx, const ServiziStampaR1& servizi, const ChiamataPaginaR1& chiamata)
{
    ctx.StampaEseguita = true;
    return servizi.esegui ? servizi.esegui(chiamata) : false;
}

// The check-list page, which belongs to the check lists' own reports: while its report file is not
// in the program folder the print says so and goes on.
bool StampaCheckList(platform::Contesto& ctx, const ServiziStampaR1& servizi, long idOperazione,
                     const QString& periodo, const QString& tipoStampa)
{
    frame::MostraMessaggioDebug(ctx, QStringLiteral("SE DEVI MODIFICARE LA DATA LO FAI QUI"));
    if (!QFileInfo::exists(ctx.PercorsoInCartellaProgramma(ReportCheckList + QStringLiteral(".rpt")))) {
        ctx.messaggi.Mostra(QStringLiteral("Il file di stampa della Check List \"") + ReportCheckList +
                                QStringLiteral(".rpt\" non è presente nella cartella del programma: la pagina "
                                               "della Check List non viene stampata."),
                            QString(), platform::Icona::Informazione);
        // Counts as printed, so a missing check-list file alone does not make the print
        // incomplete.
        return true;
    }
    // Today's date from the context, unlike the page of the supporting documents, which carries
    // ctx.DataStampa.
    const QString dataStampa = ctx.Oggi().toString(QStringLiteral("dd/MM/yyyy"));
    ctx.FormuleReport = {Formula(QStringLiteral("ParDataDiStampa"), dataStampa),
                         Formula(QStringLiteral("ParDenomProgetto"), rules::LeggiDenCorso(ctx)),
                         Formula(QStringLiteral("ParNumeroDiPratica"), ctx.NumPratica),
                         Formula(QStringLiteral("ParTipoDiCheckList"), periodo),
                         Formula(QStringLiteral("ParTipoStampa"), tipoStampa)};
    // The report is narrowed to one operation and one period; the period is also printed through
    // ParTipoDiCheckList.
    return Esegui(ctx, servizi,
                  {Esecutore::StampaReport,
                   ReportCheckList,
                   {{QStringLiteral("IdOperazione"), static_cast<qlonglong>(idOperazione)},
                    {QStringLiteral("Periodo"), periodo}},
                   ctx.FormuleReport});
}

void MostraErrore(platform::Contesto& ctx, const platform::Errore& errore)
{
    ctx.messaggi.Mostra(QString::number(errore.Numero()) + QStringLiteral(" - ") + errore.Descrizione());
}

} // namespace

// The returned function keeps references to the context and the report control, so both must
// outlive it.
EsecutorePaginaR1 EsecutoreProgramma(platform::Contesto& ctx, platform::Report& controllo)
{
    return [&ctx, &controllo](const ChiamataPaginaR1& chiamata) {
        if (chiamata.esecutore == Esecutore::StampaReport) {
            // The runner sets the go-ahead only when the report ran, also in debug mode.
            ctx.StampaEseguita = false;
            frame::StampaReport(ctx, chiamata.report, chiamata.selezione, controllo, chiamata.formule);
        } else {
            // Here the flag keeps the true set by Esegui unless the runner changes it.
            frame::StampaReportSelezione(ctx, chiamata.report, chiamata.selezione, controllo);
        }
        return ctx.StampaEseguita;
    };
}

// Blocks the calling thread and handles no events while it waits.
void Attendi(int secondi)
{
    QElapsedTimer trascorso;
    trascorso.start();
    const qint64 durata = static_cast<qint64>(secondi) * 1000;
    while (trascorso.elapsed() < durata) {
        QThread::msleep(static_cast<unsigned long>(durata - trascorso.elapsed()));
    }
}

namespace {

// The column name goes into the SQL text, so callers pass fixed names. The answer is also true
// when the practice has no activity at all, since only a row holding 'S' makes it false.
bool NessunCorsoCon(platform::Contesto& ctx, const QString& campo)
{
    return !rules::interno::HaRighe(Db(ctx),
                                    QStringLiteral("SELECT 1 FROM Corsi WHERE GrupOpe = ? AND Operatore = ? "
                                                   "AND AnnGest = ? AND NumPratica = ? AND ") +
                                        campo + QStringLiteral(" = 'S'"),
                                    {ctx.GrupOpe, Numero(ctx.Operatore), ctx.AnnGest, ctx.NumPratica});
}

} // namespace

bool NessunCorsoCertificato(platform::Contesto& ctx)
{
    return NessunCorsoCon(ctx, QStringLiteral("Certificato"));
}

bool NessunCorsoRendicontato(platform::Contesto& ctx)
{
    return NessunCorsoCon(ctx, QStringLiteral("Rendicontato"));
}

QString TestoNonNullo(const QVariant& valore)
{
    return frame::FormattaCampo(valore, QStringLiteral("str"));
}

QString LeggiDenominazioneComune(platform::Contesto& ctx, const QString& codice)
{
    return documents::DecodificaComune(ctx, codice).first;
}

// Anything but "Bozza" gives "ORIGINALE", even "COPIA"; that is why EseguiStampaR1 sets the copy's
// text itself.
QString TipoStampaModulo(const platform::Contesto& ctx)
{
    return ctx.TipoStampa == QLatin1String("Bozza") ? QStringLiteral("BOZZA") : QStringLiteral("ORIGINALE");
}

// Runs one print, either the whole form or the section named in the context. Page failures are
// collected instead of stopping the run, while a platform::Errore ends it; both give Incompleta.
EsitoStampaR1 StampaModelloR1(platform::Contesto& ctx, const QString& tipoStampaModulo,
                              const ServiziStampaR1& servizi)
{
    if (ctx.SezioneDaStampare == SezioneDestinatari) {
        ctx.messaggi.Mostra(
            QStringLiteral("La sezione 5-A (Elenco destinatari) non ha una pagina nella stampa "
                           "del Mod. R/1: non viene stampato nulla."),
            QString(), platform::Icona::Informazione);
        return EsitoStampaR1::NessunaPagina;
    }
    if (ctx.SezioneDaStampare == SezioneTutte) {
        // From here on an empty section means the whole form. The change stays in the context
        // after the return.
        ctx.SezioneDaStampare.clear();
    }
    const bool singola = !ctx.SezioneDaStampare.isEmpty();
    int inizio = 0;
    for (int riga = 0; riga < static_cast<int>(std::size(Pagine)); ++riga) {
        // No row has an empty section, so a whole print keeps the start at row 0.
        if (Pagine[riga].sezione == ctx.SezioneDaStampare) {
            inizio = riga;
        }
    }

    bool completa = true;
    try {
        bool fine = false;
        for (int riga = inizio; riga < static_cast<int>(std::size(Pagine)) && !fine; ++riga) {
            if (!PaginaStampabile(ctx, riga)) {
                continue;
            }
            Avanza(servizi, 0);
            Mostra(servizi.mostraPagina, Pagine[riga].testo);
            // Building the call may query or update the database, so it stays inside the try and
            // follows the progress text.
            const ChiamataPaginaR1 chiamata = PaginaDi(ctx, riga);
            // Esegui stands on the left of the && so that the page is printed even when an earlier
            // one failed; the other way round, the first failure would skip all later pages.
            completa = Esegui(ctx, servizi, chiamata) && completa;
            // The supporting documents are the last row: a single section leaves at once, without
            // the pause, while a whole print pauses, fills the progress and goes on to the check
            // list.
            if (riga == PaginaGiustificativi) {
                if (singola) {
                    break;
                }
                Pausa(servizi, 1);
                Avanza(servizi, 100);
                continue;
            }
            Avanza(servizi, 100);
            // The front page pauses before it ends a single section too.
            if (riga == 0) {
                Pausa(servizi, 1);
            }
            fine = singola;
            // Row 0 has already paused above. In a whole print each page therefore pauses once,
            // and in a single-section print only the front page does.
            if (!fine && riga != 0) {
                Pausa(servizi, 1);
            }
        }
        // The check list has no row in Pagine and belongs only to the whole form.
        if (!singola) {
            Mostra(servizi.mostraPagina, TestoCheckList);
            // Read inside the try as well, so a failed lookup ends the print as incomplete. The
            // identifier also stays in the context.
            ctx.IdOperazione = rules::LeggiIdOperazione(ctx);
            completa =
                StampaCheckList(ctx, servizi, ctx.IdOperazione, QStringLiteral("R"), tipoStampaModulo) &&
                completa;
            Pausa(servizi, 1);
            Avanza(servizi, 100);
        }
    } catch (const platform::Errore& errore) {
        // The pages still to come and the check list are skipped once an error arrives here.
        MostraErrore(ctx, errore);
        completa = false;
    }
    if (!completa) {
        // Only the progress text is changed here; the message box about an incomplete print is
        // left to EseguiStampaR1.
        Mostra(servizi.mostraPagina, QStringLiteral("Stampa MOD. R/1 non completata."));
        Avanza(servizi, 0);
        return EsitoStampaR1::Incompleta;
    }
    Mostra(servizi.mostraPagina, QStringLiteral("Stampa MOD. R/1 eseguita."));
    ctx.messaggi.Mostra(QStringLiteral("Stampa completata."), QStringLiteral("TORVEXIN"),
                        platform::Icona::Informazione);
    Avanza(servizi, 0);
    return EsitoStampaR1::Completa;
}

// Recomputes, for each partner with stamped documents in the current activity, the total written
// on that partner's shares. DocumentiVidimatiOper is only a work table, emptied before and after
// use. Everything runs in one transaction, confirmed at the end, so a failure halfway leaves the
// earlier totals in place.
void AggiornaDocumentiVidimati(platform::Contesto& ctx)
{
    try {
        platform::Database& db = Db(ctx);
        const QVariant attivita = static_cast<qlonglong>(ctx.IdAttivita);
        platform::Transazione transazione(db);
        // Rows of another activity left in the work table would be added to this one's totals.
        db.Esegui(QStringLiteral("DELETE FROM DocumentiVidimatiOper"));
        // DISTINCT makes a count repeated on several shares of one document weigh once. If
        // document 7 states 3 on two shares and document 8 states 2, the partner's total is 5, not
        // 8.
        db.Esegui(
            QStringLiteral(
                "INSERT INTO DocumentiVidimatiOper (GrupOpePartner, OperatorePartner, ProgrGiustificativo, "
                "NumDocVidimati) SELECT DISTINCT Giustificativi.GrupOpePartner, "
                "Giustificativi.OperatorePartner, QuoteParte.ProgrGiustificativo, QuoteParte.NumDocVidimati "
                "FROM Giustificativi INNER JOIN QuoteParte "
                "ON Giustificativi.ProgrGiustificativo = QuoteParte.ProgrGiustificativo "
                "AND Giustificativi.Operatore = QuoteParte.Operatore "
                "AND Giustificativi.GrupOpe = QuoteParte.GrupOpe "
                "WHERE QuoteParte.NumDocVidimati IS NOT NULL AND QuoteParte.IdAttivita = ?"),
            {attivita});
        // Only this activity's shares take this activity's totals; a holder that no longer states a
        // count keeps no total of an earlier print.
        db.Esegui(QStringLiteral("UPDATE QuoteParte SET NumDocVidimatiTotOper = NULL WHERE IdAttivita = ?"),
                  {attivita});
        platform::Istruzione totali(
            db,
            QStringLiteral("SELECT GrupOpePartner, OperatorePartner, SUM(NumDocVidimati) AS TotaleVidimato "
                           "FROM DocumentiVidimatiOper GROUP BY GrupOpePartner, OperatorePartner "
                           "ORDER BY GrupOpePartner, OperatorePartner"));
        // IS instead of = lets a document without a partner match its own NULL group; with = that
        // total would never be written. The statement is prepared once and bound again for each
        // partner.
        platform::Istruzione aggiorna(
            db, QStringLiteral("UPDATE QuoteParte SET NumDocVidimatiTotOper = ? WHERE IdAttivita = ? "
                               "AND EXISTS (SELECT 1 FROM Giustificativi "
                               "WHERE Giustificativi.GrupOpe = QuoteParte.GrupOpe "
                               "AND Giustificativi.Operatore = QuoteParte.Operatore "
                               "AND Giustificativi.ProgrGiustificativo = QuoteParte.ProgrGiustificativo "
                               "AND Giustificativi.GrupOpePartner IS ? "
                               "AND Giustificativi.OperatorePartner IS ?)"));
        while (totali.Avanza()) {
            // The binding order follows the question marks: total, activity, partner group,
            // partner operator.
            aggiorna.LegaTutti({totali.Valore(2), attivita, totali.Valore(0), totali.Valore(1)});
            aggiorna.Esegui();
        }
        // Done after the loop has read the last total, because the loop reads from this same
        // table.
        db.Esegui(QStringLiteral("DELETE FROM DocumentiVidimatiOper"));
        transazione.Conferma();
    } catch (const platform::Errore& errore) {
        MostraErrore(ctx, errore);
        if (ctx.ModalitaDebug()) {
            ctx.messaggi.Mostra(QStringLiteral("Resume Debug"));
        }
    }
}

// Marks the activities of the practice as sent and dates their print. Returns true only when both
// updates found rows and the transaction was confirmed; in the other cases the user has already
// seen a message.
bool SegnaRendicontoStampato(platform::Contesto& ctx)
{
    try {
        platform::Database& db = Db(ctx);
        const QString condizione =
            QStringLiteral(" WHERE GrupOpe = ? AND Operatore = ? AND AnnGest = ? AND CodDiret = ? "
                           "AND NumPratica = ? AND NumDetermina = ?");
        // Same order as the question marks of condizione. Each update puts its new value in front,
        // because the SET parameter comes before those of the WHERE.
        const QVariantList chiave = {ctx.GrupOpe,          Numero(ctx.Operatore),    ctx.AnnGest,
                                     Numero(ctx.CodDiret), ctx.NumPratica.trimmed(), ctx.NumDetermina};
        platform::Transazione transazione(db);
        const int segnate = db.Esegui(QStringLiteral("UPDATE Corsi SET RendicontoTrasmesso = ?") + condizione,
                                      QVariantList{true} + chiave);
        const int datate = db.Esegui(QStringLiteral("UPDATE Corsi SET DataStampa = ?") + condizione,
                                     QVariantList{ctx.DataStampa} + chiave);
        // Returning without Conferma leaves nothing written.
        if (segnate == 0 || datate == 0) {
            ctx.messaggi.Mostra(
                QStringLiteral("La stampa definitiva del Mod. R/1 non è stata registrata: nessuna "
                               "attività della pratica ") +
                    ctx.NumPratica + QStringLiteral(" corrisponde alla determina ") + ctx.NumDetermina +
                    QStringLiteral(".\r\nContattare il servizio di assistenza "
                                   "K.M.V. riportando questo messaggio."),
                QStringLiteral("TORVEXIN"), platform::Icona::Critico);
            return false;
        }
        transazione.Conferma();
        return true;
    } catch (const platform::Errore& errore) {
        ctx.messaggi.Mostra(QStringLiteral("SegnaRendicontoStampato - ") +
                                platform::NumeroEDescrizione(errore),
                            QStringLiteral("TORVEXIN"), platform::Icona::Critico);
        return false;
    }
}

// The returned outcome is that of the first run: a failed copy or a failed registration shows its
// own message but does not change it.
EsitoStampaR1 EseguiStampaR1(platform::Contesto& ctx, const ServiziStampaR1& servizi)
{
    const bool bozza = ctx.TipoStampa == QLatin1String("Bozza");
    QString tipoModulo = TipoStampaModulo(ctx);
    Mostra(servizi.mostraTipo, QStringLiteral("Tipo stampa : ") + tipoModulo);
    const EsitoStampaR1 esito = StampaModelloR1(ctx, tipoModulo, servizi);
    if (bozza) {
        // A draft rearms the question at the end, so the next complete definitive print asks for
        // confirmation again.
        ctx.StampaDefinitiva = false;
    }
    if (esito == EsitoStampaR1::Incompleta) {
        ctx.messaggi.Mostra(
            QStringLiteral("La stampa del Mod. R/1 non è completa: una o più pagine non sono state "
                           "stampate.\r\nRipetere la stampa."),
            QStringLiteral("TORVEXIN"), platform::Icona::Esclamazione);
    }
    // Drafts, incomplete prints and the section without a page stop here, with no copy and no
    // registration. The section is cleared so that it does not limit the next print.
    if (bozza || esito != EsitoStampaR1::Completa) {
        ctx.SezioneDaStampare.clear();
        return esito;
    }
    Pausa(servizi, 2);
    if (ctx.messaggi.Mostra(QStringLiteral("Stampare una COPIA del Mod.R1 appena stampato in ORIGINALE?"),
                            QStringLiteral("Stampa Mod.R1 COPIA"), platform::Icona::Informazione,
                            platform::Pulsanti::SiNo) == platform::Risposta::Si) {
        // The local text reaches the check list, and the context value reaches the page of the
        // supporting documents.
        tipoModulo = QStringLiteral("COPIA");
        ctx.TipoStampa = QStringLiteral("COPIA");
        try {
            rules::PreparaStampaR1(ctx, ctx.TipoStampa, ctx.DataStampa);
            Mostra(servizi.mostraTipo, QStringLiteral("Tipo stampa : COPIA"));
            // The copy is therefore a whole print, even when the first run covered one section.
            ctx.SezioneDaStampare.clear();
            if (StampaModelloR1(ctx, tipoModulo, servizi) != EsitoStampaR1::Completa) {
                ctx.messaggi.Mostra(QStringLiteral("La stampa della COPIA del Mod. R/1 non è completa."),
                                    QStringLiteral("TORVEXIN"), platform::Icona::Esclamazione);
            }
        } catch (const platform::Errore& errore) {
            // A failing copy does not prevent the confirmation of the original below.
            MostraErrore(ctx, errore);
        }
    }
    ctx.SezioneDaStampare.clear();
    // Only the first definitive print asks whether it came out right.
    if (!ctx.StampaDefinitiva) {
        // Set before the question, so answering No also counts as asked; only a draft print resets
        // it here.
        ctx.StampaDefinitiva = true;
        // The order of the && matters: the database is written only after a Yes, and the context
        // is marked as sent only when that write succeeded.
        if (ctx.messaggi.Mostra(QStringLiteral("La stampa è avvenuta correttamente?"),
                                QStringLiteral("TORVEXIN"), platform::Icona::Informazione,
                                platform::Pulsanti::SiNo) == platform::Risposta::Si &&
            SegnaRendicontoStampato(ctx)) {
            ctx.RendicontoTrasmesso = true;
        }
    }
    return esito;
}

} // namespace finalreport
