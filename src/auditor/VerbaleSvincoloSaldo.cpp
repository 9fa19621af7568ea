/*
 * Prints a project's balance-release record and, the first time, builds the row it is printed
 * from. The click handler branches on whether that row exists: if it does, a copy is offered and
 * nothing else happens. Otherwise two confirmations, the instalment download, its archive, the
 * record's date and the insert follow in that order, and a step that fails stops the chain. Until
 * the insert is confirmed there is no row, so the next click starts the first print again.
 * Project, activity and operator come from the shared context, while login, menu state and report
 * control are lent by the caller.
 */
#include "auditor/VerbaleSvincoloSaldo.h"

#include <optional>

#include <QDir>
#include <QFileInfo>

#include "auditor/RatePratica.h"
#include "auditor/ServizioVerbale.h"
#include "frame/Formattazione.h"
#include "frame/PuliziaAvvio.h"
#include "frame/RoutineComuni.h"
#include "frame/SelezioneCorrente.h"
#include "frame/StampaReport.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/RichiestaServizio.h"
#include "platform/TestoAnsi.h"
#include "rules/RicerchePratica.h"
#include "rules/StatoRendiconto.h"
#include "frame/NomiFile.h"

namespace auditor {

namespace {

const QString TitoloStampa = QStringLiteral("Stampa verbale di svincolo saldo");
const QString Consiglio = QStringLiteral("Si consiglia di riprovare e, nel caso il problema non si risolvesse, di "
                                         "contattare l'assistenza tecnica riportando questo messaggio.");
// The instalments go into numbered column groups, Rata1 to Rata9, each with sigla, del and euro. A
// tenth instalment makes the compilation fail instead of being dropped from the record.
constexpr int MassimoRate = 9;

// Reads a date column through its trimmed text. A missing value and a text that frame::LeggiData
// cannot read both give an empty value, so a bad date leaves its column without a date and does
// not stop the compilation.
QVariant Data(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull()) {
        return QVariant();
    }
    const QVariant data = frame::LeggiData(valore.toString().trimmed());
    return data.isValid() ? QVariant(data.toDate()) : QVariant();
}

// Only builds the error, so the caller has to throw it. The argument is the name of the table
// where the row was looked for, and it ends up in the message shown to the user.
platform::Errore SenzaRiga(const QString& cosa)
{
    return platform::Errore(platform::Errore::NessunRecordCorrente,
                            QStringLiteral("Nessun record corrente (%1).").arg(cosa));
}

// The id of the run's alternative login when there is one, else a new login.
QString IdentificativoStampa(platform::Contesto& ctx, const ServiziStampaVerbale& servizi)
{
    // The alternative id wins whenever it is set, and then no login is started. The test runs
    // again at each call, so an id set between two requests is picked up by the second.
    if (!ctx.IdZelmoAlternativo.isEmpty()) {
        return ctx.IdZelmoAlternativo;
    }
    // Without a login callback the id is empty, which DataVerbaleServer treats before its first
    // request as a failed login.
    return servizi.richiestaIdZelmo ? servizi.richiestaIdZelmo() : QString();
}

// Writes the record's date on the server and reads it back; nothing when a step failed (its
// messages shown).
std::optional<QDate> DataVerbaleServer(platform::Contesto& ctx, const ServiziStampaVerbale& servizi)
{
    // The wait panel covers the login and the write. It is hidden before the failure message and
    // before the read, which runs without it.
    if (servizi.attesa) {
        servizi.attesa(true);
    }
    // This id serves the write alone; the read further down obtains its own, with a new login when
    // no alternative id is set.
    const QString id = IdentificativoStampa(ctx, servizi);
    if (id.isEmpty()) {
        if (servizi.attesa) {
            servizi.attesa(false);
        }
        ctx.messaggi.Mostra(QStringLiteral("Autenticazione non riuscita"), QStringLiteral("Lista pratiche"),
                            platform::Icona::Critico);
        return std::nullopt;
    }
    // The write has to come first, because the read that follows returns the date held by the
    // server, and that date goes into the record.
    const platform::EsitoServizio scrittura = platform::EseguiRichiesta(
        ctx,
        RichiestaDaChiave(ctx, QStringLiteral("SCRIVIDATAVERBALE"), CorpoRichiestaVerbale(ctx, id),
                          platform::ParoleErrore::ErroreMaiuscolo),
        servizi.osservatore);
    if (servizi.attesa) {
        servizi.attesa(false);
    }
    if (!scrittura.riuscita) {
        return std::nullopt;
    }
    // An empty id is sent as it is: the server answers for the date it holds.
    const platform::EsitoServizio lettura = platform::EseguiRichiesta(
        ctx,
        RichiestaDaChiave(ctx, QStringLiteral("LEGGIDATAVERBALE"),
                          CorpoRichiestaVerbale(ctx, IdentificativoStampa(ctx, servizi)),
                          platform::ParoleErrore::ErroreMaiuscolo),
        servizi.osservatore);
    if (!lettura.riuscita) {
        return std::nullopt;
    }
    // An answer that is not a date stops the print here, after the server has already carried out
    // the write. A new attempt goes through both requests again.
    const QVariant data = frame::LeggiData(lettura.risposta.trimmed());
    if (!data.isValid()) {
        ctx.messaggi.Mostra(QStringLiteral("Si è verificato un errore nello sarico dei dati non è possibile "
                                           "effettuare la stampa.") +
                                QStringLiteral("\r\n") + Consiglio,
                            TitoloStampa, platform::Icona::Critico);
        return std::nullopt;
    }
    return data.toDate();
}

// Keeps the downloaded instalment file of the first print: written whole or not at all.
void ArchiviaRate(platform::Contesto& ctx, const QStringList& righe)
{
    // The whole content is put together in memory before the disk is touched. Each line gets its
    // own CR LF, the last one included, and an empty list gives an empty content.
    QByteArray contenuto;
    for (const QString& riga : righe) {
        contenuto += platform::TestoAnsi::Codifica(riga) + QByteArrayLiteral("\r\n");
    }
    // The path depends only on the project number, so a repeated first print of the same project
    // writes to the same file. The folder is created before the write that needs it.
    const QString percorso = PercorsoArchivioRate(ctx);
    platform::FileSicuro::CreaCartella(QFileInfo(percorso).absolutePath());
    platform::FileSicuro::Scrivi(percorso, contenuto);
}

// Enables the menu again on every way out.
class MenuOccupato
{
public:
    // Disables the menu at construction and enables it in the destructor, so the early returns of
    // the first print need no call of their own. An empty callback is skipped on both sides.
    explicit MenuOccupato(const ServiziStampaVerbale& servizi) : m_servizi(servizi)
    {
        if (m_servizi.occupato) {
            m_servizi.occupato(true);
        }
    }
    ~MenuOccupato()
    {
        if (m_servizi.occupato) {
            m_servizi.occupato(false);
        }
    }
    // A copy would enable the menu when it was destroyed, while the work of the first guard was
    // still going on.
    MenuOccupato(const MenuOccupato&) = delete;
    MenuOccupato& operator=(const MenuOccupato&) = delete;

private:
    // Held by reference: the services must outlive the guard.
    const ServiziStampaVerbale& m_servizi;
};

} // namespace

// The bars are replaced because they would be read as folder separators: project 12/2024 gives
// qv_PraticaRata12-2024.car.
QString PercorsoArchivioRate(platform::Contesto& ctx)
{
    return QDir(ctx.PercorsoInCartellaProgramma(frame::CartellaAnticipi))
        .filePath(QStringLiteral("qv_PraticaRata") + frame::SostituisciBarre(ctx.NumPratica) +
                  QStringLiteral(".car"));
}

void cmdStampaVerbale_Click(platform::Contesto& ctx, const ServiziStampaVerbale& servizi)
{
    // An existing row means that the record's data are already frozen, so the copy needs no
    // download, no login and no new date. The question is asked first and the report control
    // tested after the answer; without one a Yes prints nothing.
    if (rules::EsisteVerbaleSvincoloSaldo(ctx)) {
        if (ctx.messaggi.Mostra(QStringLiteral("Il Verbale di Svincolo Saldo risulta già essere stato stampato, "
                                               "effettuarne una copia?"),
                                QStringLiteral("Stampa Verbale Svincolo Saldo"), platform::Icona::Informazione,
                                platform::Pulsanti::SiNo) == platform::Risposta::Si &&
            servizi.report != nullptr) {
            StampaVerbale(ctx, *servizi.report);
        }
        return;
    }
    // Both confirmations come before the first download, so refusing either leaves the archives
    // and the server as they were.
    if (ctx.messaggi.Mostra(QStringLiteral("La stampa del Verbale di Svincolo Saldo deve essere effettuata\r\n"
                                           "esclusivamente dal Revisore e non puo' essere annullata.\r\n"
                                           "(E' stata verificata ATTENTAMENTE la situazione delle rate di "
                                           "anticipo?)\r\n"
                                           "Procedere con la stampa del Verbale di Svincolo Saldo?"),
                            QStringLiteral("Conferma Stampa Verbale Svincolo Saldo"), platform::Icona::Esclamazione,
                            platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return;
    }
    if (ctx.messaggi.Mostra(QStringLiteral("E' necessario effettuare l'aggiornamento delle Rate di Anticipo\r\n"
                                           "sinora erogate sulla pratica ") +
                                ctx.NumPratica +
                                QStringLiteral(".\r\nVerificare che il collegamento con Internet sia attivo "
                                               "prima di procedere."),
                            TitoloStampa, platform::Icona::Informazione,
                            platform::Pulsanti::OkAnnulla) != platform::Risposta::Ok) {
        return;
    }
    QDate data;
    {
        // The inner block sets the guard's lifetime: the menu is enabled again before the report
        // opens, and also on each return inside the block.
        MenuOccupato menu(servizi);
        // The download precedes the check for missing instalments and the compilation, because
        // both work on the instalments it refreshes.
        const RateScaricate rate = ScaricaRatePratica(ctx, servizi.richiestaIdZelmo, servizi.osservatore);
        if (!rate.riuscita) {
            return;
        }
        // A failed archive ends the print here, before the server has been asked to write the
        // record's date.
        try {
            ArchiviaRate(ctx, rate.righe);
        } catch (const platform::Errore& errore) {
            ctx.messaggi.Mostra(platform::TestoErrore(errore), TitoloStampa, platform::Icona::Critico);
            return;
        }
        // Having no instalments is a warning and not a block. If the user goes on, the compilation
        // fills no Rata columns and stores a TotaleAnticipi of 0.
        if (rules::MancanoRatePratica(ctx, ctx.NumPratica) &&
            ctx.messaggi.Mostra(
                QStringLiteral("Per la pratica selezionata non risulta essere stata inserita negli archivi "
                               "centrali ALCUNA RATA di ANTICIPO.\r\n"
                               "Questa situazione potrebbe rappresentare una ANOMALIA e generare problemi se si "
                               "procede con la stampa del verbale di svincolo saldo.\r\n"
                               "Se al revisore risulta che debba essere presente una rata di acconto, si "
                               "suggerisce di sospendere la stampa e di informare l'assistenza ed il funzionario "
                               "addetto.\r\n"
                               "Ignorare questo avviso e procedere COMUNQUE con la stampa?"),
                QStringLiteral("WARNING: non è presente alcuna rata di anticipo"), platform::Icona::Nessuna,
                platform::Pulsanti::SiNo) != platform::Risposta::Si) {
            return;
        }
        if (ctx.ModalitaDebug()) {
            // Nothing is sent: the record takes today's date.
            frame::MostraMessaggioDebug(ctx, QStringLiteral("La data del verbale viene valorizzata con la data "
                                                            "di sistema per poter procedere nei test"));
            data = ctx.Adesso().date();
        } else {
            // Outside debug mode the date comes from the server and not from this machine's clock.
            // It is requested after the instalment checks because this step writes on the server,
            // and a refusal above must not leave a date there.
            const std::optional<QDate> letta = DataVerbaleServer(ctx, servizi);
            if (!letta) {
                return;
            }
            data = *letta;
        }
        // On failure the user sees two messages: the compilation has already shown the error
        // itself, and this one adds that the print cannot go on and what to do.
        if (!CompilaVerbaleSvincoloSaldo(ctx, data)) {
            ctx.messaggi.Mostra(QStringLiteral("Si è verificato un errore nel salvataggio dei dati non è possibile "
                                               "effettuare la stampa.") +
                                    QStringLiteral("\r\n") + Consiglio,
                                TitoloStampa, platform::Icona::Critico);
            return;
        }
    }
    // The row is stored by now, so even when there is no report control the next click finds it
    // and offers a copy.
    if (servizi.report != nullptr) {
        StampaVerbale(ctx, *servizi.report);
    }
}

// Gathers the column values in a map and inserts them at the end. The map's keys are the column
// names of VerbaleSvincoloSaldo, so adding a key adds a column to the insert, and a key without a
// matching column makes it fail. A platform::Errore thrown on the way is shown and turned into
// false.
bool CompilaVerbaleSvincoloSaldo(platform::Contesto& ctx, const QDate& dataVerbale)
{
    platform::Database& db = ctx.BaseDatiAperta();
    try {
        // Opened before the reads, so the values gathered and the row written from them belong to
        // the same transaction.
        platform::Transazione transazione(db);
        QVariantMap riga;
        riga[QStringLiteral("NumPratica")] = ctx.NumPratica;
        riga[QStringLiteral("AnnoGestione")] = ctx.AnnGest;
        riga[QStringLiteral("GrupOpe")] = ctx.GrupOpe;
        riga[QStringLiteral("Operatore")] = ctx.Operatore.toLongLong();
        riga[QStringLiteral("DataStampa")] = dataVerbale;
        riga[QStringLiteral("Denominazione")] = ctx.DenominazioneOperatore;

        // The rowid order fixes the choice when several rows match the operator: the one with the
        // lowest rowid is used.
        platform::Istruzione operatore(db, QStringLiteral("SELECT IndirSL, CAPSL, CodComSL FROM Operatore "
                                                          "WHERE GrupOpe = ? AND Operatore = ? ORDER BY rowid"));
        operatore.LegaTutti({ctx.GrupOpe, ctx.Operatore.toLongLong()});
        if (!operatore.Avanza()) {
            throw SenzaRiga(QStringLiteral("Operatore"));
        }
        riga[QStringLiteral("IndirSL")] = operatore.Valore(0);
        riga[QStringLiteral("CAPSL")] = operatore.Valore(1);
        riga[QStringLiteral("CodComSL")] = operatore.Valore(2);
        // Taken out before the statement is reset, because the search in Comuni needs it
        // afterwards.
        const QVariant codComune = operatore.Valore(2);
        operatore.Reimposta();

        platform::Istruzione comune(db, QStringLiteral("SELECT Denominazione, Prov FROM Comuni WHERE CodComune = ?"));
        comune.Lega(1, codComune);
        // The municipality's name and province are required: a code with no row in Comuni stops
        // the compilation instead of leaving the two columns blank.
        if (!comune.Avanza()) {
            throw SenzaRiga(QStringLiteral("Comuni"));
        }
        riga[QStringLiteral("DenComuneSL")] = comune.Valore(0);
        riga[QStringLiteral("ProvComSL")] = comune.Valore(1);
        comune.Reimposta();

        // The activity columns come from the project's first activity, the one every routine takes
        // as the project's; the budget total stays the current activity's.
        const long attivita = frame::PrimaAttivitaPratica(db, ctx.NumPratica);
        platform::Istruzione corso(db, QStringLiteral("SELECT DenCorso, CodAsse, CodMisura, CodAzione, CodSubAzione, "
                                                      "DataInizio, DataFine, NumDetermina, DataDetermina FROM Corsi "
                                                      "WHERE IdAttivita = ?"));
        corso.Lega(1, static_cast<qlonglong>(attivita));
        // Zero means that the project has no activity. It is tested first, so in that case the
        // statement is not run.
        if (attivita == 0 || !corso.Avanza()) {
            throw SenzaRiga(QStringLiteral("Corsi"));
        }
        riga[QStringLiteral("DenCorso")] = corso.Valore(0);
        riga[QStringLiteral("CodAsse")] = corso.Valore(1);
        riga[QStringLiteral("CodMisura")] = corso.Valore(2);
        riga[QStringLiteral("CodAzione")] = corso.Valore(3);
        riga[QStringLiteral("CodSubAzione")] = corso.Valore(4);
        // The three activity dates pass through Data, so a missing or unreadable one is stored
        // empty while the other columns are kept.
        riga[QStringLiteral("DataInizio")] = Data(corso.Valore(5));
        riga[QStringLiteral("DataFine")] = Data(corso.Valore(6));
        riga[QStringLiteral("DDsigla")] = QStringLiteral("D.D.");
        riga[QStringLiteral("DDnum")] = corso.Valore(7);
        riga[QStringLiteral("DDdel")] = Data(corso.Valore(8));
        corso.Reimposta();

        // The sort order decides the numbering of the columns. With instalments A1, A2 and B1,
        // Rata1sigla is A1, Rata2sigla is A2 and Rata3sigla is B1; the groups from 4 to 9 are left
        // out of the insert.
        platform::Istruzione rate(db, QStringLiteral("SELECT TipoRata, ProgrRata, DataStampaMandato, ImportoRata "
                                                     "FROM PraticaRata WHERE NumPratica = ? "
                                                     "ORDER BY TipoRata, ProgrRata"));
        rate.Lega(1, ctx.NumPratica);
        int n = 0;
        double totale = 0;
        while (rate.Avanza()) {
            ++n;
            if (n > MassimoRate) {
                throw platform::Errore(platform::Errore::IndiceFuoriIntervallo,
                                       QStringLiteral("Il verbale contiene al massimo %1 rate: la pratica ne ha "
                                                      "di più.")
                                           .arg(MassimoRate));
            }
            // The label is the type followed by the number and must fit 2 characters: A and 1 give
            // A1, which passes, while A and 10 give A10, which is refused.
            const QString sigla = rate.Testo(0) + QString::number(rate.Intero(1));
            if (sigla.size() > 2) {
                throw platform::Errore(platform::Errore::TipoNonCorrispondente,
                                       QStringLiteral("La sigla della rata \"%1\" supera i 2 caratteri.").arg(sigla));
            }
            // A missing amount is refused because reading it as 0 would lower TotaleAnticipi
            // without any sign. A missing order date is accepted and stored empty.
            if (rate.EnNullo(3)) {
                throw platform::Errore(platform::Errore::TipoNonCorrispondente,
                                       QStringLiteral("La rata %1 non ha un importo.").arg(sigla));
            }
            const QString prefisso = QStringLiteral("Rata%1").arg(n);
            riga[prefisso + QStringLiteral("sigla")] = sigla;
            riga[prefisso + QStringLiteral("del")] = Data(rate.Valore(2));
            riga[prefisso + QStringLiteral("euro")] = rate.Reale(3);
            totale += rate.Reale(3);
        }
        rate.Reimposta();

        // SUM gives NULL when the activity has no approved costs, or none with an amount. That is
        // treated as an error, so a budget of 0 is stored only when the costs really add up to 0.
        const QVariant preventivo = db.ValoreScalare(
            QStringLiteral("SELECT SUM(Tot_Euro) FROM Corsi_Spese_Approvate WHERE IdAttivita = ?"),
            {static_cast<qlonglong>(ctx.IdAttivita)});
        if (!preventivo.isValid() || preventivo.isNull()) {
            throw platform::Errore(platform::Errore::TipoNonCorrispondente,
                                   QStringLiteral("Uso non valido di Null: l'attività non ha costi approvati."));
        }
        riga[QStringLiteral("TotPreventivo")] = preventivo.toDouble();
        riga[QStringLiteral("TotaleAnticipi")] = totale;

        QStringList colonne;
        QStringList segni;
        QVariantList valori;
        // One pass fills the three lists in key order, so the nth placeholder belongs to the nth
        // column and to the nth value. Only names built in this function enter the SQL text; the
        // values are bound.
        for (auto campo = riga.cbegin(); campo != riga.cend(); ++campo) {
            colonne << campo.key();
            segni << QStringLiteral("?");
            valori << campo.value();
        }
        db.Esegui(QStringLiteral("INSERT INTO VerbaleSvincoloSaldo (%1) VALUES (%2)")
                      .arg(colonne.join(QStringLiteral(", ")), segni.join(QStringLiteral(", "))),
                  valori);
        // Confirmed only after the insert. An error before this point leaves no row, and
        // EsisteVerbaleSvincoloSaldo keeps sending the user through the first print.
        transazione.Conferma();
        return true;
    } catch (const platform::Errore& errore) {
        ctx.messaggi.Mostra(platform::NumeroEDescrizione(errore), platform::Messaggi::TitoloApplicazione);
        return false;
    }
}

// Serves both the first print and the copies. The report receives nothing but the project number,
// so what it prints has to be stored already.
void StampaVerbale(platform::Contesto& ctx, platform::Report& report)
{
    // Raised before the report runs, so it does not depend on how the print ends.
    ctx.StampaEseguita = true;
    frame::StampaReportSelezione(ctx, QStringLiteral("R1_Verb_Rend"),
                                 {{QStringLiteral("NumPratica"), ctx.NumPratica}}, report);
}

} // namespace auditor
