#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "platform/Contesto.h"
#include "platform/Trasferimento.h"

// The refresh of the project's advance instalments before the first print of the balance-release
// record: the project download service's bundle read in memory, its instalment file alone merged
// into PraticaRata. Nothing is written into or deleted from the program folder.
namespace auditor {

// The service's path after the services' base address (not a setting).
inline const QString PercorsoScaricoPraticaZelmo = QStringLiteral("TORVEXIN/serTORVEXIN_ScaricoPraticaZelmo.jsp");
// The instalment file of the bundle (any case).
inline const QString FileRatePratica = QStringLiteral("qv_PraticaRata.txt");

struct RateScaricate
{
    bool riuscita = false;
    QStringList righe; // the instalment file's record lines, as downloaded
};

// Logs in anew (richiestaIdZelmo), downloads the project and merges its instalment file. A
// failure has been told to the user; PraticaRata is then as it was.
RateScaricate ScaricaRatePratica(platform::Contesto& ctx, const std::function<QString()>& richiestaIdZelmo,
                                 const platform::OsservatoreTrasferimento& osservatore = {});

// Merges the instalment lines into PraticaRata in one transaction: a line is added or replaces
// the row of its project, type and number. Every line must belong to the current project and
// carry a whole instalment number, a readable date and agreement id; any fault keeps the table as
// it was and gives the reason ("AggPraticaRataVerbale - number - description").
struct EsitoRate
{
    bool riuscito = false;
    QString errore;
};
EsitoRate AggPraticaRataVerbale(platform::Contesto& ctx, const QStringList& righe);

} // namespace auditor
