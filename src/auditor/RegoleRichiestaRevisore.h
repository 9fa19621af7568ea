#pragma once

#include <optional>

#include <QDate>
#include <QString>

// Rules of the operator's request for an auditor: the date texts the services read and the
// server-date answer.
namespace auditor {

// "05/03/2024" -> "05-mar-2024": characters 1-2, the month of characters 4-5 by its English
// (ENG) or Italian (ITA) abbreviation (empty for anything but "01" to "12"), the year (ENG: the
// characters from the 7th, at most ten; ITA: characters 7 to 10).
QString FormatoSQLOracleENG(const QString& data);
QString FormatoSQLOracleITA(const QString& data);

// A strict "dd/mm/yyyy" text as a date; nothing otherwise.
std::optional<QDate> DataGiornoMeseAnno(const QString& testo);

// The server-date answer, line ends removed and split (a "null" field stays "null"): field 1 the
// request date already on the central database, field 2 the server's date, field 3 the adhesion
// act.
struct RispostaDataSistema
{
    QString richiestaCentrale;
    QString dataServer;
    QString attoAdesione;
};
RispostaDataSistema LeggiRispostaDataSistema(const QString& risposta);

// The reminder for the calls whose report must also go by certified mail; empty for the others.
QString PromemoriaPec(const QString& codDiret, const QString& annGest, const QString& indirizzoPec);

} // namespace auditor
