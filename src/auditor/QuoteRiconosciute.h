#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QVariant>

#include "auditor/MessaggioRifiuto.h"
#include "platform/Contesto.h"

// The auditor's recognised amount and vidimated-document count of each share of the current
// activity: the grid's rows, its sort criteria, the checks of a single edit and the bulk stamp.
// Database errors reach the caller.
namespace auditor {

// One share of the grid, with the row id that finds it again.
struct QuotaRiconosciuta
{
    qint64 codGiustificativo = 0;
    QString progrGiustificativo;
    QString soggettoIntestatario;
    QVariant codMacroVoce;
    QVariant codVoceCosto;
    QString descrizioneVoce;
    QString tipoDocumento;
    QString numFattura;
    QVariant data;
    QString meseRiferimento;
    QString riferimento;
    QVariant importoTotale;
    QVariant quotaParte;
    QVariant imponibile;
    QVariant iva;
    QVariant altriOneri;
    QVariant dataQuietanza;
    QString modalitaPagamento;
    QVariant importoRiconosciuto;
    QVariant numDocVidimati;
};

// One entry of the sort lists: its label and its fixed sort expression.
struct CriterioOrdinamento
{
    QString etichetta;
    QString espressione;
};

// The eleven sort criteria; entry 0 is blank and sorts nothing.
const std::vector<CriterioOrdinamento>& CriteriOrdinamento();
// The entries the three sort lists offer (0 to 9).
inline constexpr int CriteriOfferti = 10;
// The clause of the three chosen entries: repeated ones dropped, " Order by 1, 2, 3" when the
// first is blank. Indices outside the table count as blank.
QString ClausolaOrdinamento(int criterio1, int criterio2, int criterio3);

// The activity's shares outside the flat-rate document "000000", in the clause's order (the
// database's own order with an empty clause). The clause comes from ClausolaOrdinamento only.
std::vector<QuotaRiconosciuta> LeggiQuoteRiconosciute(platform::Contesto& ctx, const QString& clausola);

// The header of the window: the first activity of the current project.
struct DatiAttivitaRiconosciuto
{
    QString denCorso;
    QVariant dataInizio;
    QVariant dataFine;
    QVariant statoAvanzamento;
};
std::optional<DatiAttivitaRiconosciuto> LeggiDatiAttivita(platform::Contesto& ctx);

// Sum of the recognised amounts of the activity's shares on the macro cost item, in cents.
double SommaRiconosciutoQuoteMacroVoce(platform::Contesto& ctx, int codMacroVoce);
// The amount recognised in section 1 for the macro cost item; 0 when none.
double LeggiRiconosciutoMacroVoce(platform::Contesto& ctx, int codMacroVoce);

// What the check of a single edit needs: the share amount, the amount before the edit (0 when
// blank), the one being confirmed (none when the box is blank), and the macro cost item's stored
// sum and section-1 total.
struct ControlloRiconosciuto
{
    double quotaParte = 0;
    double primaDellaModifica = 0;
    std::optional<double> nuovo;
    int codMacroVoce = 0;
    double sommaMacroVoce = 0;
    double riconosciutoMacroVoce = 0;
};
// The refusal of the edit, in cents: above the share amount, or the shares of the macro cost item
// falling below its section-1 total.
std::optional<MessaggioRifiuto> ControllaImportoRiconosciutoQP(const ControlloRiconosciuto& controllo);

// Writes the edit in one transaction: the recognised amount of the share with that row id (none
// clears it), then the count on every share of its document in the activity (none clears it).
// Throws platform::Errore when the share is no longer there.
void AggiornaQuotaParteRiconosciuto(platform::Contesto& ctx, qint64 codGiustificativo,
                                    const std::optional<double>& importo, const std::optional<int>& vidimati);

// The activity's shares, "000000" included, without a recognised amount or a count.
int ContaNonCompilatiImporto(platform::Contesto& ctx);
int ContaNonCompilatiVidimati(platform::Contesto& ctx);
// True when a share of the activity outside "000000" has a recognised amount.
bool EsisteImportoRiconosciuto(platform::Contesto& ctx);
// Every share of the activity, "000000" included, recognised in full with one document.
void VidimaTutteLeQuoteParte(platform::Contesto& ctx);

// The activity's share amounts, in cents (no window shows this total).
double SommaQuoteParteAttivita(platform::Contesto& ctx);

// The message of the completeness check.
MessaggioRifiuto MessaggioCompilazione(int nonCompilatiImporto, int nonCompilatiVidimati);

} // namespace auditor
