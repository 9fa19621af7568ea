#pragma once

#include <QString>

#include "platform/Contesto.h"

// The front page of a project's final report (one row of Rendiconti_Frontespizio_Sez3 per project):
// the bank data and the two seats, each read from the project's row or, while that part was never
// saved, from the operator's own defaults, and written into both in one transaction.
namespace finalreport {

// The ten bank fields, as the boxes show them.
struct DatiBancari
{
    QString ContIntCC;
    QString ContNumCC;
    QString ABIBanca;
    QString ContDesBanca;
    QString CABBanca;
    QString ContAge;
    QString ContIndirAge;
    QString bancaCIN;
    QString bancaIBAN;
    QString bancaBIC;
};

struct DatiBancariCaricati
{
    DatiBancari dati;
    // True when the project's bank data were never saved and the operator's defaults came instead.
    bool daOperatore = false;
};

// The project's bank data, or the operator's defaults while ContIntCC is NULL. Throws
// platform::Errore (3021) when the project's front-page row or the operator's row is missing.
DatiBancariCaricati LeggiDatiBancari(platform::Contesto& ctx);

// Writes the ten fields into the project's row and the first seven into the operator's defaults,
// in one transaction; the operator's IBAN, CIN and BIC are never written. Throws platform::Errore,
// with nothing written, when either row is missing or a write fails.
void ScriviDatiBancari(platform::Contesto& ctx, const DatiBancari& dati);

enum class TipoSede
{
    Legale,
    Amministrativa
};

// A seat's nine fields, in the order the windows read them.
struct DatiSede
{
    QString codComune;
    QString cap;
    QString indirizzo;
    QString prefisso;
    QString telefono;
    QString prefissoFax;
    QString fax;
    QString persona;
    QString email;
};

struct SedeCaricata
{
    DatiSede dati;
    bool daOperatore = false;
};

// The project's seat of that kind, or while its commune code is NULL the defaults: for the legal seat
// the operator's legal-seat fields; for the administrative seat the operator's first component of
// kind 'SL', else the operator's legal-seat fields. Throws platform::Errore (3021) when a row it
// needs is missing.
SedeCaricata LeggiSede(platform::Contesto& ctx, TipoSede tipo);

// Writes the seat into the project's row (its fax prefix excepted, which the window only keeps) and
// into the operator's fields of that seat (fax prefix included), in one transaction. Throws
// platform::Errore, with nothing written, when either row is missing or a write fails.
void ScriviSede(platform::Contesto& ctx, TipoSede tipo, const DatiSede& sede);

} // namespace finalreport
