/*
 * Writes the import's log and shows the boxes that go with it. ApriFileLog must come first: it
 * derives the log's name and path, which the later functions read from the run's state, and
 * creates the file with its heading. The listings of refused rows then append to it and raise the
 * refusal counters, so they have to run before ChiudiFileLog and MessaggioChiusura print the
 * totals. Log lines are written through TestoAnsi, and the closing box can open the finished log
 * in the viewer.
 */
#include "exchange/RegistroImportazione.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/Percorsi.h"
#include "platform/TestoAnsi.h"

namespace exchange {

namespace {

const QString TitoloLog = QStringLiteral("File di log.");

// The log's date line: weekday and month in Italian, the program's language.
QString RigaData(const QDateTime& adesso)
{
    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    return italiano.toString(adesso.date(), QStringLiteral("dddd dd MMMM - yyyy"));
}

QString Ora(const QDateTime& adesso)
{
    return adesso.time().toString(QStringLiteral("HH:mm:ss"));
}

QStringList Righe(const QString& testo)
{
    // CR LF is tried first so that it counts as one line end; with CR alone in front, each Windows
    // line end would add an empty line. Empty parts are kept, so blank lines in a text reach the
    // log.
    static const QRegularExpression fineRiga(QStringLiteral("\r\n|\r|\n"));
    return testo.split(fineRiga);
}

QString Asterischi(int quanti)
{
    return QString(quanti, QLatin1Char('*'));
}

QString Etichetta(const QString& etichetta, qint64 valore)
{
    return etichetta + QString::number(valore);
}

// One listing: the heading and the rejected rows of the query, appended in blocks so that a long
// listing needs no more memory than a block.
void ScriviErrori(CorsaImportazione& corsa, const QString& sql, const QString& intestazione,
                  qint64& contatoreTipo)
{
    // Counted in lines, heading included. The heading takes five lines, so the first block is
    // written after 995 rows and the following ones after 1000 each.
    constexpr qsizetype Blocco = 1000;
    const QString log = platform::PercorsoInterno(corsa.stato.PercorsoFileLog);
    platform::Istruzione righe(corsa.db(), sql);
    QStringList daScrivere;
    bool prima = true;
    while (righe.Avanza()) {
        // The heading waits for the first row, so a listing without refusals leaves the log
        // untouched.
        if (prima) {
            daScrivere << QString() << Asterischi(47) << intestazione << Asterischi(47) << QString();
            prima = false;
        }
        // Rows are counted as they are listed, both in the overall total and in the counter of
        // their type. Running the same listing twice would count its rows twice.
        ++corsa.stato.contatori.NumRigheScartate;
        ++contatoreTipo;
        // Row 12 of the file gives "Num Riga:12/ - " followed by its error text.
        daScrivere << QStringLiteral("Num Riga:") + righe.Testo(0) + QStringLiteral("/ - ") + righe.Testo(1);
        if (daScrivere.size() >= Blocco) {
            platform::TestoAnsi::AggiungiRighe(log, daScrivere);
            daScrivere.clear();
        }
    }
    // Writes the last, partly filled block. It is empty when there were no rows or when the last
    // one exactly completed a block.
    if (!daScrivere.isEmpty()) {
        platform::TestoAnsi::AggiungiRighe(log, daScrivere);
    }
}

// The text without the line ends that close it, with CR LF between its lines.
QString RigaSenzaFine(const QString& testo)
{
    QStringList righe = Righe(testo);
    // Removes only the empty lines at the end; those in the middle stay. A text made of line ends
    // alone becomes empty, which lets the caller treat it as no reason at all.
    while (!righe.isEmpty() && righe.last().isEmpty()) {
        righe.removeLast();
    }
    return righe.join(QStringLiteral("\r\n"));
}

// The lines of the counters that may be left out: only when they count something, so that a run
// with no unchanged document, or no share, keeps the closing block's and the summary's lines.
void AggiungiSeContato(QStringList& righe, const QString& etichetta, qint64 valore)
{
    if (valore > 0) {
        righe << Etichetta(etichetta, valore);
    }
}

} // namespace

// Gives an empty text when no share was imported, and the callers then leave the line out. It
// therefore has to be asked after the shares have been merged.
QString AttivitaQuoteParte(CorsaImportazione& corsa)
{
    if (corsa.stato.contatori.NumImportatiC == 0) {
        return {};
    }
    platform::Istruzione corso(corsa.db(), QStringLiteral("SELECT DenCorso FROM Corsi WHERE IdAttivita = ? LIMIT 1"));
    corso.Lega(1, static_cast<qint64>(corsa.stato.IdAttivitaImport));
    QString descrizione = QString::number(corsa.stato.IdAttivitaImport);
    // The number alone is enough when the course is not found or its name is blank. Otherwise the
    // name follows it, as in "12 - Contabilità".
    if (corso.Avanza() && !corso.Testo(0).trimmed().isEmpty()) {
        descrizione += QStringLiteral(" - ") + corso.Testo(0).trimmed();
    }
    corso.Reimposta();
    return QStringLiteral("Quote parte attribuite all'attività: ") + descrizione;
}

// Replaces every dot, the one before the extension included: "invio.txt" becomes "invio_txt".
// Files that differ only in extension thus get logs of different names.
QString SostPunto(const QString& testo)
{
    QString risultato = testo;
    return risultato.replace(QLatin1Char('.'), QLatin1Char('_'));
}

// Returns false when the user declines to overwrite an old log or when the file cannot be written;
// in both cases the import must not go on. On the way it fills the log's name and path in the
// state, even if it then returns false.
bool ApriFileLog(CorsaImportazione& corsa)
{
    StatoImportazione& stato = corsa.stato;
    platform::Messaggi& messaggi = corsa.ctx.messaggi;
    stato.NomeFileLog = SostPunto(stato.NomeFileImport) + QStringLiteral(".log");
    // The folder is what remains after cutting the file name's length off the end of the path, so
    // the path must end with exactly that name. "/dati/invio.txt" gives "/dati/" and the log
    // "/dati/invio_txt.log".
    stato.PercorsoFileLog =
        stato.PercorsoFileImport.left(stato.PercorsoFileImport.size() - stato.NomeFileImport.size()) +
        stato.NomeFileLog;
    const QString log = platform::PercorsoInterno(stato.PercorsoFileLog);
    const bool esiste = QFileInfo::exists(log);

    // The clock is read once, so the date line and the start time belong to the same moment even
    // around midnight.
    const QDateTime adesso = corsa.ctx.Adesso();
    QStringList intestazione{RigaData(adesso), QString()};
    const QString oraInizio = QStringLiteral("Ora inizio elaborazione: ") + Ora(adesso);
    // Boxes are shown only when the run stops on errors. Otherwise an existing log is replaced
    // without a question, and only the layout of the heading differs.
    if (stato.FermaSuErrore) {
        if (esiste) {
            const platform::Risposta risposta = messaggi.Mostra(
                QStringLiteral("Un file con lo stesso nome risulta già essere stato elaborato.\r\n"
                               "Confermando l'elaborazione il precedente file log\r\n") +
                    stato.PercorsoFileLog +
                    QStringLiteral("\r\nverrà sovrascritto.\r\nProcedere con l'elaborazione?"),
                TitoloLog, platform::Icona::Nessuna, platform::Pulsanti::OkAnnulla);
            stato.RispostaMsgBox =
                risposta == platform::Risposta::Ok ? RispostaMsgBoxOk : RispostaMsgBoxAnnulla;
            // Leaves before anything is written, so the earlier log stays as it was.
            if (risposta != platform::Risposta::Ok) {
                return false;
            }
        } else {
            // Only an announcement: the import goes on whatever the answer, so it offers OK alone.
            messaggi.Mostra(QStringLiteral("Verrà ora creato il file: \r\n") + stato.PercorsoFileLog +
                                QStringLiteral("\r\ncontenente le informazioni relative all'esito "
                                               "dell'acquisizione."),
                            TitoloLog, platform::Icona::Nessuna, platform::Pulsanti::Ok);
            stato.RispostaMsgBox = RispostaMsgBoxOk;
        }
        intestazione << QStringLiteral(" ESITO DELLA IMPORTAZIONE DEL FILE: ")
                     << QStringLiteral(" ") + stato.PercorsoFileImport << QString() << oraInizio << QString();
    } else if (esiste) {
        intestazione << QStringLiteral("        - ESITO DELLA IMPORTAZIONE DEL FILE: ") +
                            stato.PercorsoFileImport
                     << QString() << oraInizio << QString();
    } else {
        intestazione << QStringLiteral("- ESITO DELLA IMPORTAZIONE DEL FILE: ")
                     << QStringLiteral("- ") + stato.PercorsoFileImport << QString() << oraInizio
                     << QString();
    }

    // The heading is encoded in full first, so that the file is written in a single step. Its last
    // line also ends with CR LF, which makes the lines appended later start on a line of their
    // own.
    QByteArray contenuto;
    for (const QString& riga : intestazione) {
        contenuto += platform::TestoAnsi::Codifica(riga) + QByteArrayLiteral("\r\n");
    }
    try {
        // The new log replaces the old one whole, or the old one stays.
        platform::FileSicuro::Scrivi(log, contenuto, corsa.ctx.SondaFile);
    } catch (const platform::Errore& errore) {
        // Without its log the import cannot report what it did: it does not start.
        messaggi.Mostra(QStringLiteral("Impossibile creare il file di log ") + stato.PercorsoFileLog +
                            QStringLiteral("\r\n") + platform::NumeroEDescrizione(errore) +
                            QStringLiteral("\r\nL'importazione non è stata avviata."),
                        TitoloLog, platform::Icona::Critico);
        return false;
    }
    return true;
}

// Splits the text so that each line is appended separately, whichever line ends it uses. A text
// that starts with a line end therefore puts a blank line before itself.
void ScriviRigaFileLog(const StatoImportazione& stato, const QString& testo)
{
    platform::TestoAnsi::AggiungiRighe(platform::PercorsoInterno(stato.PercorsoFileLog), Righe(testo));
}

// Appends the final block from the counters as they stand, so it belongs after the merges and the
// listings of refused rows. The lines for unchanged records appear only when there are some.
void ChiudiFileLog(CorsaImportazione& corsa)
{
    const ContatoriImportazione& c = corsa.stato.contatori;
    QStringList righe{
        QString(),
        QString(),
        QString(),
        Asterischi(57),
        QString(),
        Etichetta(QStringLiteral("Numero righe presenti nel file : "), c.NumRigheFile),
        Etichetta(QStringLiteral("Numero record presenti nel file: "), c.NumRecordFile),
        QString(),
        Etichetta(QStringLiteral("Numero record Giustificativi (Tipo #A#): "), c.NumRecordA),
        Etichetta(QStringLiteral("Numero record Giustificativi Importati : "), c.NumImportatiA),
    };
    AggiungiSeContato(righe, QStringLiteral("Numero record Giustificativi Invariati : "), c.NumInvariatiA);
    righe << Etichetta(QStringLiteral("Numero record Giustificativi Scartati  : "), c.NumScartatiA) << QString()
          << Etichetta(QStringLiteral("Numero record Note Accredito (Tipo #B#): "), c.NumRecordB)
          << Etichetta(QStringLiteral("Numero record Note Accredito Importati : "), c.NumImportatiB);
    AggiungiSeContato(righe, QStringLiteral("Numero record Note Accredito Invariati : "), c.NumInvariatiB);
    righe << Etichetta(QStringLiteral("Numero record Note Accredito Scartati  : "), c.NumScartatiB)
          << QString() << Etichetta(QStringLiteral("Numero record Quote Parte (Tipo #C#): "), c.NumRecordC)
          << Etichetta(QStringLiteral("Numero record Quote Parte Importati : "), c.NumImportatiC);
    AggiungiSeContato(righe, QStringLiteral("Numero record Quote Parte Invariati : "), c.NumInvariatiC);
    righe << Etichetta(QStringLiteral("Numero record Quote Parte Scartati  : "), c.NumScartatiC);
    // Every share of the file goes to one activity of the project: the log says which.
    const QString attivita = AttivitaQuoteParte(corsa);
    if (!attivita.isEmpty()) {
        righe << attivita;
    }
    righe << QString() << Etichetta(QStringLiteral("Numero righe elaborate : "), c.NumRigheElaborate)
          << Etichetta(QStringLiteral("Numero record acquisiti: "), c.NumRecordAcquisiti);
    AggiungiSeContato(righe, QStringLiteral("Numero record invariati: "), c.NumRecordInvariati);
    righe << Etichetta(QStringLiteral("Numero righe scartate  : "), c.NumRigheScartate) << QString()
          << Asterischi(57) << QString() << QString()
          << QStringLiteral("Ora fine Elaborazione: ") + Ora(corsa.ctx.Adesso());
    platform::TestoAnsi::AggiungiRighe(platform::PercorsoInterno(corsa.stato.PercorsoFileLog), righe);
}

// Shows the summary under the title given by the caller and keeps the answer in the run's state.
// OK opens the log; any other answer just closes the box.
void MessaggioChiusura(CorsaImportazione& corsa, const QString& esito)
{
    StatoImportazione& stato = corsa.stato;
    const ContatoriImportazione& c = stato.contatori;
    QStringList pezzi{QStringLiteral("Fine Elaborazione.")};
    // A refused file: the box says why, as the log does, so that the user need not open the log.
    const QString motivo = RigaSenzaFine(stato.MotivoRifiuto);
    if (!motivo.isEmpty()) {
        pezzi << QStringLiteral("Il file non è stato importato:") << motivo << QStringLiteral(" ");
    }
    pezzi << QStringList{
        QStringLiteral("Sintesi dell'esito dell'elaborazione:"),
        QStringLiteral(" "),
        Etichetta(QStringLiteral("Numero righe presenti nel file: "), c.NumRigheFile),
        Etichetta(QStringLiteral("Numero Record presenti nel file: "), c.NumRecordFile),
        Etichetta(QStringLiteral("Numero righe elaborate: "), c.NumRigheElaborate),
    };
    // Section 1's flat-rate document is read but not processed, nor refused: what the records of
    // the file count more than the lines processed.
    AggiungiSeContato(pezzi, QStringLiteral("Numero Record esclusi (giustificativo 000000 della sezione 1): "),
                      stato.RigheForfait.size());
    pezzi << Etichetta(QStringLiteral("Numero Record importati: "), c.NumRecordAcquisiti);
    // A record the file left as it was is not imported: it is counted apart.
    AggiungiSeContato(pezzi, QStringLiteral("Numero Record invariati (già presenti nella base dati): "),
                      c.NumRecordInvariati);
    pezzi << Etichetta(QStringLiteral("Numero righe scartate: "), c.NumRigheScartate);
    const QString attivita = AttivitaQuoteParte(corsa);
    if (!attivita.isEmpty()) {
        pezzi << attivita;
    }
    pezzi << QStringLiteral(" ") << QStringLiteral("Si vuole visualizzare il file .log ") << stato.NomeFileLog
          << QStringLiteral("contenente le informazioni sull'esito dell'elaborazione");
    const platform::Risposta risposta = corsa.ctx.messaggi.Mostra(
        pezzi.join(QStringLiteral("\r\n")), esito, platform::Icona::Nessuna, platform::Pulsanti::OkAnnulla);
    stato.RispostaMsgBox = risposta == platform::Risposta::Ok ? RispostaMsgBoxOk : RispostaMsgBoxAnnulla;
    if (risposta == platform::Risposta::Ok) {
        VisLog(corsa, stato.PercorsoFileLog);
    }
}

// A viewer that fails with a platform error only produces a message telling where the log is. The
// error goes no further, so the outcome of the import does not depend on the viewer.
void VisLog(CorsaImportazione& corsa, const QString& percorso)
{
    try {
        corsa.visualizzatore.Mostra(percorso);
    } catch (const platform::Errore& errore) {
        corsa.ctx.messaggi.Mostra(
            QStringLiteral("VisLog - ") + platform::NumeroEDescrizione(errore) +
                QStringLiteral("\r\nImpossibile visualizzare il file di log.\r\n\r\n") +
                QStringLiteral(
                    "Sarà possibile visualizzarlo in un secondo tempo aprendo con un editor di testo "
                    "il file ") +
                platform::PercorsoNativo(percorso) + QStringLiteral("."),
            QStringLiteral("IMPORTAZIONE DATI ESTERNI"), platform::Icona::Critico);
    }
}

// The query does not look at TipoGiustif: it lists each refused row that the table holds when it
// is called, and counts it under the documents. What it reports thus depends on the moment of the
// call.
void ScriviErroriGiustificativi(CorsaImportazione& corsa)
{
    ScriviErrori(corsa,
                 QStringLiteral("SELECT NUM_RIGA, ERRORE FROM GIUSTIFICATIVI_PROVV WHERE ERRORE IS NOT NULL "
                                "ORDER BY NUM_RIGA"),
                 QStringLiteral("    Errori relativi ai Giustificativi          "),
                 corsa.stato.contatori.NumScartatiA);
}

// Reads the same staging table as the listing of documents, but only the rows of type 4, and
// counts them in the credit notes' own counter.
void ScriviErroriNoteAccredito(CorsaImportazione& corsa)
{
    ScriviErrori(corsa,
                 QStringLiteral("SELECT NUM_RIGA, ERRORE FROM GIUSTIFICATIVI_PROVV WHERE ERRORE IS NOT NULL "
                                "AND TipoGiustif = 4 ORDER BY NUM_RIGA"),
                 QStringLiteral("    Errori relativi alle Note di Accredito     "),
                 corsa.stato.contatori.NumScartatiB);
}

// The shares have their own staging table, so no condition on the type is needed here.
void ScriviErroriQQPP(CorsaImportazione& corsa)
{
    ScriviErrori(corsa,
                 QStringLiteral("SELECT NUM_RIGA, ERRORE FROM QUOTEPARTE_PROVV WHERE ERRORE IS NOT NULL "
                                "ORDER BY NUM_RIGA"),
                 QStringLiteral("    Errori relativi alle quote parte           "),
                 corsa.stato.contatori.NumScartatiC);
}

// Notes in the log which lines were set aside while the file was read, without touching any
// counter, since these lines are neither imported nor refused. With none set aside it writes
// nothing.
void ScriviGiustificativoForfait(CorsaImportazione& corsa)
{
    const QList<qint64>& righe = corsa.stato.RigheForfait;
    if (righe.isEmpty()) {
        return;
    }
    QStringList numeri;
    for (const qint64 riga : righe) {
        numeri << QString::number(riga);
    }
    ScriviRigaFileLog(corsa.stato,
                      QStringLiteral("\r\nGiustificativo 000000 (costi indiretti forfettari della sezione 1) e "
                                     "le sue quote parte non importati (%1 %2): ogni installazione li crea "
                                     "compilando la propria sezione 1.")
                          .arg(righe.size() == 1 ? QStringLiteral("riga") : QStringLiteral("righe"),
                               numeri.join(QStringLiteral(", "))));
}

// Only builds the text and writes nothing itself. The line ends at its start and end become blank
// lines around the notice once it is split into log lines.
QString TestoAnnullamento()
{
    return QStringLiteral("\r\n") + Asterischi(35) +
           QStringLiteral("\r\nElaborazione annullata dall'utente,") +
           QStringLiteral("\r\nNessun record importato.\r\n") + Asterischi(35) + QStringLiteral("\r\n");
}

} // namespace exchange
