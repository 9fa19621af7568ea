/*
 * Exports the current activity's shares into a copy of an .xlsx template and drives the dialogue
 * around it. CmdEsportaExcel asks for confirmation, lets rules::VerificaFileRevisori decide
 * whether the workbook can be made, and calls EsportaDatiPraticaExcel or, after a second question,
 * the text export in rules. EsportaDatiPraticaExcel steps through the query and passes each column
 * to ScriviCella, which chooses the cell type. Either export answers with one string: the file
 * name, "annulla" when the user keeps the earlier file, or empty on failure. CmdEsportaExcel picks
 * its message from it, so the three results must stay distinct.
 */
#include "finalreport/EsportazioneExcel.h"

#include <QFileInfo>
#include <QStringList>

#include "frame/Formattazione.h"
#include "platform/Database.h"
#include "platform/FoglioCalcolo.h"
#include "platform/Messaggi.h"
#include "platform/TestoAnsi.h"
#include "rules/Comune.h"
#include "rules/EsportazioneRevisori.h"
#include "frame/NomiFile.h"

namespace finalreport {

namespace {

using platform::Icona;
using platform::Messaggi;
using platform::Pulsanti;
using platform::Risposta;
using rules::ColonnaRevisori;
using rules::TipoColonnaRevisori;

const QString FileDiagnostico = QStringLiteral("TempExportExcel.txt");
// The first sheet: the one the template's heading is on.
constexpr int FoglioDati = 1;

bool Nullo(const QVariant& valore)
{
    return !valore.isValid() || valore.isNull();
}

QString Testo(const QVariant& valore)
{
    return Nullo(valore) ? QString() : valore.toString();
}

// Writes one cell as its field's kind; a Null field leaves the cell as the template has it.
void ScriviCella(platform::FoglioCalcolo& foglio, const QString& riferimento, const ColonnaRevisori& colonna,
                 const platform::Istruzione& quote)
{
    // The value is found by field name, so the order of the columns in the query does not affect
    // the layout of the sheet.
    const QVariant valore = quote.Valore(QLatin1String(colonna.campo));
    switch (colonna.tipo) {
    case TipoColonnaRevisori::Titolare:
        // This kind joins two fields and is written even when they are Null: "12" and "7" give
        // "12-7", two Nulls give a lone "-".
        foglio.ScriviTesto(FoglioDati, riferimento,
                           Testo(valore) + QLatin1Char('-') + Testo(quote.Valore(QStringLiteral("OperatorePartner"))));
        return;
    case TipoColonnaRevisori::Testo:
        if (!Nullo(valore)) {
            foglio.ScriviTesto(FoglioDati, riferimento, valore.toString());
        }
        return;
    case TipoColonnaRevisori::Numero:
    case TipoColonnaRevisori::Importo:
    case TipoColonnaRevisori::ImportoPunto:
        // The three numeric kinds are written alike, as plain numbers; how they are displayed is
        // left to the cell.
        if (!Nullo(valore)) {
            foglio.ScriviNumero(FoglioDati, riferimento, frame::ConvertiDouble(valore));
        }
        return;
    case TipoColonnaRevisori::Data:
        if (!Nullo(valore)) {
            const QVariant data = frame::LeggiData(valore.toString());
            if (!data.isValid()) {
                // One unreadable date stops the whole export: the error goes up to
                // EsportaDatiPraticaExcel, which then saves no workbook.
                throw platform::Errore::Conversione(valore.toString());
            }
            // The reader may give a date or a date with time; the cell takes the day and drops the
            // time.
            foglio.ScriviData(FoglioDati, riferimento,
                              data.typeId() == QMetaType::QDateTime ? data.toDateTime().date() : data.toDate());
        }
        return;
    }
}

// The row as the diagnostic file holds it: position, name and value of every field of the query.
QStringList RigaDiagnostica(const platform::Istruzione& quote)
{
    QStringList righe;
    for (int i = 0; i < quote.NumeroColonne(); ++i) {
        // Name and value go in through one two-argument call, so a "%3" inside a field name is not
        // mistaken for a place marker. Positions count from 0.
        righe << QStringLiteral("%1 - %2 - %3").arg(i).arg(quote.NomeColonna(i), Testo(quote.Valore(i)));
    }
    return righe;
}

void MostraFileCreato(platform::Contesto& ctx, const QString& nome)
{
    ctx.messaggi.Mostra(QStringLiteral("Nella cartella \r\n%1\r\nE' stato creato il file \r\n%2\r\n"
                                       "contenente i dati delle quote parte di questa pratica.")
                            .arg(ctx.CartellaProgramma(), nome),
                        Messaggi::TitoloApplicazione, Icona::Nessuna, Pulsanti::Ok);
}

} // namespace

QString NomeFileEsportazioneExcel(const QString& numPratica)
{
    // The bars must go because they would be read as folders in the path: "123/2020" gives
    // "Export_123-2020.xlsx".
    return QStringLiteral("Export_") + frame::SostituisciBarre(numPratica) + QStringLiteral(".xlsx");
}

QString EsportaDatiPraticaExcel(platform::Contesto& ctx)
{
    const QString modello = ctx.PercorsoInCartellaProgramma(rules::NomeModelloRevisori);
    // Checked before the overwrite question, so the user is not asked about a file that could not
    // be made anyway.
    if (!QFileInfo::exists(modello)) {
        rules::AvvisaModelloRevisoriMancante(ctx);
        return QString(QLatin1String(""));
    }
    const QString nome = NomeFileEsportazioneExcel(ctx.NumPratica);
    const QString percorso = ctx.PercorsoInCartellaProgramma(nome);
    if (QFileInfo::exists(percorso) && !rules::ConfermaSovrascrittura(ctx, nome)) {
        return QStringLiteral("annulla");
    }
    try {
        // Tested inside the try, so that a bad name is told through the same message as a failed
        // read or write.
        if (!rules::NomeEsportazioneValido(nome)) {
            throw platform::Errore(52, QStringLiteral("Nome o numero di file non valido"));
        }
        // The template is filled in memory; the workbook file appears only when whole, so a failure
        // leaves an earlier workbook as it was and no partial one.
        platform::FoglioCalcolo foglio(modello);
        platform::Istruzione quote(rules::interno::Db(ctx), rules::SqlQuoteRevisori);
        quote.Lega(1, static_cast<qlonglong>(ctx.IdAttivita));
        // Starts one row above the first, because the loop adds 1 before it writes: with a first
        // row of 2, riga starts at 1 and the first share lands on row 2.
        int riga = rules::PrimaRigaRevisori - 1;
        QStringList ultimaRiga;
        while (quote.Avanza()) {
            ++riga;
            for (const ColonnaRevisori& colonna : rules::ColonneRevisori()) {
                // Letter and row number make the cell reference: column "C" on row 5 is "C5".
                ScriviCella(foglio, QLatin1String(colonna.lettera) + QString::number(riga), colonna, quote);
            }
            if (ctx.ModalitaDebug()) {
                // Replaced on each pass, so after the loop it holds the last share; with no shares
                // it stays empty and no diagnostic file is written.
                ultimaRiga = RigaDiagnostica(quote);
            }
        }
        // Reached also when the activity has no shares: the file is then the template with no rows
        // added, and the export counts as done.
        foglio.Salva(percorso, ctx.SondaFile);
        // Share data in clear beside the program only when asked for by debug mode, and once.
        if (!ultimaRiga.isEmpty()) {
            platform::TestoAnsi::ScriviRighe(ctx.PercorsoInCartellaProgramma(FileDiagnostico), ultimaRiga);
        }
        return nome;
    } catch (const platform::Errore& errore) {
        // This message carries the error's number and text; after the empty result CmdEsportaExcel
        // adds its own general one, so the user sees two.
        ctx.messaggi.Mostra(QStringLiteral("Si è verificato il seguente errore \r\n%1 - %2\r\n"
                                           "Non è stato possibile creare il file .xlsx per la pratica %3\r\n"
                                           "Contattare l'assistenza tecnica riportando questo messaggio")
                                .arg(errore.Numero())
                                .arg(errore.Descrizione(), ctx.NumPratica),
                            Messaggi::TitoloApplicazione, Icona::Nessuna, Pulsanti::Ok);
        return QString(QLatin1String(""));
    }
}

void CmdEsportaExcel(platform::Contesto& ctx)
{
    if (ctx.messaggi.Mostra(QStringLiteral("Confermando l'operazione verrà effettuata l'esportazione in excel "
                                           "dei dati della pratica selezionata.\r\n"
                                           "Verranno esportati i dati dei giustificativi e delle quote parte."),
                            QString(), Icona::Nessuna, Pulsanti::SiNo) != Risposta::Si) {
        return;
    }
    if (rules::VerificaFileRevisori(ctx)) {
        const QString esito = EsportaDatiPraticaExcel(ctx);
        // Keeping the earlier file was the user's own choice, so the command ends without a
        // message.
        if (esito == QLatin1String("annulla")) {
            return;
        }
        if (esito.isEmpty()) {
            ctx.messaggi.Mostra(QStringLiteral("Non è stato possibile creare il file .xlsx contenente i dati "
                                               "delle quote parte di questa pratica."),
                                Messaggi::TitoloApplicazione, Icona::Nessuna, Pulsanti::Ok);
            return;
        }
        MostraFileCreato(ctx, esito);
        return;
    }
    // The text file is offered when the check above refuses the workbook, not when an export that
    // was started fails.
    if (ctx.messaggi.Mostra(QStringLiteral("Non è possibile procedere alla esportazione dei dati su file .xlsx.\r\n"
                                           "E' possibile effettuare una esportazione su file di testo.\r\n"
                                           "Il file di testo potrà essere importato in excel 'manualmente'\r\n"
                                           "su una postazione che ne sia provvista.\r\n"
                                           "Procedere con l'esportazione su file di testo?"),
                            QStringLiteral("Esportazione dati Giustificativi di spesa."), Icona::Nessuna,
                            Pulsanti::SiNo) != Risposta::Si) {
        return;
    }
    // The result is read by the same convention as the workbook's, with "annulla" tested before
    // the empty string.
    const QString esito = rules::EsportaQuoteParte(ctx);
    if (esito == QLatin1String("annulla")) {
        return;
    }
    if (esito.isEmpty()) {
        ctx.messaggi.Mostra(QStringLiteral("Non è stato possibile creare il file .txt contenente i dati delle "
                                           "quote parte di questa pratica."),
                            Messaggi::TitoloApplicazione, Icona::Nessuna, Pulsanti::Ok);
        return;
    }
    MostraFileCreato(ctx, esito);
}

} // namespace finalreport
