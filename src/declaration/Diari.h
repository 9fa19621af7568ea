#pragma once

#include <vector>

#include <QString>

#include "platform/Contesto.h"

// What the transmission diaries show of the current project. Nothing here changes data.
namespace declaration {

// How many times the project's final report was transmitted: 0 without a row or with an empty
// or zero counter.
qint64 NumeroTrasmissioniRendiconto(platform::Contesto& ctx);
// "N  Trasmissioni effettuate" and the two-digit counter ("07", "12").
QString TestoTrasmissioniEffettuate(qint64 numero);
QString CifreTrasmissioni(qint64 numero);

// One transmission of a periodic declaration, as the diary lists it.
struct TrasmissioneDichiarazione
{
    QString annoSolare;
    QString periodo;
    QString tipo;
    QString descrizione;
    QString data;
    QString numero;
};
// The project's declaration transmissions in period order.
std::vector<TrasmissioneDichiarazione> TrasmissioniDichiarazioni(platform::Contesto& ctx);

// What the declaration menu reads: the title of the project's first activity with its leading
// blank (empty without one), and whether the project has shares of documents paid by the end of
// the period (the gate of the transmission).
QString TitoloProgetto(platform::Contesto& ctx);
bool EsistonoQuotePagateNelPeriodo(platform::Contesto& ctx);

} // namespace declaration
