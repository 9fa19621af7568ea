#pragma once

#include <QString>
#include <QStringList>

#include "exchange/CorsaImportazione.h"

// The import log: a windows-1252 text file with CR LF ends beside the exchange file, named after it
// ("TORVEXIN_71_2016_P-12_1.A123" gives "TORVEXIN_71_2016_P-12_1_A123.log"). It records the start,
// the file read, every reason the file was refused, the rejected staged rows, the run's totals and
// the end. Every write opens the file, appends and closes it again. Times come from ctx.Adesso;
// the date line is Italian whatever the machine's locale.
namespace exchange {

// The text with every "." made "_".
QString SostPunto(const QString& testo);

// Sets the log's name and path, asks (with FermaSuErrore) before replacing an earlier log of the
// same name or announces the new one, then writes the header. False when the user declines to
// replace the earlier log, which stays as it was, or when the log cannot be written (the user is
// told): the import must not start then.
bool ApriFileLog(CorsaImportazione& corsa);

// Appends the text as one write: one line, or several when it holds line breaks. Throws
// platform::Errore when the log cannot be written.
void ScriviRigaFileLog(const StatoImportazione& stato, const QString& testo);

// Appends the closing block: the fourteen counters between rows of asterisks and the end time;
// when there are any, the documents left unchanged (by type and in all) and the activity that
// received the shares.
void ChiudiFileLog(CorsaImportazione& corsa);

// The summary box titled esito ("Importazione fallita", "importazione terminata."), OK and
// Cancel; OK shows the log (VisLog). It says first why the file was refused, when it was, counts the
// lines of section 1's flat-rate document set aside apart from those processed and the documents left
// unchanged apart from those imported, and names the activity that received the shares, when there
// are any.
void MessaggioChiusura(CorsaImportazione& corsa, const QString& esito);

// "Quote parte attribuite all'attività: " and the activity that received the shares of the run
// (its number and description); "" when no share was imported.
QString AttivitaQuoteParte(CorsaImportazione& corsa);

// Shows the log in the program's read-only viewer and returns when it is closed; when it cannot,
// tells the user that the log can be opened later with a text editor, and where it is.
void VisLog(CorsaImportazione& corsa, const QString& percorso);

// The listings of the rejected staged rows, each under its heading: "Num Riga:" with the row's
// NUM_RIGA, "/ - " and its ERRORE, in NUM_RIGA order; nothing at all when no row was rejected.
// Each row raises NumRigheScartate and its type's counter.
void ScriviErroriGiustificativi(CorsaImportazione& corsa);
void ScriviErroriNoteAccredito(CorsaImportazione& corsa);
void ScriviErroriQQPP(CorsaImportazione& corsa);

// The lines of section 1's flat-rate document and its shares that the stagings set aside, in one
// note after the listings; nothing when there were none.
void ScriviGiustificativoForfait(CorsaImportazione& corsa);

// The block a cancelled run ends its log with.
QString TestoAnnullamento();

// The lines the file checks write when they refuse a file.
inline const QString RifiutoFormato =
    QStringLiteral("Il nome del file deve rispettare il seguente formato:\r\n"
                   "TORVEXIN_CodDiret_AnnGest_NumPrat_NumProgr.GrupOperCodOper\r\n");
inline const QString RifiutoOperatore = QStringLiteral("L'operatore indicato nel nome del file NON\r\n"
                                                       "corrisponde a quello presente nella base dati.\r\n");

} // namespace exchange
