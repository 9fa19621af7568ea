/*
 * Withdraws a project's declaration confirmations that have no matching printout, telling the user
 * about each so it can be confirmed again after the update. The rows are first collected in
 * memory, then each one is announced and deleted in turn. A platform::Errore at any step ends the
 * work with one general message and is not passed on to the caller.
 */
#include "basedata/AnnullaConferme.h"

#include <vector>

#include "platform/Database.h"
#include "platform/Errore.h"

namespace basedata {

namespace {

// The confirmed declarations of the project that have no printed declaration of their period.
const QString SqlConfermeNonStampate = QStringLiteral(
    "SELECT IdAttivita, ProgrAttivita, DenCorso, \"QryDichiarazioniConfermate.AnnoSolare\", "
    "\"QryDichiarazioniConfermate.Periodo\" FROM QryDichiarazioniNonStampate "
    "WHERE \"QryDichiarazioniConfermate.NumPratica\" = ? AND \"QryDichiarazioniConfermate.AnnGest\" = ?");

const QString TestoErrore = QStringLiteral(
    "Si è verificato un errore in fase di verifica delle eventuali dichiarazioni confermate ma non "
    "stampate.\r\n"
    "Dopo l'aggiornamento sarà necessario procedere ad una verifica dei periodi confermati sulla pratica");

// The activity, year and period select the row to delete; the other two fields serve only the
// message.
struct Conferma
{
    qlonglong idAttivita = 0;
    QString progrAttivita;
    QString denCorso;
    QString annoSolare;
    QString periodo;
};

} // namespace

void AnnullaConfermeNonStampate(platform::Contesto& ctx, const QString& numPratica, const QString& annGest)
{
    try {
        // Thrown inside the try, so a closed database ends in the same message as a failed query.
        if (!ctx.DatabaseAperto) {
            throw platform::Errore(platform::Database::ErroreUsoImproprio,
                                   QStringLiteral("La base dati non è aperta."));
        }
        platform::Database& db = *ctx.DatabaseAperto;
        // Read them all first: each deletion follows a message the user closes.
        std::vector<Conferma> conferme;
        {
            // The inner block ends the reading statement's life before the first deletion.
            platform::Istruzione elenco(db, SqlConfermeNonStampate);
            elenco.Lega(1, numPratica).Lega(2, annGest);
            while (elenco.Avanza()) {
                // Columns count from 0 while parameters count from 1; the order must match both
                // the SELECT list and the fields of Conferma.
                conferme.push_back(
                    {elenco.Intero(0), elenco.Testo(1), elenco.Testo(2), elenco.Testo(3), elenco.Testo(4)});
            }
        }
        platform::Istruzione elimina(db, QStringLiteral("DELETE FROM Conferma_Dichiarazioni WHERE IdAttivita "
                                                        "= ? AND AnnoSolare = ? AND Periodo = ?"));
        for (const Conferma& conferma : conferme) {
            // One arg call with all four texts replaces them in a single pass, so a "%1" inside a
            // course name stays as it is.
            ctx.messaggi.Mostra(
                QStringLiteral("Per il progetto\r\n%1 %2\r\nla dichirazione sul periodo %3 - %4\r\n"
                               "dovrà essere riconfermata dopo l'aggiornamento.")
                    .arg(conferma.progrAttivita, conferma.denCorso, conferma.periodo, conferma.annoSolare),
                QStringLiteral("AGGIORNAMENTO DATI PRATICA ") + numPratica, platform::Icona::Informazione,
                platform::Pulsanti::Ok);
            // The statement is prepared once and bound again for each row. If the third deletion
            // fails, the first two have already run and the remaining rows are neither announced
            // nor deleted.
            elimina.Lega(1, conferma.idAttivita)
                .Lega(2, conferma.annoSolare)
                .Lega(3, conferma.periodo)
                .Esegui();
        }
    } catch (const platform::Errore&) {
        ctx.messaggi.Mostra(TestoErrore, QString(), platform::Icona::Nessuna, platform::Pulsanti::Ok);
    }
}

} // namespace basedata
