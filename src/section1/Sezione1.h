#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QString>
#include <QVariant>

#include "platform/Contesto.h"
#include "section1/RegoleConsuntivo.h"

// The section-1 statement of the current activity on the open database: the header, the approved,
// final and recognised grids, the parameters of states 40, 59 and 60, the saves and cancellations,
// the auditor's amount per macro cost item, the flat-rate share and the values of the validation.
// Every write is one transaction: a failing statement rolls it back and reaches the caller as
// platform::Errore.
namespace section1 {

// The header's project row (the project's first activity).
struct IntestazioneSezione1
{
    QString denCorso;
    QString dataInizio; // "dd/MM/yyyy", or empty
    QString dataFine;
    QString statoAvanzamento;
    QString descrizioneStato;
};
// Nothing when the project has no row or its name is empty.
std::optional<IntestazioneSezione1> CaricaIntestazione(platform::Contesto& ctx);
// Whether the current activity has both its start and end dates.
bool DateAttivitaPresenti(platform::Contesto& ctx);
// "E1.3.4" and the like.
QString CodiceAzione(const platform::Contesto& ctx);

struct RigaVoce
{
    int codice = 0;
    QString descrizione;
    double importo = 0;
};
// The approved amounts per macro cost item, cut at item 60 unless the action is "E1.3.4"; the grid
// then keeps one blank row for each item that came after 60.
struct GrigliaIstruttoria
{
    std::vector<RigaVoce> voci;
    int righeVuote = 0;
};
GrigliaIstruttoria PopolaSpesaIstruttoria(platform::Contesto& ctx);
// The macro cost items the current activity's call window admits (loads the call window first).
std::vector<RigaVoce> VociSportello(platform::Contesto& ctx);
double SommaQuoteParteAttivita(platform::Contesto& ctx, long idAttivita, int codMacroVoce);

// The final grid: one row per admitted item, with the text its amount column shows.
struct RigaConsuntivo
{
    int codice = 0;
    QString descrizione;
    QString testoImporto;
};
struct GrigliaConsuntivo
{
    std::vector<RigaConsuntivo> righe;
    double totale = 0;
};
GrigliaConsuntivo PopolaSpesaConsuntivoPPU(platform::Contesto& ctx);
// The final amounts over the approved layout, read through QryCosti (cut at 60 unless "E1.3.4").
GrigliaConsuntivo PopolaSpesaConsuntivo(platform::Contesto& ctx);

// The parameters of a state as stored; a missing line has no value, a NULL figure reads 0.
struct LineaServizio
{
    double ore = 0;
    double unitario = 0;
};
struct ParametriStato
{
    bool spesaIter = false;
    double maschi = 0;
    double femmine = 0;
    std::array<std::optional<LineaServizio>, 5> linee;
};
ParametriStato LeggiParametri(platform::Contesto& ctx, int stato);

// What the parameter boxes show, saved by "Conferma".
struct ParametriDigitati
{
    QString maschi;
    QString femmine;
    std::array<QString, 5> ore;
    std::array<QString, 5> unitario;
};
// The message that refuses the figures (not whole numbers), empty when they can be stored.
QString VerificaParametriDigitati(const ParametriDigitati& parametri);
inline const QString MessaggioFormatoNumerico = QStringLiteral("Formato numerico non valido");
inline const QString TitoloControlloParametri = QStringLiteral("Controllo Parametri");

// The rows of a state: SpeseIter (one phase, no hourly costs) and the copy of an approved service.
void CreaSpeseIter(platform::Contesto& ctx, int stato);
void CreaServiziProgetto(platform::Contesto& ctx, int stato, int servizio);
void VerificaCreaServizioProgetto(platform::Contesto& ctx, int stato, int servizio);

// The final statement: rows of states 18 and 40 when missing, and the figures shown.
void SalvaConsuntivo(platform::Contesto& ctx, const ParametriDigitati& parametri);
// The recognition: the state-60 row when missing, and the figures shown.
void SalvaRiconosciuto(platform::Contesto& ctx, const ParametriDigitati& parametri);
void CancellaConsuntivo40(platform::Contesto& ctx);
// The auditor's cancellation of state 60 (also state 59) or of state 59 alone, with the recognised
// amounts of the shares and per macro cost item and the zeroed flat-rate share.
void CancellaRiconosciuto(platform::Contesto& ctx, bool stato60);

// One row of the recognised grid.
struct RigaRiconosciuto
{
    int codice = 0;
    QString descrizione;
    std::optional<double> parametri;
    double quoteParte = 0;
    std::optional<double> riconosciuto;
};
// The state-60 layout: the items the call window admits; the state-59 layout: the approved items,
// cut at 60 unless "E1.3.4". Both with the shares' recognised totals and the items' amounts.
std::vector<RigaRiconosciuto> VociRiconosciuto(platform::Contesto& ctx, bool layout59);
// The auditor's amount of the item; nothing when there is no row or no amount.
std::optional<double> LeggiRiconosciutoMV(platform::Contesto& ctx, int codMacroVoce);
// Stores, replaces or (nothing) deletes the item's amount; item 62 also sets the recognised amount
// of the flat-rate share, rounded to cents, unless the amount is removed.
void SalvaRiconosciutoMV(platform::Contesto& ctx, int codMacroVoce, std::optional<double> importo);

// The amounts of the flat-rate computations, S given by the grid.
BaseCIF LeggiBaseCIF(platform::Contesto& ctx, double s);
// The operator's flat-rate document "000000" when missing, the activity's share on 62/99 and the
// item-62 amount set to 0, in one transaction.
void CreaQuotaCIF(platform::Contesto& ctx, double importo);
std::optional<double> LeggiQuotaCIF(platform::Contesto& ctx);
// 20% of the recognised amounts of the shares of macro cost item 21, rounded half to even; nothing
// invokes it.
double CalcolaImportoCIFRealizzazione(platform::Contesto& ctx);

// What the validation reads, apart from the window's boxes and grid.
DatiControlloRiconosciuto RaccogliDatiControllo(platform::Contesto& ctx, double s);

} // namespace section1
