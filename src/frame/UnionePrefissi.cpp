/*
 * Moves telephone and fax prefixes that are stored in columns of their own into the numbers they
 * belong to. Tabelle describes which tables, rows and column pairs take part; BonificaPrefissi
 * walks that description, reads the rows with LeggiRighe, applies UnisciPrefisso to each pair that
 * has a prefix and writes the result back by rowid. Pairs that cannot be joined go through
 * ScriviVoce into a text report. All updates share one transaction, which is confirmed only after
 * the report is on disk, and messages to the user come last.
 */
#include "frame/UnionePrefissi.h"

#include <vector>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include "frame/Formattazione.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/TestoAnsi.h"

namespace frame {

namespace {

// One prefix column and the number column it belongs to. fax chooses between the fax and telephone
// wording of a report entry, messaggio is its opening text, and rigaVuota puts a blank line before
// it unless a pair turns that off. The names and texts are UTF-8 literals, hence the fromUtf8
// calls where they are used.
struct Coppia
{
    const char* prefisso;
    const char* numero;
    bool fax;
    const char* messaggio;
    bool rigaVuota = true;
};

// One descriptive line of a report entry. testo is printed directly before the value, so it
// carries its own colon and space; campo also goes into the SELECT, so it must be a column of the
// table.
struct Etichetta
{
    const char* testo;
    const char* campo;
};

// Decides only whether an empty result is an error; the query itself is the same for both values.
enum class Righe
{
    OperatoreCorrente, // exactly one row, or an error
    Tutte,
};

// The table name, condition, order and column names go into the SQL text as they stand, so they
// have to remain constants of this code and must not come from input.
struct TabellaPrefissi
{
    const char* nome;
    const char* condizione; // WHERE clause; "?" are GrupOpe and Operatore when it names them
    // When true, LeggiRighe binds two values, so condizione must then hold two "?" marks, GrupOpe
    // first; when false nothing is bound and it must hold none.
    bool operatoreCorrente;
    Righe righe;
    const char* ordine;
    std::vector<Etichetta> etichette;
    std::vector<Coppia> coppie;
};

// Built once, on the first call, and shared afterwards. The order of tables and pairs is also the
// order in which they are processed and reported. A table added here needs no code elsewhere, but
// its pairs must not share a column: new values are computed from rows read before the updates of
// that table.
const std::vector<TabellaPrefissi>& Tabelle()
{
    static const std::vector<TabellaPrefissi> tabelle = {
        {"Operatore",
         "GrupOpe = ? AND Operatore = ?",
         true,
         Righe::OperatoreCorrente,
         "rowid",
         {},
         {{"PrefSL", "TelSL", false,
           "Correggere il numero di telefono nella sezione Sede Legale, Sede Amministrativa, Sede "
           "Giustificativi ",
           false},
          {"PrefFaxSL", "FaxSL", true,
           "Correggere il numero di fax nella sezione Sede Legale, Sede Amministrativa, Sede "
           "Giustificativi "},
          {"PrefAmm", "TelAmm", false,
           "Correggere il numero di telefono dell'Operatore nella sezione Sede Legale, Sede Amministrativa, "
           "Sede "
           "Giustificativi "},
          {"PrefFaxAmm", "FaxAmm", true,
           "Correggere il numero di fax dell'Operatore nella sezione Sede Legale, Sede Amministrativa, Sede "
           "Giustificativi "}}},
        {"Giustificativi",
         "PrefSede <> '' OR PrefFaxSede <> ''",
         false,
         Righe::Tutte,
         "GrupOpe, Operatore, ProgrGiustificativo",
         {{"Gruppo operatore: ", "GrupOpe"},
          {"Codice operatore: ", "Operatore"},
          {"Progressivo Giustificativo: ", "ProgrGiustificativo"},
          {"Tipo Giustificativo: ", "TipoGiustif"},
          {"Descrizione: ", "Descrizione"},
          {"Numero Fattura: ", "NumFattura"},
          {"Denominazione Sede: ", "DenominazioneSede"}},
         {{"PrefSede", "TelSede", false,
           "Correggere il numero di telefono dei Giustificativi nella sezione  Sede Giustificativi- "
           "Intestatario \\ "
           "Sede dove risiede il giustificativo "},
          {"PrefFaxSede", "FaxSede", true,
           "Correggere il numero di fax dei Giustificativi nella sezione Sede Giustificativi- Intestatario "
           "\\ Sede "
           "dove risiede il giustificativo "}}},
        {"Componenti",
         "GrupOpe = ? AND Operatore = ?",
         true,
         Righe::Tutte,
         "Componente",
         {{"Gruppo operatore: ", "GrupOpe"},
          {"Codice operatore: ", "Operatore"},
          {"Componente: ", "Componente"},
          {"Tipo Componente: ", "TipoCompo"},
          {"Denominazione: ", "Denominazione"}},
         {{"Pref", "Tel", false,
           "Correggere il numero di telefono della Componente nella sezione Sede Legale, Sede "
           "Amministrativa, Sede "
           "Giustificativi "},
          {"PrefFax", "Fax", true,
           "Correggere il numero di fax della Componente nella sezione Sede Legale, Sede Amministrativa, "
           "Sede "
           "Giustificativi "}}},
        {"Rendiconti_Frontespizio_Sez3",
         "GrupOpe = ? AND Operatore = ?",
         true,
         Righe::Tutte,
         "AnnGest, NumPratica",
         {{"Gruppo operatore: ", "GrupOpe"},
          {"Codice operatore: ", "Operatore"},
          {"Anno Gestione: ", "AnnGest"},
          {"Numero Pratica: ", "NumPratica"}},
         {{"PrefSedeRend", "TelSedeRend", false,
           "Correggere il numero di telefono dei Rendiconti nella sezione Sede "
           "Legale "},
          {"PrefFaxSedeRend", "FaxSedeRend", true,
           "Correggere il numero di fax dei Rendiconti nella sezione Sede "
           "Legale "},
          {"PrefAmmRend", "TelAmmRend", false,
           "Correggere il numero di telefono dei Rendiconti nella sezione Sede Amministrativa - Sede dove "
           "risiedono i "
           "Giustificativi"},
          {"PrefFaxAmmRend", "FaxAmmRend", true,
           "Correggere il numero di fax dei Rendiconti nella sezione Sede Amministrativa - Sede dove "
           "risiedono i "
           "Giustificativi "}}},
    };
    return tabelle;
}

QString Testo(const QVariant& valore)
{
    return FormattaCampoPerTipo(valore, QStringLiteral("str"));
}

// Operator "0042" is bound as the number 42, while a code such as "A1", which does not convert as
// a whole, is bound as text.
QVariant NumeroOperatore(const platform::Contesto& ctx)
{
    bool numero = false;
    const qlonglong valore = ctx.Operatore.toLongLong(&numero);
    return numero ? QVariant(valore) : QVariant(ctx.Operatore);
}

// A snapshot of one row: campi maps column names to the values as read and is not refreshed by
// later updates, while rowid finds the row again for them.
struct Riga
{
    qlonglong rowid = 0;
    QVariantMap campi;
};

// Reads all rows of one table into memory, so the SELECT has ended before BonificaPrefissi starts
// to update the same table. ctx.DatabaseAperto is dereferenced without a test, so the database
// must be open by then.
std::vector<Riga> LeggiRighe(platform::Contesto& ctx, const TabellaPrefissi& tabella)
{
    QStringList campi;
    for (const auto& etichetta : tabella.etichette) {
        campi << QString::fromUtf8(etichetta.campo);
    }
    for (const auto& coppia : tabella.coppie) {
        campi << QString::fromUtf8(coppia.prefisso) << QString::fromUtf8(coppia.numero);
    }
    platform::Istruzione query(*ctx.DatabaseAperto,
                               QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 ORDER BY %4")
                                   .arg(campi.join(QStringLiteral(", ")), QString::fromUtf8(tabella.nome),
                                        QString::fromUtf8(tabella.condizione),
                                        QString::fromUtf8(tabella.ordine)));
    if (tabella.operatoreCorrente) {
        query.Lega(1, ctx.GrupOpe).Lega(2, NumeroOperatore(ctx));
    }
    std::vector<Riga> righe;
    while (query.Avanza()) {
        Riga riga{query.Intero(0), {}};
        // Column 0 is the rowid, so field i sits in column i + 1. Componenti, with five labels and
        // two pairs, has nine fields in columns 1 to 9.
        for (int i = 0; i < campi.size(); ++i) {
            riga.campi.insert(campi.at(i), query.Valore(i + 1));
        }
        righe.push_back(std::move(riga));
    }
    // For the other tables no rows simply means that there is nothing to join.
    if (tabella.righe == Righe::OperatoreCorrente && righe.empty()) {
        throw platform::Errore(platform::Errore::NessunRecordCorrente,
                               QStringLiteral("Nessun record corrente."));
    }
    return righe;
}

// Adds the entry of a pair that is too long to join, with prefix and number as they were stored:
// the prefix column is about to be emptied, and the report keeps its value. A table without
// labels, such as Operatore, gets neither label lines nor the INFORMAZIONI heading.
void ScriviVoce(QStringList& elenco, const TabellaPrefissi& tabella, const Coppia& coppia, const Riga& riga,
                const QString& prefisso, const QString& numero)
{
    if (coppia.rigaVuota) {
        elenco << QString();
    }
    elenco << QString::fromUtf8(coppia.messaggio);
    for (const auto& etichetta : tabella.etichette) {
        elenco << QString::fromUtf8(etichetta.testo) +
                      Testo(riga.campi.value(QString::fromUtf8(etichetta.campo)));
    }
    if (!tabella.etichette.empty()) {
        elenco << (coppia.fax ? QStringLiteral("INFORMAZIONI RELATIVE AL NUMERO DI FAX")
                              : QStringLiteral("INFORMAZIONI RELATIVE AL NUMERO DI TELEFONO"));
    }
    elenco << QStringLiteral("Precedente prefisso: ") + prefisso;
    elenco << (coppia.fax ? QStringLiteral("Precedente numero di fax: ")
                          : QStringLiteral("Precedente numero di telefono: ")) +
                  numero;
}

} // namespace

// Prefix "02" and number "1234567" give "021234567"; prefix "02" and number "021234567" leave the
// number alone and drop the prefix. A prefix of 4 characters fits a number of 16, which makes
// exactly 20, but not one of 17. An empty prefix counts as success with nothing to do.
bool UnisciPrefisso(QString& prefisso, QString& numero, MomentoUnione momento)
{
    if (prefisso.isEmpty()) {
        return true;
    }
    // Tested before the length: a number of 20 characters that already begins with its prefix
    // would otherwise be refused as too long. It also makes a repeated call harmless, since a
    // joined number begins with its prefix.
    if (numero.startsWith(prefisso)) {
        prefisso.clear();
        return true;
    }
    if (prefisso.size() + numero.size() > LunghezzaMassimaNumero) {
        return false;
    }
    numero = prefisso + numero;
    // On Caricamento the prefix stays beside the joined number; a later call with both finds the
    // number beginning with it and clears it then, without joining twice.
    if (momento == MomentoUnione::Verifica) {
        prefisso.clear();
    }
    return true;
}

// Works table by table and pair by pair inside one transaction, collecting report lines as it
// goes. It can be run again: a pair whose prefix is already empty is skipped, so joined numbers
// are not changed a second time.
void BonificaPrefissi(platform::Contesto& ctx)
{
    platform::Database& db = ctx.BaseDatiAperta();
    const QString percorso = ctx.PercorsoInCartellaProgramma(NomeElencoRecordAnomali);
    // The report of an earlier run goes first, even when this run fails.
    if (QFile::exists(percorso) && !QFile::remove(percorso)) {
        throw platform::Errore(platform::Errore::ErroreAccessoFile,
                               QStringLiteral("Errore di accesso al percorso/file"));
    }

    QStringList elenco;
    // Counts the entries separately because elenco also receives the closing notice and is
    // therefore not empty even without an anomaly.
    int voci = 0;
    // Opened before the first read and confirmed after the last write, so an exception from any
    // table, or from writing the report, leaves the updates of all tables unconfirmed.
    platform::Transazione transazione(db);
    for (const auto& tabella : Tabelle()) {
        for (const Riga& riga : LeggiRighe(ctx, tabella)) {
            for (const auto& coppia : tabella.coppie) {
                const QString campoPrefisso = QString::fromUtf8(coppia.prefisso);
                const QString campoNumero = QString::fromUtf8(coppia.numero);
                const QString prefisso = Testo(riga.campi.value(campoPrefisso));
                // Most conditions select rows whether or not they hold a prefix, and a row may
                // have one for the telephone and none for the fax, so each pair is tested here.
                if (prefisso.isEmpty()) {
                    continue;
                }
                const QString numero = Testo(riga.campi.value(campoNumero));
                const QString tabellaSql = QString::fromUtf8(tabella.nome);
                // UnisciPrefisso changes its arguments, so it gets copies; the stored values are
                // still needed for the report and for the comparison below.
                QString nuovoPrefisso = prefisso;
                QString nuovoNumero = numero;
                if (!UnisciPrefisso(nuovoPrefisso, nuovoNumero, MomentoUnione::Verifica)) {
                    // Too long to join: the prefix goes anyway, the case into the report.
                    ScriviVoce(elenco, tabella, coppia, riga, prefisso, numero);
                    ++voci;
                }
                // The number is unchanged in two cases: it already began with the prefix, or the
                // two were too long together. Both empty only the prefix column, whatever
                // nuovoPrefisso holds; otherwise number and prefix change in one statement, so the
                // row does not pass through a half-joined state.
                if (nuovoNumero == numero) {
                    db.Esegui(QStringLiteral("UPDATE %1 SET %2 = '' WHERE rowid = ?")
                                  .arg(tabellaSql, campoPrefisso),
                              {riga.rowid});
                } else {
                    db.Esegui(QStringLiteral("UPDATE %1 SET %2 = '', %3 = ? WHERE rowid = ?")
                                  .arg(tabellaSql, campoPrefisso, campoNumero),
                              {nuovoNumero, riga.rowid});
                }
            }
        }
    }
    elenco << QString() << QString() << QStringLiteral("ATTENZIONE:")
           << QStringLiteral("Questo file verrà cancellato alla prossima esecuzione del programma.")
           << QStringLiteral("E' pertanto necessario effettuarne la stampa o salvarlo con altro nome.");
    // The report is written before the changes are kept: a prefix emptied without its entry would
    // be lost.
    platform::TestoAnsi::ScriviRighe(percorso, elenco);
    // From here on the updates are kept, and what follows only informs the user.
    transazione.Conferma();

    // Without anomalies the run ends silently, and the file on disk holds just the closing notice.
    if (voci == 0) {
        return;
    }
    ctx.ChiudiSplashSeVisibile();
    ctx.messaggi.Mostra(
        QStringLiteral("La gestione dei numeri di Telefono e Fax è variata. Ora i numeri di telefono e "
                       "fax sono comprensivi di prefisso.E' stato effettuato l'aggiornamento "
                       "automatico dei dati presenti nell'archivio locale.\n"
                       "Tuttavia non è stato possibile procedere all'allineamento di tutti i dati.\n"
                       "Verrà ora fornito il dettaglio dei casi in cui è necessario intervenire "
                       "manualmente."));
    // A report that cannot be opened leads to a warning with its path, so the user can still find
    // the file; the merge is already confirmed and stays as it is.
    if (!ctx.apritoreUrl.Apri(QUrl::fromLocalFile(percorso))) {
        ctx.messaggi.Mostra(QStringLiteral("Impossibile aprire il file ") +
                                QDir::toNativeSeparators(percorso),
                            QString(), platform::Icona::Esclamazione);
    }
}

} // namespace frame
