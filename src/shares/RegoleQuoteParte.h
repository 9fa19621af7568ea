#pragma once

#include <optional>

#include <QString>

#include "frame/RegoleFiltri.h"
#include "platform/Messaggi.h"

// The checks of the share commands, as plain functions: each returns the first refusal, in the
// order the commands make them, with its message, title, icon and the control to focus.
namespace shares {

struct Rifiuto
{
    QString testo;
    QString titolo;
    platform::Icona icona = platform::Icona::Critico;
    // objectName of the control that takes the focus; empty when the focus stays.
    QString focus;
};
using EsitoVerifica = std::optional<Rifiuto>;

enum class Modalita
{
    Inserzione,
    Modifica
};

// What the save checks: the typed amount and the figures read for it.
struct DatiSalvataggio
{
    Modalita modalita = Modalita::Inserzione;
    QString testoImporto;
    // The document's remaining amount, and whether it is a flat-rate document.
    double rimanente = 0;
    bool forfetario = false;
    // Modify: the share's amount when the change began.
    double importoPrecedente = 0;
    // The sum of every share of the activity, document and cost item (the modified one included).
    double somma = 0;
    // Modify: the auditor's recognised amount, -1 when none.
    double riconosciuto = -1;
    // Insert: an open share of the same document, activity and cost item exists.
    bool esisteQuotaAperta = false;
    // For the duplicate message.
    QString progrAttivita;
    QString annoInizio;
    QString testoMacroVoce;
    QString testoVoce;
};

// The share's amount box as its label names it, and the range of the amounts it takes.
inline const QString NomeImportoQuota = QStringLiteral("Imp. Quota Parte");
frame::IntervalloCampo IntervalloImportoQuota();

// The amount typed in the amount box (decimal comma); nullopt when it is not a number or is a
// number beyond the range.
std::optional<double> LeggiImportoQuota(const QString& testo);

// The save's checks (empty, not a number, 0, the remaining amount, the sum of shares, the
// auditor's amount, and on an insert first the open share).
EsitoVerifica VerificaSalvataggio(const DatiSalvataggio& dati);
// The save of the per-project distribution window, whose own rules are lighter: an amount of 0 is
// accepted and no flag is asked; the figures are those read for the share.
struct DatiSalvataggioR
{
    Modalita modalita = Modalita::Inserzione;
    QString testoImporto;
    // The document's stored remaining amount.
    double rimanente = 0;
    // Modify: the share's amount when the change began.
    double importoPrecedente = 0;
    // The sum of every share of the activity, document and cost item (the modified one included).
    double somma = 0;
    // Modify: the auditor's recognised amount, -1 when none.
    double riconosciuto = -1;
    // Insert: a share of the same document, activity and cost item exists, frozen or not.
    bool esisteQuota = false;
    // For the duplicate message: the document's description and date, the activity, the lists.
    QString descrizione;
    QString data;
    QString progrAttivita;
    QString annoInizio;
    QString testoMacroVoce;
    QString testoVoce;
};
// The checks in the window's order: on an insert first the existing share, then the amount (empty,
// not a number), the remaining amount (plus the old amount on a modify), the sum of the shares and
// the auditor's amount.
EsitoVerifica VerificaSalvataggioR(const DatiSalvataggioR& dati);

// Modifica: a share must be shown, and the auditor must not have recorded the macro-voce.
EsitoVerifica VerificaModifica(bool elencoVuoto, bool riconosciutoMacroVoce);
// Elimina: a share must be shown, the auditor must not have recorded the macro-voce (Modifica's
// message), and the other shares of the same document, activity and cost item must not sum
// below 0.
EsitoVerifica VerificaCancellazione(bool nessunaQuota, bool riconosciutoMacroVoce, double somma,
                                    double importo);
// The project locks: the R/1 printed, or the recognised section compiled (stato 59 or 60).
EsitoVerifica VerificaBloccoPratica(bool rendicontoTrasmesso, bool riconosciutoCompilato);
// A share frozen by a printed declaration.
EsitoVerifica VerificaQuotaBloccata(const QString& periodoStampato);

// The document's remaining amount after an insert or a modify (whole cents, 0 below 0) and after a
// delete (whole cents, no limit); a flat-rate document's stays 0.
double RimanenteDopoSalvataggio(double memorizzato, double precedente, double importo, bool forfetario);
double RimanenteDopoCancellazione(double memorizzato, double importo, bool forfetario);

// Texts the window shows as well.
inline const QString TestoQuotaBloccata =
    QStringLiteral("Quota parte bloccata in quanto Trasmessa nella dichiarazione del periodo");

} // namespace shares
