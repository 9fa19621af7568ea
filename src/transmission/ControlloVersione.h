#pragma once

#include <QList>
#include <QString>

#include "platform/Contesto.h"
#include "platform/Impostazioni.h"

// The server's decision whether this version of the program may still transmit: the version
// service answers "lowest#latest#flag#text#" and the program compares its own version with it.
namespace transmission {

// The address of the version service (section CONNESSIONE); the service credential goes in front
// of its host and travels as the authorization header.
inline constexpr platform::Impostazione IndirizzoVersione{
    "CONNESSIONE", "VERSIONE",
    "https://servizi.regione-ostrevia.example/vev/rorovaruz-ar/TORVEXIN/"
    "serTORVEXIN_Versione.jsp"};

// Which window asks: the upload and the final report's transmission, or the periodic declaration's,
// which also refuses "errore" in any case and an HTML page in the answer.
enum class VarianteVersione
{
    Rendiconto,
    Dichiarazione
};

// The numbers of a version written "1.3.8" (or "Ver. 1.3.8"); empty when it holds none.
QList<int> NumeriVersione(const QString& versione);
// True when a is lower than b, number by number ("1.3.9" is lower than "1.3.10").
bool VersioneMinore(const QString& a, const QString& b);
// The program's own version as the messages show it ("1.3.8").
QString VersionePropria(const platform::Contesto& ctx);

// Asks the version service and tells the user what it decided. True when the transmission may
// go on (a warning may have been shown), false after the message that says why not.
bool ControllaVersione(platform::Contesto& ctx, VarianteVersione variante);

} // namespace transmission
