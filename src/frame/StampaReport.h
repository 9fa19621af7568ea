#pragma once

#include <QString>
#include <QStringList>

#include "platform/Contesto.h"
#include "platform/DocumentoWord.h"
#include "platform/Report.h"

namespace frame {

// The report runners. Each sets the control's properties, runs the report and reports a
// failure: the message "number   description  number" (OK, no icon, the application's title),
// ctx.StampaEseguita cleared, and, outside debug mode, the paths of the report file and the
// database.

// The first or only print of a run, into the preview window, from the program folder. The
// parameter list holds "name;value;True" entries from index 0; they are cleared after a
// successful run, so that the next print of the control starts without them.
void StampaReport(platform::Contesto& ctx, const QString& nomeReport,
                  const platform::SelezioneReport& selezione, platform::Report& crpt,
                  const QStringList& formuleReport);
// A further page of a run, into the preview window, from the data folder (from the program folder
// when the data folder lacks the report); nothing happens once a page of the run has failed.
void StampaReportSelezione(platform::Contesto& ctx, const QString& nomeReport,
                           const platform::SelezioneReport& selezione, platform::Report& crpt);
// As StampaReportSelezione, onto the printer; a failure shows only the error.
void StampaReportStampante(platform::Contesto& ctx, const QString& nomeReport,
                           const platform::SelezioneReport& selezione, platform::Report& crpt);

// Replaces the next occurrence of the placeholder by the text: an empty font name or a size of
// 0 or less keeps the font of the place; bold and border not 0 set them, 0 clears them.
// Errors reach the caller.
void SostituisciSegnapostoWord(platform::DocumentoWord& documento, const QString& testo,
                               const QString& segnaposto, const QString& nomeCarattere, qint16 dimensione,
                               qint16 grassetto, qint16 bordo);
// The left indent, in points, of the table at the document's position, or 12.5 when there is
// none.
double LeggiRientroRighe(const platform::DocumentoWord& documento);

} // namespace frame
