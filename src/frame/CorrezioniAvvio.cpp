/*
 * Finds and repairs known faults in the data of an existing database, and warns the user about
 * those that need a new download. The start-up steps are handed out as a list by
 * CorrezioniDiAvvio, while the call 71-2016 check and the corrections for the loads are called on
 * their own. The usual pattern is a query that selects just the rows still wrong, so a second run
 * finds nothing to do, followed by changes inside one transaction. Corrections that move or delete
 * the user's amounts ask first, and a refusal ends the program through Termina.
 */
#include "frame/CorrezioniAvvio.h"

#include <cmath>

#include <QDir>
#include <QFileInfo>

#include "frame/Manutenzione.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/FineProgramma.h"
#include "frame/RegolePratica.h"

namespace frame {

namespace {

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

// Leaves by exception instead of exiting on the spot, so local objects are destroyed on the way
// out and a Transazione opened by a caller ends without its Conferma.
[[noreturn]] void Termina(const QString& motivo)
{
    throw platform::FineProgramma{1, motivo};
}

QString Righe(const QStringList& righe)
{
    return righe.join(QLatin1Char('\n'));
}

// Every number is followed by a line break, so text appended by the callers starts on a line of
// its own. The list has one line per activity: a project with two listed activities appears twice.
QString ElencoPratiche(const std::vector<AttivitaSportello71>& attivita)
{
    QString elenco;
    for (const auto& riga : attivita) {
        elenco += riga.NumPratica + QLatin1Char('\n');
    }
    return elenco;
}

// The dated copy of the database file made before the correction, in the folder of the dated
// copies; a name already taken in the same second gets a suffix, so no copy is ever replaced.
void CopiaDatataPPU(platform::Contesto& ctx)
{
    CopiaBaseDatiIn(ctx, CartellaCopieBaseDati(ctx),
                    QStringLiteral("TORVEXIN_PPU_") +
                        ctx.Adesso().toString(QStringLiteral("yyyyMMddHHmmss")));
}

// Where the user finds the database file, for the help desk.
QString FileDatabase(const platform::Contesto& ctx)
{
    return QFileInfo(ctx.PercorsoDatabase).fileName();
}
QString CartellaDatabase(const platform::Contesto& ctx)
{
    return QDir::toNativeSeparators(QFileInfo(ctx.PercorsoDatabase).absolutePath());
}

// What differs from one call to the next in CorreggiCofinanziamento. bando and anno select the
// shares and voceCosto is the item under 17 that receives them; the other fields only appear in
// messages. The callers fill it by position, so the order of the fields matters.
struct Cofinanziamento
{
    int bando;
    const char* anno;
    const char* chiave;
    const char* titolo;
    int voceCosto;
    const char* conferma;
};

// The shares to move: private co-financing of the call, not under macro cost item 17, still open
// (not frozen in a printed declaration) and not in a project whose final report is locked.
// Parameters: call, management year.
const QString kQuoteDaSpostare = QStringLiteral(
    "SELECT Q.CodGiustificativo FROM Corsi INNER JOIN QuoteParte Q ON Corsi.IdAttivita = Q.IdAttivita "
    "WHERE Corsi.CodDiret = ? AND Corsi.AnnGest = ? AND Q.Cofinanziamento = 'S' AND Q.Cod_MacroVoce <> 17 "
    "AND Q.PeriodoStampato = 'VUOTO' "
    "AND NOT EXISTS (SELECT 1 FROM Corsi Bloccata WHERE Bloccata.NumPratica = Corsi.NumPratica "
    "AND Bloccata.AnnGest = Corsi.AnnGest AND Bloccata.CodDiret = Corsi.CodDiret "
    "AND Bloccata.RendicontoTrasmesso <> 0)");

// One open share that takes part in a merge, with the values that are summed.
struct QuotaDaUnire
{
    // The three values stay QVariant so that a NULL in the table can be told from a zero when they
    // are summed.
    qlonglong codice = 0;
    QVariant quota;
    QVariant riconosciuto;
    QVariant vidimati;
};

// A sum of amounts in cents, so that 0.10 + 0.20 is 0.30; NULL when every value is NULL.
QVariant SommaImporti(const std::vector<QuotaDaUnire>& quote, QVariant QuotaDaUnire::*campo)
{
    bool presente = false;
    qint64 centesimi = 0;
    for (const auto& quota : quote) {
        const QVariant& valore = quota.*campo;
        if (valore.isValid() && !valore.isNull()) {
            presente = true;
            // Each amount is rounded to whole cents before it is added: 0.29 * 100 comes out just
            // under 29 in floating point, and plain truncation would count 28.
            centesimi += std::llround(valore.toDouble() * 100.0);
        }
    }
    return presente ? QVariant(static_cast<double>(centesimi) / 100.0) : QVariant();
}

// Follows the NULL rule of SommaImporti for whole numbers: NULL and 3 give 3, while NULL and NULL
// stay NULL instead of turning into 0.
QVariant SommaInteri(const std::vector<QuotaDaUnire>& quote, QVariant QuotaDaUnire::*campo)
{
    bool presente = false;
    qlonglong somma = 0;
    for (const auto& quota : quote) {
        const QVariant& valore = quota.*campo;
        if (valore.isValid() && !valore.isNull()) {
            presente = true;
            somma += valore.toLongLong();
        }
    }
    return presente ? QVariant(somma) : QVariant();
}

// Only one open share may exist per document, activity and cost item (index QuoteParteAperta), so
// the shares that would end on the same document, activity and 17/cost item are merged first
// into one: the open share already there when there is one, else the first share to move. The
// merged share carries the summed amounts, recognised amounts and stamped documents; the others
// are deleted. The document's remaining amount stays, since the total assigned does not change.
// Frozen shares are not in the index and are never touched. Runs inside the caller's transaction.
void UnisciQuoteCheCollidono(platform::Database& db, int voceCosto, int bando, const QString& anno)
{
    platform::Istruzione query(
        db, QStringLiteral(
                "SELECT U.GrupOpe, U.Operatore, U.ProgrGiustificativo, U.IdAttivita, "
                "U.CodGiustificativo, U.QuotaParteEuro, U.ImportoRiconosciuto, U.NumDocVidimati, "
                "CASE WHEN U.Cod_MacroVoce = 17 AND U.Cod_VoceCosto = ? THEN 0 ELSE 1 END AS DaSpostare "
                "FROM QuoteParte U WHERE U.PeriodoStampato = 'VUOTO' AND "
                "((U.Cod_MacroVoce = 17 AND U.Cod_VoceCosto = ?) OR U.CodGiustificativo IN (") +
                kQuoteDaSpostare +
                QStringLiteral(")) ORDER BY U.GrupOpe, U.Operatore, U.ProgrGiustificativo, U.IdAttivita, "
                               "DaSpostare, U.CodGiustificativo"));
    // Positions 1 and 2 must hold the same item: the first marks the shares already in place with
    // DaSpostare 0, the second lets them into the result. Positions 3 and 4 are the call and year
    // inside kQuoteDaSpostare.
    query.Lega(1, voceCosto).Lega(2, voceCosto).Lega(3, bando).Lega(4, anno);
    // All rows are read into memory before the first change, so the deletions below do not disturb
    // a SELECT still walking through the same table.
    std::vector<std::vector<QuotaDaUnire>> gruppi;
    QVariantList chiavePrecedente;
    while (query.Avanza()) {
        // The cost item is not part of the key, because every row read here is either on
        // 17/voceCosto already or about to go there. The ORDER BY keeps equal keys together, so a
        // changed key is enough to open a new group.
        const QVariantList chiave{query.Valore(0), query.Valore(1), query.Valore(2), query.Valore(3)};
        if (gruppi.empty() || chiave != chiavePrecedente) {
            gruppi.emplace_back();
            chiavePrecedente = chiave;
        }
        gruppi.back().push_back({query.Intero(4), query.Valore(5), query.Valore(6), query.Valore(7)});
    }
    platform::Istruzione aggiorna(db, QStringLiteral("UPDATE QuoteParte SET QuotaParteEuro = ?, "
                                                     "ImportoRiconosciuto = ?, NumDocVidimati = ? "
                                                     "WHERE CodGiustificativo = ?"));
    platform::Istruzione cancella(db, QStringLiteral("DELETE FROM QuoteParte WHERE CodGiustificativo = ?"));
    for (const auto& gruppo : gruppi) {
        // A share alone in its group collides with nothing: either it is already in place or the
        // caller's UPDATE moves it.
        if (gruppo.size() < 2) {
            continue;
        }
        // Element 0 survives, since DaSpostare sorts the share already in place ahead of the
        // others. Say share 40 is on 17/99 with 10.00 and share 12 is to be moved with 5.50: 40
        // comes first despite its higher code, 12 is deleted and 40 becomes 15.50.
        for (std::size_t i = 1; i < gruppo.size(); ++i) {
            cancella.Lega(1, gruppo[i].codice).Esegui();
        }
        aggiorna.Lega(1, SommaImporti(gruppo, &QuotaDaUnire::quota))
            .Lega(2, SommaImporti(gruppo, &QuotaDaUnire::riconosciuto))
            .Lega(3, SommaInteri(gruppo, &QuotaDaUnire::vidimati))
            .Lega(4, gruppo.front().codice)
            .Esegui();
    }
}

void CorreggiCofinanziamento(platform::Contesto& ctx, const Cofinanziamento& c)
{
    platform::Database& db = ctx.BaseDatiAperta();
    const QString anno = QString::fromUtf8(c.anno);
    // Counts with the same text that later selects the shares to move, but before any merge. If
    // two of three shares end on the same key, the message says 3 while two rows are left to move.
    const qlonglong numero =
        db.ValoreScalare(QStringLiteral("SELECT COUNT(*) FROM (") + kQuoteDaSpostare + QLatin1Char(')'),
                         {c.bando, anno})
            .toLongLong();
    // A share moved to item 17 no longer meets the condition on Cod_MacroVoce, so later starts
    // return here without a question.
    if (numero == 0) {
        return;
    }
    ctx.ChiudiSplashSeVisibile();
    ctx.messaggi.Mostra(
        QStringLiteral("Sul bando %1 sono state individuate numero %2 quote parte relative al "
                       "cofinanziamento privato gestite in modo inadeguato.\n"
                       "In base alle nuove regole devono essere 'spostate' sulla opportuna "
                       "macrovoce (17).")
            .arg(QString::fromUtf8(c.chiave))
            .arg(numero),
        QString::fromUtf8(c.titolo), Icona::Informazione);
    const Risposta risposta = ctx.messaggi.Mostra(
        Righe({QString::fromUtf8(c.conferma),
               QStringLiteral("In caso di dubbi sospendere (premendo NO) e contattare ") +
                   IndirizzoAssistenzaCofinanziamento + QLatin1Char(' '),
               QStringLiteral(
                   "(Non confermando l'applicativo verrà chiuso per motivi di sicurezza ed integrità "
                   "dei dati)"),
               QStringLiteral("Procedere con la correzione automatica?")}),
        QStringLiteral("Conferma correzione automatica?"), Icona::Nessuna, Pulsanti::SiNo);
    // Only an explicit yes goes on; every other answer counts as a refusal. Nothing has been
    // written yet at this point.
    if (risposta != Risposta::Si) {
        Termina(QStringLiteral("correzione del cofinanziamento rifiutata"));
    }
    // The merge must come before the UPDATE, otherwise two shares reaching the same key would
    // break the index QuoteParteAperta. One transaction covers both, so shares are not left merged
    // but unmoved.
    platform::Transazione transazione(db);
    UnisciQuoteCheCollidono(db, c.voceCosto, c.bando, anno);
    // The subquery is evaluated again after the merge and finds the survivors that still need
    // moving; a survivor already on item 17 is left out and keeps its summed values. The first
    // parameter belongs to SET, the other two to the subquery.
    db.Esegui(QStringLiteral("UPDATE QuoteParte SET Cod_MacroVoce = 17, Cod_VoceCosto = ? "
                             "WHERE CodGiustificativo IN (") +
                  kQuoteDaSpostare + QLatin1Char(')'),
              {c.voceCosto, c.bando, anno});
    transazione.Conferma();
}

} // namespace

// --- call window of call 71-2016 ---

std::vector<AttivitaSportello71> ElencaAttivitaSportello71(platform::Database& database)
{
    // Lists the activities whose project number contains 2018 but whose Sportello is another value
    // than 2. A NULL Sportello is not listed, as NULL <> 2 is not true in SQL. Once corrected, an
    // activity drops out, and VerificaSportello71 relies on that to check its own work.
    platform::Istruzione query(database, QStringLiteral("SELECT NumPratica, IdAttivita FROM Corsi "
                                                        "WHERE CodDiret = 71 AND AnnGest = '2016' "
                                                        "AND NumPratica LIKE '%2018%' AND Sportello <> 2 "
                                                        "ORDER BY IdAttivita"));
    std::vector<AttivitaSportello71> attivita;
    while (query.Avanza()) {
        attivita.push_back({query.Testo(0), static_cast<long>(query.Intero(1))});
    }
    return attivita;
}

QString ElencaPraticheSportello71(platform::Contesto& ctx)
{
    // Gives an empty text when no activity is listed.
    return ElencoPratiche(ElencaAttivitaSportello71(ctx.BaseDatiAperta()));
}

void correggiSportelloEpulisci(platform::Contesto& ctx, const AttivitaSportello71& attivita)
{
    platform::Database& db = ctx.BaseDatiAperta();
    // Tested before anything is written for this activity. The function opens no transaction of
    // its own: it runs inside the caller's, so ending here also leaves unconfirmed the activities
    // corrected earlier in the same loop.
    if (frame::EsisteRichiestaRevisorePratica(db, attivita.NumPratica)) {
        ctx.ChiudiSplashSeVisibile();
        ctx.messaggi.Mostra(Righe({QStringLiteral("Per la pratica ") + attivita.NumPratica +
                                       QStringLiteral(" risulta essere già stato richiesto il revisore e la "
                                                      "correzione automatica non è quindi praticabile."),
                                   QStringLiteral("si prega di contattare ") + IndirizzoAssistenzaSportello +
                                       QStringLiteral(" allegando copia del file della base dati."),
                                   QStringLiteral("Il file si chiama ") + FileDatabase(ctx) +
                                       QStringLiteral(" e lo trovate nella cartella"),
                                   CartellaDatabase(ctx)}));
        Termina(QStringLiteral("revisore già richiesto"));
    }
    // The activity's rows in QuoteParteMV go together with the change of Sportello. That is why
    // the closing message of VerificaSportello71 asks the user to check and confirm the figures
    // again.
    db.Esegui(QStringLiteral("DELETE FROM QuoteParteMV WHERE IdAttivita = ?"),
              {static_cast<qlonglong>(attivita.IdAttivita)});
    db.Esegui(QStringLiteral("UPDATE Corsi SET Sportello = 2 WHERE IdAttivita = ?"),
              {static_cast<qlonglong>(attivita.IdAttivita)});
}

void VerificaSportello71(platform::Contesto& ctx)
{
    // This list, taken before any question, fixes which activities are handled; the loop below
    // works on it and does not query again. An empty one means no message at all.
    const std::vector<AttivitaSportello71> elencate = ElencaAttivitaSportello71(ctx.BaseDatiAperta());
    if (elencate.empty()) {
        return;
    }
    ctx.ChiudiSplashSeVisibile();
    ctx.messaggi.Mostra(
        QStringLiteral("A causa di un errore della precedente versione dell'applicativo, il numero "
                       "di sportello delle seguenti pratiche è errato.\n") +
            ElencoPratiche(elencate),
        QStringLiteral("Verifica numero sportello PPU"), Icona::Informazione);
    ctx.messaggi.Mostra(
        Righe({QStringLiteral("Verrà ora effettuata la correzione automatica del dato in base allo stato di "
                              "compilazione dei dati di consuntivo e di riconosciuto"),
               QStringLiteral("Se l'operazione dovesse avere esito negativo sarà necessario: "),
               QStringLiteral(" - sospendere l'utilizzo dell'applicativo "),
               QStringLiteral(" - contattare ") + IndirizzoAssistenzaSportello +
                   QStringLiteral(" allegando copia del file della base dati "),
               QStringLiteral("(il file si chiama ") + FileDatabase(ctx) +
                   QStringLiteral(" e si trova nella cartella "),
               CartellaDatabase(ctx)}),
        QStringLiteral("Tentativo correzione automatica."), Icona::Informazione);
    if (ctx.messaggi.Mostra(QStringLiteral("Procedere con il tentativo di correzione automatica?"),
                            QStringLiteral("Conferma correzione"), Icona::Nessuna,
                            Pulsanti::SiNo) != Risposta::Si) {
        ctx.messaggi.Mostra(
            Righe({QStringLiteral("Si è scelto di non effettuare la correzione automatica,"),
                   QStringLiteral("Non è possibile proseguire nell'utilizao dell'applicativo"),
                   QStringLiteral("Si prega di contattare ") + IndirizzoAssistenzaSportello +
                       QStringLiteral(" segnalando la problematica allegando copia del file della "
                                      "base dati per un controllo.")}),
            QStringLiteral("Chiusura applicativo"), Icona::Informazione);
        Termina(QStringLiteral("correzione dello sportello rifiutata"));
    }

    // Made after the consent and before the first change, so it holds the data as they were. If
    // the copy throws, the database has not been touched.
    CopiaDatataPPU(ctx);

    // Each listed activity is corrected once; an activity that is still listed afterwards cannot
    // be corrected here and is reported instead of being tried again for ever.
    platform::Database& db = ctx.BaseDatiAperta();
    {
        // All listed activities are corrected together or not at all. The inner block ends the
        // transaction before the list is read again.
        platform::Transazione transazione(db);
        for (const auto& attivita : elencate) {
            correggiSportelloEpulisci(ctx, attivita);
        }
        transazione.Conferma();
    }
    const std::vector<AttivitaSportello71> rimaste = ElencaAttivitaSportello71(db);
    // Activities still listed are reported and the function returns normally, so unlike a refusal
    // this does not end the program.
    if (!rimaste.empty()) {
        ctx.messaggi.Mostra(
            QStringLiteral("Non è stato possibile correggere il numero di sportello delle seguenti "
                           "pratiche:\n") +
                ElencoPratiche(rimaste) + QStringLiteral("Si prega di contattare ") +
                IndirizzoAssistenzaSportello + QStringLiteral(" allegando copia del file della base dati."),
            QStringLiteral("Verifica numero sportello PPU"), Icona::Esclamazione);
        return;
    }
    ctx.messaggi.Mostra(
        QStringLiteral("Correzione ultimata, per le pratiche PPU appartenenti al secondo sportello "
                       "ma erroneamente gestite come primo, si rende necessario verificare e "
                       "confermare i dati del consuntivo e quelli del riconosciuto."),
        QStringLiteral("correzione effettuata"), Icona::Informazione);
}

// --- start-up corrections ---

void AggiornaDataFineProgetti(platform::Contesto& ctx)
{
    platform::Database& db = ctx.BaseDatiAperta();
    // The ids are collected first and the inner block closes the query, so Corsi is not being read
    // while its rows are updated.
    std::vector<qlonglong> progetti;
    {
        platform::Istruzione query(db,
                                   QStringLiteral("SELECT A.IdAttivita FROM Corsi A INNER JOIN Direttiva B "
                                                  "ON A.CodDiret = B.CodDiret AND A.AnnGest = B.AnnGest "
                                                  "WHERE B.StrutturaProgetto = 'S' AND A.ProgrAccorp = 0 "
                                                  "AND A.TipoAttivita = 'P' AND A.DataFine IS NULL "
                                                  "ORDER BY A.IdAttivita"));
        while (query.Avanza()) {
            progetti.push_back(query.Intero(0));
        }
    }
    if (progetti.empty()) {
        return;
    }
    platform::Transazione transazione(db);
    platform::Istruzione aggiorna(db, QStringLiteral("UPDATE Corsi SET DataFine = ? WHERE IdAttivita = ?"));
    for (const qlonglong idAttivita : progetti) {
        // With several activities in a project the date comes from LeggiUltimaDataFine. When that
        // gives an invalid value, DataFine stays NULL and the project is tried again at the next
        // run.
        const QVariant dataFine = frame::LeggiUltimaDataFine(db, static_cast<long>(idAttivita));
        if (dataFine.isValid()) {
            aggiorna.Lega(1, dataFine).Lega(2, idAttivita).Esegui();
        }
    }
    transazione.Conferma();
}

// Replaces capital vowels with a grave or acute accent by the plain letter and an apostrophe:
// "CITTÀ" becomes "CITTA'", one character longer. Lower case letters and other accents, such as
// "Ä", pass unchanged. The result holds none of the replaced characters, so applying it twice
// changes nothing more.
QString NormalizzaMaiuscoleAccentate(const QString& testo)
{
    QString risultato;
    // Just a starting size; the string grows when letters are replaced by two characters.
    risultato.reserve(testo.size());
    for (const QChar carattere : testo) {
        // The codes are those of windows-1252, equal to Unicode in this range.
        switch (carattere.unicode()) {
        case 192:
        case 193:
            risultato += QStringLiteral("A'");
            break;
        case 200:
        case 201:
            risultato += QStringLiteral("E'");
            break;
        case 204:
        case 205:
            risultato += QStringLiteral("I'");
            break;
        case 210:
        case 211:
            risultato += QStringLiteral("O'");
            break;
        case 217:
        case 218:
            risultato += QStringLiteral("U'");
            break;
        default:
            risultato += carattere;
        }
    }
    return risultato;
}

void NormalizzaDenominazione(platform::Contesto& ctx)
{
    platform::Database& db = ctx.BaseDatiAperta();
    // The rowid is read along with the name so that the UPDATE below hits exactly this row.
    platform::Istruzione operatore(db, QStringLiteral("SELECT rowid, Denominazione FROM Operatore "
                                                      "ORDER BY rowid LIMIT 1"));
    // A database without operator (import start mode on a new installation) has nothing to correct.
    if (!operatore.Avanza()) {
        return;
    }
    const qlonglong riga = operatore.Intero(0);
    const QString denominazione = operatore.Testo(1);
    // Ends the read before the write starts; both values have already been taken out of the row.
    operatore.Reimposta();
    const QString normalizzata = NormalizzaMaiuscoleAccentate(denominazione);
    // Without this comparison every start would write the same name again.
    if (normalizzata == denominazione) {
        return;
    }
    platform::Transazione transazione(db);
    db.Esegui(QStringLiteral("UPDATE Operatore SET Denominazione = ? WHERE rowid = ?"), {normalizzata, riga});
    transazione.Conferma();
}

void AggiornaNumFatturaCedolino(platform::Contesto& ctx)
{
    platform::Database& db = ctx.BaseDatiAperta();
    platform::Transazione transazione(db);
    // Empties the invoice number of the rows with TipoGiustif 2. NULL needs its own test, since
    // NULL <> '' is not true and such rows would be skipped; those already empty are left out, so
    // a repeated run updates nothing.
    db.Esegui(QStringLiteral("UPDATE Giustificativi SET NumFattura = '' WHERE TipoGiustif = 2 "
                             "AND (NumFattura IS NULL OR NumFattura <> '')"));
    transazione.Conferma();
}

void VerificaSpeseApprovate55_2018(platform::Contesto& ctx)
{
    // A project lacks the line when none of its activities has an approved line of item 17.
    const QVariant pratica = ctx.BaseDatiAperta().ValoreScalare(
        QStringLiteral("SELECT C.NumPratica FROM Corsi C WHERE C.CodDiret = 55 AND C.AnnGest = '2018' "
                       "AND NOT EXISTS (SELECT 1 FROM Corsi P INNER JOIN Corsi_Spese_Approvate S "
                       "ON P.IdAttivita = S.IdAttivita WHERE P.NumPratica = C.NumPratica "
                       "AND P.CodDiret = 55 AND P.AnnGest = '2018' AND S.Cod_MacroVoce = 17) LIMIT 1"));
    // An invalid value means that the query returned no row, so no project lacks the line. LIMIT 1
    // is enough because the message names no project. The function only warns: it changes no data
    // and lets the start go on.
    if (!pratica.isValid()) {
        return;
    }
    ctx.ChiudiSplashSeVisibile();
    ctx.messaggi.Mostra(
        QStringLiteral("Si rende necessario riscaricare le pratiche appartenenti al bando 55-2018.\n"
                       "E' necessario procedere con l'aggiornamento dei dati della pratica "
                       "utilizzando la funzione 'Scarico Nuova Pratica/Aggiornamento'."),
        QStringLiteral("Bando 55-2018 - Verifica spese approvate"), Icona::Informazione);
}

void VerificaPianoConti55_2018(platform::Contesto& ctx)
{
    // COUNT returns a row even when nothing matches, so the result can be compared with 0
    // directly. A single line under item 17 is enough to pass, and a failed check shows a message
    // without stopping the start.
    const qlonglong numero = ctx.BaseDatiAperta()
                                 .ValoreScalare(QStringLiteral(
                                     "SELECT COUNT(*) FROM VociCostoDirettivaSportello WHERE CodDiret = 55 "
                                     "AND AnnGest = '2018' AND Cod_MacroVoce = 17"))
                                 .toLongLong();
    if (numero != 0) {
        return;
    }
    ctx.ChiudiSplashSeVisibile();
    ctx.messaggi.Mostra(QStringLiteral("Il piano dei conti del bando 55-2018 non risulta aggiornato.\n"
                                       "E' necessario procedere con l'aggiornamento dei dati della pratica "
                                       "utilizzando la funzione 'Scarico Nuova Pratica/Aggiornamento'."),
                        QStringLiteral("Bando 55-2018 - Verifica del Piano dei Conti"), Icona::Informazione);
}

void CorreggiCofinanziamento55_2018(platform::Contesto& ctx)
{
    // Item 99 is both the destination of the moved shares and the item on which
    // UnisciQuoteCheCollidono looks for shares already in place. The confirmation text quotes the
    // same number and must change with it.
    CorreggiCofinanziamento(ctx,
                            {55, "2018", "55-2018", "Bando 55-2018 - CORREZIONE Cofinanziamento privato.", 99,
                             "Confermando l'operazione le quote parte verranno assegnate alla macrovoce 17 "
                             "Contributo Privato - sottovoce 99 (altro)."});
}

void CorreggiCofinanziamento34_2019(platform::Contesto& ctx)
{
    // Same procedure with item 91, so here an open share on 17/91 is the one that absorbs those
    // colliding with it.
    CorreggiCofinanziamento(ctx,
                            {34, "2019", "34-2019", "Bando 34-2019 - CORREZIONE Cofinanziamento privato.", 91,
                             "Confermando l'operazione le quote parte verranno assegnate alla macrovoce 17 "
                             "Contributo Privato - sottovoce 91 (mancato reddito)."});
}

// --- corrections run by the loads ---

void CorreggiSportello71(platform::Contesto& ctx)
{
    // Sets Sportello from the project number without asking, and leaves QuoteParteMV alone. The
    // order counts for a number containing both years: the second UPDATE wins and gives 2. Numbers
    // with neither year keep their value. Afterwards ElencaAttivitaSportello71 finds nothing.
    platform::Database& db = ctx.BaseDatiAperta();
    platform::Transazione transazione(db);
    db.Esegui(QStringLiteral("UPDATE Corsi SET Sportello = 1 WHERE CodDiret = 71 AND AnnGest = '2016' "
                             "AND NumPratica LIKE '%2017%'"));
    db.Esegui(QStringLiteral("UPDATE Corsi SET Sportello = 2 WHERE CodDiret = 71 AND AnnGest = '2016' "
                             "AND NumPratica LIKE '%2018%'"));
    transazione.Conferma();
}

void CompletaSpeseApprovate(platform::Contesto& ctx)
{
    platform::Database& db = ctx.BaseDatiAperta();
    // The activities are read completely before the insertions begin, and the query is closed by
    // the inner block.
    std::vector<qlonglong> attivita;
    {
        platform::Istruzione query(db, QStringLiteral("SELECT IdAttivita FROM Corsi WHERE CodDiret = 30 "
                                                      "AND AnnGest = '2019' ORDER BY IdAttivita"));
        while (query.Avanza()) {
            attivita.push_back(query.Intero(0));
        }
    }
    platform::Transazione transazione(db);
    platform::Istruzione conta(db, QStringLiteral("SELECT COUNT(*) FROM Corsi_Spese_Approvate "
                                                  "WHERE IdAttivita = ? AND Cod_MacroVoce = ?"));
    platform::Istruzione inserisci(
        db, QStringLiteral("INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, "
                           "StatoAvanzamentoSpesa, IdCorsoPrincipale, Par_Euro, Allievi_Valore, Ore_Spesa, "
                           "Tot_Euro, ImportoAggiuntivo) VALUES (?, ?, 0, 18, 0, 0, 0, 0, 0, 0)"));
    for (const qlonglong idAttivita : attivita) {
        // Each activity of the call must have a line for these three macro items. One that has
        // only 29 gets new lines for 20 and 61; a second run finds all three and inserts none.
        for (const int macroVoce : {20, 29, 61}) {
            conta.Lega(1, idAttivita).Lega(2, macroVoce);
            const bool presente = conta.Avanza() && conta.Intero(0) > 0;
            // SQLite does not accept new bindings on a statement that has been stepped and not
            // reset, so this must come before the next turn of the loop, whether or not a line was
            // found.
            conta.Reimposta();
            if (!presente) {
                // Only the activity and the macro item vary; the other columns take the fixed
                // values in the statement. Existing lines are never altered, so amounts already
                // there are kept.
                inserisci.Lega(1, idAttivita).Lega(2, macroVoce).Esegui();
            }
        }
    }
    transazione.Conferma();
}

// Only builds the list; nothing is corrected until the caller runs the steps. Each one keeps a
// pointer to ctx, which must therefore outlive the list.
std::vector<std::function<void()>> CorrezioniDiAvvio(platform::Contesto& ctx,
                                                     const std::function<void()>& creaGiustificativiCIF)
{
    platform::Contesto* contesto = &ctx;
    // Wraps a correction that takes the context into a call without arguments. Pointer and
    // function are captured by value, so the step stays usable after this function has returned.
    auto passo = [contesto](void (*correzione)(platform::Contesto&)) {
        return std::function<void()>([contesto, correzione] { correzione(*contesto); });
    };
    // The two co-financing corrections come last because they may end the program; the steps
    // before them have confirmed their own transactions by then, so their work is kept.
    // creaGiustificativiCIF goes in as received and must hold a function, since calling an empty
    // std::function throws.
    return {passo(AggiornaDataFineProgetti),       passo(NormalizzaDenominazione),
            passo(AggiornaNumFatturaCedolino),     creaGiustificativiCIF,
            passo(VerificaSpeseApprovate55_2018),  passo(VerificaPianoConti55_2018),
            passo(CorreggiCofinanziamento55_2018), passo(CorreggiCofinanziamento34_2019)};
}

} // namespace frame
