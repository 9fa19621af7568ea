#pragma once

#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/Contesto.h"

namespace checklists {

// The period of every check list the program keeps: the final report's.
inline const QString PeriodoFinale = QStringLiteral("R");

// An operation of the current project with its check-list header.
struct OperazioneElenco
{
    long id = 0;
    QString denominazione;
};

// The item grid's columns, in the window's order (column 0 is the fixed, empty one).
enum ColonnaVoce
{
    ColFissa,
    ColNumSequenzaItem,
    ColCodIndice,
    ColCodIndicatore,
    ColDescControllo,
    ColFlagBloccante,
    ColDataCreazione,
    ColVerifica,
    ColEsito,
    ColMotivazione,
    ColRaccomandazioni,
    ColFlagStampata,
    ColDataStampa,
    ColVoceCompleta,
    ColSchedaCompleta,
    NumeroColonneVoce
};

// What identifies the item the editor saves.
struct ChiaveVoce
{
    long idOperazione = 0;
    QString codIndice;
    QString codIndicatore;
    QString numSequenza;
};

// The stored answers of an item (codes and the 7-bit texts).
struct ValoriVoce
{
    QString verifica;
    QString esito;
    QString motivazione;
    QString raccomandazione;
};

// True when an activity of the project has an operation (not 0) whose header of period "R" is
// missing or still carries the number 0: its number has to be downloaded.
bool OperazioniSenzaNumCheckList(platform::Contesto& ctx, const QString& numPratica);
// The project's operations (an id, 0 included), in order of id, whose header of period "R" is missing or
// has number 0, and those without items of period "R".
std::vector<long> OperazioniSenzaNumero(platform::Contesto& ctx);
std::vector<long> OperazioniSenzaVoci(platform::Contesto& ctx);
bool EsistonoVociOperazione(platform::Contesto& ctx, long idOperazione, const QString& periodo);
// The header's number; 0 without a header. A header whose number is empty throws.
long LeggiNumCheckList(platform::Contesto& ctx, long idOperazione, const QString& periodo);
bool EsisteTestataOperazione(platform::Contesto& ctx, long idOperazione, const QString& periodo);
// The project's operations that have a header of period "R", once each, by id.
std::vector<OperazioneElenco> ElencoOperazioni(platform::Contesto& ctx);
// The operation's items of period "R" as the grid shows them, in NumSequenzaItem order.
QList<QStringList> VociGriglia(platform::Contesto& ctx, long idOperazione);
// The operation's items of period "R" whose VoceCompleta is not "S".
long ContaVociIncomplete(platform::Contesto& ctx, long idOperazione);
// True when no operation of the project that has a header lacks its items of period "R".
bool VerificaSchedeAcquisite(platform::Contesto& ctx);

// Writes the answers and the item's flags on the first item that matches the key: FlagStampata
// "N", VoceCompleta the flag, SchedaCompleta empty. A stored text longer than its column is
// refused by the database (the editor checks first).
void SalvaVoce(platform::Contesto& ctx, const ChiaveVoce& chiave, const ValoriVoce& valori, const QString& flag);
// SchedaCompleta of all the operation's items: "S" when none is left open, else "N".
void AggiornaSchedaCompleta(platform::Contesto& ctx, long idOperazione);
// The confirmation of an item: SalvaVoce with "S" and AggiornaSchedaCompleta of its operation, in
// one transaction, so that no item is ever stored complete beside a sheet flag left empty.
void ConfermaVoce(platform::Contesto& ctx, const ChiaveVoce& chiave, const ValoriVoce& valori);
// The automatic positive compilation: the operation's open items (tutteLeVoci false), or every item of
// every operation of the project (true), become "SI" / "PO", compiled, without reason or recommendation.
void CompilaPositivo(platform::Contesto& ctx, long idOperazione, bool tutteLeVoci);

} // namespace checklists
