#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QVariant>

#include "auditor/RegoleVerbale.h"
#include "platform/Contesto.h"
#include "platform/RichiestaServizio.h"

// What the balance-release record's window reads and writes: the record in the project's
// final-report row, the auditor's values of the current activity's shares, the totals and the
// instalments paid, and the request of the record's number.
namespace auditor {

// The project's record (the first final-report row of the project number); none without a row.
std::optional<RecordVerbale> LeggiRecordVerbale(platform::Contesto& ctx);
// Writes the record into that row; platform::Errore when the project has no row.
void SalvaRecordVerbale(platform::Contesto& ctx, const RecordVerbale& record);

// The auditor's two values of a share.
enum class CampoQuoteParte
{
    ImportoRiconosciuto,
    NumDocVidimati
};
// The current activity's shares still without that value.
int ContaNonCompilati(platform::Contesto& ctx, CampoQuoteParte campo);
// Gives those shares 0.
void AzzeraNulliQuoteParte(platform::Contesto& ctx, CampoQuoteParte campo);

// The recognised total of the current activity's macro cost items, and the same without item 17.
double CalcolaImportoRiconosciutoMMVV(platform::Contesto& ctx);
double EstraiImportoPubblicoRiconosciuto(platform::Contesto& ctx);
// Every instalment of the project, whatever its type.
double CalcolaSommaAnticipi(platform::Contesto& ctx);
// The recognised amounts of the current activity's paid shares, credit notes left out (nothing
// calls it).
double SommaRiconosciutoQuietanzato(platform::Contesto& ctx);

struct TotaliVerbale
{
    double riconosciuto = 0;
    double saldo = 0;
    QString etichetta; // empty: hidden
};
// The totals by the call key (the call window loaded first, as the call's rule corrects it).
TotaliVerbale CalcolaTotaliVerbale(platform::Contesto& ctx);

struct RataErogata
{
    QString tipo;
    qint64 progressivo = 0;
    QVariant data; // a date, or NULL
    double importo = 0;
};
// The project's instalments by type, number and order date.
std::vector<RataErogata> LeggiRateErogate(platform::Contesto& ctx);

// The body of the record's requests (its number, its date written and read back): the project's
// keys and the identity id.
QByteArray CorpoRichiestaVerbale(platform::Contesto& ctx, const QString& idZelmo);
// The request of the record's number (CONNESSIONE/NUMVERBALE), with the identity id; an empty
// answer fails it.
platform::RichiestaServizio RichiestaNumeroVerbale(platform::Contesto& ctx, const QString& idZelmo);

// The address of a key of CONNESSIONE with the services' base address put in front when missing,
// and its request for a form body (the convention's post), whose answer may be a short one only.
platform::RichiestaServizio RichiestaDaChiave(platform::Contesto& ctx, const QString& chiave,
                                              const QByteArray& corpo, platform::ParoleErrore parole);

// A request through a bridge (the address of setting chiavePonte, PONTE or SERVIZIOPONTE, used as it
// is): the body is the target service's setting value, "?" and the service's own body. The bridge
// variants of the record's number and of the auditor request: nothing calls them.
platform::RichiestaServizio RichiestaPonte(platform::Contesto& ctx, const QString& chiavePonte,
                                           const QString& chiaveServizio, const QByteArray& corpo,
                                           platform::ParoleErrore parole);
platform::RichiestaServizio RichiestaNumVerbalePonte(platform::Contesto& ctx, const QString& idZelmo);

} // namespace auditor
