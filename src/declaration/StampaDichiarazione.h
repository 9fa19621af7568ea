#pragma once

#include <optional>

#include <functional>
#include <map>

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/Contesto.h"
#include "platform/Errore.h"
#include "platform/Report.h"

// The print of a periodic declaration: the freeze of the shares it declares, the sequence of its
// reports and the registration of the print, or the undoing of the freeze, as one unit.
namespace declaration {

// One report of the sequence: its name, its selection, its "NAME;value;True" formulas and the
// values of its query's named parameters.
struct ChiamataReport
{
    QString nome;
    platform::SelezioneReport selezione;
    QStringList formule;
    std::map<QString, QVariant> parametriQuery;
};
// Runs one report and tells whether it ran; a failure has been shown to the user already.
using EsecutoreReport = std::function<bool(const ChiamataReport&)>;

// The runner of the program: the frame's report runner on the given control.
EsecutoreReport EsecutoreStampaReport(platform::Contesto& ctx, platform::Report& controllo);

// Shows the failure of a step of the print (procedura names the step) as a critical error.
void MostraErroreStampa(platform::Contesto& ctx, const QString& procedura, const platform::Errore& errore);

// Runs a step of the print; a failure is shown and the step tried once more, whose failure
// reaches the caller.
template <typename Funzione>
auto ConUnNuovoTentativo(platform::Contesto& ctx, const QString& procedura, Funzione passo)
{
    try {
        return passo();
    } catch (const platform::Errore& errore) {
        MostraErroreStampa(ctx, procedura, errore);
    }
    return passo();
}

// The period code: the year followed by the period ("20231").
QString CodicePeriodo(const platform::Contesto& ctx);

// The shares a declaration of this period carries: the sum of the activity's shares frozen with
// this period's code or an earlier one ("VUOTO" sorts after every code), read from `sorgente`
// (QuoteParte, or QryQPAttivita for the shares of stored documents only); nothing when none.
std::optional<double> SommaQuoteDichiarate(platform::Contesto& ctx, long idAttivita,
                                           const QString& sorgente = QStringLiteral("QryQPAttivita"));

// Freezes the activity's free shares whose document, matched on its whole key, was paid by the
// period's end, and logs exactly their keys in ChiaviQQPPstampate. Runs inside the caller's
// transaction; a failure reaches the caller. In debug mode it shows both counts.
struct Congelamento
{
    qint64 estratte = 0;
    qint64 salvate = 0;
};
Congelamento CongelaQuoteParteStampate(platform::Contesto& ctx, long idAttivita);

// Adds the Dichiarazioni_Stampate row of the current declaration with the print date
// "dd/mm/yyyy". A failure reaches the caller.
void RegistraStampaAvvenuta(platform::Contesto& ctx, const QDate& dataStampa);

// True when the current declaration has its row in Dichiarazioni_Stampate (whole key).
bool StampaGiaRegistrata(platform::Contesto& ctx);

// The formulas of the certificate that depend on the activity's total: "PERIODO;...;True" and
// "TOTALE;...;True"; nullo when the activity has no share frozen up to the period.
struct Copertina
{
    QString periodo;
    QString totale;
    bool nullo = true;
};
Copertina Compila_Copertina(platform::Contesto& ctx, long idAttivita);

// The report sequence: the certificate; unless the total of the activity is nothing, for each
// activity of the project (by ProgrAttivita) its partial certificates, its cost statement and its
// list of documents. False when a report or a step failed (its message has been shown); the
// program-wide current activity is never changed.
bool StampaDichiarazionePeriodicaNew(platform::Contesto& ctx, long idAttivita, const QDate& dataStampa,
                                     const EsecutoreReport& esegui);

enum class EsitoStampa
{
    Ristampata, // the declaration was registered already: nothing frozen, nothing asked
    Registrata, // first print confirmed: shares frozen, print registered
    Annullata,  // first print not confirmed: every share as it was
    Fallita     // a failure: its message shown, every share as it was
};

// The print command after the date check: freeze, reports, question and registration in one
// transaction on the open database; No or any failure rolls everything back.
EsitoStampa EseguiStampaDichiarazione(platform::Contesto& ctx, const QDate& dataStampa,
                                      const EsecutoreReport& esegui);

// The texts the print leaves in the declaration menu.
inline const QString TestoStampaRegistrata = QStringLiteral(
    "Dopo aver verificato gli importi riportati nella stampa procedere con la trasmissione telematica della "
    "dichiarazione di spesa prima di apportare modifiche alle quote parti interessate dal periodo di "
    "certificazione");
inline const QString TestoStampaAnnullata = QStringLiteral(
    "Solo dopo aver effettuato la stampa, è possibile procedere con la trasmissione telematica.");

} // namespace declaration
