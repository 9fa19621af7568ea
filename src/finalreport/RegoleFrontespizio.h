#pragma once

#include <optional>

#include <QString>

#include "finalreport/Frontespizio.h"
#include "shares/RegoleQuoteParte.h"

// Plain rules of the front-page windows: the split of an Italian IBAN and the checks that "Conferma"
// runs before a save. Values in, values out.
namespace finalreport {

// The first failed check: its message, title and icon, and the control that takes the focus.
using shares::Rifiuto;

// What a change of the IBAN box does to the account number, CIN, ABI and CAB boxes.
struct DivisioneIban
{
    enum class Effetto
    {
        Nessuno,  // not 27 characters: nothing else changes
        Italiano, // taken from the IBAN; the account-number box is disabled
        Estero    // the four boxes emptied; the account-number box is enabled
    };
    Effetto effetto = Effetto::Nessuno;
    QString cin;
    QString abi;
    QString cab;
    QString conto;
};

// A 27-character IBAN beginning with "IT" in any case gives CIN (character 5), ABI (6 to 10), CAB (11
// to 15) and the account number (16 to 27); any other 27-character text empties them.
DivisioneIban DividiIban(const QString& iban);

// The bank data as the window shows them after loading: the IBAN's change rule runs last, so an IBAN
// of 27 characters overrides the account number, CIN, ABI and CAB that were loaded before it.
// contoAbilitato tells whether the account-number box may be typed in.
struct DatiBancariMostrati
{
    DatiBancari dati;
    bool contoAbilitato = true;
};
DatiBancariMostrati ApplicaRegolaIban(const DatiBancari& caricati, bool contoAbilitato = true);

// The checks of "Conferma" on the bank data, in their order; nothing when all pass. An empty box is
// the empty text (blanks count as filled).
std::optional<Rifiuto> ControllaDatiBancari(const DatiBancari& dati);

// The checks of "Conferma" on a seat, in their order, with the prefix joined into the telephone
// number on the way (frame::UnisciPrefisso; it never fails the check): the telephone box and the
// prefix box may change. prefissoTroppoLungo tells that prefix and number did not fit together
// ("errore"). Both seats require their commune. The e-mail check's refusal carries the address
// check's own title and icon.
std::optional<Rifiuto> VerificaDatiSede(TipoSede tipo, DatiSede& sede, bool* prefissoTroppoLungo = nullptr);

// The telephone and its prefix as the window shows them after loading: a prefix the number already
// begins with is dropped, a different one is put in front (when the two fit) and kept in its box.
void UnisciPrefissoCaricamento(DatiSede& sede);

} // namespace finalreport
