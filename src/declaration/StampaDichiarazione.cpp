/*
 * Prints the periodic expense declaration and, once the user confirms, registers it.
 * EseguiStampaDichiarazione drives the work: it freezes the free shares by stamping them with the
 * period code, runs the reports through the EsecutoreReport it is given, asks for confirmation,
 * then records the print and commits. The freeze has to come before the reports, because they
 * select shares by that stamp. Freeze and registration share one outer transaction, which is
 * confirmed only after the user says yes. A period already registered is printed again without
 * freezing or recording anything.
 */
#include "declaration/StampaDichiarazione.h"

#include <QDateTime>

#include "declaration/ChiavePratica.h"
#include "frame/Formattazione.h"
#include "frame/StampaReport.h"
#include "platform/Centesimi.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "rules/RicerchePratica.h"

namespace declaration {

namespace {

const QString FineRiga = QStringLiteral("\r\n");
const QString Vuoto = QStringLiteral("VUOTO");

// Builds the "name;value;True" text used for report formulas: TOTALE with 1.234,50 becomes
// "TOTALE;1.234,50;True".
QString Formula(const QString& nome, const QString& valore)
{
    return nome + QLatin1Char(';') + valore + QStringLiteral(";True");
}

QString Importo(double valore)
{
    return frame::FormattaImporto(valore, QStringLiteral("#,##0.00"));
}

// Display form with the period first, such as "2/2023". It does not sort by time; comparisons use
// CodicePeriodo, which puts the year first.
QString AnnoPeriodo(const platform::Contesto& ctx)
{
    return ctx.Periodo + QLatin1Char('/') + ctx.AnnoSolare;
}

// The shares a print freezes: the activity's free shares whose document, matched on its whole
// key, has a payment date on or before the period's end.
const QString CondizioneCongelamento = QStringLiteral(
    " WHERE QuoteParte.IdAttivita = ? AND QuoteParte.PeriodoStampato = 'VUOTO' AND EXISTS (SELECT 1 FROM "
    "Giustificativi WHERE Giustificativi.GrupOpe = QuoteParte.GrupOpe AND Giustificativi.Operatore = "
    "QuoteParte.Operatore AND Giustificativi.ProgrGiustificativo = QuoteParte.ProgrGiustificativo AND "
    "date(Giustificativi.DataQuietanza) <= ?)");

// One line of TitolariAttivita: the partner key of the documents, the sum of their shares, and
// partner as "NO" when that key is the operator holding the shares, "SI" otherwise.
struct Titolare
{
    QString gruppo;
    qlonglong operatore = 0;
    double totale = 0;
    QString partner;
};

// Documents of one partner may carry different names, so the ORDER BY on the document key makes
// the choice repeatable: the first document wins. The search covers all activities, not just the
// one being printed.
QString DenominazioneSedePartner(platform::Database& db, const QString& gruppo, qlonglong operatore)
{
    return db
        .ValoreScalare(
            QStringLiteral("SELECT DenominazioneSede FROM Giustificativi WHERE GrupOpePartner = ? "
                           "AND OperatorePartner = ? ORDER BY GrupOpe, Operatore, ProgrGiustificativo "
                           "LIMIT 1"),
            {gruppo, operatore})
        .toString();
}

std::vector<Titolare> TitolariAttivita(platform::Database& db, long idAttivita, const QString& codice)
{
    // Compares the two keys as joined text: group "A" with operator 12 is "A12" on both sides and
    // gives 'NO'. COALESCE turns a missing half into empty text, so the other half is still
    // compared. The expression is used both in the SELECT and in the GROUP BY and must be the same
    // in both.
    static const QString partner =
        QStringLiteral("CASE WHEN COALESCE(Giustificativi.GrupOpePartner, '') || "
                       "COALESCE(Giustificativi.OperatorePartner, '') "
                       "= QuoteParte.GrupOpe || QuoteParte.Operatore THEN 'NO' ELSE 'SI' END");
    platform::Istruzione righe(
        db, QStringLiteral("SELECT Giustificativi.GrupOpePartner, Giustificativi.OperatorePartner, "
                           "SUM(QuoteParte.QuotaParteEuro), ") +
                partner +
                QStringLiteral(
                    " AS Partner FROM Giustificativi INNER JOIN QuoteParte ON "
                    "Giustificativi.ProgrGiustificativo = QuoteParte.ProgrGiustificativo AND "
                    "Giustificativi.Operatore = QuoteParte.Operatore AND Giustificativi.GrupOpe = "
                    "QuoteParte.GrupOpe WHERE QuoteParte.IdAttivita = ? AND QuoteParte.PeriodoStampato "
                    "<= ? GROUP BY Giustificativi.GrupOpePartner, Giustificativi.OperatorePartner, ") +
                partner +
                QStringLiteral(
                    " ORDER BY Partner, Giustificativi.GrupOpePartner, Giustificativi.OperatorePartner"));
    // The period code keeps the shares frozen in this period or before. Free shares hold 'VUOTO',
    // which sorts after codes that start with a digit, so they stay out of the totals.
    righe.LegaTutti({static_cast<qlonglong>(idAttivita), codice});
    std::vector<Titolare> titolari;
    while (righe.Avanza()) {
        titolari.push_back({righe.Testo(0), righe.Intero(1), righe.Reale(2), righe.Testo(3)});
    }
    return titolari;
}

// The partial certificates of the activity: none when only the operator holds its shares. False
// when a report failed; a failure of the data ends the certificates of the activity only.
bool StampaDichiarazioneParziale(platform::Contesto& ctx, long idAttivita, const QDate& dataStampa,
                                 const EsecutoreReport& esegui)
{
    // The work has two stages: all certificates are first prepared from the database, then
    // printed. A retry therefore repeats only the reading and can't print a certificate twice.
    platform::Database& db = *ctx.DatabaseAperto;
    std::vector<ChiamataReport> chiamate;
    const int tentativi = ctx.ModalitaDebug() ? 2 : 1;
    for (int tentativo = 0; tentativo < tentativi; ++tentativo) {
        try {
            // A failed first attempt may have left some calls in the list; starting empty keeps
            // them from being doubled by the second.
            chiamate.clear();
            const std::vector<Titolare> titolari = TitolariAttivita(db, idAttivita, CodicePeriodo(ctx));
            // The lone "NO" line means the operator itself holds everything, so there is no
            // partner to certify. With two lines, one "NO" and one "SI", both get a certificate,
            // the operator's included.
            if (titolari.empty() ||
                (titolari.size() == 1 && titolari.front().partner == QLatin1String("NO"))) {
                return true;
            }
            for (const Titolare& titolare : titolari) {
                ChiamataReport chiamata;
                // Group A has its own report layout; the comparison ignores case, so "a" selects
                // it too.
                chiamata.nome = titolare.gruppo.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0
                                    ? QStringLiteral("RPT_MOD_CERT_PARZIALE_A")
                                    : QStringLiteral("RPT_MOD_CERT_PARZIALE");
                chiamata.formule = {
                    Formula(QStringLiteral("PARTNER"), titolare.partner),
                    Formula(QStringLiteral("DENOMINAZIONE"),
                            DenominazioneSedePartner(db, titolare.gruppo, titolare.operatore)),
                    Formula(QStringLiteral("TITOLO"), ctx.DenCorso),
                    Formula(QStringLiteral("PERIODO"), ctx.FinePeriodo),
                    Formula(QStringLiteral("TOTALE"), Importo(titolare.totale)),
                    Formula(QStringLiteral("DATA"), dataStampa.toString(QStringLiteral("dd/MM/yyyy"))),
                    Formula(QStringLiteral("ANNO_SOLARE"), AnnoPeriodo(ctx)),
                    Formula(QStringLiteral("FORFAITSN"),
                            QStringLiteral(
                                "di avvalersi del regime forfetario di imputazione dei costi indiretti,")),
                };
                chiamate.push_back(std::move(chiamata));
            }
            // Ends the attempts after a successful reading; without it debug mode would read
            // everything a second time.
            break;
        } catch (const platform::Errore& errore) {
            MostraErroreStampa(ctx, QStringLiteral("StampaDichiarazioneParziale"), errore);
            // After the last failed attempt the list is empty, so the loop below prints nothing
            // and the method returns true. The caller then goes on with the other reports of this
            // activity.
            chiamate.clear();
        }
    }
    for (const ChiamataReport& chiamata : chiamate) {
        if (!esegui(chiamata)) {
            return false;
        }
    }
    return true;
}

} // namespace

// The message reads "Errore in Form.StampaDichiarazionediSpesa::Compila_Copertina :12 - text" for
// error number 12. The procedure name is passed by the caller, so it has to be kept right at each
// catch.
void MostraErroreStampa(platform::Contesto& ctx, const QString& procedura, const platform::Errore& errore)
{
    ctx.messaggi.Mostra(QStringLiteral("Errore in Form.StampaDichiarazionediSpesa::") + procedura +
                            QStringLiteral(" :") + QString::number(errore.Numero()) + QStringLiteral(" - ") +
                            errore.Descrizione(),
                        QStringLiteral("ERRORE"), platform::Icona::Critico);
}

// The returned function holds references to ctx and controllo, not copies, so both must outlive
// it.
EsecutoreReport EsecutoreStampaReport(platform::Contesto& ctx, platform::Report& controllo)
{
    return [&ctx, &controllo](const ChiamataReport& chiamata) {
        // The query parameters travel on the control, not as an argument of StampaReport. They are
        // set before the run and cleared after it, so that a later report doesn't inherit them.
        controllo.parametriQuery = chiamata.parametriQuery;
        // The runner sets the flag only when the report ran, also in debug mode.
        ctx.StampaEseguita = false;
        frame::StampaReport(ctx, chiamata.nome, chiamata.selezione, controllo, chiamata.formule);
        controllo.parametriQuery.clear();
        return ctx.StampaEseguita;
    };
}

// Year then period, so that codes compare as text in time order: "2023" with "2" gives "20232",
// which is below "20241". This holds as long as years and periods each keep the same number of
// characters.
QString CodicePeriodo(const platform::Contesto& ctx)
{
    return ctx.AnnoSolare + ctx.Periodo;
}

// Stamps the free shares of the activity with the current period code and logs their keys in
// ChiaviQQPPstampate. The count, the insert and the update all use CondizioneCongelamento, so they
// must see the same data. Shares already stamped fail its 'VUOTO' test, so an earlier period's
// stamp is not overwritten.
Congelamento CongelaQuoteParteStampate(platform::Contesto& ctx, long idAttivita)
{
    platform::Database& db = *ctx.DatabaseAperto;
    const QString codice = CodicePeriodo(ctx);
    // In the order of the placeholders in CondizioneCongelamento. The insert and the update have
    // one more placeholder before it, so they put the code in front of this list.
    const QVariantList valori = {static_cast<qlonglong>(idAttivita), ctx.DataFinePeriodo};
    Congelamento esito;
    // Counted before the update, since afterwards the same condition would no longer find these
    // shares.
    esito.estratte =
        db.ValoreScalare(QStringLiteral("SELECT count(*) FROM QuoteParte") + CondizioneCongelamento, valori)
            .toLongLong();
    if (ctx.ModalitaDebug()) {
        ctx.messaggi.Mostra(QStringLiteral("Il numero di QQPP estratte è ") +
                            QString::number(esito.estratte));
    }
    platform::Transazione transazione(db);
    // The keys first, with the same condition, so that the log holds exactly the shares frozen.
    db.Esegui(
        QStringLiteral("INSERT INTO ChiaviQQPPstampate (IdAttivita, CodGiustificativo, PeriodoStampato) "
                       "SELECT IdAttivita, CodGiustificativo, ? FROM QuoteParte") +
            CondizioneCongelamento,
        QVariantList{codice} + valori);
    // Has to follow the insert: it replaces the 'VUOTO' that the condition looks for, so in the
    // opposite order the log would stay empty.
    db.Esegui(QStringLiteral("UPDATE QuoteParte SET PeriodoStampato = ?") + CondizioneCongelamento,
              QVariantList{codice} + valori);
    transazione.Conferma();
    // Counts all the keys logged for this activity and period, not just those of this run, so
    // salvate can be higher than estratte.
    esito.salvate =
        db.ValoreScalare(QStringLiteral("SELECT count(*) FROM ChiaviQQPPstampate WHERE IdAttivita = ? "
                                        "AND PeriodoStampato = ?"),
                         {static_cast<qlonglong>(idAttivita), codice})
            .toLongLong();
    if (ctx.ModalitaDebug()) {
        ctx.messaggi.Mostra(QStringLiteral("Il numero di QQPP salvate è ") + QString::number(esito.salvate));
    }
    return esito;
}

// Adds the row without looking for an existing one; EseguiStampaDichiarazione gets here only when
// the period was not registered at the start. The print date is stored as dd/MM/yyyy text, which
// doesn't sort by date.
void RegistraStampaAvvenuta(platform::Contesto& ctx, const QDate& dataStampa)
{
    ctx.DatabaseAperto->Esegui(
        QStringLiteral(
            "INSERT INTO Dichiarazioni_Stampate (GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, "
            "AnnGest, NumPratica, DataStampa) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {ctx.GrupOpe, Numero(ctx.Operatore), ctx.AnnoSolare, ctx.Periodo, Numero(ctx.CodDiret), ctx.AnnGest,
         ctx.NumPratica, dataStampa.toString(QStringLiteral("dd/MM/yyyy"))});
}

// Tests the same seven columns that RegistraStampaAvvenuta fills, leaving out DataStampa, so a
// print made on any day counts.
bool StampaGiaRegistrata(platform::Contesto& ctx)
{
    return ctx.DatabaseAperto
               ->ValoreScalare(
                   QStringLiteral("SELECT EXISTS (SELECT 1 FROM Dichiarazioni_Stampate WHERE GrupOpe = ? "
                                  "AND Operatore = ? AND AnnoSolare = ? AND Periodo = ? AND CodDiret = ? "
                                  "AND AnnGest = ? AND NumPratica = ?)"),
                   {ctx.GrupOpe, Numero(ctx.Operatore), ctx.AnnoSolare, ctx.Periodo, Numero(ctx.CodDiret),
                    ctx.AnnGest, ctx.NumPratica})
               .toLongLong() != 0;
}

// Without declared shares the total reads as zero and nullo is set.
// StampaDichiarazionePeriodicaNew uses nullo, not the total, to stop after the certificate.
Copertina Compila_Copertina(platform::Contesto& ctx, long idAttivita)
{
    Copertina copertina;
    copertina.periodo = Formula(QStringLiteral("PERIODO"), ctx.FinePeriodo);
    const std::optional<double> somma = SommaQuoteDichiarate(ctx, idAttivita);
    copertina.nullo = !somma;
    copertina.totale = Formula(QStringLiteral("TOTALE"), Importo(somma.value_or(0.0)));
    return copertina;
}

// An empty result means no shares at all, which is different from a sum of zero: shares of 100 and
// -100 give a value of 0.0, and the print goes on to the detailed reports. The source is joined
// into the text because SQL can't take a table name as a bound value; it needs the columns
// QuotaParteEuro, IdAttivita and PeriodoStampato.
std::optional<double> SommaQuoteDichiarate(platform::Contesto& ctx, long idAttivita, const QString& sorgente)
{
    // The source is one of the program's own names, never outside input.
    platform::Istruzione quote(ctx.BaseDatiAperta(),
                               QStringLiteral("SELECT QuotaParteEuro FROM ") + sorgente +
                                   QStringLiteral(" WHERE IdAttivita = ? AND PeriodoStampato <= ?"));
    quote.LegaTutti({static_cast<qlonglong>(idAttivita), CodicePeriodo(ctx)});
    platform::SommaImporti somma;
    bool trovate = false;
    while (quote.Avanza()) {
        trovate = true;
        somma.Aggiungi(quote.Valore(0));
    }
    return trovate ? std::optional<double>(somma.Valore()) : std::nullopt;
}

// Runs the certificate of the activity first, then for each activity of the project the partial
// certificates, the cost statement and the document list. The first report that fails ends the
// print with false, leaving the remaining ones out. It writes nothing itself: the shares must
// already be stamped, because the totals and the document list select them by period code.
bool StampaDichiarazionePeriodicaNew(platform::Contesto& ctx, long idAttivita, const QDate& dataStampa,
                                     const EsecutoreReport& esegui)
{
    const QString data = dataStampa.toString(QStringLiteral("dd/MM/yyyy"));
    const QString codice = CodicePeriodo(ctx);
    Copertina copertina;
    try {
        // Has its own catch so that the message names this step; the certificate needs the result
        // and can't be printed without it.
        copertina = ConUnNuovoTentativo(ctx, QStringLiteral("Compila_Copertina"),
                                        [&] { return Compila_Copertina(ctx, idAttivita); });
    } catch (const platform::Errore& errore) {
        MostraErroreStampa(ctx, QStringLiteral("Compila_Copertina"), errore);
        return false;
    }
    try {
        ChiamataReport certificato;
        certificato.nome = QStringLiteral("RPT_MOD_CERT_SPESA");
        certificato.selezione = {{QStringLiteral("GrupOpe"), ctx.GrupOpe},
                                 {QStringLiteral("Operatore"), Numero(ctx.Operatore)}};
        certificato.formule = {Formula(QStringLiteral("GRUPPO_A"), ctx.GrupOpe),
                               Formula(QStringLiteral("N_PRATICA"), ctx.NumPratica),
                               Formula(QStringLiteral("TITOLO"), ctx.DenCorso),
                               copertina.periodo,
                               copertina.totale,
                               Formula(QStringLiteral("DATA"), data),
                               Formula(QStringLiteral("ANNO_SOLARE"), AnnoPeriodo(ctx))};
        if (!esegui(certificato)) {
            return false;
        }
        // With no declared shares the certificate alone is a complete print, so this counts as
        // success and the user is still asked to confirm.
        if (copertina.nullo) {
            return true;
        }

        // All the activities of the project are listed before the first of their reports runs. The
        // total on the certificate, instead, covers only idAttivita.
        std::vector<long> attivita;
        platform::Istruzione corsi(*ctx.DatabaseAperto,
                                   QStringLiteral("SELECT IdAttivita FROM Corsi WHERE NumPratica = ? "
                                                  "ORDER BY ProgrAttivita, IdAttivita"));
        corsi.Lega(1, ctx.NumPratica);
        while (corsi.Avanza()) {
            attivita.push_back(static_cast<long>(corsi.Intero(0)));
        }
        // Macro cost item 60 is left out of the cost statement except for that one action.
        const bool escludi60 =
            ctx.CodAsse + QLatin1Char('.') + ctx.CodMisura + QLatin1Char('.') + ctx.CodAzione !=
            QLatin1String("E1.3.4");
        for (const long id : attivita) {
            if (!StampaDichiarazioneParziale(ctx, id, dataStampa, esegui)) {
                return false;
            }
            ChiamataReport conto;
            conto.nome = QStringLiteral("RPT_CONTO_ECONOMICO");
            conto.selezione = {{QStringLiteral("IdAttivita"), static_cast<qlonglong>(id)}};
            conto.formule = {Formula(QStringLiteral("ANNO_SOLARE"), AnnoPeriodo(ctx)),
                             Formula(QStringLiteral("PERIODO"), ctx.FinePeriodo.toUpper())};
            // The cost statement gets both the end date and the period code as query parameters,
            // while selezione limits it to the activity.
            conto.parametriQuery = {{QStringLiteral("FINE_PERIODO"), ctx.DataFinePeriodo},
                                    {QStringLiteral("CODICE_PERIODO"), codice},
                                    {QStringLiteral("ESCLUDI_60"), escludi60 ? 1 : 0}};
            if (!esegui(conto)) {
                return false;
            }
            ChiamataReport giustificativi;
            giustificativi.nome = QStringLiteral("RPT_GIUSTIFICATIVI");
            // The documents paid by the period's end, with shares frozen up to the period. The end is
            // the last moment of its day, so that a payment date stored with a time still counts.
            giustificativi.selezione = {
                {QStringLiteral("IdAttivita"), static_cast<qlonglong>(id)},
                {QStringLiteral("DataQuietanza"), QDateTime(ctx.DataFinePeriodo, QTime(23, 59, 59)),
                 platform::Confronto::MinoreUguale},
                {QStringLiteral("PeriodoStampato"), codice, platform::Confronto::MinoreUguale}};
            giustificativi.formule = {Formula(QStringLiteral("ANNO_SOLARE"),
                                              QStringLiteral("DICHIARAZIONE SPESA ") + AnnoPeriodo(ctx)),
                                      Formula(QStringLiteral("DATA"), data)};
            if (!esegui(giustificativi)) {
                return false;
            }
        }
        return true;
    } catch (const platform::Errore& errore) {
        MostraErroreStampa(ctx, QStringLiteral("StampaDichiarazionePeriodicaNew"), errore);
        return false;
    }
}

// Returns Registrata only when the print was confirmed by the user and committed. Fallita,
// Annullata and Ristampata all leave without calling Conferma on the outer transaction.
EsitoStampa EseguiStampaDichiarazione(platform::Contesto& ctx, const QDate& dataStampa,
                                      const EsecutoreReport& esegui)
{
    // The freeze and the reports work on the activity current when the print starts.
    const long idAttivita = ctx.IdAttivita;
    try {
        // Read once, before anything changes, because the same answer decides both whether to
        // freeze and whether to ask for the registration.
        const bool registrata = rules::EsisteDichiarazioneStampata(ctx);
        platform::Transazione transazione(*ctx.DatabaseAperto);
        // Must come before the reports: shares still marked 'VUOTO' would be missing from the
        // totals and the document list. On a reprint the shares keep the stamps of the first
        // print, so documents paid or entered later don't slip in.
        if (!registrata) {
            CongelaQuoteParteStampate(ctx, idAttivita);
        }
        if (!StampaDichiarazionePeriodicaNew(ctx, idAttivita, dataStampa, esegui)) {
            return EsitoStampa::Fallita;
        }
        if (registrata) {
            return EsitoStampa::Ristampata;
        }
        const platform::Risposta risposta = ctx.messaggi.Mostra(
            QStringLiteral(
                "Se la stampa è avvenuta correttamente, confermare l'operazione di registrazione.") +
                FineRiga +
                QStringLiteral("Solo a registrazione avvenuta sarà possibile procedere all'invio dei dati.") +
                FineRiga +
                QStringLiteral("Verificare attentamente la stampa prodotta, nel dubbio selezionare NO.") +
                FineRiga + QStringLiteral("Confermi la registrazione?"),
            QStringLiteral("Conferma avvenuta stampa."), platform::Icona::Nessuna, platform::Pulsanti::SiNo);
        // Any answer other than yes, closing the question included if it gives another value, ends
        // here with neither the freeze nor the registration confirmed.
        if (risposta != platform::Risposta::Si) {
            return EsitoStampa::Annullata;
        }
        // Committed together with the freeze, so that stamped shares and the registered print
        // can't exist one without the other.
        RegistraStampaAvvenuta(ctx, dataStampa);
        transazione.Conferma();
    } catch (const platform::Errore& errore) {
        MostraErroreStampa(ctx, QStringLiteral("SSCommandEseguiLaStampa_Click"), errore);
        return EsitoStampa::Fallita;
    }
    // Shown only after the commit, so the user isn't told of a registration that could still fail.
    ctx.messaggi.Mostra(QStringLiteral("Registrazione della stampa effettuata."),
                        QStringLiteral("Registrazione Stampa."), platform::Icona::Informazione);
    return EsitoStampa::Registrata;
}

} // namespace declaration
