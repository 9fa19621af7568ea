#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "platform/Contesto.h"
#include "platform/Report.h"

// The printing of the pages of the final report's model R/1: the page sequence (all pages, or one
// section), the stamped-document totals before the page of section 5-C, the copy print and the
// definitive-print lock.
namespace finalreport {

// One page as handed to a report runner of the frame: which runner (the one with parameters from
// the program folder, or the one of the further pages from the data folder), the report, its
// selection and its "name;value;True" parameters.
struct ChiamataPaginaR1
{
    enum class Esecutore
    {
        StampaReport,
        StampaReportSelezione
    };
    Esecutore esecutore = Esecutore::StampaReportSelezione;
    QString report;
    platform::SelezioneReport selezione;
    QStringList formule;
};
// Runs one page; false when it failed (the runner has told the user).
using EsecutorePaginaR1 = std::function<bool(const ChiamataPaginaR1&)>;
// The frame's runners on the window's report control.
EsecutorePaginaR1 EsecutoreProgramma(platform::Contesto& ctx, platform::Report& controllo);

// Waits the seconds without handling any event, on a clock that never goes back (a pause across
// midnight or a change of the system's time ends in time).
void Attendi(int secondi);

// What the printing shows and how it waits; tests replace the pause.
struct ServiziStampaR1
{
    EsecutorePaginaR1 esegui;
    std::function<void(int secondi)> attendi = Attendi;
    std::function<void(const QString& testo)> mostraPagina; // LblStampaDi
    std::function<void(const QString& testo)> mostraTipo;   // LblTipStampa
    std::function<void(int percentuale)> avanzamento;       // PrgBar1
};

enum class EsitoStampaR1
{
    Completa,     // every page of the run printed
    Incompleta,   // a page failed: the run is not the print the user asked for
    NessunaPagina // the section asked for has no page in this print
};

// The section keys of the pages, in printing order.
inline const QString SezioneTutte = QStringLiteral("Tutte");
inline const QString SezioneDestinatari = QStringLiteral("Sez5A_Destinatari");

// Prints the pages from the section ctx.SezioneDaStampare on ("" or "Tutte": every page, the check
// list included; a page's key: that page alone, or the next printable one when the operator's group
// leaves it out). tipoStampaModulo is the print type of the check list. A trapped error stops the
// remaining pages; a runner's failure is told by the runner and the next pages still print; both
// make the run incomplete, and only a complete run ends with "Stampa completata.".
EsitoStampaR1 StampaModelloR1(platform::Contesto& ctx, const QString& tipoStampaModulo,
                              const ServiziStampaR1& servizi);

// The stamped-document totals of the current activity: for each holder of its documents, the sum of
// the distinct counts stated on its shares, written into NumDocVidimatiTotOper of the activity's
// shares of that holder (all of them reset first; no other activity's share changes). In one
// transaction; an error is told and leaves every share as it was.
void AggiornaDocumentiVidimati(platform::Contesto& ctx);

// Marks every activity of the project (its determination number compared as the stored text) as
// printed in definitive form on ctx.DataStampa, in one transaction. False, after telling the user,
// when no activity matched or a write failed: then nothing changed.
bool SegnaRendicontoStampato(platform::Contesto& ctx);

// A whole print run as the window's activation makes it: the pages; for a definitive print the copy
// question and, at the first definitive print, the confirmation that sets the lock. A run with a
// failed page says the print is incomplete and asks neither question.
EsitoStampaR1 EseguiStampaR1(platform::Contesto& ctx, const ServiziStampaR1& servizi);

// Checks on the project's activities that no command reaches: true when none of them is certified
// (Certificato "S"), or reported (Rendicontato "S").
bool NessunCorsoCertificato(platform::Contesto& ctx);
bool NessunCorsoRendicontato(platform::Contesto& ctx);
// "" for a field without a value, otherwise the value as text; no command reaches it.
QString TestoNonNullo(const QVariant& valore);
// The name of the commune, "" when the code is unknown; no command reaches it.
QString LeggiDenominazioneComune(platform::Contesto& ctx, const QString& codice);

// The print type the window shows: "BOZZA" for a draft, otherwise "ORIGINALE".
QString TipoStampaModulo(const platform::Contesto& ctx);

} // namespace finalreport
