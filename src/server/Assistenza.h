#pragma once

#include <QDate>
#include <QString>
#include <QUrl>

#include "platform/Contesto.h"

namespace server {

// The support request: the database packed into an archive, and the support service's form
// opened with a description of the operator and of the computer in its query.

// "TORVEXIN_dd-mm-yyyy_<group><operator>.zip".
QString NomeArchivioAssistenza(const QDate& giorno, const QString& grupOpe, const QString& operatore);

// The operating system in two lines: five blanks and its name, then five blanks, "Versione: "
// and the kernel's version.
QString DescrizioneSistema();
// The memory in four lines (total and available RAM, total and available swap), in MB.
QString DescrizioneMemoria();
// The same from a text in the form of /proc/meminfo.
QString DescrizioneMemoria(const QString& meminfo);
// The embedded browser's version line, or "non trovato" when it is not known.
QString DescrizioneBrowser(const QString& versione);

// Packs the database in use (ctx.PercorsoDatabase) into the support archive of the program folder,
// named after the context's day (ctx.Oggi), readable by its owner only, replacing one of the same
// day. The database is closed meanwhile and open again on return, whatever happened. The archive's
// path, or "" after the failure was shown.
QString ComprimiBaseDati(platform::Contesto& ctx);

// The support page's query, every value encoded.
QString ComponiRichiestaAssistenza(platform::Contesto& ctx, const QString& sistema, const QString& browser,
                                   const QString& memoria, const QString& archivio);
// The support form's address (setting CONNESSIONE/ASSISTENZA), blanks trimmed; empty when not set.
QString PaginaAssistenza(platform::Contesto& ctx);
// The support form with the query.
QUrl IndirizzoAssistenza(platform::Contesto& ctx, const QString& query);

} // namespace server
