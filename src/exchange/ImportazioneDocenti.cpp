/*
 * Copies the teacher records of another database file into the database open in the context,
 * matching them by CodFiscale. The source is opened read-only and checked first: table, columns
 * and row count must be in order before the destination is touched. Each source row is then
 * inserted, skipped or written over an existing one, inside a single transaction on the
 * destination. One column list drives both the checks and the SQL, so its order ties together the
 * columns read and the parameters bound.
 */
#include "exchange/ImportazioneDocenti.h"

#include <QDir>

#include "frame/Formattazione.h"
#include "frame/Manutenzione.h"
#include "platform/Database.h"
#include "platform/Errore.h"

namespace exchange {

namespace {

const QString Tabella = QStringLiteral("DocentiAnagrafica");

// The source opened with the program's key, or as a plain file when that key does not fit.
void ApriSorgente(platform::Contesto& ctx, platform::Database& sorgente, const QString& percorso)
{
    // The second attempt, without a key, is made only when the engine answers that the file is not
    // a database. Other errors go up unchanged, and so does this one when the key was already
    // empty, since the retry would repeat the same call.
    const QString chiave = frame::ChiaveBaseDati(ctx);
    try {
        sorgente.ApriSolaLettura(percorso, chiave);
    } catch (const platform::Errore& e) {
        if (e.Numero() != platform::Database::ErroreNonDatabase || chiave.isEmpty()) {
            throw;
        }
        sorgente.ApriSolaLettura(percorso, QString());
    }
}

// The engine resolves table names without regard to case; the register must be spelt exactly.
bool HaTabellaDocenti(platform::Database& sorgente)
{
    return sorgente
        .ValoreScalare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                       {Tabella})
        .toInt() > 0;
}

// Puts each column name in place of %1 in the pattern and joins the results: Cognome and Nome with
// "%1 = ?" and ", " give "Cognome = ?, Nome = ?".
QString Elenco(const QStringList& colonne, const QString& separatore, const QString& forma)
{
    QStringList parti;
    for (const QString& colonna : colonne) {
        parti << forma.arg(colonna);
    }
    return parti.join(separatore);
}

} // namespace

// The 23 columns besides CodFiscale, which is left out because it is the key of the match and an
// overwrite must not set it. A name added here enters the source check, the SELECT, the INSERT and
// the UPDATE at once, so both databases must have that column.
const QStringList& ColonneDocente()
{
    static const QStringList colonne = {
        QStringLiteral("CodFiscaleCalc"), QStringLiteral("CodFiscaleErr"),   QStringLiteral("CodFiscaleForz"),
        QStringLiteral("Cognome"),        QStringLiteral("Nome"),            QStringLiteral("DataNascGG"),
        QStringLiteral("DataNascMM"),     QStringLiteral("DataNascAAAA"),    QStringLiteral("ComuneNasc"),
        QStringLiteral("EsteroNasc"),     QStringLiteral("CittaEsteraNasc"), QStringLiteral("Sesso"),
        QStringLiteral("ComuneRes"),      QStringLiteral("EsteroRes"),       QStringLiteral("CittaEsteraRes"),
        QStringLiteral("IndirRes"),       QStringLiteral("CAPRes"),          QStringLiteral("PrefRes"),
        QStringLiteral("TelRes"),         QStringLiteral("TitoloStudio"),    QStringLiteral("EsperienzeProf1"),
        QStringLiteral("EsperienzeProf2"), QStringLiteral("EsperienzeProf3"),
    };
    return colonne;
}

QString MessaggioFineImportDocenti(const QString& percorso, const ConteggiDocenti& conteggi)
{
    auto conteggio = [](int n) { return frame::RiempiSpaziASinistra(QString::number(n), 10); };
    return QStringLiteral("L'importazione dei docenti dal DataBase : ") + percorso +
           QStringLiteral(" è avvenuta con successo!") + QStringLiteral("\n\r\r\r") +
           QStringLiteral("- docenti importati:    ") + conteggio(conteggi.importati) + QStringLiteral("\n\r\r") +
           QStringLiteral("- docenti sovrascritti: ") + conteggio(conteggi.sovrascritti) +
           QStringLiteral("\n\r\r") + QStringLiteral("- docenti scartati:     ") + conteggio(conteggi.scartati);
}

QString MessaggioNessunDocente(const QString& percorso)
{
    return QStringLiteral("Il DataBse selezionato (") + percorso +
           QStringLiteral(") non contiene Anagrafiche Docenti da importare");
}

EsitoImportDocenti ImportaDocenti(platform::Contesto& ctx, const QString& percorso, bool sovrascrivi,
                                  const std::function<void(int, int)>& avanzamento)
{
    EsitoImportDocenti esito;
    const QString nativo = QDir::toNativeSeparators(percorso);
    platform::Database sorgente;
    // With CodFiscale in front, source column 0 is the key and source column i + 1 is
    // ColonneDocente()[i]; the binding loops below rely on this shift.
    QStringList colonneSorgente = ColonneDocente();
    colonneSorgente.prepend(QStringLiteral("CodFiscale"));
    int righe = 0;
    try {
        ApriSorgente(ctx, sorgente, percorso);
        if (!HaTabellaDocenti(sorgente)) {
            esito.messaggio = MessaggioNessunDocente(nativo);
            return esito;
        }
        for (const QString& colonna : colonneSorgente) {
            // Checked before any row is read, so a source lacking a column is refused by name and
            // as a whole.
            if (!sorgente.EsisteColonna(Tabella, colonna)) {
                esito.messaggio = QStringLiteral("Il DataBase selezionato (") + nativo +
                                  QStringLiteral(") non contiene la colonna ") + colonna +
                                  QStringLiteral(" delle Anagrafiche Docenti: nessun docente è stato importato.");
                esito.illeggibile = true;
                return esito;
            }
        }
        righe = sorgente.ValoreScalare(QStringLiteral("SELECT count(*) FROM DocentiAnagrafica")).toInt();
    } catch (const platform::Errore& e) {
        // Only errors from opening and checking the source become a message here. Those raised
        // later, while rows are copied, reach the caller as exceptions.
        esito.messaggio = QStringLiteral("Il file selezionato (") + nativo +
                          QStringLiteral(") non può essere letto come base dati delle Anagrafiche Docenti.\n") +
                          e.Descrizione();
        esito.illeggibile = true;
        return esito;
    }
    if (righe == 0) {
        esito.messaggio = MessaggioNessunDocente(nativo);
        return esito;
    }
    // The first call, with 0, gives the total before any row is handled; the calls in the loop
    // then count from 1.
    if (avanzamento) {
        avanzamento(0, righe);
    }

    platform::Database& db = ctx.BaseDatiAperta();
    const QStringList& colonne = ColonneDocente();
    platform::Istruzione lettura(sorgente, QStringLiteral("SELECT ") + colonneSorgente.join(QStringLiteral(", ")) +
                                               QStringLiteral(" FROM DocentiAnagrafica"));
    // If the destination holds the same CodFiscale more than once, the lowest rowid is taken and
    // an overwrite changes that row alone.
    platform::Istruzione cerca(db, QStringLiteral("SELECT rowid FROM DocentiAnagrafica WHERE CodFiscale = ? "
                                                  "ORDER BY rowid LIMIT 1"));
    platform::Istruzione inserisci(db, QStringLiteral("INSERT INTO DocentiAnagrafica (") +
                                           colonneSorgente.join(QStringLiteral(", ")) +
                                           QStringLiteral(") VALUES (") +
                                           QStringList(colonneSorgente.size(), QStringLiteral("?"))
                                               .join(QStringLiteral(", ")) +
                                           QStringLiteral(")"));
    platform::Istruzione aggiorna(db, QStringLiteral("UPDATE DocentiAnagrafica SET ") +
                                          Elenco(colonne, QStringLiteral(", "), QStringLiteral("%1 = ?")) +
                                          QStringLiteral(" WHERE rowid = ?"));
    // An exception before Conferma leaves the scope and rolls back all the rows written so far, so
    // the register is never half imported.
    platform::Transazione transazione(db);
    int valore = 0;
    while (lettura.Avanza()) {
        const QVariant codice = lettura.Valore(0);
        // The search also sees rows inserted earlier in this run. A code that is new but occurs
        // twice in the source counts as one imported, then as one overwritten or one discarded,
        // depending on sovrascrivi.
        cerca.Lega(1, codice);
        const bool presente = cerca.Avanza();
        // The rowid must be read before the reset, which gives up the current row; the reset in
        // turn readies the statement for the next code.
        const std::int64_t riga = presente ? cerca.Intero(0) : 0;
        cerca.Reimposta();
        if (!presente) {
            for (int i = 0; i < colonneSorgente.size(); ++i) {
                inserisci.Lega(i + 1, lettura.Valore(i));
            }
            inserisci.Esegui();
            ++esito.conteggi.importati;
        } else if (!sovrascrivi) {
            ++esito.conteggi.scartati;
        } else {
            // Parameter and source column have the same number here: Cognome, at index 3, goes
            // from source column 4 to parameter 4. The rowid takes the parameter after the last
            // column, 24.
            for (int i = 0; i < colonne.size(); ++i) {
                aggiorna.Lega(i + 1, lettura.Valore(i + 1));
            }
            aggiorna.Lega(static_cast<int>(colonne.size()) + 1, riga);
            aggiorna.Esegui();
            ++esito.conteggi.sovrascritti;
        }
        if (avanzamento) {
            avanzamento(++valore, righe);
        }
    }
    transazione.Conferma();
    // Set only after the commit, so every earlier return leaves it as it was at the start.
    esito.riuscito = true;
    esito.messaggio = MessaggioFineImportDocenti(nativo, esito.conteggi);
    return esito;
}

} // namespace exchange
