#pragma once

#include <QString>
#include <QVariant>

#include "platform/Database.h"

namespace frame {

// The latest end date among the activities whose main activity is idAttivita (Corsi rows with
// IdCorsoPrincipale = idAttivita and a DataFine), or an invalid QVariant when there is none.
QVariant LeggiUltimaDataFine(platform::Database& database, long idAttivita);

// True when an auditor has been requested for the project: a Rendiconti row of that project
// holds a DataRichiestaRevisore that is neither NULL nor empty. A project without a Rendiconti
// row has no request.
bool EsisteRichiestaRevisorePratica(platform::Database& database, const QString& numPratica);

} // namespace frame
