#pragma once

#include <QDate>
#include <QString>

#include "platform/Contesto.h"
#include "platform/RichiestaServizio.h"

// The requests and the record of the operator's request for an auditor.
namespace auditor {

// The server's date and the project's state (CONNESSIONE/DATASISTEMA). Its failures are told by
// the window in its own words.
platform::RichiestaServizio RichiestaDataSistema(platform::Contesto& ctx);
// The request itself (CONNESSIONE/RICHIESTAREVISORE), the date as FormatoSQLOracleENG writes it.
platform::RichiestaServizio RichiestaInvioRevisore(platform::Contesto& ctx, const QString& dataRichiesta,
                                                   const QString& idZelmo);

// The bridge variants nothing calls: the server date through the bridge key given (PONTE or
// SERVIZIOPONTE), the request and its check through SERVIZIOPONTE.
platform::RichiestaServizio RichiestaDataSistemaPonte(platform::Contesto& ctx, const QString& chiavePonte);
platform::RichiestaServizio RichiestaInvioRevisorePonte(platform::Contesto& ctx, const QString& dataRichiesta,
                                                        const QString& idZelmo);

// Records the request date in every final-report row of the project number.
void RegistraDataRichiestaRevisore(platform::Contesto& ctx, const QDate& data);

// The region's certified-mail address for controls (setting CONNESSIONE/PECCONTROLLI).
QString IndirizzoPecControlli(platform::Contesto& ctx);

} // namespace auditor
